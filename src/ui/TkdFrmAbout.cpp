/*
 * Builds a borderless About dialog from labels at fixed pixel places and closes it on a click or a
 * typing key. The constructor sends the labels' mouse presses through the dialog's event filter,
 * so a click on a label closes it like a click on the background. ShowAbout's first call only
 * marks itself called, and for a PureConsole project makes the main window fully transparent.
 * Later calls run the dialog modally, and its showEvent fills the name and version. The derived
 * class moves the picture and gives it the product image.
 */
#include "ui/TkdFrmAbout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "project/TkdProject.h"
#include "ui/Pictures.h"

namespace sw::ui {
namespace {

// Light grey text on a transparent background over the dialog's blue, sized in pixels rather than
// points.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect at, int pixels, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(at);
    QFont font("Verdana");
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet("color: rgb(221, 221, 221); background: transparent;");
    label->setTextFormat(Qt::PlainText);  // an "&" is shown as itself
    return label;
}

}  // namespace

TkdFrmAbout::TkdFrmAbout(const TkdProject& Project, QWidget* MainWindow)
    : QDialog(MainWindow, Qt::FramelessWindowHint | Qt::Dialog), project_(Project), mainWindow_(MainWindow) {
    setObjectName("kdFrmAbout");
    setFixedSize(472, 243);
    // 200 / 255 is about 0.78.
    setWindowOpacity(200.0 / 255.0);
    // Without this the palette's blue Window colour would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 85, 255));
    setPalette(palette);
    setFont(QFont("Verdana"));
    img = new QLabel(this);
    img->setObjectName("img");
    img->setGeometry(40, 40, 80, 80);
    lblProduct = MakeLabel(this, "lblProduct", QRect(163, 40, 250, 50), 21, true);
    lblProduct->setAlignment(Qt::AlignCenter);
    lblProduct->setWordWrap(true);
    lblVersion = MakeLabel(this, "lblVersion", QRect(176, 96, 224, 16), 13, true);
    lblVersion->setAlignment(Qt::AlignCenter);
    lblCopright = MakeLabel(this, "lblCopright", QRect(184, 208, 264, 16), 13, false);
    lblCopright->setText("Presentations into RTF outlines");
    // The filter sees each press on these labels before the label does.
    for (QWidget* w : std::initializer_list<QWidget*>{img, lblProduct, lblVersion, lblCopright}) w->installEventFilter(this);
}

void TkdFrmAbout::ShowAbout() {
    if (!called_) {
        called_ = true;
        // The dialog is not run on this call.
        if (project_.PureConsole() && mainWindow_) mainWindow_->setWindowOpacity(0);
        return;
    }
    exec();
}

void TkdFrmAbout::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TkdFrmAbout::FormShow() {
    // An empty Title leaves the label empty, so both texts are set again on the next show.
    if (!lblProduct->text().isEmpty()) return;  // set on the first show only
    lblProduct->setText(QString::fromStdString(project_.Title));
    lblVersion->setText(QString::fromStdString(project_.Version));
}

void TkdFrmAbout::mousePressEvent(QMouseEvent*) { close(); }

void TkdFrmAbout::keyPressEvent(QKeyEvent* event) {
    // A key that types something, Enter or Escape; a modifier key alone
    // (Shift, Ctrl, Alt, the Windows key) or a shortcut that types nothing
    // printable leaves the window open.
    const QString typed = event->text();
    // A space counts as typing, while a key whose text is only a control character does not.
    const bool types = std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    const int key = event->key();
    if (types || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        close();
        return;
    }
    // Ignored, the key goes on to the parent and the dialog stays open.
    event->ignore();
}

bool TkdFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        // True ends the press here, so the label never gets it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TkdFrmPres2DocAbout::TkdFrmPres2DocAbout(const TkdProject& Project, QWidget* MainWindow)
    : TkdFrmAbout(Project, MainWindow) {
    setObjectName("kdFrmPres2DocAbout");
    // 128 pixels square at 16,16, in place of the base's 80 at 40,40.
    img->setGeometry(16, 16, 128, 128);
    img->setPixmap(PictureOf(Picture::Product).pixmap(128, 128));
}

}  // namespace sw::ui
