/*
 * Parses DrawingML colour elements into a ColorSpec, which is either a fixed RGB value or the name
 * of a scheme slot, plus modifiers kept in document order. resolve looks the slot up through a
 * ColorContext's colour map and scheme, then applies each modifier in turn to a WorkingColor. A
 * WorkingColor keeps its channels as doubles and converts lazily between sRGB, linear RGB and HSL,
 * rounding to bytes only in rgb(). readColorScheme builds a slot-to-RGB map by resolving each
 * slot's first parseable colour with an empty context.
 */
#include "presentation/pptx/ColorSpec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "presentation/pptx/XmlPart.h"

namespace sw::pres {
namespace {

// Exactly six hex digits in either case: "FF8000" gives 0xFF8000, while "#FF8000" or "F80" give
// nullopt.
std::optional<std::uint32_t> parseHex(std::string_view v) {
    if (v.size() != 6) return std::nullopt;
    std::uint32_t out = 0;
    for (char c : v) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        out = out * 16 + static_cast<std::uint32_t>(d);
    }
    return out;
}

// A few preset colour names (a:prstClr); others stay automatic.
std::optional<std::uint32_t> presetColor(std::string_view name) {
    // Compared case-sensitively by linear search, so "Black" finds nothing and the colour stays
    // automatic.
    static const std::pair<const char*, std::uint32_t> table[] = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000}, {"green", 0x008000}, {"blue", 0x0000FF},
        {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}, {"gray", 0x808080}, {"grey", 0x808080},
        {"orange", 0xFFA500}, {"purple", 0x800080}, {"darkBlue", 0x00008B}, {"darkRed", 0x8B0000},
    };
    for (const auto& [n, rgb] : table)
        if (name == n) return rgb;
    return std::nullopt;
}

// sRGB's transfer functions (IEC 61966-2-1): tint, shade and the channel
// transforms mix light, which is linear; the values written are sRGB.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Encodes a linear value for storage: 0.5 linear becomes about 0.735 in sRGB.
double toSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// Clamps to [0, 1]; each conversion and modifier passes its values through this.
double unit(double v) { return std::clamp(v, 0.0, 1.0); }
// fmod keeps the sign, so -0.25 becomes 0.75 after the correction, and 1.25 becomes 0.25.
double wrapTurn(double h) {
    h = std::fmod(h, 1.0);
    return h < 0 ? h + 1 : h;
}

// One channel of HSL to RGB for a hue offset t in turns: it rises from p to q over the first
// sixth, holds q until half a turn, falls back to p by two thirds, then stays at p.
double hueToRgb(double p, double q, double t) {
    t = wrapTurn(t);
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

}  // namespace

// A colour on its way through its transforms, kept in the space the last
// transform used, so that it is rounded to bytes only at the end.
class WorkingColor {
public:
    // Starts in sRGB, the default space: 0xFF8000 gives channels {1, about 0.502, 0}.
    explicit WorkingColor(std::uint32_t rgb)
        : c_{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0} {}
    // Hue is wrapped into one turn and saturation and luminance are clamped, so hslToSrgb can rely
    // on these ranges.
    static WorkingColor fromHsl(double h, double s, double l) {
        WorkingColor w(0);
        w.space_ = Space::Hsl;
        w.c_ = {wrapTurn(h), unit(s), unit(l)};
        return w;
    }

    // Linear RGB channels 0..2, or hue (in turns), saturation, luminance.
    std::array<double, 3>& linear() { return in(Space::Linear); }
    // Both accessors convert in place, so a reference taken from one is stale once the other is
    // called; transform takes a fresh reference at each step.
    std::array<double, 3>& hsl() { return in(Space::Hsl); }

    // Each channel is clamped, then rounded: 0.5 gives lround(127.5) = 128.
    std::uint32_t rgb() {
        const auto& c = in(Space::Srgb);
        auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(unit(v) * 255)); };
        return (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
    }

