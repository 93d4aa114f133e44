// The main window as a desktop user meets it, on Qt's offscreen platform:
// failed saves shown, the status bar's word on searches and runs, the
// keyboard, buttons that keep their place, the first size on a small
// screen, and "open this" through the program's one opener.
#include <QDragMoveEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "Deadline.h"
#include "WindowFixture.h"
#include "platform/TextFile.h"
#include "search/TkdBatch.h"
#include "ui/TkdFrmBase.h"
#include "ui/WindowRoad.h"

using State = TkdFrmMain::RunState;

namespace {

// The window shown and active, so that its shortcuts and accelerators work.
struct Active : Window {
    explicit Active(const std::string& options = "") : Window(options) {
        window->show();
        window->activateWindow();
        ok = QTest::qWaitForWindowActive(window.get());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window.get(), key, modifiers);
    }
    QString Status() const { return window->statusText->text(); }
    bool ok = false;
};

// Holds every conversion until opened (or the wait limit), so that a test
// can look at the window during a run.
struct Hold {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int held = 0;
    void Pass() {
        std::unique_lock guard(lock);
        ++held;
        changed.notify_all();
        changed.wait_for(guard, sw::test::WaitLimit, [&] { return open; });
    }
    bool WaitHeld() {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, sw::test::WaitLimit, [&] { return held > 0; });
    }
    void Open() {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
};

class HeldPRES2DOC : public TkdPRES2DOC {
public:
    using TkdPRES2DOC::TkdPRES2DOC;
    Hold* hold = nullptr;

protected:
    void ConvertFile(TkdBatch& Batch, TkdNode& Node) override {
        hold->Pass();
        TkdPRES2DOC::ConvertFile(Batch, Node);
    }
};

void ConvertHeld(Window& w, Hold& hold) {
    w.project->ConvertorClass = [&hold](TkdBatch& batch, int count, const TkdEntryCallback& onConverted) {
        auto worker = TkdConvertor::Create<HeldPRES2DOC>(batch, count, onConverted);
        static_cast<HeldPRES2DOC&>(*worker).hold = &hold;
        return worker;
    };
}

}  // namespace

class WindowUseTest : public QObject {
    Q_OBJECT
private slots:
    // A save that fails says so, naming the file and the cause, and Save
    // goes on writing the file the title names.
    void aFailedSaveIsShownAndSaveKeepsItsFile() {
        Active w;
        QVERIFY(w.ok);
        const std::string job = w.tmp.dir() + "job.batch-pres2doc";
        w.dialogs.saveAs = job;
        w.window->aSaveAsExecute();
        const QString title = w.window->windowTitle();
        QCOMPARE(title, QString::fromStdString("Slidewright Converter - " + job));

        w.dialogs.saveAs = "/proc/nope/job.batch-pres2doc";
        w.window->aSaveAsExecute();
        QCOMPARE(w.dialogs.errors.size(), std::size_t(1));
        QVERIFY2(w.dialogs.errors[0].find("/proc/nope/job.batch-pres2doc") != std::string::npos, w.dialogs.errors[0].c_str());
        QVERIFY2(w.dialogs.errors[0].find("No such file or directory") != std::string::npos, w.dialogs.errors[0].c_str());
        QCOMPARE(w.window->windowTitle(), title);
        QVERIFY(w.opened.empty());  // no report page for a failed save

        w.window->eSource->setText("/after/*.ppt?");
        w.Key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(sw::test::readFile(job).find("Source=/after/*.ppt?") != std::string::npos);

        w.dialogs.saveAs = "/proc/nope/list.log";
        w.window->ExportList1Click();
        QCOMPARE(w.dialogs.errors.size(), std::size_t(2));
        QVERIFY(w.dialogs.errors[1].find("/proc/nope/list.log") != std::string::npos);
    }

