/*
 * Finds shapes and placeholder elements in a PresentationML shape tree. forEachShape visits p:sp
 * elements through nested groups; the other functions step down to a given shape's p:nvPr/p:ph.
 */
#include "presentation/pptx/ShapeTree.h"

#include <string_view>

namespace sw::pres {
namespace {

// Only p:sp and p:grpSp children are looked at. A group met at depth kMaxGroupDepth is skipped
// whole, together with the shapes inside it.
void walk(const pugi::xml_node& tree, const std::function<void(const pugi::xml_node&)>& visit, int depth) {
    for (pugi::xml_node child : tree.children()) {
        std::string_view n = child.name();
        if (n == "p:sp") visit(child);
        else if (n == "p:grpSp" && depth < kMaxGroupDepth) walk(child, visit, depth + 1);
    }
}

}  // namespace

void forEachShape(const pugi::xml_node& tree, const std::function<void(const pugi::xml_node&)>& visit) {
    walk(tree, visit, 0);
}

pugi::xml_node placeholderOf(const pugi::xml_node& shape) {
    return shape.child("p:nvSpPr").child("p:nvPr").child("p:ph");
}

// Takes the first child whose name has the form p:nv…Pr. This matches p:nvSpPr, p:nvPicPr and the
// like without listing every shape kind.
pugi::xml_node nonVisualOf(const pugi::xml_node& shape) {
    for (pugi::xml_node c = shape.first_child(); c; c = c.next_sibling()) {
        const std::string_view n = c.name();
        if (n.starts_with("p:nv") && n.ends_with("Pr")) return c;
    }
    return {};
}

pugi::xml_node anyPlaceholderOf(const pugi::xml_node& shape) {
    return nonVisualOf(shape).child("p:nvPr").child("p:ph");
}

const char* placeholderType(const pugi::xml_node& ph) {
    const char* t = ph.attribute("type").value();
    return *t ? t : "obj";
}

}  // namespace sw::pres
