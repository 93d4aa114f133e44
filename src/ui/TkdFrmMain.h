#pragma once
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TkdRun.h"
#include "ui/Dialogs.h"
#include "ui/ChoiceBox.h"
#include "ui/QtBindable.h"
#include "ui/QtDispatcher.h"
#include "ui/ResultListModel.h"
#include "ui/TkdFrmBase.h"

class TkdBatch;
class TkdInfo;
class TkdMatchBase;
class TkdOptions;
class TkdNode;
class TkdProject;

namespace sw::ui {

// The main window: source and target of the batch project, the result list
// with one row per file, and the actions that search, convert, pause and
// stop. Every row operation runs on the window's thread: the search thread
// and the workers post their reports to it and never wait for it, so no
// reporting thread can block the window (or the window a reporter). A list
// that workers use is never destroyed before they have ended: during a run,
// input that would replace the list or the options the workers read (Files,
// New, Open, recent projects, Config) is not accepted.
class TkdFrmMain : public TkdFrmBase {
    Q_OBJECT
public:
    enum class RunState { Idle, Running, Ending };

    // `ShowAbout` shows the About window (aAbout calls it; none set: About does nothing).
    TkdFrmMain(TkdProject& Project, TkdInfo& Info, const TkdMatchBase* Matcher, TkdDialogs& Dialogs,
               std::function<void()> ShowAbout = {});
    ~TkdFrmMain() override;

    // Binds eSource, cSubdir, eTarget, cOutputFormat, cContent and cNotes to the
    // project, in this order.
    virtual void BindControls();
    RunState State() const;
    // The program's exit status after a run by itself: 0, 1 (the log could
    // not be written, no worker could start), 2 (it could not start), 3
    // (files failed, with FailureExitCode).
    int ExitStatus() const { return exitStatus_; }
    // Writes the rows as "[status] => source => result", CR LF after each,
    // completely or not at all.
    void SaveList(const std::string& FileName) const;
    // The current file list (none before the first search).
    TkdBatch* Batch() const { return batch_.get(); }
    // The options editor, made on first use and kept.
    class TkdFrmCfg& Config();
    // Files to list as if added by hand: a new list with every path an entry,
    // in the order given (a drop on the list, or several files on the
    // command line). Refused during a run.
    void AddFiles(const std::vector<std::string>& Paths);

    // --- Handlers of the actions, buttons and menus (public so that tests can call them) ---
    void aSearchExecute();
    void aConvertExecute();
    void aSearchConvertExecute();
    void aPauseExecute();
    void aStopExecute();
    void OnFinish();
    void aViewExecute();
    void aOpenExecute();
    void aNewExecute();
    void aConfigExecute();
    void aSaveExecute();
    void aSaveAsExecute();
    void aUpdateExecute();
    void aHelpExecute();
    void aHomePageExecute();
    void aSupportsExecute();
    void aAboutExecute();
    void bSourceClick();
    void bSourceFileClick();
    void bTargetClick();
    void pm1Popup();
    void pm2Popup();
    void ExportList1Click();
    void OpenSelected(bool FolderOnly);
    // The list's OnFound and the chain's OnConverted: called on the search
    // thread and the workers' threads; each posts its row to the window.
    void ItemAdded(TkdBatch& Batch, TkdNode& Node);
    void ItemConverted(TkdBatch& Batch, TkdNode& Node);

