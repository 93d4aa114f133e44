#pragma once
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/ProgramFiles.h"
#include "project/ConverterIdentity.h"
#include "project/TkdApp.h"
#include "project/TkdProject.h"
#include "search/TkdMatch.h"

namespace sw::test {

// The fixture of every suite that needs a project: the program "installed"
// in a temporary folder (its files beside it), a project with the converter
// identity as start-up writes it, and the matcher of the search. Sources go
// below In(), targets below Out(), in the same folder.
struct ProjectFixture {
    TempDir tmp;
    std::string exe = tmp.dir() + "slidewright";
    std::unique_ptr<TkdApp> app;
    std::unique_ptr<TkdProject> project;
    TkdMatch matcher;

    ProjectFixture() { Make(); }

    // A new project (the old one goes first, writing its recent list), as if
    // the program had been started with `firstArg`.
    TkdProject& Make(const std::string& firstArg = "") {
        project.reset();
        app = std::make_unique<TkdApp>(exe, firstArg);
        project = std::make_unique<TkdProject>(*app, Files());
        WriteConverterIdentity(*project);
        return *project;
    }
    platform::ProgramFiles Files() const { return platform::ProgramFiles(exe, tmp.dir()); }

    std::string In() const { return tmp.dir() + "in/"; }
    std::string Out() const { return tmp.dir() + "out/"; }
    std::string DefaultProject() const { return exe + ".batch-pres2doc"; }
    std::string RecentFile() const { return exe + ".log"; }
    std::string StoreFile() const { return exe + ".ext"; }
};

}  // namespace sw::test
