/*
 * Keeps a project's options as Name=Value text lines behind a mutex, beside the converter identity
 * fields. Value and SetValue act on the first line whose name matches in any letter case. The
 * typed getters call Value afresh each time, pass it through OptionText, then parse or normalize
 * it. Copying and TakeOptionsFrom read the other object's lines under its lock, release it, then
 * swap them in under this object's lock.
 */
#include "project/TkdOptions.h"

#include <algorithm>
#include <cctype>

#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "platform/TextCompare.h"
#include "platform/TextFile.h"
#include "project/OptionKeys.h"

namespace {

// The name part of an option line, or nothing for a line without "=".
bool LineHasKey(const std::string& line, const std::string& key) {
    auto eq = line.find('=');
    // Only the text before the first "=" is compared, so "Source=a=b" matches key "Source".
    return eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key);
}

}  // namespace

TkdOptions::TkdOptions(const TkdOptions& other) { *this = other; }

TkdOptions& TkdOptions::operator=(const TkdOptions& other) {
    if (this == &other) return *this;
    // This lock is released before this object's own lock is taken below, so no call holds both
    // locks at once.
    std::vector<std::string> lines = other.OptionLines();  // under the other's lock
    ConvertorClass = other.ConvertorClass;
    AutoTarget = other.AutoTarget;
    OverwriteDefault = other.OverwriteDefault;
    ProjectExt = other.ProjectExt;
    ProjectFilter = other.ProjectFilter;
    ShortName = other.ShortName;
    PathDelim = other.PathDelim;
    Title = other.Title;
    SourceFilter = other.SourceFilter;
    SourceMask = other.SourceMask;
    TargetExt = other.TargetExt;
    AltTargetExt = other.AltTargetExt;
    MacroTargetExt = other.MacroTargetExt;
    Version = other.Version;
    SkipLockFiles = other.SkipLockFiles;
    Counters = other.Counters;
    // Only the options list is guarded; the identity fields above are assigned without a lock.
    std::lock_guard lock(optionsLock_);
    // The guard is destroyed before `lines`, so the old list is freed after the lock is released.
    options_.swap(lines);
    return *this;
}

// --- The options list ---

std::string TkdOptions::Value(const std::string& Key) const {
    std::lock_guard lock(optionsLock_);
    for (const auto& line : options_)
        if (LineHasKey(line, Key)) return line.substr(line.find('=') + 1);
    return {};
}

void TkdOptions::SetValue(const std::string& Key, const std::string& Value) {
    std::lock_guard lock(optionsLock_);
    for (auto it = options_.begin(); it != options_.end(); ++it) {
        if (!LineHasKey(*it, Key)) continue;
        // Return right after the erase, since the iterator is invalid from then on; later lines
        // with the same name stay.
        if (Value.empty()) options_.erase(it);
        else *it = Key + "=" + Value;
        return;
    }
    if (!Value.empty()) options_.push_back(Key + "=" + Value);
}

std::string TkdOptions::OptionsText() const {
    std::lock_guard lock(optionsLock_);
    return sw::platform::JoinLines(options_);
}

void TkdOptions::SetOptionsText(const std::string& Text) {
    // Splitting happens before locking, so readers wait only for the swap.
    auto lines = sw::platform::SplitLines(Text);
    std::lock_guard lock(optionsLock_);
    options_.swap(lines);
}

std::vector<std::string> TkdOptions::OptionLines() const {
    std::lock_guard lock(optionsLock_);
    return options_;
}

void TkdOptions::TakeOptionsFrom(const TkdOptions& other) {
    if (this == &other) return;
    std::vector<std::string> lines = other.OptionLines();
    std::lock_guard lock(optionsLock_);
    options_.swap(lines);
}

// --- Typed getters ---

std::string TkdOptions::ValueText(const std::string& Key) const { return OptionText(Value(Key)); }

bool TkdOptions::BoolValue(const std::string& Key, bool Default) const { return ReadYesNo(ValueText(Key), Default); }
int TkdOptions::IntValue(const std::string& Key, int Default) const { return ReadInteger(ValueText(Key), Default); }

