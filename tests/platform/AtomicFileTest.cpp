#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "TempDir.h"
#include "platform/AtomicFile.h"
#include "platform/LineLog.h"

namespace {

std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

// A new file gets the mode any new file gets under the process's umask.
TEST(AtomicFile, NewFilesTakeTheUsualModeUnderTheUmask) {
    sw::test::TempDir dir;
    const mode_t saved = ::umask(022);
    for (mode_t mask : {022, 002, 077, 0}) {
        ::umask(mask);
        const auto target = dir.path() / ("out" + std::to_string(mask) + ".rtf");
        sw::platform::WriteFileAtomically(target, "{\\rtf1}");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << std::oct << mask;
    }
    ::umask(saved);
}

// The old file is replaced, not rewritten in place: a second name of the old
// file (a hard link) keeps the old bytes, the target has all the new ones,
// and nothing else is left in the folder.
TEST(AtomicFile, ReplacesTheFileInOneStepAndLeavesNothingBehind) {
    sw::test::TempDir dir;
    const auto target = dir.write("job.batch-pres2doc", "Source=/old\r\n");
    std::filesystem::create_hard_link(target, dir.path() / "second-name");
    sw::platform::WriteFileAtomically(target, "Source=/new\r\n");
    EXPECT_EQ(sw::test::readFile(target), "Source=/new\r\n");
    EXPECT_EQ(sw::test::readFile(dir.path() / "second-name"), "Source=/old\r\n");
    EXPECT_EQ(EntriesIn(dir.path()), 2u);

    // A link keeps being a link: the file it points to is replaced.
    std::filesystem::create_symlink("job.batch-pres2doc", dir.path() / "link");
    sw::platform::WriteFileAtomically(dir.path() / "link", "Source=/linked\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link"));
    EXPECT_EQ(sw::test::readFile(target), "Source=/linked\r\n");
}

TEST(AtomicFile, FailuresNameTheTargetKeepTheOldFileAndLeaveNoTemporaryFile) {
    sw::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "taken" / "x");
    for (const auto& target : {dir.path() / "missing" / "out.rtf", dir.path() / "taken"}) {
        try {
            sw::platform::WriteFileAtomically(target, "bytes");
            ADD_FAILURE() << target;
        } catch (const std::system_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Cannot write \"" + target.string() + "\"", 0), 0u) << error.what();
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken" / "x"));
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// A name to be kept is never replaced, whatever holds it (a file, a link, a
// link to nothing, a folder): TargetExists, nothing written, nothing left.
TEST(AtomicFile, ANameToBeKeptIsNeverReplaced) {
    using sw::platform::Existing;
    sw::test::TempDir dir;
    const auto file = dir.write("file.rtf", "old");
    std::filesystem::create_symlink("file.rtf", dir.path() / "link.rtf");
    std::filesystem::create_symlink("nowhere.rtf", dir.path() / "dangling.rtf");
    std::filesystem::create_directory(dir.path() / "folder.rtf");
    const std::size_t before = EntriesIn(dir.path());
    for (const char* name : {"file.rtf", "link.rtf", "dangling.rtf", "folder.rtf"}) {
        try {
            sw::platform::WriteFileAtomically(dir.path() / name, "new", Existing::Keep);
            ADD_FAILURE() << name << " was replaced";
        } catch (const sw::platform::TargetExists& error) {
            EXPECT_EQ(error.code().value(), EEXIST);
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(sw::test::readFile(file), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "nowhere.rtf"));
    EXPECT_EQ(EntriesIn(dir.path()), before);
    // A free name is written as ever.
    sw::platform::WriteFileAtomically(dir.path() / "free.rtf", "new", Existing::Keep);
    EXPECT_EQ(sw::test::readFile(dir.path() / "free.rtf"), "new");
}

TEST(LineLog, GainsEachLineAsItIsAddedAndReportsAFileItCannotWrite) {
    sw::test::TempDir dir;
    const auto path = dir.write("run.log", "an older run\r\n");
    sw::platform::LineLog log;
    log.Open(path.string());
    EXPECT_EQ(sw::test::readFile(path), "");
    log.Add("Success => /in/a.ppt => /out/a.rtf");
    EXPECT_EQ(sw::test::readFile(path), "Success => /in/a.ppt => /out/a.rtf\r\n");
    log.Add("Failure => /in/b.ppt => broken");
    log.Close();
    EXPECT_EQ(sw::test::readFile(path), "Success => /in/a.ppt => /out/a.rtf\r\nFailure => /in/b.ppt => broken\r\n");

    sw::platform::LineLog nowhere;
    nowhere.Open(dir.dir() + "no/such/folder/run.log");
    nowhere.Add("Success => x => y");  // kept going
    try {
        nowhere.Close();
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find("no/such/folder/run.log"), std::string::npos) << error.what();
    }
}
