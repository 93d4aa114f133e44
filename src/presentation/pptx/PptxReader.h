#pragma once
#include <vector>

#include "presentation/ByteSource.h"
#include "presentation/OutlineSink.h"
#include "presentation/PassedOverPart.h"
#include "presentation/ReadOptions.h"

namespace sw::pres {

struct PptxInfo {
    bool hasVbaProject = false;
    // Damaged formatting parts the outline was read without, damaged
    // notes parts whose slides were read without their notes, and (with
    // Content::All) slide parts whose damaged shapes or tables were passed
    // over, in the order they were first needed; each part once.
    std::vector<PassedOverPart> passedOver;
};

// Reads a .pptx/.pptm package (transitional or Strict) and emits its outline
// into sink, a slide as many times as the slide list names its part. Throws
// EngineError naming the damaged part when the package cannot be read; a
// damaged part that only carries formatting is passed over instead and
// listed in the result. With options.notes, each slide's speaker notes (the
// body placeholder of its notes slide) follow its blocks as a Notes block; a
// damaged notes part costs only that slide's notes and is listed too. With
// options.content All, every other shape with text and every table of a
// slide follow its outline in reading order; a damaged shape, table or group
// costs only itself and its slide part is listed. A sink that refuses the
// outline as past its cap
// (OutlineTooLarge) makes it a TooLarge EngineError naming the file.
PptxInfo readPptx(const ByteSource& source, OutlineSink& sink, const ReadOptions& options = {});

}  // namespace sw::pres
