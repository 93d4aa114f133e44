#include "presentation/ppt/SlideDrawing.h"

#include <algorithm>

#include "presentation/ppt/ByteReader.h"
#include "presentation/ppt/FormatError.h"
#include "presentation/ppt/TextBlockCollector.h"
#include "presentation/ppt/RecordReader.h"
#include "presentation/ppt/RecordTypes.h"

namespace sw::pres::ppt {
namespace {

void readShape(const Record& sp, std::vector<DrawingShape>& out) {
    DrawingShape shape;
    RecordReader children(sp);
    while (auto rec = children.next()) {
        if (rec->type == rt::OfficeArtClientData && rec->isContainer()) {
            RecordReader data(*rec);
            while (auto d = data.next()) {
                // PlaceholderAtom: position (4), placementId (1), size (1).
                if (d->type == rt::PlaceholderAtom && d->body.size() >= 5) shape.placementId = d->body[4];
            }
        } else if (rec->type == rt::OfficeArtClientTextbox && rec->isContainer()) {
            TextBlockCollector blocks;
            RecordReader box(*rec);
            while (auto t = box.next()) {
                if (t->type == rt::OutlineTextRefAtom && t->body.size() >= 4) {
                    ByteReader r(t->body, t->bodyOffset());
                    shape.outlineRef = r.u32();
                } else {
                    blocks.add(*t);
                }
            }
            if (!blocks.blocks().empty()) shape.text = std::move(blocks.blocks().front());
        }
    }
    if (shape.text || shape.outlineRef) out.push_back(std::move(shape));
}

void walk(const Record& container, std::vector<DrawingShape>& out) {
    RecordReader children(container);
    while (auto rec = children.next()) {
        if (!rec->isContainer()) continue;
        switch (rec->type) {
        case rt::Drawing:
        case rt::OfficeArtDg:
        case rt::OfficeArtSpgr:
            walk(*rec, out);
            break;
        case rt::OfficeArtSp:
            readShape(*rec, out);
            break;
        default:
            break;
        }
    }
}

}  // namespace

void SlideDrawing::read(const Record& slideContainer, std::vector<DrawingShape>& out) { walk(slideContainer, out); }

namespace {

// What the records of one OfficeArtSpContainer say about the shape.
struct ShapeRecords {
    DrawingShape shape;
    std::optional<DrawingRect> clientAnchor;  // slide space (top-level shapes)
    std::optional<DrawingRect> childAnchor;   // the group's space (members)
    std::optional<DrawingRect> groupSpace;    // OfficeArtFSPGR: a group's own coordinates
    bool line = false;
    bool table = false;
};

DrawingRect ordered(double left, double top, double right, double bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// MSOSPT shape types that are lines or connectors (a table draws its
// borders with them).
bool isLineType(std::uint16_t shapeType) { return shapeType == 20 || (shapeType >= 32 && shapeType <= 40); }

// tableProperties (0x039F) with its first bit set marks a group as a table.
bool marksTable(const Record& opt) {
    ByteReader r(opt.body, opt.bodyOffset());
    // recInstance counts the property entries (6 bytes each) before any
    // complex data.
    const std::size_t count = std::min<std::size_t>(opt.instance, opt.body.size() / 6);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t id = r.u16();
        const std::uint32_t value = r.u32();
        if ((id & 0x3FFF) == 0x039F && !(id & 0x8000)) return value & 1;
    }
    return false;
}

ShapeRecords readShapeRecords(const Record& sp) {
    ShapeRecords out;
    RecordReader children(sp);
    while (auto rec = children.next()) {
        switch (rec->type) {
        case rt::OfficeArtFSP:
            out.line = isLineType(rec->instance);
            break;
        case rt::OfficeArtFSPGR:
        case rt::OfficeArtChildAnchor: {
            // left, top, right, bottom as 32-bit integers.
            if (rec->body.size() < 16) break;
            ByteReader r(rec->body, rec->bodyOffset());
            const double l = r.i32(), t = r.i32(), ri = r.i32(), b = r.i32();
            (rec->type == rt::OfficeArtFSPGR ? out.groupSpace : out.childAnchor) = ordered(l, t, ri, b);
            break;
        }
        case rt::OfficeArtClientAnchor: {
            // top, left, right, bottom: 16-bit (8 bytes) or 32-bit (16 bytes).
            ByteReader r(rec->body, rec->bodyOffset());
            if (rec->body.size() >= 16) {
                const double t = r.i32(), l = r.i32(), ri = r.i32(), b = r.i32();
                out.clientAnchor = ordered(l, t, ri, b);
            } else if (rec->body.size() >= 8) {
                const double t = r.i16(), l = r.i16(), ri = r.i16(), b = r.i16();
                out.clientAnchor = ordered(l, t, ri, b);
            }
            break;
        }
        case rt::OfficeArtFOPT:
        case rt::OfficeArtTertiaryFOPT:
            if (!rec->isContainer() && marksTable(*rec)) out.table = true;
            break;
        case rt::OfficeArtClientData:
            if (rec->isContainer()) {
                RecordReader data(*rec);
                while (auto d = data.next())
                    if (d->type == rt::PlaceholderAtom && d->body.size() >= 5) out.shape.placementId = d->body[4];
            }
            break;
        case rt::OfficeArtClientTextbox:
            if (rec->isContainer()) {
                TextBlockCollector blocks;
                RecordReader box(*rec);
                while (auto t = box.next()) {
                    if (t->type == rt::OutlineTextRefAtom && t->body.size() >= 4) {
                        ByteReader r(t->body, t->bodyOffset());
                        out.shape.outlineRef = r.u32();
                    } else {
                        blocks.add(*t);
                    }
                }
                if (!blocks.blocks().empty()) out.shape.text = std::move(blocks.blocks().front());
            }
            break;
        default:
            break;
        }
    }
    return out;
}

// Maps a group's own coordinates onto the slide.
struct Mapping {
    double sx = 1, sy = 1, ox = 0, oy = 0;
    DrawingRect apply(const DrawingRect& r) const {
        return ordered(ox + r.left * sx, oy + r.top * sy, ox + r.right * sx, oy + r.bottom * sy);
    }
    // The mapping of a group whose space `from` lies at `to` on the slide
    // (a space without extent maps 1:1).
    static Mapping between(const DrawingRect& from, const DrawingRect& to) {
        Mapping m;
        const double w = from.right - from.left, h = from.bottom - from.top;
        m.sx = w > 0 ? (to.right - to.left) / w : 1;
        m.sy = h > 0 ? (to.bottom - to.top) / h : 1;
        m.ox = to.left - from.left * m.sx;
        m.oy = to.top - from.top * m.sy;
        return m;
    }
};

class TreeWalk {
public:
    explicit TreeWalk(std::vector<DrawingDamage>& damage) : damage_(damage) {}

