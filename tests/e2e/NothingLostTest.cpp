// The unattended run never destroys an input, never replaces an output it
// was told to keep, and never reports a half-done job as done.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ExampleDecks.h"
#include "ProgramRunner.h"
#include "platform/TextFile.h"

using sw::test::ProgramRunner;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

struct Job {
    ProgramRunner program;
    sw::test::TempDir tmp;
    std::string In() const { return tmp.dir() + "in/"; }
    std::string Out() const { return tmp.dir() + "out/"; }
    std::string Log() const { return tmp.dir() + "run.log"; }
    std::string Options(const std::string& more = "") const {
        return "-P:Source=" + In() + "*.ppt?,Target=" + Out() + ",PureConsole=1,LogFile=" + Log() +
               (more.empty() ? "" : "," + more);
    }
    Lines LogLines(const std::string& log = "") const {
        return sw::platform::SplitLines(sw::test::readFile(log.empty() ? Log() : log));
    }
};

std::size_t FilesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

}  // namespace

// Two runs writing the same names into one target at once: with IsOverwrite=no
// neither replaces the other's files; every logged output holds its own deck.
TEST(NothingLost, TwoRunsIntoOneTargetKeepEachOthersOutputs) {
    Job job;
    constexpr int kDecks = 60;
    for (int i = 0; i < kDecks; ++i) {
        const std::string name = "deck" + std::to_string(i);
        job.tmp.write("a/" + name + ".pptx", sw::test::exampleTalkPptx());
        job.tmp.write("b/" + name + ".pptx", sw::test::exampleProjectPptx());
    }
    const auto options = [&](const std::string& from) {
        return "-P:Source=" + job.tmp.dir() + from + "/*.pptx,Target=" + job.Out() +
               ",PureConsole=1,IsOverwrite=no,ThreadsCount=2,LogFile=" + job.tmp.dir() + from + ".log";
    };
    const int a = job.program.Start(options("a"));
    const int b = job.program.Start(options("b"));
    ASSERT_EQ(job.program.Wait(a).exitCode, 0);
    ASSERT_EQ(job.program.Wait(b).exitCode, 0);
    EXPECT_EQ(FilesIn(job.Out()), 2u * kDecks);
    for (const char* from : {"a", "b"}) {
        const Lines lines = job.LogLines(job.tmp.dir() + from + ".log");
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDecks)) << from;
        for (const std::string& line : lines) {
            ASSERT_TRUE(line.starts_with("Success => ")) << line;
            const std::string output = line.substr(line.rfind(" => ") + 4);
            const std::string rtf = sw::test::readFile(output);
            const bool talk = rtf.find("Why outlines") != std::string::npos;
            EXPECT_EQ(talk, std::string(from) == "a") << line;
        }
    }
}

// A damaged deck gives back the name it claimed: the good deck of the same
// name gets deck.rtf, whatever the number of workers.
TEST(NothingLost, DamagedSiblingsLeaveTheirNameToTheGoodOne) {
    for (const char* threads : {"1", "3"}) {
        Job job;
        job.tmp.write("in/deck.ppt", "not a presentation");
        job.tmp.write("in/deck.pptm", "not one either");
        const std::string good = job.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx()).string();
        const auto result = job.program.Run(job.Options(std::string("ThreadsCount=") + threads));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const Lines lines = job.LogLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("Failure"); }), 2);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Success => " + good + " => " + job.Out() + "deck.rtf"),
                  lines.end())
            << threads << ": " << sw::test::readFile(job.Log());
        EXPECT_EQ(FilesIn(job.Out()), 1u) << threads;
    }
}

// A clean-up step that fails keeps the file's success (its output is good)
// but says so: in the log line, on standard error and in the exit code.
TEST(NothingLost, AFailedCleanUpIsAWarningThatFailureExitCodeCounts) {
    Job job;
    const std::string source = job.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx()).string();
    job.tmp.write("in/deck.pptx.done", "a file of that name is never replaced");
    for (const char* exitCode : {"0", "1"}) {
        fs::remove_all(job.Out());
        const auto result =
            job.program.Run(job.Options(std::string("RenameSource=.done,FailureExitCode=") + exitCode));
        EXPECT_EQ(result.exitCode, exitCode[0] == '1' ? 3 : 0) << result.err;
        const std::string warning = "RenameSource: cannot rename \"" + source + "\" to \"" + source +
                                    ".done\": File exists";
        EXPECT_EQ(job.LogLines(), Lines{"Success => " + source + " => " + job.Out() + "deck.rtf => warning: " +
                                        warning});
        EXPECT_NE(result.err.find("warning: " + warning), std::string::npos) << result.err;
        EXPECT_TRUE(fs::exists(source));
    }
}

// What the program cannot do, it says, with the exit code that tells: a
// usage that cannot be written, an unclosed quote, blanks around paths (which
// are not part of them), links to nothing.
TEST(NothingLost, TheCommandLineSaysWhatItCannotDo) {
    Job job;
    const std::string exe = job.program.exe();
    for (const char* arg : {"--help", "--version"}) {
        const int status = std::system(("'" + exe + "' " + arg + " >/dev/full 2>" + job.tmp.dir() + "err").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << arg;
        EXPECT_EQ(sw::test::readFile(job.tmp.dir() + "err"),
                  "slidewright: cannot write to standard output: No space left on device\n");
    }

    auto result = job.program.Run("-P:Source=\"" + job.In() + "a,b/*.ppt?,Target=" + job.Out() + ",PureConsole=1");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.starts_with("slidewright: unclosed quote in -P: the quote before " + job.In() + "a,b/")) << result.err;

    const std::string source = job.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx()).string();
    fs::create_symlink(job.tmp.dir() + "gone.pptx", job.In() + "gone.pptx");
    result = job.program.Run("-P:Source= " + job.In() + "*.ppt? ,Target=\t" + job.Out() + " ,LogFile= " + job.Log() +
                             " ,PureConsole=1");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(job.LogLines(), Lines{"Success => " + source + " => " + job.Out() + "deck.rtf"});
    EXPECT_EQ(result.err, "slidewright: warning: the link \"" + job.In() + "gone.pptx\" points to nothing; it is passed over\n");
}
