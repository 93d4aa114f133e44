#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <new>
#include <set>

#include "AllocationFailures.h"
#include "ExampleDecks.h"
#include "ProjectFixture.h"
#include "app/TkdMain.h"
#include "engine/BuiltinPowerPoint.h"
#include "engine/TkdConvertor.h"
#include "engine/TkdPRES2DOC.h"
#include "platform/LineLog.h"
#include "platform/TextFile.h"
#include "platform/automation/Variant.h"
#include "project/TkdOptions.h"
#include "search/TkdBatch.h"
#include "support/TkdInfo.h"

namespace {

using sw::test::FailingAllocation;

// The program's converter, on a worker thread whose allocations count: the
// failure lands somewhere in the worker's path (conversion, engine, zip
// reader, outcome, log line), never in the test's own bookkeeping.
class CountedConverter : public TkdPRES2DOC {
public:
    using TkdPRES2DOC::TkdPRES2DOC;

protected:
    TkdNode* TakeEntry(const std::atomic<bool>* Abandon) override {
        sw::test::CountThisThread();
        return TkdPRES2DOC::TakeEntry(Abandon);
    }
};

struct OomRun : sw::test::ProjectFixture {
    TkdInfo info{*app, Files(), [](const std::string&) {}};

    OomRun() {
        sw::engine::RegisterBuiltinPowerPoint();
        project->ConvertorClass = &TkdConvertor::Create<CountedConverter>;
        info.Project = project.get();
        project->SetOptionsText("Source=" + In() + "*.ppt?\nTarget=" + Out() + "\nThreadsCount=1\nLogFile=" +
                                tmp.dir() + "run.log\nIsOverwrite=Yes");
    }
    struct Outcome {
        std::vector<std::string> log;
        int succeeded = 0, failed = 0, listed = 0;
    };
    Outcome Convert() {
        std::filesystem::remove_all(Out());
        TkdMain main{*project, info};
        main.Matcher = &matcher;
        main.Warn = [](const std::string&) {};
        main.Run();
        return {sw::platform::SplitLines(sw::test::readFile(tmp.dir() + "run.log")), main.Batch->Succeeded(),
                main.Batch->Failed(), main.Batch->Count()};
    }
};

}  // namespace

// Memory runs out at each allocation of a worker in turn, one run each, from
// the first to past the last: every run ends, every file has exactly one log
// line, a file either converts to exactly what it gives with memory to spare
// or fails saying that memory ran out (never "damaged", never a success
// without its formatting), and the counts agree with the log.
TEST(OutOfMemory, EveryAllocationOfAWorkerFailingInTurnCostsOnlyThatFile) {
    OomRun r;
    const std::map<std::string, std::string> decks = {
        {r.In() + "talk.pptx", sw::test::exampleTalkPptx()},
        {r.In() + "old.ppt", sw::test::examplePpt()},
        {r.In() + "broken.pptx", "PK\x03\x04 not a whole package"},
    };
    for (const auto& [path, bytes] : decks) r.tmp.write(path.substr(r.tmp.dir().size()), bytes);

    // With memory to spare.
    const auto sound = r.Convert();
    std::map<std::string, std::string> expected;  // source -> its line
    std::map<std::string, std::string> rtf;       // target -> its content
    for (const auto& line : sound.log) {
        const auto cut = line.find(" => ", 11);
        expected[line.substr(11, cut - 11)] = line;
        if (line.starts_with("Success => ")) {
            const std::string target = line.substr(cut + 4);
            rtf[target] = sw::test::readFile(target);
        }
    }
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(rtf.size(), 2u);

#ifdef SW_SANITIZED
    const std::uint64_t step = 7;  // a sanitized run takes many times as long: every 7th allocation
#else
    const std::uint64_t step = 1;
#endif
    std::uint64_t n = 1;
    int outOfMemory = 0;
    for (;; n += step) {
        OomRun::Outcome outcome;
        bool failed;
        {
            FailingAllocation failure(n);
            outcome = r.Convert();
            failed = sw::test::AllocationFailed();
        }
        if (!failed) break;  // the work no longer reaches allocation n
        SCOPED_TRACE("allocation " + std::to_string(n));
        ASSERT_EQ(outcome.listed, 3);
        ASSERT_EQ(outcome.log.size(), 3u);
        int successes = 0;
        std::set<std::string> logged;
        for (const auto& line : outcome.log) {
            const auto cut = line.find(" => ", 11);
            ASSERT_NE(cut, std::string::npos) << line;
            const std::string source = line.substr(11, cut - 11), result = line.substr(cut + 4);
            logged.insert(source);
            if (line == expected.at(source)) {
                if (line.starts_with("Success => ")) {
                    ++successes;
                    EXPECT_EQ(sw::test::readFile(result), rtf.at(result)) << "a success is the whole outline";
                }
                continue;
            }
            ++outOfMemory;
            EXPECT_TRUE(line == "Failure => " + source + " => Not enough memory to convert \"" + source + "\"" ||
                        line == "Failure => " + source + " => Out of memory")
                << line;
        }
        EXPECT_EQ(logged.size(), 3u);
        EXPECT_EQ(outcome.succeeded, successes);
        EXPECT_EQ(outcome.succeeded + outcome.failed, 3);
        if (HasFatalFailure()) break;
    }
    EXPECT_GT(n, 100u) << "the walk reached the worker's allocations";
    EXPECT_GT(outOfMemory, 0) << "some runs ran out of memory in a conversion";
}

