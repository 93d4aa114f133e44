#include "presentation/pptx/SlideReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "presentation/Utf8.h"
#include "presentation/pptx/ShapeTree.h"

namespace sw::pres {
namespace {

bool isTitleType(std::string_view t) { return t == "title" || t == "ctrTitle"; }
bool isBodyType(std::string_view t) { return t == "body" || t == "subTitle" || t == "obj"; }
// Page furniture: date, footer, slide number, header; and a notes page's slide image.
bool isFurnitureType(std::string_view t) {
    return t == "dt" || t == "ftr" || t == "sldNum" || t == "hdr" || t == "sldImg";
}

const PlaceholderStyle* findPlaceholder(const std::vector<PlaceholderStyle>& list, std::string_view type,
                                        std::string_view idx, bool byIdx) {
    if (byIdx)
        for (const auto& p : list)
            if (p.idx == idx) return &p;
    for (const auto& p : list)
        if (p.type == type || (isTitleType(type) && isTitleType(p.type))) return &p;
    return nullptr;
}

// Text made only of the private-use code points U+F000-U+F0FF, which a
// symbol font maps onto its glyphs.
bool isSymbolFontText(std::string_view utf8) {
    if (utf8.empty()) return false;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, pos);
        if (cp < 0xF000 || cp > 0xF0FF) return false;
    }
    return true;
}

// Emits text with TABs as tab events; other control characters are dropped
// and malformed UTF-8 becomes U+FFFD.
void emitText(std::string_view raw, OutlineSink& sink) {
    // Printable ASCII, the bulk of most runs, is valid UTF-8 and holds
    // nothing to split off: it goes out whole without the checks below.
    if (printableAsciiPrefix(raw) == raw.size()) {
        if (!raw.empty()) sink.text(raw);
        return;
    }
    std::string fixed;
    if (!isValidUtf8(raw)) {
        fixed = validUtf8(raw);
        raw = fixed;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        const bool end = i == raw.size();
        const unsigned char c = end ? 0 : static_cast<unsigned char>(raw[i]);
        if (!end && c >= 0x20 && c != 0x7F) continue;
        if (i > start) sink.text(raw.substr(start, i - start));
        if (c == '\t' && !end) sink.tab();
        start = i + 1;
    }
}

// The effective formats of one text block's runs, level by level.
//
// Formats are remembered across the package unless something of this slide
// or shape alone goes into them (a list style of the shape, a colour map of
// the slide); then only plain runs, which state nothing of their own (lang,
// dirty), are worked out once per level.
class BlockRunFormats {
public:
    BlockRunFormats(RunFormats& formats, const LevelStyles& inherited, BlockRole role, const Theme* theme,
                    const ColorContext& colors, bool shared)
        : formats_(formats), inherited_(inherited), role_(role), theme_(theme), colors_(colors), shared_(shared) {}

    // The direction of a paragraph of the level with the properties pPr
    // (may be empty): its own a:pPr@rtl, else the level's.
    TextDirection direction(pugi::xml_node pPr, int level) const {
        const pugi::xml_attribute rtl = pPr.attribute("rtl");
        const bool rightToLeft =
            rtl ? xmlBool(rtl, false) : inherited_.rightToLeft[static_cast<std::size_t>(level)].value_or(false);
        return rightToLeft ? TextDirection::RightToLeft : TextDirection::LeftToRight;
    }

    // The format of a run with the properties rPr (may be empty) in a
    // paragraph of the level; valid until the next call.
    const CharFormat& operator()(pugi::xml_node rPr, int level) {
        const RunProperties& inherited = inherited_.levels[static_cast<std::size_t>(level)];
        const RunProperties own = RunProperties::read(rPr);
        if (shared_) return formats_.cached(own, inherited, role_, theme_, colors_);
        if (own.empty()) {
            auto& p = plain_[static_cast<std::size_t>(level)];
            if (!p) p = RunFormats::resolve(own, inherited, role_, theme_, colors_);
            return *p;
        }
        scratch_ = RunFormats::resolve(own, inherited, role_, theme_, colors_);
        return scratch_;
    }

private:
    RunFormats& formats_;
    const LevelStyles& inherited_;
    const BlockRole role_;
    const Theme* const theme_;
    const ColorContext& colors_;
    const bool shared_;
    std::array<std::optional<CharFormat>, 9> plain_;
    CharFormat scratch_;
};

