#pragma once
#include <string>

namespace sw::platform {

// Where the files kept beside the program live (default project, recent-project
// list, usage counters, report pages). A program installed in a system folder
// (below /usr, /opt, /bin or /sbin: SystemFolder) keeps them in
// $XDG_CONFIG_HOME/slidewright/ (default ~/.config/slidewright/) always, even
// when it may write its own folder (run as root); a program anywhere else (a
// build tree, the user's own folder) keeps them beside itself when that
// folder is writable, else in the same configuration folder. Chosen once, so
// reading and writing always use the same place.
class ProgramFiles {
public:
    // Decides the folder for the program file `exeName`.
    static ProgramFiles Choose(const std::string& exeName);
    // Whether `folder` (absolute) is, or lies below, one of the folders that
    // programs are installed into: /usr (/usr/local included), /opt, /bin,
    // /sbin. "." and ".." parts are resolved first; "/usr2" or "/optional"
    // are other folders.
    static bool SystemFolder(const std::string& folder);
    // A fixed folder (tests).
    ProgramFiles(std::string exeName, std::string folder);

    // The path of a file named after the program: `exeName` turned into the
    // wanted name by the caller (e.g. with ".log" appended), moved into the
    // chosen folder.
    std::string Beside(const std::string& nameDerivedFromExe) const;
    const std::string& Folder() const { return folder_; }
    const std::string& ExeName() const { return exeName_; }

private:
    std::string exeName_;
    std::string folder_;  // with trailing delimiter
};

}  // namespace sw::platform
