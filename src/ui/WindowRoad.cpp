#include "ui/WindowRoad.h"

#include <QApplication>
#include <cstdio>
#include <exception>

#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "search/TkdMatch.h"
#include "support/TkdInfo.h"
#include "ui/Dialogs.h"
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

}  // namespace

int RunWindow(TkdStartup& Startup) {
    TkdProject& project = Startup.Project;
    const bool pureConsole = project.PureConsole();
    if (pureConsole && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!HasDisplay()) {
        std::fputs("slidewright: there is no display to show the window on (DISPLAY is not set); to convert "
                   "without a window, add the option PureConsole=1, for example: slidewright "
                   "-P:Source=/in/*.ppt?,Target=/out/,PureConsole=1\n",
                   stderr);
        return 2;
    }
    std::string exe = Startup.App.ExeName;
    int argc = 1;
    char* argv[] = {exe.data(), nullptr};
    TkdApplication application(argc, argv, Startup.Info);
    QApplication::setApplicationName("slidewright");
    QApplication::setApplicationDisplayName(QString::fromStdString(project.Title));
    QApplication::setApplicationVersion(QString::fromStdString(project.Version));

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
    return application.exec();
}

}  // namespace sw::ui