// How many characters UTF-8 text holds (each byte that is not part of
// UTF-8 counts as one).
std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A text run or a field (a:r, a:fld) in the format f. A field's cached text
// is what the slide shows; it is not recomputed.
void emitRun(pugi::xml_node run, const CharFormat& f, OutlineSink& sink, LanguageTally& languages) {
    const pugi::xml_node rPr = run.child("a:rPr");
    const std::string_view text = run.child("a:t").text().get();
    languages.add(rPr.attribute("lang").value(), characterCount(text));
    // Symbols inserted as such (Wingdings arrows, ticks) are private-use
    // characters F000-F0FF drawn from the a:sym font.
    const std::string_view sym = isSymbolFontText(text) ? rPr.child("a:sym").attribute("typeface").value() : "";
    if (!sym.empty() && isValidUtf8(sym)) {
        CharFormat symbol = f;
        symbol.font = sym;
        symbol.symbolFont = true;
        sink.beginRun(symbol);
    } else {
        sink.beginRun(f);
    }
    emitText(text, sink);
    sink.endRun();
}

// One a:p with its runs, fields and line breaks. Titles are outline level 0;
// body paragraphs of levels 0-8 (a:pPr@lvl) are outline levels 1-8.
void emitParagraph(pugi::xml_node para, BlockRole role, BlockRunFormats& format, OutlineSink& sink,
                   LanguageTally& languages) {
    const pugi::xml_node pPr = para.child("a:pPr");
    const int level = std::clamp(pPr.attribute("lvl").as_int(0), 0, 8);
    sink.beginParagraph(role == BlockRole::Title ? 0 : std::min(level + 1, 8), format.direction(pPr, level));
    for (pugi::xml_node item : para.children()) {
        const std::string_view n = item.name();
        if (n == "a:r" || n == "a:fld") {
            emitRun(item, format(item.child("a:rPr"), level), sink, languages);
        } else if (n == "a:br") {
            sink.beginRun(format(item.child("a:rPr"), level));
            sink.lineBreak();
            sink.endRun();
        }
    }
    sink.endParagraph();
}

// Whether a text body shows anything: a run or field with text, or a line
// break. Paragraphs with nothing in them make an empty notes page.
bool hasText(const pugi::xml_node& txBody) {
    for (pugi::xml_node para : txBody.children("a:p"))
        for (pugi::xml_node item : para.children()) {
            const std::string_view n = item.name();
            if (n == "a:br") return true;
            if ((n == "a:r" || n == "a:fld") && *item.child("a:t").text().get()) return true;
        }
    return false;
}

// Whether a text body shows anything but blanks: a run or field whose text
// holds something else.
bool showsText(const pugi::xml_node& txBody) {
    for (pugi::xml_node para : txBody.children("a:p"))
        for (pugi::xml_node item : para.children()) {
            const std::string_view n = item.name();
            if (n != "a:r" && n != "a:fld") continue;
            for (const char c : std::string_view(item.child("a:t").text().get()))
                if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) return true;
        }
    return false;
}

// What a shape's style (p:style/a:fontRef) gives its text: the theme's
// major or minor font, and a colour.
RunProperties styleFont(const pugi::xml_node& style) {
    RunProperties p;
    const pugi::xml_node ref = style.child("a:fontRef");
    if (!ref) return p;
    const std::string_view idx = ref.attribute("idx").value();
    if (idx == "major") p.typeface = "+mj-lt";
    else if (idx == "minor") p.typeface = "+mn-lt";
    if (const pugi::xml_node color = ref.first_child()) p.color = ColorSpec::fromColor(color);
    return p;
}

