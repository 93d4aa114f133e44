#include "search/TkdWorkBase.h"

#include <exception>
#include <new>
#include <string_view>

#include "search/TkdBatch.h"

std::string CurrentErrorMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "Not enough memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

TkdWorkBase::TkdWorkBase(TkdBatch& Batch) : batch_(Batch) {}

TkdWorkBase::~TkdWorkBase() { ReleaseThread(); }

void TkdWorkBase::Resume() {
    if (started_) return;
    thread_ = std::thread(&TkdWorkBase::ThreadMain, this);
    started_ = true;
}

void TkdWorkBase::Abandon() {
    Terminate();
    abandoned_.store(true);
    batch_.WakeWaiters();
}

void TkdWorkBase::WaitFor() {
    if (thread_.joinable()) thread_.join();
}

void TkdWorkBase::ReleaseThread() {
    if (!thread_.joinable()) return;
    Abandon();
    WaitFor();
}

void TkdWorkBase::ThreadMain() {
    KeepSpareMessage();
    try {
        Execute();
    } catch (...) {
        // Execute settles every entry it takes; an error between entries (an
        // override of TakeEntry) ends the loop, not the program.
        Current = nullptr;
    }
    try {
        WorkerEnding();
    } catch (...) {
        // An override broke its promise; an error must not leave a thread.
    }
    ended_.store(true);
}

void TkdWorkBase::Execute() {
    while (!Terminated()) {
        Current = TakeEntry(&abandoned_);
        if (!Current) {
            Terminate();  // used up (or abandoned while waiting)
            break;
        }
        try {
            ProcessEntry();
        } catch (...) {
            EntryFailed(*Current);
        }
    }
    Current = nullptr;
}

void TkdWorkBase::EntryFailed(TkdNode& Node) noexcept {
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            EntryOutOfMemory(Node);
            return;
        } catch (...) {
        }
        EntryError(Node, CurrentErrorMessage());
    } catch (...) {
        // Reporting the error took memory that is not there.
        EntryOutOfMemory(Node);
    }
}

void TkdWorkBase::KeepSpareMessage() noexcept {
    // Enough for the message about a file of the longest path.
    constexpr std::size_t kSpare = 4096 + 64;
    try {
        if (spareMessage_.capacity() < kSpare) spareMessage_.reserve(kSpare);
    } catch (...) {
        // Tried again after the next entry that runs out of memory.
    }
}

void TkdWorkBase::EntryOutOfMemory(TkdNode& Node) noexcept {
    if (Node.Status == 0) {
        static constexpr std::string_view kBefore = "Not enough memory to convert \"", kAfter = "\"";
        const std::size_t length = kBefore.size() + Node.Source.size() + kAfter.size();
        spareMessage_.clear();
        if (length <= spareMessage_.capacity()) {
            // Appending within the capacity does not allocate.
            spareMessage_.append(kBefore).append(Node.Source).append(kAfter);
            Node.ResultText.swap(spareMessage_);
        } else {
            // Fits the string's own inline buffer: no allocation either.
            Node.ResultText.clear();
            Node.ResultText.append("Out of memory");
        }
        Node.Status = 2;
        batch_.ReportFailure(Node.ResultText);
    }
    // An entry with its outcome already (memory ran out after it was
    // settled) keeps it, and is not counted twice.
    KeepSpareMessage();
}

TkdNode* TkdWorkBase::TakeEntry(const std::atomic<bool>* Abandon) { return batch_.NextEntry(Abandon); }

void TkdWorkBase::ProcessEntry() {}

void TkdWorkBase::EntryError(TkdNode& Node, const std::string& Message) {
    // An entry settled before the error (a failing callback after a
    // success) keeps its outcome and is counted once, as that outcome.
    if (Node.Status != 0) return;
    Node.ResultText = Message;  // may run out of memory: the status waits for it
    Node.Status = 2;
    batch_.ReportFailure(Message);
}

void TkdWorkBase::WorkerEnding() {}
