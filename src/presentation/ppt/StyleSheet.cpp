/*
 * Holds a presentation's fonts and master text styles, and turns a run's character properties into
 * a CharFormat. readFonts and readMasterStyle fill fonts_, master_ and masterDirections_. resolve
 * and direction then look up these tables by text type and level, falling back from the block's
 * own type to a title or body base type. A colour is either an explicit RGB value or an index into
 * a colour scheme read by readColorScheme.
 */
#include "presentation/ppt/StyleSheet.h"

#include "presentation/ppt/ByteReader.h"
#include "presentation/ppt/RecordReader.h"
#include "presentation/ppt/RecordTypes.h"
#include "presentation/ppt/TextBlock.h"
#include "presentation/ppt/TextPropReader.h"
#include "presentation/Utf8.h"

namespace sw::pres::ppt {

void StyleSheet::readFonts(const Record& fontCollection) {
    RecordReader children(fontCollection);
    while (auto rec = children.next()) {
        if (rec->type != rt::FontEntityAtom) continue;
        // lfFaceName: 32 UTF-16 units, NUL-padded; then lfCharSet.
        ByteReader r(rec->body, rec->bodyOffset());
        Font font;
        std::u16string face;
        // At most 32 units are read, stopping at the first NUL or at the end of the body.
        for (int i = 0; i < 32 && r.remaining() >= 2; ++i) {
            char16_t c = static_cast<char16_t>(r.u16());
            if (c == 0) break;
            face.push_back(c);
        }
        font.name = utf16ToUtf8(face);
        // A charset byte of 2, the Windows symbol charset, marks a symbol font; a body too short
        // to hold it leaves the default.
        if (rec->body.size() > 64) font.symbol = rec->body[64] == 2;
        fonts_.push_back(std::move(font));
    }
}

void StyleSheet::readMasterStyle(const Record& atom) {
    ByteReader r(atom.body, atom.bodyOffset());
    const std::uint16_t levels = r.u16();
    std::vector<CharProps> out;
    std::vector<std::optional<TextDirection>> directions;
    // At most five levels are read, whatever the count claims.
    for (std::uint16_t i = 0; i < levels && i < 5; ++i) {
        // Types from centred body on store the level number of each entry.
        if (atom.instance >= 5) r.skip(2);
        directions.push_back(TextPropReader::readParagraphException(r));
        out.push_back(TextPropReader::readCharException(r));
    }
    // Reading the same instance again replaces its levels.
    master_[atom.instance] = std::move(out);
    masterDirections_[atom.instance] = std::move(directions);
}

std::optional<StyleSheet::ColorScheme> StyleSheet::readColorScheme(const Record& atom) {
    if (atom.body.size() < 32) return std::nullopt;
    ByteReader r(atom.body, atom.bodyOffset());
    ColorScheme scheme{};
    for (auto& c : scheme) {
        std::uint32_t v = r.u32();  // red, green, blue, unused
        // The stored low byte is red, so the bytes are swapped into 0xRRGGBB: 0x00332211 becomes
        // 0x112233.
        c = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    }
    return scheme;
}

const CharProps* StyleSheet::masterLevel(std::uint32_t textType, int level) const {
    auto it = master_.find(textType);
    if (it == master_.end() || it->second.empty()) return nullptr;
    const auto& levels = it->second;
    // A level past the last one uses the last: with 3 levels, level 4 reads index 2.
    return &levels[static_cast<std::size_t>(level) < levels.size() ? level : levels.size() - 1];
}

TextDirection StyleSheet::direction(std::optional<TextDirection> own, std::uint32_t textType, int level) const {
    if (own) return *own;
    // Title and centred title fall back to the title type; every other type falls back to body.
    const std::uint32_t base = (textType == TxTitle || textType == TxCenterTitle) ? TxTitle : TxBody;
    for (std::uint32_t type : {textType, base}) {
        auto it = masterDirections_.find(type);
        if (it == masterDirections_.end() || it->second.empty()) continue;
        const auto& levels = it->second;
        const auto& d = levels[static_cast<std::size_t>(level) < levels.size() ? level : levels.size() - 1];
        if (d) return *d;
    }
    // The result is left to right when neither type has a direction at that level.
    return TextDirection::LeftToRight;
}

CharFormat StyleSheet::resolve(const CharProps& run, std::uint32_t textType, int level,
                               const std::optional<ColorScheme>& scheme) const {
    CharProps p = run;
    // The type's own master level is applied before the base type's.
    if (const CharProps* m = masterLevel(textType, level)) p.inheritFrom(*m);
    const std::uint32_t base = (textType == TxTitle || textType == TxCenterTitle) ? TxTitle : TxBody;
    if (base != textType)
        if (const CharProps* m = masterLevel(base, level)) p.inheritFrom(*m);

    CharFormat f;
    // Only the style bits that the mask marks as set are read.
    const std::uint16_t style = p.style & p.styleMask;
    f.bold = style & 0x0001;
    f.italic = style & 0x0002;
    if (style & 0x0004) f.underline = Underline::Single;
    f.strike = style & 0x0100;
    // A size that neither the run nor the master's level gives is shown as 18 pt.
    f.sizeHalfPoints = p.size && *p.size > 0 && *p.size <= 4000 ? *p.size * 2 : kDefaultSizeHalfPoints;
    if (p.fontRef && *p.fontRef < fonts_.size()) {
        f.font = fonts_[*p.fontRef].name;
        f.symbolFont = fonts_[*p.fontRef].symbol;
    }
    // Only the sign of the offset matters.
    if (p.position) f.baseline = *p.position > 0 ? Baseline::Super : *p.position < 0 ? Baseline::Sub : Baseline::Normal;
    if (p.color) {
        const std::uint32_t v = *p.color;
        // A top byte of 0xFE holds RGB in the low bytes, swapped as in the scheme, so 0xFE0000FF
        // gives 0xFF0000. An index below 8 picks a scheme entry. Anything else, or no scheme,
        // leaves the colour unset.
        const std::uint32_t index = v >> 24;
        if (index == 0xFE)
            f.color = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
        else if (index < 8 && scheme)
            f.color = (*scheme)[index];
    }
    return f;
}

}  // namespace sw::pres::ppt
