#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "Deadline.h"
#include "ExampleDecks.h"
#include "PptxBuilder.h"
#include "ProgramRunner.h"
#include "platform/TextFile.h"

using sw::test::ProgramRunner;
using Lines = std::vector<std::string>;

namespace {

struct Tree {
    ProgramRunner program;
    sw::test::TempDir tmp;
    std::string In() const { return tmp.dir() + "in/"; }
    std::string Out() const { return tmp.dir() + "out/"; }
    std::string Log() const { return tmp.dir() + "run.log"; }
    std::string Options(const std::string& more = "") const {
        return "-P:Source=" + In() + "*.ppt?,Target=" + Out() + ",Subdir=1,PureConsole=1,LogFile=" + Log() +
               (more.empty() ? "" : "," + more);
    }
    Lines LogLines() const { return sw::platform::SplitLines(sw::test::readFile(Log())); }
};

// The counters without "W": a worker tallies the PowerPoint version when it
// connects, which may come before or after the run's "C".
Lines CountersWithoutVersion(const ProgramRunner& program, std::string* version = nullptr) {
    Lines lines;
    for (auto& line : program.Counters()) {
        if (line.starts_with("W=")) {
            if (version) *version = line;
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

TEST(UnattendedRun, ConvertsATreeWithThreeWorkersOneWholeLogLinePerFile) {
    Tree t;
    std::set<std::string> sources;
    for (int i = 0; i < 24; ++i) {
        const std::string folder = i % 2 ? "in/a/" : "in/b/c/";
        sources.insert(t.tmp.write(folder + "talk" + std::to_string(i) + ".pptx", sw::test::exampleTalkPptx()).string());
    }
    for (int i = 0; i < 8; ++i)
        sources.insert(t.tmp.write("in/old" + std::to_string(i) + ".ppt", sw::test::examplePpt()).string());
    sources.insert(t.tmp.write("in/broken.pptx", "PK\x03\x04 this is not a whole package").string());
    t.tmp.write("in/notes.txt", "not listed");

    auto result = t.program.Run(t.Options("ThreadsCount=3"));
    EXPECT_EQ(result.exitCode, 0) << result.err;

    const Lines log = t.LogLines();
    ASSERT_EQ(log.size(), sources.size());
    std::set<std::string> logged;
    for (const auto& line : log) {
        const auto first = line.find(" => "), second = line.find(" => ", first + 4);
        ASSERT_NE(second, std::string::npos) << line;
        const std::string status = line.substr(0, first), source = line.substr(first + 4, second - first - 4);
        const std::string result = line.substr(second + 4);
        logged.insert(source);
        if (source.ends_with("broken.pptx")) {
            EXPECT_EQ(status, "Failure");
            EXPECT_NE(result.find("broken.pptx"), std::string::npos) << "the message names the file: " << result;
        } else {
            EXPECT_EQ(status, "Success") << line;
            const std::string relative = source.substr(t.In().size());
            EXPECT_EQ(result, t.Out() + relative.substr(0, relative.rfind('.')) + ".rtf");
            EXPECT_TRUE(sw::test::readFile(result).starts_with("{\\rtf1")) << result;
        }
    }
    EXPECT_EQ(logged, sources);
    EXPECT_NE(sw::test::readFile(t.Out() + "a/talk1.rtf").find("Why outlines"), std::string::npos);
    EXPECT_NE(sw::test::readFile(t.Out() + "old3.rtf").find("\\outlinelevel1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(t.Out() + "broken.rtf"));

    std::string version;
    EXPECT_EQ(CountersWithoutVersion(t.program, &version), (Lines{"v=2", "R=1", "C=1", "A=33", "S=32", "F=1"}));
    EXPECT_EQ(version, "W=1");
    // The failure report is a page beside the program, named on standard
    // error and not opened: a run without a window starts no opener.
    const std::string prefix = "slidewright: failure report: ";
    ASSERT_TRUE(result.err.starts_with(prefix) && result.err.ends_with("\n")) << result.err;
    const std::string page = result.err.substr(prefix.size(), result.err.size() - prefix.size() - 1);
    EXPECT_TRUE(page.starts_with(t.program.dir().dir() + "bin/slidewright-report-")) << page;
    EXPECT_NE(sw::test::readFile(page).find("broken.pptx</a>&quot;"), std::string::npos);
    EXPECT_TRUE(t.program.Opened().empty());
}

TEST(UnattendedRun, OverwriteYesNoSkipAgainstAnExistingTarget) {
    const struct { const char* option; const char* kept; const char* written; } cases[] = {
        {"IsOverwrite=1", nullptr, "deck.rtf"},
        {"IsOverwrite=0", "deck.rtf", "-pres2doc-deck.rtf"},
        {"IsOverwrite=skip", "deck.rtf", nullptr},
    };
    for (const auto& c : cases) {
        Tree t;
        const std::string source = t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx()).string();
        t.tmp.write("out/deck.rtf", "old");
        auto result = t.program.Run(t.Options(c.option));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        if (c.kept) {
            EXPECT_EQ(sw::test::readFile(t.Out() + c.kept), "old") << c.option;
        }
        if (c.written) {
            EXPECT_TRUE(sw::test::readFile(t.Out() + c.written).starts_with("{\\rtf1")) << c.option;
        } else {
            EXPECT_EQ(t.LogLines(), Lines{"Success => " + source + " => "});
        }
    }
}

TEST(UnattendedRun, EmptyFolderAndZeroThreadsStillEndCleanly) {
    Tree t;
    std::filesystem::create_directories(t.In());
    auto result = t.program.Run(t.Options("ThreadsCount=0"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(sw::test::readFile(t.Log()), "");
    EXPECT_TRUE(std::filesystem::exists(t.Log()));
    EXPECT_EQ(t.program.Counters(), (Lines{"v=2", "R=1", "C=1", "A=0", "S=0", "F=0"}));
    EXPECT_TRUE(t.program.Opened().empty());

    t.tmp.write("in/x.pptx", sw::test::exampleProjectPptx());
    result = t.program.Run(t.Options("ThreadsCount=0"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(t.LogLines().size(), 1u);
    EXPECT_EQ(CountersWithoutVersion(t.program), (Lines{"v=2", "R=2", "C=2", "A=1", "S=1", "F=0"}));
}

TEST(UnattendedRun, AFolderWithoutAMaskMeansThePresentationsInIt) {
    Tree t;
    t.tmp.write("in/talk.pptx", sw::test::exampleTalkPptx());
    t.tmp.write("in/old.ppt", sw::test::examplePpt());
    t.tmp.write("in/notes.txt", "not a presentation");
    for (const std::string& source : {t.In(), t.tmp.dir() + "in"}) {
        std::filesystem::remove_all(t.Out());
        const auto result = t.program.Run("-P:Source=" + source + ",Target=" + t.Out() + ",PureConsole=1");
        EXPECT_EQ(result.exitCode, 0) << source << "\n" << result.err;
        EXPECT_TRUE(std::filesystem::exists(t.Out() + "talk.rtf")) << source;
        EXPECT_TRUE(std::filesystem::exists(t.Out() + "old.rtf")) << source;
        EXPECT_FALSE(std::filesystem::exists(t.Out() + "notes.rtf")) << source;
    }
}

TEST(UnattendedRun, EveryFileFailingStillExitsZeroAndReportsTheDistinctMessages) {
    Tree t;
    t.tmp.write("in/what?.ppt", "plain text, not a presentation");
    t.tmp.write("in/empty.pptx", "");
    auto result = t.program.Run(t.Options());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string prefix = "slidewright: failure report: ";
    ASSERT_TRUE(result.err.starts_with(prefix)) << result.err;
    const std::string page = sw::test::readFile(result.err.substr(prefix.size(), result.err.size() - prefix.size() - 1));
    EXPECT_TRUE(t.program.Opened().empty());
    EXPECT_NE(page.find("2 failures, 2 distinct messages"), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"file://" + t.In() + "what%3F.ppt\">" + t.In() + "what?.ppt</a>"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<a href=\"file://" + t.In() + "empty.pptx\">"), std::string::npos) << page;
    // Nothing is sent: the web address is only the link the user may press.
    const auto send = page.find("https://slidewright.org/net/?a=err&amp;e=");
    ASSERT_NE(send, std::string::npos) << page;
    const std::string address = page.substr(send, page.find('"', send) - send);
    EXPECT_NE(address.find("what%3F.ppt"), std::string::npos) << address;
    EXPECT_EQ(address.find('?', address.find("?a=err") + 1), std::string::npos) << "every ? is escaped: " << address;
}

TEST(UnattendedRun, EmptyTargetIsRefusedAndNothingHappens) {
    Tree t;
    t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx());
    auto result = t.program.Run("-P:Source=" + t.In() + "deck.pptx,PureConsole=1,LogFile=" + t.Log() + ",Target=");
    // The source's folder becomes the target when none is given: convert beside it.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(t.In() + "deck.rtf"));

    const std::string project = t.tmp.write("job.batch-pres2doc", "Source=deck.pptx\r\nPureConsole=1\r\n").string();
    result = t.program.Run(project);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("no target folder"), std::string::npos) << result.err;
    EXPECT_EQ(CountersWithoutVersion(t.program), (Lines{"v=2", "R=2", "C=1", "A=1", "S=1", "F=0"}));
}

TEST(UnattendedRun, UnwritableLogEndsWithExitOneAfterConverting) {
    Tree t;
    t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx());
    auto result = t.program.Run("-P:Source=" + t.In() + "*.ppt?,Target=" + t.Out() +
                                ",PureConsole=1,LogFile=" + t.tmp.dir() + "no/such/folder/run.log");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no/such/folder/run.log"), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(t.Out() + "deck.rtf"));
    EXPECT_EQ(t.program.Counters().back(), "F=0");
}

TEST(UnattendedRun, ProjectFileOnTheCommandLine) {
    Tree t;
    t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx());
    const std::string project = t.tmp.write("job.batch-pres2doc", "Source=" + t.In() + "*.ppt?\r\nTarget=" +
                                                                       t.Out() + "\r\nPureConsole=True\r\n").string();
    auto result = t.program.Run(project);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(t.Out() + "deck.rtf"));
    EXPECT_EQ(sw::test::readFile(t.program.dir().dir() + "bin/slidewright.log"), project + "\r\n");

    // A project file that is not there is a typo, on either road (no display is needed to say so).
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    const std::string typo = t.tmp.dir() + "jbo.batch-pres2doc";
    result = t.program.Run(typo);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "slidewright: project file not found: " + typo + "\n");
}

TEST(UnattendedRun, NoticesOpenALocalPageAndSearchNothing) {
    const struct { const char* arg; const char* action; } cases[] = {{"-Isrc=cd", "?a=ins&"}, {"-u", "?a=uni&"}};
    for (const auto& c : cases) {
        Tree t;
        t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx());
        auto result = t.program.Run(c.arg);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const Lines opened = t.program.Opened(1);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].starts_with(t.program.dir().dir() + "bin/slidewright-report-")) << opened[0];
        // The address of the notice is only the page's send link.
        const std::string page = sw::test::readFile(opened[0]);
        EXPECT_NE(page.find(c.action), std::string::npos) << page;
        if (std::string(c.arg) == "-Isrc=cd") {
            EXPECT_NE(page.find("&amp;src=cd\">Send notice</a>"), std::string::npos) << page;
        }
        EXPECT_TRUE(std::filesystem::exists(t.program.dir().dir() + "bin/slidewright.log"));
        EXPECT_EQ(t.program.Counters(), (Lines{"v=2", "R=1"}));
    }
}

