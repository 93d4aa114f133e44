#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "presentation/ByteSource.h"

typedef struct zip zip_t;

namespace sw::pres {

// The zip container of a package, read through the byte source: only the
// central directory is read on opening, and a part is inflated only when it
// is asked for, so memory follows the parts being read, not the file.
//
// Memory for parts is capped per package, that is per worker: the sizes the
// zip directory declares may lie (gigabytes of XML behind a few hundred
// bytes), so a part is inflated against the cap as it grows, and its parse
// tree is counted before it is built. The worst case of one worker reading
// one package is kMaxHeld (128 MiB) for the bytes and parse trees of the
// parts held at once (the presentation part for the whole read, a slide
// while it is read, and one of its layout, master, theme or relationships
// parts at a time; the growth copy of the part being inflated counts too),
// plus about 1 MiB of libzip and inflate state, plus what the reader keeps
// of the parts (relationships, text styles, the outline), which is a small
// fraction of the parts it came from. Reading stops with a TooLarge error
// naming the part before the cap is passed.
class ZipPackage {
public:
    // No part is inflated beyond this (zip bombs); real parts stay far
    // below (the largest slides of real decks have a few MiB).
    static constexpr std::uint64_t kMaxPartSize = 32ull << 20;
    // The bytes and parse trees of all the parts held at once.
    static constexpr std::uint64_t kMaxHeld = 128ull << 20;

    class Hold;

    // Throws EngineError (Damaged) when the zip cannot be opened.
    explicit ZipPackage(const ByteSource& source);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // The bytes of a part (name without a leading "/"), or nullopt when the
    // package has no such part. Names are matched exactly, then without
    // regard to case. Throws EngineError (Damaged, TooLarge) naming the part.
    std::optional<std::string> read(const std::string& part) const;

    // Calls `each` with the name of every entry, in the zip's order (a name
    // ends at its first NUL, as read() sees it).
    void forEachName(const std::function<void(std::string_view)>& each) const;

    // Prefix of every message: the file's name.
    const std::string& fileName() const { return source_.name(); }

    // A hold on memory for part, against kMaxHeld; see Hold.
    Hold hold(const std::string& part) const;

    struct SourceState;  // the libzip source callback's state

private:
    std::string damaged(const std::string& reason) const;

    const ByteSource& source_;
    mutable std::uint64_t held_ = 0;  // the sum of all holds
    std::unique_ptr<SourceState> state_;
    zip_t* zip_ = nullptr;
};

// Memory held for one part of a package (its bytes, its parse tree),
// counted against the package's kMaxHeld until the hold ends. Must not
// outlive the package.
class ZipPackage::Hold {
public:
    Hold(const ZipPackage& package, std::string part) : package_(&package), part_(std::move(part)) {}
    ~Hold() { package_->held_ -= bytes_; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // Makes the hold `bytes` large. Throws EngineError (TooLarge) naming the
    // file and the part, holding what it held before, when the package would
    // then hold more than kMaxHeld.
    void resize(std::uint64_t bytes);
    std::uint64_t size() const { return bytes_; }

private:
    const ZipPackage* package_;
    std::string part_;
    std::uint64_t bytes_ = 0;
};

}  // namespace sw::pres
