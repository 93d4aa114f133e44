#pragma once
#include <string>

#include "project/TkdProjectServices.h"

namespace sw::ui {

// The dialogs of the window: the folder browser and the file-open and
// file-save dialogs. The window reaches them only through this interface, so
// that tests answer them and nothing waits for a person. Filters are written
// "Desc|*.a;*.b".
class TkdDialogs : public TkdProjectDialogs {
public:
    // The chosen folder, or "" when the user cancels (Initial is where the
    // browser opens).
    virtual std::string BrowseForFolder(const std::string& Initial) = 0;
    // A failure the user must see (a save that did not happen): the message
    // names the file and the cause.
    virtual void ShowError(const std::string& Title, const std::string& Message) = 0;
};

// The real dialogs, on QFileDialog: OpenFiles starts in the folder of Name
// with Name's "?" shown as "*" (so a source mask shows its files), and gives
// several files one per line (CR LF); SaveFile asks before replacing a file
// and adds DefaultExt to a name typed without one.
class QtDialogs : public TkdDialogs {
public:
    std::string BrowseForFolder(const std::string& Initial) override;
    void ShowError(const std::string& Title, const std::string& Message) override;
    bool OpenFiles(const std::string& Filter, std::string& Name, bool Multi) override;
    bool SaveFile(const std::string& Filter, const std::string& DefaultExt, std::string& Name) override;
};

// "Desc|*.a;*.b|Other|*.c" as Qt writes it: "Desc (*.a *.b);;Other (*.c)".
std::string QtFilter(const std::string& Filter);

}  // namespace sw::ui
