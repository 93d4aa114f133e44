#include "project/TkdProject.h"

#include <cctype>

#include "platform/FileSystem.h"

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
                std::string lines;
                for (char c : text) {
                    if (c == ',' || c == ';') lines += "\r\n";
                    else lines += c;
                }
                CommandOptions = lines;
            }
        } else {
            ProjectFile = arg;  // OpenProject tells a project file from a source path
        }
    }
    OpenDefault();
    return false;
}