    // A container that is no group (the PPDrawing, the OfficeArtDgContainer):
    // its shapes and the members of its top group are top-level shapes.
    void top(const Record& container, std::vector<DrawingNode>& out) {
        try {
            RecordReader children(container);
            while (auto rec = children.next()) {
                if (!rec->isContainer()) continue;
                if (full()) return;
                switch (rec->type) {
                case rt::Drawing:
                case rt::OfficeArtDg:
                    top(*rec, out);
                    break;
                case rt::OfficeArtSpgr:
                    // The drawing's top group: its own shape (the first
                    // member) has no place; its members lie on the slide.
                    members(*rec, Mapping{}, false, 1, out);
                    break;
                case rt::OfficeArtSp:
                    shape(*rec, Mapping{}, false, out);
                    break;
                default:
                    break;
                }
            }
        } catch (const FormatError& e) {
            damage_.push_back({"the drawing", e.what()});
        }
    }

private:
    bool full() {
        if (count_ < SlideDrawing::maxShapes) return false;
        if (!fullNoted_) damage_.push_back({"the drawing", "it holds more than " + std::to_string(SlideDrawing::maxShapes) + " shapes"});
        fullNoted_ = true;
        return true;
    }

    static std::optional<DrawingRect> placed(const ShapeRecords& r, const Mapping& map, bool inGroup) {
        if (inGroup) return r.childAnchor ? std::optional(map.apply(*r.childAnchor)) : std::nullopt;
        return r.clientAnchor;
    }

