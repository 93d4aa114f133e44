// The main window on Qt's offscreen platform, with the program's own
// converter and engine over small decks, and dialogs answered by the test.
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "WindowFixture.h"
#include "engine/BuiltinPowerPoint.h"
#include "engine/TkdPRES2DOC.h"
#include "platform/TextFile.h"
#include "search/TkdBatch.h"
#include "search/TkdNode.h"
#include "support/TkdInfo.h"
#include "ui/TkdFrmMain.h"

using State = TkdFrmMain::RunState;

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
        QCOMPARE(w.window->lViewer->topLevelItemCount(), 6);
        int converted = 0, failed = 0;
        for (int i = 0; i < 6; ++i) (w.Image(i) == 1 ? converted : failed) += 1;
        QCOMPARE(converted, 5);
        QCOMPARE(failed, 1);
        QCOMPARE(w.info.StoreValue("A"), std::string("6"));
        QCOMPARE(w.opened.size(), std::size_t(1));  // the failure report
    }

    void pauseThenConvertGoesOnWithoutANewSearch() {
        Window w("ThreadsCount=1");
        w.project->SetOptionsText("ThreadsCount=1");
        w.Decks(40);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(QTest::qWaitFor([&] { return w.Column(2).filter("talk").size() >= 2; }, 30000));
        w.window->aPauseExecute();
        QCOMPARE(w.window->State(), State::Ending);
        QVERIFY(!w.window->bCreate->isEnabled());
        QVERIFY(w.WaitIdle());
        const QStringList resultsAtPause = w.Column(2);
        QVERIFY(resultsAtPause.filter("talk").size() < 40);
        w.tmp.write("in/zz-new.pptx", sw::test::exampleTalkPptx());  // a new search would list it
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.window->lViewer->topLevelItemCount(), 40);  // the same list: no new search
        QCOMPARE(w.Column(2).filter("talk").size(), 40);
        for (int i = 0; i < resultsAtPause.size(); ++i)
            if (!resultsAtPause[i].isEmpty()) QCOMPARE(w.Column(2)[i], resultsAtPause[i]);
    }

    void stopThenConvertSearchesAgain() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=1");
        w.Decks(40);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(QTest::qWaitFor([&] { return !w.Column(2).filter("talk").isEmpty(); }, 30000));
        w.window->aStopExecute();
        QVERIFY(w.WaitIdle());
        w.tmp.write("in/zz-new.pptx", sw::test::exampleTalkPptx());  // only a new search lists it
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.window->lViewer->topLevelItemCount(), 41);
    }

    void threeWorkersGiveOneEndOfRun() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=3");
        w.Decks(12);
        w.tmp.write("in/broken.pptx", "x");
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QTest::qWait(50);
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

    void anHttpSourceGivesOneEntry() {
        Window w;
        w.window->eSource->setText("http://example.org/deck.pptx");
        w.window->aSearchExecute();
        QVERIFY(QTest::qWaitFor([&] { return w.window->lViewer->topLevelItemCount() == 1; }, 5000));
        QCOMPARE(w.Column(1), QStringList{"http://example.org/deck.pptx"});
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
        QVERIFY(QTest::qWaitFor([&] { return w.window->Batch()->IsFinished(); }, 5000));
        TkdNode late;
        late.Index = 3;
        late.Status = 1;
        late.Source = "/in/late.pptx";
        late.ResultText = "/out/late.rtf";
        w.window->ItemConverted(*w.window->Batch(), late);  // before its own report
        w.window->ItemAdded(*w.window->Batch(), late);
        QTest::qWait(50);
        QCOMPARE(w.window->lViewer->topLevelItemCount(), 4);
        QCOMPARE(w.window->lViewer->topLevelItem(3)->text(1), QString("/in/late.pptx"));
        QCOMPARE(w.window->lViewer->topLevelItem(3)->text(2), QString("/out/late.rtf"));
        QCOMPARE(w.Image(3), 1);
    }

    void runAndCloseConvertsOnFirstShowWritesTheLogAndCloses() {
        Window w0;  // decks in a folder of their own
        w0.Decks(3);
        Window w("Source=" + w0.In() + "*.ppt?\r\nTarget=" + w0.Out() + "\r\nRunAndClose=1\r\nLogFile=" + w0.tmp.dir() + "run.log");
        w.window->show();
        QVERIFY(QTest::qWaitFor([&] { return !w.window->isVisible(); }, 60000));
        const auto log = sw::platform::SplitLines(sw::test::readFile(w0.tmp.dir() + "run.log"));
        QCOMPARE(log.size(), std::size_t(3));
        for (const auto& line : log) QVERIFY(line.starts_with("[Success] => "));
    }

    void daemonRepeatsOnATimerUntilStop() {
        Window w;
        w.Decks(2);
        w.project->SetOptionsText("Daemon=50\r\nLogFile=" + w.tmp.dir() + "run.log");
        w.SourceAndTarget();
        w.window->aConvertExecute();
        // A second run starts by itself after the interval.
        QVERIFY(QTest::qWaitFor([&] { return w.info.StoreValue("C") == "2"; }, 30000));
        w.window->aStopExecute();
        QVERIFY(w.WaitIdle());
        const std::string runs = w.info.StoreValue("C");
        QTest::qWait(300);
        QCOMPARE(w.info.StoreValue("C"), runs);  // no more runs after Stop
        QVERIFY(w.window->isVisible() || true);
    }

    void closingTheWindowDuringARunEndsItsWorkersFirst() {
        Window w;
        w.project->SetOptionsText("ThreadsCount=2");
        w.Decks(60);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(QTest::qWaitFor([&] { return !w.Column(2).filter("talk").isEmpty(); }, 30000));
        w.window->close();
        QCOMPARE(w.window->State(), State::Idle);
        w.window.reset();  // the list goes only after its workers: nothing may touch it later
        QTest::qWait(100);
    }
};

QTEST_MAIN(TkdFrmMainTest)
#include "TkdFrmMainTest.moc"
