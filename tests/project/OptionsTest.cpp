/*
 * Checks how a project reads its option text: name lookup and rewriting, the shared yes/no and
 * integer readers, typed getters with their defaults, value trimming and quoting, overwrite and
 * auto-run rules, target folder creation, and the warnings from OptionWarnings. Projects come from
 * ProjectFixture and are fed through SetOptionsText or SetValue. The free readers are checked
 * against tables of inputs.
 */
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "project/OptionKeys.h"

// Names match in any case and the first matching line wins, so "SOURCE=/a" hides "Source=/b". The
// name is everything before the first "=", untrimmed, so "Target =/t" never answers to Target.
TEST(Options, LookupIsCaseInsensitiveFirstMatchWithoutTrimming) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    p.SetOptionsText("SOURCE=/a\r\nSource=/b\r\nTarget =/t\r\nnoequals\r\nRegExt=a=b\r\nEmpty=");
    EXPECT_EQ(p.Value("source"), "/a");
    EXPECT_EQ(p.Value("Target"), "");        // "Target " is another name
    EXPECT_EQ(p.Value("noequals"), "");
    EXPECT_EQ(p.Value("RegExt"), "a=b");     // the value may itself hold "="
    EXPECT_EQ(p.Value("Missing"), "");
}

TEST(Options, SettingRewritesInPlaceAppendsAndDeletes) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    p.SetOptionsText("SOURCE=/a\nSubdir=1\nSource=/b");
    // The first match is rewritten in place under the spelling given, so "SOURCE=/a" becomes
    // "Source=/c" and the later "Source=/b" stays. An absent name is appended at the end.
    p.SetValue("Source", "/c");
    p.SetValue("Target", "/t");
    using Lines = std::vector<std::string>;
    EXPECT_EQ(p.OptionLines(), (Lines{"Source=/c", "Subdir=1", "Source=/b", "Target=/t"}));
    p.SetValue("source", "");  // deletes the first match only
    EXPECT_EQ(p.OptionLines(), (Lines{"Subdir=1", "Source=/b", "Target=/t"}));
    p.SetValue("Absent", "");
    EXPECT_EQ(p.OptionLines().size(), 3u);
    // Lines are joined by "\r\n" with one at the end, although "\n" was fed in.
    EXPECT_EQ(p.OptionsText(), "Subdir=1\r\nSource=/b\r\nTarget=/t\r\n");
}

TEST(Options, YesNoReader) {
    const struct { const char* text; bool def; bool expected; } cases[] = {
        {"1", false, true}, {"0", true, false}, {"-2", false, true}, {"0.0", true, false}, {"1.5", false, true},
        {" 1", false, true}, {"True", false, true}, {"TRUE", false, true}, {"false", true, false},
        {"yes", false, true}, {"YES", false, true}, {"No", true, false}, {"on", false, true}, {"OFF", true, false},
        {" no ", true, false}, {"\tOn\t", false, true}, {"True ", false, true}, {"", true, true}, {"", false, false},
        {"   ", true, true}, {"1x", true, true}, {"maybe", true, true}, {"maybe", false, false}, {"y", true, true},
        {"yess", false, false}, {"o", false, false}, {"$1", false, false}, {"1e3", false, true},
    };
    // Numbers count by value, so "-2", "1.5" and "1e3" are yes and "0.0" is no. The words
    // true/yes/on and false/no/off count in any case, with blanks around them ignored. Anything
    // else, such as "", "y", "1x" or "$1", gives the default.
    for (const auto& c : cases) EXPECT_EQ(ReadYesNo(c.text, c.def), c.expected) << '"' << c.text << '"';
}

