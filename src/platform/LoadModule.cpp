#include "platform/LoadModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace sw::platform {

ModuleEntry LoadModuleEntry(const std::vector<std::string>& candidates, const char* entry) {
    ModuleEntry found;
    for (const std::string& candidate : candidates) {
        const bool byName = candidate.find('/') == std::string::npos;
        std::error_code ec;
        if (candidate.empty() || (!byName && !std::filesystem::is_regular_file(candidate, ec))) continue;
        // RTLD_NOW: a symbol that cannot be resolved is reported here, not
        // as a crash in the middle of the run.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            const std::string error = why ? why : "cannot be loaded";
            // A name the loader finds nowhere is a module that is not there.
            if (byName && error.starts_with(candidate + ": cannot open shared object file")) continue;
            found.path = candidate;
            found.error = error;
            return found;
        }
        found.path = candidate;
        ::dlerror();
        found.address = ::dlsym(module, entry);
        if (!found.address) {
            const char* why = ::dlerror();
            found.error = why ? why : std::string("no entry ") + entry;
        }
        return found;
    }
    return found;
}

}  // namespace sw::platform
