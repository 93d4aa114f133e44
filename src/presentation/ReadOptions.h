#pragma once

namespace sw::pres {

// What a reader reads besides the outline. The defaults read the outline
// only, and cost nothing for what is left out.
struct ReadOptions {
    // Each slide's speaker notes, as a Notes block after its body blocks.
    bool notes = false;
};

}  // namespace sw::pres
