#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/Startup.h"
#include "platform/LoadModule.h"
#include "platform/Process.h"
#include "ui/WindowModule.h"

namespace {

// Where the window module is looked for: beside the program (a build tree),
// then in the program's own folder below the library folder, found from the
// program's folder by SW_WINDOW_MODULE_FROM_BIN (the install's path from
// bin to that folder, so that a moved prefix still finds it); last by name
// alone, which the loader looks for along the program's build-tree run path
// (a copy of a program of the build tree finds the build's module that way;
// the install takes that run path out).
sw::platform::ModuleEntry FindWindow(const char* entry) {
    const std::string exe = sw::platform::ProcessExeName();
    const std::string bin = exe.substr(0, exe.rfind('/') + 1);
    return sw::platform::LoadModuleEntry(
        {bin + SW_WINDOW_MODULE_FILE, bin + SW_WINDOW_MODULE_FROM_BIN "/" SW_WINDOW_MODULE_FILE, SW_WINDOW_MODULE_FILE},
        entry);
}

// The window's road: the module is opened only when a run takes it.
int RunWindowModule(TkdStartup& startup) {
    const auto version = FindWindow("slidewright_window_version");
    if (version.path.empty()) {
        std::fputs("slidewright: the window is not installed; install the package slidewright-desktop, or convert "
                   "without a window with PureConsole=1 (for example: slidewright "
                   "-P:Source=/in/*.ppt?,Target=/out/,PureConsole=1)\n",
                   stderr);
        return 2;
    }
    if (!version.address) {
        std::fprintf(stderr, "slidewright: the window cannot be loaded from %s: %s\n", version.path.c_str(),
                     version.error.c_str());
        return 2;
    }
    const char* moduleVersion = reinterpret_cast<SlidewrightWindowVersion>(version.address)();
    if (std::strcmp(moduleVersion, SW_VERSION) != 0) {
        std::fprintf(stderr,
                     "slidewright: the window in %s is of version %s, the program of version %s; install the "
                     "same version of both\n",
                     version.path.c_str(), moduleVersion, SW_VERSION);
        return 2;
    }
    const auto run = FindWindow("slidewright_run_window");
    if (!run.address) {
        std::fprintf(stderr, "slidewright: the window cannot be loaded from %s: %s\n", run.path.c_str(),
                     run.error.c_str());
        return 2;
    }
    return reinterpret_cast<SlidewrightRunWindow>(run.address)(startup);
}

}  // namespace

int main(int argc, char** argv) {
    sw::platform::TuneAllocatorForBatches();
    sw::platform::NameTheTimeZone();
    try {
        return RunProgram(argc, argv, &RunWindowModule);
    } catch (const std::exception& error) {
        // The last-resort handler: the error on standard error, exit code 1.
        std::fprintf(stderr, "slidewright: %s\n", error.what());
    } catch (...) {
        std::fputs("slidewright: unknown error\n", stderr);
    }
    return 1;
}
