#pragma once
#include <string>

#include "presentation/EngineError.h"

namespace sw::pres {

// Thrown by a sink that refuses more of an outline than its cap (see
// OutlineModel::kMaxBytes). The sink does not know the file: the message
// says which cap was passed, and the readers, which know the file, pass it
// on as an EngineError of the same kind with the file's name in front.
class OutlineTooLarge : public EngineError {
public:
    explicit OutlineTooLarge(const std::string& message) : EngineError(ErrorKind::TooLarge, message) {}
};

// The reader's message for an outline past a sink's cap: the file, then why.
inline EngineError outlineTooLarge(const std::string& fileName, const OutlineTooLarge& e) {
    return EngineError(ErrorKind::TooLarge, "\"" + fileName + "\" " + e.what());
}

}  // namespace sw::pres
