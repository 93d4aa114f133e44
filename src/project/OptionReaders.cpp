/*
 * Parses option text into typed values. OptionText unwraps a quoted value, and QuotedOptionText
 * wraps a value that trimming or unquoting would change. The yes/no and integer readers each come
 * as a Try form that reports success and as a form that falls back to a default. Nothing here
 * keeps state.
 */
#include "project/TkdProject.h"

#include <algorithm>
#include <climits>

#include "platform/TextCompare.h"
#include "project/OptionKeys.h"

// The readers of typed option text, shared by every key of the type.

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number in the usual number format: optional blanks and sign,
// digits with an optional fraction and exponent, nothing after.
bool ReadNumber(const std::string& text, bool& nonZero) {
    // Only spaces are skipped, not tabs; TryReadYesNo passes text already trimmed of both. Only
    // digits before the exponent set nonZero, so 0.0 and 0e5 read as zero, while .5 reads as
    // non-zero.
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    nonZero = false;
    while (i < n && IsDigit(text[i])) { digits = true; nonZero |= text[i] != '0'; ++i; }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) { digits = true; nonZero |= text[i] != '0'; ++i; }
    }
    if (!digits) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (i >= n || !IsDigit(text[i])) return false;
        while (i < n && IsDigit(text[i])) ++i;
    }
    return i == n;
}

}  // namespace

std::string OptionText(std::string_view Raw) {
    while (!Raw.empty() && (Raw.front() == ' ' || Raw.front() == '\t')) Raw.remove_prefix(1);
    while (!Raw.empty() && (Raw.back() == ' ' || Raw.back() == '\t')) Raw.remove_suffix(1);
    // Text that is not both opened and closed by a quote after trimming is returned as it stands,
    // e.g. a single quote.
    if (Raw.size() < 2 || Raw.front() != '"' || Raw.back() != '"') return std::string(Raw);
    std::string text;
    // Between the outer quotes a doubled quote becomes one: "a""b" gives a"b.
    for (std::size_t i = 1; i + 1 < Raw.size(); ++i) {
        text += Raw[i];
        // A quote pair right before the closing quote is kept, so "a"" gives a".
        if (Raw[i] == '"' && Raw[i + 1] == '"' && i + 2 < Raw.size()) ++i;  // "" is one "
    }
    return text;
}

std::string QuotedOptionText(const std::string& Text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Only a value that trimming would change, or that OptionText would unquote, is quoted. e.g. "
    // x" gets quotes around it, while a"b is returned as it stands.
    if (Text.empty() || !(blank(Text.front()) || blank(Text.back()) || Text.front() == '"')) return Text;
    std::string quoted = "\"";
    for (char c : Text) {
        quoted += c;
        // Doubling each quote lets OptionText give back the same text.
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool TryReadYesNo(const std::string& Text, bool& Value) {
    std::size_t first = Text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string word = Text.substr(first, Text.find_last_not_of(" \t") + 1 - first);
    bool nonZero = false;
    if (ReadNumber(word, nonZero)) {
        Value = nonZero;
        return true;
    }
    for (const char* yes : {"True", "Yes", "On"})
        if (SameText(word, yes)) return Value = true;
    for (const char* no : {"False", "No", "Off"})
        if (SameText(word, no)) {
            Value = false;
            return true;
        }
    return false;
}

bool ReadYesNo(const std::string& Text, bool Default) {
    bool value = Default;
    return TryReadYesNo(Text, value) ? value : Default;
}

bool TryReadInteger(const std::string& Text, int& Value, bool& Clamped) {
    std::size_t i = 0, n = Text.size();
    while (n > 0 && (Text[n - 1] == ' ' || Text[n - 1] == '\t')) --n;
    while (i < n && (Text[i] == ' ' || Text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';
    int base = 10;
    // A sign may come before the prefix: -$10 reads as -16, x10 as 16 and 0x1A as 26.
    if (i < n && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text of blanks, a bare sign, or a bare prefix such as $ or 0x fails here. On any failure,
    // Value and Clamped are left as they were.
    if (i >= n) return false;
    // Past the range of int the digits are still read (the text is a whole
    // number), and the value stays at the limit: a number too large for a
    // count is clamped like one that merely exceeds its ceiling.
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < n; ++i) {
        int digit;
        char c = Text[i];
        if (IsDigit(c)) digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        // Capping at INT_MAX + 2 keeps the product within long long however many digits follow. It
        // also keeps a capped negative below INT_MIN, so 99999999999 and -99999999999 are both
        // marked clamped, while -2147483648 is exactly INT_MIN and is not.
        value = std::min(value * base + digit, limit + 1);
    }
    if (negative) value = -value;
    Clamped = value > INT_MAX || value < INT_MIN;
    Value = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return true;
}

bool TryReadInteger(const std::string& Text, int& Value) {
    bool clamped = false;
    return TryReadInteger(Text, Value, clamped);
}

int ReadInteger(const std::string& Text, int Default) {
    int value = Default;
    return TryReadInteger(Text, value) ? value : Default;
}
