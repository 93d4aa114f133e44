#include "ui/TkdFrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/TkdMain.h"
#include "app/Usage.h"
#include "engine/TkdConvertor.h"
#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "project/TkdProject.h"
#include "search/TkdBatch.h"
#include "search/TkdNode.h"
#include "support/TkdInfo.h"
#include "ui/Pictures.h"
#include "ui/TkdFrmCfg.h"

namespace sw::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

// A button that shows one action at a time (Convert or Pause, Start or
// Stop): caption, hint, enabled state and click follow the action.
void Wire(QPushButton* button, QAction* action) {
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    button->setText(action->text());
    button->setToolTip(action->toolTip());
    button->setStatusTip(action->statusTip());
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    button->setProperty("action", action->objectName());
}

const char* StatusWord(int image) { return image == 1 ? "Success" : image == 2 ? "Failure" : "Running"; }

}  // namespace

TkdFrmMain::TkdFrmMain(TkdProject& Project, TkdInfo& Info, const TkdMatchBase* Matcher, TkdDialogs& Dialogs,
                       std::function<void()> ShowAbout)
    : project_(Project),
      info_(Info),
      matcher_(Matcher),
      dialogs_(Dialogs),
      showAbout_(std::move(ShowAbout)),
      dispatcher_(*this) {
    setObjectName("kdFrmMain");
    BuildComponents();
    project_.Dialogs = &dialogs_;
    // Creation: bind, open the project again (now onto the controls), title.
    BindControls();
    project_.OpenDefault();
    UpdateTitle();
    daemon_.setSingleShot(true);
    connect(&daemon_, &QTimer::timeout, this, [this] {
        repeating_ = true;
        AutoStart();
        repeating_ = false;
    });
    connect(&statusTick_, &QTimer::timeout, this, &TkdFrmMain::UpdateStatus);
    connect(&runTick_, &QTimer::timeout, this, [this] {
        if (run_) run_->Tick();
    });
}

TkdFrmMain::~TkdFrmMain() {
    daemon_.stop();
    ReleaseChain();  // every worker has ended before its list goes
    for (auto& control : bound_) project_.UnbindControl(*control);
    if (project_.Dialogs == &dialogs_) project_.Dialogs = nullptr;
    batch_.reset();
    letGo_.reset();
}

