#include "presentation/pptx/PptxReader.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "presentation/EngineError.h"
#include "presentation/OutlineModel.h"
#include "presentation/OutlineTooLarge.h"
#include "presentation/pptx/PartDirectory.h"
#include "presentation/pptx/PartName.h"
#include "presentation/pptx/Relationships.h"
#include "presentation/pptx/RunFormats.h"
#include "presentation/pptx/SlideReader.h"
#include "presentation/pptx/StyleParts.h"
#include "presentation/pptx/XmlPart.h"
#include "presentation/pptx/ZipPackage.h"

namespace sw::pres {
namespace {

constexpr std::string_view kVbaProjectType = "http://schemas.microsoft.com/office/2006/relationships/vbaProject";

EngineError notAPresentation(const ByteSource& source, const std::string& why) {
    return EngineError(ErrorKind::NotAPresentation, "\"" + source.name() + "\" is not a presentation: " + why);
}

// An entry of the slide list with the part it lists.
struct ListedSlide {
    const Relationship* rel;
    std::uint32_t part;  // in the package's directory
};

// The slide part an entry of p:sldIdLst lists. A dangling or NULL reference
// lists no slide, nor a relationship that is not a slide one (an image, the
// presentation itself: its part is not read), nor a missing part.
std::optional<ListedSlide> listedSlide(pugi::xml_node sldId, const Relationships& rels,
                                       const PartDirectory& directory) {
    const Relationship* rel = rels.byId(sldId.attribute("r:id").value());
    if (!rel || rel->target.empty() || !isRelationshipType(rel->type, "slide")) return std::nullopt;
    const std::optional<std::uint32_t> part = directory.find(rel->target);
    if (!part) return std::nullopt;
    return ListedSlide{rel, *part};
}

// What reading a slide part needs besides the part.
struct SlideContext {
    const ZipPackage& package;
    const PartDirectory& directory;
    StyleParts& styles;
    RunFormats& formats;
    LanguageTally& languages;
    const ReadOptions& options;
    // The presentation's notes master (a presentation has one at most): when
    // the presentation names it, the notes slides' own relationships need
    // not be read to find it.
    const Relationship* notesMaster;
};

// What a damaged notes part costs, for the user.
constexpr const char* kNotesLeftOut = "; the slide was converted without its notes";

// Emits the speaker notes of a slide part whose relationships are slideRels:
// the body text of the notes slide it relates to. A notes slide that cannot
// be read (a missing part, bytes that do not inflate or are not well-formed
// XML, another kind of document) costs only the notes: it is listed as
// passed over, and nothing is emitted.
void emitNotes(const SlideContext& c, const std::string& slidePart, const Relationships& slideRels,
               OutlineSink& sink) {
    const Relationship* rel = slideRels.byType("notesSlide");
    if (!rel) return;
    // A relationship to "NULL" or outside the package leads to no notes
    // (byType passes it over), as one to any other part would.
    const std::string prefix = "\"" + c.package.fileName() + "\": ";
    const std::string& part = rel->target;
    std::optional<XmlPart> notes;
    try {
        std::optional<std::string> bytes = c.directory.read(c.package, part);
        if (!bytes) {
            c.styles.passOver(part, prefix + "the package is damaged: the notes part " + part + " of slide part " +
                                        slidePart + " is missing" + kNotesLeftOut);
            return;
        }
        notes.emplace(c.package, std::move(*bytes), part);
    } catch (const EngineError& e) {
        if (e.kind() != ErrorKind::Damaged) throw;
        c.styles.passOver(part, std::string(e.what()) + kNotesLeftOut);
        return;
    }
    if (std::string_view(notes->root().name()) != "p:notes") {
        c.styles.passOver(part, prefix + "the package is damaged: the notes part " + part + " holds a <" +
                                    std::string(notes->root().name()) + "> document, not notes" +
                                    kNotesLeftOut);
        return;
    }
    // The notes master only carries formatting: damaged relationships of the
    // notes slide cost that alone.
    std::shared_ptr<const Layout> master;
    if (c.notesMaster) {
        master = c.styles.notesMaster(c.notesMaster->target);
    } else {
        try {
            const Relationships notesRels = Relationships::read(c.package, c.directory, part);
            if (const Relationship* m = notesRels.byType("notesMaster")) master = c.styles.notesMaster(m->target);
        } catch (const EngineError& e) {
            if (e.kind() != ErrorKind::Damaged) throw;
            c.styles.passOver(relationshipsPartOf(part),
                              std::string(e.what()) +
                                  "; the part only carries formatting: the notes were read without it");
        }
    }
    SlideReader(*notes, std::move(master), c.formats, c.languages).emitNotes(sink);
}

// What a damaged shape or table costs, for the user.
constexpr const char* kShapeLeftOut = "; the slide was converted without it";

// Reads a listed slide part and hands its reader to emit, with a callable
// that emits what follows the slide's outline into a sink: the rest of the
// slide and its notes, as far as they are asked for; false, without calling
// emit, when the part is not a slide part.
template <class Emit>
bool readSlide(const SlideContext& c, const ListedSlide& listed, Emit&& emit) {
    auto bytes = c.package.read(std::string(c.directory.name(listed.part)));
    if (!bytes) return false;
    const std::string& name = listed.rel->target;
    XmlPart slide(c.package, std::move(*bytes), name);
    if (std::string_view(slide.root().name()) != "p:sld") return false;

    Relationships slideRels = Relationships::read(c.package, c.directory, name);
    std::shared_ptr<const Layout> layout;
    if (const Relationship* l = slideRels.byType("slideLayout")) layout = c.styles.layout(l->target);

    SlideReader reader(slide, layout, c.formats, c.languages);
    emit(reader, [&](OutlineSink& sink) {
        if (c.options.content == Content::All) {
            std::string damaged;
            reader.emitOtherContent(sink, damaged);
            if (!damaged.empty())
                c.styles.passOver(name, "\"" + c.package.fileName() + "\": the package is damaged: in slide part " +
                                            name + ", " + damaged + kShapeLeftOut);
        }
        if (c.options.notes) emitNotes(c, name, slideRels, sink);
    });
    return true;
}

// The outline of a slide part that the list names more than once, kept
// until its last listing.
struct RecordedSlide {
    bool isSlide = false;
    bool hidden = false;
    OutlineModel blocks;  // its text blocks, the rest of it and its notes as far as they are read
    std::uint32_t listingsLeft = 0;
};

PptxInfo readPackage(const ByteSource& source, OutlineSink& sink, const ReadOptions& options) {
    ZipPackage package(source);
    const PartDirectory directory(package);

    // The main part is whatever the package relationships call the office
    // document; its name is not fixed.
    Relationships packageRels = Relationships::read(package, directory, "");
    const Relationship* main = packageRels.byType("officeDocument");
    if (!main)
        throw notAPresentation(source, "the package has no main document (no officeDocument relationship)");
    auto mainBytes = directory.read(package, main->target);
    if (!mainBytes)
        throw EngineError(ErrorKind::Damaged, "\"" + source.name() + "\": the package is damaged: its main part " +
                                                  main->target + " is missing");
    const std::string mainPart = main->target;
    XmlPart presentation(package, std::move(*mainBytes), mainPart);
    if (std::string_view(presentation.root().name()) != "p:presentation")
        throw notAPresentation(source, "its main part " + mainPart + " holds a <" +
                                           std::string(presentation.root().name()) +
                                           "> document, not a presentation");

    PptxInfo info;
    Relationships presentationRels = Relationships::read(package, directory, mainPart);
    const pugi::xml_node defaultTextStyle = presentation.root().child("p:defaultTextStyle");
    const LevelStyles defaults = LevelStyles::read(defaultTextStyle);
    StyleParts styles(package);
    RunFormats formats(defaults);
    // Text whose runs name no language is in the presentation's default one.
    pugi::xml_attribute defaultLanguage = defaultTextStyle.child("a:defPPr").child("a:defRPr").attribute("lang");
    if (!defaultLanguage) defaultLanguage = defaultTextStyle.child("a:lvl1pPr").child("a:defRPr").attribute("lang");
    LanguageTally languages(defaultLanguage.value());
    const SlideContext context{package, directory, styles, formats, languages, options,
                               options.notes ? presentationRels.byType("notesMaster") : nullptr};
    const pugi::xml_node slideList = presentation.root().child("p:sldIdLst");

    // PowerPoint shows a slide part as many times as the list names it. A
    // part named more than once is read once: its text blocks are recorded
    // and replayed for each listing, so the work follows the outline, which
    // the sink caps, and not the listings times the part.
    std::vector<std::uint32_t> listings(directory.size());
    for (pugi::xml_node sldId : slideList.children("p:sldId"))
        if (const std::optional<ListedSlide> listed = listedSlide(sldId, presentationRels, directory))
            ++listings[listed->part];
    std::unordered_map<std::uint32_t, std::unique_ptr<RecordedSlide>> recorded;

    sink.beginPresentation();
    int number = 0;
    for (pugi::xml_node sldId : slideList.children("p:sldId")) {
        const std::optional<ListedSlide> listed = listedSlide(sldId, presentationRels, directory);
        if (!listed) continue;
        if (listings[listed->part] == 1) {
            readSlide(context, *listed, [&](const SlideReader& reader, auto&& rest) {
                sink.beginSlide(++number, reader.hidden());
                reader.emitBlocks(sink);
                rest(sink);
                sink.endSlide();
            });
            continue;
        }
        std::unique_ptr<RecordedSlide>& slide = recorded[listed->part];
        if (!slide) {
            slide = std::make_unique<RecordedSlide>();
            slide->listingsLeft = listings[listed->part];
            slide->isSlide = readSlide(context, *listed, [&](const SlideReader& reader, auto&& rest) {
                slide->hidden = reader.hidden();
                reader.emitBlocks(slide->blocks);
                rest(slide->blocks);
            });
        }
        if (slide->isSlide) {
            sink.beginSlide(++number, slide->hidden);
            slide->blocks.replay(sink);
            sink.endSlide();
        }
        if (--slide->listingsLeft == 0) recorded.erase(listed->part);
    }
    if (const std::string language = languages.dominant(); !language.empty()) sink.language(language);
    sink.endPresentation();
    // The macro project's relationship type is outside the officeDocument family.
    info.hasVbaProject = presentationRels.hasExactType(kVbaProjectType);
    info.passedOver = styles.passedOver();
    return info;
}

}  // namespace

PptxInfo readPptx(const ByteSource& source, OutlineSink& sink, const ReadOptions& options) {
    try {
        return readPackage(source, sink, options);
    } catch (const OutlineTooLarge& e) {
        throw outlineTooLarge(source.name(), e);
    }
}

}  // namespace sw::pres
