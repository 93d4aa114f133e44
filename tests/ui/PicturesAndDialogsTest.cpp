// The window's pictures on light and dark palettes, with and without an icon
// theme whose pictures are black on transparent; the About window's keys and
// clicks; the options editor's frame. On Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "TempDir.h"
#include "support/TkdInfo.h"
#include "ui/Pictures.h"
#include "ui/TkdFrmAbout.h"
#include "ui/TkdFrmCfg.h"

using sw::ui::Picture;

namespace {

// One application for the whole program, on the offscreen platform.
class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "sw_pictures";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] testing::Environment* const application = testing::AddGlobalTestEnvironment(new QtApplication);

// The relative luminance and contrast ratio of two colours, as for text and
// graphics on screen.
double Luminance(const QColor& c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of a picture's visible pixels that, laid on `ground`, stand out
// from it by 3:1 or more.
double ShareStandingOut(const QIcon& icon, int size, const QColor& ground) {
    const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    int visible = 0, standing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 128) continue;
            ++visible;
            const double a = c.alphaF();
            const QColor laid = QColor::fromRgbF(static_cast<float>(ground.redF() * (1 - a) + c.redF() * a),
                                                 static_cast<float>(ground.greenF() * (1 - a) + c.greenF() * a),
                                                 static_cast<float>(ground.blueF() * (1 - a) + c.blueF() * a));
            if (Contrast(laid, ground) >= 3.0) ++standing;
        }
    return visible ? static_cast<double>(standing) / visible : 0.0;
}

QPalette PaletteOf(const QColor& window, const QColor& base, const QColor& text) {
    QPalette palette(text, window, window.lighter(130), window.darker(130), window.darker(110), text, text, base, window);
    return palette;
}

struct Ground {
    const char* name;
    QPalette palette;
};
// GTK's Adwaita, light and dark.
const std::vector<Ground>& Grounds() {
    static const std::vector<Ground> grounds{
        {"light", PaletteOf(QColor(0xF6, 0xF5, 0xF4), Qt::white, QColor(0x2E, 0x34, 0x36))},
        {"dark", PaletteOf(QColor(0x35, 0x35, 0x35), QColor(0x2D, 0x2D, 0x2D), Qt::white)},
        {"light again", PaletteOf(QColor(0xF6, 0xF5, 0xF4), Qt::white, QColor(0x2E, 0x34, 0x36))},
    };
    return grounds;
}

constexpr Picture Every[] = {Picture::Pending, Picture::Converted, Picture::Failed, Picture::Open, Picture::New,
                             Picture::Save,    Picture::SaveAs,    Picture::Update, Picture::Help, Picture::Home,
                             Picture::Support, Picture::About,     Picture::Config, Picture::Product};

// An icon theme of the test's own, in a temporary folder, whose pictures are
// single-colour discs on transparent, as a desktop's symbolic pictures are:
// black ones (drawn for light palettes) for the states and "open", under
// their plain names and their "-symbolic" ones, and white ones (drawn for
// dark palettes) for "new" and "about". Made the application's theme for
// the case; the theme before it comes back after.
struct SingleColourTheme {
    sw::test::TempDir tmp;
    QString themeBefore = QIcon::themeName();
    QStringList pathsBefore = QIcon::themeSearchPaths();

    SingleColourTheme() {
        tmp.write("icons/single/index.theme",
                  "[Icon Theme]\nName=single\nDirectories=32x32/all\n\n[32x32/all]\nSize=32\nType=Fixed\n");
        const QString dir = QString::fromStdString(tmp.dir()) + "icons/single/32x32/all/";
        EXPECT_TRUE(QDir().mkpath(dir));
        const struct {
            QColor colour;
            std::vector<const char*> names;
        } discs[] = {
            {Qt::black, {"content-loading", "image-loading", "emblem-ok", "emblem-default", "dialog-error", "document-open"}},
            {Qt::white, {"document-new", "help-about"}},
        };
        for (const auto& disc : discs) {
            const QImage picture = Disc(disc.colour);
            for (const char* name : disc.names) {
                EXPECT_TRUE(picture.save(dir + name + ".png"));
                EXPECT_TRUE(picture.save(dir + name + "-symbolic.png"));
            }
        }
        QIcon::setThemeSearchPaths({QString::fromStdString(tmp.dir()) + "icons"});
        QIcon::setThemeName("single");
        sw::ui::ForgetPictures();
    }
    static QImage Disc(const QColor& colour) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(4, 4, 24, 24);
        return picture;
    }
    // Whether the picture is the theme's disc of that colour.
    static bool Is(Picture which, const QColor& colour) {
        return sw::ui::PictureOf(which).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32) == Disc(colour);
    }
    ~SingleColourTheme() {
        QIcon::setThemeSearchPaths(pathsBefore);
        QIcon::setThemeName(themeBefore);
        sw::ui::ForgetPictures();
    }
};

