#pragma once
#include <QDialog>
#include <QLabel>

class TkdProject;

namespace sw::ui {

// The About window: borderless, slightly translucent (200 of 255), the
// product's name and version on blue; closed by a click anywhere, a key that
// types something, Enter or Escape (not by a modifier key alone).
// The texts are set on its first show only.
class TkdFrmAbout : public QDialog {
    Q_OBJECT
public:
    // `MainWindow` is made fully transparent by the first ShowAbout of a
    // PureConsole start.
    TkdFrmAbout(const TkdProject& Project, QWidget* MainWindow);

    // The first call (at start-up) shows nothing; every later call shows the
    // window modally and returns when it closes.
    void ShowAbout();
    void FormShow();

    QLabel* img;
    QLabel* lblProduct;
    QLabel* lblVersion;
    QLabel* lblCopright;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const TkdProject& project_;
    QWidget* mainWindow_;
    bool called_ = false;
};

// The program's About window: the base with the product picture.
class TkdFrmPres2DocAbout : public TkdFrmAbout {
    Q_OBJECT
public:
    TkdFrmPres2DocAbout(const TkdProject& Project, QWidget* MainWindow);
};

}  // namespace sw::ui
