#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "Deadline.h"
#include "SubstituteConvertor.h"

class ConvertorRun : public ConvertorFixture {
protected:
    // What releasing the chain does (every worker abandoned, then joined),
    // with the running count looked at before the workers go.
    static void ReleaseKeepingTheCount(std::unique_ptr<TkdConvertor>& chain) {
        chain->Abandon();
        for (TkdConvertor* worker = chain.get(); worker; worker = worker->Next()) worker->WaitFor();
        EXPECT_EQ(chain->RunningWorkers(), 0);
        chain.reset();
    }
};

// Many entries while the search is still adding them, on 1, 3 and 8 workers.
class ConvertorWorkers : public ConvertorFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ConvertorWorkers, EveryListedFileIsConvertedAndReportedExactlyOnce) {
    constexpr int Folders = 20, PerFolder = 100;
    for (int f = 0; f < Folders; ++f)
        for (int i = 0; i < PerFolder; ++i) File("d" + std::to_string(f) + "/f" + std::to_string(i) + ".pptx");
    project.SetValue("ThreadsCount", std::to_string(GetParam()));

    auto batch = Run();
    ASSERT_EQ(batch->Count(), Folders * PerFolder);
    EXPECT_EQ(batch->Succeeded(), batch->Count());
    EXPECT_EQ(batch->Failed(), 0);
    EXPECT_EQ(told.size(), static_cast<std::size_t>(batch->Count()));
    EXPECT_EQ(std::set<std::string>(told.begin(), told.end()).size(), told.size());
    for (TkdNode* node : batch->Entries()) {
        ASSERT_EQ(script.conversions[node->Source], 1) << node->Source;
        ASSERT_EQ(node->Status, 1);
        ASSERT_EQ(sw::test::readFile(node->ResultText), "converted " + node->Source);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, ConvertorWorkers, ::testing::Values(1, 3, 8));

TEST_F(ConvertorRun, FailuresAndSkipsEachEndWithOneResult) {
    File("a.ppt");
    File("b FAIL.ppt");
    File("c.ppt");
    tree.write("out/c.rtf", "old");
    project.SetValue("IsOverwrite", "skip");
    project.SetValue("ThreadsCount", "2");
    auto batch = Run();
    auto entries = batch->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->Status, 1);
    EXPECT_EQ(entries[1]->Status, 2);
    EXPECT_EQ(entries[1]->ResultText, "Cannot convert " + In() + "b FAIL.ppt");
    EXPECT_EQ(entries[2]->Status, 1);        // skipped: counts as done
    EXPECT_EQ(entries[2]->ResultText, "");
    EXPECT_EQ(sw::test::readFile(Out() + "c.rtf"), "old");
    EXPECT_EQ(batch->Succeeded(), 1);
    EXPECT_EQ(batch->Failed(), 1);
    EXPECT_EQ(told.size(), 3u);
}

TEST_F(ConvertorRun, AnErrorEscapingTheConversionStillGivesOneResultAndOneCall) {
    for (const char* name : {"a.ppt", "b ESCAPE.ppt", "c.ppt"}) File(name);
    auto batch = Run();
    auto entries = batch->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1]->Status, 2);
    EXPECT_EQ(entries[1]->ResultText, "Escaped: " + In() + "b ESCAPE.ppt");
    EXPECT_EQ(batch->Failures(), (Names{"Escaped: " + In() + "b ESCAPE.ppt"}));
    EXPECT_EQ(batch->Failed(), 1);
    EXPECT_EQ(entries[2]->Status, 1);  // the worker went on
    EXPECT_EQ(told, (Names{In() + "a.ppt", In() + "b ESCAPE.ppt", In() + "c.ppt"}));
}

