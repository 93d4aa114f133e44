#include "app/TkdRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include <new>
#include <system_error>

#include "engine/TkdConvertor.h"
#include "platform/LogText.h"
#include "search/TkdBatch.h"
#include "search/TkdNode.h"
#include "support/TkdInfo.h"

TkdRun::TkdRun(TkdBatch& Batch, TkdInfo& Info, sw::platform::Dispatcher& Owner)
    : batch_(Batch), info_(Info), owner_(Owner) {}

TkdRun::~TkdRun() { chain_.reset(); }

bool TkdRun::OpenLog(const std::string& Path, TkdLogStyle Style) {
    style_ = Style;
    if (Path.empty()) return true;
    if (!log_.Open(Path)) return false;
    logging_ = true;
    return true;
}

std::string TkdRun::LogRefusal(const std::string& Path) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return {};  // a new file (or one the log cannot open: said at the end)
    const std::string refused = "the log file \"" + Path + "\" ";
    const std::string nothing = "; it is left as it is and nothing was converted";
    if (S_ISDIR(st.st_mode)) return refused + "is a folder" + nothing;
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return {};
    // The first lines tell: every line of a log of ours begins with a status.
    std::string head(static_cast<std::size_t>(std::min<off_t>(st.st_size, 64 * 1024)), '\0');
    {
        std::ifstream file(Path, std::ios::binary);
        if (!file.read(head.data(), static_cast<std::streamsize>(head.size()))) return {};
    }
    if (head.starts_with("PK\x03\x04") || head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return refused + "is a presentation or another document, not a log" + nothing;
    static constexpr const char* kStatuses[] = {"Success => ",   "Failure => ",   "Running => ",
                                                "[Success] => ", "[Failure] => ", "[Running] => "};
    const bool whole = head.size() == static_cast<std::size_t>(st.st_size);
    for (std::string_view rest = head; !rest.empty();) {
        const auto cut = rest.find('\n');
        if (cut == std::string_view::npos && !whole) break;  // a line cut off where the reading stopped
        std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        bool ours = false;
        for (const char* status : kStatuses) ours = ours || line.starts_with(status);
        if (!ours) return refused + "is not a log of this program" + nothing;
    }
    return {};
}

void TkdRun::Start(const std::string& TargetFolder) {
    try {
        chain_ = TkdConvertor::CreateWorkers(batch_, TargetFolder, [this](TkdBatch&, TkdNode& node) { Record(node); });
        chain_->SetOnFinish([this] { WorkerEnded(); }, &owner_);
    } catch (const std::exception& error) {
        // No worker exists (no converter class, no memory for the chain):
        // the run ends the normal way, with the reason.
        chain_.reset();
        notStarted_ = std::string("the workers could not be made (") + error.what() + "); nothing was converted";
        workersLeft_ = 0;
        owner_.Post([this] { End(); });
        return;
    }
    workersLeft_ = chain_->WorkerCount();
    try {
        const int started = chain_->Start();
        if (started < workersLeft_ && Warn)
            Warn("only " + std::to_string(started) + " of " + std::to_string(workersLeft_) +
                 " worker threads could be started; the run goes on with " + std::to_string(started));
        // Those that never ran will not report their end.
        workersLeft_ = started;
    } catch (const std::exception& error) {
        notStarted_ = std::string("no worker thread could be started (") + error.what() + "); nothing was converted";
        workersLeft_ = 0;
        owner_.Post([this] { End(); });
    }
    info_.Tally("C", 0, 1);
}

void TkdRun::Stop() {
    if (chain_) chain_->Stop();
}

void TkdRun::Tick() {
    if (!ended_ && chain_ && chain_->RunningWorkers() == 0) End();
}

TkdRun::Counts TkdRun::Outcomes() const {
    return {converted_.load(), skipped_.load(), failed_.load(), warned_.load()};
}

std::vector<std::string> TkdRun::LogLines() const {
    std::lock_guard guard(linesLock_);
    return lines_;
}

void TkdRun::Record(TkdNode& Node) {
    // On a worker's thread, once per entry; whatever memory is left, the
    // entry is counted and gets its line.
    (Node.Status == 2 ? failed_ : Node.ResultText.empty() ? skipped_ : converted_).fetch_add(1);
    if (!Node.Warnings.empty()) warned_.fetch_add(1);
    try {
        if (Warn) {
            for (const std::string& note : Node.Notes) Warn(note);
            for (const std::string& warning : Node.Warnings) Warn(warning);
        }
    } catch (...) {
        // A warning that cannot be given costs only the warning.
    }
    const bool window = style_ == TkdLogStyle::Window;
    const char* status = Node.Status == 1 ? (window ? "[Success]" : "Success")
                         : Node.Status == 2 ? (window ? "[Failure]" : "Failure")
                                            : (window ? "[Running]" : "Running");
    std::string line;
    try {
        line = std::string(status) + " => " + sw::platform::LogText(Node.Source) + " => " +
               sw::platform::LogText(Node.ResultText);
        for (std::size_t i = 0; i < Node.Warnings.size(); ++i)
            line += (i == 0 ? " => warning: " : "; ") + sw::platform::LogText(Node.Warnings[i]);
    } catch (const std::bad_alloc&) {
        line.clear();
    }
    {
        std::lock_guard guard(linesLock_);
        if (line.empty()) {
            if (logging_)
                log_.AddPieces({{status, false}, {" => ", false}, {Node.Source, true}, {" => ", false},
                                {Node.ResultText, true}});
        } else {
            if (logging_) log_.Add(line);
            try {
                lines_.push_back(std::move(line));
            } catch (const std::bad_alloc&) {
                // The line is in the log file; only the copy in memory misses it.
            }
        }
    }
    if (OnOutcome) {
        try {
            OnOutcome(Node);
        } catch (...) {
            // The owner could not take the outcome; it is counted and logged.
        }
    }
}

void TkdRun::WorkerEnded() {
    if (--workersLeft_ <= 0) End();
}

void TkdRun::End() {
    if (ended_) return;
    ended_ = true;
    // The chain stays until the run is released: the last worker still
    // waits for this very call to return.
    // A search that has listed everything is joined before the failure
    // report starts its opener: no thread is half-way out at the fork.
    if (batch_.IsFinished()) batch_.WaitFor();
    info_.Tally("A", 0, batch_.Count());
    info_.Tally("S", 0, batch_.Succeeded());
    info_.Tally("F", 0, batch_.Failed());
    if (ReportFailures && batch_.Failed() > 0) {
        // The report is a local page; the owner learns where it is (the
        // unattended run names it on standard error).
        try {
            const std::string page = info_.FailureReport(batch_.Failures(), batch_.Failed(), OpenReport);
            if (OnReport) OnReport(page);
            else if (Warn) Warn("failure report: " + page);
        } catch (const std::exception& error) {
            try {
                if (Warn) Warn(std::string("the failure report could not be written: ") + error.what());
            } catch (...) {
            }
        }
    }
    if (logging_) {
        try {
            log_.Close();
        } catch (const std::system_error& error) {
            logError_ = error.what();
        }
    }
    if (OnEnd) OnEnd();
}
