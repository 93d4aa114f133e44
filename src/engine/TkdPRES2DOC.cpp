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

bool TkdPRES2DOC::SaveAs(const std::string& Target, bool KeepExisting) {
    std::vector<sw::automation::Variant> args;
    args.reserve(3);
    args.emplace_back(Target);
    args.emplace_back(sw::engine::SaveAsFormatOf(Project().OutputFormat()));
    if (KeepExisting) args.emplace_back(true);
    try {
        Presentation.AsObject().Call("SaveAs", args);
    } catch (const sw::automation::EOleError& error) {
        if (KeepExisting && error.Code() == sw::automation::kOleErrorFileExists) return false;
        throw;
    }
    return true;
}

void TkdPRES2DOC::ConvertFile(TkdBatch& Batch, TkdNode& Node) {
    std::string target = BuildTarget(Batch, Node);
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
        // open or save leaves the old target as it was. Unless IsOverwrite
        // is yes, the complete file takes its name only while the name is
        // free: a file that appeared meanwhile (another run writing into
        // the same folder) is never replaced; No takes the next name, Skip
        // skips.
        const TkdOverwrite overwrite = Project().Overwrite();
        while (!SaveAs(target, overwrite != TkdOverwrite::Yes)) {
            if (overwrite == TkdOverwrite::Skip) {
                Node.Status = 1;
                return;
            }
            target = NextFreeTarget(Batch, Node);
            if (target.empty()) return;  // no name left: the entry has its failure
        }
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
