#include "presentation/pptx/ZipNames.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>

#include "presentation/EngineError.h"

namespace sw::pres {
namespace {

// The records of a zip's central directory that hold the names.
constexpr std::string_view kEndMagic("PK\x05\x06", 4);
constexpr std::string_view kEnd64LocatorMagic("PK\x06\x07", 4);
constexpr std::string_view kEnd64Magic("PK\x06\x06", 4);
constexpr std::string_view kEntryMagic("PK\x01\x02", 4);
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64LocatorSize = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kEntrySize = 46;
constexpr std::uint16_t kUnicodePathField = 0x7075;
// Where libzip looks for the end record: the end of the file, as far back as
// the longest comment and a ZIP64 locator reach.
constexpr std::uint64_t kEndSearched = 0xFFFF + kEndSize + kEnd64LocatorSize;

// A little-endian number of `size` bytes at `at`.
std::uint64_t le(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Fewer bytes than asked when the file ends first.
std::string readBytes(const ByteSource& source, std::uint64_t offset, std::uint64_t length) {
    if (offset >= source.size()) return {};
    std::string bytes(static_cast<std::size_t>(std::min(length, source.size() - offset)), '\0');
    bytes.resize(source.readAt(offset, std::as_writable_bytes(std::span(bytes))));
    return bytes;
}

// ASCII without NUL: libzip neither converts such a name nor cuts it short.
bool isPlainName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u != 0 && u < 0x80;
    });
}

// Well-formed extra fields without a Unicode path.
bool isPlainExtra(std::string_view extra) {
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        if (le(extra, at, 2) == kUnicodePathField) return false;
        at += 4 + le(extra, at + 2, 2);
    }
    return at == extra.size();
}

// What an end record leads to, as far as the names go.
enum class Verdict {
    Invalid,  // nothing libzip would open
    Plain,    // a directory of plain entries (see readPlainZipNames)
    Other,    // anything else: left to libzip
};

// More end records than this in the tail are left to libzip.
constexpr int kMostEndRecords = 16;

// A central directory and the number of entries its end record declares.
struct Directory {
    std::string bytes;
    std::uint64_t entries = 0;
};

// Walks the entries of a directory, handing each name to `name` when given.
Verdict walk(const Directory& d, const ZipNameSink* name) {
    const std::string_view directory = d.bytes;
    const std::uint64_t entries = d.entries;
    std::uint64_t count = 0;
    for (std::size_t at = 0; at < directory.size(); ++count) {
        if (directory.size() - at < kEntrySize || directory.compare(at, 4, kEntryMagic) != 0) return Verdict::Invalid;
        const std::size_t nameLength = le(directory, at + 28, 2);
        const std::size_t extraLength = le(directory, at + 30, 2);
        const std::size_t next = at + kEntrySize + nameLength + extraLength + le(directory, at + 32, 2);
        if (next > directory.size()) return Verdict::Invalid;
        const std::string_view entry = directory.substr(at + kEntrySize, nameLength);
        if (!isPlainName(entry) || !isPlainExtra(directory.substr(at + kEntrySize + nameLength, extraLength)))
            return Verdict::Other;
        if (name) (*name)(entry);
        at = next;
    }
    if (count == entries) return Verdict::Plain;
    // Info-ZIP writes the count modulo 65,536 rather than a ZIP64 record,
    // which some versions of libzip accept.
    return count > entries && (count - entries) % 0x10000 == 0 ? Verdict::Other : Verdict::Invalid;
}

// Examines the end record that `end` starts with (at `endOffset` in the
// file), reading the directory it points to into `directory`.
Verdict examine(const ByteSource& source, std::string_view tail, std::uint64_t endOffset, std::string_view end,
                Directory& directory) {
    // Disk numbers, entries on this disk and in all, directory size and offset.
    if (le(end, 4, 4) != 0 || le(end, 8, 2) != le(end, 10, 2)) return Verdict::Invalid;
    std::uint64_t entries = le(end, 10, 2);
    std::uint64_t directorySize = le(end, 12, 4);
    std::uint64_t directoryOffset = le(end, 16, 4);
    // A ZIP64 locator right before the end record: libzip then takes the
    // ZIP64 end record's numbers.
    const std::size_t inTail = tail.size() - end.size();
    if (inTail >= kEnd64LocatorSize && tail.compare(inTail - kEnd64LocatorSize, 4, kEnd64LocatorMagic) == 0) {
        const std::string end64 = readBytes(source, le(tail, inTail - kEnd64LocatorSize + 8, 8), kEnd64Size);
        if (end64.size() != kEnd64Size || end64.compare(0, 4, kEnd64Magic) != 0 || le(end64, 24, 8) != le(end64, 32, 8))
            return Verdict::Invalid;
        entries = le(end64, 32, 8);
        directorySize = le(end64, 40, 8);
        directoryOffset = le(end64, 48, 8);
    }
    if (directoryOffset > endOffset || directorySize > endOffset - directoryOffset) return Verdict::Invalid;
    directory.bytes = readBytes(source, directoryOffset, directorySize);
    directory.entries = entries;
    if (directory.bytes.size() != directorySize) return Verdict::Invalid;
    return walk(directory, nullptr);
}