void TkdFrmMain::BuildComponents() {
    // Actions: captions, hints and object names that the tool bar, the
    // buttons and the tests share.
    aConvert = MakeAction(this, "aConvert", "&Convert", "Convert the file(s) instantly");
    aStop = MakeAction(this, "aStop", "Sto&p", {});
    aOpen = MakeAction(this, "aOpen", "&Open", "Open a batch project");
    aNew = MakeAction(this, "aNew", "&New", "New a batch project");
    aConfig = MakeAction(this, "aConfig", "Config", "Config the options of the batch project");
    aSave = MakeAction(this, "aSave", "Sa&ve", "Save the batch project");
    aSaveAs = MakeAction(this, "aSaveAs", "Save &As", "Save the batch project as ...");
    aUpdate = MakeAction(this, "aUpdate", "Check &Update", {});
    aHelp = MakeAction(this, "aHelp", "&Help", {});
    aHomePage = MakeAction(this, "aHomePage", "Home", {});
    aSupports = MakeAction(this, "aSupports", "Support", "Send us e-mail for support");
    aAbout = MakeAction(this, "aAbout", "About", {});
    aSearch = MakeAction(this, "aSearch", "Search", "Search files from the source folder");
    aView = MakeAction(this, "aView", "View", "View the convert result");
    aSearchConvert = MakeAction(this, "aSearchConvert", "Start", {});
    aPause = MakeAction(this, "aPause", "Pause", {});
    aQuit = MakeAction(this, "aQuit", "&Quit", "Close the window");
    aRecent = MakeAction(this, "aRecent", "&Recent Projects", "Open one of the projects opened lately");
    SetPictures();
    aOpen->setShortcut(QKeySequence::Open);
    aNew->setShortcut(QKeySequence::New);
    aSave->setShortcut(QKeySequence::Save);
    aSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    aHelp->setShortcut(QKeySequence::HelpContents);
    aQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    aRecent->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    // The tool bar's buttons show their captions' accelerators (Alt+O for
    // Open): a tool button takes its caption from the icon text.
    for (QAction* a : {aOpen, aNew, aConfig, aSave, aSaveAs, aUpdate, aHelp, aHomePage, aSupports, aAbout})
        a->setIconText(a->text());
    addAction(aQuit);
    addAction(aRecent);

    connect(aConvert, &QAction::triggered, this, &TkdFrmMain::aConvertExecute);
    connect(aStop, &QAction::triggered, this, &TkdFrmMain::aStopExecute);
    connect(aOpen, &QAction::triggered, this, &TkdFrmMain::aOpenExecute);
    connect(aNew, &QAction::triggered, this, &TkdFrmMain::aNewExecute);
    connect(aConfig, &QAction::triggered, this, &TkdFrmMain::aConfigExecute);
    connect(aSave, &QAction::triggered, this, &TkdFrmMain::aSaveExecute);
    connect(aSaveAs, &QAction::triggered, this, &TkdFrmMain::aSaveAsExecute);
    connect(aUpdate, &QAction::triggered, this, &TkdFrmMain::aUpdateExecute);
    connect(aHelp, &QAction::triggered, this, &TkdFrmMain::aHelpExecute);
    connect(aHomePage, &QAction::triggered, this, &TkdFrmMain::aHomePageExecute);
    connect(aSupports, &QAction::triggered, this, &TkdFrmMain::aSupportsExecute);
    connect(aAbout, &QAction::triggered, this, &TkdFrmMain::aAboutExecute);
    connect(aSearch, &QAction::triggered, this, &TkdFrmMain::aSearchExecute);
    connect(aView, &QAction::triggered, this, &TkdFrmMain::aViewExecute);
    connect(aSearchConvert, &QAction::triggered, this, &TkdFrmMain::aSearchConvertExecute);
    connect(aPause, &QAction::triggered, this, &TkdFrmMain::aPauseExecute);
    connect(aQuit, &QAction::triggered, this, &QWidget::close);
    connect(aRecent, &QAction::triggered, this, [this] {
        if (tbOpen->isEnabled()) tbOpen->showMenu();
    });

    // Tool bar: Open (with the recent projects), New, Config, Save, Save As |
    // Check Update | Help, Home, Support, About.
    ToolBar = addToolBar("ToolBar");
    ToolBar->setObjectName("ToolBar");
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->setIconSize(QSize(16, 16));
    pm2 = new QMenu(this);
    pm2->setObjectName("pm2");
    connect(pm2, &QMenu::aboutToShow, this, &TkdFrmMain::pm2Popup);
    tbOpen = new QToolButton(ToolBar);
    tbOpen->setObjectName("tbOpen");
    tbOpen->setDefaultAction(aOpen);
    tbOpen->setMenu(pm2);
    tbOpen->setPopupMode(QToolButton::MenuButtonPopup);
    tbOpen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->addWidget(tbOpen);
    for (QAction* a : {aNew, aConfig, aSave, aSaveAs}) ToolBar->addAction(a);
    ToolBar->addSeparator();
    ToolBar->addAction(aUpdate);
    ToolBar->addSeparator();
    for (QAction* a : {aHelp, aHomePage, aSupports, aAbout}) ToolBar->addAction(a);
    // Tab reaches the tool bar too; Space presses a button, and the Open
    // button's arrow (or Alt+R) shows the recent projects.
    for (QAction* a : ToolBar->actions())
        if (QWidget* w = ToolBar->widgetForAction(a)) w->setFocusPolicy(Qt::TabFocus);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    // A row of the source or target: a labelled edit that stretches, then its buttons.
    auto makeRow = [&](const char* name, const char* hint, const char* label, QLineEdit*& edit, const char* editName) {
        auto* panel = new QWidget(central);
        panel->setObjectName(name);
        panel->setToolTip(hint);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel(label, panel);
        caption->setMinimumWidth(Scaled(46));
        edit = new QLineEdit(panel);
        edit->setObjectName(editName);
        caption->setBuddy(edit);
        row->addWidget(caption);
        row->addWidget(edit, 1);
        return panel;
    };
    auto button = [](QWidget* panel, const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(name);
        if (!hint.isEmpty()) b->setToolTip(hint);
        panel->layout()->addWidget(b);
        return b;
    };

    QWidget* pSource = makeRow("pSource", "Choose or drag & drop source folder or file(s)", "&Source", eSource, "eSource");
    bSource = button(pSource, "bSource", "Folder", "Choose a folder and click \"Search\" to list files");
    bSourceFile = button(pSource, "bSourceFile", "Files", "Choose file(s) and click \"Convert\" to convert them");
    cSubdir = new QCheckBox("Su&b folders", pSource);
    cSubdir->setObjectName("cSubdir");
    cSubdir->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box
    FrameIndicator(cSubdir);                        // visible on a dark palette too
    pSource->layout()->addWidget(cSubdir);
    bSearch = button(pSource, "bSearch", {}, {});

    QWidget* pTarget = makeRow("pTarget", "Choose or drag & drop target folder", "&Target", eTarget, "eTarget");
    cOutputFormat = NewFormatBox(pTarget);
    cOutputFormat->setObjectName("cOutputFormat");
    cOutputFormat->setToolTip("What each presentation becomes: an RTF outline, Markdown, HTML, plain text or JSON");
    cOutputFormat->setStatusTip(cOutputFormat->toolTip());
    pTarget->layout()->addWidget(cOutputFormat);
    cContent = NewContentBox(pTarget);
    cContent->setObjectName("cContent");
    cContent->setToolTip("What of each slide is written: its outline (title and body), or everything on it: "
                         "text boxes, shapes, groups and tables");
    cContent->setStatusTip(cContent->toolTip());
    pTarget->layout()->addWidget(cContent);
    cNotes = new QCheckBox("Spea&ker notes", pTarget);
    cNotes->setObjectName("cNotes");
    cNotes->setToolTip("Each slide's speaker notes follow its outline");
    cNotes->setStatusTip(cNotes->toolTip());
    cNotes->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box, as Sub folders
    FrameIndicator(cNotes);
    pTarget->layout()->addWidget(cNotes);
    bTarget = button(pTarget, "bTarget", "Folder", "Choose a target folder to save the converted file(s)");
    bView = button(pTarget, "bView", {}, {});
    bSearchConvert = button(pTarget, "bSearchConvert", {}, {});
    bCreate = button(pTarget, "bCreate", {}, {});
    // The source and target fields stretch with the window; the buttons have
    // a least width, so one whose action changes (Convert, Pause) keeps its size.
    for (QPushButton* b : {bSource, bSourceFile, bTarget, bView}) b->setMinimumWidth(Scaled(48));
    for (QPushButton* b : {bSearch, bSearchConvert, bCreate}) b->setMinimumWidth(Scaled(76));
    // Stop appears during a run in a place kept for it: no button moves
    // under the pointer when a run starts or ends.
    QSizePolicy keepPlace = bSearchConvert->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    bSearchConvert->setSizePolicy(keepPlace);
    // The fields stay usable at the window's least size.
    for (QLineEdit* e : {eSource, eTarget}) e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 28);
    Wire(bSearch, aSearch);
    Wire(bView, aView);
    connect(bSource, &QPushButton::clicked, this, &TkdFrmMain::bSourceClick);
    connect(bSourceFile, &QPushButton::clicked, this, &TkdFrmMain::bSourceFileClick);
    connect(bTarget, &QPushButton::clicked, this, &TkdFrmMain::bTargetClick);

    // The result list.
    lViewer = new QTreeView(central);
    lViewer->setObjectName("lViewer");
    lViewer->setToolTip("Drag & drop file(s) here and click \"Convert\" to convert them");
    results_ = new ResultListModel(this);
    lViewer->setModel(results_);
    lViewer->setRootIsDecorated(false);
    lViewer->setUniformRowHeights(true);
    lViewer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lViewer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lViewer->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    lViewer->header()->resizeSection(0, Scaled(30));
    lViewer->header()->resizeSection(1, Scaled(370));
    lViewer->header()->setStretchLastSection(true);
    lViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    pm1 = new QMenu(this);
    pm1->setObjectName("pm1");
    BrowseFiles1 = pm1->addAction("Browse Files", this, &TkdFrmMain::bSourceFileClick);
    pm1->addSeparator();
    ViewSource1 = pm1->addAction("View  Source", this, [this] { OpenSelected(true); });
    OpenSource1 = pm1->addAction("Open Source", this, [this] { OpenSelected(false); });
    pm1->addSeparator();
    ViewOutput1 = pm1->addAction("View  Output", this, &TkdFrmMain::aViewExecute);
    pm1->addSeparator();
    ExportList1 = pm1->addAction("Export the List", this, &TkdFrmMain::ExportList1Click);
    connect(pm1, &QMenu::aboutToShow, this, &TkdFrmMain::pm1Popup);
    connect(lViewer, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& at) { pm1->popup(lViewer->viewport()->mapToGlobal(at)); });
    connect(eSource, &QLineEdit::returnPressed, this, &TkdFrmMain::aSearchExecute);
    // Files and folders dropped from a file manager: the window takes them
    // and looks at the control under the drop.
    setAcceptDrops(true);
    for (QWidget* w : std::initializer_list<QWidget*>{eSource, eTarget, lViewer, lViewer->viewport()})
        w->setAcceptDrops(false);
    eSource->installEventFilter(this);
    eTarget->installEventFilter(this);

    column->addWidget(pSource);
    column->addWidget(pTarget);
    lViewer->setMinimumHeight(lViewer->fontMetrics().height() * 6);
    column->addWidget(lViewer, 1);
    setCentralWidget(central);
    setTabOrder(eSource, bSource);
    setTabOrder(bSource, bSourceFile);
    setTabOrder(bSourceFile, cSubdir);
    setTabOrder(cSubdir, bSearch);
    setTabOrder(bSearch, eTarget);
    setTabOrder(eTarget, cOutputFormat);
    setTabOrder(cOutputFormat, cContent);
    setTabOrder(cContent, cNotes);
    setTabOrder(cNotes, bTarget);
    setTabOrder(bTarget, bSearchConvert);
    setTabOrder(bSearchConvert, bCreate);
    setTabOrder(bCreate, bView);
    statusText = new QLabel(this);
    statusText->setObjectName("statusText");
    statusText->setTextFormat(Qt::PlainText);
    progress = new QProgressBar(this);
    progress->setObjectName("progress");
    progress->setMaximumWidth(Scaled(200));
    progress->setMaximumHeight(statusText->sizeHint().height());
    progress->setVisible(false);
    statusBar()->addWidget(statusText, 1);  // a hint covers it while shown, then it is back
    statusBar()->addPermanentWidget(progress);
    SetButtons(RunState::Idle);
}

