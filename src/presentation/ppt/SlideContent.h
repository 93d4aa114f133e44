#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "presentation/OutlineSink.h"
#include "presentation/ppt/SlideDrawing.h"
#include "presentation/ppt/TextBlock.h"
#include "presentation/ppt/TextBlockWriter.h"

namespace sw::pres::ppt {

// Everything on a slide besides its outline, in reading order: a Shape block
// for each shape with text that the outline did not take (page furniture -
// date, slide number, footer, header - left out), a table for each group
// marked as a table, the members of other groups as shapes of their own.
class SlideContent {
public:
    // Shapes whose tops lie this close (0.05 in. in master units, 576 to
    // the inch) read as one row, left to right.
    static constexpr double rowBand = 29;
    // Tables larger than this are read as their cells' shapes.
    static constexpr std::size_t maxTableRows = 1000, maxTableColumns = 256;

    // taken: the header offsets of the blocks already written (the
    // outline's); a block is written once however many shapes show it.
    static void write(const std::vector<DrawingNode>& drawing, const std::vector<TextBlock>& listBlocks,
                      std::unordered_set<std::uint64_t> taken, const TextBlockWriter& writer, OutlineSink& sink);

    // Top to bottom in rows of rowBand, left to right within a row; shapes
    // without a place after the others, in drawing order. Stable.
    static std::vector<const DrawingNode*> readingOrder(const std::vector<DrawingNode>& nodes);
};

}  // namespace sw::pres::ppt
