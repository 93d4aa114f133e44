#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/LineLog.h"

class TkdBatch;
class TkdConvertor;
class TkdInfo;
class TkdMatchBase;
class TkdNode;
class TkdProject;

// A run that cannot start (no target folder, a source folder that does not
// exist, an address of another computer). Nothing was searched, created or
// converted; the program says why and ends with exit code 2.
class TkdRunRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The unattended run: searches the project's source, converts every file
// found on the configured number of workers, waits for the last one, updates
// the usage counters, makes the failure report and writes its log file, a
// line as each file finishes.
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
    void Run();
    // One line per finished file, in finishing order; called on the workers' threads.
    void FileDone(TkdBatch& Batch, TkdNode& Node);

    std::unique_ptr<TkdBatch> Batch;
    std::unique_ptr<TkdConvertor> Convertor;
    std::vector<std::string> LogLines;

private:
    void Refuse() const;
    void Report();
    void Warning(const std::string& Text);
    void EndSearch();

    TkdProject& project_;
    TkdInfo& info_;
    std::mutex logLock_;
    sw::platform::LineLog log_;
    // Finished files by outcome, for the progress line on a terminal.
    std::atomic<int> converted_{0}, skipped_{0}, failed_{0};
};