TEST(Options, IntegerReader) {
    const struct { const char* text; int expected; } cases[] = {
        {"4", 4}, {"  4", 4}, {"-3", -3}, {"+7", 7}, {"$10", 16}, {"x1F", 31}, {"X1f", 31}, {"0x10", 16},
        {"0X10", 16}, {"-$10", -16}, {"abc", 99}, {"", 99}, {"4 ", 4}, {"lots", 99}, {"4 4", 99}, {"$", 99}, {"0x", 99}, {"1.5", 99},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        // Whole numbers past the range of int are clamped to its ends.
        {"2147483648", 2147483647}, {"$FFFFFFFFF", 2147483647}, {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1}, {"99999999999999999999x", 99},
    };
    // Hex may start with "$", "x" or "0x", so "-$10" is -16. A bare prefix, "1.5" or "4 4" gives
    // the fallback 99. The minimum is written as -2147483647 - 1 because 2147483648 alone does not
    // fit int.
    for (const auto& c : cases) EXPECT_EQ(ReadInteger(c.text, 99), c.expected) << '"' << c.text << '"';
}

TEST(Options, KeysWithTheirDefaults) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    EXPECT_FALSE(p.Subdir());
    EXPECT_TRUE(p.KeepTargetSubdirs());
    EXPECT_FALSE(p.KeepFileTime());
    EXPECT_FALSE(p.DeleteSource());
    EXPECT_FALSE(p.MacroEnabled());
    EXPECT_FALSE(p.PureConsole());
    EXPECT_EQ(p.ThreadsCount(), 1);
    EXPECT_EQ(p.Daemon(), 0);
    EXPECT_EQ(p.Overwrite(), TkdOverwrite::Yes);
    EXPECT_FALSE(p.AutoRun());

    // The unreadable ThreadsCount falls back to 1. "$10" reads as 16, and that positive Daemon
    // turns AutoRun on.
    p.SetOptionsText("ThreadsCount=abc\nDaemon=$10\nKeepTargetSubdirs=0\nRenameSource=.done");
    EXPECT_EQ(p.ThreadsCount(), 1);
    EXPECT_EQ(p.Daemon(), 16);
    EXPECT_TRUE(p.AutoRun());
    EXPECT_FALSE(p.KeepTargetSubdirs());
    EXPECT_EQ(p.RenameSource(), ".done");
}

// The typed getters read a value as every reader does: blanks around it
// ignored, a value wholly in double quotes taken as written inside them.
TEST(Options, PathAndTextValuesAreTrimmedAndMayBeQuoted) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    // A value wholly in quotes keeps its inner blanks. Blanks outside the quotes are trimmed
    // first, and "" inside becomes one quote, so RenameSource reads as say "done".
    p.SetOptionsText("Source= /in/*.ppt? \nTarget=\t/out/ \nLogFile=\" /logs/run.log \"\nRenameSource= \"say \"\"done\"\"\" ");
    EXPECT_EQ(p.Source(), "/in/*.ppt?");
    EXPECT_EQ(p.Target(), "/out/");
    EXPECT_EQ(p.LogFile(), " /logs/run.log ");
    EXPECT_EQ(p.RenameSource(), "say \"done\"");
    const struct { const char* raw; const char* text; } cases[] = {
        {"", ""}, {"  ", ""}, {"\"\"", ""}, {"\"", "\""}, {"\"\"\"\"", "\""}, {"a \"b\"", "a \"b\""}, {" x\t", "x"},
    };
    // A lone quote, or a value quoted only in part, stays as written. Four quotes make a quoted
    // value that holds one doubled quote.
    for (const auto& c : cases) EXPECT_EQ(OptionText(c.raw), c.text) << c.raw;
    // Whatever QuotedOptionText writes must read back unchanged through OptionText.
    for (const char* text : {"", "/a", " /a", "/a ", "\"/a", "a\"b", "\" \""})
        EXPECT_EQ(OptionText(QuotedOptionText(text)), text) << text;
}

