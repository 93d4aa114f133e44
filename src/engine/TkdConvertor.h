#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "project/TkdConvertorClass.h"
#include "search/TkdWorkBase.h"

class TkdOptions;
namespace sw::platform { class Dispatcher; }

// One worker of a conversion chain. The owner creates the chain with
// CreateWorkers and talks to the head only; the head owns Next, which owns its
// own Next, and so on.
//
// Building: the project's ConvertorClass builds every worker, head and chain
// alike. A converter class's factory is TkdConvertor::Create<Class>;
// CreateWorkers builds the head with Count, then each Next with Count - 1,
// and links them. The chain is built, stopped and released by loops, never
// by recursion, so its length is bounded by threads, not by the stack.
//
// Targets: each entry claims its target path as it is handed out, in list
// order (TkdBatch::ClaimTarget); a later entry whose target an earlier one of
// the job holds fails with "same target as ..." instead of overwriting it.
//
// Worker lifecycle (see TkdWorkBase for the thread's states):
//   1. CreateWorkers: the whole chain is built, no thread runs.
//   2. SetOnFinish (optional), Start: the head starts first, then Next, ...
//   3. Each worker loops: NextEntry, ProcessEntry (ConvertFile, then the
//      owner's OnConverted on the worker thread), until the batch is used up
//      or Stop was seen between entries.
//   4. At the end of its thread function the worker runs WorkerEnding:
//      the connection layer's own steps first (its override quits PowerPoint,
//      then calls this class's), then OnFinish posted to the owner's thread
//      through the dispatcher (waiting until it has run, or until the owner
//      releases the chain: then it never runs), then RunningWorkers - 1
//      under the batch lock.
//   5. The ended worker stays a valid object; Stop on a chain whose workers
//      have ended is harmless.
//   6. The owner releases the head: every worker still running is asked to
//      stop, stops waiting for entries or for its OnFinish, and is joined.
//      The batch must outlive the chain.
class TkdConvertor : public TkdWorkBase {
public:
    // The virtual constructor's stand-in: makes a worker of class T (built
    // with (Batch, Count, OnConverted)) that joins its thread before any of
    // T's members go. Use it in every ConvertorClass factory, e.g.
    //   project.ConvertorClass = TkdConvertor::Create<TkdPRES2DOC>;
    // T must not be declared final (the wrapper derives from it).
    template <class T>
    static std::unique_ptr<TkdConvertor> Create(TkdBatch& Batch, int Count, const TkdEntryCallback& OnConverted);

    // Stores TargetFolder (a "file:" address is turned into a path; it must
    // end with "/") as the batch's Target and builds a chain of ThreadsCount
    // workers (at least one) through the project's ConvertorClass.
    static std::unique_ptr<TkdConvertor> CreateWorkers(TkdBatch& Batch, const std::string& TargetFolder,
                                                       const TkdEntryCallback& OnConverted);

    ~TkdConvertor() override;

    // Starts every worker, head first, and answers how many run. When a thread
    // cannot be made, the workers from there on never run (they are taken off
    // RunningWorkers) and the others do the job; when not even the head's
    // thread can be made, the error (std::system_error) is thrown. Starting
    // again does nothing.
    int Start();
    // Asks the whole chain to stop, from the last worker back to the head;
    // does not wait. Each worker finishes the entry it holds.
    void Stop();
    // OnFinish is raised once per worker as it ends, on the owner's thread:
    // the worker posts it to Dispatcher and waits until it has run. A
    // handler needs a dispatcher (std::invalid_argument otherwise); an empty
    // handler clears it. Owners without a message loop leave it unset. Set it
    // before Start.
    void SetOnFinish(std::function<void()> Handler, sw::platform::Dispatcher* Dispatcher);

    int WorkerCount() const { return workerCount_; }
    // Workers of this chain still running: WorkerCount when the chain is made;
    // each worker lowers it by one as it ends, holding the batch lock, and
    // Start takes off those whose threads could not be made. An owner without
    // a message loop waits while it is above 0.
    int RunningWorkers() const { return running_->load(); }
    TkdConvertor* Next() const { return next_.get(); }
    void Abandon() override;

protected:
    TkdConvertor(TkdBatch& Batch, int Count, const TkdEntryCallback& OnConverted);

    TkdOptions& Project() const;

    // The next entry, with its target claimed in list order.
    TkdNode* TakeEntry(const std::atomic<bool>* Abandon) override;
    // ConvertFile, then OnConverted (for every entry: converted, failed or skipped).
    void ProcessEntry() override;
    // An error escaped ConvertFile: the entry fails, and the owner is told
    // (unless the error came from telling it).
    void EntryError(TkdNode& Node, const std::string& Message) override;
    // Memory ran out: the entry fails as the base says, and the owner is told
    // as for any other error.
    void EntryOutOfMemory(TkdNode& Node) noexcept override;
    // OnFinish through the dispatcher, then RunningWorkers - 1 under the batch
    // lock. Overrides do their own steps first and then call this.
    void WorkerEnding() override;

