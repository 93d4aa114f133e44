#include "presentation/ppt/CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/Utf8.h"
#include "presentation/EngineError.h"

// The compound file is read from memory in three steps when it is opened:
// the header, the FAT (through the DIFAT), then the directory tree with the
// entries that can be used. Stream bytes are gathered only when read.
//
// Where real files are known to bend the format, the reader bends with them:
// sector chains may end in something other than ENDOFCHAIN and be longer
// than their stream, the colours of the directory's red-black trees are not
// checked, a root entry of the wrong type is still the root, a DIFAT entry
// FREESECT stands for a FAT sector of free sectors, a directory chain that
// loops ends where it loops, and an unusable entry is left out rather than
// failing the file. Where a broken structure would lead to reading the
// wrong bytes it is strict: a FAT entry that names no sector of the FAT fails
// the file, and so do a DIFAT that loops or disagrees with the FAT sector
// count, and header fields that would place sectors elsewhere.
//
// Everything is bounded by the file: every chain is walked with a bitmap of
// the sectors seen, the directory tree with a bitmap of the entries seen and
// a stack of its own (no recursion), no table is larger than the file, and a
// stream is never larger than the file.
namespace sw::pres::ppt {
namespace {

constexpr std::uint32_t freeSector = 0xFFFFFFFF;
constexpr std::uint32_t difatSector = 0xFFFFFFFC;  // the lowest of the special values a FAT may hold
constexpr std::uint32_t noStream = 0xFFFFFFFF;
constexpr std::size_t headerSize = 512;
constexpr std::size_t headerDifatEntries = 109;
constexpr std::size_t entrySize = 128;
constexpr unsigned miniSectorShift = 6;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint64_t le64(const std::uint8_t* p) { return le32(p) | (std::uint64_t{le32(p + 4)} << 32); }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
               return lower(x) == lower(y);
           });
}

// A bitmap of sector or entry numbers seen along one walk.
class Seen {
public:
    explicit Seen(std::size_t n) : bits_((n + 63) / 64) {}
    // False when n was seen before; marks it.
    bool mark(std::uint32_t n) {
        std::uint64_t& word = bits_[n / 64];
        const std::uint64_t bit = std::uint64_t{1} << (n % 64);
        if (word & bit) return false;
        word |= bit;
        return true;
    }

private:
    std::vector<std::uint64_t> bits_;
};

// The name of a directory entry: 64 bytes of UTF-16LE and its length in
// bytes with the terminating NUL. A few writers store 8-bit names instead;
// a name that is well-formed UTF-8 exactly as long as the length says is
// taken as such. A name that is no valid UTF-16 is empty.
std::string entryName(const std::uint8_t* entry) {
    const std::size_t length = le16(entry + 64);
    if (length == 0 || length > 64) return {};
    const std::string_view bytes(reinterpret_cast<const char*>(entry), length - 1);
    if (entry[length - 1] == 0 && bytes.find('\0') == std::string_view::npos && sw::platform::IsValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    for (std::size_t i = 0; i < length; i += 2) {
        char32_t c = le16(entry + i);
        if (c == 0) break;
        if (c >= 0xD800 && c <= 0xDBFF) {
            const char32_t low = i + 2 < length ? le16(entry + i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) return {};
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return {};
        }
        sw::platform::AppendUtf8(out, c);
    }
    return out;
}

// Upper case for the order of entries: ASCII and Latin-1.
char16_t upper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    return c;
}

// The order entries of a storage are listed in: shorter names first, then
// by their upper-case UTF-16 code units, as compound files keep them.
std::u16string sortingKey(std::string_view utf8) {
    std::u16string key;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t v = sw::platform::DecodeUtf8(utf8, i);
        if (v < 0x10000) {
            key += upper(static_cast<char16_t>(v));
        } else {
            key += static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
            key += static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
        }
    }
    return key;
}

bool keyLess(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

struct Broken {
    std::string why;
};

}  // namespace

