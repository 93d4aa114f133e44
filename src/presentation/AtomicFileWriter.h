#pragma once
#include <filesystem>
#include <string_view>

namespace sw::pres {

// Replaces a file in one step (see sw::platform::WriteFileAtomically): an
// existing target stays as it was on failure, no temporary file is left,
// and EngineError (Io) names the target and the cause.
class AtomicFileWriter {
public:
    static void write(const std::filesystem::path& target, std::string_view bytes);
};

}  // namespace sw::pres
