#include "app/ManPage.h"

#include "app/Usage.h"
#include "platform/TextFile.h"
#include "project/OptionKeys.h"

namespace {

// Text as roff shows it: backslashes and hyphens escaped, no line starting
// with a control character.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// The lines of the usage text between the heading that starts with `from`
// and the next blank line, as roff. The usage text is laid out for a
// terminal: a line indented by two spaces is an entry, its term and its
// meaning apart by two spaces or more, and deeper-indented lines carry its
// meaning on; such a line without a gap is an example, shown as it is; a
// line at the margin is running text. Here an entry becomes a tagged
// paragraph whose meaning the page fills and wraps itself.
std::string Section(const std::string& usage, const std::string& from) {
    const auto lines = sw::platform::SplitLines(usage);
    std::string out;
    bool in = false, inEntry = false, inText = false;
    for (const std::string& line : lines) {
        if (!in) {
            in = line.rfind(from, 0) == 0;
            continue;
        }
        if (line.empty()) break;
        const auto indent = line.find_first_not_of(' ');
        const std::string text = line.substr(indent);
        if (indent == 0) {
            // Running text: one paragraph, filled by the page.
            out += inText ? Roff(text) + "\n" : ".PP\n" + Roff(text) + "\n";
            inText = true, inEntry = false;
        } else if (indent > 2 && inEntry) {
            out += Roff(text) + "\n";  // the meaning goes on
        } else if (const auto gap = text.find("  "); gap != std::string::npos) {
            out += ".TP\n.B " + Roff(text.substr(0, gap)) + "\n" + Roff(text.substr(text.find_first_not_of(' ', gap))) + "\n";
            inEntry = true, inText = false;
        } else {
            out += ".PP\n.RS\n.EX\n" + Roff(text) + "\n.EE\n.RE\n";
            inEntry = inText = false;
        }
    }
    return out;
}

}  // namespace

std::string ManPage() {
    const std::string usage = UsageText();
    std::string page = ".TH SLIDEWRIGHT 1 \"\" \"" + Roff(VersionText()) + "\" \"User Commands\"\n";
    page += ".SH NAME\nslidewright \\- convert PowerPoint presentations into RTF outlines\n";
    page += ".SH SYNOPSIS\n.B slidewright\n[\\fB\\-P:\\fIName=Value,...\\fR | \\fIJOB\\fB.batch\\-pres2doc\\fR | "
            "\\fIPATH\\fR...]\n.br\n.B slidewright\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n";
    // The usage text below says how the window and relative paths are
    // chosen; the description leaves that to it.
    page += ".SH DESCRIPTION\nConverts PowerPoint presentations (.ppt, .pptx, .pptm) into Rich Text Format "
            "outlines, many at a time: each slide's title and body text with outline levels and character "
            "formatting.\n";
    page += ".SS Arguments\n" + Section(usage, "ARGUMENT is one of:");
    page += ".SH OPTIONS\nNames in any letter case; yes/no values: 1/0, true/false, yes/no, on/off.\n";
    for (const TkdOptionKey& key : OptionKeys()) {
        page += ".TP\n.B " + Roff(std::string(key.Name)) + "\n";
        page += Roff(std::string(key.Meaning));
        page += " (default: " + Roff(key.Default.empty() ? std::string("none") : std::string(key.Default)) + ")\n";
    }
    page += ".SH EXIT STATUS\n" + Section(usage, "Exit codes:");
    page += ".SH FILES\n"
            "Installed below \\fI/usr\\fR (\\fI/usr/local\\fR included), \\fI/opt\\fR, \\fI/bin\\fR or "
            "\\fI/sbin\\fR, the program keeps the files below in \\fI\\%$XDG_CONFIG_HOME/slidewright/\\fR, or in "
            "\\fI\\%~/.config/slidewright/\\fR when \\fB\\%XDG_CONFIG_HOME\\fR is not set. Anywhere else (a "
            "build folder, a folder of the user's own) it keeps them beside the program file, or in that same "
            "configuration folder when the program's folder is not writable.\n"
            ".TP\n.I slidewright.batch\\-pres2doc\nthe default project, read when no project file or "
            "option is named on the command line\n"
            ".TP\n.I slidewright.log\nthe recent projects\n"
            ".TP\n.I slidewright.ext\nthe usage counters\n"
            ".TP\n.I slidewright\\-report\\-*.html\nthe failure report of a run in which files failed\n"
            ".PP\nA project file, \\fIJOB\\fB.batch\\-pres2doc\\fR, has one \\fIName\\fR=\\fIValue\\fR "
            "line per option (the options above), with CR LF or LF line ends, in UTF\\-8 (UTF\\-16 and "
            "Windows\\-1252 are read too).\n";
    return page;
}
