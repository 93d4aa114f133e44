// Names in XML parts are matched by namespace, not by the prefix a producer
// chose: each prefix resolves to its innermost declaration in scope.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "PptxBuilder.h"
#include "presentation/ByteSource.h"
#include "presentation/pptx/XmlPart.h"
#include "presentation/pptx/ZipPackage.h"

namespace sw::pres {
namespace {

const std::string kP = "http://schemas.openxmlformats.org/presentationml/2006/main";
const std::string kA = "http://schemas.openxmlformats.org/drawingml/2006/main";
const std::string kStrictA = "http://purl.oclc.org/ooxml/drawingml/main";
const std::string kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Every element's name with its attributes' names after the xmlns ones, in document order.
void listNames(const pugi::xml_node& node, std::string& out) {
    out += node.name();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (!std::string_view(a.name()).starts_with("xmlns")) out += std::string(" @") + a.name();
    out += "\n";
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) listNames(child, out);
}

std::string canonicalNames(const std::string& xml) {
    const auto source = memorySource(test::PptxBuilder::zip({{"ppt/slides/slide1.xml", "<a/>"}}), "deck.pptx");
    const ZipPackage package(*source);
    const XmlPart part(package, xml, "ppt/slides/slide1.xml");
    std::string names;
    listNames(part.root(), names);
    return names;
}

TEST(XmlNamespaces, EachPrefixResolvesToItsInnermostDeclaration) {
    const std::string xml =
        "<x:sld xmlns:x=\"" + kP + "\" xmlns=\"urn:other\">"
        // x shadowed; y never declared; the default namespace changed for one branch.
        "<x:one xmlns:x=\"" + kA + "\" x:val=\"1\" y:val=\"2\" plain=\"3\">"
        "<x:two/><three xmlns=\"" + kP + "\"><four/></three><five/>"
        "</x:one>"
        // Out of that scope x is PresentationML again; a foreign binding between two DrawingML ones.
        "<x:six><x:seven xmlns:x=\"urn:foreign\"><x:eight xmlns:x=\"" + kStrictA + "\"><x:nine/></x:eight>"
        "<x:ten/></x:seven><x:eleven/></x:six>"
        // The default namespace undeclared; a reader prefix not declared, or bound elsewhere.
        "<twelve xmlns=\"\"><p:thirteen xml:lang=\"en\"/><a:fourteen xmlns:a=\"urn:foreign\"/>"
        "<a:fifteen xmlns:a=\"" + kA + "\" xmlns:rel=\"" + kR + "\" rel:id=\"rId1\"/></twelve>"
        "<sixteen/>"
        // A Choice's Requires names prefixes as declared where it stands.
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:y=\"" + kA + "\"><mc:Choice xmlns:y=\"urn:foreign\" Requires=\"y\"><x:shadowed/></mc:Choice>"
        "<mc:Choice Requires=\"y\"><x:chosen/></mc:Choice><mc:Fallback><x:fallback/></mc:Fallback>"
        "</mc:AlternateContent>"
        "</x:sld>";
    EXPECT_EQ(canonicalNames(xml),
              "p:sld\n"
              "a:one @a:val @~:val @plain\n"
              "a:two\n"
              "p:three\n"
              "p:four\n"
              "~:five\n"
              "p:six\n"
              "~:seven\n"
              "a:eight\n"
              "a:nine\n"
              "~:ten\n"
              "p:eleven\n"
              "~:twelve\n"
              "~:thirteen @xml:lang\n"
              "~:fourteen\n"
              "a:fifteen @r:id\n"
              "~:sixteen\n"
              "p:chosen\n");
}

// The same prefix declared at every level of deep nesting, each level
// binding it to another namespace than its parent, and used at each.
TEST(XmlNamespaces, DeepNestingRedeclaringOnePrefixResolvesLevelByLevel) {
    constexpr int kLevels = 2000;
    std::string xml = "<p:root xmlns:p=\"" + kP + "\">", expected = "p:root\n";
    for (int i = 0; i < kLevels; ++i) {
        xml += "<x:e xmlns:x=\"" + (i % 2 ? kA : "urn:other") + "\" x:v=\"1\"><p:f/>";
        expected += i % 2 ? "a:e @a:v\np:f\n" : "~:e @~:v\np:f\n";
    }
    for (int i = 0; i < kLevels; ++i) {
        xml += "<x:g/></x:e>";
        expected += (kLevels - 1 - i) % 2 ? "a:g\n" : "~:g\n";
    }
    xml += "<x:h/></p:root>";
    expected += "~:h\n";  // x is not declared out here
    // The listing is in document order: each level's f, then the next level;
    // the g elements follow the innermost level, innermost first.
    EXPECT_EQ(canonicalNames(xml), expected);
}

// Many prefixes in scope at once, each declared a level deeper than the
// last; on the way out every prefix still in scope is used at every level.
// The prefixes are named at random, so that each tree lays them out
// differently in the reader's lookup table.
TEST(XmlNamespaces, ManyPrefixesInScopeStayFoundAsTheirElementsEnd) {
    const std::string uris[] = {kA, kP, "urn:other"}, canonical[] = {"a", "p", "~"};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        const int levels = 10 + static_cast<int>(rng() % 40);
        std::vector<std::string> prefixes;
        std::string xml = "<root>", expected = "root\n";
        for (int i = 0; i < levels; ++i) {
            prefixes.push_back("n" + std::to_string(rng() % 1000) + "_" + std::to_string(i));
            xml += "<" + prefixes[i] + ":e xmlns:" + prefixes[i] + "=\"" + uris[i % 3] + "\">";
            expected += canonical[i % 3] + ":e\n";
        }
        for (int i = levels - 1; i >= 0; --i) {
            for (int j = 0; j <= i; ++j) {
                xml += "<" + prefixes[j] + ":s/>";
                expected += canonical[j % 3] + ":s\n";
            }
            xml += "</" + prefixes[i] + ":e>";
        }
        xml += "<" + prefixes[0] + ":t/></root>";
        expected += "~:t\n";
        EXPECT_EQ(canonicalNames(xml), expected) << "seed " << seed;
        if (HasFailure()) break;
    }
}

