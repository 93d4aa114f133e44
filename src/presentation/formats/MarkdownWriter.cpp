#include "presentation/formats/MarkdownWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "presentation/formats/HtmlWriter.h"

namespace sw::pres {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isAsciiPunct(char c) { return c > 0x20 && c < 0x7F && std::strchr("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", c); }
bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the Unicode space (category Zs: no-break, en, em, thin,
// ideographic...) that starts at k, or 0.
std::size_t unicodeSpaceAt(const std::string& s, std::size_t k) {
    const auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    if (at(k) == 0xC2 && at(k + 1) == 0xA0) return 2;
    if (at(k) == 0xE1 && at(k + 1) == 0x9A && at(k + 2) == 0x80) return 3;
    if (at(k) == 0xE2 && at(k + 1) == 0x80 && (at(k + 2) <= 0x8A || at(k + 2) == 0xAF) && at(k + 2) >= 0x80) return 3;
    if (at(k) == 0xE2 && at(k + 1) == 0x81 && at(k + 2) == 0x9F) return 3;
    if (at(k) == 0xE3 && at(k + 1) == 0x80 && at(k + 2) == 0x80) return 3;
    return 0;
}

// The same for the space that ends just before k.
std::size_t unicodeSpaceBefore(const std::string& s, std::size_t k) {
    for (std::size_t n : {2u, 3u})
        if (k >= n && unicodeSpaceAt(s, k - n) == n) return n;
    return 0;
}

// Characters that mean something wherever they stand.
bool alwaysEscaped(char c) { return std::strchr("\\`*_{}[]<>~^$&|#", c) != nullptr; }

// A stretch of runs with the same emphasis.
struct Span {
    bool bold = false, italic = false, strike = false;
    std::string text;  // raw: '\t' a tab, '\n' a line break
    bool emphasised() const { return bold || italic || strike; }
};

std::vector<Span> spansOf(const OutlineParagraph& p) {
    std::vector<Span> spans;
    for (const OutlineRun& r : p.runs) {
        if (r.text.empty()) continue;
        const bool b = r.format.bold, i = r.format.italic, s = r.format.strike;
        if (!spans.empty() && spans.back().bold == b && spans.back().italic == i && spans.back().strike == s)
            spans.back().text += r.text;
        else
            spans.push_back({b, i, s, r.text});
    }
    return spans;
}

// Writes the paragraph's raw text piece by piece, escaping as it goes. It
// knows where each line of the paragraph begins and ends, because spaces
// there are dropped by readers and characters there may open a block.
class InlineOut {
public:
    InlineOut(std::string& out, const std::string& all, const std::string& lineStart, bool breaksAsSpaces)
        : out_(out), all_(all), lineStart_(lineStart), breaksAsSpaces_(breaksAsSpaces) {
        edge_.assign(all.size(), false);
        trailing_.assign(all.size(), false);
        lineBegin_.assign(all.size(), false);
        // A line break before the first character or after the last one
        // breaks nothing, and a reader would show its backslash.
        first_ = all.find_first_not_of(" \t\n");
        last_ = all.find_last_not_of(" \t\n");
        std::size_t begin = 0;
        while (begin <= all.size()) {
            std::size_t end = breaksAsSpaces ? all.size() : all.find('\n', begin);
            if (end == std::string::npos) end = all.size();
            std::size_t a = begin;
            while (a < end && (all[a] == ' ' || all[a] == '\t' || (breaksAsSpaces && all[a] == '\n'))) edge_[a++] = true;
            std::size_t b = end;
            while (b > a && (all[b - 1] == ' ' || all[b - 1] == '\t' || (breaksAsSpaces && all[b - 1] == '\n'))) {
                edge_[--b] = true;
                trailing_[b] = true;
            }
            if (a < end) lineBegin_[a] = true;
            begin = end + 1;
        }
    }

    // The raw characters [from, to) of the paragraph.
    void write(std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const char c = all_[k];
            if (c == '\n' && !breaksAsSpaces_) {
                if (first_ == std::string::npos || k < first_ || k > last_) continue;
                out_ += "\\\n";
                out_ += lineStart_;
                continue;
            }
            if (edge_[k]) {
                // Blanks that begin a line are kept as references; those
                // that end one show nothing and are left out (a reference
                // there would join a web address before it).
                if (!trailing_[k]) out_ += c == '\t' ? "&#9;" : "&#32;";
                continue;
            }
            if (c == '\n') {
                out_ += ' ';
                continue;
            }
            const bool atLineStart = lineBegin_[k];
            if (alwaysEscaped(c) || (atLineStart && std::strchr("-+=:>(", c)) || (c == ':' && colonOpens(k)) ||
                ((c == '.' || c == ')') && endsListNumber(k))) {
                out_ += '\\';
            }
            out_ += c;
        }
    }
    // What the output's last character is, for the delimiter rules.
    char last() const { return out_.empty() ? '\n' : out_.back(); }
    // The first character that writing raw [k, ...) would give.
    char firstOut(std::size_t k) const {
        if (k >= all_.size()) return '\n';
        const char c = all_[k];
        if (edge_[k] || c == '\n') return c == '\n' && !breaksAsSpaces_ ? '\\' : '&';
        if (alwaysEscaped(c)) return '\\';
        return c;
    }

private:
    // ":name:" is an emoji to some readers; a colon at a line's start opens
    // a definition.
    bool colonOpens(std::size_t k) const {
        return k + 1 < all_.size() && (isAlnum(all_[k + 1]) || std::strchr("_+-", all_[k + 1]));
    }
    // "12." or "b)" at a line's start opens an ordered list.
    bool endsListNumber(std::size_t k) const {
        std::size_t a = k;
        while (a > 0 && isAlnum(all_[a - 1]) && k - a < 9) --a;
        return a < k && lineBegin_[a];
    }

    std::string& out_;
    const std::string& all_;
    const std::string& lineStart_;
    bool breaksAsSpaces_;
    std::size_t first_ = 0, last_ = 0;  // the first and last character that is not blank
    std::vector<bool> edge_;            // a space a reader would drop
    std::vector<bool> trailing_;        // ...at the end of its line
    std::vector<bool> lineBegin_;       // the first written character of a line
};

}  // namespace

