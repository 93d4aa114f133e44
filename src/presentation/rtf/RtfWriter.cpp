#include "presentation/rtf/RtfWriter.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "presentation/rtf/RtfText.h"

namespace sw::pres {
namespace {

constexpr int kIndentPerLevel = 360;  // twips; shows the hierarchy to level-blind readers
constexpr int kMaxLevel = 8;
constexpr int kTableWidth = 9000;  // twips: a page's width less its margins
// A single line around every cell.
constexpr std::string_view kCellBorders =
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";

const char* underlineWord(Underline u) {
    switch (u) {
    case Underline::None: return nullptr;
    case Underline::Single: return "\\ul";
    case Underline::Double: return "\\uldb";
    case Underline::Thick: return "\\ulth";
    case Underline::Dotted: return "\\uld";
    case Underline::Dash: return "\\uldash";
    case Underline::Wave: return "\\ulwave";
    }
    return nullptr;
}

// A control word with its numeric parameter, without a temporary string.
void appendControl(std::string& out, std::string_view word, int value) {
    out += word;
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

void RtfWriter::beginPresentation() {}

void RtfWriter::endPresentation() {
    constexpr std::string_view end = kEnd;
    // A document does not end with a table: a paragraph follows it.
    if (body_.ends_with("\\row\r\n")) body_ += "\\pard\\plain\\par\r\n";
    if (!string_ && !stream_) {
        header_.reserve(headerSizeHint());
        appendHeader(header_);
        return;
    }
    if (string_) {
        string_->reserve(string_->size() + headerSizeHint() + body_.size() + end.size());
        appendHeader(*string_);
        *string_ += body_;
        *string_ += end;
        return;
    }
    std::string h;
    h.reserve(headerSizeHint());
    appendHeader(h);
    stream_->write(h.data(), static_cast<std::streamsize>(h.size()));
    stream_->write(body_.data(), static_cast<std::streamsize>(body_.size()));
    stream_->write(end.data(), static_cast<std::streamsize>(end.size()));
    stream_->flush();
}

void RtfWriter::beginSlide(int, bool) {
    headingWritten_ = false;
    headingOpen_ = false;
}

void RtfWriter::endSlide() {
    if (!headingWritten_) writeEmptyHeading();
    closeHeading();
}

void RtfWriter::beginTextBlock(BlockRole role) { role_ = role; }
void RtfWriter::endTextBlock() {}

void RtfWriter::openParagraph(int level) {
    level = std::clamp(level, 0, kMaxLevel);
    body_ += "\\pard\\plain\\s";
    body_ += static_cast<char>('1' + level);  // levels are 0..8: one digit each
    body_ += "\\outlinelevel";
    body_ += static_cast<char>('0' + level);
    if (level > 0) appendControl(body_, "\\li", level * kIndentPerLevel);
    body_ += ' ';
}

void RtfWriter::writeEmptyHeading() {
    openParagraph(0);
    body_ += "\\par\r\n";
    headingWritten_ = true;
}

void RtfWriter::closeHeading() {
    if (headingOpen_) body_ += "\\par\r\n";
    headingOpen_ = false;
}

void RtfWriter::beginParagraph(int level, TextDirection) {
    demotedTitle_ = false;
    if (inCell_) {
        if (cellParagraph_) body_ += "\\par\r\n";
        body_ += "\\pard\\plain\\intbl";
        if (level > 1) appendControl(body_, "\\li", (std::min(level, kMaxLevel) - 1) * kIndentPerLevel);
        body_ += ' ';
        cellParagraph_ = true;
        return;
    }
    if (role_ == BlockRole::Title) {
        if (!headingWritten_) {
            openParagraph(0);
            headingWritten_ = headingOpen_ = true;
            return;
        }
        if (headingOpen_) {
            body_ += "\\line ";
            return;
        }
        // A title after body text cannot join the slide's heading any more.
        demotedTitle_ = true;
        openParagraph(1);
        return;
    }
    if (!headingWritten_) writeEmptyHeading();
    closeHeading();
    if (role_ == BlockRole::Notes || role_ == BlockRole::Shape) {
        // Speaker notes and other shapes' text: plain paragraphs after the
        // slide's outline, indented by their level but outside the outline.
        body_ += "\\pard\\plain";
        if (level > 1) appendControl(body_, "\\li", (std::min(level, kMaxLevel) - 1) * kIndentPerLevel);
        body_ += ' ';
        return;
    }
    openParagraph(std::max(level, 1));
}

void RtfWriter::endParagraph() {
    if (inCell_) return;  // ended by the next paragraph or by \cell
    if (role_ == BlockRole::Title && !demotedTitle_ && headingOpen_) return;  // ended by the next paragraph
    body_ += "\\par\r\n";
}

void RtfWriter::beginTable(int columns, bool headerRow) {
    if (!headingWritten_) writeEmptyHeading();
    closeHeading();
    inTable_ = true;
    headerRow_ = headerRow;
    columns_ = std::max(columns, 0);
    row_ = 0;
    merges_.assign(static_cast<std::size_t>(columns_), {});
}

void RtfWriter::endTable() {
    if (inCell_) endTableCell();
    inTable_ = false;
}

void RtfWriter::beginTableRow() {
    if (!inTable_) return;
    rowStart_ = body_.size();
    positions_.clear();
}

void RtfWriter::beginTableCell(int rowSpan, int colSpan) {
    if (!inTable_) return;
    if (inCell_) endTableCell();
    positions_.push_back({false, std::max(rowSpan, 1), std::max(colSpan, 1)});
    inCell_ = true;
    cellParagraph_ = false;
}

void RtfWriter::endTableCell() {
    if (!inCell_) return;
    body_ += cellParagraph_ ? "\\cell\r\n" : "\\pard\\plain\\intbl\\cell\r\n";
    inCell_ = false;
    cellParagraph_ = false;
}

void RtfWriter::coveredTableCell() {
    if (!inTable_) return;
    if (inCell_) endTableCell();
    positions_.push_back({true, 1, 1});
    body_ += "\\pard\\plain\\intbl\\cell\r\n";
}

void RtfWriter::endTableRow() {
    if (!inTable_) return;
    if (inCell_) endTableCell();
    // Every row has the table's positions.
    while (static_cast<int>(positions_.size()) < columns_) {
        positions_.push_back({});
        body_ += "\\pard\\plain\\intbl\\cell\r\n";
    }
    const int n = static_cast<int>(positions_.size());
    if (n == 0) return;
    if (static_cast<int>(merges_.size()) < n) merges_.resize(static_cast<std::size_t>(n));
    std::string row = "\\trowd\\trgaph108\\trleft0";
    if (headerRow_ && row_ == 0) row += "\\trhdr";
    row += "\r\n";
    // The merged cell that started to the left in this row, for each
    // position it covers: whether it merges downwards too.
    int across = 0;            // positions still covered from the left
    bool acrossDown = false;   // ...by a cell that also spans rows
    for (int c = 0; c < n; ++c) {
        const Position& p = positions_[static_cast<std::size_t>(c)];
        VerticalMerge& down = merges_[static_cast<std::size_t>(c)];
        if (!p.covered) {
            const int colSpan = std::min(p.colSpan, n - c);
            if (colSpan > 1) row += "\\clmgf";
            if (p.rowSpan > 1) row += "\\clvmgf";
            across = colSpan - 1;
            acrossDown = p.rowSpan > 1;
            if (p.rowSpan > 1) {
                for (int k = c; k < c + colSpan; ++k)
                    merges_[static_cast<std::size_t>(k)] = {p.rowSpan - 1, c, colSpan, true};
            }
        } else if (down.rowsLeft > 0 && !down.startsHere) {
            if (down.colSpan > 1) row += c == down.column ? "\\clmgf" : "\\clmrg";
            row += "\\clvmrg";
            across = 0;
        } else if (across > 0) {
            row += "\\clmrg";
            if (acrossDown) row += "\\clvmgf";
            --across;
        }
        row += kCellBorders;
        appendControl(row, "\\cellx", (c + 1) * kTableWidth / n);
        row += "\r\n";
    }
    for (VerticalMerge& m : merges_) {
        if (m.rowsLeft > 0 && !m.startsHere) --m.rowsLeft;
        m.startsHere = false;
    }
    body_.insert(rowStart_, row);
    body_ += "\\row\r\n";
    ++row_;
}

void RtfWriter::beginRun(const CharFormat& f) {
    body_ += '{';
    // Runs mostly repeat the formats of the slide before in the same order:
    // the format after the last one found, and that one, are tried first.
    const std::size_t n = openings_.size();
    if (n > 0) {
        for (std::size_t i : {lastOpening_ + 1 < n ? lastOpening_ + 1 : 0, lastOpening_}) {
            if (openings_[i].format == f) {
                lastOpening_ = i;
                body_ += openings_[i].controls;
                return;
            }
        }
    }
    // Then the others, through their hashes: a deck may give every run a
    // format of its own.
    const std::size_t hash = CharFormatHash{}(f);
    for (std::size_t i = 0; i < n; ++i) {
        if (openings_[i].hash == hash && openings_[i].format == f) {
            lastOpening_ = i;
            body_ += openings_[i].controls;
            return;
        }
    }
    // Bounded, so that a deck of ever new formats costs no more than before.
    constexpr std::size_t kRemembered = 16;
    if (n < kRemembered) {
        openings_.push_back({hash, f, {}});
        lastOpening_ = n;
    } else {
        lastOpening_ = oldestOpening_;
        oldestOpening_ = (oldestOpening_ + 1) % kRemembered;
        RunOpening& slot = openings_[lastOpening_];
        slot.hash = hash;
        slot.format = f;
        slot.controls.clear();
    }
    std::string& controls = openings_[lastOpening_].controls;
    appendRunControls(f, controls);
    body_ += controls;
}

void RtfWriter::appendRunControls(const CharFormat& f, std::string& out) {
    if (f.bold) out += "\\b";
    if (f.italic) out += "\\i";
    if (f.strike) out += "\\strike";
    if (const char* u = underlineWord(f.underline)) out += u;
    if (f.baseline == Baseline::Super) out += "\\super";
    if (f.baseline == Baseline::Sub) out += "\\sub";
    if (!f.font.empty()) appendControl(out, "\\f", fontIndex(f.font, f.symbolFont));
    if (f.sizeHalfPoints > 0) appendControl(out, "\\fs", f.sizeHalfPoints);
    if (f.color) appendControl(out, "\\cf", colorIndex(*f.color & 0xFFFFFF));
    // The delimiter keeps text (digits too) out of the last control word.
    if (!out.empty()) out += ' ';
}

void RtfWriter::endRun() { body_ += '}'; }
void RtfWriter::text(std::string_view utf8) { appendRtfText(body_, utf8); }
void RtfWriter::tab() { body_ += "\\tab "; }
void RtfWriter::lineBreak() { body_ += "\\line "; }

int RtfWriter::fontIndex(const std::string& name, bool symbol) {
    const std::size_t hash = std::hash<std::string>{}(name) ^ static_cast<std::size_t>(symbol);
    const auto [index, added] =
        fontIndices_.findOrAdd(hash, static_cast<std::uint32_t>(fonts_.size()), [&](std::uint32_t i) {
            return fonts_[i].second == symbol && fonts_[i].first == name;
        });
    if (added) fonts_.emplace_back(name, symbol);
    return static_cast<int>(index);
}

int RtfWriter::colorIndex(std::uint32_t rgb) {
    // Entry 0 of the table is the empty "automatic" colour.
    const std::size_t hash = rgb * 0x9E3779B97F4A7C15ull;
    const auto [index, added] = colorIndices_.findOrAdd(hash, static_cast<std::uint32_t>(colors_.size()),
                                                        [&](std::uint32_t i) { return colors_[i] == rgb; });
    if (added) colors_.push_back(rgb);
    return static_cast<int>(index) + 1;
}

// About the size of the header: a deck may give every run a font and a
// colour of its own.
std::size_t RtfWriter::headerSizeHint() const { return 1024 + fonts_.size() * 48 + colors_.size() * 32; }

void RtfWriter::appendHeader(std::string& h) const {
    h += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\r\n{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const auto& [name, symbol] = fonts_[i];
        h += '{';
        appendControl(h, "\\f", static_cast<int>(i));
        h += i == 0 ? "\\fswiss" : "\\fnil";
        h += symbol ? "\\fcharset2 " : "\\fcharset0 ";
        // A semicolon ends the entry; it cannot be part of the name.
        if (name.find(';') == std::string::npos) {
            appendRtfText(h, name);
        } else {
            std::string clean = name;
            std::erase(clean, ';');
            appendRtfText(h, clean);
        }
        h += ";}";
    }
    h += "}\r\n{\\colortbl;";
    for (std::uint32_t c : colors_) {
        appendControl(h, "\\red", static_cast<int>((c >> 16) & 0xFF));
        appendControl(h, "\\green", static_cast<int>((c >> 8) & 0xFF));
        appendControl(h, "\\blue", static_cast<int>(c & 0xFF));
        h += ';';
    }
    // The heading styles carry no character property: each paragraph starts
    // with \plain and its runs state their own formatting, so that no reader
    // shows a run bold (or in another size) because its style says so.
    h += "}\r\n{\\stylesheet{\\s0\\f0\\fs24 Normal;}\r\n";
    for (int level = 0; level <= kMaxLevel; ++level) {
        h += "{\\s" + std::to_string(level + 1) + "\\outlinelevel" + std::to_string(level) + "\\sbasedon0\\snext0";
        if (level > 0) h += "\\li" + std::to_string(level * kIndentPerLevel);
        h += " heading " + std::to_string(level + 1) + ";}\r\n";
    }
    h += "}\r\n";
}

}  // namespace sw::pres
