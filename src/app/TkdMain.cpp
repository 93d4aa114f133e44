#include "app/TkdMain.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "project/OptionKeys.h"
#include "project/TkdProject.h"
#include "app/Progress.h"
#include "engine/TkdConvertor.h"
#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "platform/LogText.h"
#include "platform/Paths.h"
#include "search/TkdBatch.h"
#include "support/TkdInfo.h"

TkdMain::TkdMain(TkdProject& project, TkdInfo& info) : project_(project), info_(info) {}

TkdMain::~TkdMain() {
    Convertor.reset();  // joins the workers before their batch goes
    Batch.reset();
}

void TkdMain::Warning(const std::string& Text) {
    if (Warn) Warn(Text);
    else std::fprintf(stderr, "slidewright: warning: %s\n", sw::platform::LogText(Text).c_str());
}

void TkdMain::Refuse() const {
    std::string source, target;
    try {
        source = sw::platform::FileUrlToPath(project_.Source());
        target = project_.Target();
        project_.LogFile();
    } catch (const sw::platform::RemoteFileUrl& remote) {
        throw TkdRunRefused(remote.what());
    }
    if (target.empty())
        throw TkdRunRefused("no target folder: the project has no Target option (for example -P:Source=/in/*.ppt?,Target=/out/)");
    // The search lists the source's folder; a folder that is not there is a
    // typo, not an empty job.
    const std::string folder = sw::platform::FolderPart(source);
    if (!folder.empty() && !sw::platform::DirectoryExists(folder))
        throw TkdRunRefused("the source folder \"" + folder + "\" does not exist (Source=" + project_.Source() + ")");
}

void TkdMain::EndSearch() {
    if (!Batch) return;
    Batch->Terminate();
    Batch->WaitFor();
}

void TkdMain::Run() {
    LogLines.clear();
    for (const std::string& warning : OptionWarnings(project_)) Warning(warning);
    Refuse();

    Batch = std::make_unique<TkdBatch>(project_, Matcher);
    const bool subdir = project_.Subdir();
    const std::string targetDir = project_.TargetDir();
    const std::string source = project_.Source();
    // Opened once the target folder exists: a log inside it is common.
    const std::string logFile = project_.LogFile();
    if (!logFile.empty()) log_.Open(logFile);
    Batch->StartSearch(source, targetDir, subdir);

    // From here on the search runs: whatever ends the run early stops it
    // first, so that it never outlives what it uses.
    struct SearchGuard {
        TkdMain& run;
        ~SearchGuard() { run.EndSearch(); }
    } searchGuard{*this};

    Convertor = TkdConvertor::CreateWorkers(*Batch, project_.TargetDir(),
                                            [this](TkdBatch& batch, TkdNode& node) { FileDone(batch, node); });
    std::string notStarted;
    try {
        const int started = Convertor->Start();
        if (started < Convertor->WorkerCount())
            Warning("only " + std::to_string(started) + " of " + std::to_string(Convertor->WorkerCount()) +
                    " worker threads could be started; the run goes on with " + std::to_string(started));
    } catch (const std::exception& error) {
        notStarted = std::string("no worker thread could be started (") + error.what() + "); nothing was converted";
        EndSearch();
    }
    info_.Tally("C", 0, 1);

    // The workers lower RunningWorkers as they end; a short poll notices the
    // end of the run soon after the last worker, at no real cost, and keeps
    // the progress line of a terminal up to date.
    TkdProgress progress;
    const auto counts = [&] {
        return TkdProgress::Counts{Batch->Count(), converted_.load(), skipped_.load(), failed_.load()};
    };
    while (Convertor->RunningWorkers() > 0) {
        if (progress.Active()) progress.Update(counts(), Batch->LastHandedOut());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    progress.Finish(counts(), project_.LogFile());
    Convertor.reset();  // every worker has ended: join the threads
    EndSearch();        // ... and the search, which they used up
    Report();
    if (!notStarted.empty()) throw std::runtime_error(notStarted);
}

void TkdMain::Report() {
    info_.Tally("A", 0, Batch->Count());
    info_.Tally("S", 0, Batch->Succeeded());
    info_.Tally("F", 0, Batch->Failed());
    if (Batch->Failed() > 0) info_.FailureReport(Batch->Failures());
    log_.Close();  // raises what went wrong with the log
}

void TkdMain::FileDone(TkdBatch&, TkdNode& Node) {
    // Called once per file on a worker's thread; whatever memory is left, the
    // file is counted and gets its log line.
    (Node.Status == 2 ? failed_ : Node.ResultText.empty() ? skipped_ : converted_).fetch_add(1);
    try {
        for (const std::string& note : Node.Notes) Warning(note);
    } catch (...) {
        // A warning that cannot be written costs only the warning.
    }
    const char* status = Node.Status == 1 ? "Success" : Node.Status == 2 ? "Failure" : "Running";
    std::string line;
    try {
        line = std::string(status) + " => " + sw::platform::LogText(Node.Source) + " => " + sw::platform::LogText(Node.ResultText);
    } catch (const std::bad_alloc&) {
        line.clear();
    }
    std::lock_guard lock(logLock_);
    if (line.empty()) {
        log_.AddPieces({{status, false}, {" => ", false}, {Node.Source, true}, {" => ", false}, {Node.ResultText, true}});
        return;
    }
    log_.Add(line);
    try {
        LogLines.push_back(std::move(line));
    } catch (const std::bad_alloc&) {
        // The line is in the log file; only the in-memory copy misses it.
    }
}
