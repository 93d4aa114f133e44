#include "engine/TkdConvertor.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/TextCompare.h"
#include "project/TkdOptions.h"
#include "platform/Dispatcher.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "search/TkdBatch.h"
#include "search/TkdNode.h"

namespace platform = sw::platform;

struct TkdConvertor::FinishCall {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    bool cancelled = false;
};

TkdConvertor::TkdConvertor(TkdBatch& Batch, int Count, const TkdEntryCallback& OnConverted)
    : TkdWorkBase(Batch),
      OnConverted(OnConverted),
      workerCount_(Count < 1 ? 1 : Count),
      running_(std::make_shared<std::atomic<int>>(workerCount_)) {}

TkdConvertor::~TkdConvertor() {
    // Every worker winds down at once; then each is joined as it goes, one
    // after the other rather than by nested destructors.
    Abandon();
    std::unique_ptr<TkdConvertor> rest = std::move(next_);
    while (rest) {
        std::unique_ptr<TkdConvertor> after = std::move(rest->next_);
        rest.reset();
        rest = std::move(after);
    }
}

std::unique_ptr<TkdConvertor> TkdConvertor::CreateWorkers(TkdBatch& Batch, const std::string& TargetFolder,
                                                          const TkdEntryCallback& OnConverted) {
    Batch.SetTarget(TkdBatch::FileUrlToPath(TargetFolder));
    TkdOptions& project = Batch.Project();
    // The project's class builds every worker of the chain.
    const TkdConvertorClass& create = project.ConvertorClass;
    if (!create) throw std::logic_error("No converter class is set");
    std::unique_ptr<TkdConvertor> head = create(Batch, project.ThreadsCount(), OnConverted);
    TkdConvertor* tail = head.get();
    for (int count = head->WorkerCount() - 1; count >= 1; --count) {
        tail->next_ = create(Batch, count, OnConverted);
        tail = tail->next_.get();
        tail->running_ = head->running_;
    }
    return head;
}

TkdOptions& TkdConvertor::Project() const { return Batch().Project(); }

int TkdConvertor::Start() {
    int started = 0;
    for (TkdConvertor* worker = this; worker; worker = worker->next_.get()) {
        try {
            worker->Resume();
            ++started;
        } catch (...) {
            // No thread could be made: the workers from here on never run,
            // so they will never lower RunningWorkers; an owner waiting for
            // it to reach 0 must not wait for them. Those that run do the job.
            Batch().LockList();
            running_->fetch_sub(worker->WorkerCount());
            Batch().UnlockList();
            for (TkdConvertor* idle = worker; idle; idle = idle->next_.get()) idle->Terminate();
            if (started == 0) throw;
            break;
        }
    }
    return started;
}

void TkdConvertor::Stop() {
    // From the last worker back to the head.
    std::vector<TkdConvertor*> chain;
    for (TkdConvertor* worker = this; worker; worker = worker->next_.get()) chain.push_back(worker);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Terminate();
}

void TkdConvertor::Abandon() {
    for (TkdConvertor* worker = this; worker; worker = worker->next_.get()) {
        worker->TkdWorkBase::Abandon();
        worker->WakeFinishWait();
    }
}

void TkdConvertor::SetOnFinish(std::function<void()> Handler, sw::platform::Dispatcher* Dispatcher) {
    if (Handler && !Dispatcher)
        throw std::invalid_argument("OnFinish needs a dispatcher to reach the owner's thread");
    for (TkdConvertor* worker = this; worker; worker = worker->next_.get()) {
        worker->onFinish_ = Handler;
        worker->dispatcher_ = Dispatcher;
    }
}

TkdNode* TkdConvertor::TakeEntry(const std::atomic<bool>* Abandon) {
    claimedFor_ = nullptr;
    return Batch().NextEntry(Abandon, [this](TkdNode& node) {
        try {
            ClaimTarget(Batch(), node);
        } catch (...) {
            // BuildTarget meets the same error again, where it fails the entry.
            claimedFor_ = nullptr;
        }
    });
}

void TkdConvertor::ClaimTarget(TkdBatch& Batch, TkdNode& Node) {
    claimedFor_ = nullptr;
    claimed_.clear();
    claimBase_ = TargetName(Batch, Node);
    claimChoice_ = 0;
    claimHolder_.clear();
    if (!Claim(Batch, Node, claimBase_)) {
        claimChoice_ = 1;
        if (Claim(Batch, Node, TargetChoice(claimBase_, 1))) claimHolder_.clear();
    }
    claimedFor_ = &Node;
}

bool TkdConvertor::Claim(TkdBatch& Batch, TkdNode& Node, const std::string& Target) {
    // Recorded first: a claim is never made without the record that gives
    // it back (a record of a name that is not Node's is passed over then).
    claimed_.push_back(Target);
    std::string holder = Batch.ClaimTarget(Target, Node);
    if (holder.empty()) return true;
    claimed_.pop_back();
    claimHolder_.swap(holder);
    return false;
}

