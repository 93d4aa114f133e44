/*
 * Reads a package's layout, master and theme parts into shared style objects, caching each by part
 * name so each part is parsed at most once. layout reads placeholders and a colour map override,
 * then follows its relationships to its slide master; master reads placeholders, text styles and
 * its colour map, then follows its relationships to its theme; theme reads the colour scheme and
 * font names. A damaged part is recorded in passedOver_ and stands in as an empty object, so
 * slides keep their text without that formatting; errors of any other kind propagate.
 */
#include "presentation/pptx/StyleParts.h"

#include <optional>

#include "presentation/EngineError.h"
#include "presentation/pptx/PartName.h"
#include "presentation/pptx/Relationships.h"
#include "presentation/pptx/ShapeTree.h"
#include "presentation/pptx/SlideContent.h"
#include "presentation/pptx/XmlPart.h"
#include "presentation/pptx/ZipPackage.h"

namespace sw::pres {
namespace {

// Each placeholder of a part's shape tree, with its type, idx, list styles and, where readable,
// its offset.
std::vector<PlaceholderStyle> readPlaceholders(const pugi::xml_node& root) {
    std::vector<PlaceholderStyle> out;
    forEachShape(root.child("p:cSld").child("p:spTree"), [&](const pugi::xml_node& sp) {
        pugi::xml_node ph = placeholderOf(sp);
        if (!ph) return;
        const char* idx = ph.attribute("idx").value();
        // A missing or empty idx becomes "0", the same default SlideReader uses when it looks a
        // placeholder up, so the two compare equal.
        out.push_back({placeholderType(ph), *idx ? idx : "0", LevelStyles::read(sp.child("p:txBody").child("a:lstStyle")),
                       std::nullopt});
        // Only placing the slide's shapes needs the offset: a malformed one
        // is none.
        try {
            if (const std::optional<Point> at = offsetOf(sp.child("p:spPr").child("a:xfrm")))
                out.back().offset.emplace(at->x, at->y);
        } catch (const DamagedShape&) {
        }
    });
    return out;
}

// The colour map PowerPoint gives a new master: text and background slots
// on the theme's dark and light colours, every other slot on itself.
ColorMap defaultColorMap() {
    ColorMap map{{"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}};
    for (const char* same : {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"})
        map.emplace(same, same);
    return map;
}

}  // namespace

template <class Read>
bool StyleParts::unlessDamaged(const std::string& part, Read&& read) {
    // Returns whether read ran to the end. Only Damaged errors are caught and recorded; any other
    // kind is rethrown to the caller.
    try {
        read();
        return true;
    } catch (const EngineError& e) {
        if (e.kind() != ErrorKind::Damaged) throw;
        passOver(part, std::string(e.what()) + "; the part only carries formatting: the slides were read without it");
        return false;
    }
}

void StyleParts::passOver(const std::string& part, std::string message) {
    // The first message for a part is kept; a later failure of the same part adds nothing.
    for (const PassedOverPart& p : passedOver_)
        if (p.part == part) return;
    passedOver_.push_back({part, std::move(message)});
}

ColorMap readColorMap(const pugi::xml_node& map) {
    ColorMap out;
    // Every attribute is one slot, e.g. bg1="lt1" maps the slot bg1 onto the theme colour lt1.
    for (pugi::xml_attribute a : map.attributes()) out[a.name()] = a.value();
    return out;
}

std::optional<ColorMap> readColorMapOverride(const pugi::xml_node& partRoot) {
    pugi::xml_node o = partRoot.child("p:clrMapOvr").child("a:overrideClrMapping");
    // Only a:overrideClrMapping overrides; an a:masterClrMapping or no p:clrMapOvr at all gives
    // nullopt, so the layout's or master's map applies.
    if (!o) return std::nullopt;
    return readColorMap(o);
}

std::string_view Theme::font(std::string_view reference) const {
    // reference must have at least four characters. Anything not starting "+mj-" counts as minor,
    // and the text after the prefix picks the script: "+mj-ea" gives majorEastAsian, or majorLatin
    // when that is empty; "+mn-lt" gives minorLatin.
    const bool major = reference.starts_with("+mj-");
    const std::string& latin = major ? majorLatin : minorLatin;
    const std::string_view script = reference.substr(4);
    const std::string& other = script == "ea" ? (major ? majorEastAsian : minorEastAsian)
                               : script == "cs" ? (major ? majorComplex : minorComplex)
                                                : latin;
    return other.empty() ? latin : other;
}

std::shared_ptr<const Layout> StyleParts::layout(const std::string& part) {
    // A cached entry may be null: a part that is not in the package is remembered as null.
    if (auto it = layouts_.find(part); it != layouts_.end()) return it->second;
    std::shared_ptr<Layout> layout;
    std::optional<std::string> bytes;
    const bool intact = unlessDamaged(part, [&] {
        bytes = package_.read(part);
        // Absent part: layout stays null, nothing is followed and the null is cached.
        if (!bytes) return;
        XmlPart xml(package_, std::move(*bytes), part);
        layout = std::make_shared<Layout>();
        layout->placeholders = readPlaceholders(xml.root());
        layout->colorMapOverride = readColorMapOverride(xml.root());
    });
    // A damaged layout still becomes a layout, so its master can be reached through the
    // relationships part.
    if (!intact) layout = std::make_shared<Layout>();
    if (layout) {
        const std::string relsPart = relationshipsPartOf(part);
        std::optional<Relationships> rels;
        // Damaged relationships are passed over as well, leaving the layout without a master.
        unlessDamaged(relsPart, [&] { rels = Relationships::read(package_, part); });
        if (rels)
            if (auto* r = rels->byType("slideMaster")) layout->master = master(r->target);
    }
    layouts_[part] = layout;
    return layout;
}

std::shared_ptr<const Layout> StyleParts::notesMaster(const std::string& part) {
    if (auto it = notesMasters_.find(part); it != notesMasters_.end()) return it->second;
    // A notes master has no layout part: the layout holds only the master, read with notes set.
    auto layout = std::make_shared<Layout>();
    layout->master = master(part, true);
    notesMasters_[part] = layout;
    return layout;
}

std::shared_ptr<const Master> StyleParts::master(const std::string& part, bool notes) {
    if (auto it = masters_.find(part); it != masters_.end()) return it->second;
    std::shared_ptr<Master> master;
    std::optional<std::string> bytes;
    const bool intact = unlessDamaged(part, [&] {
        bytes = package_.read(part);
        if (!bytes) return;
        XmlPart xml(package_, std::move(*bytes), part);
        master = std::make_shared<Master>();
        pugi::xml_node root = xml.root();
        master->placeholders = readPlaceholders(root);
        pugi::xml_node styles = root.child("p:txStyles");
        // A notes master's body style is p:notesStyle; its title and other styles stay empty.
        if (notes) {
            master->bodyStyle = LevelStyles::read(root.child("p:notesStyle"));
        } else {
            master->titleStyle = LevelStyles::read(styles.child("p:titleStyle"));
            master->bodyStyle = LevelStyles::read(styles.child("p:bodyStyle"));
            master->otherStyle = LevelStyles::read(styles.child("p:otherStyle"));
        }
        master->colorMap = readColorMap(root.child("p:clrMap"));
    });
    if (!intact) {
        master = std::make_shared<Master>();
        // A damaged master gets the default map so scheme colours in slides can still be resolved.
        master->colorMap = defaultColorMap();
    }
    if (master) {
        const std::string relsPart = relationshipsPartOf(part);
        std::optional<Relationships> rels;
        unlessDamaged(relsPart, [&] { rels = Relationships::read(package_, part); });
        if (rels)
            if (auto* r = rels->byType("theme")) master->theme = theme(r->target);
    }
    masters_[part] = master;
    return master;
}

std::shared_ptr<const Theme> StyleParts::theme(const std::string& part) {
    if (auto it = themes_.find(part); it != themes_.end()) return it->second;
    std::shared_ptr<Theme> theme;
    // Unlike a layout or master, a damaged or absent theme stays null, and the null is cached.
    unlessDamaged(part, [&] {
        auto bytes = package_.read(part);
        if (!bytes) return;
        XmlPart xml(package_, std::move(*bytes), part);
        auto read = std::make_shared<Theme>();
        pugi::xml_node elements = xml.root().child("a:themeElements");
        read->colors = readColorScheme(elements.child("a:clrScheme"));
        pugi::xml_node fonts = elements.child("a:fontScheme");
        pugi::xml_node major = fonts.child("a:majorFont"), minor = fonts.child("a:minorFont");
        read->majorLatin = major.child("a:latin").attribute("typeface").value();
        read->majorEastAsian = major.child("a:ea").attribute("typeface").value();
        read->majorComplex = major.child("a:cs").attribute("typeface").value();
        read->minorLatin = minor.child("a:latin").attribute("typeface").value();
        read->minorEastAsian = minor.child("a:ea").attribute("typeface").value();
        read->minorComplex = minor.child("a:cs").attribute("typeface").value();
        // Assigned only after every field was read, so a failure part way through leaves theme
        // null rather than half filled.
        theme = std::move(read);
    });
    themes_[part] = theme;
    return theme;
}

}  // namespace sw::pres
