#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "project/OptionKeys.h"

namespace {

struct PageRecorder : TkdPageOpener {
    std::vector<std::string> calls;
    void OpenPage(const std::string& kind, const std::string& action, const std::string& extra) override {
        calls.push_back(kind + "|" + action + "|" + extra);
    }
};

}  // namespace

TEST(CommandLine, OptionTextSwitchInItsSpellings) {
    const struct { const char* arg; std::vector<std::string> lines; } cases[] = {
        {"-P:Subdir=1,ThreadsCount=2", {"Subdir=1", "ThreadsCount=2"}},
        {"/pSubdir=1;ThreadsCount=2", {"Subdir=1", "ThreadsCount=2"}},
        {"-p:Source=/in/*.ppt?,PureConsole=1", {"Source=/in/*.ppt?", "PureConsole=1", "Target=/in/"}},
        {"-P:Source=/in/a.ppt,Target=/out/", {"Source=/in/a.ppt", "Target=/out/"}},
    };
    for (const auto& c : cases) {
        sw::test::ProjectFixture f;
        TkdProject& p = f.Make(c.arg);
        EXPECT_FALSE(p.ParseCommandLine());
        EXPECT_EQ(p.OptionLines(), c.lines) << c.arg;
        EXPECT_EQ(p.ProjectFile, "") << c.arg;
    }
}

TEST(CommandLine, IgnoredArgumentsOpenTheDefaultProject) {
    for (const char* arg : {"", "x", "-X", "-P", "-P:", "-q"}) {
        sw::test::ProjectFixture f;
        f.tmp.write("slidewright.batch-pres2doc", "Source=/default/*.ppt?\r\n");
        TkdProject& p = f.Make(arg);
        EXPECT_FALSE(p.ParseCommandLine());
        EXPECT_EQ(p.ProjectFile, f.DefaultProject()) << arg;
        EXPECT_EQ(p.Source(), "/default/*.ppt?") << arg;
    }
}

TEST(CommandLine, WithoutDefaultProjectTheOptionsStayEmpty) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    p.ParseCommandLine();
    EXPECT_TRUE(p.OptionLines().empty());
    EXPECT_EQ(p.ProjectFile, f.DefaultProject());
    EXPECT_TRUE(p.RecentProjects.empty());  // a project that could not be read is not recent
}

TEST(CommandLine, PlainPathsAreProjectsOnlyWithTheExactExtension) {
    sw::test::ProjectFixture f;
    const std::string job = f.tmp.write("job.batch-pres2doc", "Source=/from/project\r\n").string();
    TkdProject& p = f.Make(job);
    p.ParseCommandLine();
    EXPECT_EQ(p.ProjectFile, job);
    EXPECT_EQ(p.Source(), "/from/project");
    EXPECT_EQ(p.RecentProjects, std::vector<std::string>{job});

    const std::string upper = f.tmp.write("JOB.BATCH-PRES2DOC", "Source=/never\r\n").string();
    TkdProject& q = f.Make(upper);
    q.ParseCommandLine();
    EXPECT_EQ(q.ProjectFile, f.DefaultProject());  // the default project, not the upper-case name
    EXPECT_EQ(q.Source(), upper);  // taken as a source path
    EXPECT_EQ(q.Target(), f.tmp.dir());

    const std::string deck = f.tmp.dir() + "decks/talk.pptx";  // need not exist
    TkdProject& r = f.Make(deck);
    f.tmp.write("slidewright.batch-pres2doc", "Target=/kept/\r\n");
    r.ParseCommandLine();
    EXPECT_EQ(r.Source(), deck);
    EXPECT_EQ(r.Target(), f.tmp.dir() + "decks/");
    // The window's own OpenDefault opens the default project under it: the
    // path stays the source, and its folder the target.
    r.OpenDefault();
    EXPECT_EQ(r.ProjectFile, f.DefaultProject());
    EXPECT_EQ(r.Source(), deck);
    EXPECT_EQ(r.Target(), f.tmp.dir() + "decks/");
}

TEST(CommandLine, APathTakesItsFolderAsTheTargetUnlessAutoTargetIsOff) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make(f.tmp.dir() + "talk.ppt");
    p.SetValue("Target", "/out/");
    p.ParseCommandLine();
    EXPECT_EQ(p.Target(), f.tmp.dir());
    p.AutoTarget = false;
    p.SetValue("Target", "");
    p.OpenProject(true);
    EXPECT_EQ(p.Target(), "");
}

TEST(CommandLine, AbsolutePathsAreNotSwitches) {
    // "/usr/..." has the second letter "u", but it names a path here.
    sw::test::ProjectFixture f;
    PageRecorder pages;
    TkdProject& p = f.Make(f.tmp.dir() + "in/x.ppt");
    p.PageOpener = &pages;
    EXPECT_FALSE(p.ParseCommandLine());
    EXPECT_EQ(p.Source(), f.tmp.dir() + "in/x.ppt");
    TkdProject& q = f.Make("/usr/share/x.pptx");
    q.PageOpener = &pages;
    EXPECT_FALSE(q.ParseCommandLine());
    EXPECT_EQ(q.Source(), "/usr/share/x.pptx");
    TkdProject& r = f.Make("/data-nowhere/decks/x.pptx");  // a path that does not exist (yet) is still a path
    r.PageOpener = &pages;
    EXPECT_FALSE(r.ParseCommandLine());
    EXPECT_EQ(r.Source(), "/data-nowhere/decks/x.pptx");
    EXPECT_TRUE(pages.calls.empty());
}

