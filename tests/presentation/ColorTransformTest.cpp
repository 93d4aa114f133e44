// DrawingML colour transforms (ECMA-376 Part 1, 20.1.2.3), applied in
// document order: tint, shade, inv, gamma, invGamma and the per-channel
// red/green/blue transforms in linear RGB (sRGB's transfer function, IEC
// 61966-2-1); hue, sat, lum and comp in HSL; gray as the linear luminance
// (Rec. 709 weights). Every expected value below is worked by hand from those
// definitions, or is one PowerPoint is known to show.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <string>

#include "presentation/pptx/ColorSpec.h"

namespace sw::pres {
namespace {

// Parses one colour element, resolves it with an empty context and gives the colour as six
// upper-case hex digits. It gives "none" when fromColor reads no colour, and "automatic" when it
// reads one that resolves to no value.
std::string resolved(const std::string& xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    // The element itself, not the document, is what fromColor reads.
    const auto spec = ColorSpec::fromColor(doc.first_child());
    if (!spec) return "none";
    const auto rgb = spec->resolve(ColorContext{});
    if (!rgb) return "automatic";
    char hex[8];
    // %06X pads with zeros, so 0x0000FF prints as 0000FF; six digits and the terminator fit in
    // hex[8].
    std::snprintf(hex, sizeof hex, "%06X", *rgb);
    return hex;
}

// Wraps the transforms as children of an srgbClr whose val is the base colour, so they apply in
// the order written.
std::string srgb(const char* value, const std::string& transforms) {
    return "<a:srgbClr val=\"" + std::string(value) + "\">" + transforms + "</a:srgbClr>";
}

// Each case gives the base colour, its transform elements, the expected result and the reason
// shown on failure.
TEST(ColorTransforms, EachTransformAsTheFormatDescribesIt) {
    const struct { const char* base; const char* transforms; const char* expected; const char* why; } cases[] = {
        // Known: black tinted 75% is the usual subtitle grey; linear 0.25 is sRGB 0.537.
        {"000000", "<a:tint val=\"75000\"/>", "898989", "tint: 75% colour, 25% white, in linear light"},
        {"FF99FF", "<a:shade val=\"25000\"/>", "895089", "shade: 25% colour, 75% black, in linear light"},
        {"3B3B3B", "<a:shade val=\"40000\"/>", "242424", "shade 40%: linear 0.0437 x 0.4 = 0.0175 is sRGB 0.141"},
        {"000000", "<a:tint val=\"75%\"/>", "898989", "Strict percentages read alike"},
        {"FF0000", "<a:comp/>", "00FFFF", "comp: the hue turned by 180 degrees"},
        {"FF0000", "<a:inv/>", "00FFFF", "inv: 1 - c for each linear channel"},
        {"000000", "<a:inv/>", "FFFFFF", "inv of black"},
        {"FF0000", "<a:gray/>", "7F7F7F", "gray: luminance 0.2126 of pure red is sRGB 0.498"},
        {"808080", "<a:gray/>", "808080", "gray of a grey is itself"},
        {"808080", "<a:gamma/>", "BC", "gamma: the linear value 0.216 encoded once more, 0.502, then shown: 0.737"},
        {"808080", "<a:invGamma/>", "37", "invGamma: 0.216 decoded once more, 0.0383, shown as 0.216"},
        {"FFFFFF", "<a:red val=\"0\"/>", "00FFFF", "red: the red channel set"},
        {"FF0000", "<a:redMod val=\"50000\"/>", "BC0000", "redMod: linear 0.5 is sRGB 0.735"},
        {"FF0000", "<a:redOff val=\"-100000\"/>", "000000", "redOff: the red channel lowered to 0"},
        {"000000", "<a:green val=\"100000\"/>", "00FF00", "green: the green channel set"},
        {"00FF00", "<a:greenMod val=\"0\"/>", "000000", "greenMod: the green channel times 0"},
        {"000000", "<a:greenOff val=\"50000\"/>", "00BC00", "greenOff: linear 0 + 0.5"},
        {"000000", "<a:blue val=\"100000\"/>", "0000FF", "blue: the blue channel set"},
        {"0000FF", "<a:blueMod val=\"50000\"/>", "0000BC", "blueMod: linear 1 x 0.5"},
        {"FF00FF", "<a:blueOff val=\"-100000\"/>", "FF0000", "blueOff: the blue channel lowered to 0"},
        {"FF0000", "<a:hue val=\"7200000\"/>", "00FF00", "hue: set to 120 degrees (60000ths of a degree)"},
        {"FF0000", "<a:hueOff val=\"14400000\"/>", "0000FF", "hueOff: 0 + 240 degrees"},
        {"00FF00", "<a:hueMod val=\"50000\"/>", "FFFF00", "hueMod: 120 x 0.5 = 60 degrees"},
        {"FF0000", "<a:sat val=\"0\"/>", "808080", "sat: no saturation at luminance 0.5"},
        {"FF0000", "<a:satMod val=\"50000\"/>", "BF4040", "satMod: s 0.5, l 0.5 give 0.75 and 0.25"},
        {"FF0000", "<a:satOff val=\"-100000\"/>", "808080", "satOff: saturation lowered to 0"},
        {"FF0000", "<a:lum val=\"25000\"/>", "800000", "lum: luminance set to 0.25"},
        {"FF0000", "<a:lumMod val=\"50000\"/>", "800000", "lumMod: luminance 0.5 x 0.5"},
        {"000000", "<a:lumOff val=\"50000\"/>", "808080", "lumOff: luminance 0 + 0.5"},
        {"FF0000", "<a:shade val=\"50000\"/><a:inv/>", "BCFFFF", "document order: shade to linear 0.5, then invert"},
        {"FF0000", "<a:inv/><a:shade val=\"50000\"/>", "00BCBC", "document order: invert, then shade"},
        {"FF0000", "<a:alpha val=\"50000\"/>", "FF0000", "alpha has no RTF form and is passed over"},
        {"FF0000", "<a:unknownTransform val=\"1\"/>", "FF0000", "an unknown transform changes nothing"},
        {"FF0000", "<a:tint val=\"abc\"/>", "FF0000", "a malformed value changes nothing"},
        {"FF0000", "<a:lumMod/>", "FF0000", "a missing value changes nothing"},
        {"FF0000", "<a:tint val=\"250000\"/>", "FF0000", "a value past 100% counts as 100%"},
    };
    for (const auto& c : cases) {
        std::string expected = c.expected;
        // Two digits stand for a grey with all three channels alike, so "BC" is checked as BCBCBC.
        if (expected.size() == 2) expected = expected + expected + expected;  // a grey
        EXPECT_EQ(resolved(srgb(c.base, c.transforms)), expected) << c.base << " " << c.transforms << ": " << c.why;
    }
}

TEST(ColorTransforms, HslColoursAndSchemeColours) {
    // Hue is in 60000ths of a degree and sat and lum in 1000ths of a percent, so hue 0, saturation
    // 100% and luminance 50% give pure red.
    EXPECT_EQ(resolved("<a:hslClr hue=\"0\" sat=\"100000\" lum=\"50000\"/>"), "FF0000");
    // Hue 14400000 is 240 degrees, and luminance 25% halves full blue: 0.5 x 255 = 127.5, shown as
    // 80.
    EXPECT_EQ(resolved("<a:hslClr hue=\"14400000\" sat=\"100%\" lum=\"25%\"/>"), "000080");
    // White (luminance 100%) shaded to 25% in linear light gives the same 898989 as black tinted
    // 75%.
    EXPECT_EQ(resolved("<a:hslClr hue=\"0\" sat=\"0\" lum=\"100000\"><a:shade val=\"25000\"/></a:hslClr>"), "898989");
    // A hue that is not a number leaves no colour at all, so resolved gives "none".
    EXPECT_EQ(resolved("<a:hslClr hue=\"x\" sat=\"0\" lum=\"0\"/>"), "none");

    // A theme colour with satMod, as real themes carry it: dark teal 1F5C66
    // (h 188.5, s 0.534, l 0.261) with satMod 130% has s 0.694.
    pugi::xml_document doc;
    doc.load_string("<a:schemeClr val=\"accent1\"><a:satMod val=\"130000\"/></a:schemeClr>");
    // The scheme maps the name accent1 to the colour that the schemeClr refers to.
    const ColorScheme scheme{{"accent1", 0x1F5C66}};
    // The scheme reaches resolve as the context's second member, with the first left null.
    const auto rgb = ColorSpec::fromColor(doc.first_child())->resolve(ColorContext{nullptr, &scheme});
    ASSERT_TRUE(rgb);
    // Hue and luminance stay as they were and the saturation rises to 0.694, which gives 146471.
    EXPECT_EQ(*rgb, 0x146471U);
}

}  // namespace
}  // namespace sw::pres
