/*
 * Reads a presentation into memory and writes it out in one of several formats. openPresentation
 * picks a reader from the file's signature, and that reader fills an OutlineModel and reports
 * whether the file has a VBA project and which damaged parts it passed over. OpenedPresentation
 * owns the model and those facts. Each save replays the model into a writer for the chosen format
 * and hands the finished text to AtomicFileWriter, which keeps or replaces an existing target as
 * the caller asks.
 */
#include "presentation/PresentationEngine.h"

#include <string>

#include "presentation/AtomicFileWriter.h"
#include "presentation/EngineError.h"
#include "presentation/OutlineModel.h"
#include "presentation/pptx/PptxReader.h"
#include "presentation/formats/HtmlWriter.h"
#include "presentation/formats/JsonWriter.h"
#include "presentation/formats/MarkdownWriter.h"
#include "presentation/formats/TextWriter.h"
#include "presentation/rtf/RtfWriter.h"
#include "presentation/ppt/PptReader.h"

namespace sw::pres {

OpenedPresentation::OpenedPresentation(std::unique_ptr<OutlineModel> outline, bool hasVbaProject,
                                       std::vector<PassedOverPart> passedOver, std::string source)
    : outline_(std::move(outline)),
      hasVbaProject_(hasVbaProject),
      passedOver_(std::move(passedOver)),
      source_(std::move(source)) {}

OpenedPresentation::~OpenedPresentation() = default;

void OpenedPresentation::replay(OutlineSink& sink) const { outline_->replay(sink); }

namespace {

AtomicFileWriter::Existing existingRule(bool keepExisting) {
    return keepExisting ? AtomicFileWriter::Existing::Keep : AtomicFileWriter::Existing::Replace;
}

}  // namespace

// RtfWriter gathers its output itself and hands it over through document(), so it does not share
// the string path that saveAs uses for the other formats.
void OpenedPresentation::saveAsRtf(const std::filesystem::path& target, bool keepExisting) const {
    RtfWriter writer;
    outline_->replay(writer);
    const auto pieces = writer.document();
    AtomicFileWriter::write(target, pieces, existingRule(keepExisting));
}

void OpenedPresentation::saveAs(const std::filesystem::path& target, OutputFormat format, bool keepExisting) const {
    // RTF leaves here, so the Rtf case in the switch below is never reached with a writer.
    if (format == OutputFormat::Rtf) return saveAsRtf(target, keepExisting);
    std::string document;
    // The generic lambda takes each writer as a temporary built in place; every writer appends to
    // `document` as the model is replayed into it.
    const auto write = [&](auto&& writer) { outline_->replay(writer); };
    switch (format) {
    case OutputFormat::Markdown: write(MarkdownWriter(document)); break;
    // HTML gets only the file name of the path as opened, to use as the title fallback; JSON below
    // gets the whole path.
    case OutputFormat::Html: write(HtmlWriter(document, std::filesystem::path(source_).filename().string())); break;
    case OutputFormat::Text: write(TextWriter(document)); break;
    case OutputFormat::Json: write(JsonWriter(document, source_)); break;
    case OutputFormat::Rtf: break;
    }
    // The whole document is built in memory before anything is written, so a throw during replay
    // leaves the target untouched.
    AtomicFileWriter::write(target, document, existingRule(keepExisting));
}

namespace {

EngineError fileError(ErrorKind kind, const ByteSource& source, const std::string& why) {
    return EngineError(kind, "\"" + source.name() + "\" " + why);
}

}  // namespace

// The readers fill the model through the reference, and the model is handed on only once they
// return.
std::unique_ptr<OpenedPresentation> openPresentation(const ByteSource& source, const ReadOptions& options) {
    auto model = std::make_unique<OutlineModel>();
    bool vba = false;
    std::vector<PassedOverPart> passedOver;
    // The signature decides the reader. A compound file is parsed once, by
    // the binary reader, which also tells encrypted packages, old versions
    // and compound files of other programs apart. Running out of memory is
    // passed on as std::bad_alloc, for the caller to report as such.
    switch (signature(source)) {
    // signature() only tells Package, CompoundFile or Unknown; whatever else it returns ends in
    // the default case.
    case FileKind::Package: {
        PptxInfo info = readPptx(source, *model, options);
        vba = info.hasVbaProject;
        passedOver = std::move(info.passedOver);
        break;
    }
    case FileKind::CompoundFile: {
        PptInfo info = readPpt(source, *model, options);
        vba = info.hasVbaProject;
        passedOver = std::move(info.passedOver);
        break;
    }
    default:
        // An empty file gets a message of its own, so the user is not told it is neither a package
        // nor a compound document.
        throw fileError(ErrorKind::NotAPresentation, source,
                        source.size() == 0 ? "is not a presentation: the file is empty"
                                           : "is not a presentation: it is neither a package nor a compound "
                                             "document");
    }
    return std::make_unique<OpenedPresentation>(std::move(model), vba, std::move(passedOver), source.name());
}

// The source goes out of scope when this returns; the presentation keeps only the model, the VBA
// flag, the passed-over list and the name.
std::unique_ptr<OpenedPresentation> openPresentation(const std::filesystem::path& file, const ReadOptions& options) {
    auto source = openFileSource(file);
    return openPresentation(*source, options);
}

}  // namespace sw::pres
