/*
 * Turns the platform's atomic write into the presentation layer's errors: a taken name becomes
 * TargetExists and a system error becomes Io, each keeping the platform's message; other
 * exceptions pass through.
 */
#include "presentation/AtomicFileWriter.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "presentation/EngineError.h"

namespace sw::pres {

void AtomicFileWriter::write(const std::filesystem::path& target, std::string_view bytes, Existing existing) {
    // One string becomes a span of one piece, so both overloads share one path.
    write(target, std::span<const std::string_view>(&bytes, 1), existing);
}

void AtomicFileWriter::write(const std::filesystem::path& target, std::span<const std::string_view> pieces,
                             Existing existing) {
    try {
        sw::platform::WriteFileAtomically(target, pieces, existing);
    } catch (const sw::platform::TargetExists& taken) {
        throw EngineError(ErrorKind::TargetExists, taken.what());
    } catch (const std::system_error& error) {
        throw EngineError(ErrorKind::Io, error.what());
    }
}

}  // namespace sw::pres
