#include "project/TkdProject.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "platform/TextCompare.h"
#include "platform/TextFile.h"
#include "project/OptionKeys.h"
#include "project/TkdPropList.h"

namespace {

// The name part of an option line, or nothing for a line without "=".
bool LineHasKey(const std::string& line, const std::string& key) {
    auto eq = line.find('=');
    return eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key);
}

}  // namespace

TkdProject::TkdProject(const TkdApp& app, sw::platform::ProgramFiles files) : app_(app), files_(std::move(files)) {
    LoadRecent();
}

TkdProject::~TkdProject() {
    UnbindControls();
    SaveRecent();
}

// --- The options list ---

std::string TkdProject::Value(const std::string& Key) const {
    std::lock_guard lock(optionsLock_);
    for (const auto& line : options_)
        if (LineHasKey(line, Key)) return line.substr(line.find('=') + 1);
    return {};
}

void TkdProject::SetValue(const std::string& Key, const std::string& Value) {
    std::lock_guard lock(optionsLock_);
    for (auto it = options_.begin(); it != options_.end(); ++it) {
        if (!LineHasKey(*it, Key)) continue;
        if (Value.empty()) options_.erase(it);
        else *it = Key + "=" + Value;
        return;
    }
    if (!Value.empty()) options_.push_back(Key + "=" + Value);
}

std::string TkdProject::OptionsText() const {
    std::lock_guard lock(optionsLock_);
    return sw::platform::JoinLines(options_);
}

void TkdProject::SetOptionsText(const std::string& Text) {
    auto lines = sw::platform::SplitLines(Text);
    std::lock_guard lock(optionsLock_);
    options_.swap(lines);
}

std::vector<std::string> TkdProject::OptionLines() const {
    std::lock_guard lock(optionsLock_);
    return options_;
}

// --- Typed getters ---

bool TkdProject::BoolValue(const std::string& Key, bool Default) const { return ReadYesNo(Value(Key), Default); }
int TkdProject::IntValue(const std::string& Key, int Default) const { return ReadInteger(Value(Key), Default); }

std::string TkdProject::Source() const { return Value("Source"); }
std::string TkdProject::Target() const { return sw::platform::FileUrlToPath(Value("Target")); }
std::string TkdProject::LogFile() const { return sw::platform::FileUrlToPath(Value("LogFile")); }
bool TkdProject::Subdir() const { return BoolValue("Subdir", false); }
bool TkdProject::KeepTargetSubdirs() const { return BoolValue("KeepTargetSubdirs", true); }
bool TkdProject::KeepFileTime() const { return BoolValue("KeepFileTime", false); }
bool TkdProject::DeleteSource() const { return BoolValue("DeleteSource", false); }
bool TkdProject::MacroEnabled() const { return BoolValue("MacroEnabled", false); }
bool TkdProject::PureConsole() const { return BoolValue("PureConsole", false); }
std::string TkdProject::RenameSource() const { return Value("RenameSource"); }
int TkdProject::ThreadsCount() const { return std::min(IntValue("ThreadsCount", 1), kMaxThreadsCount); }
int TkdProject::Daemon() const { return IntValue("Daemon", 0); }

TkdOverwrite TkdProject::Overwrite() const {
    const std::string value = Value("IsOverwrite");
    const auto first = value.find_first_not_of(" \t");
    if (first != std::string::npos && SameText(value.substr(first, value.find_last_not_of(" \t") + 1 - first), "skip"))
        return TkdOverwrite::Skip;
    return ReadYesNo(value, OverwriteDefault) ? TkdOverwrite::Yes : TkdOverwrite::No;
}

bool TkdProject::AutoRun() const {
    return BoolValue("RunAndClose", false) || PureConsole() || Daemon() > 0;
}

std::string TkdProject::TargetDir() const {
    std::string target = Target();
    if (target.empty()) return {};  // callers refuse an empty target before they get here
    if (!sw::platform::DirectoryExists(target)) sw::platform::CreateDirectories(target);
    if (target.back() != PathDelim) target += PathDelim;
    return target;
}
