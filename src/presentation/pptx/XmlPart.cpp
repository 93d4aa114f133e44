#include "presentation/pptx/XmlPart.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "presentation/EngineError.h"

namespace sw::pres {
namespace {

struct KnownNamespace {
    const char* uri;
    const char* prefix;
};

constexpr KnownNamespace kNamespaces[] = {
    {"http://schemas.openxmlformats.org/presentationml/2006/main", "p"},
    {"http://purl.oclc.org/ooxml/presentationml/main", "p"},
    {"http://schemas.openxmlformats.org/drawingml/2006/main", "a"},
    {"http://purl.oclc.org/ooxml/drawingml/main", "a"},
    {"http://schemas.openxmlformats.org/officeDocument/2006/relationships", "r"},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", "r"},
    {"http://schemas.openxmlformats.org/markup-compatibility/2006", "mc"},
    {"http://schemas.openxmlformats.org/package/2006/relationships", "pr"},
};

const char* canonicalPrefix(std::string_view uri) {
    for (const auto& ns : kNamespaces)
        if (uri == ns.uri) return ns.prefix;
    return "~";
}

// Namespaces whose markup this reader handles, for mc:Choice@Requires.
bool understood(std::string_view canonical) {
    return canonical == "p" || canonical == "a" || canonical == "r";
}

// The in-scope prefix bindings while walking the tree. Prefixes are views of
// the xmlns attribute names, which live in the document and are never renamed.
//
// A part may declare a prefix at every level of deep nesting, so a lookup
// must not pass over every binding in scope: a table from each prefix in
// scope to its innermost binding answers it, and each binding keeps the one
// of the same prefix it hides, which leaving its element brings back. The
// table is open-addressed (linear probing, at most half full) and holds
// indexes into the bindings: a few bytes per binding besides the binding.
//
// Prefixes leave the table in the reverse order they entered it (a prefix
// enters with its outermost binding in scope and leaves with it, and
// bindings are released last first). A prefix's probe path passes only slots
// that were taken when it entered, by prefixes that entered before it and so
// leave after it: the prefix that leaves lies on no other prefix's path, and
// its slot is simply emptied. Growing keeps this by entering the prefixes
// again in the order of their bindings. (A part of at most 32 MiB holds far
// fewer than 2^32 bindings.)
class Scope {
public:
    void bind(std::string_view prefix, const char* canonical) {
        if (2 * (inScope_ + 1) > slots_.size()) grow();
        const std::size_t slot = find(prefix);
        const std::uint32_t hidden = slots_[slot];  // kNone: the prefix enters the table
        bindings_.push_back({prefix, canonical, hidden});
        slots_[slot] = static_cast<std::uint32_t>(bindings_.size() - 1);
        if (hidden == kNone) ++inScope_;
    }
    std::size_t mark() const { return bindings_.size(); }
    void release(std::size_t mark) {
        while (bindings_.size() > mark) {
            const Binding& last = bindings_.back();
            // The slot holds `last`, the innermost binding of its prefix.
            slots_[find(last.prefix)] = last.hidden;
            if (last.hidden == kNone) --inScope_;
            bindings_.pop_back();
        }
    }
    // Canonical prefix for a prefix ("" = default namespace); nullptr when unbound.
    const char* lookup(std::string_view prefix) const {
        if (slots_.empty()) return nullptr;
        const std::uint32_t index = slots_[find(prefix)];
        return index == kNone ? nullptr : bindings_[index].canonical;
    }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    struct Binding {
        std::string_view prefix;
        const char* canonical;
        std::uint32_t hidden;  // the binding of the same prefix this one hides, or kNone
    };

    // The slot holding the prefix's innermost binding, or the empty slot where it would go.
    std::size_t find(std::string_view prefix) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(prefix) & mask;; slot = (slot + 1) & mask)
            if (slots_[slot] == kNone || bindings_[slots_[slot]].prefix == prefix) return slot;
    }
    void grow() {
        slots_.assign(std::max<std::size_t>(16, 2 * slots_.size()), kNone);
        for (std::size_t index = 0; index < bindings_.size(); ++index)
            slots_[find(bindings_[index].prefix)] = static_cast<std::uint32_t>(index);
    }

