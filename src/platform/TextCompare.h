#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Comparison without regard to (ASCII) letter case, as option keys, switch
// letters and failure messages are compared.
inline char FoldedCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldedCase(x) == FoldedCase(y); });
}

// Hashing and equality for unordered containers keyed by text as SameText
// compares it: texts that are the same letter case aside hash alike.
struct SameTextHash {
    std::size_t operator()(std::string_view text) const noexcept {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (char c : text) {
            hash ^= static_cast<unsigned char>(FoldedCase(c));
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct SameTextEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept { return SameText(a, b); }
};
