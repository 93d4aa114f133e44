/*
 * Reads slide geometry and table grids. It turns coordinates into EMU, maps group child space onto
 * the slide, orders shapes by position and lays out tables. Malformed coordinates and spans throw
 * DamagedShape, so the caller can pass over that one shape. TableLayout checks its limits and
 * spans once, in the constructor; visit then walks the rows again, tracking which grid positions
 * earlier cells cover.
 */
#include "presentation/pptx/SlideContent.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "presentation/Utf8.h"
#include "presentation/pptx/XmlPart.h"

namespace sw::pres {
namespace {

// The largest coordinate DrawingML allows (ST_Coordinate), in EMU.
constexpr double kMaxCoordinate = 27273042329600.0;

// Strips XML whitespace from both ends before parsing, because from_chars rejects leading blanks
// and the end-of-string check would reject trailing ones.
std::string_view trimmed(std::string_view v) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    return v;
}

// An attribute's value quoted for a message, cut short and made valid UTF-8.
std::string quoted(const pugi::xml_attribute& a) {
    // At most 40 bytes are quoted. The cut may split a UTF-8 sequence, which is why validUtf8 runs
    // on the cut value.
    std::string_view v = a.value();
    if (v.size() > 40) v = v.substr(0, 40);
    return std::string(a.name()) + "=\"" + validUtf8(v) + "\"";
}

// EMU per unit of a universal measure ("2.5cm").
std::optional<double> unitSize(std::string_view unit) {
    if (unit == "in") return 914400.0;
    if (unit == "cm") return 360000.0;
    if (unit == "mm") return 36000.0;
    if (unit == "pt") return 12700.0;
    if (unit == "pc" || unit == "pi") return 152400.0;
    return std::nullopt;
}

// A coordinate (ST_Coordinate, ST_PositiveCoordinate when positive): EMU
// as an integer, or a universal measure. An absent attribute is 0.
double coordinate(const pugi::xml_attribute& a, bool positive) {
    if (!a) return 0;
    std::string_view v = trimmed(a.value());
    double scale = 1;
    bool fraction = false;
    // A unit needs at least one character before it. A bare "cm" therefore falls through to the
    // integer path and throws there.
    if (v.size() > 2) {
        if (const std::optional<double> unit = unitSize(v.substr(v.size() - 2))) {
            scale = *unit;
            fraction = true;
            v.remove_suffix(2);
        }
    }
    double value = 0;
    bool ok = false;
    if (fraction) {
        // Digits with an optional fraction: no exponent, no "inf" or "nan".
        ok = !v.empty() && v.find_first_not_of("-0123456789.") == std::string_view::npos;
        if (ok) {
            // from_chars rejects strings that the character filter lets through, such as "1-2" or
            // "1.2.3", because it stops before the end.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::fixed);
            ok = ec == std::errc() && end == v.data() + v.size();
        }
    } else {
        long long n = 0;
        // A value without a unit must be an integer in EMU. "+5", "1.5" and values beyond long
        // long all fail here and throw below.
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        ok = ec == std::errc() && end == v.data() + v.size() && !v.empty();
        value = static_cast<double>(n);
    }
    value *= scale;
    if (!ok || !std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
        throw DamagedShape{quoted(a) + " is not a coordinate"};
    if (positive && value < 0) throw DamagedShape{quoted(a) + " is a negative size"};
    return value;
}

Point pointOf(const pugi::xml_node& node, const char* x, const char* y, bool positive) {
    return {coordinate(node.attribute(x), positive), coordinate(node.attribute(y), positive)};
}

// A cell's gridSpan or rowSpan: at least 1; nullopt when malformed.
std::optional<int> span(const pugi::xml_node& tc, const char* name) {
    // A missing attribute is a span of 1. A leading '+' is allowed, while "0", "-1" and "2x" are
    // malformed. A number too big for long long becomes INT_MAX rather than being rejected, since
    // visit clamps every span to the grid.
    const pugi::xml_attribute a = tc.attribute(name);
    if (!a) return 1;
    std::string_view v = trimmed(a.value());
    if (v.starts_with('+')) v.remove_prefix(1);
    if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc::result_out_of_range) return INT_MAX;  // far beyond any grid: kept within it
    if (ec != std::errc() || n < 1) return std::nullopt;
    return static_cast<int>(std::min<long long>(n, INT_MAX));
}

int checkedSpan(const pugi::xml_node& tc, const char* name) {
    if (const std::optional<int> s = span(tc, name)) return *s;
    throw DamagedShape{"a cell's " + quoted(tc.attribute(name)) + " is not a span of one or more"};
}

[[noreturn]] void tooManyColumns() {
    throw DamagedShape{"the table has more than the " + std::to_string(kMaxTableColumns) + " columns read"};
}

[[noreturn]] void tooManyCells(std::int64_t rows, std::int64_t columns) {
    throw DamagedShape{"the table of " + std::to_string(rows) + " rows and " + std::to_string(columns) +
                       " columns has more than the " + std::to_string(kMaxTablePositions) + " cells read"};
}

}  // namespace

