#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace sw::pres {

// Where the shapes of a slide lie and how its tables are laid out: what
// reading everything on a slide (ReadOptions::content All) needs besides
// the text.

// Groups nested deeper than this are damaged: the walk over a slide's
// shapes must stay bounded on hostile input.
constexpr int kMaxContentGroupDepth = 64;
// The largest table read: columns, and positions (rows x columns).
constexpr int kMaxTableColumns = 1000;
constexpr std::int64_t kMaxTablePositions = 100000;
// Shapes whose tops lie this close (0.05 in., in EMU) make one row of the
// reading order, read left to right.
constexpr double kReadingRowBand = 45720;

// Why one shape or table of a slide cannot be read; it is passed over and
// the rest of the slide is read.
struct DamagedShape {
    std::string why;
};

// A point on the slide, in EMU (914400 an inch).
struct Point {
    double x = 0, y = 0;
};

// Maps the coordinates of a group's members onto the slide.
struct Transform {
    double scaleX = 1, scaleY = 1, dx = 0, dy = 0;
    Point apply(Point p) const { return {dx + scaleX * p.x, dy + scaleY * p.y}; }
};

// The offset of a shape's a:xfrm (its a:off), nullopt without one. Throws
// DamagedShape when a coordinate is malformed.
std::optional<Point> offsetOf(const pugi::xml_node& xfrm);
// The transform of a group's members: the group's a:xfrm maps its child
// space (a:chOff, a:chExt) onto its own box (a:off, a:ext), which parent
// maps onto the slide. Throws DamagedShape when a coordinate is malformed.
Transform memberTransform(const Transform& parent, const pugi::xml_node& xfrm);

// The reading order of items at these positions, as indices: top to bottom
// in rows of kReadingRowBand, left to right within a row; items without a
// position follow in their own order.
std::vector<std::size_t> readingOrder(const std::vector<std::optional<Point>>& positions);

// The layout of a table (a:tbl): its columns (a:tblGrid/a:gridCol) and
// rows (a:tr), every row with one position per column, each the start of a
// cell (a:tc, its spans kept within the grid and clear of other cells) or
// a position a merged cell covers. Missing cells are padded with empty
// ones and extra ones dropped.
class TableLayout {
public:
    // Throws DamagedShape when a span is malformed or the table exceeds
    // kMaxTableColumns or kMaxTablePositions.
    explicit TableLayout(const pugi::xml_node& tbl);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // a:tblPr@firstRow: the first row is a header.
    bool headerRow() const { return headerRow_; }

    struct Visitor {
        virtual ~Visitor() = default;
        virtual void beginRow() = 0;
        virtual void endRow() = 0;
        // cell: the a:tc, or a null node for a padded cell.
        virtual void cell(const pugi::xml_node& cell, int rowSpan, int colSpan) = 0;
        virtual void covered() = 0;
    };
    // Visits every row and position in order.
    void visit(Visitor& visitor) const;

private:
    pugi::xml_node tbl_;
    int columns_ = 0;
    int rows_ = 0;
    bool headerRow_ = false;
};

}  // namespace sw::pres
