#include "app/TkdMain.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>

#include "project/OptionKeys.h"
#include "project/TkdProject.h"
#include "app/Progress.h"
#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "platform/Interrupt.h"
#include "platform/LogText.h"
#include "platform/Paths.h"
#include "search/TkdBatch.h"
#include "support/TkdInfo.h"

TkdMain::TkdMain(TkdProject& project, TkdInfo& info) : project_(project), info_(info) {}

TkdMain::~TkdMain() {
    Conversion.reset();  // joins the workers before their batch goes
    Batch.reset();
}

void TkdMain::Warning(const std::string& Text) {
    if (Warn) Warn(Text);
    else
        std::fprintf(stderr, "%sslidewright: warning: %s\n", progressShown_ ? "\r\x1b[K" : "",
                     sw::platform::LogText(Text).c_str());
}

void TkdMain::Refuse() const {
    std::string source, target, logFile;
    try {
        source = sw::platform::FileUrlToPath(project_.Source());
        target = project_.Target();
        logFile = project_.LogFile();
    } catch (const sw::platform::RemoteFileUrl& remote) {
        throw TkdRunRefused(remote.what());
    }
    if (source.empty())
        throw TkdRunRefused("no source: the project has no Source option (for example -P:Source=/in/*.ppt?,Target=/out/)");
    if (sw::platform::IsWebAddress(source))
        throw TkdRunRefused(std::string(kWebSourceRefused) + " (Source=" + project_.Source() + ")");
    // Without a target the files are converted beside their source.
    if (target.empty()) target = sw::platform::FolderPart(source);
    if (target.empty())
        throw TkdRunRefused("no target folder: the project has no Target option and its Source names no folder "
                            "(for example -P:Source=/in/*.ppt?,Target=/out/)");
    // The search lists the source's folder; a folder that is not there is a
    // typo, not an empty job.
    const std::string folder = sw::platform::FolderPart(source);
    if (!folder.empty() && !sw::platform::DirectoryExists(folder))
        throw TkdRunRefused("the source folder \"" + folder + "\" does not exist (Source=" + project_.Source() + ")");
    // So is a source without wildcards that names neither a file nor a
    // folder. A mask that matches nothing is an empty job, and with Subdir a
    // plain name is looked for in the sub-folders too.
    if (source.find_first_of("*?") == std::string::npos && !project_.Subdir() &&
        !sw::platform::FileExists(source) && !sw::platform::DirectoryExists(source))
        throw TkdRunRefused("the source \"" + source + "\" does not exist (Source=" + project_.Source() + ")");
    // A target that is a file (a presentation named by mistake, say) is
    // never written into, nor is a folder made where it cannot be.
    std::string bare = target;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    if (sw::platform::FileExists(bare) && !sw::platform::DirectoryExists(bare))
        throw TkdRunRefused("the target \"" + bare + "\" is a file, not a folder; nothing was converted");
    if (!logFile.empty())
        if (std::string refusal = TkdRun::LogRefusal(logFile); !refusal.empty()) throw TkdRunRefused(refusal);
    std::error_code folderError;
    if (!sw::platform::DirectoryExists(bare) && !sw::platform::CreateDirectories(bare, folderError))
        throw TkdRunRefused("cannot create the target folder \"" + bare + "\": " + folderError.message() +
                            "; nothing was converted");
}

void TkdMain::EndSearch() {
    if (!Batch) return;
    Batch->Terminate();
    Batch->WaitFor();
}

