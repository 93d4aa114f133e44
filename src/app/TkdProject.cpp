/*
 * Keeps a project's options as "Key=Value" lines under one lock, reads them as yes/no answers,
 * whole numbers and paths, and fills them from a project file, from a "-P:" switch on the command
 * line, or from a bare source path. ParseCommandLine reads the first argument and then OpenProject
 * picks one of those three sources, after which ApplyToControls pushes the values into the bound
 * window controls; CollectFromControls and StoreOptions carry them back. Each bound control gets a
 * property accessor whose one-based index is kept in the control's tag. The list of recent
 * projects is loaded in the constructor and written again in the destructor.
 */
#include "app/TkdProject.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/TextCompare.h"
#include "app/OptionKeys.h"
#include "app/TkdPropList.h"
#include "platform/FileUrl.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace {

// The name part of an option line, or nothing for a line without "=".
bool LineHasKey(const std::string& line, const std::string& key) {
    // Returns true only when the text before the first "=" matches the key under SameText; a line
    // with no "=" never matches.
    auto eq = line.find('=');
    return eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), key);
}

// "-X" is always a switch, and so is "/X" on Windows; but on Linux every
// absolute path begins with "/". So "/X" counts as a switch only for the
// letters the program knows (P, I, U) and only when it names no existing
// folder or file ("/usr/..." is a path); anything else is a path.
bool IsSwitch(const std::string& arg) {
    // Callers pass at least two characters, so reading arg[1] stays inside the string.
    if (arg[0] == '-') return true;
    if (arg[0] != '/') return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
    if (letter != 'P' && letter != 'I' && letter != 'U') return false;
    std::error_code ec;
    // Takes the text up to the second "/", for example "/P:Source=" from "/P:Source=/in/x.ppt", or
    // "/usr" from "/usr/bin/a.ppt". The second is a folder, so it is read as a path; the first is
    // not, so it is a switch.
    const std::string first = arg.substr(0, arg.find('/', 1));
    return !std::filesystem::is_directory(first, ec) && !std::filesystem::exists(arg, ec);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number in the usual number format: optional blanks and sign,
// digits with an optional fraction and exponent, nothing after.
bool ReadNumber(const std::string& text, bool& nonZero) {
    // Accepts forms such as " -0.5", ".5", "12e3" or "1E+2"; nonZero becomes true when any digit
    // of the whole or fractional part is not 0, so "0.00" reads as zero and the exponent is never
    // looked at.
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    nonZero = false;
    while (i < n && IsDigit(text[i])) { digits = true; nonZero |= text[i] != '0'; ++i; }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) { digits = true; nonZero |= text[i] != '0'; ++i; }
    }
    // Rejects text with no digit before the exponent, such as "e5", "." or "+".
    if (!digits) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (i >= n || !IsDigit(text[i])) return false;
        while (i < n && IsDigit(text[i])) ++i;
    }
    // Anything left after the number, even a trailing blank, rejects the whole text.
    return i == n;
}

}  // namespace

bool TryReadYesNo(const std::string& Text, bool& Value) {
    std::size_t first = Text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    // Blanks and tabs are trimmed at both ends before the word is read; text made only of blanks
    // has already been refused.
    const std::string word = Text.substr(first, Text.find_last_not_of(" \t") + 1 - first);
    bool nonZero = false;
    // A number answers by whether it is zero: "2" gives true, "0.0" gives false.
    if (ReadNumber(word, nonZero)) {
        Value = nonZero;
        return true;
    }
    for (const char* yes : {"True", "Yes", "On"})
        if (SameText(word, yes)) return Value = true;
    for (const char* no : {"False", "No", "Off"})
        if (SameText(word, no)) {
            Value = false;
            return true;
        }
    // Any other word leaves Value unchanged and returns false, which ReadYesNo turns into its
    // default.
    return false;
}

bool ReadYesNo(const std::string& Text, bool Default) {
    bool value = Default;
    return TryReadYesNo(Text, value) ? value : Default;
}