void MarkdownWriter::appendInline(const OutlineParagraph& paragraph, const std::string& lineStart,
                                  bool breaksAsSpaces) {
    const std::vector<Span> spans = spansOf(paragraph);
    std::string all;
    for (const Span& s : spans) all += s.text;
    InlineOut out(out_, all, lineStart, breaksAsSpaces);
    std::size_t at = 0;
    bool closedLast = false;  // the output ends with a closing delimiter
    for (const Span& span : spans) {
        const std::size_t begin = at, end = at + span.text.size();
        at = end;
        // Blanks stay outside the delimiters, or these would not be found.
        std::size_t a = begin, b = end;
        while (a < b) {
            const std::size_t n = isSpace(all[a]) ? 1 : unicodeSpaceAt(all, a);
            if (n == 0 || a + n > b) break;
            a += n;
        }
        while (b > a) {
            const std::size_t n = isSpace(all[b - 1]) ? 1 : unicodeSpaceBefore(all, b);
            if (n == 0 || b - n < a) break;
            b -= n;
        }
        std::string open, close;
        if (span.emphasised() && a < b) {
            if (span.strike) open += "~~";
            if (span.bold) open += "**";
            if (span.italic) open += "*";
            close.assign(open.rbegin(), open.rend());
            // The delimiters must be found again: the opening one may not
            // touch a closing one, may not be followed by punctuation after
            // a letter, and the closing one likewise. Which characters
            // beyond ASCII are punctuation a reader decides by Unicode's
            // tables: inside the delimiters they count as punctuation,
            // outside as letters, so that a doubt costs the emphasis, never
            // the text.
            const auto inside = [](char c) { return isAsciiPunct(c) || static_cast<unsigned char>(c) >= 0x80; };
            const auto outside = [](char c) { return isSpace(c) || isAsciiPunct(c); };
            const char before = a > begin ? ' ' : out.last();
            const char first = out.firstOut(a);
            const char lastInside = all[b - 1];
            const char after = b < all.size() ? all[b] : '\n';
            const bool touches = a == begin && closedLast;
            const bool opens = !inside(first) || outside(before);
            const bool closes = !inside(lastInside) || outside(after);
            if (touches || !opens || !closes) {
                open.clear();
                close.clear();
            }
        }
        out.write(begin, a);
        out_ += open;
        out.write(a, b);
        out_ += close;
        out.write(b, end);
        closedLast = !close.empty() && b == end;
    }
}

