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
// and the next blank line.
std::string Section(const std::string& usage, const std::string& from) {
    const auto lines = sw::platform::SplitLines(usage);
    std::string out;
    bool in = false;
    for (const std::string& line : lines) {
        if (!in) {
            in = line.rfind(from, 0) == 0;
            continue;
        }
        if (line.empty()) break;
        out += ".br\n" + Roff(line.substr(line.find_first_not_of(' '))) + "\n";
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
    page += ".SH DESCRIPTION\nConverts PowerPoint presentations (.ppt, .pptx, .pptm) into Rich Text Format "
            "outlines, many at a time: each slide's title and body text with outline levels and character "
            "formatting. With \\fBPureConsole=1\\fR it runs unattended; otherwise the desktop window opens. "
            "Relative paths are taken from the current folder.\n";
    page += ".SS Arguments\n" + Section(usage, "ARGUMENT is one of:");
    page += ".SH OPTIONS\nNames in any letter case; yes/no values: 1/0, true/false, yes/no, on/off.\n";
    for (const TkdOptionKey& key : OptionKeys()) {
        page += ".TP\n.B " + Roff(std::string(key.Name)) + "\n";
        page += Roff(std::string(key.Meaning));
        page += " (default: " + Roff(key.Default.empty() ? std::string("none") : std::string(key.Default)) + ")\n";
    }
    page += ".SH EXIT STATUS\n" + Section(usage, "Exit codes:");
    page += ".SH FILES\n" + Section(usage, "Files beside the program");
    return page;
}