// Without PureConsole the window road is taken: with no display it says how
// to run unattended and ends with exit code 2, creating nothing.
TEST(UnattendedRun, WithoutPureConsoleAndWithoutADisplayTheProgramSaysHowToRunUnattended) {
    Tree t;
    t.tmp.write("in/talk.pptx", sw::test::exampleTalkPptx());
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    // No display at all, and a display that no X server answers at (a
    // session that has gone): the same word and exit code, never Qt's abort.
    for (const char* display : {"", ":97", "unix:97.0", "127.0.0.1:97"}) {
        SCOPED_TRACE(display);
        if (*display) ::setenv("DISPLAY", display, 1);
        auto result = t.program.Run("-P:Source=" + t.In() + "*.ppt?,Target=" + t.Out());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("PureConsole=1"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(t.Out()));
    }
    ::unsetenv("DISPLAY");
}

// Only a web address takes the window's road: a local folder whose name
// holds "http" is an ordinary unattended run, with its log, its exit code
// and no display needed.
TEST(UnattendedRun, ALocalFolderNamedLikeAnAddressRunsUnattended) {
    Tree t;
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    const std::string source = t.tmp.write("in/httpdocs/deck.pptx", sw::test::exampleTalkPptx()).string();
    t.tmp.write("in/httpdocs/bad.pptx", "x");
    auto result = t.program.Run("-P:Source=" + t.In() + "httpdocs/*.ppt?,Target=" + t.Out() +
                                ",PureConsole=1,FailureExitCode=1,LogFile=" + t.Log());
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const Lines log = t.LogLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("Failure => " + t.In() + "httpdocs/bad.pptx => ")) << log[0];
    EXPECT_EQ(log[1], "Success => " + source + " => " + t.Out() + "deck.rtf");
}

