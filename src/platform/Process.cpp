/*
 * Start-up settings for the whole process and facts about the running program, each a thin call
 * into the C library or /proc.
 */
#include "platform/Process.h"

#include <cstdlib>
#include <ctime>

#include <malloc.h>

#include <filesystem>
#include <system_error>

namespace sw::platform {

std::string ProcessExeName() {
    std::error_code ec;
    // A link that cannot be read gives "".
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ProcessFirstArg(int argc, const char* const* argv) {
    return argc > 1 && argv[1] ? std::string(argv[1]) : std::string();
}

void NameTheTimeZone() {
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

void TuneAllocatorForBatches() {
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

}  // namespace sw::platform