    // --- Hooks of the converter class line ---
    // Converts one entry: BuildTarget, then the conversion, DeleteTarget before
    // saving, AfterConvert after a success, and the entry's result. Does
    // nothing here.
    virtual void ConvertFile(TkdBatch& Batch, TkdNode& Node);
    // A last say on the target path; unchanged here.
    virtual std::string AdjustTarget(const std::string& Target);
    // The converting application's program path; "" here.
    virtual std::string ApplicationPath();
    // Whether the open document carries macros; true here.
    virtual bool HasMacros();

    // --- Steps for ConvertFile ---
    // The target path for Node, its folder created; "" when the entry has its
    // result already: skipped by the overwrite rule (Status 1, nothing
    // reported), or failed because no name is left for it (Status 2,
    // reported).
    //
    // Names, in order of choice: the target's own name (NAME), then
    // "-pres2doc-NAME" beside it, then "-pres2doc-2-NAME", "-pres2doc-3-NAME"
    // and so on (ShortName in place of pres2doc). Within one run every name
    // goes to one source only, claimed in list order as entries are handed
    // out: a source whose NAME an earlier source has (deck.ppt and
    // deck.pptx) takes "-pres2doc-NAME", and fails only when that is taken
    // too. An entry that fails gives its names back (ProcessEntry), and a
    // later entry that was refused one waits here for the holder's outcome
    // and takes the name if it came free: a damaged deck.ppt leaves deck.rtf
    // to a good deck.pptx. A file that exists from before the run follows
    // IsOverwrite: Yes replaces it, Skip skips the entry, No takes the first
    // later name that is neither on disk nor claimed (NextFreeTarget).
    std::string BuildTarget(TkdBatch& Batch, TkdNode& Node);
    // With IsOverwrite=No: the next name after the one BuildTarget (or the
    // last call) gave that is neither on disk nor claimed, claimed for Node;
    // "" when none is left (the entry then has its failure). For a save that
    // found its name taken by a file that appeared meanwhile.
    std::string NextFreeTarget(TkdBatch& Batch, TkdNode& Node);
    // The target's name by the naming rules alone: the path below the search
    // folder (or the bare name) under the target folder, with the output
    // extension, after AdjustTarget. No folder is made, no file looked at.
    std::string TargetName(TkdBatch& Batch, const TkdNode& Node);
    // After a successful save: file times, DeleteSource, RenameSource. A
    // step that fails costs nothing of the output: it goes to Node.Warnings
    // with the cause, and the entry stays a success.
    void AfterConvert(TkdBatch& Batch, TkdNode& Node, const std::string& Target);
    // Removes an old target; errors are ignored.
    static void DeleteTarget(const std::string& Target);

    const TkdEntryCallback OnConverted;

private:
    template <class T>
    class Joined;
    struct FinishCall;

    // Posts OnFinish and waits until it has run or the chain is released.
    void RaiseOnFinish();
    void WakeFinishWait();
    // Fails Node because `Holder` has its target already; "" for BuildTarget.
    std::string SameTarget(TkdBatch& Batch, TkdNode& Node, const std::string& Holder);
    // The name of choice `Choice` for `Target` (0: Target itself).
    std::string TargetChoice(const std::string& Target, int Choice);
    // Claims Node's target in this run: its own name, else the first choice
    // beside it. Sets the claim fields below.
    void ClaimTarget(TkdBatch& Batch, TkdNode& Node);
    // Claims `Target` for Node and records it among Node's claims; false
    // when another entry holds it.
    bool Claim(TkdBatch& Batch, TkdNode& Node, const std::string& Target);
    // Node was refused its own name at hand-out: waits for the holders of
    // the first two choices to settle and claims the first that is free.
    bool ClaimFreedChoice(TkdBatch& Batch, TkdNode& Node);
    // Node has its outcome: its claims are kept (converted or skipped) or
    // given back (failed).
    void SettleClaims(TkdNode& Node, bool Kept) noexcept;

    std::function<void()> onFinish_;
    sw::platform::Dispatcher* dispatcher_ = nullptr;
    std::unique_ptr<TkdConvertor> next_;
    int workerCount_;
    std::shared_ptr<std::atomic<int>> running_;  // one count for the whole chain
    bool ownerTold_ = false;      // worker thread only: OnConverted was called for Current
    // Worker thread only: the claim made for Current as it was handed out.
    const TkdNode* claimedFor_ = nullptr;
    std::string claimBase_;       // the target's own name
    int claimChoice_ = 0;         // the choice claimed (see BuildTarget)
    std::string claimHolder_;     // who holds the last choice tried ("" when Current has it)
    std::vector<std::string> claimed_;  // every name claimed for Current
    const TkdNode* settledFor_ = nullptr;  // the entry whose claims were settled last
    std::mutex finishLock_;
    std::shared_ptr<FinishCall> finishCall_;
};

// The most-derived class of every worker: joins the thread first, so that a
// running worker never sees its own members destroyed.
template <class T>
class TkdConvertor::Joined final : public T {
public:
    Joined(TkdBatch& Batch, int Count, const TkdEntryCallback& OnConverted) : T(Batch, Count, OnConverted) {}
    ~Joined() override { this->ReleaseThread(); }
};

template <class T>
std::unique_ptr<TkdConvertor> TkdConvertor::Create(TkdBatch& Batch, int Count, const TkdEntryCallback& OnConverted) {
    return std::make_unique<Joined<T>>(Batch, Count, OnConverted);
}
