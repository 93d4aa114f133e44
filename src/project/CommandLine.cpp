#include "project/TkdProject.h"

#include <cctype>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "project/OptionKeys.h"

namespace {

// "-X" is always a switch, and so is "/X" on Windows; but on Linux every
// absolute path begins with "/". So "/X" counts as a switch only for the
// letters the program knows (P, I, U) and only when it names no existing
// folder or file ("/usr/..." is a path); anything else is a path.
bool IsSwitch(const std::string& arg) {
    if (arg[0] == '-') return true;
    if (arg[0] != '/') return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
    if (letter != 'P' && letter != 'I' && letter != 'U') return false;
    const std::string first = arg.substr(0, arg.find('/', 1));
    using namespace sw::platform;
    return !DirectoryExists(first) && !DirectoryExists(arg) && !FileExists(arg);
}

// The option text of "-P:" as lines: "," and ";" end an option, except
// inside a double-quoted stretch, whose quotes are dropped and in which ""
// stands for one ". A quote that no other quote closes is an ordinary
// character, so text without quoted stretches reads as it always did. A
// quoted stretch that is a whole value beginning or ending with a blank
// keeps its quotes, as a project file's line would have them: blanks
// around a value are ignored, blanks inside quotes are not.
std::string OptionLinesOf(const std::string& text, std::string& error) {
    // Where the stretch opened at `open` is closed, or npos.
    const auto closing = [&](std::size_t open) {
        for (std::size_t i = open + 1; i < text.size(); ++i) {
            if (text[i] != '"') continue;
            if (i + 1 < text.size() && text[i + 1] == '"') ++i;
            else return i;
        }
        return std::string::npos;
    };
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::string lines;
    std::size_t lineStart = 0;  // where the current option begins in `lines`
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t close = closing(i);
            const std::string_view sofar = std::string_view(lines).substr(lineStart);
            const bool wholeValue = close != std::string::npos && !sofar.empty() && sofar.find('=') == sofar.size() - 1 &&
                                    (close + 1 == text.size() || text[close + 1] == ',' || text[close + 1] == ';');
            if (wholeValue && close > i + 1 && (blank(text[i + 1]) || blank(text[close - 1]))) {
                lines.append(text, i, close + 1 - i);
                i = close;
                continue;
            }
            // A quote that opens a value or an option must be closed: read
            // as an ordinary character it would cut the value at its first
            // "," and run on a path nobody wrote.
            if (close == std::string::npos && (sofar.empty() || sofar.back() == '=')) {
                error = "unclosed quote in -P: the quote before " + text.substr(i + 1, 40) +
                        (text.size() - i - 1 > 40 ? "..." : "") +
                        " is never closed; close it with another \" (a \" inside a quoted value is written \"\")";
                return {};
            }
            if (close != std::string::npos) {
                for (std::size_t j = i + 1; j < close; ++j) {
                    lines += text[j];
                    if (text[j] == '"') ++j;  // "" is one "
                }
                i = close;
                continue;
            }
        }
        if (c == ',' || c == ';') {
            lines += "\r\n";
            lineStart = lines.size();
        } else {
            lines += c;
        }
    }
    return lines;
}

// The options' lines with the relative paths of the path options (Source,
// Target, LogFile) taken from the current folder.
std::string PathsFromCurrentFolder(const std::string& text) {
    std::string out;
    for (const std::string& line : sw::platform::SplitLines(text)) {
        const auto eq = line.find('=');
        const TkdOptionKey* key = eq == std::string::npos ? nullptr : FindOptionKey(line.substr(0, eq));
        if (key && key->Type == TkdOptionType::Path)
            out += line.substr(0, eq + 1) + QuotedOptionText(sw::platform::FromCurrentFolder(OptionText(line.substr(eq + 1))));
        else
            out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace

bool TkdProject::ParseCommandLine() {
    const std::string& arg = app_.FirstArg;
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
                CommandOptions = PathsFromCurrentFolder(OptionLinesOf(text, CommandError));
            }
        } else {
            // A project file, or a presentation or folder to convert: either
            // is taken from the current folder when relative.
            const std::string path = sw::platform::FromCurrentFolder(arg);
            if (IsProjectFile(path)) ProjectFile = path;
            else CommandSource = path;
        }
    }
    OpenDefault();
    return false;
}
