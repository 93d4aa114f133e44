#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TkdRun.h"
#include "platform/WaitingDispatcher.h"

class TkdBatch;
class TkdInfo;
class TkdMatchBase;
class TkdOptions;
class TkdProject;

// A run that cannot start (no target folder, a source folder that does not
// exist, an address of another computer). Nothing was searched, created or
// converted; the program says why and ends with exit code 2.
class TkdRunRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a web address is refused as a source, on every road.
inline constexpr const char* kWebSourceRefused = "web addresses are not read; download the files first";

// The unattended run: searches the project's source and converts every file
// found with a run (TkdRun, which the window uses too) on the configured
// number of workers; waits for the run's end on this thread, keeping a
// terminal's progress line up to date meanwhile.
class TkdMain {
public:
    TkdMain(TkdProject& project, TkdInfo& info);
    ~TkdMain();

    // The matcher of the search; must outlive this object.
    const TkdMatchBase* Matcher = nullptr;
    // Receives each warning of the run (options that cannot be used, parts of
    // a file passed over, workers that could not start); standard error when
    // unset. Called from the main thread and from the workers.
    std::function<void(const std::string&)> Warn;

    // The whole run. Throws TkdRunRefused when it cannot start, and passes on
    // the error of a log file that cannot be written, or of workers that could
    // not start at all (after everything that could be was converted and counted).
    //
    // SIGINT (Ctrl+C) and SIGTERM during the run end it early: the search
    // stops, the workers take no more files, and Run prints what finished
    // ("slidewright: interrupted: ...") and returns with Interrupted() set.
    // Workers finish the file in hand (an output gets its name only once it
    // is complete); those that have not within StopLimit are not waited for:
    // the process ends there with exit code 128 + the signal's number.
    void Run();
    // The signal that ended the run early, or 0.
    int Interrupted() const { return interrupted_; }
    static constexpr std::chrono::seconds StopLimit{2};
    // The log lines, in finishing order.
    std::vector<std::string> LogLines() const;
    // The failure report's page written at the end ("" when nothing failed).
    const std::string& ReportPage() const { return reportPage_; }

    std::unique_ptr<TkdBatch> Batch;
    std::unique_ptr<TkdRun> Conversion;

private:
    void Refuse() const;
    void Warning(const std::string& Text);
    void EndSearch();

    TkdProject& project_;
    TkdInfo& info_;
    int interrupted_ = 0;
    std::string reportPage_;
    // While the progress line is on the terminal a warning clears it first
    // (the next redraw brings it back), so the two never share a line.
    std::atomic<bool> progressShown_{false};
    std::unique_ptr<TkdOptions> snapshot_;  // what this run's search and workers read
    sw::platform::WaitingDispatcher owner_;
};
