#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TkdProject;

// How an option's value is read.
enum class TkdOptionType {
    Text,       // taken as it stands
    Path,       // a path, or a "file:" address of one
    YesNo,      // a number (non-zero is yes), True/False, Yes/No, On/Off
    Integer,    // decimal, or hexadecimal after "$", "x" or "0x"
    Overwrite,  // yes/no, or Skip
    Pattern,    // a regular expression
    Format,     // an output format: rtf, md, html, txt or json
    Content,    // what of a slide is written: outline or all
};

// One option of the batch project. This list is the one place that names the
// options: the readers, the checks of a run and the documentation use it.
struct TkdOptionKey {
    std::string_view Name;
    TkdOptionType Type;
    std::string_view Default;  // as documented; "" for none
    std::string_view Meaning;
};

std::span<const TkdOptionKey> OptionKeys();
// The option of this name (any letter case), or null.
const TkdOptionKey* FindOptionKey(std::string_view Name);

// The integer reader (TryReadInteger) that also tells whether the number lay
// beyond the range of int and was clamped to INT_MAX or INT_MIN: a whole
// number of any length is read ("99999999999999999999" as INT_MAX).
bool TryReadInteger(const std::string& Text, int& Value, bool& Clamped);

// Threads a run uses at most; a larger ThreadsCount is lowered to it.
inline constexpr int kMaxThreadsCount = 256;

// One line for each option of the project that a run cannot use as written:
// a line that is not Name=Value, an unknown name, a value its reader cannot
// read (with what is used instead), a RegExt that is not a valid expression,
// a ThreadsCount above the ceiling. Empty when every option is fine.
std::vector<std::string> OptionWarnings(const TkdProject& Project);