// An entry has one outcome, counted once: an error in the owner's callback
// after a success leaves the success as it is.
TEST_F(ConvertorRun, AnErrorFromTheOwnersCallbackKeepsTheOutcomeCountedOnce) {
    for (const char* name : {"a.ppt", "b.ppt", "c.ppt"}) File(name);
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    int calls = 0;
    auto chain = TkdConvertor::CreateWorkers(batch, Out(), [&](TkdBatch&, TkdNode& node) {
        ++calls;
        if (node.Index == 1) throw std::runtime_error("Row update failed");
    });
    chain->Start();
    chain->WaitFor();
    auto entries = batch.Entries();
    EXPECT_EQ(calls, 3);                            // called once for each, never again
    EXPECT_EQ(entries[1]->Status, 1);               // the conversion's own result stands
    EXPECT_EQ(entries[1]->ResultText, Out() + "b.rtf");
    EXPECT_EQ(batch.Succeeded(), 3);
    EXPECT_EQ(batch.Failed(), 0);
    EXPECT_EQ(entries[2]->Status, 1);
}

TEST_F(ConvertorRun, AFileThatVanishesBeforeItsTurnFailsNamingIt) {
    std::string gone = File("gone.ppt");
    File("kept.ppt");
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    batch.WaitFor();
    std::filesystem::remove(gone);
    auto chain = TkdConvertor::CreateWorkers(batch, Out(), Recorder());
    chain->Start();
    chain->WaitFor();
    auto entries = batch.Entries();
    EXPECT_EQ(entries[0]->Status, 2);
    EXPECT_EQ(entries[0]->ResultText, "File not found: " + gone);
    EXPECT_EQ(entries[1]->Status, 1);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(ConvertorRun, ATargetFolderThatCannotBeMadeFailsEachFile) {
    File("sub/a.ppt");
    File("sub/b.ppt");
    tree.write("out/sub", "a file where the folder should go");
    auto batch = Run();
    for (TkdNode* node : batch->Entries()) {
        EXPECT_EQ(node->Status, 2);
        EXPECT_TRUE(node->ResultText.starts_with("Cannot write \"" + Out() + "sub/" +
                                                 std::filesystem::path(node->Source).stem().string() +
                                                 ".rtf\": cannot create the folder"))
            << node->ResultText;
    }
    EXPECT_EQ(batch->Failed(), 2);  // one failure for each file, with its own target
    EXPECT_EQ(batch->Failures().size(), 2u);
}

TEST_F(ConvertorRun, OnFinishRunsOnTheOwnersThreadOncePerWorker) {
    File("a.ppt");
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    project.SetValue("ThreadsCount", "2");
    auto chain = TkdConvertor::CreateWorkers(batch, Out(), {});
    EXPECT_THROW(chain->SetOnFinish([] {}, nullptr), std::invalid_argument);

    PumpedDispatcher dispatcher;
    std::vector<std::thread::id> finishedOn;
    std::vector<int> runningAtFinish;
    chain->SetOnFinish(
        [&] {
            finishedOn.push_back(std::this_thread::get_id());
            runningAtFinish.push_back(chain->RunningWorkers());
        },
        &dispatcher);
    chain->Start();
    ASSERT_TRUE(dispatcher.Pump(2));
    WaitForRunningWorkers(*chain);
    EXPECT_EQ(finishedOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    // Each worker raises OnFinish before it lowers the count.
    EXPECT_EQ(runningAtFinish.front(), 2);
    EXPECT_EQ(chain->RunningWorkers(), 0);
}

TEST_F(ConvertorRun, StopThenANewChainOnTheSameBatchGoesOnWhereItStopped) {
    for (int i = 0; i < 6; ++i) File("f" + std::to_string(i) + ".ppt");
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    batch.WaitFor();
    script.SetGate(false);
    project.SetValue("ThreadsCount", "2");
    auto first = TkdConvertor::CreateWorkers(batch, Out(), Recorder());
    first->Start();
    ASSERT_TRUE(script.WaitUntilAtGate(2));  // both workers hold an entry
    first->Stop();
    script.SetGate(true);
    first->WaitFor();
    first->Next()->WaitFor();
    EXPECT_EQ(told.size(), 2u);  // each finished the entry it held, and no more
    first.reset();

    auto second = TkdConvertor::CreateWorkers(batch, Out(), Recorder());
    second->Start();
    second->WaitFor();
    second->Next()->WaitFor();
    EXPECT_EQ(told.size(), 6u);
    for (TkdNode* node : batch.Entries()) EXPECT_EQ(script.conversions[node->Source], 1) << node->Source;
    EXPECT_EQ(batch.Succeeded(), 6);
}

TEST_F(ConvertorRun, StopBeforeStartEndsEveryWorkerWithoutTouchingAnEntry) {
    File("a.ppt");
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    project.SetValue("ThreadsCount", "4");
    auto chain = TkdConvertor::CreateWorkers(batch, Out(), Recorder());
    chain->Stop();
    chain->Start();
    WaitForRunningWorkers(*chain);
    EXPECT_TRUE(told.empty());
    chain->Stop();  // harmless on ended workers
    batch.WaitFor();
    EXPECT_EQ(batch.NextEntry()->Source, In() + "a.ppt");
}

TEST_F(ConvertorRun, ReleasingAChainWhileItWaitsForTheSearchReturns) {
    TkdBatch batch(project, &matcher);  // never searched: its list never completes
    project.SetValue("ThreadsCount", "3");
    auto chain = TkdConvertor::CreateWorkers(batch, Out(), Recorder());
    chain->Start();
    // One waits for the list to grow; the others wait their turn to be handed an entry.
    ASSERT_TRUE(sw::test::PollUntil([&] { return batch.Waiting() == 1; }));
    ReleaseKeepingTheCount(chain);
}

// deck.ppt and deck.pptx, or two sub-folders flattened into one target, name
// one target: the first in list order keeps it, whatever the number of
// workers, the second takes the name beside it, and a third fails naming the
// source that has that one, instead of overwriting anything.
class ConvertorSameTarget : public ConvertorFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ConvertorSameTarget, SourcesInListOrderTakeTheTargetThenTheNameBesideIt) {
    constexpr int Decks = 40;
    for (int i = 0; i < Decks; ++i) {
        const std::string name = "deck" + std::to_string(i);
        File(name + ".ppt");
        File(name + ".pptx");
        File("x/" + name + ".pptm");  // flattened below
    }
    project.SetValue("ThreadsCount", std::to_string(GetParam()));
    project.SetValue("KeepTargetSubdirs", "0");
    tree.write("out/deck0.rtf", "from an earlier run");  // still follows the overwrite rule (Yes)

    auto batch = Run();
    ASSERT_EQ(batch->Count(), 3 * Decks);
    EXPECT_EQ(batch->Succeeded(), 2 * Decks);
    EXPECT_EQ(batch->Failed(), Decks);
    const auto entries = batch->Entries();
    const auto entry = [&](const std::string& source) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](TkdNode* n) { return n->Source == source; });
        return it == entries.end() ? nullptr : *it;
    };
    for (int i = 0; i < Decks; ++i) {
        const std::string name = "deck" + std::to_string(i);
        const std::string first = In() + name + ".ppt", second = In() + name + ".pptx";
        const std::string third = In() + "x/" + name + ".pptm";
        EXPECT_EQ(sw::test::readFile(Out() + name + ".rtf"), "converted " + first);
        EXPECT_EQ(sw::test::readFile(Out() + "-pres2doc-" + name + ".rtf"), "converted " + second);
        ASSERT_NE(entry(second), nullptr);
        EXPECT_EQ(entry(second)->ResultText, Out() + "-pres2doc-" + name + ".rtf");
        ASSERT_NE(entry(third), nullptr);
        EXPECT_EQ(entry(third)->Status, 2) << third;
        EXPECT_EQ(entry(third)->ResultText, "same target as \"" + second + "\", converted in this run") << third;
        EXPECT_EQ(script.conversions[third], 0) << third;
    }
    EXPECT_EQ(told.size(), static_cast<std::size_t>(3 * Decks));
}