void TkdMain::Run() {
    // Ctrl+C and SIGTERM are caught for the run's time only: before it, and
    // after it, they end the process as usual. One that comes before the
    // workers start is seen at the loop's first look.
    sw::platform::InterruptCatcher interrupt;
    for (const std::string& warning : OptionWarnings(project_)) Warning(warning);
    Refuse();

    // The run reads a snapshot of the options: nothing done to the project
    // meanwhile changes what the search and the workers read.
    snapshot_ = std::make_unique<TkdOptions>(project_);
    // Without a target the files are converted beside their source.
    if (snapshot_->Target().empty())
        snapshot_->SetValue("Target", sw::platform::FolderPart(sw::platform::FileUrlToPath(snapshot_->Source())));
    const TkdOptions& options = *snapshot_;
    Batch = std::make_unique<TkdBatch>(*snapshot_, Matcher);
    const bool subdir = options.Subdir();
    const std::string targetDir = options.TargetDir();
    const std::string source = options.Source();
    Conversion = std::make_unique<TkdRun>(*Batch, info_, owner_);
    Conversion->Warn = [this](const std::string& text) { Warning(text); };
    // No window: the failure report is written and named on standard error,
    // and no opener or browser is started (a server has neither).
    Conversion->OpenReport = false;
    // Opened once the target folder exists (a log inside it is common), and
    // before anything is searched: a log that another run holds refuses
    // this one.
    const std::string logFile = options.LogFile();
    if (!logFile.empty()) {
        const std::string target = sw::platform::FileUrlToPath(targetDir);
        if (!target.empty() && !sw::platform::DirectoryExists(target)) sw::platform::CreateDirectories(target);
        if (!Conversion->OpenLog(logFile, TkdLogStyle::Unattended))
            throw TkdRunRefused("the log file \"" + logFile + "\" is in use by another run; nothing was converted");
    }
    // A folder the search cannot read is named on standard error, and
    // counts as a failure (FailureExitCode).
    Batch->OnSearchError = [this](const std::string& message) { Warning(message); };
    Batch->OnSearchNote = [this](const std::string& message) { Warning(message); };
    try {
        Batch->StartSearch(source, targetDir, subdir);
    } catch (const std::system_error& error) {
        throw TkdRunRefused(std::string("the search could not start: ") + error.what() + "; nothing was converted");
    }

    // From here on the search runs: whatever ends the run early stops it
    // first, so that it never outlives what it uses.
    struct SearchGuard {
        TkdMain& run;
        ~SearchGuard() { run.EndSearch(); }
    } searchGuard{*this};

    // The run ends when its last worker has ended; meanwhile the progress
    // line of a terminal is kept up to date.
    TkdProgress progress;
    const auto counts = [&] {
        const TkdRun::Counts done = Conversion->Outcomes();
        return TkdProgress::Counts{Batch->Count(), done.Converted, done.Skipped, done.Failed};
    };
    Conversion->OnEnd = [this] { EndSearch(); };  // joined before the failure report's fork
    // The failure report's page is named after the summary.
    Conversion->OnReport = [this](const std::string& page) { reportPage_ = page; };
    Conversion->Start(targetDir);
    if (!Conversion->NotStarted().empty()) EndSearch();
    progressShown_ = progress.Active();
    if (progress.Active()) progress.Update(counts(), Batch->LastHandedOut());  // the line from the start
    const auto tick = [&] {
        if (progress.Active()) progress.Update(counts(), Batch->LastHandedOut());
        Conversion->Tick();
    };
    owner_.RunUntil([&] { return Conversion->Ended() || interrupt.Signal() != 0; }, std::chrono::milliseconds(100),
                    tick);
    if (!Conversion->Ended()) {
        // Interrupted: no more files are listed or taken, and no failure
        // report opens the browser; the files in hand are finished.
        interrupted_ = interrupt.Signal();
        Conversion->ReportFailures = false;
        Batch->Terminate();
        Conversion->Stop();
        const auto limit = std::chrono::steady_clock::now() + StopLimit;
        owner_.RunUntil([&] { return Conversion->Ended() || std::chrono::steady_clock::now() >= limit; },
                        std::chrono::milliseconds(100), [&] { Conversion->Tick(); });
        progress.Interrupted(counts(), logFile);
        progressShown_ = false;
        // A worker still busy with one file after that is not waited for:
        // its output has no name yet (an unnamed file goes with the process;
        // only a file system without unnamed files keeps the hidden
        // temporary file), and the log holds a whole line for every file
        // that finished.
        if (!Conversion->Ended()) ::_exit(128 + interrupted_);
        if (!Conversion->LogError().empty()) Warning(Conversion->LogError());
        return;
    }
    progress.Finish(counts(), logFile);
    progressShown_ = false;
    if (!reportPage_.empty())
        std::fprintf(stderr, "slidewright: failure report: %s\n", sw::platform::LogText(reportPage_).c_str());
    if (!Conversion->NotStarted().empty()) throw std::runtime_error(Conversion->NotStarted());
    if (!Conversion->LogError().empty()) throw std::runtime_error(Conversion->LogError());
}

std::vector<std::string> TkdMain::LogLines() const { return Conversion ? Conversion->LogLines() : std::vector<std::string>{}; }
