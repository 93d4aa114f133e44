#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presentation/PassedOverPart.h"
#include "presentation/pptx/RunProperties.h"

namespace sw::pres {

class ZipPackage;

struct Theme {
    ColorScheme colors;  // dk1, lt1, accent1, ...
    std::string majorLatin, majorEastAsian, majorComplex;  // +mj-lt, +mj-ea, +mj-cs
    std::string minorLatin, minorEastAsian, minorComplex;  // +mn-lt, +mn-ea, +mn-cs

    // The typeface a theme font reference (+mj-lt, +mn-ea, ...) stands for;
    // an East Asian or complex script slot the theme leaves empty falls back
    // to the Latin font of the same group.
    std::string_view font(std::string_view reference) const;
};

// The list style of one placeholder of a layout or master, and where it
// lies (its a:off in EMU, when it gives one) for the slide placeholders
// that give none of their own.
struct PlaceholderStyle {
    std::string type;  // "obj" when the placeholder names none
    std::string idx;   // "0" when the placeholder names none
    LevelStyles list;
    std::optional<std::pair<double, double>> offset;
};

struct Master {
    std::vector<PlaceholderStyle> placeholders;
    LevelStyles titleStyle, bodyStyle, otherStyle;
    ColorMap colorMap;  // p:clrMap: tx1 -> dk1 ...
    std::shared_ptr<const Theme> theme;
};

struct Layout {
    std::vector<PlaceholderStyle> placeholders;
    std::optional<ColorMap> colorMapOverride;
    std::shared_ptr<const Master> master;
};

// The layouts, masters and themes of one package, each parsed once however
// many slides use it. Missing parts give null pointers: formatting then
// falls back to what is known.
//
// These parts carry nothing but formatting, so a damaged one (bytes that do
// not inflate, XML that is not well-formed, in the part or in the
// relationships that lead on from it) costs only what it carries: a layout
// or master is read as one without placeholders and text styles (a master
// with the default colour map), but the relationships still lead on to its
// master or theme; a damaged theme is a missing one; damaged relationships
// lead nowhere. Each such part is listed in passedOver(). Parts too large
// to read, and failures to read the file, still end the read.
class StyleParts {
public:
    explicit StyleParts(const ZipPackage& package) : package_(package) {}

    std::shared_ptr<const Layout> layout(const std::string& part);
    // What a notes slide's text inherits: a layout without placeholders of
    // its own whose master is the notes master `part`, read as a slide
    // master with p:notesStyle as its body style (never null).
    std::shared_ptr<const Layout> notesMaster(const std::string& part);

    // Lists a damaged part read without, unless it is listed already.
    void passOver(const std::string& part, std::string message);

    // The damaged parts read without, in the order they were first needed.
    const std::vector<PassedOverPart>& passedOver() const { return passedOver_; }

private:
    // notes: a notes master, whose p:notesStyle stands for the body style.
    std::shared_ptr<const Master> master(const std::string& part, bool notes = false);
    std::shared_ptr<const Theme> theme(const std::string& part);
    // Runs read(); when it fails because `part` is damaged, lists the part
    // and returns false.
    template <class Read>
    bool unlessDamaged(const std::string& part, Read&& read);

    const ZipPackage& package_;
    std::vector<PassedOverPart> passedOver_;
    std::map<std::string, std::shared_ptr<const Layout>> layouts_;
    std::map<std::string, std::shared_ptr<const Master>> masters_;
    std::map<std::string, std::shared_ptr<const Layout>> notesMasters_;
    std::map<std::string, std::shared_ptr<const Theme>> themes_;
};

// A colour map element's attributes (p:clrMap, a:overrideClrMapping).
ColorMap readColorMap(const pugi::xml_node& map);
// The colour-map override of a slide or layout (p:clrMapOvr), if it has one.
std::optional<ColorMap> readColorMapOverride(const pugi::xml_node& partRoot);

}  // namespace sw::pres
