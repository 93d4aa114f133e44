#pragma once
#include <memory>
#include <string>
#include <vector>

#include "project/TkdApp.h"
#include "project/TkdBindable.h"
#include "project/TkdOptions.h"
#include "project/TkdProjectServices.h"
#include "platform/ProgramFiles.h"

class TkdPropList;

// The batch project: its options (TkdOptions, what a run reads), and what
// only the main thread touches: the project file, the recent-project list,
// the command line and the controls bound to the options.
class TkdProject : public TkdOptions {
public:
    TkdProject(const TkdApp& app, sw::platform::ProgramFiles files);
    ~TkdProject() override;  // unbinds controls and writes the recent-project file
    TkdProject(const TkdProject&) = delete;
    TkdProject& operator=(const TkdProject&) = delete;

    std::string ProjectFile;
    std::vector<std::string> RecentProjects;
    std::string CommandOptions;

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

    // --- Control binding ---
    void BindControl(TkdBindable& Control);
    void ApplyToControls();
    void CollectFromControls();
    // Forgets the control: no pointer to it is kept (a control about to go
    // calls this), and its tag becomes -1.
    void UnbindControl(TkdBindable& Control);
    // Unbinds every control.
    void UnbindControls();

private:
    TkdPropList& AccessorOf(TkdBindable& Control);
    void LoadRecent();
    void SaveRecent() const;

    const TkdApp& app_;
    sw::platform::ProgramFiles files_;
    std::vector<TkdBindable*> boundControls_;
    std::vector<std::unique_ptr<TkdPropList>> accessors_;  // Tag n > 0 is accessors_[n - 1]
};
