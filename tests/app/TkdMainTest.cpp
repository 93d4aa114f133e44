#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>

#include "Deadline.h"
#include "ExampleDecks.h"
#include "ProjectFixture.h"
#include "TempDir.h"
#include "app/TkdMain.h"
#include "platform/LogText.h"
#include "platform/Utf8.h"
#include "project/TkdProject.h"
#include "engine/BuiltinPowerPoint.h"
#include "engine/TkdConvertor.h"
#include "engine/TkdPRES2DOC.h"
#include "platform/TextFile.h"
#include "search/TkdBatch.h"
#include "search/TkdMatch.h"
#include "support/TkdInfo.h"

namespace {

// The unattended run with the program's own converter and engine, on the
// project fixture; what would be opened in the browser is recorded.
struct UnattendedRun : sw::test::ProjectFixture {
    std::vector<std::string> opened;
    TkdInfo info{*app, Files(), [this](const std::string& t) { opened.push_back(t); }};
    TkdMain main{*project, info};
    std::vector<std::string> warnings;
    const std::string deck = sw::test::exampleTalkPptx();

    UnattendedRun() {
        sw::engine::RegisterBuiltinPowerPoint();
        project->ConvertorClass = &TkdConvertor::Create<TkdPRES2DOC>;
        info.Project = project.get();
        main.Matcher = &matcher;
        main.Warn = [this](const std::string& w) { warnings.push_back(w); };
    }
    std::string Options(const std::string& more) const {
        return "Source=" + In() + "*.ppt?\nTarget=" + Out() + "\nLogFile=" + tmp.dir() + "run.log\n" + more;
    }
    std::vector<std::string> Log() { return sw::platform::SplitLines(sw::test::readFile(tmp.dir() + "run.log")); }
};

}  // namespace

TEST(TkdMain, ConvertsEveryFileLogsOneWholeLineEachAndCounts) {
    UnattendedRun r;
    for (int i = 0; i < 30; ++i) r.tmp.write("in/deck" + std::to_string(i) + ".pptx", r.deck);
    r.tmp.write("in/bad1.ppt", "x");
    r.tmp.write("in/bad2.ppt", "x");
    r.tmp.write("in/notes.txt", "x");
    r.project->SetOptionsText("Source=" + r.tmp.dir() + "in/*.ppt?\nTarget=" + r.tmp.dir() + "out\nThreadsCount=3\n"
                             "LogFile=" + r.tmp.dir() + "run.log");
    r.main.Run();

    const auto log = r.Log();
    ASSERT_EQ(log.size(), 32u);
    std::set<std::string> sources;
    for (const auto& line : log) {
        const bool ok = line.starts_with("Success => ") || line.starts_with("Failure => ");
        EXPECT_TRUE(ok) << line;
        sources.insert(line.substr(11, line.find(" => ", 11) - 11));
    }
    EXPECT_EQ(sources.size(), 32u);
    EXPECT_TRUE(std::filesystem::exists(r.tmp.dir() + "out/deck7.rtf"));
    EXPECT_EQ(r.info.StoreValue("C"), "1");
    EXPECT_EQ(r.info.StoreValue("A"), "32");
    EXPECT_EQ(r.info.StoreValue("S"), "30");
    EXPECT_EQ(r.info.StoreValue("F"), "2");
    // One report, written and named but not opened: a run without a window
    // starts no opener or browser.
    EXPECT_TRUE(r.opened.empty());
    ASSERT_FALSE(r.main.ReportPage().empty());
    // The engine's own messages, one for each bad file, on a page beside the program.
    const std::string page = sw::test::readFile(r.main.ReportPage());
    EXPECT_NE(page.find("2 failures, 2 distinct messages"), std::string::npos) << page;
    EXPECT_NE(page.find("bad1.ppt</a>&quot; is not a presentation"), std::string::npos) << page;
}

TEST(TkdMain, EmptySourceFolderWritesAnEmptyLogAndNoReport) {
    UnattendedRun r;
    std::filesystem::create_directories(r.tmp.path() / "in");
    r.project->SetOptionsText("Source=" + r.tmp.dir() + "in/*.ppt?\nTarget=" + r.tmp.dir() + "out/\nThreadsCount=0\n"
                             "LogFile=" + r.tmp.dir() + "run.log");
    r.main.Run();
    EXPECT_EQ(sw::test::readFile(r.tmp.dir() + "run.log"), "");
    EXPECT_EQ(r.info.StoreLines(), (std::vector<std::string>{"v=2", "R=1", "C=1", "A=0", "S=0", "F=0"}));
    EXPECT_TRUE(r.opened.empty());
}