    // The status bar names what a search found, and why it found nothing.
    void theStatusBarSaysWhatASearchFound() {
        Active w;
        QVERIFY(w.ok);
        w.Decks(2, "in/decks/");
        std::filesystem::create_directories(w.In() + "empty");
        const std::string in = w.In();
        struct Case {
            std::string source;
            QString says;
        } cases[] = {
            {"", "No source"},
            {in + "missing/*.ppt?", "The source folder \"" + QString::fromStdString(in) + "missing/\" does not exist"},
            {in + "empty/*.ppt?", "No presentations matching *.ppt? in " + QString::fromStdString(in) + "empty/"},
            {in + "decks", "2 presentations matching *.ppt? in " + QString::fromStdString(in) + "decks/"},
            {in + "decks/", "2 presentations matching *.ppt? in " + QString::fromStdString(in) + "decks/"},
        };
        for (const Case& c : cases) {
            w.window->eSource->setText(QString::fromStdString(c.source));
            w.window->aSearchExecute();
            QVERIFY2(w.Wait([&] { return w.Status().startsWith(c.says); }),
                     qPrintable(QString::fromStdString(c.source) + " says: " + w.Status()));
        }
        QCOMPARE(w.Rows(), 2);  // the folder without a mask listed its presentations
    }

    // During a run: counts and a progress bar; at its end a summary that
    // stays while hints come and go.
    void countsDuringARunAndASummaryAfterIt() {
        Active w;
        QVERIFY(w.ok);
        Hold hold;
        ConvertHeld(w, hold);
        w.Decks(3);
        w.tmp.write("in/broken.pptx", "not a presentation");
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(hold.WaitHeld());
        QVERIFY(w.Wait([&] { return w.Status().startsWith("Found 4 \u00b7 converted 0 \u00b7 failed 0"); }));
        QVERIFY(w.window->progress->isVisible());
        QVERIFY(w.Wait([&] { return w.window->progress->maximum() == 4; }));
        hold.Open();
        QVERIFY(w.WaitIdle());
        QVERIFY2(QRegularExpression("^3 converted, 1 failed in \\d+\\.\\d s$").match(w.Status()).hasMatch(),
                 qPrintable(w.Status()));
        QVERIFY(!w.window->progress->isVisible());
        w.window->statusBar()->showMessage("a hint");  // as hovering over a control does
        w.window->statusBar()->clearMessage();
        QVERIFY(w.Status().startsWith("3 converted"));
    }

    // Between the repetitions of a Daemon run Stop is there and ends them;
    // the failure report opens once, not once per repetition.
    void daemonStopsWhileWaitingAndReportsFailuresOnce() {
        Window w;
        w.tmp.write("in/broken.pptx", "not a presentation");
        w.project->SetOptionsText("Daemon=40");
        w.SourceAndTarget();
        w.window->show();  // the first run starts by itself
        QVERIFY(w.Wait([&] { return w.info.StoreValue("C") == "3"; }));
        QVERIFY(w.Wait([&] { return w.window->State() == State::Idle && w.window->aStop->isEnabled(); }));
        QVERIFY(w.window->bSearchConvert->isVisible());
        QCOMPARE(w.window->bSearchConvert->property("action").toString(), QString("aStop"));
        w.window->bSearchConvert->click();
        const std::string runs = w.info.StoreValue("C");
        QVERIFY(!w.window->aStop->isEnabled());
        QTimer later;
        later.setSingleShot(true);
        later.start(200);
        QVERIFY(w.Wait([&] { return !later.isActive(); }));
        QCOMPARE(w.info.StoreValue("C"), runs);  // no repetition after Stop
        QCOMPARE(w.opened.size(), std::size_t(1));  // three runs with a failure, one report
    }

