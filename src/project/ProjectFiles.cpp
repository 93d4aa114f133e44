#include "project/TkdProject.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextCompare.h"
#include "platform/TextFile.h"

// --- Project files and the recent-project list ---

std::string TkdProject::RecentFileName() const { return files_.Beside(app_.ExeName + ".log"); }

std::string TkdProject::DefaultProjectFile() const {
    return files_.Beside(sw::platform::ChangeFileExt(app_.ExeName, ProjectExt));
}

void TkdProject::OpenDefault() {
    if (ProjectFile.empty() && CommandOptions.empty()) ProjectFile = DefaultProjectFile();
    OpenProject(true);
    // A presentation or folder named on the command line is the source, and
    // its folder the target, whatever the default project holds.
    if (!CommandSource.empty()) {
        SetValue("Source", CommandSource);
        if (AutoTarget) SetValue("Target", sw::platform::FolderPart(CommandSource));
        ApplyToControls();
    }
}

void TkdProject::OpenProject(bool Silent) {
    if (!Silent) {
        if (!Dialogs) return;
        std::string name = ProjectFile;
        if (!Dialogs->OpenFiles(ProjectFilter + "|" + SourceFilter, name, false)) return;
        ProjectFile = name;
    }
    const std::string path = ProjectFile;
    if (IsProjectFile(path)) {
        try {
            SetOptionsText(sw::platform::ReadTextFile(path));
            AddRecent();
        } catch (...) {
            // A missing or unreadable project leaves the options as they were.
        }
    } else if (!CommandOptions.empty()) {
        ProjectFile.clear();
        SetOptionsText(CommandOptions);
        if (AutoTarget && Target().empty()) SetValue("Target", sw::platform::FolderPart(Source()));
    } else {
        ProjectFile.clear();
        SetValue("Source", path);
        if (AutoTarget && Target().empty()) SetValue("Target", sw::platform::FolderPart(path));
    }
    ApplyToControls();
}

void TkdProject::NewProject() {
    ProjectFile.clear();
    SetOptionsText("");
    ApplyToControls();
}

void TkdProject::SaveProject() {
    if (!ProjectFile.empty()) StoreOptions(true);
    else SaveProjectAs();
}

void TkdProject::SaveProjectAs() {
    if (!Dialogs) return;
    std::string name = ProjectFile;
    if (!Dialogs->SaveFile(ProjectFilter, ProjectExt, name)) return;
    // The project takes the new name only once its file is written: after a
    // failure, Save still writes where it did before.
    CollectFromControls();
    sw::platform::WriteTextLines(name, OptionLines());  // errors go to the caller
    ProjectFile = name;
    AddRecent();
}

void TkdProject::StoreOptions(bool WriteFile) {
    CollectFromControls();
    if (!WriteFile) return;
    sw::platform::WriteTextLines(ProjectFile, OptionLines());  // errors go to the caller
    AddRecent();
}

bool TkdProject::IsProjectFile(const std::string& Path) const {
    return !Path.empty() && !ProjectExt.empty() && Path.ends_with(ProjectExt);
}

void TkdProject::AddRecent() {
    for (const auto& recent : RecentProjects)
        if (SameText(recent, ProjectFile)) return;
    RecentProjects.insert(RecentProjects.begin(), ProjectFile);
}

void TkdProject::LoadRecent() {
    try {
        const std::string name = RecentFileName();
        if (sw::platform::FileExists(name))
            RecentProjects = sw::platform::SplitLines(sw::platform::ReadTextFile(name));
    } catch (...) {
        RecentProjects.clear();
    }
}

void TkdProject::SaveRecent() const {
    try {
        sw::platform::WriteTextLines(RecentFileName(), RecentProjects);
    } catch (...) {
        // The recent list is a convenience: failing to keep it is silent.
    }
}