TEST(Options, OverwriteAnswersAndAutoRun) {
    const struct { const char* value; TkdOverwrite answer; } cases[] = {
        {"Skip", TkdOverwrite::Skip}, {"skip", TkdOverwrite::Skip}, {"SKIP", TkdOverwrite::Skip},
        {" skip ", TkdOverwrite::Skip}, {"maybe", TkdOverwrite::Yes}, {"0", TkdOverwrite::No},
        {"false", TkdOverwrite::No}, {"1", TkdOverwrite::Yes}, {"No", TkdOverwrite::No}, {"no", TkdOverwrite::No},
        {"Off", TkdOverwrite::No}, {"Yes", TkdOverwrite::Yes}, {"skipped", TkdOverwrite::Yes},
    };
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    // "skip" counts in any case and with blanks around it. "skipped" is neither skip nor yes/no,
    // so it gets the default, Yes.
    for (const auto& c : cases) {
        p.SetValue("IsOverwrite", c.value);
        EXPECT_EQ(p.Overwrite(), c.answer) << c.value;
    }
    p.SetValue("IsOverwrite", "maybe");
    p.OverwriteDefault = false;
    EXPECT_EQ(p.Overwrite(), TkdOverwrite::No);

    const struct { const char* options; bool autoRun; } runs[] = {
        {"RunAndClose=True", true}, {"PureConsole=1", true}, {"Daemon=1", true}, {"Daemon=-5", false},
        {"RunAndClose=0\nPureConsole=no", false},
    };
    // AutoRun is on when RunAndClose or PureConsole reads yes, or when Daemon is positive.
    for (const auto& r : runs) {
        p.SetOptionsText(r.options);
        EXPECT_EQ(p.AutoRun(), r.autoRun) << r.options;
    }
}

TEST(Options, TargetDirCreatesTheFolderAndEndsWithTheDelimiter) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    const std::string target = f.tmp.dir() + "out/deep/er";
    // Both missing folders are made, and "/" is added only when the path lacks it.
    p.SetValue("Target", target);
    EXPECT_EQ(p.TargetDir(), target + "/");
    EXPECT_TRUE(std::filesystem::is_directory(target));
    p.SetValue("Target", target + "/");
    EXPECT_EQ(p.TargetDir(), target + "/");
    p.SetValue("Target", "");
    EXPECT_EQ(p.TargetDir(), "");
    // A target that cannot be made is left to the conversion to report.
    f.tmp.write("file", "x");
    // "file" is a regular file, so nothing can be made under it, yet the path still comes back
    // with "/" and nothing is raised.
    p.SetValue("Target", f.tmp.dir() + "file/sub");
    EXPECT_EQ(p.TargetDir(), f.tmp.dir() + "file/sub/");
}

