/*
 * Edits the project's options as free text in a modal dialog. Each show, FormShow stores the bound
 * controls' values into the project, then lists every option line joined by CRLF. Ok hands the
 * text back to the project and applies it to the controls before accepting, Cancel rejects without
 * touching the project, and Help opens the help page. The constructor builds the tool tip from
 * OptionKeys, lays the widgets out in a grid and fixes the size by the screen's dots per inch.
 */
#include "ui/TkdFrmCfg.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "project/OptionKeys.h"
#include "project/TkdProject.h"
#include "support/TkdInfo.h"

namespace sw::ui {

TkdFrmCfg::TkdFrmCfg(TkdProject& Project, TkdInfo& Info, QWidget* parent)
    // A dialog's frame: a title and a close box, no minimise or maximise box.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      project_(Project),
      info_(Info) {
    setObjectName("kdFrmCfg");
    setWindowTitle("Config");
    txtCfg = new QPlainTextEdit(this);
    txtCfg->setObjectName("txtCfg");
    // The hint lists the options from the program's one list of them.
    QString hint = "Please add/delete/modify the options by yourself, one Name=Value line each:";
    // Each key adds a line "Name (default X): Meaning", with an empty default shown as "none". The
    // text is read by pointer and size, so it needs no ending null.
    for (const TkdOptionKey& key : OptionKeys())
        hint += QString("\n%1 (default %2): %3")
                    .arg(QString::fromUtf8(key.Name.data(), static_cast<qsizetype>(key.Name.size())),
                         key.Default.empty() ? QString("none")
                                             : QString::fromUtf8(key.Default.data(), static_cast<qsizetype>(key.Default.size())),
                         QString::fromUtf8(key.Meaning.data(), static_cast<qsizetype>(key.Meaning.size())));
    txtCfg->setToolTip(hint);
    txtCfg->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCfg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCfg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnHelp = new QPushButton("Help", this);
    btnHelp->setObjectName("btnHelp");
    btnHelp->setToolTip("Click here to see the details about the options");
    btnOk = new QPushButton("&Ok", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    for (QPushButton* b : {btnHelp, btnOk, btnCancel}) {
        // With no default button, Enter in the text box clicks nothing.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->addWidget(txtCfg, 0, 0, 1, 4);
    grid->addWidget(btnHelp, 1, 0);
    // Only column 1 stretches, pushing Help to the left and Ok and Cancel to the right.
    grid->setColumnStretch(1, 1);
    grid->addWidget(btnOk, 1, 2);
    grid->addWidget(btnCancel, 1, 3);
    // Focus goes text, Ok, Cancel, Help, though Help sits first in the grid.
    setTabOrder(txtCfg, btnOk);
    setTabOrder(btnOk, btnCancel);
    setTabOrder(btnCancel, btnHelp);
    connect(btnOk, &QPushButton::clicked, this, &TkdFrmCfg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TkdFrmCfg::btnHelpClick);
    // A fixed 292 x 273 pixels at 96 dots per inch, scaled to the screen.
    const double scale = logicalDpiX() / 96.0;
    // At 120 dots per inch the scale is 1.25: 365 x 341 (341.25 cut down).
    setFixedSize(static_cast<int>(292 * scale), static_cast<int>(273 * scale));
}

void TkdFrmCfg::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TkdFrmCfg::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape are the text box's keys, not the buttons'.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog::keyPressEvent is skipped, so Escape does not reject the dialog and Enter does
        // not press a button.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TkdFrmCfg::FormShow() {
    // Done first, so the lines show what the controls hold now, not what was last saved.
    project_.StoreOptions(false);
    std::string text;
    const auto lines = project_.OptionLines();
    // Lines are joined with CRLF, none after the last: "A=1" and "B=2" give "A=1\r\nB=2".
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    txtCfg->setPlainText(QString::fromStdString(text));
}

void TkdFrmCfg::btnOkClick() {
    // The whole text goes in as UTF-8, replacing the option list.
    project_.SetOptionsText(txtCfg->toPlainText().toStdString());
    project_.ApplyToControls();
    accept();
}

void TkdFrmCfg::btnHelpClick() { info_.OpenPage("h", "", ""); }

}  // namespace sw::ui
