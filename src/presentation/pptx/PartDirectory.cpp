/*
 * Builds an in-memory index of a zip package's entry names that answers lookups the same way
 * ZipPackage::read does: an exact match first, then a match that ignores ASCII case. The
 * constructor walks every name once. For each name, add appends it to one shared string, records
 * its offset and length in spans_, and registers its entry number in two IndexTables, one keyed by
 * an exact hash and one by a case-folded hash. find asks exact_ and then folded_. read turns the
 * entry it finds back into the zip's own spelling before asking the package.
 */
#include "presentation/pptx/PartDirectory.h"

#include <algorithm>
#include <functional>

#include "presentation/EngineError.h"
#include "presentation/pptx/ZipPackage.h"

namespace sw::pres {
namespace {

// libzip compares names without regard to case with strcasecmp, which
// folds ASCII letters only in the C and UTF-8 locales.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// FNV-1a over the folded bytes.
std::size_t foldedHashOf(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(folded(c))) * 0x100000001B3ull;
    return static_cast<std::size_t>(h);
}

}  // namespace

PartDirectory::PartDirectory(const ZipPackage& package) {
    package.forEachName([&](std::string_view name) {
        // Entries and the offsets of their names are 32-bit.
        if (spans_.size() >= 0xFFFFFFFFu || names_.size() + name.size() > 0xFFFFFFFFu)
            throw EngineError(ErrorKind::TooLarge,
                              "\"" + package.fileName() + "\": the package's part names take more than 4 GiB");
        // This is reached only after the checks above, which keep every entry number and name
        // offset within uint32_t for the casts in add.
        add(name);
    });
}

// The entry number is the position in spans_, so entries are numbered in the order forEachName
// yields them.
void PartDirectory::add(std::string_view name) {
    const auto entry = static_cast<std::uint32_t>(spans_.size());
    spans_.emplace_back(static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size()));
    names_.append(name);
    // Only the first entry of a name is recorded, in both tables.
    exact_.findOrAdd(hashOf(name), entry, [&](std::uint32_t i) { return this->name(i) == name; });
    // findOrAdd keeps an existing equal entry. With "A.xml" then "a.xml", exact_ records both, but
    // folded_ keeps only entry 0.
    folded_.findOrAdd(foldedHashOf(name), entry, [&](std::uint32_t i) { return equalFolded(this->name(i), name); });
}

// add is called only while constructing, so names_ no longer grows and these views stay valid for
// the directory's life.
std::string_view PartDirectory::name(std::uint32_t entry) const {
    const auto [offset, length] = spans_[entry];
    return std::string_view(names_).substr(offset, length);
}

std::optional<std::uint32_t> PartDirectory::find(std::string_view part) const {
    // For example, "a.xml\0junk" is looked up as "a.xml".
    part = part.substr(0, part.find('\0'));
    // An exact match wins over an earlier name in another case. With "A.xml" then "a.xml",
    // find("a.xml") gives 1, while find("a.XML") gives 0.
    if (auto entry = exact_.find(hashOf(part), [&](std::uint32_t i) { return name(i) == part; })) return entry;
    return folded_.find(foldedHashOf(part), [&](std::uint32_t i) { return equalFolded(name(i), part); });
}

std::optional<std::string> PartDirectory::read(const ZipPackage& package, std::string_view part) const {
    const std::optional<std::uint32_t> entry = find(part);
    if (!entry) return std::nullopt;
    // Reading by the stored spelling rather than by part makes a request in another case an exact
    // hit inside the package.
    return package.read(std::string(name(*entry)));
}

}  // namespace sw::pres
