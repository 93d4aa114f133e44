/*
 * Serves a small automation object model under the names a PowerPoint automation client uses,
 * backed by the program's own presentation reader. Application hands out a new Presentations
 * object on each Get. Presentations.Open reads the file through pres::openPresentation and wraps
 * the result in a Presentation, which answers SaveAs, Close, HasVBProject and Warnings. Any other
 * name, and a wrong argument count, raises EOleError. RegisterBuiltinPowerPoint installs
 * CreateBuiltinPowerPoint as the factory for "PowerPoint.Application".
 */
#include "engine/BuiltinPowerPoint.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/automation/OleRegistry.h"
#include "presentation/EngineError.h"
#include "presentation/PresentationEngine.h"

namespace sw::engine {
namespace {

using automation::AutoObject;
using automation::EOleError;
using automation::Variant;

// Marked noreturn so that Get and Call can end with a call to it and need no return after it.
[[noreturn]] void unknown(const std::string& name) { throw EOleError("Unknown name: " + name); }

// Callers run their own count test first and pass the usual count only for the message. For
// example, SaveAs with 1 argument reports "expected 2 argument(s), got 1", although 3 arguments
// are also accepted.
void wantArgs(const std::string& member, const std::vector<Variant>& args, std::size_t count) {
    if (args.size() != count)
        throw EOleError(member + ": expected " + std::to_string(count) + " argument(s), got " +
                        std::to_string(args.size()));
}

pres::OutputFormat FormatOf(const std::string& target, int format) {
    switch (format) {
    case kSaveAsRtf: return pres::OutputFormat::Rtf;
    case kSaveAsMarkdown: return pres::OutputFormat::Markdown;
    case kSaveAsHtml: return pres::OutputFormat::Html;
    case kSaveAsText: return pres::OutputFormat::Text;
    case kSaveAsJson: return pres::OutputFormat::Json;
    }
    // Any other number fails with the target named, for example format 7 gives "file format 7 is
    // not supported".
    throw EOleError("Cannot save \"" + target + "\": file format " + std::to_string(format) +
                    " is not supported (6, the RTF outline, or 1001 to 1004: Markdown, HTML, plain text, JSON)");
}

class Presentation final : public AutoObject {
public:
    explicit Presentation(std::unique_ptr<pres::OpenedPresentation> opened) : opened_(std::move(opened)) {}

    Variant Get(const std::string& name) override {
        // Going through live() makes every member except Close throw "The presentation is closed"
        // once Close has run.
        if (name == "HasVBProject") return live().hasVbaProject();
        if (name == "Warnings") {
            // The engine's own member: parts of the file passed over, a line each.
            std::string lines;
            // One line per passed-over part, each ending in a newline; a file with none gives "".
            for (const auto& part : live().passedOver()) lines += part.message + "\n";
            return lines;
        }
        unknown(name);
    }
    void Set(const std::string& name, const Variant&) override { unknown(name); }
    Variant Call(const std::string& name, const std::vector<Variant>& args) override {
        if (name == "SaveAs") {
            // Accepts 2 or 3 arguments; any other count is reported as "expected 2".
            if (args.size() != 3) wantArgs(name, args, 2);
            const std::string target = args[0].AsString();
            const int format = args[1].AsInt();
            // With only two arguments keepExisting is false, so an existing target may be
            // replaced.
            const bool keepExisting = args.size() == 3 && args[2].AsBool();
            try {
                live().saveAs(target, FormatOf(target, format), keepExisting);
            } catch (const pres::EngineError& error) {
                // Only a taken name becomes kOleErrorFileExists, so the caller can tell it apart;
                // every other engine error passes on unchanged.
                if (error.kind() != pres::ErrorKind::TargetExists) throw;
                throw EOleError(error.what(), automation::kOleErrorFileExists);
            }
            return {};
        }
        if (name == "Close") {
            // A second Close resets an empty pointer and does nothing more.
            opened_.reset();
            return {};
        }
        unknown(name);
    }

private:
    pres::OpenedPresentation& live() {
        if (!opened_) throw EOleError("The presentation is closed");
        return *opened_;
    }
    std::unique_ptr<pres::OpenedPresentation> opened_;
};

class Presentations final : public AutoObject {
public:
    Variant Get(const std::string& name) override { unknown(name); }
    void Set(const std::string& name, const Variant&) override { unknown(name); }
    Variant Call(const std::string& name, const std::vector<Variant>& args) override {
        if (name != "Open") unknown(name);
        // Accepts 1 to 4 arguments. The second argument, the read-only flag, is never read.
        if (args.empty() || args.size() > 4) wantArgs(name, args, 2);
        // Reading never writes to the file, so the read-only flag changes
        // nothing; the third argument asks for the speaker notes, the fourth
        // ("outline" or "all") for what of each slide is read.
        pres::ReadOptions options;
        options.notes = args.size() > 2 && args[2].AsBool();
        if (args.size() > 3) {
            // Only "all" changes the ReadOptions content; "outline" leaves it as it is, and any
            // other word throws.
            const std::string content = args[3].AsString();
            if (content == "all") options.content = pres::Content::All;
            else if (content != "outline")
                throw EOleError("Open: content \"" + content + "\" is neither \"outline\" nor \"all\"");
        }
        auto opened = pres::openPresentation(args[0].AsString(), options);
        // Each Open reads the file again into a new Presentation.
        return Variant(std::shared_ptr<AutoObject>(std::make_shared<Presentation>(std::move(opened))));
    }
};

class Application final : public AutoObject {
public:
    Variant Get(const std::string& name) override {
        if (name == "Version") return kBuiltinEngineVersion;
        if (name == "Presentations") return Variant(std::shared_ptr<AutoObject>(std::make_shared<Presentations>()));
        if (name == "Path") {
            std::string folder = platform::FolderPart(platform::ProcessExeName());
            // Drops the last character of the folder part unless that part has at most one
            // character.
            if (folder.size() > 1) folder.pop_back();
            return folder;
        }
        // Always true, since Set ignores Visible.
        if (name == "Visible") return true;
        unknown(name);
    }
    void Set(const std::string& name, const Variant&) override {
        // Display settings are accepted and have no effect: there is no window.
        if (name == "Visible" || name == "WindowState" || name == "DisplayAlerts") return;
        unknown(name);
    }
    Variant Call(const std::string& name, const std::vector<Variant>&) override {
        // Quit has no effect; the object lives on while references to it remain.
        if (name == "Quit") return {};
        unknown(name);
    }
};

}  // namespace

std::shared_ptr<AutoObject> CreateBuiltinPowerPoint() { return std::make_shared<Application>(); }

void RegisterBuiltinPowerPoint() { automation::RegisterOleClass("PowerPoint.Application", &CreateBuiltinPowerPoint); }

}  // namespace sw::engine
