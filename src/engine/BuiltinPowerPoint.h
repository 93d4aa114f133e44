#pragma once
#include <memory>
#include <string>

#include "platform/automation/AutoObject.h"

// The program's own presentation engine, served under "PowerPoint.Application"
// with the members the converter uses: Version, Visible, WindowState,
// DisplayAlerts, Presentations.Open(name, readOnly[, withNotes[, content]])
// (content "outline", the default, or "all": everything on each slide), and on a
// presentation SaveAs(name, format[, keepExisting]), Close and HasVBProject;
// Path and Quit. Besides PowerPoint's RTF (6), SaveAs writes the engine's own
// formats. SaveAs with keepExisting true never replaces a file: a taken name
// fails with EOleError code kOleErrorFileExists and nothing is written.
namespace sw::engine {

// The file formats of SaveAs: PowerPoint's number for the RTF outline, and
// numbers of the engine's own above PowerPoint's range for the others.
inline constexpr int kSaveAsRtf = 6;
inline constexpr int kSaveAsMarkdown = 1001;
inline constexpr int kSaveAsHtml = 1002;
inline constexpr int kSaveAsText = 1003;
inline constexpr int kSaveAsJson = 1004;
// The SaveAs format of an OutputFormat name ("rtf", "md", "html", "txt",
// "json"); RTF for anything else.
inline int SaveAsFormatOf(const std::string& OutputFormat) {
    if (OutputFormat == "md") return kSaveAsMarkdown;
    if (OutputFormat == "html") return kSaveAsHtml;
    if (OutputFormat == "txt") return kSaveAsText;
    if (OutputFormat == "json") return kSaveAsJson;
    return kSaveAsRtf;
}

// The engine's own version text.
inline constexpr const char* kBuiltinEngineVersion = "1.0";

std::shared_ptr<sw::automation::AutoObject> CreateBuiltinPowerPoint();
// Registers the engine under "PowerPoint.Application".
void RegisterBuiltinPowerPoint();

}  // namespace sw::engine
