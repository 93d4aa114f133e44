#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presentation/ByteSource.h"
#include "presentation/IndexTable.h"

namespace sw::pres {

class ZipPackage;

// The part names of a package, listed once from its zip directory.
//
// ZipPackage::read finds a name exactly through libzip's hash table, but a
// name it does not hold exactly, in another case or not at all, costs a
// comparison with every name of the zip. Relationships name parts in any
// case, and a slide without a relationships part is a missing name: asked
// once per slide, that would make reading grow with the square of the
// slides. Here every lookup takes the same time, and the package is only
// asked for names it holds as written.
class PartDirectory {
public:
    // Lists the names of the open package, as libzip read them from the
    // zip's central directory. Holds them and about 40 bytes more an entry.
    // Throws EngineError naming the file when the zip cannot be listed.
    explicit PartDirectory(const ZipPackage& package);

    // The entry ZipPackage::read(part) reads: the first one named exactly
    // `part`, else the first named so without regard to ASCII case; nullopt
    // when there is none. As there, a name ends at its first NUL.
    std::optional<std::uint32_t> find(std::string_view part) const;
    // An entry's name as the zip spells it.
    std::string_view name(std::uint32_t entry) const;
    // The number of entries; they are numbered from 0.
    std::uint32_t size() const { return static_cast<std::uint32_t>(spans_.size()); }

    // The bytes of a part, as ZipPackage::read(part) gives them.
    std::optional<std::string> read(const ZipPackage& package, std::string_view part) const;

private:
    void add(std::string_view name);

    std::string names_;                                           // every entry's name, one after the other
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_;  // offset and length of each in names_
    IndexTable exact_;                                            // name -> its first entry
    IndexTable folded_;                                           // lower-case name -> its first entry
};

}  // namespace sw::pres
