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
#include "platform/LogText.h"
#include "platform/Paths.h"
#include "project/ConverterIdentity.h"
#include "project/OptionKeys.h"
#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "search/TkdBatch.h"
#include "search/TkdMatch.h"
#include "support/TkdInfo.h"

namespace {

// The ways of asking for the usage that users of other programs try first:
// each prints the usage wherever it stands on the command line.
bool AsksForHelp(const std::string& arg) {
    for (const char* help : {"--help", "-h", "-help", "-?", "/?", "-v"})
        if (arg == help) return true;
    return false;
}

// Writes the usage or the version to standard output; a write that fails (a
// full disk, a closed pipe) is said on standard error and gives exit code 1.
int PrintOut(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitDone;
    const int err = errno;
    std::fprintf(stderr, "slidewright: cannot write to standard output: %s\n", std::strerror(err));
    return kExitEndFailed;
}

int Unexpected(const std::string& arg, const char* why) {
    std::fprintf(stderr, "slidewright: unexpected argument \"%s\": %s; see slidewright --help\n",
                 sw::platform::LogText(arg).c_str(), why);
    return kExitCannotStart;
}

}  // namespace

int RunProgram(int argc, const char* const* argv, const TkdWindowRoad& WindowRoad) {
    // The arguments a Linux user tries first, before anything is made; they
    // win wherever they stand ("slidewright -P:... --version" only prints the version).
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (AsksForHelp(arg)) return PrintOut(UsageText());
        if (arg == "--version") return PrintOut(VersionText() + "\n");
    }
    if (argc > 1) {
        const std::string first = argv[1];
        if (first.starts_with("--")) {
            std::fprintf(stderr, "slidewright: unknown argument \"%s\"; see slidewright --help\n",
                         sw::platform::LogText(first).c_str());
            return kExitCannotStart;
        }
    }
    // Only a list of presentations (for the window, as a file manager passes
    // them) may have more than one argument; after a switch or an option,
    // another argument would be passed over unread.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (argv[1][0] == '-')
            return Unexpected(arg, "only one argument is read after a switch such as -P: (put every option "
                                   "into the one -P: argument)");
        if (arg.starts_with("-")) return Unexpected(arg, "after a path only more paths of presentations may follow");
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
    if (!kdProject.CommandError.empty()) {
        std::fprintf(stderr, "slidewright: %s\n", sw::platform::LogText(kdProject.CommandError).c_str());
        return kExitCannotStart;
    }
    // Several paths are a list of presentations: the first one names no
    // project file, and no switch (such as "/P:...") either.
    if (!kdApp.MoreArgs.empty() && kdProject.CommandSource.empty())
        return Unexpected(kdApp.MoreArgs.front(), "only a list of presentations may have more than one argument");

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

    // The unattended road; a web address as its source is refused there
    // (nothing reads one), not handed to the window.
    if (kdProject.PureConsole()) {
        // The window takes several presentations; the unattended run takes its one Source.
        if (!kdApp.MoreArgs.empty())
            return Unexpected(kdApp.MoreArgs.front(),
                              "an unattended run (PureConsole=1) converts one Source; give a folder and a mask "
                              "instead of several files");
        try {
            kdMain.Run();
        } catch (const TkdRunRefused& refused) {
            std::fprintf(stderr, "slidewright: %s\n", sw::platform::LogText(refused.what()).c_str());
            return kExitCannotStart;
        }
        if (kdMain.Interrupted()) return 128 + kdMain.Interrupted();  // 130 for Ctrl+C, 143 for SIGTERM
        // A file whose clean-up failed counts too: its source was not
        // deleted or renamed as asked.
        if (kdProject.BoolValue("FailureExitCode", false) && kdMain.Batch &&
            (kdMain.Batch->Failed() > 0 || kdMain.Conversion->Outcomes().Warned > 0))
            return kExitFilesFailed;
        return kExitDone;
    }

    // The unattended run warns about options it cannot use as it starts; the
    // window says the same about the options typed on the command line.
    if (!kdProject.CommandOptions.empty())
        for (const std::string& warning : OptionWarnings(kdProject))
            std::fprintf(stderr, "slidewright: warning: %s\n", sw::platform::LogText(warning).c_str());

    if (WindowRoad) {
        TkdStartup startup{kdApp, kdInfo, kdProject, kdMatch};
        return WindowRoad(startup);
    }
    std::fputs("slidewright: the window is not available in this build; run unattended with the option "
               "PureConsole=1 (for example: slidewright -P:Source=/in/*.ppt?,Target=/out/,PureConsole=1)\n",
               stderr);
    return 2;
}