void TkdFrmMain::BindControls() {
    // The option key is the name without its first letter; tag -1, no hints.
    for (auto [widget, hint] : {std::pair<QWidget*, const char*>{eSource, "Text"}, {cSubdir, "Checked"},
                                {eTarget, "Text"}, {cOutputFormat, "choice"}, {cContent, "choice"},
                                {cNotes, "Checked"}}) {
        widget->setProperty("tag", QVariant::fromValue<qlonglong>(-1));
        if (widget == eSource || widget == cSubdir || widget == eTarget) widget->setToolTip({});
        bound_.push_back(std::make_unique<QtBindable>(*widget, hint));
        project_.BindControl(*bound_.back());
    }
}

TkdFrmMain::RunState TkdFrmMain::State() const { return state_; }

void TkdFrmMain::SetState(RunState State) {
    state_ = State;
    SetButtons(State);
}

void TkdFrmMain::SetButtons(RunState State) {
    const bool idle = State == RunState::Idle;
    if (idle) {
        aConvert->setEnabled(true);
        aSearchConvert->setEnabled(true);
        aSearch->setEnabled(true);
        Wire(bCreate, aConvert);
        // Between the repetitions of a Daemon run, Stop ends the repetitions.
        const bool waiting = daemon_.isActive();
        aStop->setEnabled(waiting);
        Wire(bSearchConvert, waiting ? aStop : aSearchConvert);
        bSearchConvert->setVisible(waiting);
    } else {
        aConvert->setEnabled(false);
        aSearchConvert->setEnabled(false);
        aSearch->setEnabled(false);
        aPause->setEnabled(State == RunState::Running);
        aStop->setEnabled(State == RunState::Running);
        Wire(bCreate, aPause);
        Wire(bSearchConvert, aStop);
        bSearchConvert->setVisible(true);
    }
    Wire(bSearch, aSearch);
    // Input that would replace the list or the options the workers read waits for the run's end.
    for (QAction* a : {aNew, aOpen, aConfig}) a->setEnabled(idle);
    bSourceFile->setEnabled(idle);
    BrowseFiles1->setEnabled(idle);
    tbOpen->setEnabled(idle);
}

