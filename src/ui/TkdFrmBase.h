#pragma once
#include <QMainWindow>

namespace sw::ui {

// The base of every window of the program: the shared defaults only. A
// starting size of 1200 x 600 at 96 dots per inch (scaled with the screen),
// centred when shown, Tahoma when installed (else the desktop's sans-serif),
// tool tips on.
class TkdFrmBase : public QMainWindow {
    Q_OBJECT
public:
    explicit TkdFrmBase(QWidget* parent = nullptr);

protected:
    // A size given in pixels at 96 dots per inch, in pixels of this screen.
    int Scaled(int designPixels) const;
};

}  // namespace sw::ui
