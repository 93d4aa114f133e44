// Drops from a file manager (Qt drag-and-drop events carrying file: URLs),
// the browse handlers with scripted dialogs, the options editor and the
// About window, on Qt's offscreen platform.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "Deadline.h"
#include "WindowFixture.h"
#include "search/TkdBatch.h"
#include "ui/TkdFrmAbout.h"
#include "ui/TkdFrmCfg.h"

namespace {

// Drops `paths` as a file manager does, on the middle of `on`.
void Drop(TkdFrmMain& window, QWidget* on, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    QMimeData data;
    data.setUrls(urls);
    const QPointF at = on->mapTo(&window, on->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

struct Shown : Window {
    explicit Shown(const std::string& options = "") : Window(options) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    bool WaitRows(int n) {
        return Wait([&] { return Rows() == n; });
    }
};

}  // namespace

class DropsAndDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void threePresentationsDroppedOnTheListInOrder() {
        Shown w;
        w.Decks(3);
        const std::vector<std::string> files{w.In() + "talk2.pptx", w.In() + "talk0.pptx", w.In() + "talk1.pptx"};
        Drop(*w.window, w.window->lViewer, files);
        QVERIFY(w.WaitRows(3));
        for (int i = 0; i < 3; ++i) QCOMPARE(w.Cell(i, 1).toStdString(), files[i]);
        QCOMPARE(w.window->eTarget->text().toStdString(), w.In());  // the first one's folder
    }

    void oneProjectFileOpensTheProjectAndTwoBecomeEntries() {
        Shown w;
        w.Decks(1);
        const std::string job = w.tmp.write("job.batch-pres2doc", "Source=/from/job/*.ppt?\r\n").string();
        const std::string other = w.tmp.write("other.batch-pres2doc", "Source=/other\r\n").string();
        Drop(*w.window, w.window->lViewer, {w.In() + "talk0.pptx"});
        QVERIFY(w.WaitRows(1));
        Drop(*w.window, w.window->eTarget, {job});
        QCOMPARE(w.window->eSource->text(), QString("/from/job/*.ppt?"));
        QCOMPARE(w.project->ProjectFile, job);
        QCOMPARE(w.Rows(), 1);  // the list as it was
        Drop(*w.window, w.window->lViewer, {job, other});
        QVERIFY(w.WaitRows(2));
    }

    void fieldsTakeTheFirstPathAsItIs() {
        Shown w;
        w.Decks(2);
        Drop(*w.window, w.window->eTarget, {w.In() + "talk0.pptx"});
        QCOMPARE(w.window->eTarget->text().toStdString(), w.In() + "talk0.pptx");  // the file, not its folder
        Drop(*w.window, w.window->eSource, {w.In() + "talk1.pptx", w.In() + "talk0.pptx"});
        QCOMPARE(w.window->eSource->text().toStdString(), w.In() + "talk1.pptx");
    }

    void dropsOnButtonsAreIgnored() {
        Shown w;
        w.Decks(1);
        w.window->eSource->setText("unchanged");
        for (QWidget* on : std::initializer_list<QWidget*>{w.window->bSearch, w.window->bTarget, w.window->bCreate})
            Drop(*w.window, on, {w.In() + "talk0.pptx"});
        QCoreApplication::sendPostedEvents();  // a row a drop made would be posted by now
        QCOMPARE(w.Rows(), 0);
        QCOMPARE(w.window->eSource->text(), QString("unchanged"));
        QCOMPARE(w.window->eTarget->text(), QString());
    }

    void theCancelledFolderBrowserWithAnEmptySource() {
        Shown w("Source=");
        w.window->eSource->clear();
        w.window->eTarget->clear();
        w.window->bSourceClick();  // cancelled: the fields stay as they are
        QCOMPARE(w.window->eSource->text(), QString());
        QCOMPARE(w.window->eTarget->text(), QString());
        w.window->bTargetClick();  // cancelled
        QCOMPARE(w.window->eTarget->text(), QString());
        w.dialogs.folder = w.tmp.dir() + "decks";
        w.window->bSourceClick();
        QCOMPARE(w.window->eSource->text().toStdString(), w.tmp.dir() + "decks/*.ppt?");
    }

    void theFilesDialogWithOneAndWithSeveralFiles() {
        Shown w;
        w.Decks(3);
        w.dialogs.files = w.In() + "talk0.pptx\r\n";
        w.window->bSourceFileClick();
        QVERIFY(w.WaitRows(1));
        QCOMPARE(w.window->eSource->text().toStdString(), w.In() + "talk0.pptx");
        w.dialogs.files = w.In() + "talk1.pptx\r\n" + w.In() + "talk2.pptx\r\n";
        w.window->bSourceFileClick();
        QVERIFY(w.WaitRows(2));
        QCOMPARE(w.window->eSource->text().toStdString(), w.In() + "talk0.pptx");  // unchanged with several
    }

    void theOptionsEditor() {
        Shown w("Source=/a/*.ppt?\r\nThreadsCount=2");
        auto& cfg = w.window->Config();
        // Show collects the controls' values first.
        w.window->eSource->setText("/typed/*.ppt?");
        cfg.FormShow();
        QVERIFY(cfg.txtCfg->toPlainText().contains("Source=/typed/*.ppt?"));
        QVERIFY(cfg.txtCfg->toPlainText().contains("ThreadsCount=2"));
        // Its hint names every option of the program's list.
        for (const char* option : {"Source (default none)", "OutputFormat (default rtf)", "Notes (default no)"})
            QVERIFY2(cfg.txtCfg->toolTip().contains(option), option);
        // Cancel keeps what Show collected.
        cfg.btnCancel->click();
        QCOMPARE(w.project->Source(), std::string("/typed/*.ppt?"));
        // Ok replaces the options line by line and applies them to the controls.
        cfg.FormShow();
        cfg.txtCfg->setPlainText("Source=/edited/*.ppt?\nThreadsCount=4\nno equals sign\n\nTarget=/out/");
        cfg.btnOk->click();
        QCOMPARE(w.window->eSource->text(), QString("/edited/*.ppt?"));
        QCOMPARE(w.window->eTarget->text(), QString("/out/"));
        QCOMPARE(w.project->ThreadsCount(), 4);
        QCOMPARE(w.project->OptionLines().size(), std::size_t(5));  // nothing validated
        // An empty text empties the options; the controls take the values of absent options.
        cfg.FormShow();
        cfg.txtCfg->clear();
        cfg.btnOk->click();
        QCOMPARE(w.window->eSource->text(), QString());
        QCOMPARE(w.project->ThreadsCount(), 1);
        // Help opens the help without counting.
        cfg.btnHelp->click();
        QVERIFY(!w.opened.empty());
        QCOMPARE(w.info.StoreValue("H"), std::string());
    }

    void theAboutWindow() {
        Window w;
        w.project->Title = "Slides & Outlines";
        sw::ui::TkdFrmPres2DocAbout about(*w.project, w.window.get());
        // Shows the window modally and answers it with `answer` from its own
        // loop; false when the answer did not close it within the wait limit
        // (the watchdog closes it then, so the test goes on to fail).
        const auto showAndAnswer = [&](const std::function<void()>& answer) {
            bool closedByWatchdog = false;
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, &about, [&] {
                closedByWatchdog = true;
                about.reject();
            });
            watchdog.start(sw::test::WaitLimit);
            QTimer::singleShot(0, &about, answer);
            about.ShowAbout();
            return !closedByWatchdog;
        };
        about.ShowAbout();  // the start-up call shows nothing
        QVERIFY(!about.isVisible());
        QCOMPARE(w.window->windowOpacity(), 1.0);
        QVERIFY(showAndAnswer([&] { QTest::keyClick(&about, Qt::Key_Space); }));
        QCOMPARE(about.lblProduct->text(), QString("Slides & Outlines"));  // the "&" shown as itself
        w.project->Title = "Changed";
        QVERIFY(showAndAnswer([&] { QTest::mouseClick(about.lblVersion, Qt::LeftButton); }));
        QCOMPARE(about.lblProduct->text(), QString("Slides & Outlines"));  // texts set on the first show only
        QCOMPARE(about.lblVersion->text().toStdString(), std::string(SW_VERSION));
        QVERIFY(!about.isVisible());
    }

    void aPureConsoleStartIsNeverSeen() {
        Window w("PureConsole=1\r\nSource=http://example.org/x.pptx");
        sw::ui::TkdFrmPres2DocAbout about(*w.project, w.window.get());
        about.ShowAbout();
        QCOMPARE(w.window->windowOpacity(), 0.0);
    }
};

QTEST_MAIN(DropsAndDialogsTest)
#include "DropsAndDialogsTest.moc"