INSTANTIATE_TEST_SUITE_P(Workers, ConvertorSameTarget, ::testing::Values(1, 4, 8));

// IsOverwrite=No never replaces a file from before the run, the names beside
// a target included: it takes the first name that is neither on disk nor
// claimed by another source of the run.
TEST_F(ConvertorRun, IsOverwriteNoTakesTheFirstFreeNameBesideTheTarget) {
    File("a.ppt");
    File("-pres2doc-a.ppt");  // listed first: claims "-pres2doc-a.rtf" as its own name
    File("b.ppt");
    tree.write("out/a.rtf", "old a");
    tree.write("out/b.rtf", "old b");
    tree.write("out/-pres2doc-b.rtf", "old beside b");
    project.SetValue("IsOverwrite", "No");
    auto batch = Run("*.ppt", false);
    const auto entries = batch->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->Source, In() + "-pres2doc-a.ppt");
    EXPECT_EQ(entries[0]->ResultText, Out() + "-pres2doc-a.rtf");
    EXPECT_EQ(entries[1]->ResultText, Out() + "-pres2doc-2-a.rtf");
    EXPECT_EQ(entries[2]->ResultText, Out() + "-pres2doc-2-b.rtf");
    EXPECT_EQ(batch->Succeeded(), 3);
    EXPECT_EQ(sw::test::readFile(Out() + "a.rtf"), "old a");
    EXPECT_EQ(sw::test::readFile(Out() + "b.rtf"), "old b");
    EXPECT_EQ(sw::test::readFile(Out() + "-pres2doc-b.rtf"), "old beside b");
    EXPECT_EQ(sw::test::readFile(Out() + "-pres2doc-2-b.rtf"), "converted " + In() + "b.ppt");
}