void TkdFrmMain::UpdateTitle() {
    const std::string file = project_.ProjectFile.empty() ? "None" : project_.ProjectFile;
    setWindowTitle(Q(project_.Title + " - " + file));
}

void TkdFrmMain::showEvent(QShowEvent* event) {
    TkdFrmBase::showEvent(event);
    if (!shown_) {
        shown_ = true;
        // After the show has been painted: the first run starts from the loop.
        QMetaObject::invokeMethod(this, [this] { AutoStart(); }, Qt::QueuedConnection);
    }
}

void TkdFrmMain::SetPictures() {
    const std::pair<QAction*, Picture> pictures[] = {
        {aOpen, Picture::Open},     {aNew, Picture::New},        {aConfig, Picture::Config},
        {aSave, Picture::Save},     {aSaveAs, Picture::SaveAs},  {aUpdate, Picture::Update},
        {aHelp, Picture::Help},     {aHomePage, Picture::Home},  {aSupports, Picture::Support},
        {aAbout, Picture::About},
    };
    for (const auto& [action, picture] : pictures) action->setIcon(PictureOf(picture));
}

void TkdFrmMain::changeEvent(QEvent* event) {
    TkdFrmBase::changeEvent(event);
    // A new palette or icon theme (the desktop switched to dark): the
    // pictures are drawn again for it.
    const QEvent::Type type = event->type();
    if (lViewer && (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange || type == QEvent::ThemeChange)) {  // once built
        ForgetPictures();
        SetPictures();
        lViewer->viewport()->update();
    }
}

void TkdFrmMain::closeEvent(QCloseEvent* event) {
    // A run still going: its workers finish the file in hand and are joined
    // before anything they use goes.
    daemon_.stop();
    stopRequested_ = true;
    if (batch_) batch_->Terminate();
    ReleaseChain();
    state_ = RunState::Idle;
    event->accept();
}

void TkdFrmMain::ReleaseChain() {
    runTick_.stop();
    if (!run_) return;
    run_->Stop();
    run_.reset();  // abandons and joins every worker
    letGo_.reset();
    letGoOptions_.reset();
}

void TkdFrmMain::AutoStart() {
    if (project_.AutoRun()) aConvertExecute();
}

void TkdFrmMain::SetDefaultTarget(const std::string& Folder) {
    if (project_.AutoTarget && eTarget->text().isEmpty()) eTarget->setText(Q(Folder));
}