TEST(TkdMain, SkippedFileLogsSuccessWithAnEmptyResult) {
    UnattendedRun r;
    const std::string source = r.tmp.write("in/a.ppt", "x").string();
    r.tmp.write("out/a.rtf", "old");
    r.project->SetOptionsText("Source=" + r.tmp.dir() + "in/*.ppt?\nTarget=" + r.tmp.dir() + "out/\nIsOverwrite=skip\n"
                             "LogFile=" + r.tmp.dir() + "run.log");
    r.main.Run();
    EXPECT_EQ(r.Log(), std::vector<std::string>{"Success => " + source + " => "});
    EXPECT_EQ(sw::test::readFile(r.tmp.dir() + "out/a.rtf"), "old");
}

// Without a Target the files are converted beside their source; a source
// that names no folder leaves no target, and nothing is searched.
TEST(TkdMain, NoTargetMeansTheSourcesFolderAndWithoutOneTheRunIsRefused) {
    {
        UnattendedRun r;
        r.tmp.write("in/a.pptx", r.deck);
        r.project->SetOptionsText("Source=" + r.tmp.dir() + "in/*.ppt?\nLogFile=" + r.tmp.dir() + "run.log");
        r.main.Run();
        EXPECT_TRUE(std::filesystem::exists(r.tmp.dir() + "in/a.rtf"));
    }
    UnattendedRun r;
    r.project->SetOptionsText("Source=a.ppt\nLogFile=" + r.tmp.dir() + "run.log");
    EXPECT_THROW(r.main.Run(), TkdRunRefused);
    EXPECT_FALSE(std::filesystem::exists(r.tmp.dir() + "run.log"));
    EXPECT_EQ(r.info.StoreValue("C"), "");
}

TEST(TkdMain, UnwritableLogFailsAfterEverythingIsConvertedAndCounted) {
    UnattendedRun r;
    r.tmp.write("in/a.pptx", r.deck);
    r.project->SetOptionsText("Source=" + r.tmp.dir() + "in/*.ppt?\nTarget=" + r.tmp.dir() + "out/\n"
                             "LogFile=" + r.tmp.dir() + "missing/folder/run.log");
    try {
        r.main.Run();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("missing/folder/run.log"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(r.tmp.dir() + "out/a.rtf"));
    EXPECT_EQ(r.info.StoreValue("S"), "1");
}

TEST(TkdMain, OptionsThatCannotBeUsedAreWarnedAboutAndTheRunGoesOn) {
    UnattendedRun r;
    r.tmp.write("in/a.ppt", "x");
    r.tmp.write("in/sub/b.ppt", "x");
    r.project->SetOptionsText(r.Options("Subdirs=1\nThreadsCount=lots\nRegExt=(\nIsOverwrite=No"));
    r.main.Run();
    ASSERT_EQ(r.warnings.size(), 3u) << ::testing::PrintToString(r.warnings);
    EXPECT_EQ(r.warnings[0], "unknown option \"Subdirs\" is ignored (did you mean Subdir?)");
    EXPECT_FALSE(r.main.ReportPage().empty());  // a.ppt is not a presentation: the failure report, named after the summary
    EXPECT_EQ(r.Log().size(), 1u);  // no sub-folders: Subdirs means nothing
}

// A typo in the source folder, or an address of another computer, is refused
// before anything is made: no target folder, no log, no counting.
TEST(TkdMain, MissingSourceFoldersAndRemoteAddressesAreRefused) {
    const struct { const char* source; const char* target; const char* log; const char* says; } cases[] = {
        {"nosuch/*.ppt?", "out/", "run.log", "the source folder \"{}nosuch/\" does not exist"},
        {"in/*.ppt?", "file://server/share/out/", "run.log", "names a file on another computer (server)"},
        {"in/*.ppt?", "out/", "file://server/logs/run.log", "names a file on another computer (server)"},
        {"file:////server/in/*.ppt?", "out/", "run.log", "names a file on another computer (server)"},
    };
    for (const auto& c : cases) {
        UnattendedRun r;
        r.tmp.write("in/a.ppt", "x");
        auto local = [&](const char* text) { return std::string(text).find("file:") == 0 ? text : r.tmp.dir() + text; };
        r.project->SetOptionsText("Source=" + local(c.source) + "\nTarget=" + local(c.target) + "\nLogFile=" + local(c.log));
        std::string says = c.says;
        if (auto at = says.find("{}"); at != std::string::npos) says.replace(at, 2, r.tmp.dir());
        try {
            r.main.Run();
            ADD_FAILURE() << c.source << " was not refused";
        } catch (const TkdRunRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find(says), std::string::npos) << refused.what();
        }
        EXPECT_FALSE(std::filesystem::exists(r.tmp.dir() + "out")) << c.source;
        EXPECT_FALSE(std::filesystem::exists(r.tmp.dir() + "run.log")) << c.source;
        EXPECT_EQ(r.info.StoreValue("C"), "") << c.source;
    }
}

