#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "presentation/ByteSource.h"
#include "presentation/OutlineSink.h"
#include "presentation/PassedOverPart.h"
#include "presentation/ReadOptions.h"

namespace sw::pres {

// What the first bytes of a file say it is.
enum class FileKind {
    Package,             // a zip package (.pptx/.pptm, or another zip)
    EncryptedPackage,    // a compound file wrapping an encrypted OOXML package
    BinaryPresentation,  // a compound file holding a binary presentation (.ppt)
    CompoundFile,        // a compound file that holds no presentation
    Unknown,             // anything else (empty, text, ...)
};

// What the file holds, from its signature and, for a compound file, its streams.
FileKind probe(const ByteSource& source);
// The signature alone: Package, CompoundFile or Unknown.
FileKind signature(const ByteSource& source);

class OutlineModel;

// The formats an outline is written in.
enum class OutputFormat { Rtf, Markdown, Html, Text, Json };

// One presentation read into memory: its outline and a few facts about it.
class OpenedPresentation {
public:
    OpenedPresentation(std::unique_ptr<OutlineModel> outline, bool hasVbaProject,
                       std::vector<PassedOverPart> passedOver = {}, std::string source = {});
    ~OpenedPresentation();

    bool hasVbaProject() const { return hasVbaProject_; }
    // The damaged parts that were passed over, costing only the formatting
    // they carried or a slide's notes (empty for an intact file). The presentation converts
    // nonetheless; each entry's message is meant for the user.
    const std::vector<PassedOverPart>& passedOver() const { return passedOver_; }
    // Replays the outline into any sink.
    void replay(OutlineSink& sink) const;
    // Writes the RTF outline to target atomically: a temporary file in the
    // target's folder, renamed over target only once it is complete. Throws
    // EngineError naming the target on failure; an existing target is then
    // left as it was and no partial file remains.
    // With keepExisting a taken name is never replaced: EngineError
    // (TargetExists), and nothing is written.
    void saveAsRtf(const std::filesystem::path& target, bool keepExisting = false) const;
    // The same in any of the formats (the source's name goes into the HTML
    // title when the first slide has none, and into the JSON).
    void saveAs(const std::filesystem::path& target, OutputFormat format, bool keepExisting = false) const;

private:
    std::unique_ptr<OutlineModel> outline_;
    bool hasVbaProject_;
    std::vector<PassedOverPart> passedOver_;
    std::string source_;  // the file's path as it was opened
};

// Probes and reads a presentation file. Throws EngineError with a message that
// names the file and the cause (not a presentation, encrypted, damaged part,
// unsupported format, too large), and std::bad_alloc when memory runs out:
// a part that could not be read for want of memory is never passed over as
// damaged.
std::unique_ptr<OpenedPresentation> openPresentation(const std::filesystem::path& file, const ReadOptions& options = {});
// The same from bytes; `source.name()` is used in messages.
std::unique_ptr<OpenedPresentation> openPresentation(const ByteSource& source, const ReadOptions& options = {});

}  // namespace sw::pres