void MarkdownWriter::appendList(const std::vector<OutlineParagraph>& paragraphs, const std::string& prefix) {
    int previous = -1;
    for (const OutlineParagraph& p : paragraphs) {
        // A paragraph that shows nothing is left out: an empty item right
        // below another item's text would underline it as a heading.
        if (p.blank()) continue;
        const int depth = std::min(p.level - 1, previous + 1);
        previous = depth;
        const std::string indent = prefix + std::string(static_cast<std::size_t>(depth) * 2, ' ');
        out_ += indent;
        out_ += "- ";
        appendInline(p, indent + "  ", false);
        out_ += '\n';
    }
}

void MarkdownWriter::appendTable(const OutlineTable& table) {
    // A pipe table holds a line of text per cell and no merged cells: a
    // table that needs more is the HTML writer's <table>, an HTML block.
    bool pipes = table.columns > 0;
    for (const auto& row : table.rows) {
        for (const OutlineTableCell& cell : row) {
            if (cell.covered || cell.rowSpan > 1 || cell.colSpan > 1) pipes = false;
            int shown = 0;
            for (const OutlineParagraph& p : cell.paragraphs) {
                if (p.blank()) continue;
                ++shown;
                for (const OutlineRun& r : p.runs)
                    if (r.text.find('\n') != std::string::npos) pipes = false;
            }
            if (shown > 1) pipes = false;
        }
    }
    if (!pipes) {
        appendHtmlTable(out_, table);
        return;
    }
    // The first row is the header row a pipe table must have, whether the
    // table marks it as one or not.
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (const OutlineTableCell& cell : table.rows[r]) {
            out_ += "| ";
            for (const OutlineParagraph& p : cell.paragraphs) {
                if (p.blank()) continue;
                appendInline(p, {}, true);
                out_ += ' ';
            }
        }
        out_ += "|\n";
        if (r > 0) continue;
        for (int c = 0; c < table.columns; ++c) out_ += "| --- ";
        out_ += "|\n";
    }
}

void MarkdownWriter::writeSlide(const OutlineSlide& slide) {
    if (!first_) out_ += '\n';
    first_ = false;
    out_ += "<!-- slide " + std::to_string(slide.number) + " -->\n";
    if (!slide.title.blank()) {
        out_ += "\n# ";
        appendInline(slide.title, {}, true);
        out_ += '\n';
    }
    if (showsText(slide.body)) {
        out_ += '\n';
        appendList(slide.body, {});
    }
    for (const OutlineContent& c : slide.content) {
        if (c.kind == OutlineContent::Kind::Table) {
            if (c.table.rows.empty()) continue;
            out_ += '\n';
            appendTable(c.table);
        } else if (showsText(c.paragraphs)) {
            // The comment keeps the shape's list apart from a list before it.
            out_ += "\n<!-- shape -->\n\n";
            appendList(c.paragraphs, {});
        }
    }
    if (showsText(slide.notes)) {
        out_ += "\n*Notes:*\n\n";
        appendList(slide.notes, "> ");
    }
}

}  // namespace sw::pres
