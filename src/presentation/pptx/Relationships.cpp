/*
 * Reads a part's relationships part into a list of Relationship records, which callers look up by
 * id, by type name, or by exact type URI. read derives the .rels name from the source part and
 * fetches it either directly from the package or through a PartDirectory. parse resolves each
 * internal target to a part name and leaves external, empty and "NULL" targets empty. Lists with
 * at most kSearchedInOrder entries are searched in order; for longer ones, parse builds an id map
 * once and byId uses it.
 */
#include "presentation/pptx/Relationships.h"

#include "presentation/pptx/PartDirectory.h"
#include "presentation/pptx/PartName.h"
#include "presentation/pptx/XmlPart.h"
#include "presentation/pptx/ZipPackage.h"

namespace sw::pres {

// The rest of the URI must equal name exactly, so ".../relationships/slideLayout" does not match
// "slide". A URI under any other base never matches here.
bool isRelationshipType(std::string_view type, std::string_view name) {
    constexpr std::string_view transitional = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    constexpr std::string_view strict = "http://purl.oclc.org/ooxml/officeDocument/relationships/";
    if (type.starts_with(transitional)) return type.substr(transitional.size()) == name;
    if (type.starts_with(strict)) return type.substr(strict.size()) == name;
    return false;
}

Relationships Relationships::read(const ZipPackage& package, const std::string& sourcePart) {
    const std::string relsPart = relationshipsPartOf(sourcePart);
    return parse(package, package.read(relsPart), relsPart, sourcePart);
}

// This overload finds a .rels part spelled in any case through the directory. The other overload
// asks the package only for the exact name.
Relationships Relationships::read(const ZipPackage& package, const PartDirectory& directory,
                                  const std::string& sourcePart) {
    const std::string relsPart = relationshipsPartOf(sourcePart);
    return parse(package, directory.read(package, relsPart), relsPart, sourcePart);
}

Relationships Relationships::parse(const ZipPackage& package, std::optional<std::string> bytes,
                                   const std::string& relsPart, const std::string& sourcePart) {
    Relationships rels;
    // A missing relationships part is not an error: the source part simply has no relationships.
    if (!bytes) return rels;
    XmlPart xml(package, std::move(*bytes), relsPart);
    for (pugi::xml_node r : xml.root().children("pr:Relationship")) {
        Relationship rel{r.attribute("Id").value(), r.attribute("Type").value(), {}};
        std::string_view target = r.attribute("Target").value();
        std::string_view mode = r.attribute("TargetMode").value();
        // Some producers write the literal "NULL" for a relationship to nothing.
        if (mode != "External" && !target.empty() && target != "NULL")
            rel.target = resolvePartTarget(sourcePart, target);
        // An empty target marks a relationship that leads to no part. byType skips such
        // relationships.
        rels.items_.push_back(std::move(rel));
    }
    if (rels.items_.size() > kSearchedInOrder)
        for (std::size_t i = 0; i < rels.items_.size(); ++i)
            rels.positions_.emplace(rels.items_[i].id, i);  // a repeated id keeps its first target
    return rels;
}

const Relationship* Relationships::byId(std::string_view id) const {
    // This must pick the same branch that parse did, because positions_ is filled only above
    // kSearchedInOrder.
    if (items_.size() <= kSearchedInOrder) {
        for (const auto& r : items_)
            if (r.id == id) return &r;
        return nullptr;
    }
    auto it = positions_.find(std::string(id));
    return it == positions_.end() ? nullptr : &items_[it->second];
}

const Relationship* Relationships::byType(std::string_view name) const {
    // Because empty targets are skipped, a "NULL" notes relationship listed before a real one is
    // passed over in favour of the real one.
    for (const auto& r : items_)
        if (!r.target.empty() && isRelationshipType(r.type, name)) return &r;
    return nullptr;
}

// Compares the whole URI, which covers types outside the two bases that isRelationshipType knows.
bool Relationships::hasExactType(std::string_view typeUri) const {
    for (const auto& r : items_)
        if (r.type == typeUri) return true;
    return false;
}

}  // namespace sw::pres
