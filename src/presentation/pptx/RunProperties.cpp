/*
 * Reads DrawingML run properties and list styles into records whose fields are all optional, and
 * merges those records level by level. RunProperties::read handles one element. LevelStyles::read
 * applies it to each of a list style's nine levels and completes each level from a:defPPr. Both
 * inheritFrom methods fill only fields that are still unset, so callers merge from the most
 * specific level to the most general, and the first value set wins.
 */
#include "presentation/pptx/RunProperties.h"

#include <string_view>

#include "presentation/pptx/XmlPart.h"

namespace sw::pres {
namespace {

// Maps each ST_TextUnderlineType value by prefix onto the few kinds CharFormat knows:
// "dottedHeavy" gives Dotted, "dashLongHeavy" and "dotDotDash" give Dash, and "wavyDbl" gives
// Wave. Any value not matched, unknown ones included, becomes Single.
Underline underlineKind(std::string_view v) {
    if (v == "none") return Underline::None;
    if (v == "dbl") return Underline::Double;
    if (v == "heavy") return Underline::Thick;
    if (v.starts_with("dotted")) return Underline::Dotted;
    if (v.starts_with("dash") || v.starts_with("dotDash") || v.starts_with("dotDotDash")) return Underline::Dash;
    if (v.starts_with("wavy")) return Underline::Wave;
    return Underline::Single;  // sng, words
}

template <class T>
void inherit(std::optional<T>& mine, const std::optional<T>& general) {
    if (!mine && general) mine = general;
}

}  // namespace

RunProperties RunProperties::read(const pugi::xml_node& rPr) {
    RunProperties p;
    if (!rPr) return p;
    // One pass over the attributes and the children: this runs for every
    // run. As with a lookup by name, the first of repeated attributes counts.
    unsigned seen = 0;
    // Each attribute owns one bit of seen. The bit is set even when the value is then rejected, so
    // a later repeat of that attribute cannot take its place.
    const auto first = [&](unsigned bit) {
        const bool isFirst = !(seen & bit);
        seen |= bit;
        return isFirst;
    };
    for (pugi::xml_attribute a = rPr.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n = a.name();
        if (n == "b") {
            if (first(1)) p.bold = xmlBool(a, false);
        } else if (n == "i") {
            if (first(2)) p.italic = xmlBool(a, false);
        } else if (n == "strike") {
            if (first(4)) p.strike = std::string_view(a.value()) != "noStrike";
        } else if (n == "u") {
            if (first(8)) p.underline = underlineKind(a.value());
        } else if (n == "sz") {
            // A value outside 100..400000 (1 to 4000 pt), or one that as_int cannot read, leaves
            // the size unset so it is inherited. The attribute still counts as seen.
            int sz = a.as_int();
            if (first(16) && sz >= 100 && sz <= 400000) p.sizeHundredths = sz;
        } else if (n == "baseline") {
            if (first(32)) p.baseline = xmlPercent(a);
        }
    }
    bool latinSeen = false, fillSeen = false;
    for (pugi::xml_node c = rPr.first_child(); c; c = c.next_sibling()) {
        const std::string_view n = c.name();
        if (n == "a:latin" && !latinSeen) {
            latinSeen = true;
            // An empty typeface is treated as absent, so the level's face applies. The charset
            // attribute is read either way.
            if (auto tf = c.attribute("typeface"); tf && *tf.value()) p.typeface = tf.value();
            // Character set 2 is the symbol set (DrawingML keeps the Windows value).
            if (auto cs = c.attribute("charset")) p.symbolCharset = cs.as_int() == 2;
        } else if (n == "a:solidFill" && !fillSeen) {
            fillSeen = true;
            p.color = ColorSpec::fromFill(c);
        }
    }
    return p;
}

std::size_t RunProperties::hash() const {
    // Each optional field as "set" and its value.
    const auto field = [](const auto& o, std::uint64_t value) -> std::uint64_t { return o ? value * 2 + 1 : 0; };
    // An unset field maps to 0 and a set value v to 2v+1, so an unset flag and a false one hash
    // differently. The flags and the underline go into separate bit fields before the remaining
    // fields are mixed in by multiply and add.
    std::uint64_t h = field(bold, bold.value_or(false)) | field(italic, italic.value_or(false)) << 2 |
                      field(strike, strike.value_or(false)) << 4 | field(symbolCharset, symbolCharset.value_or(false)) << 6 |
                      field(underline, static_cast<std::uint64_t>(underline.value_or(Underline::None))) << 8;
    h = h * 0x9E3779B97F4A7C15ull + field(sizeHundredths, static_cast<std::uint32_t>(sizeHundredths.value_or(0)));
    h = h * 0x9E3779B97F4A7C15ull + field(baseline, static_cast<std::uint32_t>(baseline.value_or(0)));
    if (typeface) h = h * 0x9E3779B97F4A7C15ull + std::hash<std::string>{}(*typeface) + 1;
    if (color) h = h * 0x9E3779B97F4A7C15ull + color->hash() + 1;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

void RunProperties::inheritFrom(const RunProperties& g) {
    inherit(bold, g.bold);
    inherit(italic, g.italic);
    inherit(strike, g.strike);
    inherit(underline, g.underline);
    inherit(sizeHundredths, g.sizeHundredths);
    inherit(baseline, g.baseline);
    // Typeface and charset are taken together from the same level, as RunFormats::resolve does, so
    // one level's symbol charset never pairs with another level's face.
    if (!typeface && g.typeface) {
        typeface = g.typeface;
        symbolCharset = g.symbolCharset;
    }
    inherit(color, g.color);
}

LevelStyles LevelStyles::read(const pugi::xml_node& listStyle) {
    LevelStyles s;
    if (!listStyle) return s;
    const pugi::xml_node defaultLevel = listStyle.child("a:defPPr");
    RunProperties defaults = RunProperties::read(defaultLevel.child("a:defRPr"));
    const pugi::xml_attribute defaultRtl = defaultLevel.attribute("rtl");
    static const char* const names[] = {"a:lvl1pPr", "a:lvl2pPr", "a:lvl3pPr", "a:lvl4pPr", "a:lvl5pPr",
                                        "a:lvl6pPr", "a:lvl7pPr", "a:lvl8pPr", "a:lvl9pPr"};
    for (std::size_t i = 0; i < s.levels.size(); ++i) {
        const pugi::xml_node level = listStyle.child(names[i]);
        // A missing a:lvlNpPr gives a null node and reads as empty, so that level ends up equal to
        // the defaults. rtl stays nullopt when neither the level nor a:defPPr states it, which
        // leaves it open for inheritFrom.
        s.levels[i] = RunProperties::read(level.child("a:defRPr"));
        s.levels[i].inheritFrom(defaults);
        if (const pugi::xml_attribute rtl = level.attribute("rtl") ? level.attribute("rtl") : defaultRtl)
            s.rightToLeft[i] = xmlBool(rtl, false);
    }
    return s;
}

void LevelStyles::inheritFrom(const LevelStyles& general) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i].inheritFrom(general.levels[i]);
        inherit(rightToLeft[i], general.rightToLeft[i]);
    }
}

}  // namespace sw::pres