// Every picture, on each ground in turn (the pictures follow the palette by
// themselves), stands out from the window colour by 3:1 with at least a
// tenth of its pixels, at the list's size and at the tool bar's.
void ExpectEveryPictureStandsOut() {
    for (const Ground& ground : Grounds()) {
        QApplication::setPalette(ground.palette);
        const QColor window = ground.palette.color(QPalette::Window);
        for (Picture which : Every)
            for (int size : {16, 32})
                EXPECT_GE(ShareStandingOut(sw::ui::PictureOf(which), size, window), 0.1)
                    << "picture " << static_cast<int>(which) << " at " << size << " px on " << ground.name;
    }
}

TEST(Pictures, StandOutOnLightAndDarkPalettes) {
    ExpectEveryPictureStandsOut();  // the program's own (the offscreen platform has no icon theme)
    SingleColourTheme theme;
    ExpectEveryPictureStandsOut();
}

TEST(Pictures, SingleColourThemePicturesAreUsedWhereTheyStandOut) {
    SingleColourTheme theme;
    const QColor black(Qt::black), white(Qt::white);
    QApplication::setPalette(Grounds()[0].palette);  // light: the black ones are the theme's
    EXPECT_TRUE(theme.Is(Picture::Converted, black));
    EXPECT_TRUE(theme.Is(Picture::Open, black));
    EXPECT_FALSE(theme.Is(Picture::New, white));
    EXPECT_FALSE(theme.Is(Picture::About, white));
    QApplication::setPalette(Grounds()[1].palette);  // dark: the white ones
    EXPECT_FALSE(theme.Is(Picture::Converted, black));
    EXPECT_FALSE(theme.Is(Picture::Open, black));
    EXPECT_TRUE(theme.Is(Picture::New, white));
    EXPECT_TRUE(theme.Is(Picture::About, white));
    // With the theme gone, forgotten pictures are made anew without it.
    QIcon::setThemeName("none-such");
    sw::ui::ForgetPictures();
    EXPECT_FALSE(theme.Is(Picture::New, white));
}

// The share of a check box's indicator pixels that stand out from the window
// by 3:1 or more: the box's frame, unchecked, on the window's background.
double IndicatorStandingOut(QCheckBox& box) {
    box.adjustSize();
    const QImage image = box.grab().toImage();
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    const QColor window = box.palette().color(QPalette::Window);
    int standing = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x)
            if (Contrast(image.pixelColor(x, y), window) >= 3.0) ++standing;
    return static_cast<double>(standing) / (indicator.width() * indicator.height());
}

TEST(Pictures, TheSubFoldersBoxStandsOutOnLightAndDarkPalettes) {
    ASSERT_EQ(QApplication::style()->name(), "fusion");  // the style under GTK desktops
    for (const Ground& ground : Grounds()) {
        QApplication::setPalette(ground.palette);
        QWidget window;  // the box on a window's background, as in the main window
        window.setAutoFillBackground(true);
        auto* box = new QCheckBox("Su&b folders", &window);
        box->setLayoutDirection(Qt::RightToLeft);
        sw::ui::FrameIndicator(box);
        // The frame's four sides: about a quarter of the pixels of a small box.
        EXPECT_GE(IndicatorStandingOut(*box), 0.2) << ground.name;
    }
}

// The project fixture with the support services (pages recorded).
struct Dialogs : testing::Test, sw::test::ProjectFixture {
    std::vector<std::string> opened;
    TkdInfo info{*app, Files(), [this](const std::string& t) { opened.push_back(t); }};
    Dialogs() { info.Project = project.get(); }
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

TEST_F(Dialogs, AboutClosesOnATypingKeyEscapeOrAClickNotOnAModifierAlone) {
    QWidget mainWindow;
    sw::ui::TkdFrmPres2DocAbout about(*project, &mainWindow);
    const Key keys[] = {
        {Qt::Key_Shift, Qt::NoModifier, false},   {Qt::Key_Control, Qt::NoModifier, false},
        {Qt::Key_Alt, Qt::NoModifier, false},     {Qt::Key_Meta, Qt::NoModifier, false},
        {Qt::Key_CapsLock, Qt::NoModifier, false}, {Qt::Key_A, Qt::NoModifier, true},
        {Qt::Key_A, Qt::ShiftModifier, true},     {Qt::Key_Space, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::NoModifier, true},   {Qt::Key_Return, Qt::NoModifier, true},
    };
    for (const Key& k : keys) {
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, k.key, k.modifiers);
        EXPECT_EQ(about.isVisible(), !k.closes) << "key " << k.key << " with " << k.modifiers.toInt();
        about.hide();
    }
    for (QWidget* on : std::initializer_list<QWidget*>{&about, about.lblVersion, about.img}) {
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(on, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible()) << on->objectName().toStdString();
    }
}

TEST_F(Dialogs, TheOptionsEditorHasACloseBoxOnly) {
    QWidget mainWindow;
    sw::ui::TkdFrmCfg cfg(*project, info, &mainWindow);
    cfg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cfg));
    // The flags as the window system is given them.
    const Qt::WindowFlags flags = cfg.windowHandle()->flags();
    EXPECT_EQ(cfg.windowHandle()->type(), Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    cfg.reject();
}

}  // namespace
