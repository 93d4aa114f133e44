#include "ui/Pictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace sw::ui {
namespace {

constexpr int PictureCount = static_cast<int>(Picture::Product) + 1;

// What stands out: a contrast ratio of relative luminances of at least this
// (the usual minimum for graphics and large text is 3:1; a little more, so
// that the antialiased edges of a small picture still stand out).
constexpr double Enough = 3.5;

double Luminance(const QColor& c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a picture is seen on: the window's (tool bar) and the list's.
struct Ground {
    QColor window, base;
    static Ground Of(const QPalette& palette) {
        return {palette.color(QPalette::Active, QPalette::Window), palette.color(QPalette::Active, QPalette::Base)};
    }
    bool operator==(const Ground& other) const { return window == other.window && base == other.base; }
    // The lesser contrast of `c` against the two.
    double Against(const QColor& c) const { return std::min(Contrast(c, window), Contrast(c, base)); }
    // White on a dark ground, black on a light one.
    QColor Opposite() const { return Contrast(Qt::white, window) >= Contrast(Qt::black, window) ? Qt::white : Qt::black; }
};

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The ring round a badge: the fill's own hue, made lighter on a dark ground
// or darker on a light one, step by step, until it stands out on both.
QColor RingOf(const QColor& fill, const Ground& ground) {
    const QColor toward = ground.Opposite();
    for (int step = 0; step <= 10; ++step) {
        const QColor ring = Mix(fill, toward, step / 10.0);
        if (ground.Against(ring) >= Enough) return ring;
    }
    return toward;
}

// A round badge with a letter or mark: the program's own picture. The mark is
// white or black, whichever stands out more on the fill; the ring keeps the
// badge apart from the ground.
QIcon Badge(const QColor& fill, const QString& mark, const Ground& ground) {
    // Drawn large; Qt scales it down for the tool bar and the list.
    QPixmap pixmap(128, 128);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(RingOf(fill, ground));
    p.drawEllipse(4, 4, 120, 120);
    p.setBrush(fill);
    p.drawEllipse(16, 16, 96, 96);
    p.setPen(Contrast(Qt::white, fill) >= Contrast(Qt::black, fill) ? Qt::white : Qt::black);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(64);
    p.setFont(font);
    p.drawText(QRect(0, 0, 128, 128), Qt::AlignCenter, mark);
    p.end();
    return QIcon(pixmap);
}

// Whether a theme's picture can be seen on the ground. A full-colour picture
// is drawn to be seen on any ground, with outlines and shades of its own; a
// symbolic one is a single colour on transparent (a dark grey, as desktops
// draw them for light palettes), which vanishes on a ground of about its own
// lightness: it is seen only if that colour stands out from the ground.
bool SeenOn(const QIcon& icon, const Ground& ground) {
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    std::optional<QColor> single;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128) continue;  // the soft edge of a shape carries its colour in alpha
            const QColor c = QColor::fromRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            if (!single) {
                single = c;
                continue;
            }
            const int apart = std::max({std::abs(c.red() - single->red()), std::abs(c.green() - single->green()),
                                        std::abs(c.blue() - single->blue())});
            if (apart > 32) return true;  // more than one colour: a full-colour picture
        }
    return single && ground.Against(*single) >= Enough;
}

QIcon MakePicture(Picture Which, const Ground& ground) {
    struct Entry {
        std::initializer_list<const char*> themes;  // tried in order; full-colour names only
        QColor fill;
        const char* mark;
    };
    static const Entry entries[] = {
        {{"content-loading", "image-loading"}, QColor(0x80, 0x80, 0x80), "\u2026"},  // pending
        {{"emblem-ok", "emblem-default"}, QColor(0x2E, 0x7D, 0x32), "\u2713"},      // converted
        {{"dialog-error"}, QColor(0xC6, 0x28, 0x28), "!"},                          // failed
        {{"document-open"}, QColor(0x15, 0x65, 0xC0), "O"},
        {{"document-new"}, QColor(0x15, 0x65, 0xC0), "N"},
        {{"document-save"}, QColor(0x15, 0x65, 0xC0), "S"},
        {{"document-save-as"}, QColor(0x15, 0x65, 0xC0), "A"},
        {{"system-software-update"}, QColor(0x6A, 0x1B, 0x9A), "U"},
        {{"help-contents"}, QColor(0x00, 0x83, 0x8F), "?"},
        {{"go-home"}, QColor(0x00, 0x83, 0x8F), "H"},
        {{"mail-send"}, QColor(0x00, 0x83, 0x8F), "@"},
        {{"help-about"}, QColor(0x00, 0x83, 0x8F), "i"},
        {{"preferences-system"}, QColor(0x45, 0x5A, 0x64), "C"},
        {{"org.slidewright.Converter"}, QColor(0xF5, 0x7C, 0x00), "S"},  // the product, bright on the About window's blue
    };
    static_assert(std::size(entries) == PictureCount);
    const Entry& e = entries[static_cast<int>(Which)];
    const QIcon badge = Badge(e.fill, QString::fromUtf8(e.mark), ground);
    for (const char* name : e.themes) {
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(name), badge);
        if (themed.cacheKey() != badge.cacheKey() && SeenOn(themed, ground)) return themed;
    }
    return badge;
}

// The application's style with a check box's or radio button's indicator
// framed so that it stands out on the window.
class FramedIndicators : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) return;
        const QColor window = option->palette.color(QPalette::Window);
        const QColor text = option->palette.color(QPalette::WindowText);
        QColor frame = text;
        for (int step = 4; step < 10; ++step) {
            const QColor between = Mix(window, text, step / 10.0);
            if (Contrast(between, window) >= Enough) {
                frame = between;
                break;
            }
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(frame, 1));
        const QRectF at = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(at);
        else
            painter->drawRect(at);
        painter->restore();
    }
};

struct Made {
    Ground ground;
    QIcon icons[PictureCount];
};

Made& Pictures() {
    static Made made;
    return made;
}

}  // namespace

QIcon PictureOf(Picture Which) {
    // Made once each: the result list asks for a state picture per row.
    Made& made = Pictures();
    const Ground ground = Ground::Of(QGuiApplication::palette());
    if (!(ground == made.ground)) {
        ForgetPictures();
        made.ground = ground;
    }
    QIcon& icon = made.icons[static_cast<int>(Which)];
    if (icon.isNull()) icon = MakePicture(Which, ground);
    return icon;
}

void ForgetPictures() {
    for (QIcon& icon : Pictures().icons) icon = QIcon();
}

void FrameIndicator(QWidget* Box) {
    // One style for every such box, the application's child: it goes with the
    // application, after the boxes.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FramedIndicators;
        style->setParent(qApp);
    }
    Box->setStyle(style);
}

}  // namespace sw::ui
