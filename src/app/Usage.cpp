/*
 * Builds the two texts the command line prints for help and version. UsageText joins fixed
 * paragraphs on the argument forms, then one table row for each entry of OptionKeys() in that
 * list's order, then fixed paragraphs on exit codes and file places. The options table therefore
 * follows the option list and needs no edit here when an option is added. TypeName supplies the
 * word for the type column. VersionText puts the program name before the SW_VERSION macro.
 */
#include "app/Usage.h"

#include <algorithm>

#include "project/OptionKeys.h"

namespace {

// The word shown in the type column of the options table; each enumerator listed in the switch has
// its own word.
const char* TypeName(TkdOptionType type) {
    switch (type) {
        case TkdOptionType::Text: return "text";
        case TkdOptionType::Path: return "path";
        case TkdOptionType::YesNo: return "yes/no";
        case TkdOptionType::Integer: return "integer";
        case TkdOptionType::Overwrite: return "yes/no/skip";
        case TkdOptionType::Pattern: return "regex";
        case TkdOptionType::Format: return "rtf/md/html/txt/json";
        case TkdOptionType::Content: return "outline/all";
    }
    // Reached only by a value outside the listed enumerators, which then reads as "text".
    return "text";
}

}  // namespace

std::string VersionText() { return std::string("slidewright ") + SW_VERSION; }

std::string UsageText() {
    std::string text =
        "Usage: slidewright [ARGUMENT]\n"
        "Converts PowerPoint presentations (.ppt, .pptx, .pptm) into RTF outlines, many at a time;\n"
        "OutputFormat=md, html, txt or json writes the same outline as Markdown, HTML, plain text or JSON;\n"
        "Content=all adds everything else written on each slide: text boxes, shapes, groups and tables.\n"
        "\n"
        "ARGUMENT is one of:\n"
        "  -P:Name=Value,Name=Value   the options themselves (also /P, -p; \",\" or \";\" between options)\n"
        "  JOB.batch-pres2doc         a project file: its Name=Value lines are the options\n"
        "  PATH [PATH...]             presentations or a folder with a mask: Source, and Target its folder;\n"
        "                             several files become the window's list\n"
        "  -I, -U                     open the install or uninstall notice, a local page that sends\n"
        "                             nothing unless you press its link (also -i, -u, /I, /U)\n"
        "  -h, --help                 this text (also -help, -?, /?, -v);  --version  the version\n"
        "One argument is read; only a list of presentations may have more. --help and --version win\n"
        "wherever they stand; any other further argument is refused (exit code 2).\n"
        "In -P: a double-quoted stretch keeps \",\" and \";\" (the quotes are dropped; \"\" inside is one \").\n"
        "The program must receive the quotes: put the whole argument in single quotes for the shell,\n"
        "  slidewright '-P:Source=\"/in/a,b/*.ppt?\",Target=/out/,PureConsole=1'\n"
        "An option given twice keeps its first value, with a warning.\n"
        "Without PureConsole=1 the desktop window opens. Relative paths are taken from the current folder.\n"
        "A source without * or ? must name a file or folder (unless Subdir=1); a mask may match nothing.\n"
        "\n"
        "Options (names in any letter case; yes/no: 1/0, true/false, yes/no, on/off):\n";
    // Each row is two spaces, then the name padded to 18 columns, then the type padded to 12, then
    // the default or "-", then the meaning; each field is followed by at least one space even when
    // it is longer than its column.
    for (const TkdOptionKey& key : OptionKeys()) {
        std::string name(key.Name);
        std::string type = TypeName(key.Type);
        // For example "Source" (6 characters) gets 12 spaces, so the type starts 20 characters
        // into the row; a name of 18 characters or more gets a single space.
        std::string line = "  " + name + std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') + type +
                           std::string(type.size() < 12 ? 12 - type.size() : 1, ' ');
        line += key.Default.empty() ? std::string("-") : std::string(key.Default);
        // The row grows to at least 50 characters and always by at least one space: a 35-character
        // row becomes 50, so the meaning starts at index 50; a 60-character row becomes 61.
        line.resize(std::max<std::size_t>(line.size() + 1, 50), ' ');
        text += line + std::string(key.Meaning) + "\n";
    }
    text +=
        "\n"
        "Exit codes:\n"
        "  0  the run ended, also when files failed (their lines in the log say Failure)\n"
        "  1  the run could not finish its end: a LogFile that cannot be written, no worker thread\n"
        "  2  a run cannot start (no Source, a missing source or a web address, a target that\n"
        "     is a file, a LogFile that is not a log, a missing project file, a remote file:\n"
        "     address, no display for the window) or a wrong argument\n"
        "  3  with FailureExitCode=1: the run ended and files failed, or a converted file's\n"
        "     DeleteSource, RenameSource or KeepFileTime step failed\n"
        "  130, 143  an unattended run ended by Ctrl+C (SIGINT) or SIGTERM: the files in hand are\n"
        "     finished, no partial output is left, and \"slidewright: interrupted: ...\" says what was done\n"
        "\n"
        "Files, in $XDG_CONFIG_HOME/slidewright/ (~/.config/slidewright/) for a program installed below\n"
        "/usr, /opt, /bin or /sbin, else beside the program (or there when its folder is not writable):\n"
        "  slidewright.batch-pres2doc  the default project;  slidewright.log  the recent projects;\n"
        "  slidewright.ext  the usage counters;  slidewright-report-*.html  the failure reports\n";
    return text;
}
