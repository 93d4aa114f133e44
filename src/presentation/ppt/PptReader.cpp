/*
 * Turns a PowerPoint Document stream into outline events in two phases. readDocumentStream first
 * builds the PptDocument and gathers each slide's facts, shapes, optional drawing tree and notes.
 * It then emits the presentation, each slide's outline blocks, its other content and notes, and
 * finally the dominant language. readPpt opens the compound file and its streams around this path.
 * It turns FormatError into a Damaged EngineError and OutlineTooLarge into a TooLarge one, both
 * naming the source.
 */
#include "presentation/ppt/PptReader.h"

#include <string>
#include <unordered_set>

#include "presentation/EngineError.h"
#include "presentation/OutlineTooLarge.h"
#include "presentation/ppt/ByteReader.h"
#include "presentation/ppt/CompoundFile.h"
#include "presentation/ppt/DocumentStreamReader.h"
#include "presentation/ppt/FormatError.h"
#include "presentation/ppt/LanguageIds.h"
#include "presentation/ppt/PptDocument.h"
#include "presentation/ppt/PptStreams.h"
#include "presentation/ppt/RecordReader.h"
#include "presentation/ppt/RecordTypes.h"
#include "presentation/ppt/SlideContent.h"
#include "presentation/ppt/SlideDrawing.h"
#include "presentation/ppt/SlideOutline.h"
#include "presentation/ppt/TextBlockWriter.h"