bool TkdConvertor::ClaimFreedChoice(TkdBatch& Batch, TkdNode& Node) {
    for (int choice = 0; choice <= 1; ++choice) {
        const std::string name = TargetChoice(claimBase_, choice);
        Batch.WaitForTarget(name, Node, AbandonFlag());
        if (Claim(Batch, Node, name)) {
            claimChoice_ = choice;
            claimHolder_.clear();
            return true;
        }
    }
    return false;
}

void TkdConvertor::SettleClaims(TkdNode& Node, bool Kept) noexcept {
    if (settledFor_ == &Node) return;
    settledFor_ = &Node;
    Batch().SettleTargets(Node, claimed_, Kept);
    claimed_.clear();
}

void TkdConvertor::ProcessEntry() {
    ownerTold_ = false;
    settledFor_ = nullptr;
    ConvertFile(Batch(), *Current);
    // Before the owner hears of it: an entry waiting for one of these names
    // goes on at once.
    SettleClaims(*Current, Current->Status == 1);
    ownerTold_ = true;
    if (OnConverted) OnConverted(Batch(), *Current);
}

void TkdConvertor::EntryError(TkdNode& Node, const std::string& Message) {
    TkdWorkBase::EntryError(Node, Message);
    SettleClaims(Node, Node.Status == 1);
    if (ownerTold_ || !OnConverted) return;
    ownerTold_ = true;
    try {
        OnConverted(Batch(), Node);
    } catch (const std::bad_alloc&) {
        throw;  // the loop settles what memory allows
    } catch (...) {
        // The owner could not take the outcome; the entry has it and is counted.
    }
}

void TkdConvertor::EntryOutOfMemory(TkdNode& Node) noexcept {
    TkdWorkBase::EntryOutOfMemory(Node);
    SettleClaims(Node, Node.Status == 1);
    if (ownerTold_ || !OnConverted) return;
    ownerTold_ = true;
    try {
        OnConverted(Batch(), Node);
    } catch (...) {
        // The owner could not take the outcome; the entry has it and is counted.
    }
}

void TkdConvertor::WorkerEnding() {
    // A released worker's owner is going away; it is not called back.
    if (onFinish_ && !Abandoned()) {
        try {
            RaiseOnFinish();
        } catch (...) {
            // The call could not be posted; the count below must still go down.
        }
    }
    Batch().LockList();
    running_->fetch_sub(1);
    Batch().UnlockList();
}

void TkdConvertor::RaiseOnFinish() {
    auto call = std::make_shared<FinishCall>();
    {
        std::lock_guard guard(finishLock_);
        finishCall_ = call;
    }
    dispatcher_->Post([call, handler = onFinish_] {
        {
            std::lock_guard guard(call->lock);
            if (call->cancelled) return;  // the chain was released: its owner is going away
        }
        try {
            handler();
        } catch (...) {
            // The owner's handler failed; the worker still ends.
        }
        std::lock_guard guard(call->lock);
        call->done = true;
        call->changed.notify_all();
    });
    // The owner's thread runs the call, or releases the chain (Abandon wakes
    // this wait); both happen on that one thread, so a cancelled call can
    // never be running while it is cancelled.
    std::unique_lock guard(call->lock);
    call->changed.wait(guard, [&] { return call->done || Abandoned(); });
    if (!call->done) call->cancelled = true;
}

void TkdConvertor::WakeFinishWait() {
    std::shared_ptr<FinishCall> call;
    {
        std::lock_guard guard(finishLock_);
        call = finishCall_;
    }
    if (!call) return;
    std::lock_guard guard(call->lock);
    call->changed.notify_all();
}

void TkdConvertor::ConvertFile(TkdBatch&, TkdNode&) {}

std::string TkdConvertor::AdjustTarget(const std::string& Target) { return Target; }

std::string TkdConvertor::ApplicationPath() { return {}; }

bool TkdConvertor::HasMacros() { return true; }

std::string TkdConvertor::TargetName(TkdBatch& Batch, const TkdNode& Node) {
    TkdOptions& project = Project();

    // 1. The path below the search folder, or the bare file name.
    std::string relative;
    const std::string folder = Batch.Folder();
    if (project.KeepTargetSubdirs() && !folder.empty())
        relative = Node.Source.substr(std::min(folder.size(), Node.Source.size()));
    else
        relative = platform::FileNamePart(Node.Source);
    // 2. Characters a Windows share would refuse; "/" keeps the sub-folders.
    for (char& c : relative)
        if (c == ':' || c == '\\') c = '_';

    // 3. and 4. Under the target folder, with the output extension.
    std::string target = Batch.Target() + relative;
    const std::string targetExt = project.TargetExtension();  // that of the OutputFormat
    if (!targetExt.empty()) {
        if (project.AltTargetExt.empty()) {
            target = platform::ChangeFileExt(target, targetExt);
        } else {
            const std::string ext = platform::ExtractFileExt(target);
            if (SameText(ext, project.AltTargetExt) || SameText(ext, project.MacroTargetExt))
                target = platform::ChangeFileExt(target, targetExt);
            else if (project.MacroEnabled() && HasMacros())
                target = platform::ChangeFileExt(target, project.MacroTargetExt);
            else
                target = platform::ChangeFileExt(target, project.AltTargetExt);
        }
    }

    // 5. The converter's last say.
    return AdjustTarget(target);
}

