#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presentation/ppt/Record.h"
#include "presentation/ppt/TextBlock.h"

namespace sw::pres::ppt {

// The shapes of a slide's drawing that matter for the outline, in drawing
// order (groups flattened): the placeholder they fill and their text, held
// either in the shape itself or, by index, in the slide list.
struct DrawingShape {
    std::optional<std::uint8_t> placementId;   // PlaceholderAtom
    std::optional<TextBlock> text;             // own text (client textbox)
    std::optional<std::uint32_t> outlineRef;   // OutlineTextRefAtom: index into the slide-list blocks
};

// A rectangle of a drawing: in master units (576 to the inch) on the slide,
// or in a group's own coordinate space.
struct DrawingRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A shape, group or table of a slide's drawing with where it lies, for
// reading everything on a slide (not only its outline).
struct DrawingNode {
    enum class Kind { Shape, Group, Table };
    Kind kind = Kind::Shape;
    std::optional<DrawingRect> anchor;  // on the slide; none when the shape has no anchor
    std::optional<DrawingRect> local;   // as written: in its group's space (or the slide's at the top)
    bool line = false;                  // a line or connector (a table's border, never a cell)
    DrawingShape shape;                 // Shape: its placeholder and text
    std::vector<DrawingNode> children;  // Group and Table: members in drawing order
};

// A damaged shape or group that the walk passed over: what it was and why.
struct DrawingDamage {
    std::string what;  // "a shape", "a group", "a table", "the drawing"
    std::string cause;
};

class SlideDrawing {
public:
    // The whole drawing as a tree with positions. Never throws: a shape or
    // group whose records are broken is left out and named in `damage`,
    // and the walk goes on with the next one it can find.
    static std::vector<DrawingNode> readTree(const Record& slideContainer, std::vector<DrawingDamage>& damage);
    // Bounds of the walk: members of one drawing, and how deep groups nest
    // (records nesting deeper than RecordReader::maxDepth stop them first).
    static constexpr std::size_t maxShapes = 20000;
    static constexpr int maxGroupDepth = 64;

    // slideContainer: the SlideContainer record. Appends to out, so that a
    // FormatError on a record that does not fit its parent leaves the shapes
    // read before it.
    static void read(const Record& slideContainer, std::vector<DrawingShape>& out);
};

}  // namespace sw::pres::ppt
