#include "app/Startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/TkdMain.h"
#include "app/Usage.h"
#include "engine/BuiltinPowerPoint.h"
#include "engine/TkdPRES2DOC.h"
#include "platform/FileSystem.h"
#include "platform/FileUrl.h"
#include "platform/Paths.h"
#include "project/ConverterIdentity.h"
#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "search/TkdBatch.h"
#include "search/TkdMatch.h"
#include "support/TkdInfo.h"

int RunProgram(int argc, const char* const* argv, const TkdWindowRoad& WindowRoad) {
    // The arguments a Linux user tries first, before anything is made.
    if (argc > 1) {
        const std::string first = argv[1];
        if (first == "--help" || first == "-h") {
            std::fputs(UsageText().c_str(), stdout);
            return kExitDone;
        }
        if (first == "--version") {
            std::printf("%s\n", VersionText().c_str());
            return kExitDone;
        }
        if (first.starts_with("--")) {
            std::fprintf(stderr, "slidewright: unknown argument \"%s\"; see slidewright --help\n", first.c_str());
            return kExitCannotStart;
        }
    }

    sw::engine::RegisterBuiltinPowerPoint();

    TkdApp kdApp(argc, argv);
    // Chosen once, so that every file beside the program is read and written in one place.
    const auto files = sw::platform::ProgramFiles::Choose(kdApp.ExeName);
    TkdInfo kdInfo(kdApp, files);
    TkdProject kdProject(kdApp, files);
    kdInfo.Project = &kdProject;
    kdProject.PageOpener = &kdInfo;
    kdProject.Counters = &kdInfo;
    // The matcher is made before the run that uses it, so that it goes only
    // after the run (and its search thread) has gone.
    TkdMatch kdMatch;
    TkdMain kdMain(kdProject, kdInfo);
    kdMain.Matcher = &kdMatch;

    WriteConverterIdentity(kdProject);
    kdProject.ConvertorClass = &TkdConvertor::Create<TkdPRES2DOC>;
    if (kdProject.ParseCommandLine()) return 0;  // "-I" or "-U": the notice is given, the program ends

    // A project file named on the command line that is not there is a typo:
    // refused on either road before anything is shown or converted.
    if (!kdApp.FirstArg.empty() && kdProject.ProjectFile == sw::platform::FromCurrentFolder(kdApp.FirstArg) &&
        kdProject.IsProjectFile(kdProject.ProjectFile)) {
        if (!sw::platform::FileExists(kdProject.ProjectFile)) {
            std::fprintf(stderr, "slidewright: project file not found: %s\n", kdProject.ProjectFile.c_str());
            return kExitCannotStart;
        }
        if (::access(kdProject.ProjectFile.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "slidewright: cannot read the project file %s: %s\n", kdProject.ProjectFile.c_str(),
                         std::strerror(errno));
            return kExitCannotStart;
        }
    }

    // Only a web address needs the window's road (even without a window);
    // a local folder whose name holds "http" is an ordinary unattended run.
    if (kdProject.PureConsole() && !sw::platform::IsWebAddress(kdProject.Source())) {
        try {
            kdMain.Run();
        } catch (const TkdRunRefused& refused) {
            std::fprintf(stderr, "slidewright: %s\n", refused.what());
            return kExitCannotStart;
        }
        if (kdProject.BoolValue("FailureExitCode", false) && kdMain.Batch && kdMain.Batch->Failed() > 0)
            return kExitFilesFailed;
        return kExitDone;
    }

    if (WindowRoad) {
        TkdStartup startup{kdApp, kdInfo, kdProject, kdMatch};
        return WindowRoad(startup);
    }
    std::fputs("slidewright: the window is not available in this build; run unattended with the option "
               "PureConsole=1 (for example: slidewright -P:Source=/in/*.ppt?,Target=/out/,PureConsole=1)\n",
               stderr);
    return 2;
}