void TkdFrmMain::NewBatch() {
    ReleaseChain();  // the old list's workers have ended; none may outlive it
    batch_.reset();  // its search reads the old snapshot
    // Each list reads a snapshot of the options, brought up to date when a
    // run starts and left alone during it.
    options_ = std::make_unique<TkdOptions>(project_);
    batch_ = std::make_unique<TkdBatch>(*options_, matcher_);
    listSource_ = eSource->text();
    listSubdir_ = cSubdir->isChecked();
    ++generation_;
    results_->Clear();
    batch_->OnFound = [this](TkdBatch& b, TkdNode& n) { ItemAdded(b, n); };
}

// --- Rows ---

void TkdFrmMain::ItemAdded(TkdBatch&, TkdNode& Node) {
    const unsigned generation = generation_;
    dispatcher_.Post([this, generation, index = Node.Index, source = Q(Node.Source)] {
        ShowRow(generation, index, 0, source, {}, false);
    });
}

void TkdFrmMain::ItemConverted(TkdBatch&, TkdNode& Node) {
    const unsigned generation = generation_;
    dispatcher_.Post([this, generation, index = Node.Index, status = Node.Status, source = Q(Node.Source),
                      result = Q(Node.ResultText)] { ShowRow(generation, index, status, source, result, true); });
}

void TkdFrmMain::ShowRow(unsigned Generation, int Index, int Status, const QString& Source, const QString& Result,
                         bool Converted) {
    if (Generation != generation_ || Index < 0) return;  // a report of a list that is gone
    results_->Show(Index, Status, Source, Result, Converted);
}

void TkdFrmMain::AddByHand(const std::string& FileName) {
    SetDefaultTarget(platform::FolderPart(FileName));
    batch_->AddFile(FileName);
}

void TkdFrmMain::SaveList(const std::string& FileName) const {
    std::vector<std::string> lines;
    lines.reserve(results_->Rows().size());
    for (const ResultListModel::Row& row : results_->Rows())
        lines.push_back(std::string("[") + StatusWord(row.status) + "] => " + row.source.toStdString() + " => " +
                        row.result.toStdString());
    platform::WriteTextLines(FileName, lines);
}

// --- Search, convert, pause, stop, finish ---

void TkdFrmMain::aSearchExecute() { Search(); }

bool TkdFrmMain::Search() {
    // A new list during a run would abandon the workers of the old one
    // (Return in the source field, say): it waits for the run's end.
    if (Busy()) return false;
    if (eSource->text().isEmpty()) {
        eSource->setFocus();
        CannotStart("no source: the project has no Source option (for example Source=/in/*.ppt?)");
        return false;
    }
    const std::string source = eSource->text().toStdString();
    if (platform::IsWebAddress(source)) {
        eSource->setFocus();
        CannotStart(std::string(kWebSourceRefused) + " (Source=" + source + ")");
        return false;
    }
    // A folder that is not there is a typo, not an empty list.
    std::string folder;
    try {
        folder = platform::FileUrlToPath(source);
    } catch (const platform::RemoteFileUrl& remote) {
        CannotStart(remote.what());
        return false;
    }
    if (!platform::DirectoryExists(folder)) folder = platform::FolderPart(folder);
    if (!folder.empty() && !platform::DirectoryExists(folder)) {
        CannotStart("the source folder \"" + folder + "\" does not exist (Source=" + source + ")");
        return false;
    }
    // A list needs a target: the source's folder when none is given (AutoTarget).
    SetDefaultTarget(folder);
    if (eTarget->text().isEmpty()) {
        eTarget->setFocus();
        CannotStart("no target folder: the project has no Target option (for example Target=/out/)");
        return false;
    }
    NewBatch();
    try {
        batch_->StartSearch(source, eTarget->text().toStdString(), cSubdir->isChecked());
    } catch (const std::exception& error) {
        // No search thread: the list is finished and empty.
        CannotStart(std::string("the search could not start: ") + error.what());
        return false;
    }
    searchShown_ = false;
    ShowStatus("Searching " + Q(batch_->Folder()) + " for " + Q(batch_->Mask()) + "\u2026");
    statusTick_.start(100);
    return true;
}

void TkdFrmMain::ShowStatus(const QString& Text) { statusText->setText(Text); }

