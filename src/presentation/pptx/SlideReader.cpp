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

}  // namespace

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
    const Master* master = layout_ ? layout_->master.get() : nullptr;
    const Theme* theme = master ? master->theme.get() : nullptr;
    const ColorContext colors = colorContext(master, theme);
    BlockRunFormats format(formats_, *block.inherited, block.role, theme, colors, !block.own && !slideColorMap_);

    sink.beginTextBlock(block.role);
    for (pugi::xml_node para : block.txBody.children("a:p")) emitParagraph(para, block.role, format, sink, languages_);
    sink.endTextBlock();
}

}  // namespace sw::pres
