#include "ui/WindowRoad.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <exception>

#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "search/TkdMatch.h"
#include "support/TkdInfo.h"
#include "ui/Dialogs.h"
#include "ui/DisplayCheck.h"
#include "ui/Pictures.h"
#include "ui/TkdFrmAbout.h"
#include "ui/TkdFrmMain.h"

namespace sw::ui {
namespace {

// Errors that leave a handler reach the support services, which count and
// report them; the window goes on.
class TkdApplication : public QApplication {
public:
    TkdApplication(int& argc, char** argv, TkdInfo& info) : QApplication(argc, argv), info_(info) {}
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            info_.HandleError(error.what());
        } catch (...) {
            info_.HandleError("Unknown error");
        }
        return false;
    }

private:
    TkdInfo& info_;
};

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt's own notes (a platform plugin's limits, a missing runtime folder) are
// for Qt's developers; a run without a window keeps standard error for its
// own messages. Fatal errors still go out.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "slidewright: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void NameTheApplication(const std::string& Version) {
    QApplication::setApplicationName("slidewright");
    QApplication::setApplicationVersion(QString::fromStdString(Version));
    // The desktop entry that belongs to the window (its WM_CLASS is "slidewright",
    // the entry's StartupWMClass), and the window's picture: the theme's icon
    // of the entry when the desktop has it, else the program's own.
    QGuiApplication::setDesktopFileName("org.slidewright.Converter");
    QApplication::setWindowIcon(QIcon::fromTheme("org.slidewright.Converter", PictureOf(Picture::Product)));
}

int RunWindow(TkdStartup& Startup) {
    TkdProject& project = Startup.Project;
    const bool pureConsole = project.PureConsole();
    if (pureConsole) qInstallMessageHandler(QuietQtMessages);
    if (pureConsole && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!HasDisplay()) {
        std::fputs("slidewright: there is no display to show the window on (DISPLAY is not set); to convert "
                   "without a window, add the option PureConsole=1, for example: slidewright "
                   "-P:Source=/in/*.ppt?,Target=/out/,PureConsole=1\n",
                   stderr);
        return 2;
    }
    // A display that nobody answers at (a stale DISPLAY of a closed session)
    // would end the program inside Qt; it gets the same word instead.
    const QByteArray display = qgetenv("DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !XServerAnswers(display.toStdString())) {
        std::fprintf(stderr,
                     "slidewright: there is no display to show the window on (no X server answers at DISPLAY=%s); "
                     "to convert without a window, add the option PureConsole=1, for example: slidewright "
                     "-P:Source=/in/*.ppt?,Target=/out/,PureConsole=1\n",
                     display.constData());
        return 2;
    }
    std::string exe = Startup.App.ExeName;
    int argc = 1;
    char* argv[] = {exe.data(), nullptr};
    TkdApplication application(argc, argv, Startup.Info);
    NameTheApplication(project.Version);

    QtDialogs dialogs;
    TkdFrmPres2DocAbout* aboutWindow = nullptr;
    TkdFrmMain window(project, Startup.Info, &Startup.Match, dialogs, [&] { aboutWindow->ShowAbout(); });
    // A child of the main window, made after it and so released before it.
    TkdFrmPres2DocAbout about(project, &window);
    aboutWindow = &about;
    about.ShowAbout();  // the start-up call: shows nothing; a PureConsole window becomes transparent
    // Several files on the command line ("Open with"): listed as files added by hand.
    if (!Startup.App.MoreArgs.empty()) {
        std::vector<std::string> files{Startup.App.FirstArg};
        files.insert(files.end(), Startup.App.MoreArgs.begin(), Startup.App.MoreArgs.end());
        window.AddFiles(files);
    }
    window.show();
    const int loop = application.exec();
    // A run by itself ends as the unattended run does: its exit status.
    return loop != 0 ? loop : window.ExitStatus();
}

}  // namespace sw::ui