struct CompoundFile::Impl {
    // The whole file; not zero-filled first, as it is overwritten at once.
    std::unique_ptr<std::uint8_t[]> data;
    std::span<const std::uint8_t> bytes;

    unsigned sectorShift = 9;
    std::size_t sectorSize = 512;
    std::uint64_t firstSectorAt = 512;  // sector 0 follows the header, padded to a sector
    static constexpr std::uint64_t miniCutoff = 4096;  // smaller streams live in the mini stream
    std::vector<std::uint32_t> fat;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::uint32_t> miniStream;  // the sectors of the root entry's chain
    std::uint64_t miniStreamSize = 0;

    struct Node {
        std::string name;
        bool storage = false;
        bool usable = true;  // false: a small stream whose bytes the mini stream does not hold
        bool mini = false;
        std::uint64_t size = 0;
        std::uint32_t start = 0;
        std::vector<std::uint32_t> children;  // indices into nodes, in listing order
    };
    std::vector<Node> nodes;  // nodes[0] is the root

    // Where `count` bytes at `offset` into sector `sector` lie in the file;
    // null when they do not all lie in it.
    const std::uint8_t* sectorBytes(std::uint32_t sector, std::size_t offset, std::size_t count) const {
        const std::uint64_t at = firstSectorAt + (std::uint64_t{sector} << sectorShift) + offset;
        if (at + count > bytes.size()) return nullptr;
        return bytes.data() + at;
    }

    void readHeader();
    void readFat();
    void readFatSector(std::uint32_t sector, std::size_t& filled);
    std::vector<std::uint32_t> chain(std::uint32_t start, std::span<const std::uint32_t> table, std::size_t limit) const;
    void readMiniFat(std::uint32_t start);
    void readDirectory(std::uint32_t start);
    bool miniStreamHolds(const Node& node, std::vector<std::uint32_t>& stamp, std::uint32_t walk) const;
    bool gatherMini(const Node& node, std::uint8_t* out) const;
    bool gatherRegular(const Node& node, std::uint8_t* out) const;

    // The child of storage `parent` named `name` (any letter case), as a node
    // index; -1 if none. The first entry of that name counts, usable or not.
    int child(int parent, std::string_view name) const {
        if (!nodes[parent].storage) return -1;
        for (std::uint32_t c : nodes[parent].children)
            if (sameName(nodes[c].name, name)) return nodes[c].usable ? static_cast<int>(c) : -1;
        return -1;
    }

    int open(const Path& path) const {
        int cur = 0;
        for (const std::string& part : path) {
            cur = child(cur, part);
            if (cur < 0) return -1;
        }
        return cur;
    }
};

void CompoundFile::Impl::readHeader() {
    const std::uint8_t* h = bytes.data();
    // Only 512- and 4096-byte sectors exist (versions 3 and 4); any other
    // shift would place every sector elsewhere, as would another mini sector
    // size, and another cutoff would look for streams in the wrong place.
    // The version and byte-order fields are not looked at: the shift alone
    // decides where sectors lie.
    const unsigned shift = le16(h + 0x1E);
    if (shift != 9 && shift != 12) throw Broken{"its sector size is not 512 or 4096 bytes"};
    if (le16(h + 0x20) != miniSectorShift) throw Broken{"its mini sector size is not 64 bytes"};
    if (le32(h + 0x38) != miniCutoff) throw Broken{"its mini stream cutoff is not 4096 bytes"};
    sectorShift = shift;
    sectorSize = std::size_t{1} << shift;
    firstSectorAt = std::max<std::uint64_t>(headerSize, sectorSize);
    if (bytes.size() < sectorSize) throw Broken{"it is shorter than one sector"};
}