// A chain is built, started, stopped and released by loops: a long one
// needs no deep stack, and the count is capped. How many of the 256 threads
// the machine lets a process make (ulimit -u, a container's pids limit) is
// not this test's business: the run holds for any number from 1 up, as the
// workers whose threads could not be made leave the job to the others.
TEST_F(ConvertorRun, ALongChainIsHandledWithoutRecursionAndTheCountIsCapped) {
    for (int i = 0; i < 300; ++i) File("f" + std::to_string(i) + ".ppt");
    project.SetValue("ThreadsCount", "100000");
    EXPECT_EQ(project.ThreadsCount(), 256);
    auto batch = Run("*.ppt", false);
    EXPECT_EQ(batch->Succeeded(), 300);
    EXPECT_EQ(script.factoryCalls, 256);

    TkdBatch idle(project, &matcher);  // never searched: every worker waits
    auto chain = TkdConvertor::CreateWorkers(idle, Out(), {});
    int length = 0;
    for (TkdConvertor* w = chain.get(); w; w = w->Next()) ++length;
    EXPECT_EQ(length, 256);
    const int started = chain->Start();
    EXPECT_GE(started, 1);
    EXPECT_LE(started, 256);
    EXPECT_EQ(chain->RunningWorkers(), started);  // none can end: the list never completes
    chain->Stop();
    ReleaseKeepingTheCount(chain);
}

// An ending worker waits for its OnFinish on the owner's thread; releasing
// the chain on that thread at exactly that moment must neither deadlock nor
// run the handler of an owner that let the chain go.
TEST_F(ConvertorRun, ReleasingTheChainWhileAWorkerWaitsForOnFinishReturns) {
    File("a.ppt");
    TkdBatch batch(project, &matcher);
    batch.StartSearch(In() + "*.ppt", Out(), false);
    project.SetValue("ThreadsCount", "3");
    auto chain = TkdConvertor::CreateWorkers(batch, Out(), {});
    PumpedDispatcher dispatcher;
    std::atomic<int> finished{0};
    chain->SetOnFinish([&] { ++finished; }, &dispatcher);
    chain->Start();
    ASSERT_TRUE(dispatcher.WaitForPosted(3));  // every worker waits for the owner's thread
    ReleaseKeepingTheCount(chain);  // ... which releases the chain instead
    ASSERT_TRUE(dispatcher.Pump(3));  // the posted calls run later, and do nothing
    EXPECT_EQ(finished.load(), 0);
}