bool TryReadInteger(const std::string& Text, int& Value) {
    std::size_t i = 0, n = Text.size();
    while (n > 0 && (Text[n - 1] == ' ' || Text[n - 1] == '\t')) --n;
    while (i < n && (Text[i] == ' ' || Text[i] == '\t')) ++i;
    bool negative = false;
    // A sign may come before the base marker, so "-$1F" reads as -31.
    if (i < n && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';
    int base = 10;
    if (i < n && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    long long value = 0;
    for (; i < n; ++i) {
        int digit;
        char c = Text[i];
        if (IsDigit(c)) digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * base + digit;
        // Stops as soon as the value passes INT_MAX + 1 so that a long string of digits cannot
        // overflow; INT_MAX + 1 itself is kept because "-2147483648" is valid once negated.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    // After the sign is applied, "2147483648" without a minus is still refused here.
    if (value > INT_MAX || value < INT_MIN) return false;
    Value = static_cast<int>(value);
    return true;
}

int ReadInteger(const std::string& Text, int Default) {
    int value = Default;
    return TryReadInteger(Text, value) ? value : Default;
}

// The recent list is read once, at construction, from a file beside the program.
TkdProject::TkdProject(const TkdApp& app, sw::platform::ProgramFiles files) : app_(app), files_(std::move(files)) {
    LoadRecent();
}

TkdProject::~TkdProject() {
    // Controls are released before the recent list is written, and writing that list never throws.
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
        // An empty value removes the line, so the option then reads as unset; erasing is safe here
        // because the loop returns at once.
        if (Value.empty()) options_.erase(it);
        else *it = Key + "=" + Value;
        return;
    }
    // A new key is added at the end, and only when it has a value.
    if (!Value.empty()) options_.push_back(Key + "=" + Value);
}

std::string TkdProject::OptionsText() const {
    std::lock_guard lock(optionsLock_);
    return sw::platform::JoinLines(options_);
}

void TkdProject::SetOptionsText(const std::string& Text) {
    // The text is split outside the lock, so only the swap is done while it is held.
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
// The count is capped above by kMaxThreadsCount; a text that is not a whole number gives 1.
int TkdProject::ThreadsCount() const { return std::min(IntValue("ThreadsCount", 1), kMaxThreadsCount); }
int TkdProject::Daemon() const { return IntValue("Daemon", 0); }

TkdOverwrite TkdProject::Overwrite() const {
    const std::string value = Value("IsOverwrite");
    const auto first = value.find_first_not_of(" \t");
    // "skip" in any letter case, with blanks around it, selects Skip before the value is read as
    // yes or no.
    if (first != std::string::npos && SameText(value.substr(first, value.find_last_not_of(" \t") + 1 - first), "skip"))
        return TkdOverwrite::Skip;
    return ReadYesNo(value, OverwriteDefault) ? TkdOverwrite::Yes : TkdOverwrite::No;
}

bool TkdProject::AutoRun() const {
    // A run closes by itself when any of RunAndClose, PureConsole or a positive Daemon value is
    // set.
    return BoolValue("RunAndClose", false) || PureConsole() || Daemon() > 0;
}

std::string TkdProject::TargetDir() const {
    std::string target = Target();
    if (target.empty()) return {};  // callers refuse an empty target before they get here
    std::error_code ec;
    // The folder is made if it does not exist yet; a failure is ignored here and surfaces when
    // files are written.
    if (!std::filesystem::is_directory(target, ec)) std::filesystem::create_directories(target, ec);
    // Ends with exactly the path delimiter, so callers can append a file name directly.
    if (target.back() != PathDelim) target += PathDelim;
    return target;
}

// --- Project files and the command line ---

std::string TkdProject::RecentFileName() const { return files_.Beside(app_.ExeName + ".log"); }

std::string TkdProject::DefaultProjectFile() const {
    return files_.Beside(sw::platform::ChangeFileExt(app_.ExeName, ProjectExt));
}

bool TkdProject::ParseCommandLine() {
    const std::string& arg = app_.FirstArg;
    // A single-character argument, or none, goes straight to the default project.
    if (arg.size() >= 2) {
        if (IsSwitch(arg)) {
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
            if (letter == 'I') {
                if (PageOpener) PageOpener->OpenPage("", "ins", arg.substr(2));
                return true;
            }
            if (letter == 'U') {
                if (PageOpener) PageOpener->OpenPage("", "uni", "");
                return true;
            }
            if (letter == 'P') {
                std::string text = arg.substr(2);
                if (!text.empty() && text[0] == ':') text.erase(0, 1);
                std::string lines;
                for (char c : text) {
                    if (c == ',' || c == ';') lines += "\r\n";
                    else lines += c;
                }
                CommandOptions = lines;
            }
        } else {
            // A non-switch argument is kept as given; a switch other than I, U or P sets nothing
            // and falls through to the default.
            ProjectFile = arg;  // OpenProject tells a project file from a source path
        }
    }
    OpenDefault();
    return false;
}

void TkdProject::OpenDefault() {
    // The project beside the program is used only when the command line named neither a file nor
    // options.
    if (ProjectFile.empty() && CommandOptions.empty()) ProjectFile = DefaultProjectFile();
    OpenProject(true);
}

void TkdProject::OpenProject(bool Silent) {
    if (!Silent) {
        // Without dialogs an interactive open does nothing, and it also stops when the user
        // cancels.
        if (!Dialogs) return;
        std::string name = ProjectFile;
        if (!Dialogs->OpenFiles(ProjectFilter + "|" + SourceFilter, name, false)) return;
        ProjectFile = name;
    }
    const std::string path = ProjectFile;
    // Only the ProjectExt ending decides that a path is a project file; ends_with compares the
    // letter case exactly.
    if (IsProjectFile(path)) {
        try {
            SetOptionsText(sw::platform::ReadTextFile(path));
            AddRecent();
        } catch (...) {
            // A missing or unreadable project leaves the options as they were.
        }
    } else if (!CommandOptions.empty()) {
        // Options given on the command line replace the whole list, and no project file stays
        // attached to them.
        ProjectFile.clear();
        SetOptionsText(CommandOptions);
        if (AutoTarget && Target().empty()) SetValue("Target", sw::platform::FolderPart(Source()));
    } else {
        ProjectFile.clear();
        // Any other path is taken as the Source of an otherwise unchanged list; with AutoTarget
        // set and no Target, its folder becomes the target.
        SetValue("Source", path);
        if (AutoTarget && Target().empty()) SetValue("Target", sw::platform::FolderPart(path));
    }
    ApplyToControls();
}

void TkdProject::NewProject() {
    ProjectFile.clear();
    SetOptionsText("");
    ApplyToControls();
}

void TkdProject::SaveProject() {
    // A project that has no file yet asks for a name first.
    if (!ProjectFile.empty()) StoreOptions(true);
    else SaveProjectAs();
}

void TkdProject::SaveProjectAs() {
    if (!Dialogs) return;
    std::string name = ProjectFile;
    if (!Dialogs->SaveFile(ProjectFilter, ProjectExt, name)) return;
    ProjectFile = name;
    StoreOptions(true);
}

void TkdProject::StoreOptions(bool WriteFile) {
    // The options are always refreshed from the controls, even when nothing is written.
    CollectFromControls();
    if (!WriteFile) return;
    sw::platform::WriteTextLines(ProjectFile, OptionLines());  // errors go to the caller
    AddRecent();
}

bool TkdProject::IsProjectFile(const std::string& Path) const {
    return !Path.empty() && !ProjectExt.empty() && Path.ends_with(ProjectExt);
}

void TkdProject::AddRecent() {
    // A name already present under SameText leaves the list unchanged; a new one goes to the
    // front.
    for (const auto& recent : RecentProjects)
        if (SameText(recent, ProjectFile)) return;
    RecentProjects.insert(RecentProjects.begin(), ProjectFile);
}

void TkdProject::LoadRecent() {
    try {
        const std::string name = RecentFileName();
        std::error_code ec;
        // A missing recent file leaves the list empty; a read error clears whatever was read.
        if (std::filesystem::is_regular_file(name, ec))
            RecentProjects = sw::platform::SplitLines(sw::platform::ReadTextFile(name));
    } catch (...) {
        RecentProjects.clear();
    }
}

void TkdProject::SaveRecent() const {
    try {
        sw::platform::WriteTextLines(RecentFileName(), RecentProjects);
    } catch (...) {
        // The recent list is a convenience: failing to keep it is silent.
    }
}

// --- Control binding ---

TkdPropList& TkdProject::AccessorOf(TkdBindable& Control) {
    const auto tag = Control.Tag();
    // A tag from 1 to the accessor count is a one-based index to an existing accessor; a zero,
    // negative or out-of-range tag makes a new accessor and stores its index in the tag.
    if (tag > 0 && static_cast<std::size_t>(tag) <= accessors_.size()) return *accessors_[static_cast<std::size_t>(tag) - 1];
    accessors_.push_back(std::make_unique<TkdPropList>(Control));
    Control.SetTag(static_cast<std::intptr_t>(accessors_.size()));
    return *accessors_.back();
}

void TkdProject::BindControl(TkdBindable& Control) { boundControls_.push_back(&Control); }

void TkdProject::ApplyToControls() {
    for (TkdBindable* control : boundControls_) {
        TkdPropList& accessor = AccessorOf(*control);
        const std::string name = control->Name();
        const std::string hint = control->Hint();
        // The option key is the control's name without its first character.
        std::string value = Value(name.substr(name.empty() ? 0 : 1));
        if (value.empty()) {
            // Projects of older versions stored the value as "control.property".
            const std::string older = name + "." + hint;
            value = Value(older);
            // A value found under the older key is moved: the older line is removed, and
            // CollectFromControls later stores it under the new key.
            SetValue(older, "");
        }
        accessor.WriteProp(hint, value);
    }
}

void TkdProject::CollectFromControls() {
    for (TkdBindable* control : boundControls_) {
        TkdPropList& accessor = AccessorOf(*control);
        const std::string name = control->Name();
        SetValue(name.substr(name.empty() ? 0 : 1), accessor.ReadProp(control->Hint()));
    }
}

void TkdProject::UnbindControl(TkdBindable& Control) {
    const auto it = std::find(boundControls_.begin(), boundControls_.end(), &Control);
    if (it == boundControls_.end()) return;
    boundControls_.erase(it);
    const auto tag = Control.Tag();
    if (tag > 0 && static_cast<std::size_t>(tag) <= accessors_.size()) {
        // The slot is emptied rather than removed, so the tags of other controls still point at
        // their own accessors; the tag of -1 makes a later AccessorOf create a fresh one.
        accessors_[static_cast<std::size_t>(tag) - 1].reset();  // later tags keep their places
        Control.SetTag(-1);
    }
}

void TkdProject::UnbindControls() {
    while (!boundControls_.empty()) UnbindControl(*boundControls_.back());
    accessors_.clear();
}
