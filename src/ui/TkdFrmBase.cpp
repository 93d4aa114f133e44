/*
 * Gives main windows a shared font and first place. The constructor uses Tahoma when the font
 * database lists it. It scales a 1200 x 600 design size to the primary screen and places it with
 * FirstPlace, or only resizes when there is no screen.
 */
#include "ui/TkdFrmBase.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace sw::ui {

TkdFrmBase::TkdFrmBase(QWidget* parent) : QMainWindow(parent) {
    QFont font = QFontDatabase::families().contains("Tahoma") ? QFont("Tahoma")
                                                              : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    setFont(font);
    const QSize wanted(Scaled(1200), Scaled(600));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(FirstPlace(wanted, screen->availableGeometry()));
    else
        resize(wanted);
}

QRect TkdFrmBase::FirstPlace(QSize Wanted, const QRect& Available) {
    // For a free area of 1000 x 700: the bound is 900 x 630, and a wanted 1200 x 600 becomes 900 x
    // 600, then centred.
    QRect place(QPoint(0, 0), Wanted.boundedTo(Available.size() * 0.9));
    place.moveCenter(Available.center());
    return place;
}

int TkdFrmBase::Scaled(int designPixels) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // The 0.5 rounds: at 144 dots per inch, 1200 gives 1800.
    return static_cast<int>(designPixels * dpi / 96.0 + 0.5);
}

}  // namespace sw::ui
