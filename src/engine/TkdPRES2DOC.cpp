#include "engine/TkdPRES2DOC.h"

#include <exception>
#include <new>

#include "engine/BuiltinPowerPoint.h"
#include "platform/automation/AutoObject.h"
#include "project/TkdOptions.h"
#include "search/TkdBatch.h"
#include "search/TkdNode.h"

std::vector<std::string> TkdPRES2DOC::PassedOver() {
    std::vector<std::string> notes;
    try {
        const std::string lines = Presentation.AsObject().Get("Warnings").AsString();
        for (std::size_t start = 0, end; start < lines.size(); start = end + 1) {
            end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            if (end > start) notes.push_back(lines.substr(start, end - start));
        }
    } catch (const std::bad_alloc&) {
        throw;  // the file fails for want of memory, not silently without its notes
    } catch (...) {
        // An application without the member passes nothing over that it tells of.
    }
    return notes;
}

void TkdPRES2DOC::ConvertFile(TkdBatch& Batch, TkdNode& Node) {
    const std::string target = BuildTarget(Batch, Node);
    if (target.empty()) return;  // skipped by the overwrite rule; PowerPoint is not touched

    // Whatever leaves this function, no presentation stays open for the next
    // file (whose save could otherwise write this one's outline).
    struct CloseGuard {
        TkdPRES2DOC& worker;
        ~CloseGuard() { worker.ClosePresentation(); }
    } closeGuard{*this};
    try {
        OpenPresentation(Node.Source);
        Node.Notes = PassedOver();
        // An existing target is not deleted before the save: the save writes
        // a complete new file and only then replaces the old one, so a failed
        // open or save leaves the old target as it was.
        std::vector<sw::automation::Variant> args;
        args.reserve(2);
        args.emplace_back(target);
        args.emplace_back(sw::engine::SaveAsFormatOf(Project().OutputFormat()));
        Presentation.AsObject().Call("SaveAs", args);
        ClosePresentation();
        std::string result = target;
        AfterConvert(Batch, Node, target);
        // Nothing below can fail: the entry is settled whole or not at all.
        Node.ResultText.swap(result);
        Node.Status = 1;
        Batch.ReportSuccess();
    } catch (const std::bad_alloc&) {
        throw;  // the worker settles the entry without needing memory
    } catch (const std::exception& error) {
        std::string message = error.what();
        Node.ResultText.swap(message);
        Node.Status = 2;
        Batch.ReportFailure(Node.ResultText);
    }
}
