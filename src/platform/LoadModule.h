#pragma once
#include <string>
#include <vector>

namespace sw::platform {

// A loadable module: a shared object opened at run time (dlopen), whose
// unresolved symbols are taken from the program itself, so that it shares
// the program's state instead of bringing a copy of its own.
struct ModuleEntry {
    void* address = nullptr;  // the entry's address; null when it was not found
    std::string path;         // the module file opened, or "" when none of the candidates exists
    std::string error;        // why the entry was not found (the loader's words), or ""
};

// Opens the first of `candidates` that exists and looks `entry` up in it. A
// candidate with a "/" is a path; one without is a file name that the loader
// looks for itself (along the run path of the program, LD_LIBRARY_PATH and
// the system's library folders). A module that exists and cannot be loaded (a library missing, a
// symbol unresolved) or lacks the entry is reported in `error`; the later
// candidates are not tried then. A module opened stays loaded until the
// process ends.
ModuleEntry LoadModuleEntry(const std::vector<std::string>& candidates, const char* entry);

}  // namespace sw::platform