// Two runs never share a log: while one holds it, another run on the same
// log is refused before it converts anything, and the first one's lines stay.
TEST(UnattendedRun, ARunOnALogThatAnotherRunHoldsIsRefused) {
    Tree t;
    t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx());
    t.tmp.write("run.log", "Success => a line of the other run\r\n");
    const int held = ::open(t.Log().c_str(), O_WRONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    auto result = t.program.Run(t.Options());
    ::close(held);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "slidewright: the log file \"" + t.Log() + "\" is in use by another run; nothing was converted\n");
    EXPECT_EQ(sw::test::readFile(t.Log()), "Success => a line of the other run\r\n");
    EXPECT_FALSE(std::filesystem::exists(t.Out() + "deck.rtf"));

    result = t.program.Run(t.Options());  // the lock is gone with its holder
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(t.LogLines().size(), 1u);
}

// A web source takes the window road, which
// needs no display: the window runs unseen on the offscreen platform,
// converts, writes the window's log and closes.
// Nothing reads a web address: it is refused at the start, without loading
// the window, making the target or touching the log.
TEST(UnattendedRun, AWebSourceIsRefusedAtTheStart) {
    Tree t;
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    auto result = t.program.Run("-P:Source=http://127.0.0.1:9/decks/*.ppt?,Target=" + t.Out() +
                                ",PureConsole=1,LogFile=" + t.Log());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "slidewright: web addresses are not read; download the files first "
                          "(Source=http://127.0.0.1:9/decks/*.ppt?)\n");
    EXPECT_FALSE(std::filesystem::exists(t.Log()));
    EXPECT_FALSE(std::filesystem::exists(t.Out()));
}

