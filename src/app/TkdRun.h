#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Dispatcher.h"
#include "platform/LineLog.h"

class TkdBatch;
class TkdConvertor;
class TkdInfo;
class TkdNode;

// How a run's log writes a file's line: the unattended form
// "Success => source => result", or the window's "[Success] => source =>
// result". Both escape control characters alike, so one file is one line.
// A converted file whose clean-up failed (the source not deleted, ...) has
// its warnings as a fourth field: "Success => source => result => warning: ...".
enum class TkdLogStyle { Unattended, Window };

// One conversion run over a list of files, the same for the unattended road
// and the window: it starts the chain of workers on the list, records
// exactly one outcome per entry as the entry finishes (its count, its log
// line, the owner's OnOutcome), and when the last worker has ended it tallies
// the usage counters, hands the failures to the report, closes the log and
// calls OnEnd, once, on the owner's thread.
//
// Threads: Start, Stop and the end belong to the owner's thread (the one the
// dispatcher posts to); outcomes are recorded on the workers' threads. The
// owner keeps the dispatcher turning (the window's event loop, or
// WaitingDispatcher::RunUntil) until OnEnd has come.
class TkdRun {
public:
    struct Counts {
        int Converted = 0;
        int Skipped = 0;
        int Failed = 0;
        // Converted files whose clean-up afterwards failed (TkdNode::Warnings).
        int Warned = 0;
    };

    TkdRun(TkdBatch& Batch, TkdInfo& Info, sw::platform::Dispatcher& Owner);
    ~TkdRun();  // releases the workers (each finishes the file in hand first)
    TkdRun(const TkdRun&) = delete;
    TkdRun& operator=(const TkdRun&) = delete;

    // Set before Start.
    // Called on a worker's thread for each entry once it has its outcome.
    std::function<void(TkdNode&)> OnOutcome;
    // Called on the owner's thread when the run has ended, once.
    std::function<void()> OnEnd;
    // Called for each warning (workers that could not start, parts of a file
    // passed over); from the owner's thread and the workers'.
    std::function<void(const std::string&)> Warn;
    // Called on the owner's thread with the path of the failure report's
    // page once it is written; without it, Warn gets "failure report: PATH".
    std::function<void(const std::string&)> OnReport;
    // Whether the end opens the failure report when files failed (a run
    // repeated by Daemon reports once, at its first failure).
    bool ReportFailures = true;
    // Whether the failure report's page is opened (through the opener) or
    // only written and named (OnReport): a run without a window starts no
    // opener or browser.
    bool OpenReport = true;

    // Takes the log (exclusively: false when another run holds it; nothing
    // is started then). Call before Start; "" for no log.
    bool OpenLog(const std::string& Path, TkdLogStyle Style);
    // Why Path must not be taken as a log, or "": opening a log empties it,
    // so an existing file that is not a log of this program (a presentation
    // named by mistake, a document) is refused, and so is a folder. Devices
    // and pipes (/dev/null) are taken as they are.
    static std::string LogRefusal(const std::string& Path);
    // Starts the workers on the list, converting into TargetFolder. When no
    // worker thread can be made, the run ends at once (OnEnd is posted) with
    // the reason in NotStarted().
    void Start(const std::string& TargetFolder);
    // Workers finish the file in hand and take no more; the run then ends.
    void Stop();
    // For the owner's timer: ends the run if every worker has ended without
    // its end reaching the owner (a post that found no memory).
    void Tick();

    bool Ended() const { return ended_; }
    Counts Outcomes() const;
    // Why no worker could start; "" otherwise.
    const std::string& NotStarted() const { return notStarted_; }
    // What went wrong with the log, once the run has ended; "" when nothing.
    const std::string& LogError() const { return logError_; }
    // The log lines written, in finishing order.
    std::vector<std::string> LogLines() const;

private:
    void Record(TkdNode& Node);
    void WorkerEnded();
    void End();

    TkdBatch& batch_;
    TkdInfo& info_;
    sw::platform::Dispatcher& owner_;
    std::unique_ptr<TkdConvertor> chain_;
    int workersLeft_ = 0;  // owner's thread only
    bool ended_ = false;   // owner's thread only
    std::string notStarted_;
    std::string logError_;
    TkdLogStyle style_ = TkdLogStyle::Unattended;
    sw::platform::LineLog log_;
    bool logging_ = false;
    std::atomic<int> converted_{0}, skipped_{0}, failed_{0}, warned_{0};
    mutable std::mutex linesLock_;
    std::vector<std::string> lines_;
};