// A log is emptied when a run takes it, and a target is written into: a
// file that is not a log of ours (one of the run's own presentations, a
// document) is never taken as the log, nor a file as the target, nor is a
// web address read. Nothing is touched, searched or counted.
TEST(TkdMain, LogsThatAreNotOursTargetsThatAreFilesAndWebSourcesAreRefused) {
    const struct { const char* source; const char* target; const char* log; const char* says; } cases[] = {
        {"in/*.ppt?", "out/", "in/a.pptx", "the log file \"{}in/a.pptx\" is a presentation or another document, not a log; it is left as it is"},
        {"in/*.ppt?", "out/", "notes.txt", "the log file \"{}notes.txt\" is not a log of this program; it is left as it is"},
        {"in/*.ppt?", "out/", "in", "the log file \"{}in\" is a folder"},
        {"in/*.ppt?", "in/a.pptx", "run.log", "the target \"{}in/a.pptx\" is a file, not a folder"},
        {"http://127.0.0.1:9/decks/*.ppt?", "out/", "run.log", "web addresses are not read; download the files first"},
    };
    for (const auto& c : cases) {
        UnattendedRun r;
        r.tmp.write("in/a.pptx", r.deck);
        r.tmp.write("notes.txt", "Success is not a log line\n");
        auto local = [&](const char* text) { return std::string(text).find("http") == 0 ? text : r.tmp.dir() + text; };
        r.project->SetOptionsText("Source=" + local(c.source) + "\nTarget=" + local(c.target) + "\nLogFile=" + local(c.log));
        std::string says = c.says;
        if (auto at = says.find("{}"); at != std::string::npos) says.replace(at, 2, r.tmp.dir());
        try {
            r.main.Run();
            ADD_FAILURE() << c.log << " was not refused";
        } catch (const TkdRunRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find(says), std::string::npos) << refused.what();
        }
        EXPECT_EQ(sw::test::readFile(r.tmp.dir() + "in/a.pptx"), r.deck) << c.log;
        EXPECT_EQ(sw::test::readFile(r.tmp.dir() + "notes.txt"), "Success is not a log line\n");
        EXPECT_FALSE(std::filesystem::exists(r.tmp.dir() + "out")) << c.log;
        EXPECT_EQ(r.info.StoreValue("C"), "") << c.log;
    }
    // A log of an earlier run is taken again, whichever road wrote it.
    UnattendedRun r;
    r.tmp.write("in/a.pptx", r.deck);
    r.tmp.write("run.log", "Success => /in/x.pptx => /out/x.rtf\r\n[Failure] => /in/y.ppt => broken\r\n");
    r.project->SetOptionsText(r.Options(""));
    r.main.Run();
    EXPECT_EQ(r.Log().size(), 1u);
}

// Every path option takes a file: address as the path it stands for.
TEST(TkdMain, FileAddressesStandForTheirPathsInEveryPathOption) {
    UnattendedRun r;
    r.tmp.write("in/my deck.pptx", r.deck);
    const std::string url = "file://" + r.tmp.dir();
    r.project->SetOptionsText("Source=" + url + "in/*.ppt?\nTarget=" + url + "out%20put/\nLogFile=file://localhost" +
                             r.tmp.dir() + "run%20log.txt");
    r.main.Run();
    EXPECT_TRUE(std::filesystem::exists(r.tmp.dir() + "out put/my deck.rtf"));
    EXPECT_EQ(sw::platform::SplitLines(sw::test::readFile(r.tmp.dir() + "run log.txt")).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("file:"));  // nothing below the current folder
}