namespace sw::pres {
namespace {

using namespace ppt;

// What the SlideContainer itself says about a slide beyond its text.
struct SlideFacts {
    // Bit 0x0004 of the SlideShowSlideInfoAtom flags.
    bool hidden = false;
    std::uint32_t masterId = 0;
    // SlideAtom.notesIdRef, looked up through PptDocument::notesFor.
    std::uint32_t notesId = 0;  // 0: the slide has no notes
    std::optional<StyleSheet::ColorScheme> scheme;  // the slide's own scheme, if it has one
};

// Later atoms of one type overwrite earlier ones. The size checks ensure every field read lies
// inside the body.
SlideFacts readSlideFacts(const Record& slide) {
    SlideFacts facts;
    bool masterScheme = false;
    RecordReader children(slide);
    while (auto rec = children.next()) {
        if (rec->type == rt::SlideShowSlideInfoAtom && rec->body.size() >= 12) {
            // slideTime, soundIdRef, effectDirection, effectType, then flags.
            ByteReader r(rec->body, rec->bodyOffset());
            // The four fields before the flags take 10 bytes, so the flags need a body of at least
            // 12.
            r.seek(10);
            facts.hidden = r.u16() & 0x0004;
        } else if (rec->type == rt::SlideAtom && rec->body.size() >= 22) {
            // geom and placement types (12 bytes), masterIdRef, notesIdRef, slideFlags.
            ByteReader r(rec->body, rec->bodyOffset());
            // 12 bytes of geometry and placement, then two u32 and a u16, which is why 22 bytes
            // are required.
            r.seek(12);
            facts.masterId = r.u32();
            facts.notesId = r.u32();
            const std::uint16_t flags = r.u16();
            // fMasterScheme (0x2): the slide follows its master's scheme.
            masterScheme = flags & 0x0002;
        } else if (rec->type == rt::ColorSchemeAtom && rec->instance == 1) {
            facts.scheme = StyleSheet::readColorScheme(*rec);
        }
    }
    // Clearing after the loop drops the slide's own scheme even when its ColorSchemeAtom comes
    // after the SlideAtom.
    if (masterScheme) facts.scheme.reset();
    return facts;
}

}  // namespace

namespace ppt {

PptInfo readDocumentStream(std::span<const std::uint8_t> stream, std::uint32_t offsetToCurrentEdit,
                           const std::string& name, OutlineSink& sink, const ReadOptions& options) {
    PptDocument doc(stream, offsetToCurrentEdit, options.notes);
    // An EngineError rather than a FormatError, so readPpt passes it on unchanged instead of
    // calling the file damaged.
    if (doc.encrypted()) throw EngineError(ErrorKind::Encrypted, "\"" + name + "\" is encrypted (password-protected)");

    PptInfo info;
    info.hasVbaProject = doc.hasVbaProject();

    // Everything that can fail is read before the first event, so that a
    // damaged file never leaves a half outline in the sink.
    struct SlideData {
        SlideFacts facts;
        std::vector<DrawingShape> shapes;
        const PptDocument::Notes* notes = nullptr;  // when read and intact
        std::vector<DrawingShape> notesShapes;
        std::vector<DrawingNode> drawing;  // with Content::All: the whole drawing
    };
    std::vector<SlideData> slides;
    slides.reserve(doc.slides().size());
    for (const PptDocument::Slide& slide : doc.slides()) {
        // A slide reference leading elsewhere throws FormatError and fails the whole read, unlike
        // a broken drawing or broken notes.
        Record rec = doc.slideRecord(slide);
        SlideData data{readSlideFacts(rec), {}, nullptr, {}, {}};
        try {
            SlideDrawing::read(rec, data.shapes);
        } catch (const FormatError&) {
            // A broken drawing keeps the shapes read before the break and
            // the slide-list text.
        }
        if (options.content == Content::All) {
            // A broken shape, group or table costs only itself, and is named.
            std::vector<DrawingDamage> damage;
            data.drawing = SlideDrawing::readTree(rec, damage);
            // The current slide is not yet pushed, so size()+1 is its number; the third slide
            // gives "slide 3".
            const std::string slide = "slide " + std::to_string(slides.size() + 1);
            for (const DrawingDamage& d : damage) {
                const std::string which = d.what + " on " + slide;
                info.passedOver.push_back({which, "\"" + name + "\": " + which + " is damaged: " + d.cause +
                                                      "; the rest of the slide was converted"});
            }
        }
        // A notesId of 0 means the slide has no notes, so nothing is looked up or reported.
        if (options.notes && data.facts.notesId != 0) {
            // Notes that cannot be read cost only themselves, and are named.
            try {
                const PptDocument::Notes& notes = doc.notesFor(data.facts.notesId);
                SlideDrawing::read(doc.notesRecord(notes), data.notesShapes);
                // Set only after both lookups succeed. It points into doc, which lives until this
                // function returns.
                data.notes = &notes;
            } catch (const FormatError& e) {
                // Shapes read before the failure are dropped, so the notes are left out whole.
                data.notesShapes.clear();
                const std::string which = "the notes of slide " + std::to_string(slides.size() + 1);
                info.passedOver.push_back({which, "\"" + name + "\": " + which + " are damaged: " + e.what() +
                                                      "; the slide was converted without its notes"});
            }
        }
        slides.push_back(std::move(data));
    }

    const std::optional<std::uint16_t> defaultLanguage = doc.defaultLanguage();
    // An unset or unknown default language seeds the tally with an empty tag.
    LanguageTally languages(defaultLanguage ? languageTagOfLcid(*defaultLanguage) : std::string_view());
    sink.beginPresentation();
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const SlideFacts& facts = slides[i].facts;
        const PptDocument::Master& master = doc.masterFor(facts.masterId);
        // A slide's own scheme wins; readSlideFacts has already dropped it when the slide follows
        // its master's.
        const std::optional<StyleSheet::ColorScheme> scheme = facts.scheme ? facts.scheme : master.scheme;
        TextBlockWriter writer(master.styles, scheme, number, languages);

        sink.beginSlide(number, facts.hidden);
        const std::vector<TextBlock>& listBlocks = doc.slides()[i].blocks;
        // Header offsets of blocks the outline wrote, so SlideContent does not write them a second
        // time.
        std::unordered_set<std::uint64_t> written;
        for (const SlideOutline::Entry& e : SlideOutline::build(listBlocks, slides[i].shapes)) {
            writer.write(*e.block, e.role, sink);
            written.insert(e.block->headerOffset);
        }
        if (options.content == Content::All)
            SlideContent::write(slides[i].drawing, listBlocks, std::move(written), writer, sink);
        if (const PptDocument::Notes* notes = slides[i].notes)
            if (const TextBlock* block = SlideOutline::notesBlock(notes->blocks, slides[i].notesShapes))
                writer.write(*block, BlockRole::Notes, sink);
        sink.endSlide();
    }
    // The language event is sent only when the tally names one.
    if (const std::string language = languages.dominant(); !language.empty()) sink.language(language);
    sink.endPresentation();
    return info;
}

}  // namespace ppt

PptInfo readPpt(const ByteSource& source, OutlineSink& sink, const ReadOptions& options) {
    // Constructed outside the try, so its own EngineErrors, such as NotAPresentation, reach the
    // caller unchanged.
    CompoundFile file(source);
    try {
        PptStreams streams = PptStreams::load(file);
        PptInfo info = readDocumentStream(streams.document, streams.offsetToCurrentEdit, source.name(), sink, options);
        // Either source is enough: a VBAInfoAtom with macros or a VBA storage in the compound
        // file.
        info.hasVbaProject = info.hasVbaProject || streams.vbaStorage;
        return info;
    } catch (const FormatError& e) {
        throw EngineError(ErrorKind::Damaged, "\"" + source.name() + "\" is damaged: " + e.what());
    } catch (const OutlineTooLarge& e) {
        throw outlineTooLarge(source.name(), e);
    }
}

}  // namespace sw::pres