// A window that runs by itself (RunAndClose) keeps the promises of the
// unattended run: exit 2 when it cannot start, 1 when its log cannot be
// written (after converting), 3 with FailureExitCode when files failed; its
// log gains each file's line as the file finishes, escaped alike.
TEST(UnattendedRun, TheWindowRunningByItselfEndsAsTheUnattendedRunDoes) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    struct Case {
        const char* name;
        std::string options;  // after Source and RunAndClose
        int exitCode;
        std::string err;      // "" to look at the log instead
    };
    Tree t;
    t.tmp.write("in/deck.pptx", sw::test::exampleTalkPptx());
    t.tmp.write("in/bad\n.pptx", "x");
    const std::string source = "-P:RunAndClose=1,Source=" + t.In() + "*.ppt?";
    const Case cases[] = {
        {"missing folder", "-P:RunAndClose=1,Source=" + t.tmp.dir() + "typo/*.ppt?,Target=" + t.Out(), 2,
         "slidewright: the source folder \"" + t.tmp.dir() + "typo/\" does not exist (Source=" + t.tmp.dir() +
             "typo/*.ppt?)\n"},
        {"failures counted", source + ",Target=" + t.Out() + ",FailureExitCode=1,LogFile=" + t.Log(), 3, ""},
        {"failures allowed", source + ",Target=" + t.Out() + ",LogFile=" + t.Log(), 0, ""},
        {"log unwritable", source + ",Target=" + t.Out() + ",LogFile=" + t.tmp.dir() + "no/such/folder/run.log", 1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(t.Out());
        std::filesystem::remove(t.Log());
        const auto result = t.program.Run(c.options);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (!c.err.empty()) {
            EXPECT_TRUE(result.err.ends_with(c.err)) << result.err;
            EXPECT_FALSE(std::filesystem::exists(t.Out() + "deck.rtf"));
            continue;
        }
        EXPECT_TRUE(std::filesystem::exists(t.Out() + "deck.rtf"));  // converted whatever the log
        if (c.exitCode == 1) {
            EXPECT_NE(result.err.find("no/such/folder/run.log"), std::string::npos) << result.err;
            continue;
        }
        Lines log = t.LogLines();
        std::sort(log.begin(), log.end());
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0].starts_with("[Failure] => " + t.In() + "bad\\n.pptx => ")) << log[0];
        EXPECT_EQ(log[1], "[Success] => " + t.In() + "deck.pptx => " + t.Out() + "deck.rtf");
    }
    ::unsetenv("QT_QPA_PLATFORM");
}

// The window converts a folder of presentations by itself under a real X
// server (RunAndClose), writes its log and exits 0.
TEST(UnattendedRun, TheWindowConvertsByItselfUnderXvfbAndCloses) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_FAIL() << "xvfb-run is missing: the test command's set-up installs xvfb";
    Tree t;
    for (int i = 0; i < 6; ++i) t.tmp.write("in/talk" + std::to_string(i) + ".pptx", sw::test::exampleTalkPptx());
    t.tmp.write("in/old.ppt", sw::test::examplePpt());
    const std::string command = "xvfb-run -a " + t.program.exe() + " '-P:Source=" + t.In() + "*.ppt?,Target=" +
                                t.Out() + ",RunAndClose=1,ThreadsCount=2,LogFile=" + t.Log() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const Lines log = t.LogLines();
    ASSERT_EQ(log.size(), 7u);
    for (const auto& line : log) EXPECT_TRUE(line.starts_with("[Success] => " + t.In())) << line;
}

// A run killed half-way leaves no temporary file in the target, and its log
// holds a whole line for each file it finished, each naming a complete file.
TEST(UnattendedRun, AKilledRunLeavesNoTemporaryFileAndTheLinesOfWhatItFinished) {
    Tree t;
    const std::string deck = sw::test::exampleTalkPptx();
    for (int i = 0; i < 3000; ++i) t.tmp.write("in/d" + std::to_string(i % 30) + "/talk" + std::to_string(i) + ".pptx", deck);
    const int pid = t.program.Start(t.Options("ThreadsCount=2"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::exists(t.Log()) ? t.LogLines().size() < 50 : true) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the log never grew";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    const auto result = t.program.Wait(pid);
    EXPECT_EQ(result.exitCode, -1);

    const Lines log = t.LogLines();
    ASSERT_GE(log.size(), 50u);
    ASSERT_LT(log.size(), 3000u) << "the run ended before it was killed";
    EXPECT_TRUE(sw::test::readFile(t.Log()).ends_with("\r\n"));
    for (const auto& line : log) {
        ASSERT_TRUE(line.starts_with("Success => " + t.In())) << line;
        const std::string target = line.substr(line.rfind(" => ") + 4);
        ASSERT_TRUE(sw::test::readFile(target).ends_with("}\r\n")) << target;
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t.Out())) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        files += entry.is_regular_file();
    }
    EXPECT_GE(files, log.size());
    EXPECT_LE(files, log.size() + 2);  // at most the file each worker had in hand
}