std::string TkdConvertor::SameTarget(TkdBatch& Batch, TkdNode& Node, const std::string& Holder) {
    Node.Status = 2;
    Node.ResultText = "same target as \"" + Holder + "\", converted in this run";
    Batch.ReportFailure(Node.ResultText);
    return {};
}

std::string TkdConvertor::TargetChoice(const std::string& Target, int Choice) {
    if (Choice == 0) return Target;
    std::string name = platform::FolderPart(Target) + "-" + Project().ShortName + "-";
    if (Choice > 1) name += std::to_string(Choice) + "-";
    return name + platform::FileNamePart(Target);
}

std::string TkdConvertor::BuildTarget(TkdBatch& Batch, TkdNode& Node) {
    TkdOptions& project = Project();
    // The claim was made as the entry was handed out; a converter that
    // builds targets otherwise claims here.
    if (claimedFor_ != &Node || Current != &Node) ClaimTarget(Batch, Node);
    claimedFor_ = nullptr;
    // An earlier entry holds the name of choice: it may fail and give it back.
    if (claimChoice_ > 0 && !ClaimFreedChoice(Batch, Node)) return SameTarget(Batch, Node, claimHolder_);
    const std::string target = TargetChoice(claimBase_, claimChoice_);

    // 6. The target folder; when it cannot be made the entry fails with the
    // system's cause (one failure for the one file).
    const std::string dir = platform::FolderPart(target);
    std::error_code folderError;
    if (!dir.empty() && !platform::DirectoryExists(dir) && !platform::CreateDirectories(dir, folderError)) {
        Node.Status = 2;
        Node.ResultText = "Cannot write \"" + target + "\": cannot create the folder \"" + dir +
                          "\": " + folderError.message();
        Batch.ReportFailure(Node.ResultText);
        return {};
    }

    // 7. and 8. An existing target, by the overwrite rule.
    if (!platform::FileExists(target)) return target;
    switch (project.Overwrite()) {
        case TkdOverwrite::No: return NextFreeTarget(Batch, Node);
        case TkdOverwrite::Skip:
            Node.Status = 1;
            return {};
        case TkdOverwrite::Yes:
            break;
    }
    return target;
}

std::string TkdConvertor::NextFreeTarget(TkdBatch& Batch, TkdNode& Node) {
    constexpr int kMaxChoice = 1000;
    while (++claimChoice_ <= kMaxChoice) {
        std::string beside = TargetChoice(claimBase_, claimChoice_);
        if (platform::FileExists(beside) || !Claim(Batch, Node, beside)) continue;
        return beside;
    }
    Node.ResultText = "no free name for the target of \"" + Node.Source + "\": \"" + claimBase_ + "\" and " +
                      std::to_string(kMaxChoice) + " names beside it are taken";
    Node.Status = 2;
    Batch.ReportFailure(Node.ResultText);
    return {};
}

void TkdConvertor::AfterConvert(TkdBatch&, TkdNode& Node, const std::string& Target) {
    TkdOptions& project = Project();
    // The output is written whatever these steps do; a step that fails is
    // told with its cause, and the entry stays a success.
    const auto failed = [&Node](int err, const std::string& what) {
        try {
            Node.Warnings.push_back(what + ": " + std::strerror(err));
        } catch (const std::bad_alloc&) {
            // The output stays a success; only the word about the step is lost.
        }
    };
    const std::string& source = Node.Source;
    if (project.KeepFileTime() && !platform::CopyFileTimes(source, Target)) {
        const int err = errno;
        failed(err, "KeepFileTime: cannot give \"" + Target + "\" the times of \"" + source + "\"");
    }
    bool deleted = false;
    if (project.DeleteSource()) {
        deleted = platform::DeleteFile(source);
        const int err = errno;
        if (!deleted) failed(err, "DeleteSource: cannot delete \"" + source + "\"");
    }
    const std::string suffix = project.RenameSource();
    // After a delete there is nothing left to rename. An existing file of the
    // new name is never replaced.
    if (!suffix.empty() && !deleted && !platform::MoveFileNoReplace(source, source + suffix)) {
        const int err = errno;
        failed(err, "RenameSource: cannot rename \"" + source + "\" to \"" + source + suffix + "\"");
    }
}

void TkdConvertor::DeleteTarget(const std::string& Target) { platform::DeleteFile(Target); }