    // The accelerators of the captions and the usual shortcuts.
    void theKeyboardReachesEveryAction() {
        Active w;
        QVERIFY(w.ok);
        w.window->eSource->setFocus();
        w.window->eSource->setText("/x/*.ppt?");
        // A button's accelerator clicks it as the pointer would, a moment later.
        const auto counted = [&](Qt::Key key, Qt::KeyboardModifiers mods, const int& counter) {
            const int before = counter;
            w.Key(key, mods);
            return w.Wait([&] { return counter == before + 1; });
        };
        QVERIFY(counted(Qt::Key_O, Qt::AltModifier, w.dialogs.opens));
        QVERIFY(counted(Qt::Key_A, Qt::AltModifier, w.dialogs.saves));
        QVERIFY(counted(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, w.dialogs.saves));
        w.Key(Qt::Key_V, Qt::AltModifier);  // Save: the default project
        QVERIFY(w.Wait([&] { return std::filesystem::exists(w.project->ProjectFile); }));
        QCOMPARE(w.window->eSource->text(), QString("/x/*.ppt?"));      // nothing typed into the field
        w.Key(Qt::Key_H, Qt::AltModifier);
        QVERIFY(w.Wait([&] { return w.opened.size() == 1; }));
        w.Key(Qt::Key_U, Qt::AltModifier);
        QVERIFY(w.Wait([&] { return w.opened.size() == 2; }));
        w.Key(Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.window->eTarget);
        w.Key(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w.window->eSource);
        const bool subdir = w.window->cSubdir->isChecked();
        w.Key(Qt::Key_B, Qt::AltModifier);
        QVERIFY(w.Wait([&] { return w.window->cSubdir->isChecked() != subdir; }));
        w.Key(Qt::Key_N, Qt::AltModifier);
        QVERIFY(w.Wait([&] { return w.window->eSource->text().isEmpty(); }));  // a new project

        Hold hold;
        ConvertHeld(w, hold);
        w.Decks(2);
        w.SourceAndTarget();
        w.Key(Qt::Key_C, Qt::AltModifier);
        QVERIFY(w.Wait([&] { return w.window->State() == State::Running; }));
        QVERIFY(hold.WaitHeld());
        w.Key(Qt::Key_P, Qt::AltModifier);
        QVERIFY(w.Wait([&] { return w.window->State() == State::Ending; }));
        hold.Open();
        QVERIFY(w.WaitIdle());
        w.Key(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(w.Wait([&] { return !w.window->isVisible(); }));
    }

    // Starting and ending a run moves no button.
    void everyButtonKeepsItsPlace() {
        Active w;
        QVERIFY(w.ok);
        Hold hold;
        ConvertHeld(w, hold);
        w.Decks(2);
        w.SourceAndTarget();
        const auto places = [&] {
            std::map<QString, QRect> at;
            for (QPushButton* b : w.window->findChildren<QPushButton*>()) at[b->objectName()] = b->geometry();
            return at;
        };
        const auto idle = places();
        w.window->aConvertExecute();
        QVERIFY(hold.WaitHeld());
        QApplication::processEvents();
        QCOMPARE(places(), idle);
        QVERIFY(w.window->bSearchConvert->isVisible());
        hold.Open();
        QVERIFY(w.WaitIdle());
        QApplication::processEvents();
        QCOMPARE(places(), idle);
    }

    // The first size fits the screen's free area and is centred in it; the
    // least size keeps the source field usable.
    void theFirstPlaceFitsTheScreen() {
        struct Case {
            QSize wanted;
            QRect available, place;
        } cases[] = {
            {{2400, 1200}, {0, 0, 800, 500}, {40, 25, 720, 450}},  // scale 2 on 1600 x 1000
            {{1200, 600}, {0, 0, 1920, 1040}, {360, 220, 1200, 600}},
            {{1200, 600}, {1920, 30, 1280, 770}, {1984, 115, 1152, 600}},  // a second screen, a panel above
        };
        for (const Case& c : cases) QCOMPARE(sw::ui::TkdFrmBase::FirstPlace(c.wanted, c.available), c.place);

        Active w;
        QVERIFY(w.ok);
        w.window->resize(1, 1);  // as small as it goes
        QApplication::processEvents();
        QVERIFY(w.window->width() < 900);
        QVERIFY2(w.window->eSource->width() >= w.window->eSource->fontMetrics().averageCharWidth() * 28,
                 qPrintable(QString::number(w.window->eSource->width())));
        QVERIFY(w.window->lViewer->height() >= w.window->fontMetrics().height() * 5);
    }

    // View, View Source and Open Source go through the program's opener.
    void openingGoesThroughTheOneOpener() {
        Window w;
        w.Decks(1);
        w.SourceAndTarget();
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        w.opened.clear();
        w.window->aViewExecute();
        w.window->lViewer->selectAll();
        w.window->OpenSelected(true);
        w.window->OpenSelected(false);
        QCOMPARE(w.opened, (std::vector<std::string>{w.Out(), w.In(), w.In() + "talk0.pptx"}));
    }

    // A path on the command line is the source, its folder the target,
    // whatever the default project holds.
    void aPathOnTheCommandLineIsTheSource() {
        Window w;
        w.window.reset();
        w.tmp.write("slidewright.batch-pres2doc", "Source=/kept/*.ppt?\r\nTarget=/kept/\r\n");
        w.Decks(1);
        w.project->CommandSource = w.In() + "talk0.pptx";
        w.window = std::make_unique<TkdFrmMain>(*w.project, w.info, &w.matcher, w.dialogs);
        QCOMPARE(w.window->eSource->text().toStdString(), w.In() + "talk0.pptx");
        QCOMPARE(w.window->eTarget->text().toStdString(), w.In());
    }

    // The title names the product once: no display name for the platform to append.
    void theTitleNamesTheProductOnce() {
        sw::ui::NameTheApplication("1.0");
        Window w("Source=/x/*.ppt?");  // options of the command line: no project file
        QCOMPARE(w.window->windowTitle(), QString("Slidewright Converter - None"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
        QCOMPARE(QGuiApplication::desktopFileName(), QString("org.slidewright.Converter"));
    }

    // The format choice and the notes box show the project's options and
    // give them back; a run writes the chosen format.
    void theFormatAndTheNotesFollowTheOptions() {
        Window w("OutputFormat=md\r\nNotes=1\r\nContent=All");
        QCOMPARE(w.window->cOutputFormat->currentText(), QString("Markdown"));
        QCOMPARE(w.window->cContent->currentText(), QString("Everything on the slide"));
        QVERIFY(w.window->cNotes->isChecked());
        w.window->cOutputFormat->setChoice("json");
        w.window->cContent->setChoice("outline");
        w.window->cNotes->setChecked(false);
        w.project->StoreOptions(false);
        QCOMPARE(w.project->OutputFormat(), std::string("json"));
        QCOMPARE(w.project->Content(), std::string("outline"));
        QVERIFY(!w.project->Notes());
        w.project->NewProject();  // no OutputFormat, no Content: the defaults
        QCOMPARE(w.window->cOutputFormat->choice(), QString("rtf"));
        QCOMPARE(w.window->cContent->choice(), QString("outline"));

        w.Decks(1);
        w.SourceAndTarget();
        w.window->cOutputFormat->setChoice("html");
        w.window->aConvertExecute();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.Cell(0, 2).toStdString(), w.Out() + "talk0.html");
        QVERIFY(sw::test::readFile(w.Out() + "talk0.html").starts_with("<!DOCTYPE html>"));
    }

    // The cursor says "copy" only where a drop is taken.
    void aDragIsTakenOnlyWhereADropIs() {
        Active w;
        QVERIFY(w.ok);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(w.In() + "talk.pptx"))});
        const auto accepted = [&](QWidget* on) {
            const QPoint at = on->mapTo(w.window.get(), on->rect().center());
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.window.get(), &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.window.get(), &move);
            return move.isAccepted();
        };
        QVERIFY(accepted(w.window->lViewer->viewport()));
        QVERIFY(accepted(w.window->eSource));
        QVERIFY(!accepted(w.window->bView));
        QVERIFY(!accepted(w.window->bCreate));
    }
};

QTEST_MAIN(WindowUseTest)
#include "WindowUseTest.moc"