// When the system cannot make every thread asked for, the run goes on with
// those it got, says so, and ends normally. The threads it got leave almost
// no memory, so files may fail for want of it: then with a message, never
// a crash or a broken log line.
TEST(UnattendedRun, WorkersThatCannotStartLeaveTheJobToThoseThatDid) {
#ifdef SW_SANITIZED
    GTEST_SKIP() << "a sanitizer needs more address space than the limit that makes threads fail";
#else
    Tree t;
    for (int i = 0; i < 40; ++i) t.tmp.write("in/talk" + std::to_string(i) + ".pptx", sw::test::exampleTalkPptx());
    // 256 thread stacks of 8 MiB cannot fit in 1 GiB of address space.
    const auto result = t.program.Wait(t.program.Start(t.Options("ThreadsCount=256"), 1ull << 30));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("of 256 worker threads could be started; the run goes on with"), std::string::npos)
        << result.err;
    // Every deck is logged exactly once: converted, or failed for want of
    // memory (never as damaged), and the workers that did start converted some.
    const Lines log = t.LogLines();
    EXPECT_EQ(log.size(), 40u);
    std::set<std::string> logged;
    for (const auto& line : log) {
        const auto cut = line.find(" => ", 11);
        logged.insert(line.substr(11, cut - 11));
        const std::string source = line.substr(11, cut - 11);
        EXPECT_TRUE(line.starts_with("Success => " + t.In()) ||
                    line == "Failure => " + source + " => Not enough memory to convert \"" + source + "\"" ||
                    line == "Failure => " + source + " => Out of memory")
            << line;
    }
    EXPECT_EQ(logged.size(), 40u);
    EXPECT_NE(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("Success => "); }), 0);
#endif
}

TEST(UnattendedRun, OptionWarningsAndRefusalsGoToStandardError) {
    Tree t;
    t.tmp.write("in/talk.pptx", sw::test::exampleTalkPptx());
    auto result = t.program.Run(t.Options("Subdirs=1,ThreadsCount=20000,IsOverwrite=maybe"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              "slidewright: warning: unknown option \"Subdirs\" is ignored (did you mean Subdir?)\n"
              "slidewright: warning: option ThreadsCount: 20000 is more than 256 threads; using 256\n"
              "slidewright: warning: option IsOverwrite: \"maybe\" is not yes, no or skip; using the default (yes)\n");
    EXPECT_EQ(t.LogLines().size(), 1u);

    result = t.program.Run("-P:Source=" + t.tmp.dir() + "typo/*.ppt?,Target=" + t.tmp.dir() + "made/,PureConsole=1");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "slidewright: the source folder \"" + t.tmp.dir() + "typo/\" does not exist (Source=" +
                              t.tmp.dir() + "typo/*.ppt?)\n");
    EXPECT_FALSE(std::filesystem::exists(t.tmp.dir() + "made"));
}