// The FAT sector `sector` appended to the FAT at `filled`. A DIFAT entry
// FREESECT stands for a FAT sector whose sectors are all free.
void CompoundFile::Impl::readFatSector(std::uint32_t sector, std::size_t& filled) {
    const std::size_t perSector = sectorSize / 4;
    if (sector == freeSector) {
        std::fill_n(fat.begin() + static_cast<std::ptrdiff_t>(filled), perSector, freeSector);
        filled += perSector;
        return;
    }
    const std::uint8_t* p = sectorBytes(sector, 0, sectorSize);
    if (!p) throw Broken{"a FAT sector lies past the end of the file"};
    for (std::size_t i = 0; i < perSector; ++i) {
        const std::uint32_t next = le32(p + 4 * i);
        if (next >= fat.size() && next < difatSector) throw Broken{"its FAT names a sector beyond the FAT"};
        fat[filled++] = next;
    }
}

void CompoundFile::Impl::readFat() {
    const std::uint8_t* h = bytes.data();
    std::uint32_t fatSectors = le32(h + 0x2C);
    const std::uint32_t miniFatSectors = le32(h + 0x40);
    std::uint32_t difatNext = le32(h + 0x44);
    std::uint32_t difatCount = le32(h + 0x48);
    // The sectors the file holds, a partial last one included: the FAT
    // cannot have as many sectors of its own, nor the mini FAT.
    const std::uint64_t fileSectors = (bytes.size() - headerSize + sectorSize - 1) >> sectorShift;
    if (fatSectors >= fileSectors || miniFatSectors >= fileSectors) throw Broken{"its FAT is larger than the file"};
    const std::size_t perSector = sectorSize / 4;
    fat.assign(std::size_t{fatSectors} * perSector, freeSector);

    std::size_t filled = 0;
    const std::uint32_t inHeader = std::min<std::uint32_t>(fatSectors, headerDifatEntries);
    for (std::uint32_t i = 0; i < inHeader; ++i) readFatSector(le32(h + 0x4C + 4 * i), filled);
    fatSectors -= inHeader;

    // The DIFAT chain: sectors of FAT sector numbers, the last entry of each
    // naming the next. Its count and the FAT sector count must agree, and a
    // DIFAT sector met twice is a loop.
    Seen seen(static_cast<std::size_t>(fileSectors));
    const std::size_t perDifat = perSector - 1;
    while (difatCount-- > 0) {
        const std::uint8_t* p = sectorBytes(difatNext, 0, sectorSize);
        if (!p || difatNext >= fileSectors) throw Broken{"a DIFAT sector lies past the end of the file"};
        if (!seen.mark(difatNext)) throw Broken{"its DIFAT loops"};
        std::size_t take = perDifat;
        if (difatCount == 0) {
            if (fatSectors > perDifat) throw Broken{"its DIFAT lists fewer FAT sectors than the header counts"};
            take = fatSectors;
        } else {
            if (fatSectors < perDifat) throw Broken{"its DIFAT is longer than the FAT sector count"};
            difatNext = le32(p + 4 * perDifat);
        }
        for (std::size_t i = 0; i < take; ++i) readFatSector(le32(p + 4 * i), filled);
        fatSectors -= static_cast<std::uint32_t>(take);
    }
    // FAT sectors the DIFAT does not list stay free: chains that lead there
    // are broken, the rest of the file still reads.
}

// The sectors of the chain from `start`, at most `limit` of them: it ends at
// any value that is no index of the table (ENDOFCHAIN, or what a careless
// writer left there), or where it meets a sector it passed before.
std::vector<std::uint32_t> CompoundFile::Impl::chain(std::uint32_t start, std::span<const std::uint32_t> table,
                                                     std::size_t limit) const {
    std::vector<std::uint32_t> out;
    if (start >= table.size() || limit == 0) return out;
    Seen seen(table.size());
    for (std::uint32_t s = start; s < table.size() && out.size() < limit && seen.mark(s); s = table[s]) out.push_back(s);
    return out;
}

