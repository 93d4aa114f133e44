#pragma once
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/AtomicFile.h"

namespace sw::pres {

// Replaces a file in one step (see sw::platform::WriteFileAtomically): an
// existing target stays as it was on failure, no temporary file is left,
// and EngineError (Io) names the target and the cause. With
// Existing::Keep a taken name is never replaced: EngineError (TargetExists).
class AtomicFileWriter {
public:
    using Existing = sw::platform::Existing;
    static void write(const std::filesystem::path& target, std::string_view bytes,
                      Existing existing = Existing::Replace);
    // A file made of pieces, written one after the other.
    static void write(const std::filesystem::path& target, std::span<const std::string_view> pieces,
                      Existing existing = Existing::Replace);
};

}  // namespace sw::pres
