#include "ui/Pictures.h"

#include <QPainter>
#include <QPixmap>

namespace sw::ui {
namespace {

// A small round badge with a letter or mark: the program's own fallback.
QIcon Badge(const QColor& fill, const QString& mark) {
    // Drawn large; Qt scales it down for the tool bar and the list.
    QPixmap pixmap(128, 128);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawEllipse(8, 8, 112, 112);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(72);
    p.setFont(font);
    p.drawText(QRect(0, 0, 128, 128), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

}  // namespace

namespace {

QIcon MakePicture(Picture Which) {
    struct Entry {
        const char* theme;
        QColor fill;
        const char* mark;
    };
    static const Entry entries[] = {
        {"content-loading-symbolic", QColor(0x80, 0x80, 0x80), "\u2026"},  // pending
        {"emblem-ok-symbolic", QColor(0x2E, 0x7D, 0x32), "\u2713"},        // converted
        {"dialog-error", QColor(0xC6, 0x28, 0x28), "!"},                   // failed
        {"document-open", QColor(0x15, 0x65, 0xC0), "O"},
        {"document-new", QColor(0x15, 0x65, 0xC0), "N"},
        {"document-save", QColor(0x15, 0x65, 0xC0), "S"},
        {"document-save-as", QColor(0x15, 0x65, 0xC0), "A"},
        {"system-software-update", QColor(0x6A, 0x1B, 0x9A), "U"},
        {"help-contents", QColor(0x00, 0x83, 0x8F), "?"},
        {"go-home", QColor(0x00, 0x83, 0x8F), "H"},
        {"mail-send", QColor(0x00, 0x83, 0x8F), "@"},
        {"help-about", QColor(0x00, 0x83, 0x8F), "i"},
        {"preferences-system", QColor(0x45, 0x5A, 0x64), "C"},
        {"org.slidewright.Converter", QColor(0xF5, 0x7C, 0x00), "S"},  // the product, bright on the About window's blue
    };
    const Entry& e = entries[static_cast<int>(Which)];
    return QIcon::fromTheme(QString::fromLatin1(e.theme), Badge(e.fill, QString::fromUtf8(e.mark)));
}

}  // namespace

QIcon PictureOf(Picture Which) {
    // Made once each: the result list asks for a state picture per row.
    static QIcon made[static_cast<int>(Picture::Product) + 1];
    QIcon& icon = made[static_cast<int>(Which)];
    if (icon.isNull()) icon = MakePicture(Which);
    return icon;
}

}  // namespace sw::ui