private:
    enum class Space { Srgb, Linear, Hsl };

    // Every conversion goes through sRGB, so a change from HSL to linear runs hslToSrgb and then
    // toLinear, with space_ kept consistent between the two.
    std::array<double, 3>& in(Space to) {
        if (space_ == to) return c_;
        if (space_ == Space::Hsl) hslToSrgb();
        else if (space_ == Space::Linear) for (double& v : c_) v = toSrgb(unit(v));
        space_ = Space::Srgb;
        if (to == Space::Linear) for (double& v : c_) v = toLinear(unit(v));
        else if (to == Space::Hsl) srgbToHsl();
        space_ = to;
        return c_;
    }
    // Pure red (1, 0, 0) gives l = 0.5, s = 1 and h = 0; (1, 0, 0.5) takes the g < b branch: (0 -
    // 0.5) + 6 = 5.5, and 5.5 / 6 is about 0.917 turns. A grey has s = 0 and h = 0.
    void srgbToHsl() {
        const double r = unit(c_[0]), g = unit(c_[1]), b = unit(c_[2]);
        const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
        double h = 0, s = 0;
        const double l = (mx + mn) / 2;
        if (mx != mn) {
            const double d = mx - mn;
            s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
            if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
            else if (mx == g) h = (b - r) / d + 2;
            else h = (r - g) / d + 4;
            h /= 6;
        }
        c_ = {h, s, l};
    }
    // With h = 0, s = 1 and l = 0.5, q = 1 and p = 0; the three hue offsets 1/3, 0 and 2/3 (after
    // wrapping) give 1, 0 and 0, which is red.
    void hslToSrgb() {
        const double h = c_[0], s = unit(c_[1]), l = unit(c_[2]);
        if (s == 0) {
            c_ = {l, l, l};
            return;
        }
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        c_ = {hueToRgb(p, q, h + 1.0 / 3), hueToRgb(p, q, h), hueToRgb(p, q, h - 1.0 / 3)};
    }

    // The RGB constructor relies on this default to mark its channels as sRGB.
    Space space_ = Space::Srgb;
    std::array<double, 3> c_;
};

namespace {

// ST_PositiveFixedPercentage and its kin: "50000" (thousandths of a
// percent) or, as Strict writes it, "50%"; nullopt when malformed.
std::optional<int> percentValue(const pugi::xml_attribute& attr) {
    // "50%" and "50000" both give 50000, and "12.5%" gives 12500; trailing characters, an empty
    // value, or an integer that does not fit in int give nullopt. The clamp to ±1e6 percent keeps
    // the result (at most 1e9) within int.
    std::string_view v = attr.value();
    if (v.empty()) return std::nullopt;
    if (v.ends_with('%')) {
        v.remove_suffix(1);
        double percent = 0;
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), percent);
        if (error != std::errc() || end != v.data() + v.size() || !std::isfinite(percent)) return std::nullopt;
        return static_cast<int>(std::lround(std::clamp(percent, -1e6, 1e6) * 1000));
    }
    int value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (error != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

// Only these four names have a fallback; any other slot name passes through unchanged when nullptr
// is returned.
const char* defaultMapping(std::string_view name) {
    if (name == "tx1") return "dk1";
    if (name == "bg1") return "lt1";
    if (name == "tx2") return "dk2";
    if (name == "bg2") return "lt2";
    return nullptr;
}

}  // namespace

// value is in thousandths of a percent, so 40000 gives v = 0.4. RGB modifiers work on linear
// channels and HSL modifiers on hue, saturation and luminance; every result is clamped, except the
// hue, which wraps.
void ColorSpec::transform(WorkingColor& color, Modifier modifier, int value) {
    const double v = value / 100000.0;
    const auto channel = [&](int i, auto&& change) {
        double& c = color.linear()[static_cast<std::size_t>(i)];
        c = unit(change(c));
    };
    const auto hsl = [&](int i, auto&& change) {
        auto& c = color.hsl();
        double& x = c[static_cast<std::size_t>(i)];
        x = i == 0 ? wrapTurn(change(x)) : unit(change(x));
    };
    switch (modifier) {
        // A tint of v is v of the colour and the rest white; a shade, the rest black.
        case Modifier::Tint: for (int i = 0; i < 3; ++i) channel(i, [&](double c) { return 1 - (1 - c) * unit(v); }); break;
        case Modifier::Shade: for (int i = 0; i < 3; ++i) channel(i, [&](double c) { return c * unit(v); }); break;
        case Modifier::Inv: for (int i = 0; i < 3; ++i) channel(i, [](double c) { return 1 - c; }); break;
        // Gamma applies the sRGB encoding, and InvGamma the decoding, to channels already held in
        // linear space.
        case Modifier::Gamma: for (int i = 0; i < 3; ++i) channel(i, [](double c) { return toSrgb(c); }); break;
        case Modifier::InvGamma: for (int i = 0; i < 3; ++i) channel(i, [](double c) { return toLinear(c); }); break;
        case Modifier::Gray: {
            auto& c = color.linear();
            // Relative luminance from linear channels with the sRGB weights; all three channels
            // take it.
            const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
            c = {y, y, y};
            break;
        }
        case Modifier::Red: channel(0, [&](double) { return v; }); break;
        case Modifier::RedMod: channel(0, [&](double c) { return c * v; }); break;
        // The Off forms add v (redOff 10000 adds 0.1) and the Mod forms multiply by it, each
        // clamped to [0, 1].
        case Modifier::RedOff: channel(0, [&](double c) { return c + v; }); break;
        case Modifier::Green: channel(1, [&](double) { return v; }); break;
        case Modifier::GreenMod: channel(1, [&](double c) { return c * v; }); break;
        case Modifier::GreenOff: channel(1, [&](double c) { return c + v; }); break;
        case Modifier::Blue: channel(2, [&](double) { return v; }); break;
        case Modifier::BlueMod: channel(2, [&](double c) { return c * v; }); break;
        case Modifier::BlueOff: channel(2, [&](double c) { return c + v; }); break;
        // Angles come in 60000ths of a degree; the hue here is in turns.
        case Modifier::Hue: hsl(0, [&](double) { return value / 21600000.0; }); break;
        case Modifier::HueMod: hsl(0, [&](double h) { return h * v; }); break;
        case Modifier::HueOff: hsl(0, [&](double h) { return h + value / 21600000.0; }); break;
        // Half a turn from red (h = 0) gives cyan (h = 0.5).
        case Modifier::Comp: hsl(0, [](double h) { return h + 0.5; }); break;
        case Modifier::Sat: hsl(1, [&](double) { return v; }); break;
        case Modifier::SatMod: hsl(1, [&](double s) { return s * v; }); break;
        case Modifier::SatOff: hsl(1, [&](double s) { return s + v; }); break;
        case Modifier::Lum: hsl(2, [&](double) { return v; }); break;
        // lumMod 75000 on a luminance of 0.5 gives 0.375.
        case Modifier::LumMod: hsl(2, [&](double l) { return l * v; }); break;
        case Modifier::LumOff: hsl(2, [&](double l) { return l + v; }); break;
    }
}

