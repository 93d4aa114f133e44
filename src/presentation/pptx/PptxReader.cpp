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
};

// Reads a listed slide part and hands its reader to emit; false, without
// calling emit, when the part is not a slide part.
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

    SlideReader reader(slide, layout, c.formats);
    emit(reader);
    return true;
}

// The outline of a slide part that the list names more than once, kept
// until its last listing.
struct RecordedSlide {
    bool isSlide = false;
    bool hidden = false;
    OutlineModel blocks;  // its text blocks
    std::uint32_t listingsLeft = 0;
};

PptxInfo readPackage(const ByteSource& source, OutlineSink& sink) {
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
    const LevelStyles defaults = LevelStyles::read(presentation.root().child("p:defaultTextStyle"));
    StyleParts styles(package);
    RunFormats formats(defaults);
    const SlideContext context{package, directory, styles, formats};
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
            readSlide(context, *listed, [&](const SlideReader& reader) {
                sink.beginSlide(++number, reader.hidden());
                reader.emitBlocks(sink);
                sink.endSlide();
            });
            continue;
        }
        std::unique_ptr<RecordedSlide>& slide = recorded[listed->part];
        if (!slide) {
            slide = std::make_unique<RecordedSlide>();
            slide->listingsLeft = listings[listed->part];
            slide->isSlide = readSlide(context, *listed, [&](const SlideReader& reader) {
                slide->hidden = reader.hidden();
                reader.emitBlocks(slide->blocks);
            });
        }
        if (slide->isSlide) {
            sink.beginSlide(++number, slide->hidden);
            slide->blocks.replay(sink);
            sink.endSlide();
        }
        if (--slide->listingsLeft == 0) recorded.erase(listed->part);
    }
    sink.endPresentation();
    // The macro project's relationship type is outside the officeDocument family.
    info.hasVbaProject = presentationRels.hasExactType(kVbaProjectType);
    info.passedOver = styles.passedOver();
    return info;
}

}  // namespace

PptxInfo readPptx(const ByteSource& source, OutlineSink& sink, const ReadOptions& /*options*/) {
    try {
        return readPackage(source, sink);
    } catch (const OutlineTooLarge& e) {
        throw outlineTooLarge(source.name(), e);
    }
}

}  // namespace sw::pres