    // strict: a broken shape breaks its caller (a table's cell), else it
    // costs only itself.
    void shape(const Record& sp, const Mapping& map, bool inGroup, std::vector<DrawingNode>& out, bool strict = false) {
        try {
            ShapeRecords r = readShapeRecords(sp);
            DrawingNode node;
            node.anchor = placed(r, map, inGroup);
            node.local = inGroup ? r.childAnchor : r.clientAnchor;
            node.line = r.line;
            node.shape = std::move(r.shape);
            ++count_;
            out.push_back(std::move(node));
        } catch (const FormatError& e) {
            if (strict) throw;
            damage_.push_back({"a shape", e.what()});
        }
    }

    // Reads the members of a group record into out, passing over the first
    // shape: the group's own (the caller reads it).
    void members(const Record& spgr, const Mapping& map, bool inGroup, int depth, std::vector<DrawingNode>& out,
                 bool strict = false) {
        RecordReader children(spgr);
        bool first = true;
        while (auto rec = children.next()) {
            if (!rec->isContainer()) continue;
            if (full()) return;
            if (rec->type == rt::OfficeArtSp) {
                if (!first) shape(*rec, map, inGroup, out, strict);
                first = false;
            } else if (rec->type == rt::OfficeArtSpgr) {
                first = false;
                group(*rec, map, inGroup, depth + 1, out);
            }
        }
    }

    void group(const Record& spgr, const Mapping& map, bool inGroup, int depth, std::vector<DrawingNode>& out) {
        DrawingNode node;
        node.kind = DrawingNode::Kind::Group;
        try {
            if (depth > SlideDrawing::maxGroupDepth)
                throw FormatError("groups nest deeper than " + std::to_string(SlideDrawing::maxGroupDepth) + " levels");
            // The group's own shape comes first: its place, its coordinate
            // space and whether it is a table.
            ShapeRecords own;
            {
                RecordReader children(spgr);
                while (auto rec = children.next())
                    if (rec->isContainer() && rec->type == rt::OfficeArtSp) {
                        own = readShapeRecords(*rec);
                        break;
                    }
            }
            node.anchor = placed(own, map, inGroup);
            node.local = inGroup ? own.childAnchor : own.clientAnchor;
            if (own.table) node.kind = DrawingNode::Kind::Table;
            const Mapping inner = node.anchor && own.groupSpace ? Mapping::between(*own.groupSpace, *node.anchor) : map;
            ++count_;
            members(spgr, inner, true, depth, node.children, node.kind == DrawingNode::Kind::Table);
        } catch (const FormatError& e) {
            // Members read before the break stay, unless they were cells: a
            // table missing cells would mislead.
            damage_.push_back({node.kind == DrawingNode::Kind::Table ? "a table" : "a group", e.what()});
            if (node.kind == DrawingNode::Kind::Table) return;
        }
        out.push_back(std::move(node));
    }

    std::vector<DrawingDamage>& damage_;
    std::size_t count_ = 0;
    bool fullNoted_ = false;
};

}  // namespace

std::vector<DrawingNode> SlideDrawing::readTree(const Record& slideContainer, std::vector<DrawingDamage>& damage) {
    std::vector<DrawingNode> out;
    TreeWalk(damage).top(slideContainer, out);
    return out;
}

}  // namespace sw::pres::ppt