    std::vector<Binding> bindings_;     // in the order bound: outer elements first
    std::vector<std::uint32_t> slots_;  // indexes into bindings_, or kNone; a power of two long
    std::size_t inScope_ = 0;           // prefixes in the table
};

// Renames an element or attribute to its canonical form. Nothing is written
// when the name already is canonical (the usual case: producers mostly
// write p:, a: and r:).
// Returns how many bytes the new name takes in the tree (0 when unchanged).
template <class Named>
std::size_t makeCanonical(const Scope& scope, Named named, bool isAttribute) {
    std::string_view name = named.name();
    auto colon = name.find(':');
    const char* c;
    if (colon == std::string_view::npos) {
        if (isAttribute) return 0;  // unprefixed attributes are in no namespace
        c = scope.lookup("");
        if (!c) return 0;
        colon = 0;
    } else {
        std::string_view prefix = name.substr(0, colon);
        if (prefix == "xml") return 0;
        c = scope.lookup(prefix);
        if (c && prefix == c) return 0;
        if (!c) c = "~";
        name.remove_prefix(colon + 1);
    }
    std::string renamed;
    renamed.reserve(std::strlen(c) + 1 + name.size());
    renamed += c;
    renamed += ':';
    renamed += name;
    named.set_name(renamed.c_str());
    return renamed.size() + 1 + 16;  // the terminator, alignment and the allocation's header
}

void resolveAlternateContent(pugi::xml_node ac) {
    pugi::xml_node chosen;
    for (pugi::xml_node branch : ac.children()) {
        std::string_view n = branch.name();
        if (n == "mc:Choice" && std::string_view(branch.attribute("Requires").value()) == "ok") {
            chosen = branch;
            break;
        }
        if (n == "mc:Fallback" && !chosen) chosen = branch;
    }
    pugi::xml_node parent = ac.parent();
    if (chosen) {
        while (pugi::xml_node child = chosen.first_child()) parent.insert_move_before(child, ac);
    }
    parent.remove_child(ac);
}

// What the raw bytes tell before parsing: where namespaces are declared and
// which names could need a rename. Parsing in place changes the bytes, so
// this is gathered first.
struct RawFacts {
    std::size_t declarations = 0;          // occurrences of "xmlns"
    bool defaultNamespace = false;         // some xmlns="..." (every unprefixed name then changes)
    bool alternateContent = false;         // the text "AlternateContent" occurs
    bool usesUndeclaredOwnPrefix = false;  // e.g. "<p:sp" with no xmlns:p in the part
};

