#include "app/Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/LogText.h"
#include "platform/Utf8.h"

TkdProgress::TkdProgress(int Fd) : fd_(Fd), active_(::isatty(Fd) == 1), start_(std::chrono::steady_clock::now()) {}

int TkdProgress::Width() const {
    struct winsize size {};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

double TkdProgress::Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

namespace {

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;  // a display that cannot be written is no reason to stop a run
        done += static_cast<std::size_t>(n);
    }
}

// The columns one code point takes: two for the wide East Asian ranges and
// the pictographs that terminals draw wide, none for combining marks and
// the invisible format characters, one for the rest.
std::size_t CodePointColumns(char32_t c) {
    struct Range { char32_t first, last; };
    static constexpr Range none[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
                                     {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
                                     {0x2028, 0x202E}, {0x2060, 0x206F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
                                     {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}};
    static constexpr Range wide[] = {{0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
                                     {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
                                     {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
                                     {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};
    for (const Range& r : none)
        if (c >= r.first && c <= r.last) return 0;
    for (const Range& r : wide)
        if (c >= r.first && c <= r.last) return 2;
    return 1;
}

// One piece of a name as the line shows it: its bytes and its columns.
struct Piece {
    std::string text;
    std::size_t columns;
};

// The name cut into what a terminal shows, escaped as the log escapes it
// (control characters, C1 controls, bytes that are not UTF-8): an escape
// takes a column per character, anything else the columns of its code point.
std::vector<Piece> Pieces(const std::string& name) {
    std::vector<Piece> pieces;
    char escaped[sw::platform::kLogSequenceMax];
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        const std::size_t n = sw::platform::EscapeLogSequence(name, pos, escaped);
        std::string text(escaped, n);
        if (text == std::string_view(name).substr(start, pos - start)) {
            std::size_t at = 0;
            pieces.push_back({std::move(text), CodePointColumns(sw::platform::DecodeUtf8(name.substr(start, pos - start), at))});
        } else {
            pieces.push_back({std::move(text), n});
        }
    }
    return pieces;
}

}  // namespace

std::size_t TkdProgress::Columns(const std::string& Text) {
    std::size_t columns = 0;
    for (std::size_t pos = 0; pos < Text.size();) columns += CodePointColumns(sw::platform::DecodeUtf8(Text, pos));
    return columns;
}

std::string TkdProgress::ShownName(const std::string& Name, std::size_t Columns) {
    const std::vector<Piece> pieces = Pieces(Name);
    std::size_t total = 0;
    for (const Piece& piece : pieces) total += piece.columns;
    std::string shown;
    if (total <= Columns) {
        for (const Piece& piece : pieces) shown += piece.text;
        return shown;
    }
    if (Columns <= 3) return std::string(Columns, '.');
    // The end of the name, which tells files apart best, after "...".
    std::size_t used = 3, first = pieces.size();
    while (first > 0 && used + pieces[first - 1].columns <= Columns) used += pieces[--first].columns;
    shown = "...";
    for (std::size_t i = first; i < pieces.size(); ++i) shown += pieces[i].text;
    return shown;
}

void TkdProgress::Update(const Counts& Now, const std::string& Current) {
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    const double seconds = Elapsed();
    const int done = Now.Converted + Now.Skipped + Now.Failed;
    char head[160];
    std::snprintf(head, sizeof head, "found %d, converted %d, failed %d, %.0f files/s, %.0f s: ", Now.Found,
                  Now.Converted + Now.Skipped, Now.Failed, seconds > 0 ? done / seconds : 0.0, seconds);
    std::string line = head;  // ASCII: one column a byte
    // The whole line stays within the terminal's width less one column, so
    // that it never wraps; the current file gets what the counts leave.
    const std::size_t width = static_cast<std::size_t>(Width() > 1 ? Width() - 1 : 1);
    if (line.size() >= width) line.resize(width);
    else line += ShownName(Current, width - line.size());
    WriteAll(fd_, "\r" + line + "\x1b[K");
}

void TkdProgress::Finish(const Counts& Final, const std::string& LogFile) {
    if (!active_) return;
    char summary[200];
    std::snprintf(summary, sizeof summary, "slidewright: %d converted, %d skipped, %d failed in %.1f s", Final.Converted,
                  Final.Skipped, Final.Failed, Elapsed());
    std::string line = "\r\x1b[K" + std::string(summary);
    if (!LogFile.empty()) line += "; log: " + sw::platform::LogText(LogFile);
    WriteAll(fd_, line + "\n");
}

void TkdProgress::Interrupted(const Counts& Final, const std::string& LogFile) {
    char summary[200];
    std::snprintf(summary, sizeof summary, "slidewright: interrupted: %d converted, %d skipped, %d failed",
                  Final.Converted, Final.Skipped, Final.Failed);
    std::string line = (active_ ? "\n" : "") + std::string(summary);
    if (!LogFile.empty()) line += "; log: " + sw::platform::LogText(LogFile);
    WriteAll(fd_, line + "\n");
}