// The mini FAT: its sectors are a FAT chain, which ends at the first sector
// the file does not hold. An entry that names no mini sector breaks the mini
// chains through it.
void CompoundFile::Impl::readMiniFat(std::uint32_t start) {
    std::vector<std::uint32_t> sectors = chain(start, fat, fat.size());
    const auto missing = std::find_if(sectors.begin(), sectors.end(),
                                      [&](std::uint32_t s) { return !sectorBytes(s, 0, sectorSize); });
    sectors.erase(missing, sectors.end());
    const std::size_t perSector = sectorSize / 4;
    miniFat.assign(sectors.size() * perSector, freeSector);
    for (std::size_t k = 0; k < sectors.size(); ++k) {
        const std::uint8_t* p = sectorBytes(sectors[k], 0, sectorSize);
        for (std::size_t i = 0; i < perSector; ++i) {
            const std::uint32_t next = le32(p + 4 * i);
            miniFat[k * perSector + i] = next < miniFat.size() || next >= difatSector ? next : freeSector;
        }
    }
}

// Whether the mini stream holds all of a small stream's bytes: its mini
// chain is long enough, without a loop, and every mini sector lies inside
// the mini stream. `stamp` marks the mini sectors seen on walk `walk`.
bool CompoundFile::Impl::miniStreamHolds(const Node& node, std::vector<std::uint32_t>& stamp,
                                         std::uint32_t walk) const {
    std::uint64_t remaining = node.size;
    std::uint32_t s = node.start;
    while (remaining > 0) {
        if (s >= miniFat.size() || stamp[s] == walk) return false;
        stamp[s] = walk;
        const std::uint64_t at = std::uint64_t{s} << miniSectorShift;
        const std::uint64_t count = std::min<std::uint64_t>(remaining, 64);
        if (at + count > miniStreamSize) return false;
        const std::uint64_t index = at >> sectorShift;
        if (index >= miniStream.size() ||
            !sectorBytes(miniStream[static_cast<std::size_t>(index)], at & (sectorSize - 1), count))
            return false;
        remaining -= count;
        s = miniFat[s];
    }
    return true;
}

bool CompoundFile::Impl::gatherMini(const Node& node, std::uint8_t* out) const {
    std::uint64_t remaining = node.size;
    std::uint32_t s = node.start;
    Seen seen(miniFat.size());
    while (remaining > 0) {
        if (s >= miniFat.size() || !seen.mark(s)) return false;
        const std::uint64_t at = std::uint64_t{s} << miniSectorShift;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, 64));
        if (at + count > miniStreamSize) return false;
        const std::uint64_t index = at >> sectorShift;
        if (index >= miniStream.size()) return false;
        const std::uint8_t* p = sectorBytes(miniStream[static_cast<std::size_t>(index)], at & (sectorSize - 1), count);
        if (!p) return false;
        std::memcpy(out, p, count);
        out += count;
        remaining -= count;
        s = miniFat[s];
    }
    return true;
}

bool CompoundFile::Impl::gatherRegular(const Node& node, std::uint8_t* out) const {
    std::uint64_t remaining = node.size;
    std::uint32_t s = node.start;
    Seen seen(fat.size());
    // Sectors that follow each other in the file are copied at once.
    const std::uint8_t* run = nullptr;
    std::size_t runBytes = 0;
    while (remaining > 0) {
        if (s >= fat.size() || !seen.mark(s)) return false;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, sectorSize));
        const std::uint8_t* p = sectorBytes(s, 0, count);
        if (!p) return false;
        if (run && run + runBytes == p) {
            runBytes += count;
        } else {
            if (run) std::memcpy(out, run, runBytes);
            out += runBytes;
            run = p;
            runBytes = count;
        }
        remaining -= count;
        s = fat[s];
    }
    if (run) std::memcpy(out, run, runBytes);
    return true;
}

