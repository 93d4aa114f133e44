/*
 * Ties the recent-project list to the project's lifetime: it is loaded on construction and saved
 * on destruction.
 */
#include "project/TkdProject.h"

TkdProject::TkdProject(const TkdApp& app, sw::platform::ProgramFiles files) : app_(app), files_(std::move(files)) {
    LoadRecent();
}

TkdProject::~TkdProject() {
    UnbindControls();
    SaveRecent();
}

