#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sw::pres {

// The size a presentation shows for text whose size nothing states: 18 pt.
inline constexpr int kDefaultSizeHalfPoints = 36;

enum class Underline : std::uint8_t { None, Single, Double, Thick, Dotted, Dash, Wave };
enum class Baseline : std::uint8_t { Normal, Super, Sub };

// The effective character formatting of a run, after inheritance. Unset
// fields (0, empty, nullopt) mean "the reader's default": the writer then
// writes nothing for them.
struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    Underline underline = Underline::None;
    Baseline baseline = Baseline::Normal;
    int sizeHalfPoints = 0;              // 0: not known
    std::string font;                    // typeface name; empty: not known
    bool symbolFont = false;             // font has a symbol character set
    std::optional<std::uint32_t> color;  // 0xRRGGBB; nullopt: automatic

    bool operator==(const CharFormat&) const = default;
};

// For tables of distinct formats: a deck may give every run a format of its own.
struct CharFormatHash {
    std::size_t operator()(const CharFormat& f) const noexcept {
        std::uint64_t bits = static_cast<std::uint64_t>(f.bold) | static_cast<std::uint64_t>(f.italic) << 1 |
                             static_cast<std::uint64_t>(f.strike) << 2 | static_cast<std::uint64_t>(f.symbolFont) << 3 |
                             static_cast<std::uint64_t>(f.underline) << 4 | static_cast<std::uint64_t>(f.baseline) << 8 |
                             static_cast<std::uint64_t>(f.color.has_value()) << 10 |
                             static_cast<std::uint64_t>(f.color.value_or(0)) << 11 |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.sizeHalfPoints)) << 35;
        bits *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(bits ^ (bits >> 29)) ^ std::hash<std::string>{}(f.font);
    }
};

}  // namespace sw::pres
