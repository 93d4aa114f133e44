#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "project/TkdConvertorClass.h"
#include "project/TkdProjectServices.h"

// The three answers of the IsOverwrite option.
enum class TkdOverwrite { Yes, No, Skip };

// The options of a batch project: the options list (Name=Value lines) with
// its typed readers, and the converter identity. This is all that the search
// and the workers read. A copy is a snapshot: a run converts with the options
// as they were when it started, whatever is typed, loaded or saved meanwhile.
// Every single read or change of the list takes the options lock, so one
// object may be read by the search thread and the workers while the main
// thread changes it.
class TkdOptions {
public:
    TkdOptions() = default;
    TkdOptions(const TkdOptions& other);
    TkdOptions& operator=(const TkdOptions& other);
    virtual ~TkdOptions() = default;

    // --- Converter identity (written once at start-up) ---
    TkdConvertorClass ConvertorClass;
    bool AutoTarget = true;
    bool OverwriteDefault = true;
    std::string ProjectExt;
    std::string ProjectFilter;
    std::string ShortName;
    char PathDelim = '/';
    std::string Title;
    std::string SourceFilter;
    std::string SourceMask;
    std::string TargetExt;
    std::string AltTargetExt;
    std::string MacroTargetExt;
    std::string Version;
    // The search passes over "~$" lock files (the converter identity asks for it).
    bool SkipLockFiles = false;
    // The usage counters the workers tally into (the PowerPoint version); may be null.
    TkdUsageCounter* Counters = nullptr;

    // --- The options list ---
    // Generic lookup: first line whose name equals Key (any letter case); "" when absent.
    std::string Value(const std::string& Key) const;
    // Non-empty: rewrite the first matching line as Key=Value, or append.
    // Empty: delete the first matching line.
    void SetValue(const std::string& Key, const std::string& Value);
    // Whole text of the options, lines joined by CR LF (with one after the last).
    std::string OptionsText() const;
    // Replaces every line, splitting at CR LF, lone CR and lone LF.
    void SetOptionsText(const std::string& Text);
    std::vector<std::string> OptionLines() const;
    // The options list of `other`, the identity left as it is: a snapshot
    // brought up to date while the search may still read it.
    void TakeOptionsFrom(const TkdOptions& other);

    // --- Typed getters, reading the options afresh at every call ---
    std::string Source() const;
    // Target and LogFile are paths: a "file:" address gives the path it stands
    // for (an address of another computer throws sw::platform::RemoteFileUrl).
    std::string Target() const;
    std::string LogFile() const;
    bool Subdir() const;
    bool KeepTargetSubdirs() const;
    bool KeepFileTime() const;
    bool DeleteSource() const;
    bool MacroEnabled() const;
    bool PureConsole() const;
    std::string RenameSource() const;
    // At most kMaxThreadsCount.
    int ThreadsCount() const;
    int Daemon() const;
    TkdOverwrite Overwrite() const;
    // The OutputFormat as one of "rtf", "md", "html", "txt", "json" (in
    // lower case; anything else gives "rtf").
    std::string OutputFormat() const;
    // The extension of a target: TargetExt for RTF, else "." and the format.
    std::string TargetExtension() const;
    bool Notes() const;
    // The Content as "outline" or "all" (anything else gives "outline").
    std::string Content() const;
    bool AutoRun() const;
    // Target with a trailing delimiter; creates the folder with its parents
    // when missing (failures ignored). An empty Target gives "".
    std::string TargetDir() const;
    // Reads any key as yes/no or integer with the given default.
    bool BoolValue(const std::string& Key, bool Default) const;
    int IntValue(const std::string& Key, int Default) const;

private:
    // Value(Key) as the typed getters read it (OptionText).
    std::string ValueText(const std::string& Key) const;

    mutable std::mutex optionsLock_;
    std::vector<std::string> options_;
};

// A value as the typed getters read it: blanks (spaces, tabs) around it are
// ignored, and a value wholly in double quotes is the text inside them, with
// "" standing for one " (so a path may begin or end with a blank).
std::string OptionText(std::string_view Raw);
// The value written so that OptionText reads Text back: quoted only where
// it must be (a blank at either end, or a quote first).
std::string QuotedOptionText(const std::string& Text);

// Readers of typed option text (shared by every key of the type). Blanks
// around the value are ignored. The Try forms tell whether the text could be
// read, and leave Value alone when not.
// yes/no: a number (non-zero is yes), or True/False, Yes/No, On/Off in any letter case.
bool TryReadYesNo(const std::string& Text, bool& Value);
bool ReadYesNo(const std::string& Text, bool Default);
// An OutputFormat value: rtf, md, html, txt or json in any letter case, blanks around it ignored.
bool IsOutputFormat(const std::string& Text);
// A Content value: outline or all, in any letter case, blanks around it ignored.
bool IsContentChoice(const std::string& Text);
// integer: optional sign, decimal or hex after "$", "x" or "0x".
bool TryReadInteger(const std::string& Text, int& Value);
int ReadInteger(const std::string& Text, int Default);
