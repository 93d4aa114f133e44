#include <cstdio>
#include <exception>

#include "app/Startup.h"
#include "platform/Process.h"
#ifdef SW_WITH_WINDOW
#include "ui/WindowRoad.h"
#endif

int main(int argc, char** argv) {
    sw::platform::TuneAllocatorForBatches();
    sw::platform::NameTheTimeZone();
    try {
#ifdef SW_WITH_WINDOW
        return RunProgram(argc, argv, &sw::ui::RunWindow);
#else
        return RunProgram(argc, argv);
#endif
    } catch (const std::exception& error) {
        // The last-resort handler: the error on standard error, exit code 1.
        std::fprintf(stderr, "slidewright: %s\n", error.what());
    } catch (...) {
        std::fputs("slidewright: unknown error\n", stderr);
    }
    return 1;
}