// A slide master that is not well-formed costs only its formatting: the file
// is converted and logged as any other, and standard error names the file
// and the part that was passed over.
TEST(UnattendedRun, ADamagedMasterIsPassedOverAndNamedOnStandardError) {
    Tree t;
    sw::test::PptxBuilder builder;
    builder.addSlide(sw::test::placeholder("type=\"title\"", sw::test::para(sw::test::run("Kept title"))));
    auto parts = builder.parts();
    std::string& master = parts.at("ppt/slideMasters/slideMaster1.xml");
    master.erase(master.find('>', master.find("<p:cSld")), 1);  // a tag that lacks its ">"
    const std::string deck = t.tmp.dir() + "in/damaged master.pptx";
    std::filesystem::create_directories(t.In());
    sw::test::PptxBuilder::zipToFile(parts, deck);

    const auto result = t.program.Run(t.Options());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(t.LogLines(), Lines{"Success => " + deck + " => " + t.Out() + "damaged master.rtf"});
    EXPECT_NE(sw::test::readFile(t.Out() + "damaged master.rtf").find("Kept title"), std::string::npos);
    EXPECT_EQ(result.err.rfind("slidewright: warning: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(deck), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("ppt/slideMasters/slideMaster1.xml"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

// Several files on the command line, as a file manager's "Open with" passes
// them, become the window's list; the default project beside the program
// makes it convert them by itself and close.
TEST(UnattendedRun, SeveralFilesOnTheCommandLineBecomeTheWindowsList) {
    Tree t;
    std::string files;
    for (int i = 0; i < 3; ++i)
        files += " " + t.tmp.write("in/talk" + std::to_string(i) + ".pptx", sw::test::exampleTalkPptx()).string();
    t.tmp.write("in/not-given.pptx", sw::test::exampleTalkPptx());
    t.program.dir().write("bin/slidewright.batch-pres2doc",
                          "Target=" + t.Out() + "\r\nRunAndClose=1\r\nLogFile=" + t.Log() + "\r\n");
    EXPECT_EQ(std::system(("xvfb-run -a " + t.program.exe() + files + " 2>/dev/null").c_str()), 0);
    const Lines log = t.LogLines();
    ASSERT_EQ(log.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(log[static_cast<std::size_t>(i)].rfind("[Success] => " + t.In() + "talk" + std::to_string(i) + ".pptx", 0), 0u)
            << log[static_cast<std::size_t>(i)];
}

// On a terminal, a run shows one live progress line that fits the terminal's
// width, and ends with a summary; with standard error in a file, nothing.
TEST(UnattendedRun, AProgressLineOnATerminalAndNothingElsewhere) {
    Tree t;
    for (int i = 0; i < 150; ++i) t.tmp.write("in/talk" + std::to_string(i) + ".pptx", sw::test::exampleTalkPptx());
    t.tmp.write("in/broken.pptx", "x");
    const std::string options = t.Options();
    struct winsize size {};
    size.ws_col = 60;
    size.ws_row = 20;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(t.program.exe().c_str(), t.program.exe().c_str(), options.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string screen;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) screen.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;

    // Every redraw of the line fits the 60 columns; the last line is the summary.
    std::size_t redraws = 0;
    std::size_t start = 0;
    while ((start = screen.find('\r', start)) != std::string::npos) {
        const std::size_t end = screen.find_first_of("\r\n", start + 1);
        std::string line = screen.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        if (const auto clear = line.find("\x1b[K"); clear != std::string::npos) line.erase(clear, 3);
        if (line.rfind("found ", 0) == 0) {
            ++redraws;
            EXPECT_LE(line.size(), 59u) << line;
        }
        start = end == std::string::npos ? screen.size() : end;
    }
    EXPECT_GE(redraws, 1u) << screen;
    EXPECT_NE(screen.find("slidewright: 150 converted, 0 skipped, 1 failed in "), std::string::npos) << screen;
    EXPECT_NE(screen.find("; log: " + t.Log()), std::string::npos) << screen;

    const auto quiet = t.program.Run(options);  // standard error is a file here
    EXPECT_TRUE(quiet.err.starts_with("slidewright: failure report: " + t.program.dir().dir() + "bin/slidewright-report-"))
        << quiet.err;
    EXPECT_EQ(std::count(quiet.err.begin(), quiet.err.end(), '\n'), 1) << quiet.err;
    EXPECT_TRUE(t.program.Opened().empty());
}

// A script tells a run whose files failed from a clean one by the exit code
// when it asks for it; by default such a run still ends with 0.
TEST(UnattendedRun, FailureExitCodeOnAndOff) {
    Tree t;
    t.tmp.write("in/talk.pptx", sw::test::exampleTalkPptx());
    EXPECT_EQ(t.program.Run(t.Options("FailureExitCode=1")).exitCode, 0);  // nothing failed
    t.tmp.write("in/broken.pptx", "x");
    EXPECT_EQ(t.program.Run(t.Options()).exitCode, 0);
    EXPECT_EQ(t.program.Run(t.Options("FailureExitCode=1")).exitCode, 3);
}

// Help, version and arguments the program does not know.
TEST(UnattendedRun, HelpVersionAndUnknownDoubleDashArguments) {
    ProgramRunner program;
    const std::string out = program.dir().dir() + "out.txt";
    const std::string exe = program.exe();
    EXPECT_EQ(std::system((exe + " --help > " + out + " 2>&1").c_str()), 0);
    const std::string help = sw::test::readFile(out);
    EXPECT_EQ(help.rfind("Usage: slidewright", 0), 0u) << help;
    EXPECT_NE(help.find("FailureExitCode"), std::string::npos);
    EXPECT_EQ(std::system((exe + " -h > " + out + " 2>/dev/null").c_str()), 0);
    EXPECT_EQ(sw::test::readFile(out), help);
    EXPECT_EQ(std::system((exe + " --version > " + out + " 2>/dev/null").c_str()), 0);
    EXPECT_EQ(sw::test::readFile(out), std::string("slidewright ") + SW_VERSION + "\n");
    const auto unknown = program.Run("--verbose");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "slidewright: unknown argument \"--verbose\"; see slidewright --help\n");
}

// Relative paths are taken from the current folder.
TEST(UnattendedRun, RelativePathsFromTheCurrentFolder) {
    Tree t;
    t.tmp.write("in/talk.pptx", sw::test::exampleTalkPptx());
    const std::string command = "cd " + t.tmp.dir() + " && " + t.program.exe() +
                                " -P:Source=in/talk.pptx,PureConsole=1,LogFile=run.log 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(t.LogLines(), Lines{"Success => " + t.In() + "talk.pptx => " + t.In() + "talk.rtf"});
}

// The README's recipe for large archives, run here: one run per sub-folder
// with GNU parallel converts every file exactly once, and a rerun (with
// IsOverwrite=skip) converts nothing again.
TEST(UnattendedRun, TheParallelRecipeConvertsEveryFileExactlyOnce) {
    // Files in the archive's own folder, sub-folders whose names hold the
    // separators of -P:, one named as the logs were once, one with "http"
    // in its name, and nested ones.
    Tree t;
    std::multiset<std::string> sources;
    for (const std::string folder : {"", "a,b/", "c;d/", "logs/", "httpdocs/", "n/", "n/deeper/", "n/deeper/est/"})
        for (int i = 0; i < 2; ++i)
            sources.insert(t.tmp.write("in/" + folder + "talk" + std::to_string(i) + ".pptx", sw::test::exampleTalkPptx())
                               .string());
    const char* root = std::getenv("SW_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const std::string recipe = "SLIDEWRIGHT=" + t.program.exe() + " timeout -k 5 60 bash " + std::string(root) +
                               "/scripts/convert-tree-in-parallel " + t.tmp.dir() + "in " + t.tmp.dir() + "out 2";
    const auto run = [&] {
        const int status = std::system((recipe + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The lines of every log (all of them beside the target, none in it).
    const auto logLines = [&] {
        Lines lines;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(t.tmp.dir() + "out.logs"))
            if (entry.path().extension() == ".log")
                for (auto& line : sw::platform::SplitLines(sw::test::readFile(entry.path().string())))
                    lines.push_back(std::move(line));
        return lines;
    };
    ASSERT_EQ(run(), 0);
    std::multiset<std::string> converted, written;
    for (const auto& line : logLines()) {
        ASSERT_EQ(line.rfind("Success => ", 0), 0u) << line;
        const auto second = line.find(" => ", 11);
        converted.insert(line.substr(11, second - 11));
        written.insert(line.substr(second + 4));
    }
    EXPECT_EQ(converted, sources);
    std::multiset<std::string> inTarget;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t.Out()))
        if (entry.is_regular_file()) inTarget.insert(entry.path().string());
    EXPECT_EQ(inTarget, written);  // one .rtf per deck, nothing else
    EXPECT_EQ(inTarget.size(), sources.size());
    for (const std::string rtf : {"talk0.rtf", "a,b/talk1.rtf", "c;d/talk0.rtf", "logs/talk1.rtf", "httpdocs/talk0.rtf",
                                  "n/deeper/est/talk1.rtf"})
        EXPECT_TRUE(sw::test::readFile(t.Out() + rtf).starts_with("{\\rtf1")) << rtf;

    // A rerun skips what is there: every line a success with nothing written.
    ASSERT_EQ(run(), 0);
    for (const auto& line : logLines()) EXPECT_TRUE(line.ends_with(" => ")) << line;

    // A part in which a file fails makes the whole recipe fail; the others still run.
    t.tmp.write("in/c;d/broken.pptx", "PK\x03\x04 this is not a whole package");
    std::filesystem::remove_all(t.Out() + "n");
    EXPECT_EQ(run(), 1);
    EXPECT_NE(sw::test::readFile(t.tmp.dir() + "out.logs/sub-folders/c;d.log").find("Failure => " + t.In() + "c;d/broken.pptx"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(t.Out() + "n/deeper/est/talk0.rtf"));

    // Only a web address takes the window's road: a relative source whose
    // folder begins with "http" is converted unattended.
    const std::string relative = "cd " + t.In() + " && timeout -k 5 60 " + t.program.exe() +
                                 " -P:Source=httpdocs/*.pptx,Target=" + t.tmp.dir() + "web/,PureConsole=1 >/dev/null 2>&1";
    EXPECT_EQ(std::system(relative.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(t.tmp.dir() + "web/talk1.rtf"));
}

namespace {

// The program run by the shell with several arguments (each quoted for it),
// ended after ProgramRunner::ProgramLimit at the latest.
struct ShellRun {
    int exitCode = -1;
    std::string out, err;
};

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ShellRun RunWithArguments(const ProgramRunner& program, const Lines& arguments, const std::string& environment = "") {
    const std::string out = program.dir().dir() + "shell-out.txt", err = program.dir().dir() + "shell-err.txt";
    std::string command = environment + " timeout -k 5 " +
                          std::to_string(std::chrono::seconds(ProgramRunner::ProgramLimit).count()) + " " +
                          ShellQuoted(program.exe());
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    const int status = std::system((command + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, sw::test::readFile(out), sw::test::readFile(err)};
}

}  // namespace

// A source that names nothing is refused, as a missing folder is, also
// when it came from a "," that cut a value in two; a value in double quotes
// keeps its ",", in either place of the quotes.
TEST(UnattendedRun, SourcesThatNameNothingAreRefusedAndQuotedValuesKeepTheirCommas) {
    Tree t;
    t.tmp.write("in/a,b/talk.pptx", sw::test::exampleTalkPptx());
    const std::string rest = ",Target=" + t.Out() + ",PureConsole=1,FailureExitCode=1";
    const struct { std::string argument, err; } refused[] = {
        {"-P:Source=" + t.In() + "tlak.pptx" + rest,
         "slidewright: the source \"" + t.In() + "tlak.pptx\" does not exist (Source=" + t.In() + "tlak.pptx)\n"},
        {"-P:Source=" + rest,
         "slidewright: no source: the project has no Source option (for example -P:Source=/in/*.ppt?,Target=/out/)\n"},
        {"-P:Source=" + t.In() + "a,b/*.pptx" + rest,
         "slidewright: warning: option line \"b/*.pptx\" is not Name=Value; it is ignored (a \",\" or \";\" in -P: "
         "ends a value unless the value is in double quotes: '-P:Source=\"/in/a,b/*.ppt?\",...')\n"
         "slidewright: the source \"" + t.In() + "a\" does not exist (Source=" + t.In() + "a)\n"},
    };
    for (const auto& c : refused) {
        const auto result = t.program.Run(c.argument);
        EXPECT_EQ(result.exitCode, 2) << c.argument;
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(t.Out())) << c.argument;
    }
    for (const std::string& argument : {"-P:\"Source=" + t.In() + "a,b/*.pptx\"" + rest,
                                        "-P:Source=\"" + t.In() + "a,b/*.pptx\"" + rest}) {
        std::filesystem::remove_all(t.Out());
        const auto result = t.program.Run(argument);
        EXPECT_EQ(result.exitCode, 0) << argument << "\n" << result.err;
        EXPECT_TRUE(sw::test::readFile(t.Out() + "talk.rtf").starts_with("{\\rtf1")) << argument;
    }
}

// --help and --version win wherever they stand; any other argument after
// the first is refused, except a list of presentations for the window.
TEST(UnattendedRun, ArgumentsAfterTheFirst) {
    Tree t;
    t.tmp.write("in/talk.pptx", sw::test::exampleTalkPptx());
    const std::string options = t.Options();
    const std::string version = std::string("slidewright ") + SW_VERSION + "\n";
    const struct { Lines arguments; int exitCode; std::string out, err; } cases[] = {
        {{options, "--version"}, 0, version, ""},
        {{options, "--help"}, 0, "Usage: slidewright", ""},
        {{"-v"}, 0, "Usage: slidewright", ""},
        {{"-help"}, 0, "Usage: slidewright", ""},
        {{"-?"}, 0, "Usage: slidewright", ""},
        {{"/?"}, 0, "Usage: slidewright", ""},
        {{options, "extra"}, 2, "",
         "slidewright: unexpected argument \"extra\": only one argument is read after a switch such as -P: (put "
         "every option into the one -P: argument); see slidewright --help\n"},
        {{t.In() + "talk.pptx", options}, 2, "",
         "slidewright: unexpected argument \"" + options +
             "\": after a path only more paths of presentations may follow; see slidewright --help\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ShellRun run = RunWithArguments(t.program, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(t.Out()));
    }

    // Several presentations are the window's list; an unattended run says
    // that it takes one Source instead of converting the first alone.
    t.program.dir().write("bin/slidewright.batch-pres2doc", "Target=" + t.Out() + "\r\nPureConsole=1\r\n");
    const std::string second = t.tmp.write("in/second.pptx", sw::test::exampleTalkPptx()).string();
    ShellRun run = RunWithArguments(t.program, {t.In() + "talk.pptx", second});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("unexpected argument \"" + second + "\": an unattended run (PureConsole=1) converts one Source"),
              std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(t.Out()));

    // The window's road names an option given twice too, before it looks for a display.
    run = RunWithArguments(t.program, {"-P:PureConsole=0,PureConsole=1"}, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.starts_with("slidewright: warning: option PureConsole is given more than once: the first value, "
                                    "\"0\", is used; \"PureConsole=1\" is ignored\n"))
        << run.err;
}

// Ctrl+C (SIGINT) and SIGTERM end a run early: the files in hand are
// finished, what finished is said on a line of its own, the exit code is
// 128 + the signal, and the target holds complete files only, each logged.
TEST(UnattendedRun, AnInterruptedRunSaysWhatItFinishedAndLeavesOnlyWholeFiles) {
    Tree t;
    const std::string deck = sw::test::exampleTalkPptx();
    for (int i = 0; i < 3000; ++i) t.tmp.write("in/d" + std::to_string(i % 30) + "/talk" + std::to_string(i) + ".pptx", deck);
    for (const auto& [signal, exitCode] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(t.Out());
        std::filesystem::remove(t.Log());
        const int pid = t.program.Start(t.Options("ThreadsCount=2"));
        const auto deadline = std::chrono::steady_clock::now() + sw::test::WaitLimit;
        while (!std::filesystem::exists(t.Log()) || t.LogLines().empty()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the log never grew";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::kill(pid, signal);
        const auto result = t.program.Wait(pid);
        EXPECT_EQ(result.exitCode, exitCode) << result.err;
        const Lines log = t.LogLines();
        ASSERT_LT(log.size(), 3000u) << "the run ended before the signal";
        EXPECT_EQ(result.err, "slidewright: interrupted: " + std::to_string(log.size()) +
                                  " converted, 0 skipped, 0 failed; log: " + t.Log() + "\n");
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(t.Out())) {
            if (!entry.is_regular_file()) continue;
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
            EXPECT_TRUE(sw::test::readFile(entry.path().string()).ends_with("}\r\n")) << entry.path();
            ++files;
        }
        EXPECT_EQ(files, log.size());  // every file in hand was finished and logged
    }
}
