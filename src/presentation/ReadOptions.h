#pragma once

namespace sw::pres {

// What a reader reads besides the outline. The defaults read the outline
// only, and cost nothing for what is left out.
// What of a slide is read: its outline (the title and body placeholders),
// or everything written on it (every shape with text, groups, tables).
enum class Content { Outline, All };

struct ReadOptions {
    // Each slide's speaker notes, as a Notes block after its body blocks.
    bool notes = false;
    // All: after the outline, every other shape with text and every table,
    // in reading order (see OutlineSink).
    Content content = Content::Outline;
};

}  // namespace sw::pres
