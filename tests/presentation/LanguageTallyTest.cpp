// The presentation's language: tags as files give them, counted by the
// characters of the text they cover.
#include "presentation/LanguageTally.h"

#include <gtest/gtest.h>

namespace sw::pres {
namespace {

TEST(LanguageTally, NormalizesWellFormedTagsAndRefusesTheRest) {
    const struct { const char* tag; const char* normalized; } cases[] = {
        {"en-US", "en-US"}, {"EN-us", "en-US"}, {"en_GB", "en-GB"}, {"he", "he"}, {"zh-hant-tw", "zh-Hant-TW"},
        {"sr-latn-cs", "sr-Latn-CS"}, {"en-029", "en-029"}, {"fil-PH", "fil-PH"}, {"de-DE-x-Phone", "de-DE-x-phone"},
        {"", ""}, {"x-none", ""}, {"und", ""}, {"zxx", ""}, {"e", ""}, {"english", ""}, {"en-", ""},
        {"en--US", ""}, {"en US", ""}, {"en-\"><b>", ""}, {"12-US", ""}, {"en-abcdefghi", ""},
        {"en-aaaaaaaa-bbbbbbbb-cccccccc-dddddddd", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageTally::normalized(c.tag), c.normalized) << c.tag;
}

TEST(LanguageTally, TheLanguageOfMostCharactersElseTheDefault) {
    const struct {
        const char* fallback;
        std::vector<std::pair<const char*, std::size_t>> text;
        const char* dominant;
    } cases[] = {
        {"", {{"en-US", 5}, {"he-IL", 4}, {"he-il", 4}}, "he-IL"},
        {"", {{"en-US", 4}, {"fr-FR", 4}}, "en-US"},                 // of equals, the first
        {"de-DE", {{"", 10}, {"fr-FR", 7}}, "de-DE"},                 // no tag: the default's
        {"de-DE", {{"x-none", 30}, {"fr-FR", 7}}, "fr-FR"},           // no language: nobody's
        {"de-DE", {}, "de-DE"},                                       // no text: the default
        {"", {{"x-none", 3}, {"", 3}}, ""},
    };
    for (const auto& c : cases) {
        LanguageTally tally(c.fallback);
        for (const auto& [tag, characters] : c.text) tally.add(tag, characters);
        EXPECT_EQ(tally.dominant(), c.dominant) << c.fallback;
    }
}

}  // namespace
}  // namespace sw::pres
