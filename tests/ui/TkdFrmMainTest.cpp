// The main window on Qt's offscreen platform, with the program's own
// converter and engine over small decks, and dialogs answered by the test.
#include <QSignalSpy>
#include <QTest>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "Deadline.h"
#include "WindowFixture.h"
#include "engine/BuiltinPowerPoint.h"
#include "engine/TkdPRES2DOC.h"
#include "platform/TextFile.h"
#include "search/TkdBatch.h"
#include "search/TkdNode.h"
#include "support/TkdInfo.h"
#include "ui/TkdFrmMain.h"

using State = TkdFrmMain::RunState;

namespace {

// Where conversions wait, so that a test knows which file each worker holds
// when it pauses, stops or closes: the first `passFreely` go through, every
// later one waits until the gate is opened or its worker is asked to stop
// (then it finishes the file in hand, as a worker does). The wait limit
// opens it too, so a test that never does fails instead of hanging.
struct Gate {
    explicit Gate(int passFreely) : passFreely(passFreely) {}

    void Pass(const TkdWorkBase& worker) {
        std::unique_lock guard(lock);
        if (++arrived <= passFreely || open) return;
        ++held;
        changed.notify_all();
        const auto deadline = std::chrono::steady_clock::now() + sw::test::WaitLimit;
        // The stop request is a flag, not a notification: look at it often.
        while (!open && !worker.Terminated() && std::chrono::steady_clock::now() < deadline)
            changed.wait_for(guard, std::chrono::milliseconds(1));
    }
    // True once `count` conversions wait at the gate (or have waited there).
    bool WaitUntilHeld(int count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, sw::test::WaitLimit, [&] { return held >= count; });
    }
    void Open() {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }

    const int passFreely;
    std::mutex lock;
    std::condition_variable changed;
    int arrived = 0, held = 0;
    bool open = false;
};

// The program's converter, with every conversion passing the gate first.
class GatedPRES2DOC : public TkdPRES2DOC {
public:
    using TkdPRES2DOC::TkdPRES2DOC;
    Gate* gate = nullptr;

protected:
    void ConvertFile(TkdBatch& Batch, TkdNode& Node) override {
        gate->Pass(*this);
        TkdPRES2DOC::ConvertFile(Batch, Node);
    }
};

// Every worker the window makes from now on converts through `gate`.
void ConvertThrough(Window& w, Gate& gate) {
    w.project->ConvertorClass = [&gate](TkdBatch& batch, int count, const TkdEntryCallback& onConverted) {
        auto worker = TkdConvertor::Create<GatedPRES2DOC>(batch, count, onConverted);
        static_cast<GatedPRES2DOC&>(*worker).gate = &gate;
        return worker;
    };
}

}  // namespace