// Names a shape for the user: its kind and name (p:cNvPr@name).
std::string describe(const pugi::xml_node& shape) {
    const std::string_view n = shape.name();
    const char* kind = n == "p:grpSp" ? "group" : n == "p:graphicFrame" ? "table" : "shape";
    std::string_view name = nonVisualOf(shape).child("p:cNvPr").attribute("name").value();
    if (name.size() > 60) name = name.substr(0, 60);
    return std::string("the ") + kind + " \"" + validUtf8(name) + "\"";
}

}  // namespace

// A shape with text, a table or a group of them, and where it lies.
struct SlideReader::Item {
    enum class Kind { Text, Table, Group };
    Kind kind;
    pugi::xml_node node;  // p:sp or p:cxnSp, p:graphicFrame, p:grpSp
    std::optional<Point> at;
    std::vector<Item> members;         // a group's
    std::optional<TableLayout> table;  // a table's
};

// One title or body placeholder and what its runs inherit.
struct SlideReader::Block {
    BlockRole role;
    pugi::xml_node txBody;
    const LevelStyles* inherited;            // everything below the run's own properties
    std::unique_ptr<const LevelStyles> own;  // ...when the shape has a list style of its own
};

SlideReader::SlideReader(const XmlPart& slide, std::shared_ptr<const Layout> layout, RunFormats& formats,
                         LanguageTally& languages)
    : slide_(slide),
      layout_(std::move(layout)),
      formats_(formats),
      languages_(languages),
      slideColorMap_(readColorMapOverride(slide.root())) {}

bool SlideReader::hidden() const { return !xmlBool(slide_.root().attribute("show"), true); }

void SlideReader::emitBlocks(OutlineSink& sink) const {
    const Master* master = layout_ ? layout_->master.get() : nullptr;
    std::vector<Block> titles, bodies;
    forEachShape(slide_.root().child("p:cSld").child("p:spTree"), [&](const pugi::xml_node& sp) {
        if (std::optional<Block> block = textBlockOf(sp, master))
            (block->role == BlockRole::Title ? titles : bodies).push_back(std::move(*block));
    });
    for (const Block& b : titles) emitBlock(b, sink);
    for (const Block& b : bodies) emitBlock(b, sink);
}

void SlideReader::emitNotes(OutlineSink& sink) const {
    const Master* master = layout_ ? layout_->master.get() : nullptr;
    std::optional<Block> notes;
    forEachShape(slide_.root().child("p:cSld").child("p:spTree"), [&](const pugi::xml_node& sp) {
        if (notes) return;
        pugi::xml_node ph = placeholderOf(sp);
        pugi::xml_node txBody = sp.child("p:txBody");
        if (ph && std::string_view(ph.attribute("type").value()) == "body" && hasText(txBody))
            notes = blockOf(BlockRole::Notes, ph, txBody, master);
    });
    if (notes) emitBlock(*notes, sink);
}

std::optional<SlideReader::Block> SlideReader::textBlockOf(const pugi::xml_node& sp, const Master* master) const {
    pugi::xml_node ph = placeholderOf(sp);
    pugi::xml_node txBody = sp.child("p:txBody");
    if (!ph || !txBody) return std::nullopt;
    const std::string_view type = placeholderType(ph);
    const bool title = isTitleType(type);
    if (!title && !isBodyType(type)) return std::nullopt;
    return blockOf(title ? BlockRole::Title : BlockRole::Body, ph, txBody, master);
}

SlideReader::Block SlideReader::blockOf(BlockRole role, const pugi::xml_node& ph, const pugi::xml_node& txBody,
                                        const Master* master) const {
    const bool title = role == BlockRole::Title;
    Block block{role, txBody, nullptr, nullptr};
    pugi::xml_attribute idxAttr = ph.attribute("idx");
    const std::string_view idx = idxAttr ? idxAttr.value() : "0";
    const PlaceholderStyle* layoutPlaceholder =
        layout_ ? findPlaceholder(layout_->placeholders, placeholderType(ph), idx, true) : nullptr;
    if (pugi::xml_node listStyle = txBody.child("a:lstStyle"); listStyle && listStyle.first_child()) {
        block.own = std::make_unique<const LevelStyles>(
            formats_.inherited(LevelStyles::read(listStyle), layoutPlaceholder, master, title));
        block.inherited = block.own.get();
    } else {
        block.inherited = &formats_.inherited(layoutPlaceholder, master, title);
    }
    return block;
}