// The directory: entries of 128 bytes in a FAT chain. Each storage's
// entries form a tree through their left and right links, under the
// storage's child link. An entry that cannot be used is left out together
// with the entries only it leads to: one past the directory, in a sector the
// file does not hold, of no known type, met a second time (a cycle), or a
// stream larger than the file.
void CompoundFile::Impl::readDirectory(std::uint32_t start) {
    const std::vector<std::uint32_t> sectors = chain(start, fat, fat.size());
    const std::size_t perSector = sectorSize / entrySize;
    const std::size_t entries = sectors.size() * perSector;
    Seen seen(entries + 1);

    // The entry's bytes, or null when its sector is not all in the file.
    auto entryAt = [&](std::uint32_t id) -> const std::uint8_t* {
        const std::uint8_t* sector = sectorBytes(sectors[id / perSector], 0, sectorSize);
        return sector ? sector + (id % perSector) * entrySize : nullptr;
    };
    // Streams of version 4 have 64-bit sizes; version 3 files may leave
    // anything in the high half.
    auto sizeOf = [&](const std::uint8_t* e) { return sectorShift == 12 ? le64(e + 120) : le32(e + 120); };

    if (entries == 0) throw Broken{"its directory lies past the end of the file"};
    seen.mark(0);
    const std::uint8_t* root = entryAt(0);
    if (!root) throw Broken{"its directory lies past the end of the file"};
    const std::uint8_t rootType = root[66];
    if (rootType != 1 && rootType != 2 && rootType != 5) throw Broken{"its root entry is not in use"};
    nodes.push_back({});
    nodes[0].storage = true;
    nodes[0].start = le32(root + 116);
    miniStreamSize = sizeOf(root);

    // Depth first with a stack of (entry, parent node): the entry itself,
    // then all below its left link, its right link, its child link. The
    // root's own left and right links are not followed: it has no siblings.
    struct Task {
        std::uint32_t entry;
        std::uint32_t parent;
    };
    std::vector<Task> stack;
    stack.push_back({le32(root + 76), 0});
    while (!stack.empty()) {
        const Task t = stack.back();
        stack.pop_back();
        if (t.entry == noStream || t.entry >= entries || !seen.mark(t.entry)) continue;
        const std::uint8_t* e = entryAt(t.entry);
        if (!e) continue;
        const std::uint8_t type = e[66];
        if (type != 1 && type != 2 && type != 5) continue;
        Node n;
        n.storage = type != 2;
        if (!n.storage) {
            n.size = sizeOf(e);
            if (n.size > bytes.size()) continue;
            n.start = le32(e + 116);
            n.mini = n.size < miniCutoff;
        }
        n.name = entryName(e);
        const auto index = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back(std::move(n));
        nodes[t.parent].children.push_back(index);
        if (nodes[index].storage) stack.push_back({le32(e + 76), index});
        stack.push_back({le32(e + 72), t.parent});
        stack.push_back({le32(e + 68), t.parent});
    }

    // Listing order; of entries with the same key, the one met last comes
    // first.
    std::vector<std::pair<std::u16string, std::uint32_t>> keyed;
    for (Node& n : nodes) {
        keyed.clear();
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) keyed.emplace_back(sortingKey(nodes[*c].name), *c);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
        for (std::size_t i = 0; i < keyed.size(); ++i) n.children[i] = keyed[i].second;
    }
}

CompoundFile::CompoundFile(const ByteSource& source) : impl_(std::make_unique<Impl>()), name_(source.name()) {
    const std::uint64_t size = source.size();
    if (size > maxFileSize)
        throw EngineError(ErrorKind::TooLarge, "\"" + name_ + "\" is too large: " + std::to_string(size) +
                                                   " bytes, more than the " + std::to_string(maxFileSize >> 20) +
                                                   " MiB this reader accepts");
    impl_->data.reset(new std::uint8_t[static_cast<std::size_t>(size)]);
    std::span<std::uint8_t> buffer(impl_->data.get(), static_cast<std::size_t>(size));
    std::size_t got = source.readAt(0, std::as_writable_bytes(buffer));
    impl_->bytes = buffer.first(got);

    static constexpr std::uint8_t magic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (impl_->bytes.size() < 512 || std::memcmp(impl_->bytes.data(), magic, 8) != 0)
        throw EngineError(ErrorKind::NotAPresentation, "\"" + name_ + "\" is not a presentation: it is not a compound file");

    try {
        Impl& f = *impl_;
        f.readHeader();
        f.readFat();
        f.readDirectory(le32(f.bytes.data() + 0x30));
        f.readMiniFat(le32(f.bytes.data() + 0x3C));
        f.miniStream = f.chain(f.nodes[0].start, f.fat,
                               static_cast<std::size_t>(std::min<std::uint64_t>(
                                   (f.miniStreamSize + f.sectorSize - 1) >> f.sectorShift, f.fat.size())));
        // A small stream the mini stream does not hold is left out, as if it
        // were not there: its directory entry lies about its size or start.
        std::vector<std::uint32_t> stamp(f.miniFat.size(), 0);
        std::uint32_t walk = 0;
        for (Impl::Node& n : f.nodes)
            if (!n.storage && n.mini && n.size > 0) n.usable = f.miniStreamHolds(n, stamp, ++walk);
    } catch (const Broken& b) {
        throw EngineError(ErrorKind::Damaged,
                          "\"" + name_ + "\" is damaged: its compound-file structure cannot be read (" + b.why + ")");
    }
}

