/*
 * Checks where the program keeps its own files. SystemFolder decides whether a folder is one that
 * programs are installed into. Choose then picks the writable folder of the executable outside
 * those folders, or else the configuration folder, and Beside names a file there. The tests set
 * XDG_CONFIG_HOME and HOME themselves and restore them afterwards.
 */
#include "platform/ProgramFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

using sw::platform::ProgramFiles;

TEST(ProgramFiles, SystemFoldersAreThoseProgramsAreInstalledInto) {
    // Worked: "/usr/../usr/bin/" and "//usr/bin/" count as system folders, but "/usr/../home/u/"
    // does not. "/usr2/" and "/optional/" do not match by prefix, and "/", relative paths and
    // empty text are false.
    const struct { const char* folder; bool system; } cases[] = {
        {"/usr/bin/", true},          {"/usr/local/bin/", true},  {"/usr/", true},
        {"/opt/slidewright/bin/", true}, {"/opt", true},          {"/bin/", true},
        {"/sbin/", true},             {"/usr/../usr/bin/", true}, {"//usr/bin/", true},
        {"/usr2/bin/", false},        {"/optional/", false},      {"/home/u/bin/", false},
        {"/home/u/usr/bin/", false},  {"/tmp/build/", false},     {"/usr/../home/u/", false},
        {"/", false},                 {"usr/bin/", false},        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramFiles::SystemFolder(c.folder), c.system) << c.folder;
}

// An installed program keeps its files in the configuration folder even
// when it could write its own folder (run as root, /usr/bin is writable);
// elsewhere a writable own folder holds them.
TEST(ProgramFiles, BesideAWritableProgramOutsideTheSystemFoldersOtherwiseInTheConfigFolder) {
    sw::test::TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "bin");
    const std::string config = tmp.dir() + "config";
    const std::string configFiles = config + "/slidewright/";
    // The executable need not exist: a missing folder is not writable, so it falls to the
    // configuration folder.
    const struct { std::string exe, folder; } cases[] = {
        {tmp.dir() + "bin/slidewright", tmp.dir() + "bin/"},
        {"/usr/bin/slidewright", configFiles},
        {"/usr/local/bin/slidewright", configFiles},
        {"/opt/slidewright/bin/slidewright", configFiles},
        {"/nonexistent-folder/slidewright", configFiles},
    };
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (const auto& c : cases) {
        const auto files = ProgramFiles::Choose(c.exe);
        EXPECT_EQ(files.Folder(), c.folder) << c.exe;
        // Beside keeps the executable's file name and extension but puts the file in the chosen
        // folder.
        EXPECT_EQ(files.Beside(c.exe + ".log"), c.folder + "slidewright.log") << c.exe;
        EXPECT_EQ(files.Beside(c.exe + ".ext"), c.folder + "slidewright.ext") << c.exe;
    }
    // Choose creates the configuration folder when it picks it.
    EXPECT_TRUE(std::filesystem::is_directory(configFiles));
    ::unsetenv("XDG_CONFIG_HOME");
}

// Without a usable XDG_CONFIG_HOME (unset, empty, or relative), the files
// go to ~/.config/slidewright/.
TEST(ProgramFiles, TheConfigFolderFallsBackToTheHomeFolder) {
    sw::test::TempDir tmp;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", tmp.path().c_str(), 1);
    // Unset, empty and relative values all fall back to HOME.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        if (xdg) ::setenv("XDG_CONFIG_HOME", xdg, 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(ProgramFiles::Choose("/usr/bin/slidewright").Folder(), tmp.dir() + ".config/slidewright/")
            << (xdg ? xdg : "(unset)");
    }
    ::unsetenv("XDG_CONFIG_HOME");
    // Restores HOME exactly, unsetting it when it was absent before the test.
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.dir() + ".config/slidewright"));
}