bool isNameStop(char c) { return c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Whether a name somewhere (after '<', '/' or white space) has one of the
// prefixes: one pass over the colons of the part.
bool usesPrefix(std::string_view bytes, const std::vector<std::string_view>& prefixes) {
    for (std::size_t colon = bytes.find(':'); colon != std::string_view::npos; colon = bytes.find(':', colon + 1)) {
        std::size_t start = colon;
        while (start > 0 && colon - start < 3 && isNameChar(bytes[start - 1])) --start;
        if (start == 0 || start == colon) continue;
        const char before = bytes[start - 1];
        if (before != '<' && before != '/' && before != ' ' && before != '\t' && before != '\r' && before != '\n')
            continue;
        const std::string_view prefix = bytes.substr(start, colon - start);
        if (std::find(prefixes.begin(), prefixes.end(), prefix) != prefixes.end()) return true;
    }
    return false;
}

// relationshipsPart: the part is a .rels part, the only kind whose pr: names
// the reader asks for.
RawFacts scanRaw(std::string_view bytes, bool relationshipsPart) {
    RawFacts f;
    std::vector<std::string_view> declared;  // prefixes declared anywhere
    for (std::size_t at = bytes.find("xmlns"); at != std::string_view::npos; at = bytes.find("xmlns", at + 5)) {
        ++f.declarations;
        std::size_t p = at + 5;
        if (p < bytes.size() && bytes[p] == ':') {
            std::size_t end = p + 1;
            while (end < bytes.size() && !isNameStop(bytes[end])) ++end;
            declared.push_back(bytes.substr(p + 1, end - p - 1));
        } else if (p < bytes.size() && isNameStop(bytes[p])) {
            f.defaultNamespace = true;
        }
    }
    f.alternateContent = bytes.find("AlternateContent") != std::string_view::npos;
    if (f.defaultNamespace || f.alternateContent) return f;  // the full walk runs anyway
    // Only prefixes whose names the reader asks for matter: p, a and r
    // everywhere, pr in .rels parts. mc: names are only looked at while
    // mc:AlternateContent is resolved, which the full walk does.
    std::vector<std::string_view> undeclared;
    for (std::string_view own : {"p", "a", "r", "pr"}) {
        if (own == "pr" && !relationshipsPart) continue;
        if (std::find(declared.begin(), declared.end(), own) == declared.end()) undeclared.push_back(own);
    }
    f.usesUndeclaredOwnPrefix = !undeclared.empty() && usesPrefix(bytes, undeclared);
    return f;
}

// True when the full walk would change nothing the reader can see: all
// declarations sit on the root element, each binds one of the reader's
// prefixes to its own namespace or a foreign prefix to a foreign namespace,
// no name the reader asks for uses its prefix unbound, and there is no
// mc:AlternateContent. A foreign prefix then stays as written instead of
// becoming "~": it never matches a name the reader asks for either way.
bool alreadyCanonical(const RawFacts& raw, const pugi::xml_node& root) {
    if (raw.defaultNamespace || raw.alternateContent || raw.usesUndeclaredOwnPrefix) return false;
    std::size_t onRoot = 0;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        std::string_view n = a.name();
        if (!n.starts_with("xmlns")) continue;
        if (n.size() < 7 || n[5] != ':') return false;
        ++onRoot;
        std::string_view prefix = n.substr(6);
        std::string_view canonical = canonicalPrefix(a.value());
        if (canonical == prefix) continue;
        if (canonical != "~") return false;  // a reader prefix under another name
        for (const auto& ns : kNamespaces)
            if (prefix == ns.prefix) return false;  // a reader prefix bound to a foreign namespace
    }
    return onRoot == raw.declarations;
}

// The most memory parsing the bytes can take besides the bytes themselves,
// counted before parsing. Every element, and every text between elements,
// starts at a '<' or ends at one, and every attribute has its '='; pugixml
// gives an element or a text 64 bytes and an attribute 40 (plus one more
// attribute for the Requires mark on an mc:Choice), allocated in pages.
// Text in UTF-16 or UTF-32 is converted to UTF-8 into a buffer of its own.
// Names renamed to canonical prefixes are counted as they are made.
std::uint64_t parseTreeBound(std::string_view bytes) {
    const std::uint64_t tags = static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '<'));
    const std::uint64_t attributes = static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '='));
    std::uint64_t bound = (2 * tags + 2) * 64 + (attributes + tags) * 40;
    const bool wide = bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' ||
                                            static_cast<unsigned char>(bytes[0]) >= 0xFE);
    if (wide) bound += 2 * bytes.size();
    return bound + bound / 32;  // pages and their headers
}

}  // namespace

bool xmlBool(const pugi::xml_attribute& attr, bool fallback) {
    if (!attr) return fallback;
    std::string_view v = attr.value();
    if (v == "1" || v == "true" || v == "on") return true;
    if (v == "0" || v == "false" || v == "off") return false;
    return fallback;
}

int xmlPercent(const pugi::xml_attribute& attr) {
    std::string_view v = attr.value();
    if (!v.ends_with('%')) return attr.as_int();
    const double percent = std::strtod(std::string(v.substr(0, v.size() - 1)).c_str(), nullptr);
    if (std::isnan(percent)) return 0;
    // Far beyond any meaningful value, but kept inside int.
    return static_cast<int>(std::lround(std::clamp(percent, -1e6, 1e6) * 1000));
}

