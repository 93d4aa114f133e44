/*
 * Maps a Windows language identifier to a BCP 47 tag through a constant table sorted by
 * identifier. An exact match is found by binary search. On a miss, a linear scan finds the first
 * entry that shares the low ten bits, and the part of its tag before the first hyphen is returned.
 * The returned views point into string literals of static storage, so they stay valid after any
 * call.
 */
#include "presentation/ppt/LanguageIds.h"

#include <algorithm>
#include <iterator>

namespace sw::pres::ppt {
namespace {

// One table row: a language identifier and the tag returned for it.
struct Language {
    std::uint16_t lcid;
    // Views string literals, so languageTagOfLcid can return it without copying or lifetime
    // concerns.
    std::string_view tag;
};

// The locales of Windows that Office offers for text, by identifier.
constexpr Language kLanguages[] = {
    {0x0401, "ar-SA"}, {0x0402, "bg-BG"}, {0x0403, "ca-ES"}, {0x0404, "zh-TW"}, {0x0405, "cs-CZ"},
    {0x0406, "da-DK"}, {0x0407, "de-DE"}, {0x0408, "el-GR"}, {0x0409, "en-US"}, {0x040A, "es-ES"},
    {0x040B, "fi-FI"}, {0x040C, "fr-FR"}, {0x040D, "he-IL"}, {0x040E, "hu-HU"}, {0x040F, "is-IS"},
    {0x0410, "it-IT"}, {0x0411, "ja-JP"}, {0x0412, "ko-KR"}, {0x0413, "nl-NL"}, {0x0414, "nb-NO"},
    {0x0415, "pl-PL"}, {0x0416, "pt-BR"}, {0x0417, "rm-CH"}, {0x0418, "ro-RO"}, {0x0419, "ru-RU"},
    {0x041A, "hr-HR"}, {0x041B, "sk-SK"}, {0x041C, "sq-AL"}, {0x041D, "sv-SE"}, {0x041E, "th-TH"},
    {0x041F, "tr-TR"}, {0x0420, "ur-PK"}, {0x0421, "id-ID"}, {0x0422, "uk-UA"}, {0x0423, "be-BY"},
    {0x0424, "sl-SI"}, {0x0425, "et-EE"}, {0x0426, "lv-LV"}, {0x0427, "lt-LT"}, {0x0428, "tg-Cyrl-TJ"},
    {0x0429, "fa-IR"}, {0x042A, "vi-VN"}, {0x042B, "hy-AM"}, {0x042C, "az-Latn-AZ"}, {0x042D, "eu-ES"},
    {0x042F, "mk-MK"}, {0x0432, "tn-ZA"}, {0x0434, "xh-ZA"}, {0x0435, "zu-ZA"}, {0x0436, "af-ZA"},
    {0x0437, "ka-GE"}, {0x0438, "fo-FO"}, {0x0439, "hi-IN"}, {0x043A, "mt-MT"}, {0x043E, "ms-MY"},
    {0x043F, "kk-KZ"}, {0x0440, "ky-KG"}, {0x0441, "sw-KE"}, {0x0443, "uz-Latn-UZ"}, {0x0444, "tt-RU"},
    {0x0445, "bn-IN"}, {0x0446, "pa-IN"}, {0x0447, "gu-IN"}, {0x0448, "or-IN"}, {0x0449, "ta-IN"},
    {0x044A, "te-IN"}, {0x044B, "kn-IN"}, {0x044C, "ml-IN"}, {0x044D, "as-IN"}, {0x044E, "mr-IN"},
    {0x0450, "mn-MN"}, {0x0452, "cy-GB"}, {0x0453, "km-KH"}, {0x0454, "lo-LA"}, {0x0456, "gl-ES"},
    {0x045A, "syr-SY"}, {0x045B, "si-LK"}, {0x045E, "am-ET"}, {0x0461, "ne-NP"}, {0x0462, "fy-NL"},
    {0x0463, "ps-AF"}, {0x0464, "fil-PH"}, {0x0465, "dv-MV"}, {0x0468, "ha-Latn-NG"}, {0x046A, "yo-NG"},
    {0x0481, "mi-NZ"}, {0x0801, "ar-IQ"}, {0x0804, "zh-CN"}, {0x0807, "de-CH"}, {0x0809, "en-GB"},
    {0x080A, "es-MX"}, {0x080C, "fr-BE"}, {0x0810, "it-CH"}, {0x0813, "nl-BE"}, {0x0814, "nn-NO"},
    {0x0816, "pt-PT"}, {0x081A, "sr-Latn-CS"}, {0x081D, "sv-FI"}, {0x083C, "ga-IE"}, {0x0C01, "ar-EG"},
    {0x0C04, "zh-HK"}, {0x0C07, "de-AT"}, {0x0C09, "en-AU"}, {0x0C0A, "es-ES"}, {0x0C0C, "fr-CA"},
    {0x0C1A, "sr-Cyrl-CS"}, {0x1004, "zh-SG"}, {0x1007, "de-LU"}, {0x1009, "en-CA"}, {0x100A, "es-GT"},
    {0x100C, "fr-CH"}, {0x1401, "ar-DZ"}, {0x1404, "zh-MO"}, {0x1409, "en-NZ"}, {0x140A, "es-CR"},
    {0x140C, "fr-LU"}, {0x1801, "ar-MA"}, {0x1809, "en-IE"}, {0x180A, "es-PA"}, {0x1C09, "en-ZA"},
    {0x1C0A, "es-DO"}, {0x2009, "en-JM"}, {0x200A, "es-VE"}, {0x2409, "en-029"}, {0x240A, "es-CO"},
    {0x2809, "en-BZ"}, {0x280A, "es-PE"}, {0x2C01, "ar-JO"}, {0x2C09, "en-TT"}, {0x2C0A, "es-AR"},
    {0x3009, "en-ZW"}, {0x300A, "es-EC"}, {0x3409, "en-PH"}, {0x340A, "es-CL"}, {0x3801, "ar-AE"},
    {0x380A, "es-UY"}, {0x3C0A, "es-PY"}, {0x4009, "en-IN"}, {0x400A, "es-BO"}, {0x4409, "en-MY"},
    {0x4809, "en-SG"},
};

}  // namespace

std::string_view languageTagOfLcid(std::uint16_t lcid) {
    // lower_bound needs the table in ascending lcid order; an entry added out of order stops the
    // build here instead of making lookups miss silently.
    static_assert(std::is_sorted(std::begin(kLanguages), std::end(kLanguages),
                                 [](const Language& a, const Language& b) { return a.lcid < b.lcid; }));
    // Compares a row against the searched identifier, the heterogeneous form lower_bound takes.
    const auto byId = [](const Language& l, std::uint16_t id) { return l.lcid < id; };
    const auto* found = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), lcid, byId);
    // lower_bound gives the first row not below lcid, so only an equal lcid there is a hit.
    if (found != std::end(kLanguages) && found->lcid == lcid) return found->tag;
    // Another locale of a language the table holds: the language alone.
    const unsigned primary = lcid & 0x3FF;
    // A primary of 0 is what 0x0000, 0x0400 and 0x0800 share, so these give the empty view. 0x3FF
    // is the largest ten-bit value.
    if (primary == 0 || primary >= 0x3FF) return {};
    for (const Language& l : kLanguages)
        if ((l.lcid & 0x3FF) == primary) return l.tag.substr(0, l.tag.find('-'));
    return {};
}

}  // namespace sw::pres::ppt
