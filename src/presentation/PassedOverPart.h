#pragma once
#include <string>

namespace sw::pres {

// A damaged part of a file that the reader passed over instead of failing
// the file: only parts that carry nothing but formatting (slide layouts,
// slide masters, themes and the relationships leading to them), a slide's
// speaker notes when they are read, and, when everything on the slides is
// read, a damaged shape or table (the part named is its slide). The outline
// is then read with defaults for the formatting the part would have given
// (or without those notes, or without that shape), and the file counts as
// converted.
struct PassedOverPart {
    std::string part;     // its name in the package, e.g. "ppt/slideMasters/slideMaster1.xml"
    std::string message;  // for the user: names the file, the part, the damage and what it cost

    bool operator==(const PassedOverPart&) const = default;
};

}  // namespace sw::pres
