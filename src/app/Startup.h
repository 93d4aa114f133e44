#pragma once

// The program from start to end: creates the process-wide objects in their
// order (application context, support services, project, unattended run,
// matcher), writes the converter identity, reads the command line and takes
// the unattended road or the window road. The objects are released in the
// reverse order. Returns the exit code: 0, also when every file failed; 2
// when a run cannot start or the window is not available. Errors that escape
// the unattended run are passed on to the caller's last-resort handler.
#include <functional>

class TkdApp;
class TkdInfo;
class TkdProject;
class TkdMatch;

// The process-wide objects the window road works with.
struct TkdStartup {
    TkdApp& App;
    TkdInfo& Info;
    TkdProject& Project;
    TkdMatch& Match;
};
// The window road: shows the main window and runs its message loop until it
// closes; returns the exit code. The window layer lives above this one, so
// the program's entry hands it in.
using TkdWindowRoad = std::function<int(TkdStartup&)>;

// Without a window road, a run that would take it ends with exit code 2 and
// a line on standard error.
int RunProgram(int argc, const char* const* argv, const TkdWindowRoad& WindowRoad = {});
