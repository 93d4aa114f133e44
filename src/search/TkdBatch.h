#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/TextCompare.h"
#include "project/TkdConvertorClass.h"
#include "search/TkdNode.h"

class TkdOptions;
class TkdMatchBase;

// The file list of one conversion job and the search thread that fills it.
//
// Lifecycle: constructed with its search thread not started. Then either
// StartSearch (the thread reads RegExt and SkipHidden, walks the folder tree,
// then marks the list finished), or one or more AddFile calls (each marks the
// list finished; the thread never runs). Workers take entries with NextEntry,
// in list order, while the search still runs, and report each outcome. The
// owner destroys the batch after every worker of the job has been released;
// destruction asks the search thread to stop and joins it.
//
// Threads and locks: one lock per batch (the batch lock) guards the entries,
// the hand-out position, the counters, the failure messages and the fields
// Folder, Mask, Target; LockList/UnlockList let others take it (the window
// while it finds a result row, each ending worker while it lowers
// RunningWorkers). OnFound is called outside the lock, so the callee may take it.
class TkdBatch {
public:
    using EntryList = std::vector<std::unique_ptr<TkdNode>>;

    // `Matcher` decides which found paths are listed; null accepts every path.
    // Both must outlive the batch.
    TkdBatch(TkdOptions& Project, const TkdMatchBase* Matcher);
    ~TkdBatch();
    TkdBatch(const TkdBatch&) = delete;
    TkdBatch& operator=(const TkdBatch&) = delete;

    TkdOptions& Project() const { return project_; }
    const TkdMatchBase* Matcher() const { return matcher_; }

    // Called on the search thread (or AddFile's caller) after each entry is
    // added. Set it before StartSearch or AddFile; may be empty.
    TkdEntryCallback OnFound;
    // Called on the search thread for each folder that could not be read,
    // with a message naming it and the cause (and once if the search itself
    // had to stop). Each is also reported as a failure. May be empty.
    std::function<void(const std::string& Message)> OnSearchError;
    // Called on the search thread for an entry passed over that the user
    // should hear of (a link that points to nothing, a linked folder listed
    // already); not a failure. May be empty.
    std::function<void(const std::string& Message)> OnSearchNote;

    // Source is a folder and a mask in one text ("/in/*.ppt?") or a "file:"
    // address of one. Creates the target folder when missing (a failure is
    // left to each file's conversion to report); an empty target fails with
    // "Unable to create directory" and starts nothing. Starts the search
    // thread unless the batch has searched or been filled by AddFile already;
    // then only the fields change. When no thread can be made, the list is
    // finished (empty) with the error among the search errors, so that no
    // worker waits for it, and the error (std::system_error) is thrown.
    void StartSearch(const std::string& Source, const std::string& Target, bool Subfolders);
    // Lists one path (only the mask and RegExt of an earlier StartSearch apply,
    // so on a fresh batch every path is listed) and marks the list finished.
    void AddFile(const std::string& Path);

    // The next entry not handed out yet, in list order; waits while the list
    // is incomplete. A caller that asks gets any entry already listed at once;
    // callers already asleep are woken once per folder listed (or every 64
    // entries), which keeps a fast search from paying a wake-up per entry. Null exactly when the list is finished and used up (the
    // first such answer marks the batch exhausted) - or, without marking it,
    // when `Abandon` is set while waiting (WakeWaiters makes waiting callers
    // look at their flag).
    TkdNode* NextEntry(const std::atomic<bool>* Abandon = nullptr);
    // The same, and Claim runs for the entry before any later entry is handed
    // out: claims are made in list order whatever the number of callers.
    // Claim must not take the batch lock other than through ClaimTarget and
    // the field getters.
    TkdNode* NextEntry(const std::atomic<bool>* Abandon, const std::function<void(TkdNode&)>& Claim);
    // Targets of this job: the first entry to claim a path keeps it, so a job
    // never overwrites a file that it wrote itself. Records Target for Node and
    // answers "", or the Source of the entry that claimed it first.
    std::string ClaimTarget(const std::string& Target, const TkdNode& Node);
    // Node has its outcome: with Kept (converted or skipped) its claims on
    // Targets stay for good; otherwise (failed, nothing written) they are
    // given back, so that a later entry of the same name can take them.
    // Wakes the callers of WaitForTarget.
    void SettleTargets(const TkdNode& Node, const std::vector<std::string>& Targets, bool Kept) noexcept;
    // Waits while Target is claimed by another entry that has no outcome yet;
    // answers at once for a free, settled or own claim, and when `Abandon`
    // is set (WakeWaiters). The holder is an earlier entry, which never
    // waits for a later one, so the wait always ends.
    void WaitForTarget(const std::string& Target, const TkdNode& Node, const std::atomic<bool>* Abandon);
    void WakeWaiters();
    // How many callers wait inside NextEntry right now.
    int Waiting() const;

