#pragma once
#include <QMainWindow>

namespace sw::ui {

// The base of every window of the program: the shared defaults only. A
// starting size of 1200 x 600 at 96 dots per inch (scaled with the screen),
// kept inside the screen's free area and centred in it, Tahoma when installed (else the desktop's sans-serif),
// tool tips on.
class TkdFrmBase : public QMainWindow {
    Q_OBJECT
public:
    explicit TkdFrmBase(QWidget* parent = nullptr);
    // Where a window that asks for `Wanted` first appears on a screen whose
    // free area is `Available`: no larger than nine tenths of it (so that a
    // frame and title bar fit too) and centred in it.
    static QRect FirstPlace(QSize Wanted, const QRect& Available);

protected:
    // A size given in pixels at 96 dots per inch, in pixels of this screen.
    int Scaled(int designPixels) const;
};

}  // namespace sw::ui