void TkdFrmMain::UpdateStatus() {
    if (!batch_) {
        statusTick_.stop();
        return;
    }
    const int found = batch_->Count();
    const bool searching = !batch_->IsFinished();
    if (run_ && state_ != RunState::Idle) {
        const TkdRun::Counts done = run_->Outcomes();
        const int finished = done.Converted + done.Skipped + done.Failed;
        ShowStatus(QString("Found %1 \u00b7 converted %2 \u00b7 failed %3 \u00b7 skipped %4")
                       .arg(found)
                       .arg(done.Converted)
                       .arg(done.Failed)
                       .arg(done.Skipped));
        // The total is known once the search has finished; until then the bar only moves.
        progress->setRange(0, searching ? 0 : std::max(found, 1));
        if (!searching) progress->setValue(std::min(finished, found));
        progress->setVisible(true);
        return;
    }
    if (searching) {
        ShowStatus(QString("Searching %1 for %2\u2026 %3 found").arg(Q(batch_->Folder()), Q(batch_->Mask())).arg(found));
        return;
    }
    statusTick_.stop();
    if (searchShown_) return;
    searchShown_ = true;
    const QString where = Q(batch_->Folder()) + (batch_->Subfolders() ? " and its sub-folders" : "");
    if (found == 0)
        ShowStatus("No presentations matching " + Q(batch_->Mask()) + " in " + where);
    else
        ShowStatus(QString("%1 presentation%2 matching %3 in %4")
                       .arg(found)
                       .arg(found == 1 ? "" : "s")
                       .arg(Q(batch_->Mask()), where));
}

void TkdFrmMain::ShowSummary() {
    if (!run_) return;
    const TkdRun::Counts done = run_->Outcomes();
    QString text = QString("%1 converted").arg(done.Converted);
    if (done.Skipped > 0) text += QString(", %1 skipped").arg(done.Skipped);
    text += QString(", %1 failed in %2 s").arg(done.Failed).arg(runClock_.elapsed() / 1000.0, 0, 'f', 1);
    if (stopped_) text = "Stopped: " + text;
    if (batch_ && done.Converted + done.Skipped + done.Failed == 0 && batch_->Count() == 0 && !batch_->Folder().empty())
        text = "No presentations matching " + Q(batch_->Mask()) + " in " + Q(batch_->Folder());
    ShowStatus(text);
    progress->setVisible(false);
}

bool TkdFrmMain::CheckTarget() {
    // Wildcards and a target that names an existing file are cut back to the
    // parent folder until the target passes (the drive-letter rule of
    // Windows does not apply here). Every cut shortens the text, so this ends.
    std::string target = eTarget->text().toStdString();
    for (;;) {
        std::string bare = target;
        while (bare.size() > 1 && bare.back() == project_.PathDelim) bare.pop_back();
        const bool wild = target.find_first_of("?*") != std::string::npos;
        if (!wild && !(platform::FileExists(bare) && !platform::DirectoryExists(bare))) break;
        target = platform::FolderPart(bare);
        if (target.empty() || target == bare) {
            target.clear();
            break;
        }
    }
    eTarget->setText(Q(target));
    return !target.empty();
}

void TkdFrmMain::aConvertExecute() {
    if (Busy()) return;
    if (eTarget->text().isEmpty() || !CheckTarget()) {
        eTarget->setFocus();
        CannotStart("no target folder: the project has no Target option (for example Target=/out/)");
        return;
    }
    std::string target = eTarget->text().toStdString();
    if (!platform::DirectoryExists(target)) platform::CreateDirectories(target);
    if (target.back() != project_.PathDelim) eTarget->setText(Q(target + project_.PathDelim));
    project_.StoreOptions(false);

    // Convert works on what the fields say: a list made from another source
    // (or with sub-folders otherwise), or one used up, is made again.
    const bool listIsOld = batch_ && (eSource->text() != listSource_ || cSubdir->isChecked() != listSubdir_);
    if (!batch_ || listIsOld || batch_->IsExhausted()) {
        if (!Search()) {
            if (exitStatus_ != kExitCannotStart) AfterRun();
            return;
        }
    }
    ReleaseChain();  // a paused run's chain has ended; the new one goes on with the same list
    options_->TakeOptionsFrom(project_);  // the options as the run starts (Config, Open since the search)
    // The run: one outcome per entry, counted, logged and shown as it comes;
    // its end comes back to this thread once.
    run_ = std::make_unique<TkdRun>(*batch_, info_, dispatcher_);
    run_->OnOutcome = [this, batch = batch_.get()](TkdNode& node) { ItemConverted(*batch, node); };
    run_->OnEnd = [this] { OnFinish(); };
    // A Daemon's repetitions open the failure report once, not every time.
    if (!repeating_) failureReported_ = false;
    run_->ReportFailures = !failureReported_;
    std::string logFile, refusal;
    try {
        if (project_.AutoRun()) logFile = project_.LogFile();
        if (!logFile.empty()) refusal = TkdRun::LogRefusal(logFile);
    } catch (const platform::RemoteFileUrl& remote) {
        refusal = remote.what();
    }
    if (!refusal.empty()) {
        run_.reset();
        CannotStart(refusal);
        return;
    }
    if (!run_->OpenLog(logFile, TkdLogStyle::Window)) {
        run_.reset();
        CannotStart("the log file \"" + logFile + "\" is in use by another run; nothing was converted");
        return;
    }
    SetState(RunState::Running);
    stopRequested_ = false;
    runClock_.start();
    progress->setRange(0, 0);
    progress->setVisible(true);
    UpdateStatus();
    statusTick_.start(100);
    run_->Start(eTarget->text().toStdString());
    // Should a worker's end not reach the window (no memory to post it), the
    // run still ends once every worker has.
    runTick_.start(250);
}

