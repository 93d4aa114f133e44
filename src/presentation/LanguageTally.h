#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sw::pres {

// How much of a presentation's text each language holds, as the file tags
// it, to name the language most of the text is in.
class LanguageTally {
public:
    // fallback: the language of text whose own the file does not state (the
    // presentation's default), or empty.
    explicit LanguageTally(std::string_view fallback = {}) : fallback_(normalized(fallback)) {}

    // Counts `characters` of text in the language `tag`, a BCP 47 tag as the
    // file gives it (in any letter case, "_" for "-" allowed); an empty tag
    // counts for the fallback. A tag that is not well-formed, or names no
    // language ("x-none", "und", "zxx"), counts for nothing.
    void add(std::string_view tag, std::size_t characters);

    // The language with the most characters (of two with as many, the one
    // counted first), as normalized() gives it; when none was counted, the
    // fallback (a presentation without text still names its default); else
    // empty.
    std::string dominant() const;

    // The tag in the letter case BCP 47 recommends ("en-US", "zh-Hant-TW",
    // "sr-Latn"), or empty when it is not a well-formed tag of a language:
    // a language subtag of 2 or 3 letters, then subtags of 1 to 8 letters
    // and digits, 35 characters at most.
    static std::string normalized(std::string_view tag);

private:
    std::string fallback_;
    std::vector<std::pair<std::string, std::size_t>> counts_;  // a deck has few languages
    // The tag last added, as given, and where it counts (kNone: nowhere):
    // runs mostly repeat it.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::string lastGiven_;
    std::size_t last_ = kNone;
    bool haveLast_ = false;
};

}  // namespace sw::pres
