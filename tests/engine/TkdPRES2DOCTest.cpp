/*
 * Runs the PRES2DOC convertor end to end over a temporary folder tree, with
 * "PowerPoint.Application" registered to create a ScriptedPowerPoint that records each automation
 * call as text and can be told to fail chosen steps. Each test writes sources under in/, sets
 * project values or failure flags on the script, then calls Run. Run searches in/ for *.ppt?
 * files, starts the worker chain and waits until no worker runs. The checks read the recorded
 * calls, the usage tallies, the batch's counts and the files under out/. One test calls
 * TkdPowerPointOle::ParseVersion directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Deadline.h"
#include "ScriptedPowerPoint.h"
#include "ProjectFixture.h"
#include "TempDir.h"
#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "engine/TkdPRES2DOC.h"
#include "platform/automation/OleRegistry.h"
#include "search/TkdBatch.h"
#include "search/TkdMatch.h"

namespace {

// Records each tally as "key:value:delta", so a test compares the whole sequence with one vector.
struct Counter : TkdUsageCounter {
    std::vector<std::string> tallies;
    void Tally(const std::string& key, int value, int delta) override {
        tallies.push_back(key + ":" + std::to_string(value) + ":" + std::to_string(delta));
    }
};

class PRES2DOC : public ::testing::Test {
protected:
    void SetUp() override {
        // Workers are built through this factory, so every worker of the chain is a TkdPRES2DOC.
        project.ConvertorClass = &TkdConvertor::Create<TkdPRES2DOC>;
        project.Counters = &counter;
    }

    std::string In() const { return fixture.In(); }
    std::string Out() const { return fixture.Out(); }

    // The chain is reset before the batch is returned, so the workers built over *batch are gone
    // before the caller reads its entries and counts.
    std::unique_ptr<TkdBatch> Run() {
        auto batch = std::make_unique<TkdBatch>(project, &matcher);
        batch->StartSearch(In() + "*.ppt?", Out(), false);
        auto chain = TkdConvertor::CreateWorkers(*batch, Out(), {});
        chain->Start();
        // EXPECT rather than ASSERT: a hang is reported, and the test still goes on to reset the
        // chain and return the batch.
        EXPECT_TRUE(sw::test::PollUntil([&] { return chain->RunningWorkers() == 0; })) << "workers never ended";
        chain.reset();
        return batch;
    }

    sw::test::ProjectFixture fixture;
    const sw::test::TempDir& tree = fixture.tmp;
    TkdProject& project = *fixture.project;
    TkdMatch& matcher = fixture.matcher;
    Counter counter;
    PowerPointScript script;
    // Declared after script, so it is registered after script exists and unregistered before
    // script is destroyed; each connection gets a ScriptedPowerPoint over the fixture's script.
    sw::automation::ScopedOleClass server{
        "PowerPoint.Application", [this] { return std::make_shared<ScriptedPowerPoint>(script); }};
};

using Calls = std::vector<std::string>;

}  // namespace

// Expects the set-up calls once per connection, then Presentations, Open, Warnings, SaveAs and
// Close for each file, and one Quit at the end.
TEST_F(PRES2DOC, CallsTheMembersInOrderWithTheirArguments) {
    tree.write("in/a.ppt", "x");
    tree.write("in/b.pptx", "x");
    auto batch = Run();
    const std::string a = In() + "a.ppt", b = In() + "b.pptx";
    EXPECT_EQ(script.Calls(), (Calls{"get Version", "set Visible=True", "set WindowState=2", "set DisplayAlerts=1",
                                     "get Presentations", "call Open(" + a + ",False)", "get Warnings",
                                     "call SaveAs(" + Out() + "a.rtf,6)", "call Close()", "get Presentations",
                                     "call Open(" + b + ",False)", "get Warnings", "call SaveAs(" + Out() + "b.rtf,6)",
                                     "call Close()", "call Quit()"}));
    EXPECT_EQ(script.connections, 1);  // one connection for the worker, made at its first entry
    // One tally for the one connection, carrying the version the worker read.
    EXPECT_EQ(counter.tallies, Calls{"W:16:1"});
    EXPECT_EQ(batch->Succeeded(), 2);
    // The script writes "rtf of <source>" on SaveAs, so the content shows which source was saved
    // under this name.
    EXPECT_EQ(sw::test::readFile(Out() + "a.rtf"), "rtf of " + a);
    EXPECT_EQ(batch->Entries()[0]->ResultText, Out() + "a.rtf");
}

TEST_F(PRES2DOC, FailingVersionSkipsDisplaySettingsButConverts) {
    tree.write("in/a.ppt", "x");
    script.failVersion = true;
    auto batch = Run();
    auto calls = script.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set Visible=True"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set WindowState=2"), 0);
    // Without a version the Visible and WindowState settings are dropped, but DisplayAlerts is
    // still set once and no tally is made.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "set DisplayAlerts=1"), 1);
    EXPECT_TRUE(counter.tallies.empty());
    EXPECT_EQ(batch->Succeeded(), 1);
}

TEST_F(PRES2DOC, ReadOnlyOptionReachesOpen) {
    const struct { const char* value; const char* flag; } cases[] = {
        {"", "False"}, {"maybe", "False"}, {"1", "True"}, {"true", "True"}, {"0", "False"}};
    for (const auto& c : cases) {
        tree.write("in/a.ppt", "x");
        project.SetValue("ReadOnly", c.value);
        // Cleared so that find cannot match an Open left over from an earlier case.
        script.calls.clear();
        Run();
        auto calls = script.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "call Open(" + In() + "a.ppt," + c.flag + ")"), calls.end())
            << c.value;
    }
}

// Notes and Content reach Open; with neither, Open has its two arguments.
TEST_F(PRES2DOC, NotesAndContentReachOpen) {
    // Worked cases: "Notes=1" adds True as a third argument; "Content=all" needs the Notes slot
    // too, so False comes before "all"; "ALL" arrives lowercased; "outline" adds nothing.
    const struct { const char* options; const char* open; } cases[] = {
        {"", ",False)"},
        {"Notes=1", ",False,True)"},
        {"Content=all", ",False,False,all)"},
        {"Notes=1\nContent=ALL", ",False,True,all)"},
        {"Content=outline", ",False)"},
    };
    for (const auto& c : cases) {
        tree.write("in/a.ppt", "x");
        project.SetOptionsText(c.options);
        script.calls.clear();
        Run();
        const auto calls = script.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "call Open(" + In() + "a.ppt" + c.open), calls.end())
            << c.options << ": " << ::testing::PrintToString(calls);
    }
}

TEST_F(PRES2DOC, FailingCloseStillLetsTheNextFileOpen) {
    tree.write("in/a.ppt", "x");
    tree.write("in/b.ppt", "x");
    // A failing Close must not stop the next file from opening, and both files still count as
    // successes.
    script.failClose = true;
    auto batch = Run();
    EXPECT_EQ(batch->Succeeded(), 2);
    auto calls = script.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.starts_with("call Open("); }), 2);
}

// With every entry skipped, no connection is made at all, so neither the set-up calls nor Quit are
// recorded.
TEST_F(PRES2DOC, EverythingSkippedMeansNoConnectionAndNoQuit) {
    tree.write("in/a.ppt", "x");
    tree.write("out/a.rtf", "old");
    project.SetValue("IsOverwrite", "skip");
    auto batch = Run();
    EXPECT_TRUE(script.Calls().empty());
    EXPECT_EQ(script.connections, 0);
    EXPECT_EQ(batch->Entries()[0]->Status, 1);
}

TEST_F(PRES2DOC, UnknownProgIDFailsEveryEntryWithTheCreationText) {
    tree.write("in/a.ppt", "x");
    tree.write("in/b.ppt", "x");
    // Registered after the fixture's own, so for this test the ProgID has no factory.
    sw::automation::ScopedOleClass none("PowerPoint.Application", {});
    auto batch = Run();
    const std::string text = "Invalid class string, ProgID: \"PowerPoint.Application\"";
    for (TkdNode* node : batch->Entries()) {
        EXPECT_EQ(node->Status, 2);
        EXPECT_EQ(node->ResultText, text);
    }
    EXPECT_EQ(batch->Failed(), 2);
    // Two entries fail, yet Failures holds the creation text once.
    EXPECT_EQ(batch->Failures(), Calls{text});
}

TEST_F(PRES2DOC, ExistingTargetSurvivesAFailedOpenAndAFailedSave) {
    tree.write("in/bad-open.ppt", "x");
    tree.write("in/bad-save.ppt", "x");
    tree.write("out/bad-open.rtf", "old one");
    tree.write("out/bad-save.rtf", "old two");
    script.failOpenFor = "bad-open";
    script.failSaveFor = "bad-save";
    auto batch = Run();
    EXPECT_EQ(sw::test::readFile(Out() + "bad-open.rtf"), "old one");
    EXPECT_EQ(sw::test::readFile(Out() + "bad-save.rtf"), "old two");
    EXPECT_EQ(batch->Failed(), 2);
    for (TkdNode* node : batch->Entries()) EXPECT_EQ(node->Status, 2);
    auto calls = script.Calls();
    // Only the presentation whose save failed was opened, so only it is closed.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "call Close()"), 1);  // the failed save's presentation
}

TEST(PowerPointOle, ParseVersion) {
    using sw::automation::Variant;
    const struct { Variant value; int version; } cases[] = {
        {Variant("16.0"), 16}, {Variant("12.0"), 12}, {Variant("11.0"), 11}, {Variant("160"), 16},
        {Variant("16,0"), 0}, {Variant(15), 15}, {Variant("abc"), 0}, {Variant(""), 0}, {Variant("1.0.5"), 0},
    };
    // Checked forms: "16.0" gives 16 and a bare integer is taken as it is. A comma, a second dot,
    // letters or empty text give 0.
    for (const auto& c : cases) EXPECT_EQ(TkdPowerPointOle::ParseVersion(c.value), c.version) << c.value.AsString();
}

// Whatever ends a conversion, its presentation is closed: a presentation left
// open could be saved again under the next file's name.
TEST_F(PRES2DOC, ClosesThePresentationWhateverTheSaveThrows) {
    tree.write("in/a.ppt", "x");
    tree.write("in/b.ppt", "x");
    // The save of a.rtf throws something the worker does not recognise, which ends that entry with
    // "Unknown error".
    script.throwOddFor = "a.rtf";
    auto batch = Run();
    const std::string a = In() + "a.ppt", b = In() + "b.ppt";
    const Calls calls = script.Calls();
    const auto saveA = std::find(calls.begin(), calls.end(), "call SaveAs(" + Out() + "a.rtf,6)");
    ASSERT_NE(saveA, calls.end());
    // Close must come directly after the failed SaveAs, before anything is done for b.
    EXPECT_EQ(*(saveA + 1), "call Close()");
    EXPECT_EQ(batch->Entries()[0]->Status, 2);
    EXPECT_EQ(batch->Entries()[0]->ResultText, "Unknown error");
    // The next file converts normally after the odd throw.
    EXPECT_EQ(batch->Entries()[1]->Status, 1);
    EXPECT_EQ(sw::test::readFile(Out() + "b.rtf"), "rtf of " + b);
}

// Unless IsOverwrite is yes, a file that takes the target's name while the
// presentation is read (another run writing into the same folder) is never
// replaced: No writes beside it, Skip skips the file.
TEST_F(PRES2DOC, AFileThatAppearsBeforeTheSaveIsNeverReplacedUnlessOverwriting) {
    const struct { const char* overwrite; const char* written; int status; } cases[] = {
        {"no", "-pres2doc-a.rtf", 1},
        {"skip", "", 1},
        {"yes", "a.rtf", 1},
    };
    for (const auto& c : cases) {
        // Emptied each round, so a.rtf does not exist before the run and the name only becomes
        // taken while the presentation is read.
        std::filesystem::remove_all(Out());
        tree.write("in/a.ppt", "x");
        project.SetValue("IsOverwrite", c.overwrite);
        // The script creates a.rtf, holding "another writer's", just before SaveAs is called.
        script.appearBeforeSave = "/a.rtf";
        auto batch = Run();
        const TkdNode& node = *batch->Entries()[0];
        EXPECT_EQ(node.Status, c.status) << c.overwrite;
        // "no" saves beside the other file under "-pres2doc-a.rtf", "skip" leaves ResultText
        // empty, and "yes" replaces the other file; each case counts as status 1.
        EXPECT_EQ(node.ResultText, *c.written ? Out() + c.written : "") << c.overwrite;
        EXPECT_EQ(sw::test::readFile(Out() + "a.rtf"),
                  std::string(c.overwrite) == "yes" ? "rtf of " + In() + "a.ppt" : "another writer's")
            << c.overwrite;
    }
}