XmlPart::XmlPart(const ZipPackage& package, std::string bytes, const std::string& partName)
    : hold_(package.hold(partName)), partName_(partName), bytes_(std::move(bytes)) {
    hold_.resize(bytes_.capacity() + parseTreeBound(bytes_));
    const std::string& fileName = package.fileName();
    const RawFacts raw = scanRaw(bytes_, partName.ends_with(".rels"));
    // Whitespace-only text is kept where it is an element's only content: a
    // run whose text is " " is real text.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = doc_.load_buffer_inplace(bytes_.data(), bytes_.size(), options);
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!result || !doc_.document_element()) {
        std::string reason = result ? "it holds no element" : result.description();
        throw EngineError(ErrorKind::Damaged, "\"" + fileName + "\": the package is damaged: part " + partName +
                                                  " is not well-formed XML: " + reason + " at byte " +
                                                  std::to_string(result.offset));
    }
    // Most parts are written with the usual prefixes declared once on the
    // root: the walk over every element is then skipped.
    if (!alreadyCanonical(raw, doc_.document_element())) canonicalize();
}

void XmlPart::canonicalize() {
    // Renamed names are held against the package's cap a MiB at a time.
    constexpr std::size_t kCountedAtOnce = 1 << 20;
    std::size_t renamed = 0;
    std::uint64_t held = hold_.size();
    const auto count = [&](std::size_t bytes) {
        renamed += bytes;
        if (renamed < kCountedAtOnce) return;
        held += renamed;
        renamed = 0;
        hold_.resize(held);
    };
    Scope scope;
    std::vector<std::size_t> marks;  // one per open element: an explicit stack, no recursion
    std::vector<pugi::xml_node> alternates;
    pugi::xml_node node = doc_.document_element();
    while (node) {
        // Enter the element: bind its namespace declarations, then rename.
        marks.push_back(scope.mark());
        bool prefixedAttribute = false;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            std::string_view n = a.name();
            if (n.starts_with("xmlns")) {
                if (n.size() == 5) scope.bind("", canonicalPrefix(a.value()));
                else if (n[5] == ':') scope.bind(n.substr(6), canonicalPrefix(a.value()));
                else prefixedAttribute |= n.find(':') != std::string_view::npos;
            } else {
                prefixedAttribute |= n.find(':') != std::string_view::npos;
            }
        }
        count(makeCanonical(scope, node, false));
        if (prefixedAttribute) {
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                std::string_view n = a.name();
                if (n.find(':') == std::string_view::npos || n.starts_with("xmlns:")) continue;
                count(makeCanonical(scope, a, true));
            }
        }
        std::string_view name = node.name();
        if (name == "mc:AlternateContent") alternates.push_back(node);
        if (name == "mc:Choice") {
            // Requires lists prefixes, which are only meaningful here.
            bool ok = true;
            std::string_view req = node.attribute("Requires").value();
            while (!req.empty()) {
                auto sp = req.find(' ');
                std::string_view prefix = req.substr(0, sp);
                req = sp == std::string_view::npos ? std::string_view() : req.substr(sp + 1);
                if (prefix.empty()) continue;
                const char* c = scope.lookup(prefix);
                if (!c || !understood(c)) ok = false;
            }
            pugi::xml_attribute r = node.attribute("Requires");
            if (!r) r = node.append_attribute("Requires");
            r.set_value(ok ? "ok" : "no");
        }

        pugi::xml_node child = node.first_child();
        while (child && child.type() != pugi::node_element) child = child.next_sibling();
        if (child) {
            node = child;
            continue;
        }
        // Leave elements until one has a next element sibling.
        while (node) {
            scope.release(marks.back());
            marks.pop_back();
            pugi::xml_node next = node.next_sibling();
            while (next && next.type() != pugi::node_element) next = next.next_sibling();
            if (next) {
                node = next;
                break;
            }
            node = node.parent();
            if (node.type() != pugi::node_element) node = pugi::xml_node();
        }
    }
    // Innermost first: an inner element may sit in a branch the outer one drops.
    for (auto it = alternates.rbegin(); it != alternates.rend(); ++it) resolveAlternateContent(*it);
}

}  // namespace sw::pres