std::string TkdOptions::Source() const { return ValueText("Source"); }
std::string TkdOptions::Target() const { return sw::platform::FileUrlToPath(ValueText("Target")); }
std::string TkdOptions::LogFile() const { return sw::platform::FileUrlToPath(ValueText("LogFile")); }
bool TkdOptions::Subdir() const { return BoolValue("Subdir", false); }
bool TkdOptions::KeepTargetSubdirs() const { return BoolValue("KeepTargetSubdirs", true); }
bool TkdOptions::KeepFileTime() const { return BoolValue("KeepFileTime", false); }
bool TkdOptions::DeleteSource() const { return BoolValue("DeleteSource", false); }
bool TkdOptions::MacroEnabled() const { return BoolValue("MacroEnabled", false); }
bool TkdOptions::PureConsole() const { return BoolValue("PureConsole", false); }
std::string TkdOptions::RenameSource() const { return ValueText("RenameSource"); }
// Only the upper bound is applied: a value above kMaxThreadsCount gives kMaxThreadsCount.
int TkdOptions::ThreadsCount() const { return std::min(IntValue("ThreadsCount", 1), kMaxThreadsCount); }
int TkdOptions::Daemon() const { return IntValue("Daemon", 0); }

TkdOverwrite TkdOptions::Overwrite() const {
    const std::string value = ValueText("IsOverwrite");
    const auto first = value.find_first_not_of(" \t");
    // " Skip\t" gives Skip: the value is trimmed and compared in any letter case before the yes/no
    // reader sees it.
    if (first != std::string::npos && SameText(value.substr(first, value.find_last_not_of(" \t") + 1 - first), "skip"))
        return TkdOverwrite::Skip;
    // Any other text falls back to OverwriteDefault when the yes/no reader cannot read it, and an
    // absent key counts as such text.
    return ReadYesNo(value, OverwriteDefault) ? TkdOverwrite::Yes : TkdOverwrite::No;
}

namespace {

constexpr const char* kOutputFormats[] = {"rtf", "md", "html", "txt", "json"};

// Trims spaces and tabs and lowers letters: " HTML\t" gives "html", and an all-blank text gives
// "".
std::string FormatName(const std::string& Text) {
    const auto first = Text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::string name = Text.substr(first, Text.find_last_not_of(" \t") + 1 - first);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

bool IsOutputFormat(const std::string& Text) {
    const std::string name = FormatName(Text);
    for (const char* format : kOutputFormats)
        if (name == format) return true;
    return false;
}

std::string TkdOptions::OutputFormat() const {
    const std::string value = ValueText("OutputFormat");
    // Unknown or empty text gives "rtf"; "Markdown" is not "md", so it gives "rtf" as well.
    return IsOutputFormat(value) ? FormatName(value) : std::string("rtf");
}

std::string TkdOptions::TargetExtension() const {
    const std::string format = OutputFormat();
    // RTF keeps the identity's own TargetExt; every other format builds its extension, so "md"
    // gives ".md".
    return format == "rtf" ? TargetExt : "." + format;
}

bool TkdOptions::Notes() const { return BoolValue("Notes", false); }

bool IsContentChoice(const std::string& Text) {
    const std::string name = FormatName(Text);
    return name == "outline" || name == "all";
}

std::string TkdOptions::Content() const {
    const std::string value = ValueText("Content");
    return IsContentChoice(value) ? FormatName(value) : std::string("outline");
}

bool TkdOptions::AutoRun() const {
    // Any one of the three is enough, for example Daemon=2 with RunAndClose unset.
    return BoolValue("RunAndClose", false) || PureConsole() || Daemon() > 0;
}

std::string TkdOptions::TargetDir() const {
    std::string target = Target();
    if (target.empty()) return {};  // callers refuse an empty target before they get here
    if (!sw::platform::DirectoryExists(target)) sw::platform::CreateDirectories(target);
    // "/out" becomes "/out/"; a target already ending in PathDelim is kept as it is.
    if (target.back() != PathDelim) target += PathDelim;
    return target;
}
