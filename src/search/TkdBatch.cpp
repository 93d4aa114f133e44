#include "search/TkdBatch.h"

#include <new>
#include <stdexcept>

#include "platform/TextCompare.h"
#include "project/TkdOptions.h"
#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "search/FolderWalker.h"
#include "search/TkdMatch.h"
#include "search/TkdWorkBase.h"


namespace {
constexpr int AnnounceEvery = 64;
}

TkdBatch::TkdBatch(TkdOptions& Project, const TkdMatchBase* Matcher) : project_(Project), matcher_(Matcher) {}

TkdBatch::~TkdBatch() {
    Terminate();
    WaitFor();
    Clear();
}

std::string TkdBatch::FileUrlToPath(const std::string& Text) { return sw::platform::FileUrlToPath(Text); }

void TkdBatch::StartSearch(const std::string& Source, const std::string& Target, bool Subfolders) {
    std::string folder = FileUrlToPath(Source);
    std::string target = FileUrlToPath(Target);
    if (target.empty()) throw std::runtime_error("Unable to create directory");
    if (!sw::platform::DirectoryExists(target)) sw::platform::CreateDirectories(target);

    // A source that names a folder (with or without its last "/") means the
    // presentations in it: the folder with the default mask.
    std::string mask;
    if (!folder.empty() && sw::platform::DirectoryExists(folder)) {
        if (folder.back() != '/') folder += '/';
        mask = project_.SourceMask.empty() ? std::string("*") : project_.SourceMask;
    } else {
        auto cut = folder.rfind('/');
        mask = cut == std::string::npos ? folder : folder.substr(cut + 1);
        folder.resize(cut == std::string::npos ? 0 : cut + 1);
    }
    bool start;
    {
        std::lock_guard guard(lock_);
        folder_ = std::move(folder);
        mask_ = std::move(mask);
        target_ = std::move(target);
        subfolders_ = Subfolders;
        start = !finished_ && !started_;
    }
    if (start) {
        started_ = true;
        try {
            thread_ = std::thread(&TkdBatch::Execute, this);
        } catch (const std::exception& error) {
            // No search runs: the list ends here, so that workers waiting
            // for it end too, and the search says why.
            SearchError(std::string("the search could not start: ") + error.what());
            MarkFinished();
            throw;
        }
    }
}

void TkdBatch::Execute() {
    try {
        // Read once, when the search starts: a change while it runs does not
        // apply to this search.
        std::string regExt = project_.Value("RegExt");
        bool skipHidden = project_.BoolValue("SkipHidden", false);
        FolderWalker::Settings settings;
        std::string folder;
        {
            std::lock_guard guard(lock_);
            regExt_ = regExt;
            folder = folder_;
            settings.Mask = mask_;
            settings.Subfolders = subfolders_;
        }
        settings.SkipHidden = skipHidden;
        settings.SkipLockFiles = project_.SkipLockFiles;
        // The mask's pattern is the same for every file of the search.
        const std::string maskPattern = WildcardToRegex(settings.Mask);
        FolderWalker walker(
            settings, [&](std::string path) { AddEntry(std::move(path), maskPattern, regExt); },
            [this] { return Terminated(); }, [this] { Announce(); },
            [this](const std::string& folder, std::error_code error) {
                SearchError("cannot read the folder \"" + (folder.empty() ? std::string(".") : folder) +
                            "\": " + error.message());
            },
            [this](const std::string& message) {
                if (OnSearchNote) OnSearchNote(message);
            });
        walker.Walk(folder);
    } catch (...) {
        // Nothing else a walk does should fail; if it does (memory), the
        // list ends with what was found rather than leaving every worker
        // waiting, and the search says that it stopped.
        try {
            SearchError("the search stopped early: " + CurrentErrorMessage());
        } catch (...) {
            ReportFailure("the search stopped early");
        }
    }
    MarkFinished();
}

void TkdBatch::SearchError(const std::string& Message) {
    {
        std::lock_guard guard(lock_);
        searchErrors_.push_back(Message);
    }
    ReportFailure(Message);
    if (OnSearchError) OnSearchError(Message);
}

std::vector<std::string> TkdBatch::SearchErrors() const {
    std::lock_guard guard(lock_);
    return searchErrors_;
}

bool TkdBatch::Accepts(const std::string& Path, const std::string& MaskPattern, const std::string& RegExt) const {
    if (!matcher_) return true;
    if (!matcher_->Matches(Path, MaskPattern)) return false;
    return RegExt.empty() || matcher_->Matches(Path, RegExt);
}

void TkdBatch::AddEntry(std::string Path, const std::string& MaskPattern, const std::string& RegExt) {
    if (!Accepts(Path, MaskPattern, RegExt)) return;
    TkdNode* node;
    {
        std::lock_guard guard(lock_);
        auto entry = std::make_unique<TkdNode>();
        entry->Source = std::move(Path);
        entry->Index = static_cast<int>(entries_.size());
        node = entry.get();
        entries_.push_back(std::move(entry));
        // Sleeping workers are woken once per folder listed (Announce) or
        // every few entries, not for each one: a wake-up per entry costs more
        // than listing the entry. A worker that asks finds every entry added.
        if (++unannounced_ >= AnnounceEvery && waiting_ > 0) {
            unannounced_ = 0;
            changed_.notify_one();
        }
    }
    if (OnFound) OnFound(*this, *node);
}

void TkdBatch::AddFile(const std::string& Path) {
    std::string mask, regExt;
    {
        std::lock_guard guard(lock_);
        mask = mask_;
        regExt = regExt_;
    }
    AddEntry(Path, WildcardToRegex(mask), regExt);
    MarkFinished();
}