std::optional<Point> offsetOf(const pugi::xml_node& xfrm) {
    const pugi::xml_node off = xfrm.child("a:off");
    if (!off) return std::nullopt;
    return pointOf(off, "x", "y", false);
}

Transform memberTransform(const Transform& parent, const pugi::xml_node& xfrm) {
    if (!xfrm) return parent;
    const Point off = pointOf(xfrm.child("a:off"), "x", "y", false);
    const Point chOff = pointOf(xfrm.child("a:chOff"), "x", "y", false);
    const pugi::xml_node extNode = xfrm.child("a:ext"), chExtNode = xfrm.child("a:chExt");
    const Point ext = pointOf(extNode, "cx", "cy", true);
    const Point chExt = pointOf(chExtNode, "cx", "cy", true);
    // Without both sizes, or with an empty child space, one child unit is one unit.
    const double sx = extNode && chExtNode && chExt.x > 0 ? ext.x / chExt.x : 1;
    const double sy = extNode && chExtNode && chExt.y > 0 ? ext.y / chExt.y : 1;
    Transform t;
    t.scaleX = parent.scaleX * sx;
    t.scaleY = parent.scaleY * sy;
    // Example under an identity parent: a:off x=1000, a:ext cx=2000, a:chOff x=0 and a:chExt
    // cx=1000 give sx=2 and dx=1000. A member at child x=500 then lands at 1000 + 2 × 500 = 2000.
    t.dx = parent.dx + parent.scaleX * (off.x - chOff.x * sx);
    t.dy = parent.dy + parent.scaleY * (off.y - chOff.y * sy);
    return t;
}

std::vector<std::size_t> readingOrder(const std::vector<std::optional<Point>>& positions) {
    std::vector<std::size_t> placed, unplaced;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::optional<Point>& p = positions[i];
        // Groups scaled beyond any sense may map a member out of range.
        (p && std::isfinite(p->x) && std::isfinite(p->y) ? placed : unplaced).push_back(i);
    }
    const auto y = [&](std::size_t i) { return positions[i]->y; };
    const auto x = [&](std::size_t i) { return positions[i]->x; };
    // After a stable sort by top, each row starts at its highest remaining item and takes every
    // item within kReadingRowBand of that top, not of its neighbour. Tops 0, 40000 and 50000 give
    // the rows {0, 40000} and {50000}, since 50000 > 0 + 45720. Ties keep their input order.
    std::stable_sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) { return y(a) < y(b); });
    for (std::size_t start = 0; start < placed.size();) {
        const double top = y(placed[start]);
        std::size_t end = start + 1;
        while (end < placed.size() && y(placed[end]) <= top + kReadingRowBand) ++end;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start),
                         placed.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](std::size_t a, std::size_t b) { return x(a) < x(b); });
        start = end;
    }
    placed.insert(placed.end(), unplaced.begin(), unplaced.end());
    return placed;
}

