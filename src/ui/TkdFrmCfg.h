#pragma once
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

class TkdProject;
class TkdInfo;

namespace sw::ui {

// The options editor: the whole option list of the project as text, one
// "Name=Value" line each, including the options without a control in the
// main window. Shown modally; fixed size, with a close box and no minimise
// or maximise box; neither button answers Enter or Escape. Only Ok changes
// anything.
class TkdFrmCfg : public QDialog {
    Q_OBJECT
public:
    TkdFrmCfg(TkdProject& Project, TkdInfo& Info, QWidget* parent = nullptr);

    // Each show: the bound controls' values go into the options first, then
    // the text box shows every option line.
    void FormShow();
    // The options become the lines as typed (nothing is validated), the
    // controls show them, and the dialog closes.
    void btnOkClick();
    // The help, without counting.
    void btnHelpClick();

    QPlainTextEdit* txtCfg;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TkdProject& project_;
    TkdInfo& info_;
};

}  // namespace sw::ui