ColorContext SlideReader::colorContext(const Master* master, const Theme* theme) const {
    ColorContext colors;
    if (slideColorMap_) colors.colorMap = &*slideColorMap_;
    else if (layout_ && layout_->colorMapOverride) colors.colorMap = &*layout_->colorMapOverride;
    else if (master) colors.colorMap = &master->colorMap;
    if (theme) colors.scheme = &theme->colors;
    return colors;
}

void SlideReader::emitBlock(const Block& block, OutlineSink& sink) const {
    sink.beginTextBlock(block.role);
    emitParagraphs(block, sink);
    sink.endTextBlock();
}

void SlideReader::emitParagraphs(const Block& block, OutlineSink& sink) const {
    const Master* master = layout_ ? layout_->master.get() : nullptr;
    const Theme* theme = master ? master->theme.get() : nullptr;
    const ColorContext colors = colorContext(master, theme);
    BlockRunFormats format(formats_, *block.inherited, block.role, theme, colors, !block.own && !slideColorMap_);
    for (pugi::xml_node para : block.txBody.children("a:p")) emitParagraph(para, block.role, format, sink, languages_);
}

SlideReader::Block SlideReader::otherBlockOf(const pugi::xml_node& txBody, const pugi::xml_node& style,
                                             const Master* master) const {
    Block block{BlockRole::Shape, txBody, nullptr, nullptr};
    const pugi::xml_node listStyle = txBody.child("a:lstStyle");
    const bool ownList = listStyle && listStyle.first_child();
    const RunProperties font = styleFont(style);
    if (!ownList && font.empty()) {
        block.inherited = &formats_.otherInherited(master);
        return block;
    }
    // The shape's list style, then its style's font.
    LevelStyles own = ownList ? LevelStyles::read(listStyle) : LevelStyles{};
    for (RunProperties& level : own.levels) level.inheritFrom(font);
    block.own = std::make_unique<const LevelStyles>(formats_.otherInherited(std::move(own), master));
    block.inherited = block.own.get();
    return block;
}

// Emits a table's rows and cells; a cell's text as a shape's without a style.
struct SlideReader::CellWriter final : TableLayout::Visitor {
    CellWriter(const SlideReader& reader, const Master* master, OutlineSink& sink)
        : reader(reader), master(master), sink(sink) {}
    void beginRow() override { sink.beginTableRow(); }
    void endRow() override { sink.endTableRow(); }
    void covered() override { sink.coveredTableCell(); }
    void cell(const pugi::xml_node& tc, int rowSpan, int colSpan) override {
        sink.beginTableCell(rowSpan, colSpan);
        const pugi::xml_node txBody = tc.child("a:txBody");
        if (showsText(txBody)) reader.emitParagraphs(reader.otherBlockOf(txBody, {}, master), sink);
        sink.endTableCell();
    }
    const SlideReader& reader;
    const Master* master;
    OutlineSink& sink;
};

void SlideReader::emitOtherContent(OutlineSink& sink, std::string& damaged) const {
    const Master* master = layout_ ? layout_->master.get() : nullptr;
    std::vector<Item> items;
    collect(slide_.root().child("p:cSld").child("p:spTree"), Transform{}, 0, master, items, damaged);
    emitInOrder(items, master, sink);
}