// libzip reads the directory through this callback. Exceptions must not
// cross libzip's C frames: a failed read is kept and reported after.
struct DirectoryRead {
    const ByteSource* source = nullptr;
    std::uint64_t pos = 0;
    zip_error_t error{};
    std::string failure;
    bool outOfMemory = false;
};

zip_int64_t readDirectory(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* r = static_cast<DirectoryRead*>(userdata);
    const std::uint64_t size = r->source->size();
    switch (cmd) {
    case ZIP_SOURCE_OPEN: r->pos = 0; return 0;
    case ZIP_SOURCE_READ: {
        const std::uint64_t n = r->pos < size ? std::min<std::uint64_t>(len, size - r->pos) : 0;
        try {
            const std::size_t got =
                r->source->readAt(r->pos, {static_cast<std::byte*>(data), static_cast<std::size_t>(n)});
            r->pos += got;
            return static_cast<zip_int64_t>(got);
        } catch (const std::bad_alloc&) {
            r->outOfMemory = true;
        } catch (const std::exception& e) {
            try {
                r->failure = e.what();
            } catch (const std::bad_alloc&) {
                r->outOfMemory = true;
            }
        }
        zip_error_set(&r->error, r->outOfMemory ? ZIP_ER_MEMORY : ZIP_ER_READ, 0);
        return -1;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = size;
        st->valid = ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&r->error, data, len);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t pos = zip_source_seek_compute_offset(r->pos, size, data, len, &r->error);
        if (pos < 0) return -1;
        r->pos = static_cast<std::uint64_t>(pos);
        return 0;
    }
    case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(r->pos);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default: zip_error_set(&r->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

struct ZipDiscarder {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

// Memory that ran out inside libzip is reported as memory, as ZipPackage
// does: libzip's allocator failures leave ENOMEM in errno, which is cleared
// before each call.
bool outOfMemory(const DirectoryRead& read, const zip_error_t* error) {
    return read.outOfMemory || errno == ENOMEM || (error && zip_error_code_zip(error) == ZIP_ER_MEMORY);
}

}  // namespace

bool readPlainZipNames(const ByteSource& source, const ZipNameSink& name) {
    const std::uint64_t size = source.size();
    if (size < kEndSize) return false;
    const std::uint64_t tailStart = size - std::min(size, kEndSearched);
    const std::string tail = readBytes(source, tailStart, size - tailStart);
    // libzip tries every end record there and weighs those that lead to a
    // directory against each other. An embedded zip (a chart's workbook)
    // brings end records of its own, which lead nowhere in the package.
    std::optional<Directory> chosen;
    int endRecords = 0;
    for (std::size_t at = tail.find(kEndMagic); at != std::string::npos && at + kEndSize <= tail.size();
         at = tail.find(kEndMagic, at + 1)) {
        if (++endRecords > kMostEndRecords) return false;
        Directory directory;
        const Verdict verdict = examine(source, tail, tailStart + at, std::string_view(tail).substr(at), directory);
        if (verdict == Verdict::Other || (verdict == Verdict::Plain && chosen)) return false;
        if (verdict == Verdict::Plain) chosen = std::move(directory);
    }
    if (!chosen) return false;
    walk(*chosen, &name);
    return true;
}

void readZipNames(const ByteSource& source, const ZipNameSink& name) {
    DirectoryRead state;
    state.source = &source;
    zip_error_init(&state.error);
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_t, ZipDiscarder> zip;
    errno = 0;
    if (zip_source_t* src = zip_source_function_create(readDirectory, &state, &error)) {
        zip.reset(zip_open_from_source(src, ZIP_RDONLY, &error));
        if (!zip) zip_source_free(src);
    }
    const bool noMemory = !zip && outOfMemory(state, &error);
    std::string reason;
    if (!zip && !noMemory) reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    zip_error_fini(&state.error);
    if (noMemory) throw std::bad_alloc();
    if (!state.failure.empty()) throw EngineError(ErrorKind::Io, state.failure);
    if (!zip) throw EngineError(ErrorKind::Damaged, "\"" + source.name() + "\": the package is damaged: " + reason);

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // As in libzip's own lookups, an entry whose name cannot be had
        // matches nothing.
        errno = 0;
        const char* entryName = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0);
        if (!entryName && outOfMemory(state, zip_get_error(zip.get()))) throw std::bad_alloc();
        if (entryName) name(entryName);
    }
}

}  // namespace sw::pres
