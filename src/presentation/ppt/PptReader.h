#pragma once
#include <vector>

#include "presentation/ByteSource.h"
#include "presentation/OutlineSink.h"
#include "presentation/PassedOverPart.h"
#include "presentation/ReadOptions.h"

namespace sw::pres {

struct PptInfo {
    // A VBA project is attached: a VBAInfoAtom with macros in the document,
    // or a "_VBA_PROJECT_CUR" storage in the compound file.
    bool hasVbaProject = false;
    // Notes read without (ReadOptions::notes): per slide whose notes could
    // not be read, its part "the notes of slide N" and a message naming the
    // file and the damage; in slide order. With Content::All also each
    // damaged shape, group or table passed over ("a shape on slide N").
    std::vector<PassedOverPart> passedOver;
};

// Reads a binary PowerPoint 97-2003 presentation (a compound file holding a
// "PowerPoint Document" stream) and emits its outline into sink: the slides
// in presentation order (hidden ones included and flagged), per slide the
// title and body placeholder text from the slide list and the slide drawing.
// Only the newest save of an incrementally saved file is read. With
// options.notes, each slide's speaker notes (the notes body of its notes
// slide) follow its blocks as a Notes block; damaged notes cost only
// themselves and are listed in passedOver. With options.content All, each
// slide's other shapes with text and its tables follow its outline in
// reading order (see SlideContent); a damaged one costs only itself.
//
// Throws EngineError, whose message starts with the quoted source name, for
// encrypted files (binary or OOXML: "is encrypted (password-protected)"),
// PowerPoint 95 and 4.0 files (Unsupported), damaged files ("is damaged:
// <which structure>") and compound files that hold no presentation
// (NotAPresentation). Nothing reaches the sink when the file is damaged.
// A sink that refuses the outline as past its cap (OutlineTooLarge) makes
// it a TooLarge EngineError with the source name in front.
PptInfo readPpt(const ByteSource& source, OutlineSink& sink, const ReadOptions& options = {});

}  // namespace sw::pres
