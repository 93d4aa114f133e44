/*
 * Writes everything on a slide other than its outline to an OutlineSink, walking the drawing tree
 * in reading order. The local Writer handles each node by kind. A shape becomes a Shape block
 * through the TextBlockWriter. A table is laid out on a grid built from its cells' own edges. A
 * group is descended into in reading order, and so is a table whose cells make no grid. Writer
 * keeps a set of header offsets, seeded with the blocks the outline already wrote, and a shape
 * whose block offset is already in the set is skipped.
 */
#include "presentation/ppt/SlideContent.h"

#include <algorithm>

namespace sw::pres::ppt {
namespace {

// Date, slide number, footer and header placeholders.
bool isFurniture(const DrawingShape& shape) {
    // A shape with no placeholder atom is never furniture.
    return shape.placementId && *shape.placementId >= 7 && *shape.placementId <= 10;
}

// Grid lines: the distinct values, those less than a unit apart taken as one.
std::vector<double> gridLines(std::vector<double> values) {
    // Each value is compared with the last kept line, not with the previous value: sorted {100,
    // 100.5, 200, 201.5} gives {100, 200, 201.5}, and a chain 100, 100.8, 101.6 gives {100,
    // 101.6}.
    std::sort(values.begin(), values.end());
    std::vector<double> lines;
    for (double v : values)
        if (lines.empty() || v - lines.back() > 1) lines.push_back(v);
    return lines;
}

// The grid line a cell edge starts at, and how many lines it spans up to
// its far edge (at least one).
struct Span {
    std::size_t first = 0, count = 1;
};
Span spanOf(const std::vector<double>& lines, double from, double to) {
    Span s;
    // first is the last line at or before the near edge: with lines {0, 100, 200} and from = 100,
    // upper_bound lands on index 2, so first is 1.
    s.first = static_cast<std::size_t>(std::upper_bound(lines.begin(), lines.end(), from) - lines.begin()) - 1;
    // Lines less than a unit below the far edge are not counted inside the cell: with lines {0,
    // 100, 200}, to = 200.5 gives end 2 and count 1, while to = 300 gives end 3 and count 2.
    const std::size_t end = static_cast<std::size_t>(std::lower_bound(lines.begin(), lines.end(), to - 1) - lines.begin());
    // A cell whose far edge does not pass its first line still gets one position.
    s.count = end > s.first ? end - s.first : 1;
    return s;
}

class Writer {
public:
    // taken is taken by value, so the caller's set is left unchanged.
    Writer(const std::vector<TextBlock>& listBlocks, std::unordered_set<std::uint64_t> taken, const TextBlockWriter& writer,
           OutlineSink& sink)
        : list_(listBlocks), taken_(std::move(taken)), writer_(writer), sink_(sink) {}

    void node(const DrawingNode& n) {
        switch (n.kind) {
        case DrawingNode::Kind::Shape:
            shape(n.shape);
            break;
        case DrawingNode::Kind::Table:
            // Every false return in table() happens before it touches taken_ or the sink, so the
            // group fallback starts clean.
            if (table(n)) break;
            [[fallthrough]];  // a table whose cells make no grid: its cells as shapes
        case DrawingNode::Kind::Group:
            for (const DrawingNode* member : SlideContent::readingOrder(n.children)) node(*member);
            break;
        }
    }

private:
    // The shape's own text wins over its outline reference, and a reference past the end of the
    // list gives no block.
    const TextBlock* blockOf(const DrawingShape& shape) const {
        if (shape.text) return &*shape.text;
        if (shape.outlineRef && *shape.outlineRef < list_.size()) return &list_[*shape.outlineRef];
        return nullptr;
    }

    void shape(const DrawingShape& shape) {
        const TextBlock* block = blockOf(shape);
        // Furniture is checked before the insert, so it never marks a block as taken. A block
        // without visible text is still marked, so later shapes showing it are skipped.
        if (!block || isFurniture(shape) || !taken_.insert(block->headerOffset).second) return;
        if (TextBlockWriter::showsText(*block)) writer_.write(*block, BlockRole::Shape, sink_);
    }

