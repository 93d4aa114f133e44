#include "ui/WindowRoad.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "search/TkdMatch.h"
#include "support/TkdInfo.h"
#include "ui/Dialogs.h"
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

// Stands in for the About window until it is built: the first call (at
// start-up) shows nothing, later ones the title and version.
class AboutStandIn {
public:
    explicit AboutStandIn(const TkdProject& project) : project_(project) {}
    void ShowAbout(QWidget* parent) {
        if (!shownOnce_) {
            shownOnce_ = true;
            return;
        }
        QMessageBox::about(parent, "About", QString::fromStdString(project_.Title + " " + project_.Version));
    }

private:
    const TkdProject& project_;
    bool shownOnce_ = false;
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
    AboutStandIn about(project);
    TkdFrmMain window(project, Startup.Info, &Startup.Match, dialogs, [&] { about.ShowAbout(&window); });
    about.ShowAbout(&window);  // the first show at start-up shows nothing
    if (pureConsole) window.setWindowOpacity(0);
    window.show();
    return application.exec();
}

}  // namespace sw::ui
