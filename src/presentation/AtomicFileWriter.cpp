#include "presentation/AtomicFileWriter.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "presentation/EngineError.h"

namespace sw::pres {

void AtomicFileWriter::write(const std::filesystem::path& target, std::string_view bytes) {
    try {
        sw::platform::WriteFileAtomically(target, bytes);
    } catch (const std::system_error& error) {
        throw EngineError(ErrorKind::Io, error.what());
    }
}

}  // namespace sw::pres