// Takes the first child that parses as a colour; children that are not colour elements are passed
// over.
std::optional<ColorSpec> ColorSpec::fromFill(const pugi::xml_node& fill) {
    for (pugi::xml_node c : fill.children())
        if (auto spec = fromColor(c)) return spec;
    return std::nullopt;
}

// Returns nullopt for an element it does not know or cannot parse, which lets fromFill go on to
// the next sibling.
std::optional<ColorSpec> ColorSpec::fromColor(const pugi::xml_node& c) {
    std::string_view n = c.name();
    ColorSpec spec;
    if (n == "a:srgbClr") {
        auto rgb = parseHex(c.attribute("val").value());
        if (!rgb) return std::nullopt;
        spec.rgb_ = *rgb;
    } else if (n == "a:sysClr") {
        auto rgb = parseHex(c.attribute("lastClr").value());
        // Without a valid lastClr, "window" means white and every other system colour means black.
        if (!rgb) rgb = std::string_view(c.attribute("val").value()) == "window" ? 0xFFFFFF : 0x000000;
        spec.rgb_ = *rgb;
    } else if (n == "a:prstClr") {
        auto rgb = presetColor(c.attribute("val").value());
        if (!rgb) return std::nullopt;
        spec.rgb_ = *rgb;
    } else if (n == "a:scrgbClr") {
        auto pct = [&](const char* a) {
            // Each channel is clamped to 0..1 and scaled to a byte with +0.5 rounding: 0.5 gives
            // 128.
            return static_cast<std::uint32_t>(std::clamp(xmlPercent(c.attribute(a)) / 100000.0, 0.0, 1.0) * 255 + 0.5);
        };
        spec.rgb_ = (pct("r") << 16) | (pct("g") << 8) | pct("b");
    } else if (n == "a:hslClr") {
        const auto hue = percentValue(c.attribute("hue"));
        const auto sat = percentValue(c.attribute("sat"));
        const auto lum = percentValue(c.attribute("lum"));
        // An attribute that is missing reads as empty, and percentValue rejects it, so the whole
        // colour is refused.
        if (!hue || !sat || !lum) return std::nullopt;
        spec.rgb_ = WorkingColor::fromHsl(*hue / 21600000.0, *sat / 100000.0, *lum / 100000.0).rgb();
    } else if (n == "a:schemeClr") {
        // Only the slot name is kept here; rgb_ keeps its default until resolve looks the slot up.
        spec.kind_ = Kind::Scheme;
        spec.scheme_ = c.attribute("val").value();
    } else {
        return std::nullopt;
    }
    // Modifiers are read for every kind, scheme colours included.
    spec.readModifiers(c);
    return spec;
}