void TkdFrmMain::aSearchConvertExecute() {
    aSearchExecute();
    aConvertExecute();
}

void TkdFrmMain::aPauseExecute() {
    if (!run_ || state_ != RunState::Running) return;
    SetState(RunState::Ending);
    run_->Stop();
    stopped_ = false;
}

void TkdFrmMain::aStopExecute() {
    stopRequested_ = true;
    if (daemon_.isActive()) {
        // Waiting for the next repetition: there will be none.
        daemon_.stop();
        SetButtons(state_);
        ShowStatus("Stopped; " + statusText->text());
    }
    if (!run_ || state_ != RunState::Running) return;
    SetState(RunState::Ending);
    if (batch_) batch_->Terminate();
    run_->Stop();
    stopped_ = true;
}

void TkdFrmMain::OnFinish() {
    runTick_.stop();
    statusTick_.stop();
    SetState(RunState::Idle);
    ShowSummary();
    searchShown_ = true;
    if (batch_ && batch_->Failed() > 0) failureReported_ = true;
    // The exit status of a run by itself, as the unattended run gives it.
    if (run_) {
        if (!run_->NotStarted().empty()) {
            exitStatus_ = kExitEndFailed;
            info_.HandleError(run_->NotStarted());
        } else if (!run_->LogError().empty()) {
            exitStatus_ = kExitEndFailed;
            std::fprintf(stderr, "slidewright: %s\n", run_->LogError().c_str());
        } else if (exitStatus_ == 0 && project_.BoolValue("FailureExitCode", false) && batch_ &&
                   (batch_->Failed() > 0 || run_->Outcomes().Warned > 0)) {
            exitStatus_ = kExitFilesFailed;
        }
    }
    if (stopped_) {
        // The next Convert searches again; the list stays until its chain is released.
        letGo_ = std::move(batch_);
        letGoOptions_ = std::move(options_);
        stopped_ = false;
    }
    AfterRun();
}

void TkdFrmMain::CannotStart(const std::string& Why) {
    if (!project_.AutoRun()) {
        // The user sees the reason and the field.
        QString text = Q(Why);
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        ShowStatus(text);
        return;
    }
    exitStatus_ = kExitCannotStart;
    std::fprintf(stderr, "slidewright: %s\n", Why.c_str());
    AfterRun();
}

void TkdFrmMain::AfterRun() {
    if (!project_.AutoRun()) return;
    // The run's log was written as its files finished.
    if (project_.Daemon() < 1) {
        // After the finish event has returned: its worker then ends at once.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // The next attempt comes from the loop after the interval: attempts never nest.
    if (!stopRequested_) daemon_.start(project_.Daemon());
    SetButtons(state_);
}

void TkdFrmMain::aViewExecute() {
    if (eTarget->text().isEmpty()) {
        eTarget->setFocus();
        return;
    }
    info_.OpenFile(eTarget->text().toStdString());
}

// --- Project actions ---

void TkdFrmMain::aOpenExecute() {
    if (Busy()) return;
    project_.OpenProject(false);
    UpdateTitle();
}

void TkdFrmMain::aNewExecute() {
    if (Busy()) return;
    project_.NewProject();
    UpdateTitle();
}

TkdFrmCfg& TkdFrmMain::Config() {
    if (!config_) config_ = std::make_unique<TkdFrmCfg>(project_, info_, this);
    return *config_;
}

void TkdFrmMain::aConfigExecute() {
    if (Busy()) return;
    Config().exec();
    UpdateTitle();
}

void TkdFrmMain::SaveShowingErrors(const char* What, const std::function<void()>& Save) {
    try {
        Save();
    } catch (const std::exception& error) {
        ShowStatus(Q(error.what()));
        dialogs_.ShowError(What, error.what());
    }
    UpdateTitle();
}

void TkdFrmMain::aSaveExecute() {
    SaveShowingErrors("Save the project", [this] { project_.SaveProject(); });
}

void TkdFrmMain::aSaveAsExecute() {
    SaveShowingErrors("Save the project as", [this] { project_.SaveProjectAs(); });
}

void TkdFrmMain::pm2Popup() {
    pm2->clear();
    for (const std::string& path : project_.RecentProjects) {
        // The bare path as the caption: an "&" in it is no accelerator.
        QAction* item = pm2->addAction(Q(path).replace('&', "&&"));
        item->setEnabled(platform::FileExists(path) && !Busy());
        connect(item, &QAction::triggered, this, [this, path] {
            if (Busy()) return;
            project_.ProjectFile = path;
            project_.OpenProject(true);
            UpdateTitle();
        });
    }
}

// --- Support actions ---

void TkdFrmMain::aUpdateExecute() { info_.OpenPage("download", "", ""); }
void TkdFrmMain::aHelpExecute() {
    info_.OpenPage("h", "", "");
    info_.Tally("H", 0, 1);
}
void TkdFrmMain::aHomePageExecute() { info_.OpenPage("", "", ""); }
void TkdFrmMain::aSupportsExecute() { info_.OpenPage("supports", "", ""); }
void TkdFrmMain::aAboutExecute() {
    if (showAbout_) showAbout_();
}

// --- Browse buttons and the list's menu ---

void TkdFrmMain::bSourceClick() {
    // A cancelled browser leaves the fields as they are.
    std::string folder = dialogs_.BrowseForFolder(platform::FolderPart(eSource->text().toStdString()));
    if (folder.empty()) return;
    if (folder.back() != project_.PathDelim) folder += project_.PathDelim;
    eSource->setText(Q(folder + project_.SourceMask));
    SetDefaultTarget(folder);
}

void TkdFrmMain::bSourceFileClick() {
    if (Busy()) return;
    std::string names = eSource->text().toStdString();
    if (!dialogs_.OpenFiles(project_.SourceFilter, names, true)) return;
    const QString trimmed = Q(names).trimmed();
    if (!trimmed.contains('\n')) eSource->setText(trimmed);
    NewBatch();
    for (const QString& name : trimmed.split('\n'))
        if (!name.trimmed().isEmpty()) AddByHand(name.trimmed().toStdString());
}

void TkdFrmMain::bTargetClick() {
    std::string folder = dialogs_.BrowseForFolder(eTarget->text().toStdString());
    if (folder.empty()) return;  // cancelled: the target stays
    if (folder.back() != project_.PathDelim) folder += project_.PathDelim;
    eTarget->setText(Q(folder));
}

bool TkdFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == eSource) bSourceFileClick();
        else if (watched == eTarget) bTargetClick();
    }
    return TkdFrmBase::eventFilter(watched, event);
}

