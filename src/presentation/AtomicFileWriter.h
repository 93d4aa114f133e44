#pragma once
#include <filesystem>
#include <span>
#include <string_view>

namespace sw::pres {

// Replaces a file in one step (see sw::platform::WriteFileAtomically): an
// existing target stays as it was on failure, no temporary file is left,
// and EngineError (Io) names the target and the cause.
class AtomicFileWriter {
public:
    static void write(const std::filesystem::path& target, std::string_view bytes);
    // A file made of pieces, written one after the other.
    static void write(const std::filesystem::path& target, std::span<const std::string_view> pieces);
};

}  // namespace sw::pres