// Modifiers are stored in document order, since resolve applies them in that order. Unknown
// children are skipped, and valueless modifiers are stored with 0.
void ColorSpec::readModifiers(const pugi::xml_node& color) {
    static const std::pair<std::string_view, Modifier> kNames[] = {
        {"a:tint", Modifier::Tint},         {"a:shade", Modifier::Shade},       {"a:comp", Modifier::Comp},
        {"a:inv", Modifier::Inv},           {"a:gray", Modifier::Gray},         {"a:gamma", Modifier::Gamma},
        {"a:invGamma", Modifier::InvGamma}, {"a:red", Modifier::Red},           {"a:redMod", Modifier::RedMod},
        {"a:redOff", Modifier::RedOff},     {"a:green", Modifier::Green},       {"a:greenMod", Modifier::GreenMod},
        {"a:greenOff", Modifier::GreenOff}, {"a:blue", Modifier::Blue},         {"a:blueMod", Modifier::BlueMod},
        {"a:blueOff", Modifier::BlueOff},   {"a:hue", Modifier::Hue},           {"a:hueMod", Modifier::HueMod},
        {"a:hueOff", Modifier::HueOff},     {"a:sat", Modifier::Sat},           {"a:satMod", Modifier::SatMod},
        {"a:satOff", Modifier::SatOff},     {"a:lum", Modifier::Lum},           {"a:lumMod", Modifier::LumMod},
        {"a:lumOff", Modifier::LumOff},
    };
    for (pugi::xml_node m : color.children()) {
        const std::string_view name = m.name();
        const auto known = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& k) { return k.first == name; });
        if (known == std::end(kNames)) continue;  // alpha and its kin, or unknown
        const Modifier modifier = known->second;
        const bool takesValue = modifier != Modifier::Comp && modifier != Modifier::Inv && modifier != Modifier::Gray &&
                                modifier != Modifier::Gamma && modifier != Modifier::InvGamma;
        int value = 0;
        if (takesValue) {
            const auto read = percentValue(m.attribute("val"));
            // A modifier whose value cannot be read is dropped, not stored as zero.
            if (!read) continue;  // malformed: the colour stays as it was
            value = *read;
        }
        addModifier(modifier, value);
    }
}

// Combines kind, rgb_ and the scheme name, then folds in each modifier as h × 31 + term; the
// inline and overflow modifiers are taken in that order, so a change in order changes the hash.
std::size_t ColorSpec::hash() const {
    std::size_t h = std::hash<std::string>{}(scheme_) ^ (static_cast<std::size_t>(kind_) << 32 | rgb_);
    const auto mix = [&](const Adjustment& a) {
        h = h * 31 + (static_cast<std::size_t>(a.modifier) << 32 ^ static_cast<std::uint32_t>(a.value));
    };
    for (std::size_t i = 0; i < firstCount_; ++i) mix(firstModifiers_[i]);
    for (const Adjustment& a : moreModifiers_) mix(a);
    return h;
}

// The first kInline modifiers go in the fixed array and the rest go in the vector; reading the
// array and then the vector gives the original order.
void ColorSpec::addModifier(Modifier modifier, int value) {
    if (firstCount_ < kInline) firstModifiers_[firstCount_++] = {modifier, value};
    else moreModifiers_.push_back({modifier, value});
}

// A scheme colour first goes through the context's colour map; the default mapping is used only
// when the map lacks the name or there is no map. Example: tx1 with a map {tx1: dk2} becomes dk2,
// and with no map it becomes dk1.
std::optional<std::uint32_t> ColorSpec::resolve(const ColorContext& context) const {
    std::uint32_t rgb = rgb_;
    if (kind_ == Kind::Scheme) {
        if (!context.scheme) return std::nullopt;
        std::string_view slot = scheme_;
        if (context.colorMap) {
            if (auto it = context.colorMap->find(slot); it != context.colorMap->end()) slot = it->second;
            else if (const char* d = defaultMapping(slot)) slot = d;
        } else if (const char* d = defaultMapping(slot)) {
            slot = d;
        }
        auto it = context.scheme->find(slot);
        if (it == context.scheme->end()) return std::nullopt;  // phClr and unknown slots stay automatic
        rgb = it->second;
    }
    // With no modifiers the stored value is returned as is, without a round trip through doubles.
    if (firstCount_ == 0) return rgb;
    WorkingColor color(rgb);
    for (std::size_t i = 0; i < firstCount_; ++i) transform(color, firstModifiers_[i].modifier, firstModifiers_[i].value);
    for (const auto& [modifier, value] : moreModifiers_) transform(color, modifier, value);
    return color.rgb();
}

// Keys are slot element names without "a:", such as "dk1". Only the first parseable colour child
// of each slot counts; with an empty context, a scheme colour inside a slot does not resolve, so
// that slot is left out.
ColorScheme readColorScheme(const pugi::xml_node& clrScheme) {
    ColorScheme out;
    ColorContext none;
    for (pugi::xml_node slot : clrScheme.children()) {
        std::string_view n = slot.name();
        if (!n.starts_with("a:")) continue;
        for (pugi::xml_node c : slot.children()) {
            auto spec = ColorSpec::fromColor(c);
            if (!spec) continue;
            if (auto rgb = spec->resolve(none)) out[std::string(n.substr(2))] = *rgb;
            break;
        }
    }
    return out;
}

}  // namespace sw::pres