TEST(Options, WarningsNameTheOptionTheValueAndWhatIsUsedInstead) {
    sw::test::ProjectFixture f;
    TkdProject& p = f.Make();
    // Warnings come in line order, and the repeated-name ones come last. The blank line,
    // "KeepFileTime=Yes" and "LogFile=" add none.
    p.SetOptionsText("Source=/in/*.ppt?\nSubdir=maybe\nThreadsCount=lots\nSubdirs=1\n Source = /in\nRegExt=(\n"
                     "IsOverwrite=sometimes\nDaemon=$1G\nno equals sign\n\nKeepFileTime=Yes\nLogFile=\n"
                     "ThreadsCount=9\nthreadscount=100000\nLogFile=/x/run.log");
    const std::vector<std::string> expected = {
        "option Subdir: \"maybe\" is not yes or no; using the default (no)",
        "option ThreadsCount: \"lots\" is not a whole number; using the default (1)",
        "unknown option \"Subdirs\" is ignored (did you mean Subdir?)",
        "unknown option \" Source \" is ignored (write Source=... without blanks around the name)",
        "option RegExt: \"(\" is not a valid regular expression (",
        "option IsOverwrite: \"sometimes\" is not yes, no or skip; using the default (yes)",
        "option Daemon: \"$1G\" is not a whole number; using the default (0)",
        "option line \"no equals sign\" is not Name=Value; it is ignored",
        // Only the first line of a name is read: the others are named with the value that counts.
        "option ThreadsCount is given more than once: the first value, \"lots\", is used; \"ThreadsCount=9\" is ignored",
        "option ThreadsCount is given more than once: the first value, \"lots\", is used; \"threadscount=100000\" is "
        "ignored",
        "option LogFile is given more than once: the first value, empty (as if not given), is used; "
        "\"LogFile=/x/run.log\" is ignored",
    };
    const auto warnings = OptionWarnings(p);
    ASSERT_EQ(warnings.size(), expected.size()) << ::testing::PrintToString(warnings);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(warnings[i].rfind(expected[i], 0), 0u) << warnings[i];
    EXPECT_NE(warnings[4].find("no path filter is used"), std::string::npos) << warnings[4];

    // The output format: one of five names in any letter case; anything else is RTF, with a word.
    p.SetOptionsText("OutputFormat=docx");
    // An unknown format falls back to rtf, whose extension is the project's TargetExt.
    EXPECT_EQ(OptionWarnings(p), std::vector<std::string>{
                                     "option OutputFormat: \"docx\" is not rtf, md, html, txt or json; using the default (rtf)"});
    EXPECT_EQ(p.OutputFormat(), "rtf");
    EXPECT_EQ(p.TargetExtension(), p.TargetExt);
    // Blanks and letter case are ignored, so " JSON " is taken without a word.
    p.SetOptionsText("OutputFormat= JSON ");
    EXPECT_TRUE(OptionWarnings(p).empty());
    EXPECT_EQ(p.TargetExtension(), ".json");

    // What of a slide is written: outline or all; anything else is the outline, with a word.
    const struct { const char* value; const char* content; bool warned; } contents[] = {
        {"", "outline", false}, {" ALL ", "all", false}, {"Outline", "outline", false}, {"everything", "outline", true},
    };
    // An empty Content is the outline with no warning; only an unknown word is warned about.
    for (const auto& c : contents) {
        p.SetOptionsText(std::string("Content=") + c.value);
        EXPECT_EQ(p.Content(), c.content) << c.value;
        EXPECT_EQ(OptionWarnings(p).size(), c.warned ? 1u : 0u) << c.value;
    }
    p.SetOptionsText("Content=everything");
    EXPECT_EQ(OptionWarnings(p),
              std::vector<std::string>{"option Content: \"everything\" is not outline or all; using the default (outline)"});

    // Past 256 the count is capped, with its own warning.
    p.SetOptionsText("ThreadsCount=100000");
    EXPECT_EQ(OptionWarnings(p), std::vector<std::string>{"option ThreadsCount: 100000 is more than 256 threads; using 256"});
    // Any-case names, hex "$4" and a valid regular expression raise nothing.
    p.SetOptionsText("source=/in\nTARGET=/out/\nSubdir=On\nIsOverwrite=Skip\nRegExt=\\.pptx$\nThreadsCount=$4");
    EXPECT_TRUE(OptionWarnings(p).empty());
}

TEST(Options, EveryKnownNameIsInTheOneList) {
    for (const char* name : {"Source", "Target", "Subdir", "ThreadsCount", "IsOverwrite", "KeepTargetSubdirs",
                             "KeepFileTime", "DeleteSource", "RenameSource", "MacroEnabled", "ReadOnly", "RegExt",
                             "SkipHidden", "LogFile", "PureConsole", "FailureExitCode", "RunAndClose", "Daemon",
                             "OutputFormat", "Notes", "Content"})
        EXPECT_NE(FindOptionKey(name), nullptr) << name;
    // This count fails if a key is added to OptionKeys without being listed above.
    EXPECT_EQ(OptionKeys().size(), 21u);
    // Lookup ignores case and returns the key's own spelling; "Subdirs" gets no near match.
    EXPECT_EQ(FindOptionKey("logfile")->Name, "LogFile");
    EXPECT_EQ(FindOptionKey("Subdirs"), nullptr);
}