    // --- Components; each carries its member name as its object name, so tests find it ---
    QToolBar* ToolBar;
    QToolButton* tbOpen;
    QLineEdit* eSource;
    QPushButton* bSource;
    QPushButton* bSourceFile;
    QCheckBox* cSubdir;
    QPushButton* bSearch;
    QLineEdit* eTarget;
    ChoiceBox* cOutputFormat;  // bound to OutputFormat
    ChoiceBox* cContent;       // bound to Content
    QCheckBox* cNotes;         // bound to Notes
    QPushButton* bTarget;
    QPushButton* bView;
    QPushButton* bSearchConvert;
    QPushButton* bCreate;
    QTreeView* lViewer = nullptr;  // a view of the list's model: one row per entry
    QMenu* pm1;
    QMenu* pm2;
    QAction *aConvert, *aStop, *aOpen, *aNew, *aConfig, *aSave, *aSaveAs, *aUpdate, *aHelp, *aHomePage,
        *aSupports, *aAbout, *aSearch, *aView, *aSearchConvert, *aPause;
    QAction *ViewSource1, *OpenSource1, *ViewOutput1, *ExportList1, *BrowseFiles1;
    QAction *aQuit, *aRecent;
    // The status bar: what the last action found or did (hidden while a hint
    // is shown), and the run's progress.
    QLabel* statusText;
    QProgressBar* progress;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildComponents();
    // The tool bar's pictures, for the palette of the moment.
    void SetPictures();
    void UpdateTitle();
    // Makes a new list from the fields and starts its search; false (and the
    // reason in the status bar) when the fields name nothing to search.
    bool Search();
    void ShowStatus(const QString& Text);
    // The status bar during a search or a run: counts and progress.
    void UpdateStatus();
    // The run's last word in the status bar: what it converted and how long it took.
    void ShowSummary();
    // Saves through `Save`; a failure is shown with the file and the cause.
    void SaveShowingErrors(const char* What, const std::function<void()>& Save);
    // The control that takes files dropped at `At` (window coordinates):
    // the list or a field; null elsewhere.
    QWidget* DropTarget(const QPoint& At) const;
    void NewBatch();
    void AutoStart();
    void AfterRun();
    void SetDefaultTarget(const std::string& Folder);
    // Cuts the target back until it passes; false when nothing usable is left.
    bool CheckTarget();
    void SetButtons(RunState State);
    void SetState(RunState State);
    // A run by itself (RunAndClose) that cannot start: the reason on standard
    // error, exit status 2, and the window's end. Nothing when the user drives it.
    void CannotStart(const std::string& Why);
    void ReleaseChain();
    // A row for entry `Index` of list generation `Generation`, made or found;
    // with `Converted`, its texts and state picture too.
    void ShowRow(unsigned Generation, int Index, int Status, const QString& Source, const QString& Result,
                 bool Converted);
    void AddByHand(const std::string& FileName);
    bool Busy() const { return State() != RunState::Idle; }
    // Paths dropped on `On` (the list or a field; anything else ignores them).
    void DropFiles(QWidget* On, const std::vector<std::string>& Paths);

    TkdProject& project_;
    TkdInfo& info_;
    const TkdMatchBase* matcher_;
    TkdDialogs& dialogs_;
    std::function<void()> showAbout_;
    QtDispatcher dispatcher_;
    std::vector<std::unique_ptr<QtBindable>> bound_;

    std::unique_ptr<TkdOptions> options_, letGoOptions_;  // the snapshots batch_ and letGo_ read
    std::unique_ptr<TkdBatch> batch_;
    std::unique_ptr<TkdBatch> letGo_;      // a stopped run's list, kept until its chain is released
    ResultListModel* results_ = nullptr;  // owned by the window (Qt parent)
    std::unique_ptr<TkdRun> run_;          // the conversion run, kept until the next or the list goes
    std::atomic<unsigned> generation_{0};  // of batch_: reports of an older list are dropped
    RunState state_ = RunState::Idle;      // the buttons follow it
    QString listSource_;                   // the source and sub-folder choice the list was made from
    bool listSubdir_ = false;
    int exitStatus_ = 0;                   // of a run by itself (RunAndClose), as the unattended run's
    QTimer runTick_;
    bool stopRequested_ = false;
    bool stopped_ = false;                 // set by Stop (not Pause): the ending run's list is let go
    bool shown_ = false;
    QTimer daemon_;
    QTimer statusTick_;                    // counts and progress, ten times a second at most
    QElapsedTimer runClock_;
    bool searchShown_ = true;              // the end of the current list's search has been told
    bool repeating_ = false;               // the run starting now is a Daemon repetition
    bool failureReported_ = false;         // a failure report has opened since the user started
    std::unique_ptr<class TkdFrmCfg> config_;
};

}  // namespace sw::ui
