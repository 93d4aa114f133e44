// The usage counters: Name=Value lines in a file beside the program, kept in
// memory in their order of first use and saved on every change.
#include "support/TkdInfo.h"

#include <stdexcept>

#include "platform/Paths.h"
#include "platform/TextCompare.h"
#include "platform/TextFile.h"
#include "support/TkdFileUtils.h"

namespace {

bool IsCount(const std::string& value) {
    if (value.empty() || value.size() > 10) return false;
    std::size_t i = value[0] == '-' ? 1 : 0;
    if (i == value.size()) return false;
    for (; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9') return false;
    return true;
}

std::int64_t ReadCount(const std::string& value) { return IsCount(value) ? std::stoll(value) : 0; }

}  // namespace

std::string TkdInfo::StoreFileName() const {
    return files_.Beside(sw::platform::ChangeFileExt(app_.ExeName, ".ext"));
}

// The value of a counter, added empty when it is new; names compare without
// regard to letter case. The caller holds storeLock_.
std::string& TkdInfo::Entry(const std::string& Name) {
    for (auto& [name, value] : store_)
        if (SameText(name, Name)) return value;
    store_.emplace_back(Name, std::string());
    return store_.back().second;
}

std::string TkdInfo::StoreValue(const std::string& Name) const {
    std::lock_guard lock(storeLock_);
    for (const auto& [name, value] : store_)
        if (SameText(name, Name)) return value;
    return {};
}

std::vector<std::string> TkdInfo::StoreLines() const {
    std::lock_guard lock(storeLock_);
    std::vector<std::string> lines;
    for (const auto& [name, value] : store_) lines.push_back(name + "=" + value);
    return lines;
}

// Only counters named with a capital letter go into the text.
std::string TkdInfo::CountersText() const {
    std::lock_guard lock(storeLock_);
    std::string text;
    for (const auto& [name, value] : store_) {
        if (name.empty() || name[0] < 'A' || name[0] > 'Z') continue;
        text += static_cast<char>(name[0] - 'A' + 'a');
        text += value;
    }
    return text;
}

void TkdInfo::LoadStore() {
    std::vector<std::pair<std::string, std::string>> loaded;
    try {
        // The counters are kept as plain Name=Value lines. Anything else (a
        // file edited by hand into another shape) starts a fresh store.
        for (const std::string& line : sw::platform::SplitLines(TkdFileUtils::ReadText(StoreFileName(), 1))) {
            auto eq = line.find('=');
            if (eq == std::string::npos || eq == 0 || !IsCount(line.substr(eq + 1))) throw std::runtime_error("corrupt");
            loaded.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
        // A store without the count of program starts is not one of ours.
        bool hasStarts = false;
        for (const auto& entry : loaded) hasStarts |= SameText(entry.first, "R") && !entry.second.empty();
        if (!hasStarts) loaded.clear();
    } catch (...) {
        loaded.clear();
    }
    std::lock_guard lock(storeLock_);
    store_ = std::move(loaded);
    Entry("v") = "2";  // the version of the store's layout
}

void TkdInfo::SaveStoreLocked() const {
    try {
        const std::string path = StoreFileName();
        std::string text;
        for (const auto& [name, value] : store_) text += name + "=" + value + "\r\n";
        TkdFileUtils::WriteText(path, text, 1, false);
    } catch (...) {
        // Counting is best effort: a read-only folder or a full disk must
        // neither stop the program at start-up nor fail a run.
    }
}

void TkdInfo::SaveStore() {
    std::lock_guard lock(storeLock_);
    SaveStoreLocked();
}

void TkdInfo::Tally(const std::string& Key, std::int32_t Value, std::int32_t Delta) {
    std::lock_guard lock(storeLock_);
    std::string& stored = Entry(Key);
    const std::int64_t count = Value > 0 ? Value : ReadCount(stored) + Delta;
    const std::string text = std::to_string(count);
    if (text == stored) return;
    stored = text;
    SaveStoreLocked();
}