    void ReportSuccess() noexcept;
    // Counts every report; keeps each message once (letter case aside). The
    // count never fails; a message that cannot be kept for want of memory is
    // left out of the list.
    void ReportFailure(const std::string& Message) noexcept;

    int Count() const;
    // The source of the entry handed out last ("" before the first): the
    // file being converted, for a progress display.
    std::string LastHandedOut() const;
    bool IsExhausted() const { return exhausted_.load(); }
    bool IsFinished() const;
    // Stops and waits for the search, destroys every entry and resets the
    // hand-out position, the counters, the claimed targets and the flags (a
    // new StartSearch searches again); the failure messages stay. No worker
    // may hold an entry.
    void Clear();

    // Takes the batch lock and gives the list; UnlockList releases it.
    const EntryList& LockList();
    void UnlockList();
    // The entries as they are now (for the owner once the run is over).
    std::vector<TkdNode*> Entries() const;

    int Succeeded() const;
    int Failed() const;
    std::vector<std::string> Failures() const;
    // The messages of folders the search could not read, in the order met.
    std::vector<std::string> SearchErrors() const;

    std::string Folder() const;  // search folder with its trailing "/", or ""
    std::string Mask() const;
    std::string Target() const;
    void SetTarget(const std::string& Target);
    bool Subfolders() const;

    // The search thread's stop request: the walk ends after the current entry,
    // and the list is marked finished with what was found.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    // Waits until the search thread has ended (at once when it never started).
    void WaitFor();

    // See search/FileUrl.h.
    static std::string FileUrlToPath(const std::string& Text);

private:
    void Execute();
    void AddEntry(std::string Path, const std::string& MaskPattern, const std::string& RegExt);
    bool Accepts(const std::string& Path, const std::string& MaskPattern, const std::string& RegExt) const;
    void MarkFinished();
    // A folder the search could not read, or the search stopping: kept,
    // reported as a failure and told to OnSearchError.
    void SearchError(const std::string& Message);
    // Wakes the callers waiting in NextEntry for entries added since the last call.
    void Announce();

    TkdOptions& project_;
    const TkdMatchBase* matcher_;

    std::mutex handOut_;                 // keeps a hand-out and its claim together
    mutable std::mutex lock_;            // the batch lock
    std::condition_variable changed_;    // an entry was added, or the list finished
    EntryList entries_;
    int nextIndex_ = 0;
    int waiting_ = 0;                    // callers asleep in NextEntry
    int unannounced_ = 0;                // entries added since waiting callers were last woken
    bool finished_ = false;
    int succeeded_ = 0;
    int failed_ = 0;
    std::vector<std::string> failures_;
    // The messages of failures_ again, for a lookup that takes the same time however many there are.
    std::unordered_set<std::string, SameTextHash, SameTextEqual> failureKeys_;
    std::vector<std::string> searchErrors_;
    struct Claim {
        const TkdNode* holder;
        bool settled;  // the holder has its outcome and keeps the name
    };
    std::unordered_map<std::string, Claim> claims_;  // target -> the entry that claimed it
    std::condition_variable claimSettled_;           // a claim was settled or given back
    std::string folder_;
    std::string mask_;
    std::string target_;
    std::string regExt_;                 // read when the search starts
    bool subfolders_ = false;

    std::atomic<bool> exhausted_{false};
    std::atomic<bool> terminated_{false};
    bool started_ = false;               // owner's thread only
    std::thread thread_;
};