    // Writes a table from its cells' places; false when they make no grid
    // (overlapping cells, no cells, too many lines).
    bool table(const DrawingNode& t) {
        std::vector<const DrawingNode*> cells;
        std::vector<double> lefts, tops;
        for (const DrawingNode& m : t.children) {
            // Lines and unanchored members are not cells, and they are not written at all when the
            // table succeeds.
            if (m.kind != DrawingNode::Kind::Shape || m.line || !m.local) continue;
            cells.push_back(&m);
            lefts.push_back(m.local->left);
            tops.push_back(m.local->top);
        }
        if (cells.empty()) return false;
        const std::vector<double> columns = gridLines(lefts), rows = gridLines(tops);
        // The limits are checked before the grid is allocated, which caps it at rows times columns
        // entries.
        if (columns.size() > SlideContent::maxTableColumns || rows.size() > SlideContent::maxTableRows) return false;
        // Per position: the cell starting there, covered, or empty.
        constexpr int kEmpty = -1, kCovered = -2;
        std::vector<int> grid(rows.size() * columns.size(), kEmpty);
        std::vector<Span> rowSpans(cells.size()), colSpans(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const DrawingRect& r = *cells[i]->local;
            const Span rs = spanOf(rows, r.top, r.bottom), cs = spanOf(columns, r.left, r.right);
            for (std::size_t y = rs.first; y < rs.first + rs.count; ++y)
                for (std::size_t x = cs.first; x < cs.first + cs.count; ++x) {
                    int& at = grid[y * columns.size() + x];
                    // Any overlap between two cells rejects the whole table.
                    if (at != kEmpty) return false;
                    at = (y == rs.first && x == cs.first) ? static_cast<int>(i) : kCovered;
                }
            rowSpans[i] = rs;
            colSpans[i] = cs;
        }
        // Cell blocks are marked only after the grid proved valid, so a rejected table's cells can
        // still be written as shapes.
        for (const DrawingNode* c : cells)
            if (const TextBlock* block = blockOf(c->shape)) taken_.insert(block->headerOffset);

        sink_.beginTable(static_cast<int>(columns.size()), false);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            sink_.beginTableRow();
            for (std::size_t x = 0; x < columns.size(); ++x) {
                const int at = grid[y * columns.size() + x];
                // A covered position still emits an entry, so every row reports one entry per
                // column.
                if (at == kCovered) {
                    sink_.coveredTableCell();
                    continue;
                }
                if (at == kEmpty) {
                    // A grid position that no cell reaches becomes an empty 1x1 cell.
                    sink_.beginTableCell(1, 1);
                } else {
                    const auto i = static_cast<std::size_t>(at);
                    sink_.beginTableCell(static_cast<int>(rowSpans[i].count), static_cast<int>(colSpans[i].count));
                    // Cell text goes through writeParagraphs, where shape() uses write.
                    if (const TextBlock* block = blockOf(cells[i]->shape); block && TextBlockWriter::showsText(*block))
                        writer_.writeParagraphs(*block, BlockRole::Shape, sink_);
                }
                sink_.endTableCell();
            }
            sink_.endTableRow();
        }
        sink_.endTable();
        return true;
    }

    const std::vector<TextBlock>& list_;
    std::unordered_set<std::uint64_t> taken_;
    const TextBlockWriter& writer_;
    OutlineSink& sink_;
};

}  // namespace

std::vector<const DrawingNode*> SlideContent::readingOrder(const std::vector<DrawingNode>& nodes) {
    std::vector<const DrawingNode*> placed, unplaced;
    // Both lists keep drawing order; unanchored nodes are appended last.
    for (const DrawingNode& n : nodes) (n.anchor ? placed : unplaced).push_back(&n);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const DrawingNode* a, const DrawingNode* b) { return a->anchor->top < b->anchor->top; });
    for (std::size_t i = 0; i < placed.size();) {
        std::size_t j = i + 1;
        while (j < placed.size() && placed[j]->anchor->top - placed[i]->anchor->top <= rowBand) ++j;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(i), placed.begin() + static_cast<std::ptrdiff_t>(j),
                         [](const DrawingNode* a, const DrawingNode* b) { return a->anchor->left < b->anchor->left; });
        i = j;
    }
    placed.insert(placed.end(), unplaced.begin(), unplaced.end());
    return placed;
}

void SlideContent::write(const std::vector<DrawingNode>& drawing, const std::vector<TextBlock>& listBlocks,
                         std::unordered_set<std::uint64_t> taken, const TextBlockWriter& writer, OutlineSink& sink) {
    Writer w(listBlocks, std::move(taken), writer, sink);
    // Each top-level node is handled in reading order, and groups order their own members the same
    // way.
    for (const DrawingNode* n : readingOrder(drawing)) w.node(*n);
}

}  // namespace sw::pres::ppt