void SlideReader::collect(const pugi::xml_node& tree, const Transform& transform, int depth, const Master* master,
                          std::vector<Item>& out, std::string& damaged) const {
    for (pugi::xml_node child : tree.children()) {
        const std::string_view n = child.name();
        const bool shape = n == "p:sp" || n == "p:cxnSp";
        if (!shape && n != "p:graphicFrame" && n != "p:grpSp") continue;
        try {
            if (shape) {
                if (!showsText(child.child("p:txBody"))) continue;
                const pugi::xml_node ph = anyPlaceholderOf(child);
                if (ph) {
                    const std::string_view type = placeholderType(ph);
                    if (isFurnitureType(type)) continue;
                    // The outline's own: emitBlocks took it.
                    if (n == "p:sp" && depth <= kMaxGroupDepth && (isTitleType(type) || isBodyType(type))) continue;
                }
                Item item{Item::Kind::Text, child, std::nullopt, {}, std::nullopt};
                item.at = placed(child.child("p:spPr").child("a:xfrm"), ph, transform, master);
                out.push_back(std::move(item));
            } else if (n == "p:graphicFrame") {
                const pugi::xml_node tbl = child.child("a:graphic").child("a:graphicData").child("a:tbl");
                if (!tbl) continue;  // a chart, a diagram, an object
                Item item{Item::Kind::Table, child, std::nullopt, {}, TableLayout(tbl)};
                if (item.table->rows() == 0 || item.table->columns() == 0) continue;
                item.at = placed(child.child("p:xfrm"), anyPlaceholderOf(child), transform, master);
                out.push_back(std::move(item));
            } else {
                if (depth >= kMaxContentGroupDepth)
                    throw DamagedShape{"groups are nested more than " + std::to_string(kMaxContentGroupDepth) +
                                       " deep"};
                const pugi::xml_node xfrm = child.child("p:grpSpPr").child("a:xfrm");
                Item item{Item::Kind::Group, child, std::nullopt, {}, std::nullopt};
                item.at = placed(xfrm, {}, transform, master);
                collect(child, memberTransform(transform, xfrm), depth + 1, master, item.members, damaged);
                if (!item.members.empty()) out.push_back(std::move(item));
            }
        } catch (const DamagedShape& d) {
            if (damaged.empty()) damaged = describe(child) + " is damaged: " + d.why;
        }
    }
}

std::optional<Point> SlideReader::placed(const pugi::xml_node& xfrm, const pugi::xml_node& ph,
                                         const Transform& transform, const Master* master) const {
    if (const std::optional<Point> own = offsetOf(xfrm)) return transform.apply(*own);
    if (!ph) return std::nullopt;
    // A placeholder lies where its layout's does (on the slide, whatever
    // group it is in), else where the master's of its kind does.
    const std::string_view type = placeholderType(ph);
    const pugi::xml_attribute idx = ph.attribute("idx");
    const PlaceholderStyle* inLayout =
        layout_ ? findPlaceholder(layout_->placeholders, type, idx ? idx.value() : "0", true) : nullptr;
    if (inLayout && inLayout->offset) return Point{inLayout->offset->first, inLayout->offset->second};
    if (!master) return std::nullopt;
    const std::string_view base = inLayout ? std::string_view(inLayout->type) : type;
    const std::string_view kind = isTitleType(base) ? "title" : isFurnitureType(base) ? base : "body";
    const PlaceholderStyle* inMaster = findPlaceholder(master->placeholders, kind, "", false);
    if (inMaster && inMaster->offset) return Point{inMaster->offset->first, inMaster->offset->second};
    return std::nullopt;
}

void SlideReader::emitInOrder(const std::vector<Item>& items, const Master* master, OutlineSink& sink) const {
    std::vector<std::optional<Point>> positions;
    positions.reserve(items.size());
    for (const Item& item : items) positions.push_back(item.at);
    for (const std::size_t i : readingOrder(positions)) {
        const Item& item = items[i];
        switch (item.kind) {
        case Item::Kind::Group: emitInOrder(item.members, master, sink); break;
        case Item::Kind::Text: {
            const pugi::xml_node txBody = item.node.child("p:txBody");
            const pugi::xml_node ph = anyPlaceholderOf(item.node);
            emitBlock(ph ? blockOf(BlockRole::Shape, ph, txBody, master)
                         : otherBlockOf(txBody, item.node.child("p:style"), master),
                      sink);
            break;
        }
        case Item::Kind::Table: {
            sink.beginTable(item.table->columns(), item.table->headerRow());
            CellWriter cells(*this, master, sink);
            item.table->visit(cells);
            sink.endTable();
            break;
        }
        }
    }
}

}  // namespace sw::pres