// Random trees over many prefixes, declared, hidden and left at random,
// against a plain model of the scope (every binding in scope looked at from
// the innermost): each name resolves as the model says.
struct RandomTree {
    std::mt19937 rng;
    std::vector<std::pair<std::string, std::string>> scope;  // prefix, canonical prefix
    std::string xml, expected;
    int elements = 0;

    explicit RandomTree(unsigned seed) : rng(seed) {}
    int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    std::string prefix() {
        const int n = below(80);
        return n < 8 ? "" : n < 12 ? "a" : n < 16 ? "p" : "q" + std::to_string(n);
    }
    std::string resolved(const std::string& prefix, const std::string& local, bool attribute) const {
        if (prefix.empty() && attribute) return local;  // no namespace
        for (auto it = scope.rbegin(); it != scope.rend(); ++it)
            if (it->first == prefix) return it->second + ":" + local;
        return prefix.empty() ? local : "~:" + local;
    }
    void element(int depth) {
        static const std::pair<std::string, std::string> kNamespaces[] = {
            {kP, "p"}, {kA, "a"}, {kStrictA, "a"}, {kR, "r"}, {"urn:other", "~"}};
        ++elements;
        const std::size_t mark = scope.size();
        std::string tag, declared = " ";
        for (int d = below(2) == 0 ? below(6) : 0; d > 0; --d) {
            const std::string p = prefix();
            if (declared.find(" " + p + " ") != std::string::npos) continue;  // once per element
            declared += p + " ";
            const auto& ns = kNamespaces[below(5)];
            tag += std::string(" xmlns") + (p.empty() ? "" : ":" + p) + "=\"" + ns.first + "\"";
            scope.emplace_back(p, ns.second);
        }
        const std::string own = prefix(), attribute = prefix();
        const std::string name = (own.empty() ? "" : own + ":") + "e" + std::to_string(depth);
        std::string line = resolved(own, "e" + std::to_string(depth), false);
        if (below(2) == 0) {
            tag += " " + (attribute.empty() ? "" : attribute + ":") + "v=\"1\"";
            line += " @" + resolved(attribute, "v", true);
        }
        xml += "<" + name + tag + ">";
        expected += line + "\n";
        for (int c = depth < 12 && elements < 3000 ? below(4) : 0; c > 0; --c) element(depth + 1);
        xml += "</" + name + ">";
        scope.resize(mark);
    }
};

TEST(XmlNamespaces, RandomScopesResolveAsTheInnermostDeclarationSays) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomTree tree(seed);
        tree.xml = "<root xmlns:r=\"" + kR + "\">";
        tree.expected = "root\n";
        while (tree.elements < 1000) tree.element(0);
        tree.xml += "</root>";
        EXPECT_EQ(canonicalNames(tree.xml), tree.expected) << "seed " << seed;
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace sw::pres