CompoundFile::~CompoundFile() = default;

std::vector<CompoundFile::Entry> CompoundFile::list(const Path& storage) const {
    std::vector<Entry> out;
    const int dir = impl_->open(storage);
    if (dir < 0 || !impl_->nodes[dir].storage) return out;
    for (std::uint32_t c : impl_->nodes[dir].children) {
        const Impl::Node& n = impl_->nodes[c];
        if (n.usable) out.push_back({n.name, n.storage, n.size});
    }
    return out;
}

std::optional<CompoundFile::Entry> CompoundFile::find(const Path& path) const {
    const int at = impl_->open(path);
    if (at < 0) return std::nullopt;
    const Impl::Node& n = impl_->nodes[at];
    return Entry{path.empty() ? std::string() : path.back(), n.storage, n.size};
}

bool CompoundFile::hasStream(const Path& path) const {
    auto e = find(path);
    return e && !e->storage;
}

bool CompoundFile::hasStorage(const Path& path) const {
    auto e = find(path);
    return e && e->storage;
}

bool CompoundFile::hasRawStreamEntry(std::u16string_view name) const {
    // Directory entries are 128 bytes inside sectors that are multiples of
    // 512 bytes after a 512-byte header, so they start at multiples of 128:
    // name (UTF-16LE, 64 bytes), name length with the NUL, type 2 = stream.
    const auto& b = impl_->bytes;
    const std::size_t nameBytes = (name.size() + 1) * 2;
    if (nameBytes > 64) return false;
    for (std::size_t at = 512; at + 128 <= b.size(); at += 128) {
        if (b[at + 64] != nameBytes || b[at + 65] != 0 || b[at + 66] != 2) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char16_t c = static_cast<char16_t>(b[at + 2 * i] | (b[at + 2 * i + 1] << 8));
            auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x; };
            same = lower(c) == lower(name[i]);
        }
        if (same) return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> CompoundFile::read(const Path& path, std::uint64_t maxSize) const {
    const int at = impl_->open(path);
    if (at < 0 || impl_->nodes[at].storage) return std::nullopt;
    const Impl::Node& n = impl_->nodes[at];
    std::string what = path.empty() ? std::string() : path.back();
    // A stream cannot hold more than the file: a larger size is a lie in the
    // directory, and believing it would allocate whatever it claims.
    if (n.size > impl_->bytes.size())
        throw EngineError(ErrorKind::Damaged, "\"" + name_ + "\" is damaged: the stream \"" + what + "\" claims " +
                                                  std::to_string(n.size) + " bytes, more than the file holds");
    if (n.size > maxSize)
        throw EngineError(ErrorKind::TooLarge, "\"" + name_ + "\" is too large: the stream \"" + what + "\" holds " +
                                                   std::to_string(n.size) + " bytes");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(n.size));
    if (n.size > 0 && !(n.mini ? impl_->gatherMini(n, out.data()) : impl_->gatherRegular(n, out.data())))
        throw EngineError(ErrorKind::Damaged, "\"" + name_ + "\" is damaged: the stream \"" + what +
                                                  "\" cannot be read in full (its sector chain is broken)");
    return out;
}

}  // namespace sw::pres::ppt