// --- Drops ---

void TkdFrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

QWidget* TkdFrmMain::DropTarget(const QPoint& At) const {
    QWidget* on = childAt(At);
    while (on && on != lViewer && on != eSource && on != eTarget) on = on->parentWidget();
    return on;
}

void TkdFrmMain::dragMoveEvent(QDragMoveEvent* event) {
    // The cursor says "copy" only where a drop is taken: the list, the
    // fields, and a project file anywhere.
    const QList<QUrl> urls = event->mimeData()->urls();
    const bool project = urls.size() == 1 && urls.front().isLocalFile() &&
                         project_.IsProjectFile(urls.front().toLocalFile().toStdString());
    if (!urls.isEmpty() && (project || DropTarget(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TkdFrmMain::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString());
    QWidget* on = DropTarget(event->position().toPoint());
    const bool project = paths.size() == 1 && project_.IsProjectFile(paths.front());
    if ((on || project) && !paths.empty()) {
        event->acceptProposedAction();
        DropFiles(on, paths);
    }
}

void TkdFrmMain::DropFiles(QWidget* On, const std::vector<std::string>& Paths) {
    // One project file opens the project, wherever it is dropped.
    if (Paths.size() == 1 && project_.IsProjectFile(Paths.front())) {
        if (Busy()) return;
        project_.ProjectFile = Paths.front();
        project_.OpenProject(true);
        UpdateTitle();
        return;
    }
    if (On == eSource || On == eTarget) {
        // A field takes the first path only.
        static_cast<QLineEdit*>(On)->setText(Q(Paths.front()));
        SetDefaultTarget(platform::FolderPart(Paths.front()));
        return;
    }
    AddFiles(Paths);
}

void TkdFrmMain::AddFiles(const std::vector<std::string>& Paths) {
    if (Busy() || Paths.empty()) return;
    // A list made here has no mask: every path becomes an entry.
    NewBatch();
    for (const std::string& path : Paths) AddByHand(path);
}

void TkdFrmMain::pm1Popup() {
    const bool selected = lViewer->selectionModel()->hasSelection();
    OpenSource1->setEnabled(selected);
    ViewSource1->setEnabled(selected);
}

void TkdFrmMain::OpenSelected(bool FolderOnly) {
    const QModelIndexList selected = lViewer->selectionModel()->selectedRows(1);
    if (selected.isEmpty()) return;
    // The first selected row in the list's order.
    QModelIndex first = selected.front();
    for (const QModelIndex& index : selected)
        if (index.row() < first.row()) first = index;
    std::string path = first.data().toString().toStdString();
    if (FolderOnly) path = platform::FolderPart(path);
    info_.OpenFile(path);
}

void TkdFrmMain::ExportList1Click() {
    std::string name;
    if (!dialogs_.SaveFile("Log File|*.log", ".log", name)) return;
    SaveShowingErrors("Export the list", [this, &name] { SaveList(name); });
}

}  // namespace sw::ui