TEST(CommandLine, InstallAndUninstallNoticesEndTheProcess) {
    const struct { const char* arg; const char* call; } cases[] = {
        {"-Isrc=cd", "|ins|src=cd"}, {"/i", "|ins|"}, {"-U", "|uni|"}, {"-uninstall", "|uni|"},
    };
    for (const auto& c : cases) {
        sw::test::ProjectFixture f;
        TkdProject& p = f.Make(c.arg);
        PageRecorder pages;
        p.PageOpener = &pages;
        EXPECT_TRUE(p.ParseCommandLine()) << c.arg;
        EXPECT_EQ(pages.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(p.ProjectFile, "");  // nothing opened
        f.project.reset();
        EXPECT_TRUE(std::filesystem::exists(f.RecentFile())) << "the recent list is still written";
    }
}

// In -P: text a double-quoted stretch keeps "," and ";": the quotes are
// dropped and "" inside them is one quote. A quote that nothing closes is an
// ordinary character, so every text without quoted stretches reads as before.
TEST(CommandLine, QuotedStretchesKeepCommasAndSemicolons) {
    const struct { const char* arg; std::vector<std::string> lines; } cases[] = {
        {R"(-P:"Source=/a,b/*.pptx",Target=/out/)", {"Source=/a,b/*.pptx", "Target=/out/"}},
        {R"(-P:Source="/a,b/*.pptx",Target=/out/)", {"Source=/a,b/*.pptx", "Target=/out/"}},
        {R"(-P:Source=/in/"a;b"/"c,d"/*.ppt?;Target=/out/)", {"Source=/in/a;b/c,d/*.ppt?", "Target=/out/"}},
        {R"(-P:Source="/in/say ""hi"", then.pptx",Target=/out/)", {R"(Source=/in/say "hi", then.pptx)", "Target=/out/"}},
        {R"(-P:Source=/in/say"hi.pptx,Target=/out/)", {R"(Source=/in/say"hi.pptx)", "Target=/out/"}},
        {R"(-P:Source=/in/x.pptx,RenameSource="",Target=/out/)", {"Source=/in/x.pptx", "RenameSource=", "Target=/out/"}},
        {"-P:Source=/a,b/*.pptx,Target=/out/", {"Source=/a", "b/*.pptx", "Target=/out/"}},
        // Blanks around a path are not part of it; inside quotes they are.
        {"-P:Source= /in/x.pptx ,Target=\t/out/ ", {"Source=/in/x.pptx", "Target=/out/"}},
        {"-P:Source=/in/x.pptx,Target=\"/out/ \"", {"Source=/in/x.pptx", "Target=\"/out/ \""}},
    };
    for (const auto& c : cases) {
        sw::test::ProjectFixture f;
        TkdProject& p = f.Make(c.arg);
        EXPECT_FALSE(p.ParseCommandLine());
        EXPECT_EQ(p.OptionLines(), c.lines) << c.arg;
        EXPECT_EQ(p.CommandError, "") << c.arg;
    }
}

// A quote that opens a value and is never closed would cut the value at its
// first "," and run on a path nobody wrote: the command line is refused.
TEST(CommandLine, AnUnclosedQuoteIsRefused) {
    for (const char* arg : {R"(-P:Source="/in/a,b/*.ppt?,Target=/out/)", R"(-P:Target=/out/,"Source=/in/a)"}) {
        sw::test::ProjectFixture f;
        TkdProject& p = f.Make(arg);
        EXPECT_FALSE(p.ParseCommandLine());
        EXPECT_TRUE(p.CommandError.starts_with("unclosed quote in -P: the quote before ")) << arg << ": " << p.CommandError;
    }
}

// Options the run cannot use as written are named, with what is used
// instead: an option given twice (the first counts), a number past a
// ceiling however long, a piece of a value that a "," cut off.
TEST(CommandLine, OptionsGivenTwiceOrTooLargeAreNamedWithTheValueUsed) {
    const struct { const char* arg; std::vector<std::string> warnings; } cases[] = {
        {"-P:PureConsole=0,PureConsole=1",
         {R"(option PureConsole is given more than once: the first value, "0", is used; "PureConsole=1" is ignored)"}},
        {"-P:threadscount=2;ThreadsCount=3;THREADSCOUNT=4",
         {R"(option ThreadsCount is given more than once: the first value, "2", is used; "ThreadsCount=3" is ignored)",
          R"(option ThreadsCount is given more than once: the first value, "2", is used; "THREADSCOUNT=4" is ignored)"}},
        {"-P:ThreadsCount=257", {"option ThreadsCount: 257 is more than 256 threads; using 256"}},
        {"-P:ThreadsCount=99999999999999999999",
         {"option ThreadsCount: 99999999999999999999 is more than 256 threads; using 256"}},
        {"-P:Daemon=99999999999", {"option Daemon: 99999999999 is more than 2147483647; using 2147483647"}},
        {"-P:ThreadsCount=-99999999999999999999", {}},  // 1 or less gives one worker
        {"-P:Source=/a,b/*.pptx,Target=/out/",
         {R"(option line "b/*.pptx" is not Name=Value; it is ignored (a "," or ";" in -P: ends a value unless )"
          R"(the value is in double quotes: '-P:Source="/in/a,b/*.ppt?",...'))"}},
    };
    for (const auto& c : cases) {
        sw::test::ProjectFixture f;
        TkdProject& p = f.Make(c.arg);
        p.ParseCommandLine();
        EXPECT_EQ(OptionWarnings(p), c.warnings) << c.arg;
    }
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make("-P:ThreadsCount=99999999999999999999,Daemon=$FFFFFFFFFF");
    p.ParseCommandLine();
    EXPECT_EQ(p.ThreadsCount(), 256);
    EXPECT_EQ(p.Daemon(), 2147483647);
}