// The log line of a file finished when memory has run out: adding it takes
// no memory at all.
TEST(OutOfMemory, ALogLineIsAddedWithoutAllocating) {
    sw::test::TempDir tmp;
    sw::platform::LineLog log;
    log.Open(tmp.dir() + "run.log");
    sw::test::CountThisThread();
    {
        FailingAllocation failure(1);
        log.Add("Success => /in/a.pptx => /out/a.rtf");
        log.AddPieces({{"Failure", false}, {" => ", false}, {"/in/b\n.pptx", true}, {" => ", false}, {"Out of memory", true}});
        EXPECT_FALSE(sw::test::AllocationFailed());
    }
    sw::test::CountThisThread(false);
    log.Close();
    EXPECT_EQ(sw::test::readFile(tmp.dir() + "run.log"),
              "Success => /in/a.pptx => /out/a.rtf\r\nFailure => /in/b\\n.pptx => Out of memory\r\n");
}

// A failure reported when memory runs out is counted; its message is either
// kept whole or left out, and a later report of it keeps it.
TEST(OutOfMemory, AFailureIsCountedWhenItsMessageCannotBeKept) {
    TkdOptions options;
    TkdBatch batch(options, nullptr);
    batch.ReportFailure("first");
    const std::string message(100, 'm');  // longer than a short string: copying it allocates
    int reports = 1;
    for (std::uint64_t n = 1; n < 100; ++n) {
        sw::test::CountThisThread();
        bool failed;
        {
            FailingAllocation failure(n);
            batch.ReportFailure(message);
            failed = sw::test::AllocationFailed();
        }
        sw::test::CountThisThread(false);
        ++reports;
        EXPECT_EQ(batch.Failed(), reports);
        if (!failed) break;
        EXPECT_EQ(batch.Failures(), std::vector<std::string>{"first"}) << "allocation " << n << " failed";
    }
    EXPECT_EQ(batch.Failures(), (std::vector<std::string>{"first", message}));
    batch.ReportFailure(std::string(100, 'M'));
    EXPECT_EQ(batch.Failed(), reports + 1);
    EXPECT_EQ(batch.Failures().size(), 2u);
}

// A value copied when memory runs out: the copy fails cleanly, and the value
// assigned to keeps what it held.
TEST(OutOfMemory, AValueThatCannotBeCopiedLeavesNothingHalfMade) {
    using sw::automation::Variant;
    const Variant text(std::string(200, 'x'));
    Variant kept(std::string(100, 'k'));
    sw::test::CountThisThread();
    for (std::uint64_t n = 1; n <= 3; ++n) {
        FailingAllocation failure(n);
        try {
            std::vector<Variant> args{text, Variant(7)};
            Variant copy = text;
            kept = text;
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(kept.AsString() == std::string(100, 'k') || kept.AsString() == std::string(200, 'x'));
        }
    }
    sw::test::CountThisThread(false);
    EXPECT_EQ(text.AsString(), std::string(200, 'x'));
}
