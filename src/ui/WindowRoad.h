#pragma once
#include <string>

#include "app/Startup.h"

namespace sw::ui {

// The window road of start-up: the application object (whose error handler
// counts and reports an error that leaves a window handler, without showing
// it), the main window, the About window's first show, and the message loop
// until the main window closes. A PureConsole run (whose source is a web address)
// needs no display: it runs on Qt's offscreen platform, fully transparent.
// Without a display otherwise: one line on standard error and exit code 2.
int RunWindow(TkdStartup& Startup);

// The application's name, version, desktop entry and icon. No display name is
// set: the platform would append it to every window's title, which already
// names the product.
void NameTheApplication(const std::string& Version);

}  // namespace sw::ui
