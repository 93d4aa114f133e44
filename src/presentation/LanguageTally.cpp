/*
 * Normalizes BCP 47 tags by splitting them on '-' or '_' and setting each subtag's letter case by
 * its length and position, and tallies characters per normalized language in a vector scanned
 * linearly. add remembers the last tag as given and its slot, so runs that repeat a tag skip
 * normalizing and searching; dominant picks the largest count.
 */
#include "presentation/LanguageTally.h"

#include <algorithm>

namespace sw::pres {
namespace {

// ASCII only: a letter of any other script makes the tag ill-formed.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string LanguageTally::normalized(std::string_view tag) {
    if (tag.empty() || tag.size() > 35) return {};
    std::string out;
    bool afterSingleton = false;
    std::size_t index = 0;
    // Looping while begin <= size makes a trailing separator yield an empty last subtag, so "en-"
    // is rejected.
    for (std::size_t begin = 0; begin <= tag.size(); ++index) {
        std::size_t end = begin;
        while (end < tag.size() && tag[end] != '-' && tag[end] != '_') ++end;
        const std::string_view subtag = tag.substr(begin, end - begin);
        if (subtag.empty() || subtag.size() > 8) return {};
        for (char c : subtag)
            if (!isLetter(c) && !isDigit(c)) return {};
        if (index == 0) {
            // The first subtag must be 2 or 3 letters, which rejects "x-none".
            if (subtag.size() < 2 || subtag.size() > 3 || !std::all_of(subtag.begin(), subtag.end(), isLetter)) return {};
        } else {
            out += '-';
        }
        // Regions in capitals, scripts with one; the rest in small letters,
        // as is everything after a singleton (an extension or "x-").
        const bool region = index > 0 && !afterSingleton && subtag.size() == 2;
        const bool script = index > 0 && !afterSingleton && subtag.size() == 4;
        for (std::size_t k = 0; k < subtag.size(); ++k)
            out += region || (script && k == 0) ? upper(subtag[k]) : lower(subtag[k]);
        if (subtag.size() == 1) afterSingleton = true;
        begin = end + 1;
    }
    // Undetermined and no-language tags name no language, alone or with subtags.
    if (out == "und" || out == "zxx" || out.starts_with("und-") || out.starts_with("zxx-")) return {};
    return out;
}

void LanguageTally::add(std::string_view tag, std::size_t characters) {
    if (characters == 0) return;
    // A repeated tag reuses last_ even when it is kNone, so an ill-formed tag is normalized only
    // once per stretch.
    if (!haveLast_ || tag != lastGiven_) {
        haveLast_ = true;
        lastGiven_ = tag;
        // Reset before the early return, so an unusable tag's characters are dropped until the tag
        // changes.
        last_ = kNone;
        // An empty tag with an empty fallback also gives an empty name and counts nowhere.
        const std::string name = tag.empty() ? fallback_ : normalized(tag);
        if (name.empty()) return;
        const auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == name; });
        // Taken before emplace_back; at end() it equals the new element's index.
        last_ = static_cast<std::size_t>(it - counts_.begin());
        if (it == counts_.end()) counts_.emplace_back(name, 0);
    }
    if (last_ != kNone) counts_[last_].second += characters;
}

std::string LanguageTally::dominant() const {
    // max_element returns the first of equal maxima, so a tie goes to the language counted first.
    const auto best = std::max_element(counts_.begin(), counts_.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return best == counts_.end() ? fallback_ : best->first;
}

}  // namespace sw::pres