// A file name may hold a line break: one file is still one log line.
TEST(TkdMain, ControlCharactersInNamesAreEscapedSoThatOneFileIsOneLine) {
    UnattendedRun r;
    const std::string forged = r.tmp.write("in/x.ppt\nSuccess => fake.pptx", r.deck).string();
    r.tmp.write("in/tab\there\\.pptx", r.deck);
    r.project->SetOptionsText(r.Options(""));
    r.main.Run();
    const auto log = r.Log();
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    for (const auto& line : log) EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    EXPECT_NE(std::find(log.begin(), log.end(), "Success => " + r.tmp.dir() + "in/tab\\there\\\\.pptx => " +
                                                    r.tmp.dir() + "out/tab\\there_.rtf"),
              log.end())
        << ::testing::PrintToString(log);

    const struct { const char* text; const char* shown; } cases[] = {
        {"plain /in/a.ppt", "plain /in/a.ppt"}, {"a\nb", "a\\nb"}, {"a\r\nb", "a\\r\\nb"},
        {"back\\slash", "back\\\\slash"}, {"\x1B[31m", "\\x1B[31m"}, {"\x7F", "\\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},  // UTF-8 stays as it is
        {"\xF0\x9F\x98\x80 \xEF\xBF\xBD", "\xF0\x9F\x98\x80 \xEF\xBF\xBD"},
        // Bytes that are not UTF-8 (a name from another system) and C1 controls are escaped.
        {"a\xFF.pptx", "a\\xFF.pptx"}, {"\xC3(", "\\xC3("}, {"\xE2\x82", "\\xE2\\x82"}, {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},
        {"\xC0\xAF", "\\xC0\\xAF"},  // an overlong "/"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sw::platform::LogText(c.text), c.shown) << c.text;
        EXPECT_TRUE(sw::platform::IsValidUtf8(sw::platform::LogText(c.text))) << c.text;
    }

    // A whole run over such a name: the log is valid UTF-8 and names it escaped.
    UnattendedRun other;
    other.tmp.write("in/d\xFF\xFE.pptx", other.deck);
    other.project->SetOptionsText(other.Options(""));
    other.main.Run();
    const std::string text = sw::test::readFile(other.tmp.dir() + "run.log");
    EXPECT_TRUE(sw::platform::IsValidUtf8(text)) << text;
    EXPECT_NE(text.find("in/d\\xFF\\xFE.pptx => "), std::string::npos) << text;
}

// A matcher that holds the search in its first call until the run has asked
// the search to stop (or the wait limit has passed), and counts its calls.
class StopWaitingMatcher : public TkdMatchBase {
public:
    bool Matches(std::string_view, std::string_view) const override {
        if (++calls == 1) {
            // The run made its batch before it started the search thread.
            const TkdBatch& batch = *run->Batch;
            stopRequested = sw::test::PollUntil([&] { return batch.Terminated(); });
        }
        return true;
    }
    const TkdMain* run = nullptr;
    mutable std::atomic<int> calls{0};
    mutable std::atomic<bool> stopRequested{false};
};

// A run that ends by an error while its search still walks stops the search
// first: nothing the search uses (the matcher) is touched after Run returns.
TEST(TkdMain, ARunEndingByAnErrorStopsItsSearchFirst) {
    constexpr int FileCount = 200;
    StopWaitingMatcher matcher;  // outlives the run, and a search that the run might leave going
    UnattendedRun r;
    for (int i = 0; i < FileCount; ++i) r.tmp.write("in/d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".ppt", "x");
    matcher.run = &r.main;
    r.main.Matcher = &matcher;
    // The run fails once its search is held in the middle of the walk.
    r.project->ConvertorClass = [&](TkdBatch&, int, const TkdEntryCallback&) -> std::unique_ptr<TkdConvertor> {
        EXPECT_TRUE(sw::test::PollUntil([&] { return matcher.calls > 0; })) << "the search never reached a file";
        throw std::runtime_error("no converter today");
    };
    r.project->SetOptionsText(r.Options("Subdir=1"));
    EXPECT_THROW(r.main.Run(), std::runtime_error);
    EXPECT_TRUE(matcher.stopRequested) << "the run did not ask its search to stop";
    EXPECT_TRUE(r.main.Batch->IsFinished());  // the search has ended
    EXPECT_EQ(matcher.calls.load(), 1);       // at once: the walk looks at the request before each file
}

// The target folder is made before the log is opened: a log inside a target
// that does not exist yet is written like any other.
TEST(TkdMain, ALogInsideANewTargetFolderIsWritten) {
    UnattendedRun r;
    r.tmp.write("in/a.pptx", r.deck);
    r.project->SetOptionsText("Source=" + r.tmp.dir() + "in/*.ppt?\nTarget=" + r.tmp.dir() + "new/out/\nLogFile=" +
                             r.tmp.dir() + "new/out/run.log");
    r.main.Run();
    EXPECT_EQ(sw::platform::SplitLines(sw::test::readFile(r.tmp.dir() + "new/out/run.log")).size(), 1u);
}

// The run reads the options as they were when it started: a change made to
// the project while it runs (Config, a project opened) changes nothing for it.
class ChangingMatcher : public TkdMatchBase {
public:
    bool Matches(std::string_view, std::string_view) const override {
        if (project) project->SetValue("IsOverwrite", "skip");  // on the search thread, before any file is handed out
        return true;
    }
    TkdProject* project = nullptr;
};

TEST(TkdMain, ARunReadsTheOptionsAsTheyWereWhenItStarted) {
    UnattendedRun r;
    for (int i = 0; i < 4; ++i) {
        r.tmp.write("in/deck" + std::to_string(i) + ".pptx", r.deck);
        r.tmp.write("out/deck" + std::to_string(i) + ".rtf", "old");
    }
    ChangingMatcher matcher;
    matcher.project = r.project.get();
    r.main.Matcher = &matcher;
    r.project->SetOptionsText(r.Options("IsOverwrite=yes"));
    r.main.Run();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sw::test::readFile(r.Out() + "deck" + std::to_string(i) + ".rtf").starts_with("{\\rtf1")) << i;
    EXPECT_EQ(r.project->Value("IsOverwrite"), "skip");  // the project did change
}

// A source that names nothing is a typo, refused as a missing folder is;
// a mask that matches nothing is an empty job, and a folder or a file that
// exists is what it says.
TEST(TkdMain, ASourceThatNamesNothingIsRefusedAMaskThatMatchesNothingIsNot) {
    const struct { const char* source; const char* more; const char* refused; int converted; } cases[] = {
        {"", "", "no source: the project has no Source option", 0},
        {"in/tlak.pptx", "", "the source \"{}in/tlak.pptx\" does not exist (Source={}in/tlak.pptx)", 0},
        {"in", "", nullptr, 1},
        {"in/", "", nullptr, 1},
        {"in/talk.pptx", "", nullptr, 1},
        {"in/*.pptm", "", nullptr, 0},
        {"in/tlak.pptx", "Subdir=1", nullptr, 0},  // looked for in the sub-folders too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        UnattendedRun r;
        r.tmp.write("in/talk.pptx", r.deck);
        const std::string source = *c.source ? r.tmp.dir() + c.source : std::string();
        r.project->SetOptionsText("Source=" + source + "\nTarget=" + r.Out() + "\nLogFile=" + r.tmp.dir() + "run.log\n" +
                                 c.more);
        if (c.refused) {
            std::string says = c.refused;
            for (auto at = says.find("{}"); at != std::string::npos; at = says.find("{}"))
                says.replace(at, 2, r.tmp.dir());
            try {
                r.main.Run();
                ADD_FAILURE() << "not refused";
            } catch (const TkdRunRefused& refused) {
                EXPECT_EQ(std::string(refused.what()).rfind(says, 0), 0u) << refused.what();
            }
            EXPECT_FALSE(std::filesystem::exists(r.Out()));
            continue;
        }
        r.main.Run();
        EXPECT_EQ(r.Log().size(), static_cast<std::size_t>(c.converted));
        EXPECT_EQ(std::filesystem::exists(r.Out() + "talk.rtf"), c.converted == 1);
    }
}

// The matcher of a search that interrupts the run at its first file (as
// Ctrl+C would) and then holds the search until the run has asked it to stop.
class InterruptingMatcher : public TkdMatchBase {
public:
    bool Matches(std::string_view, std::string_view) const override {
        if (++calls == 1) {
            ::kill(::getpid(), signal);
            const TkdBatch& batch = *run->Batch;
            stopRequested = sw::test::PollUntil([&] { return batch.Terminated(); });
        }
        return true;
    }
    const TkdMain* run = nullptr;
    int signal = 0;
    mutable std::atomic<int> calls{0};
    mutable std::atomic<bool> stopRequested{false};
};

// SIGINT and SIGTERM during a run end it early: the search stops, no more
// files are converted, no failure report opens the browser, and Run returns
// with the signal; afterwards the signals have their usual action again.
TEST(TkdMain, AnInterruptStopsTheRunAndRunReturnsWithTheSignal) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        InterruptingMatcher matcher;
        UnattendedRun r;
        for (int i = 0; i < 50; ++i) r.tmp.write("in/d" + std::to_string(i % 5) + "/bad" + std::to_string(i) + ".ppt", "x");
        matcher.run = &r.main;
        matcher.signal = signal;
        r.main.Matcher = &matcher;
        r.project->SetOptionsText(r.Options("Subdir=1"));
        r.main.Run();
        EXPECT_EQ(r.main.Interrupted(), signal);
        EXPECT_TRUE(matcher.stopRequested) << "the run did not stop its search";
        EXPECT_EQ(matcher.calls.load(), 1);
        EXPECT_LE(r.Log().size(), 1u);     // at most the one file listed
        EXPECT_TRUE(r.opened.empty());     // no report for a run the user ended
        EXPECT_EQ(r.info.StoreValue("C"), "1");
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}
