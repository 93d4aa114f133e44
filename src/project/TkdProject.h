#pragma once
#include <memory>
#include <string>
#include <vector>

#include "project/TkdApp.h"
#include "project/ControlBinding.h"
#include "project/TkdBindable.h"
#include "project/TkdOptions.h"
#include "project/TkdProjectServices.h"
#include "platform/ProgramFiles.h"

// The batch project: its options (TkdOptions, what a run reads), and what
// only the main thread touches: the project file, the recent-project list
// and the command line (ProjectFiles.cpp, CommandLine.cpp), and the controls
// bound to the options (TkdControlBinding).
class TkdProject : public TkdOptions {
public:
    TkdProject(const TkdApp& app, sw::platform::ProgramFiles files);
    ~TkdProject() override;  // unbinds controls and writes the recent-project file
    TkdProject(const TkdProject&) = delete;
    TkdProject& operator=(const TkdProject&) = delete;

    std::string ProjectFile;
    std::vector<std::string> RecentProjects;
    std::string CommandOptions;
    // A presentation or folder named on the command line (not a project
    // file): the source the window opens with.
    std::string CommandSource;
    // Why the command line cannot be read ("" when it can): a value of -P:
    // that opens a quote and never closes it. Nothing is to be run then.
    std::string CommandError;

    // Dialogs and the notices' page opener; may be null (then Open and Save
    // As with a dialog do nothing, and the notices open nothing).
    TkdProjectDialogs* Dialogs = nullptr;
    TkdPageOpener* PageOpener = nullptr;

    // --- Project files and the command line ---
    // Returns true when the process must end now ("-I", "-U").
    bool ParseCommandLine();
    void OpenDefault();
    void OpenProject(bool Silent);
    void NewProject();
    void SaveProject();
    void SaveProjectAs();
    void StoreOptions(bool WriteFile);
    bool IsProjectFile(const std::string& Path) const;
    void AddRecent();
    std::string RecentFileName() const;
    std::string DefaultProjectFile() const;

    // --- Control binding (see TkdControlBinding) ---
    void BindControl(TkdBindable& Control) { binding_.BindControl(Control); }
    void ApplyToControls() { binding_.ApplyToControls(); }
    void CollectFromControls() { binding_.CollectFromControls(); }
    void UnbindControl(TkdBindable& Control) { binding_.UnbindControl(Control); }
    void UnbindControls() { binding_.UnbindControls(); }

private:
    void LoadRecent();
    void SaveRecent() const;

    const TkdApp& app_;
    sw::platform::ProgramFiles files_;
    TkdControlBinding binding_{*this};
};
