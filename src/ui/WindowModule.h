#pragma once
// The window as a loadable module (libslidewright-window.so): the program
// opens it only when it takes the window's road, so that a run without a
// window needs none of Qt. The module takes every symbol of the core from the
// program that loads it (one copy of its state), and names its version, which
// must be the program's.
#include "app/Startup.h"

// The file name of the module, beside the program in a build tree and in the
// program's own folder below the library folder once installed.
#define SW_WINDOW_MODULE_FILE "libslidewright-window.so"

extern "C" {
// The version the module was built as (SW_VERSION).
using SlidewrightWindowVersion = const char* (*)();
const char* slidewright_window_version();
// The window road (sw::ui::RunWindow).
using SlidewrightRunWindow = int (*)(TkdStartup&);
int slidewright_run_window(TkdStartup& startup);
}