TableLayout::TableLayout(const pugi::xml_node& tbl) : tbl_(tbl) {
    headerRow_ = xmlBool(tbl.child("a:tblPr").attribute("firstRow"), false);
    std::int64_t columns = 0, rows = 0;
    // Counting throws as soon as it reaches column 1001, so a huge grid is never walked to its
    // end.
    for (pugi::xml_node c = tbl.child("a:tblGrid").child("a:gridCol"); c; c = c.next_sibling("a:gridCol"))
        if (++columns > kMaxTableColumns) tooManyColumns();
    // Without a grid, the widest row gives the columns.
    std::int64_t widest = 0;
    for (pugi::xml_node tr = tbl.child("a:tr"); tr; tr = tr.next_sibling("a:tr")) {
        ++rows;
        // With a grid, each row only adds to the check against kMaxTablePositions. Cells per row
        // are counted only when the grid is absent.
        if (columns > 0) {
            if (rows * columns > kMaxTablePositions) tooManyCells(rows, columns);
            continue;
        }
        std::int64_t cells = 0;
        for (pugi::xml_node tc = tr.child("a:tc"); tc; tc = tc.next_sibling("a:tc"))
            if (++cells > kMaxTableColumns) tooManyColumns();
        widest = std::max(widest, cells);
        if (rows * widest > kMaxTablePositions) tooManyCells(rows, widest);
    }
    if (columns == 0) columns = widest;
    columns_ = static_cast<int>(columns);
    rows_ = static_cast<int>(rows);
    // Spans are validated only for the cells that visit uses, the first columns_ a:tc of each row.
    // Because of that, visit's fallback to 1 never meets a malformed value.
    for (pugi::xml_node tr = tbl.child("a:tr"); tr; tr = tr.next_sibling("a:tr")) {
        int c = 0;
        for (pugi::xml_node tc = tr.child("a:tc"); tc && c < columns_; tc = tc.next_sibling("a:tc"), ++c) {
            checkedSpan(tc, "gridSpan");
            checkedSpan(tc, "rowSpan");
        }
    }
}

void TableLayout::visit(Visitor& visitor) const {
    // For each column, the first row below what the cells placed so far cover.
    std::vector<int> coveredUntil(static_cast<std::size_t>(columns_), 0);
    std::vector<pugi::xml_node> cells(static_cast<std::size_t>(columns_));
    int r = 0;
    for (pugi::xml_node tr = tbl_.child("a:tr"); tr; tr = tr.next_sibling("a:tr"), ++r) {
        // One a:tc per column, covered positions included.
        std::size_t n = 0;
        for (pugi::xml_node tc = tr.child("a:tc"); tc && n < cells.size(); tc = tc.next_sibling("a:tc")) cells[n++] = tc;
        std::fill(cells.begin() + static_cast<std::ptrdiff_t>(n), cells.end(), pugi::xml_node());
        visitor.beginRow();
        for (int c = 0; c < columns_; ++c) {
            // A position under an earlier row-spanning cell still takes up its a:tc slot, and that
            // a:tc is not reported.
            if (r < coveredUntil[static_cast<std::size_t>(c)]) {
                visitor.covered();
                continue;
            }
            const pugi::xml_node tc = cells[static_cast<std::size_t>(c)];
            // Spans end at the grid's edges and at cells placed before.
            int colSpan = tc ? std::clamp(span(tc, "gridSpan").value_or(1), 1, columns_ - c) : 1;
            // Example: there are 4 columns, and a cell with rowSpan 2 sits at column 2 in the row
            // above. A gridSpan of 3 at column 0 survives the clamp as 3, then is cut to 2 because
            // column 2 is still covered.
            for (int k = 1; k < colSpan; ++k)
                if (r < coveredUntil[static_cast<std::size_t>(c + k)]) colSpan = k;
            const int rowSpan = tc ? std::clamp(span(tc, "rowSpan").value_or(1), 1, rows_ - r) : 1;
            // Storing r + rowSpan marks this row and the rowSpan - 1 rows below it as taken, in
            // every column of the cell.
            for (int k = 0; k < colSpan; ++k) coveredUntil[static_cast<std::size_t>(c + k)] = r + rowSpan;
            visitor.cell(tc, rowSpan, colSpan);
        }
        visitor.endRow();
    }
}

}  // namespace sw::pres
