/*
 * Holds the table of batch options, with each option's type, default and meaning, and checks a
 * project's option lines against it. FindOptionKey looks a name up in the table. ValueWarning asks
 * the reader of a key's type whether a value can be read, and words what is used instead.
 * OptionWarnings walks the project's lines in order and reports malformed lines, repeated names,
 * unknown names with a spelling hint, and unreadable values, one message for each.
 */
#include "project/OptionKeys.h"

#include <array>
#include <cctype>
#include <climits>
#include <set>

#include "project/TkdProject.h"
#include "platform/Regex.h"
#include "platform/TextCompare.h"

namespace {

using Type = TkdOptionType;

// The order here is the order OptionKeys() yields. Default is text for messages: nothing in this
// file applies it to a value.
constexpr std::array kOptionKeys{
    TkdOptionKey{"Source", Type::Path, "", "a folder and a file mask (/decks/*.ppt?), one file, or a file: address"},
    TkdOptionKey{"Target", Type::Path, "folder of Source", "target folder"},
    TkdOptionKey{"Subdir", Type::YesNo, "no", "search the sub-folders too"},
    TkdOptionKey{"ThreadsCount", Type::Integer, "1", "number of conversion workers (1 or less gives one, at most 256)"},
    TkdOptionKey{"IsOverwrite", Type::Overwrite, "yes",
                 "an existing target: overwrite it (yes), write -pres2doc-NAME.rtf beside it (no; "
                 "-pres2doc-2-NAME.rtf and on when that exists too), or leave it and count the file as done (skip)"},
    TkdOptionKey{"OutputFormat", Type::Format, "rtf",
                 "what each presentation becomes: an RTF outline (rtf), Markdown (md), HTML (html), plain text "
                 "(txt) or JSON (json); the target's extension follows it"},
    TkdOptionKey{"Content", Type::Content, "outline",
                 "what of each slide is written: its outline, the title and body text (outline), or everything "
                 "written on it: text boxes, shapes, groups and tables, in reading order after the outline (all)"},
    TkdOptionKey{"Notes", Type::YesNo, "no", "each slide's speaker notes follow its outline, in every format"},
    TkdOptionKey{"KeepTargetSubdirs", Type::YesNo, "yes", "repeat the source's sub-folders below the target"},
    TkdOptionKey{"KeepFileTime", Type::YesNo, "no", "give the written file the source's times"},
    TkdOptionKey{"DeleteSource", Type::YesNo, "no", "delete the source after a success"},
    TkdOptionKey{"RenameSource", Type::Text, "", "after a success, rename the source to its own path followed by this text"},
    TkdOptionKey{"MacroEnabled", Type::YesNo, "no",
                 "no effect in any format (no output holds macros); kept for project files that hold it"},
    TkdOptionKey{"ReadOnly", Type::YesNo, "no",
                 "no effect: a source is only ever read, never changed; kept for project files that hold it"},
    TkdOptionKey{"RegExt", Type::Pattern, "", "a regular expression every listed path must also match"},
    TkdOptionKey{"SkipHidden", Type::YesNo, "no", "leave out hidden (dot) files"},
    TkdOptionKey{"LogFile", Type::Path, "", "log file, one line per converted file"},
    TkdOptionKey{"PureConsole", Type::YesNo, "no", "run without any window"},
    TkdOptionKey{"FailureExitCode", Type::YesNo, "no",
                 "an unattended run in which files failed ends with exit code 3 instead of 0"},
    TkdOptionKey{"RunAndClose", Type::YesNo, "no", "the window converts by itself and closes"},
    TkdOptionKey{"Daemon", Type::Integer, "0", "the window converts by itself and repeats after this pause (ms)"},
};

// Wraps the text without escaping, so a quote inside the value is shown as it stands.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Only spaces and tabs are removed, the same blanks OptionText strips.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

// Lower-cases byte by byte; the cast to unsigned char keeps bytes above 127 valid arguments to
// tolower. Used as the key for spotting repeated names.
std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// An empty Default is worded as none.
std::string DefaultText(const TkdOptionKey& key) { return key.Default.empty() ? "none" : std::string(key.Default); }

// The warning for a value of `key` that cannot be used, or "".
std::string ValueWarning(const TkdOptionKey& key, const std::string& value) {
    const std::string name(key.Name);
    switch (key.Type) {
        case Type::YesNo: {
            bool read = false;
            // The value read is discarded; only whether the text parses matters here.
            if (TryReadYesNo(value, read)) return {};
            return "option " + name + ": " + Quoted(value) + " is not yes or no; using the default (" +
                   DefaultText(key) + ")";
        }
        case Type::Overwrite: {
            bool read = false;
            // Skip is compared after trimming blanks, through SameText, e.g. " skip " passes.
            if (TryReadYesNo(value, read) || SameText(Trimmed(value), "skip")) return {};
            return "option " + name + ": " + Quoted(value) + " is not yes, no or skip; using the default (" +
                   DefaultText(key) + ")";
        }
        // The ceiling check comes before the overflow check. ThreadsCount=99999999999 reads as
        // INT_MAX with clamped set, and is reported as more than 256 threads; any other key would
        // report it as more than INT_MAX. A number clamped to INT_MIN gets no warning.
        case Type::Integer: {
            int read = 0;
            bool clamped = false;
            // Fails on empty text, a bare sign or prefix, or any character that is not a digit of
            // the base, e.g. 12a or 1.5.
            if (!TryReadInteger(value, read, clamped))
                return "option " + name + ": " + Quoted(value) + " is not a whole number; using the default (" +
                       DefaultText(key) + ")";
            // A number past the ceiling, however many digits it has.
            if (SameText(name, "ThreadsCount") && read > kMaxThreadsCount)
                return "option ThreadsCount: " + value + " is more than " + std::to_string(kMaxThreadsCount) +
                       " threads; using " + std::to_string(kMaxThreadsCount);
            // Below the floor, a count or a pause means "none" anyway.
            if (clamped && read == INT_MAX)
                return "option " + name + ": " + value + " is more than " + std::to_string(INT_MAX) + "; using " +
                       std::to_string(INT_MAX);
            return {};
        }
        case Type::Format:
            if (IsOutputFormat(value)) return {};
            return "option " + name + ": " + Quoted(value) + " is not rtf, md, html, txt or json; using the default (" +
                   DefaultText(key) + ")";
        case Type::Content:
            if (IsContentChoice(value)) return {};
            return "option " + name + ": " + Quoted(value) + " is not outline or all; using the default (" +
                   DefaultText(key) + ")";
        case Type::Pattern:
            try {
                // The expression is compiled case-insensitively only to see whether it throws; the
                // compiled object is then dropped.
                sw::platform::CompiledRegex regex(value, /*ignoreCase=*/true);
                return {};
            } catch (const std::exception& error) {
                // RegExt has no default, so the message says that no filter is used.
                return "option " + name + ": " + Quoted(value) + " is not a valid regular expression (" +
                       error.what() + "); no path filter is used";
            }
        // Text and Path values are accepted as written; whether a path exists is not checked here.
        case Type::Text:
        case Type::Path:
            return {};
    }
    // Reached only for a value outside the enum's named members.
    return {};
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const TkdOptionKey> OptionKeys() { return kOptionKeys; }

// A linear search in table order, returning the first key whose name SameText accepts.
const TkdOptionKey* FindOptionKey(std::string_view Name) {
    for (const TkdOptionKey& key : kOptionKeys)
        if (SameText(key.Name, Name)) return &key;
    return nullptr;
}

std::vector<std::string> OptionWarnings(const TkdProject& Project) {
    std::vector<std::string> warnings;
    std::set<std::string> seen;  // names already given, in lower case
    for (const std::string& line : Project.OptionLines()) {
        // Lines holding only spaces and tabs are skipped without a warning.
        if (Trimmed(line).empty()) continue;
        const auto eq = line.find('=');
        // e.g. "Subdir yes", which has no equals sign.
        if (eq == std::string::npos) {
            std::string warning = "option line " + Quoted(line) + " is not Name=Value; it is ignored";
            // In -P: text, "," and ";" separate the options, also inside a value.
            if (!Project.CommandOptions.empty())
                warning += " (a \",\" or \";\" in -P: ends a value unless the value is in double quotes: "
                           "'-P:Source=\"/in/a,b/*.ppt?\",...')";
            warnings.push_back(warning);
            continue;
        }
        // The name is taken as written, blanks included, and is looked up, folded and reported
        // that way; only the hint below trims it.
        const std::string name = line.substr(0, eq);
        const TkdOptionKey* key = FindOptionKey(name);
        // The first line of a name is the one every reader uses; a later one
        // is read by nothing, and is named with the value that counts.
        const std::string value = line.substr(eq + 1);
        // Repeats are caught before the unknown-name check, so a repeated unknown name is reported
        // as given more than once. Names are compared without letter case, so Source followed by
        // source is a repeat.
        if (!seen.insert(Folded(name)).second) {
            // The value shown is the one Project.Value returns for the name, not the value on this
            // line.
            const std::string used = Project.Value(name);
            warnings.push_back("option " + (key ? std::string(key->Name) : name) +
                               " is given more than once: the first value, " +
                               (used.empty() ? std::string("empty (as if not given)") : Quoted(used)) +
                               ", is used; " + Quoted(line) + " is ignored");
            continue;
        }
        if (!key) {
            std::string warning = "unknown option " + Quoted(name) + " is ignored";
            // Two hints are tried in turn: blanks around a known name, then one trailing s too
            // many, e.g. Sources gives "did you mean Source?".
            if (const TkdOptionKey* near = FindOptionKey(Trimmed(name)))
                warning += " (write " + std::string(near->Name) + "=... without blanks around the name)";
            else if (name.size() > 1 && (name.back() == 's' || name.back() == 'S'))
                if (const TkdOptionKey* singular = FindOptionKey(name.substr(0, name.size() - 1)))
                    warning += " (did you mean " + std::string(singular->Name) + "?)";
            warnings.push_back(warning);
            continue;
        }
        if (value.empty()) continue;  // the same as an absent option
        // OptionText trims and unquotes the value before the check, e.g. Subdir= "yes" is checked
        // as yes.
        if (std::string warning = ValueWarning(*key, OptionText(value)); !warning.empty()) warnings.push_back(warning);
    }
    return warnings;
}