void TkdBatch::MarkFinished() {
    std::lock_guard guard(lock_);
    finished_ = true;
    unannounced_ = 0;
    changed_.notify_all();
}

void TkdBatch::Announce() {
    std::lock_guard guard(lock_);
    if (unannounced_ > 0 && waiting_ > 0) changed_.notify_one();
    unannounced_ = 0;
}

TkdNode* TkdBatch::NextEntry(const std::atomic<bool>* Abandon) {
    std::unique_lock guard(lock_);
    for (;;) {
        if (nextIndex_ < static_cast<int>(entries_.size())) {
            TkdNode* node = entries_[nextIndex_++].get();
            // Wakers wake one sleeper at a time; each passes the word on while
            // entries remain, so a short folder does not wake every worker.
            if (waiting_ > 0 && nextIndex_ < static_cast<int>(entries_.size())) changed_.notify_one();
            return node;
        }
        if (finished_) {
            exhausted_.store(true);
            return nullptr;
        }
        if (Abandon && Abandon->load()) return nullptr;
        ++waiting_;
        changed_.wait(guard);
        --waiting_;
    }
}

TkdNode* TkdBatch::NextEntry(const std::atomic<bool>* Abandon, const std::function<void(TkdNode&)>& Claim) {
    std::lock_guard order(handOut_);
    TkdNode* node = NextEntry(Abandon);
    if (node && Claim) Claim(*node);
    return node;
}

std::string TkdBatch::ClaimTarget(const std::string& Target, const TkdNode& Node) {
    std::lock_guard guard(lock_);
    const auto [held, claimed] = claims_.try_emplace(Target, Claim{&Node, false});
    if (claimed || held->second.holder == &Node) return {};
    return held->second.holder->Source;
}

void TkdBatch::SettleTargets(const TkdNode& Node, const std::vector<std::string>& Targets, bool Kept) noexcept {
    {
        std::lock_guard guard(lock_);
        for (const std::string& target : Targets) {
            const auto held = claims_.find(target);
            if (held == claims_.end() || held->second.holder != &Node) continue;
            if (Kept) held->second.settled = true;
            else claims_.erase(held);
        }
    }
    claimSettled_.notify_all();
}

void TkdBatch::WaitForTarget(const std::string& Target, const TkdNode& Node, const std::atomic<bool>* Abandon) {
    std::unique_lock guard(lock_);
    claimSettled_.wait(guard, [&] {
        if (Abandon && Abandon->load()) return true;
        const auto held = claims_.find(Target);
        return held == claims_.end() || held->second.holder == &Node || held->second.settled;
    });
}

void TkdBatch::WakeWaiters() {
    std::lock_guard guard(lock_);
    changed_.notify_all();
    claimSettled_.notify_all();
}

int TkdBatch::Waiting() const {
    std::lock_guard guard(lock_);
    return waiting_;
}

void TkdBatch::ReportSuccess() noexcept {
    std::lock_guard guard(lock_);
    ++succeeded_;
}

void TkdBatch::ReportFailure(const std::string& Message) noexcept {
    std::lock_guard guard(lock_);
    ++failed_;
    try {
        const auto [key, added] = failureKeys_.insert(Message);
        if (!added) return;  // known already, letter case aside
        try {
            failures_.push_back(Message);
        } catch (...) {
            failureKeys_.erase(key);
            throw;
        }
    } catch (...) {
        // Out of memory: the failure is counted, its text is not listed.
    }
}

int TkdBatch::Count() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(entries_.size());
}

std::string TkdBatch::LastHandedOut() const {
    std::lock_guard guard(lock_);
    return nextIndex_ > 0 && nextIndex_ <= static_cast<int>(entries_.size()) ? entries_[nextIndex_ - 1]->Source
                                                                            : std::string();
}

bool TkdBatch::IsFinished() const {
    std::lock_guard guard(lock_);
    return finished_;
}

void TkdBatch::Clear() {
    // A search still running would go on adding to the emptied list, and a
    // thread object still holding an ended search could not take a new one.
    Terminate();
    WaitFor();
    std::lock_guard guard(lock_);
    entries_.clear();
    claims_.clear();
    nextIndex_ = 0;
    succeeded_ = 0;
    failed_ = 0;
    searchErrors_.clear();
    finished_ = false;
    started_ = false;
    exhausted_.store(false);
    terminated_.store(false);
}

const TkdBatch::EntryList& TkdBatch::LockList() {
    lock_.lock();
    return entries_;
}

void TkdBatch::UnlockList() { lock_.unlock(); }

std::vector<TkdNode*> TkdBatch::Entries() const {
    std::lock_guard guard(lock_);
    std::vector<TkdNode*> nodes;
    nodes.reserve(entries_.size());
    for (const auto& entry : entries_) nodes.push_back(entry.get());
    return nodes;
}

int TkdBatch::Succeeded() const {
    std::lock_guard guard(lock_);
    return succeeded_;
}

int TkdBatch::Failed() const {
    std::lock_guard guard(lock_);
    return failed_;
}

std::vector<std::string> TkdBatch::Failures() const {
    std::lock_guard guard(lock_);
    return failures_;
}

std::string TkdBatch::Folder() const {
    std::lock_guard guard(lock_);
    return folder_;
}

std::string TkdBatch::Mask() const {
    std::lock_guard guard(lock_);
    return mask_;
}

std::string TkdBatch::Target() const {
    std::lock_guard guard(lock_);
    return target_;
}

void TkdBatch::SetTarget(const std::string& Target) {
    std::lock_guard guard(lock_);
    target_ = Target;
}

bool TkdBatch::Subfolders() const {
    std::lock_guard guard(lock_);
    return subfolders_;
}

void TkdBatch::WaitFor() {
    if (thread_.joinable()) thread_.join();
}
