/*
 * Exports the module's C entry points with default visibility: its build version string, and a
 * call that runs the window road.
 */
#include "ui/WindowModule.h"

#include "ui/WindowRoad.h"

extern "C" {

__attribute__((visibility("default"))) const char* slidewright_window_version() { return SW_VERSION; }

__attribute__((visibility("default"))) int slidewright_run_window(TkdStartup& startup) {
    return sw::ui::RunWindow(startup);
}
}
