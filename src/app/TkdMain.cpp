#include "app/TkdMain.h"

#include <chrono>
#include <cstdio>

#include "project/OptionKeys.h"
#include "project/TkdProject.h"
#include "app/Progress.h"
#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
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
    for (const std::string& warning : OptionWarnings(project_)) Warning(warning);
    Refuse();

    // The run reads a snapshot of the options: nothing done to the project
    // meanwhile changes what the search and the workers read.
    snapshot_ = std::make_unique<TkdOptions>(project_);
    const TkdOptions& options = *snapshot_;
    Batch = std::make_unique<TkdBatch>(*snapshot_, Matcher);
    const bool subdir = options.Subdir();
    const std::string targetDir = options.TargetDir();
    const std::string source = options.Source();
    Conversion = std::make_unique<TkdRun>(*Batch, info_, owner_);
    Conversion->Warn = [this](const std::string& text) { Warning(text); };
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
    Batch->StartSearch(source, targetDir, subdir);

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
    Conversion->Start(targetDir);
    if (!Conversion->NotStarted().empty()) EndSearch();
    if (progress.Active()) progress.Update(counts(), Batch->LastHandedOut());  // the line from the start
    owner_.RunUntil([this] { return Conversion->Ended(); }, std::chrono::milliseconds(100), [&] {
        if (progress.Active()) progress.Update(counts(), Batch->LastHandedOut());
        Conversion->Tick();
    });
    progress.Finish(counts(), logFile);
    if (!Conversion->NotStarted().empty()) throw std::runtime_error(Conversion->NotStarted());
    if (!Conversion->LogError().empty()) throw std::runtime_error(Conversion->LogError());
}

std::vector<std::string> TkdMain::LogLines() const { return Conversion ? Conversion->LogLines() : std::vector<std::string>{}; }