class TkdFrmMainTest : public QObject {
    Q_OBJECT
private slots:
    void statesAndButtonsThroughAWholeRun() {
        Window w;
        w.Decks(5);
        w.tmp.write("in/broken.pptx", "not a presentation");
        w.SourceAndTarget();
        QCOMPARE(w.window->State(), State::Idle);
        QCOMPARE(w.window->bCreate->text(), QString("&Convert"));
        QVERIFY(w.window->bSearchConvert->isHidden());
        w.window->aConvertExecute();
        QCOMPARE(w.window->State(), State::Running);
        QCOMPARE(w.window->bCreate->text(), QString("Pause"));
        QCOMPARE(w.window->bSearchConvert->text(), QString("Sto&p"));
        QVERIFY(!w.window->aSearch->isEnabled());
        QVERIFY(!w.window->aNew->isEnabled());  // no new project while workers read the options
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.window->bCreate->text(), QString("&Convert"));
        QVERIFY(w.window->aSearch->isEnabled());
        QCOMPARE(w.Rows(), 6);
        int converted = 0, failed = 0;
        for (int i = 0; i < 6; ++i) (w.Image(i) == 1 ? converted : failed) += 1;
        QCOMPARE(converted, 5);
        QCOMPARE(failed, 1);
        QCOMPARE(w.info.StoreValue("A"), std::string("6"));
        QCOMPARE(w.opened.size(), std::size_t(1));  // the failure report
    }

    // A run whose workers cannot be made ends as every run ends, with the
    // reason: the window does not stay Running with nothing to end it.
    void aRunThatCannotStartEndsWithItsReason() {
        Window w;
        w.Decks(2);
        w.project->ConvertorClass = nullptr;
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.opened.size(), std::size_t(1));  // the error page, with the reason
        QVERIFY(sw::test::readFile(w.opened[0]).find("No converter class is set") != std::string::npos);
        QVERIFY(w.window->aSearch->isEnabled());
    }

    void pauseThenConvertGoesOnWithoutANewSearch() {
        Window w("ThreadsCount=1");
        w.project->SetOptionsText("ThreadsCount=1");
        Gate gate(2);
        ConvertThrough(w, gate);
        w.Decks(40);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(gate.WaitUntilHeld(1));  // two converted, the worker holds the third
        w.window->aPauseExecute();
        QCOMPARE(w.window->State(), State::Ending);
        QVERIFY(!w.window->bCreate->isEnabled());
        QVERIFY(w.WaitIdle());
        const QStringList resultsAtPause = w.Column(2);
        QCOMPARE(resultsAtPause.filter("talk").size(), 3);  // the file in hand was finished, and no more
        gate.Open();
        w.tmp.write("in/zz-new.pptx", sw::test::exampleTalkPptx());  // a new search would list it
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.Rows(), 40);  // the same list: no new search
        QCOMPARE(w.Column(2).filter("talk").size(), 40);
        for (int i = 0; i < resultsAtPause.size(); ++i)
            if (!resultsAtPause[i].isEmpty()) QCOMPARE(w.Column(2)[i], resultsAtPause[i]);
    }

    void stopThenConvertSearchesAgain() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=1");
        Gate gate(1);
        ConvertThrough(w, gate);
        w.Decks(40);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(gate.WaitUntilHeld(1));  // one converted, the worker holds the second
        w.window->aStopExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.Column(2).filter("talk").size(), 2);  // stopped in the middle of the list
        gate.Open();
        w.tmp.write("in/zz-new.pptx", sw::test::exampleTalkPptx());  // only a new search lists it
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.Rows(), 41);
    }

    // Convert works on what the fields say: a list made from another source
    // is made again, never converted into the new target; and Return in the
    // source field during a run starts no search that would drop the run.
    void convertAfterTheSourceChangedSearchesAgain() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=1");
        w.Decks(3, "in/a/");
        w.Decks(2, "in/b/");
        w.window->eSource->setText(QString::fromStdString(w.In() + "a/*.ppt?"));
        w.window->eTarget->setText(QString::fromStdString(w.Out()));
        w.window->aSearchExecute();
        QVERIFY(w.Wait([&] { return w.Rows() == 3; }));
        w.window->eSource->setText(QString::fromStdString(w.In() + "b/*.ppt?"));
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.Rows(), 2);
        QCOMPARE(w.Column(1).filter("/in/b/").size(), 2);

        w.window->eSource->setText(QString::fromStdString(w.tmp.dir() + "missing/*.ppt?"));
        w.window->aConvertExecute();
        QCOMPARE(w.window->State(), TkdFrmMain::RunState::Idle);  // refused: nothing old converted again
        QVERIFY(w.window->statusText->text().contains("missing/\" does not exist"));

        Gate gate(0);
        ConvertThrough(w, gate);
        w.window->eSource->setText(QString::fromStdString(w.In() + "a/*.ppt?"));
        w.window->aConvertExecute();
        QVERIFY(gate.WaitUntilHeld(1));
        emit w.window->eSource->returnPressed();  // a new search now would abandon the worker
        QCOMPARE(w.window->State(), State::Running);
        gate.Open();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.Column(2).filter(".rtf").size(), 3);
    }

    // The workers read the options as they were when the run started.
    void aRunReadsTheOptionsAsTheyWereWhenItStarted() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=1\r\nIsOverwrite=yes");
        Gate gate(0);
        ConvertThrough(w, gate);
        w.Decks(3);
        for (int i = 0; i < 3; ++i) w.tmp.write("out/talk" + std::to_string(i) + ".rtf", "old");
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(gate.WaitUntilHeld(1));
        w.project->SetValue("IsOverwrite", "skip");  // as Config or an opened project would
        gate.Open();
        QVERIFY(w.WaitIdle());
        for (int i = 0; i < 3; ++i)
            QVERIFY(sw::test::readFile(w.Out() + "talk" + std::to_string(i) + ".rtf").starts_with("{\\rtf1"));
    }

    void threeWorkersGiveOneEndOfRun() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=3");
        w.Decks(12);
        w.tmp.write("in/broken.pptx", "x");
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCoreApplication::sendPostedEvents();  // whatever the workers posted has arrived
        QCOMPARE(w.info.StoreValue("C"), std::string("1"));
        QCOMPARE(w.info.StoreValue("A"), std::string("13"));  // counted once, not once per worker
        QCOMPARE(w.opened.size(), std::size_t(1));
    }

    void titleWithAndWithoutAProjectFile() {
        Window w("Source=/x/*.ppt?");  // options of the command line: no project file
        QCOMPARE(w.window->windowTitle(), QString("Slidewright Converter - None"));
        w.dialogs.saveAs = w.tmp.dir() + "job.batch-pres2doc";
        w.window->aSaveAsExecute();
        QCOMPARE(w.window->windowTitle(), QString::fromStdString("Slidewright Converter - " + w.tmp.dir() + "job.batch-pres2doc"));
    }

    void recentMenuDisablesAMissingFile() {
        Window w;
        const std::string kept = w.tmp.write("R&D kept.batch-pres2doc", "Source=/x\r\n").string();
        w.project->RecentProjects = {kept, w.tmp.dir() + "deleted.batch-pres2doc"};
        w.window->pm2Popup();
        const auto items = w.window->pm2->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->iconText(), QString::fromStdString(kept));  // "&" shown as itself
        QVERIFY(items[0]->isEnabled());
        QVERIFY(!items[1]->isEnabled());
    }

    // Nothing reads a web address: the window says so and lists nothing.
    void aWebSourceIsRefusedWithAWord() {
        Window w;
        w.window->eSource->setText("http://example.org/deck.pptx");
        w.window->aSearchExecute();
        QCOMPARE(w.Rows(), 0);
        QCOMPARE(w.window->statusText->text(),
                 QString("Web addresses are not read; download the files first (Source=http://example.org/deck.pptx)"));
    }

    void targetCheckCutsBackAndNeverHangs() {
        Window w;
        w.Decks(1);
        const std::string existing = w.tmp.write("out/a.rtf", "x").string();
        const struct { std::string typed, shown; bool runs; } cases[] = {
            {w.Out() + "?", w.Out(), true},
            {w.Out() + "sub/*.rtf", w.Out() + "sub/", true},
            {existing, w.Out(), true},
            {"abc?", "", false},  // nothing usable is left: no run, no hang
        };
        for (const auto& c : cases) {
            w.window->eSource->setText(QString::fromStdString(w.In() + "*.ppt?"));
            w.window->eTarget->setText(QString::fromStdString(c.typed));
            w.window->aConvertExecute();
            QCOMPARE(w.window->State() != State::Idle, c.runs);
            QVERIFY(w.WaitIdle());
            std::string shown = c.shown;
            if (!shown.empty() && shown.back() != '/') shown += '/';
            QCOMPARE(w.window->eTarget->text().toStdString(), shown);
        }
    }

    void exportWritesOneLinePerRowWithCrLf() {
        Window w;
        w.Decks(2);
        w.tmp.write("in/broken.pptx", "x");
        const std::string file = w.tmp.dir() + "list.log";
        w.window->SaveList(file);
        QCOMPARE(sw::test::readFile(file), std::string());  // an empty list, an empty file
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        w.dialogs.saveAs = file;
        w.window->ExportList1Click();
        const std::string text = sw::test::readFile(file);
        const auto lines = sw::platform::SplitLines(text);
        QCOMPARE(lines.size(), std::size_t(3));
        QVERIFY(text.ends_with("\r\n"));
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 3);
        QVERIFY(lines[0] == "[Failure] => " + w.In() + "broken.pptx => \"" + w.In() +
                                "broken.pptx\" is not a presentation: it is neither a package nor a compound document");
        QVERIFY(lines[1] == "[Success] => " + w.In() + "talk0.pptx => " + w.Out() + "talk0.rtf");
    }

    void anEntryFinishedBeforeItsRowWasAddedGetsOneRow() {
        Window w;
        w.Decks(1);
        w.SourceAndTarget();
        w.window->aSearchExecute();
        QVERIFY(w.Wait([&] { return w.window->Batch()->IsFinished(); }));
        TkdNode late;
        late.Index = 3;
        late.Status = 1;
        late.Source = "/in/late.pptx";
        late.ResultText = "/out/late.rtf";
        w.window->ItemConverted(*w.window->Batch(), late);  // before its own report
        w.window->ItemAdded(*w.window->Batch(), late);
        QCoreApplication::sendPostedEvents();  // the search's report and both of these
        QCOMPARE(w.Rows(), 4);
        QCOMPARE(w.Cell(3, 1), QString("/in/late.pptx"));
        QCOMPARE(w.Cell(3, 2), QString("/out/late.rtf"));
        QCOMPARE(w.Image(3), 1);
    }

    void runAndCloseConvertsOnFirstShowWritesTheLogAndCloses() {
        Window w0;  // decks in a folder of their own
        w0.Decks(3);
        Window w("Source=" + w0.In() + "*.ppt?\r\nTarget=" + w0.Out() + "\r\nRunAndClose=1\r\nLogFile=" + w0.tmp.dir() + "run.log");
        w.window->show();
        QVERIFY(w.Wait([&] { return !w.window->isVisible(); }));
        const auto log = sw::platform::SplitLines(sw::test::readFile(w0.tmp.dir() + "run.log"));
        QCOMPARE(log.size(), std::size_t(3));
        for (const auto& line : log) QVERIFY(line.starts_with("[Success] => "));
    }

    void daemonRepeatsOnATimerUntilStopAndKeepsTheWindowOpen() {
        constexpr int interval = 50;
        Window w;
        w.Decks(2);
        w.project->SetOptionsText("Daemon=" + std::to_string(interval) + "\r\nLogFile=" + w.tmp.dir() + "run.log");
        w.SourceAndTarget();
        w.window->show();  // the first run starts by itself
        // A second run starts by itself after the interval.
        QVERIFY(w.Wait([&] { return w.info.StoreValue("C") == "2"; }));
        w.window->aStopExecute();
        QVERIFY(w.WaitIdle());
        const std::string runs = w.info.StoreValue("C");
        // Timers fire in the order they fall due: once one started now, four
        // intervals long, has fired, a repeat left armed would have fired first.
        QTimer later;
        later.setSingleShot(true);
        later.start(4 * interval);
        QVERIFY(w.Wait([&] { return !later.isActive(); }));
        QCOMPARE(w.info.StoreValue("C"), runs);  // no more runs after Stop
        QVERIFY(w.window->isVisible());          // Stop ends the repeating, not the window
    }

    void closingTheWindowDuringARunEndsItsWorkersFirst() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=2");
        Gate gate(0);
        ConvertThrough(w, gate);
        w.Decks(60);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(gate.WaitUntilHeld(2));  // each worker holds a file
        w.window->close();               // asks them to stop and waits for them
        QCOMPARE(w.window->State(), State::Idle);
        std::size_t written = 0;
        for (const auto& file : std::filesystem::directory_iterator(w.Out())) written += file.path().extension() == ".rtf";
        QCOMPARE(written, std::size_t(2));  // each finished the file in hand, and took no other
        w.window.reset();  // the list goes only after its workers: nothing may touch it later
        QCoreApplication::sendPostedEvents();  // reports still posted to the window go with it
    }
};

QTEST_MAIN(TkdFrmMainTest)
#include "TkdFrmMainTest.moc"
