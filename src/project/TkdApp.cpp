/*
 * Builds the application context, from the running process or from given values; either way ExeDir
 * is derived from ExeName.
 */
#include "project/TkdApp.h"

#include "platform/Paths.h"
#include "platform/Process.h"

TkdApp::TkdApp(int argc, const char* const* argv)
    : TkdApp(sw::platform::ProcessExeName(), sw::platform::ProcessFirstArg(argc, argv)) {
    // Index 0 is the program and index 1 the first argument, so the rest starts at 2.
    for (int i = 2; i < argc; ++i) MoreArgs.emplace_back(argv[i]);
}

TkdApp::TkdApp(std::string exeName, std::string firstArg)
    : ExeName(std::move(exeName)), ExeDir(sw::platform::FolderPart(ExeName)), FirstArg(std::move(firstArg)) {}
