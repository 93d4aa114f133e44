#include "presentation/formats/HtmlWriter.h"

#include <algorithm>
#include <cstdio>

#include "platform/HtmlText.h"

namespace sw::pres {
namespace {

void appendEscaped(std::string& out, std::string_view text) {
    platform::AppendHtmlEscaped(out, text, platform::HtmlControls::Replaced);
}

// The text as a CSS string: in single quotes, with the quote and the
// backslash escaped, and the line ends, which a CSS string cannot hold, as
// hexadecimal escapes. The style attribute that holds it is escaped for HTML
// on top.
void appendCssString(std::string& css, std::string_view text) {
    css += '\'';
    for (char c : text) {
        if (c == '\'' || c == '\\') {
            css += '\\';
            css += c;
        } else if (c == '\n' || c == '\r' || c == '\f') {
            css += c == '\n' ? "\\a " : c == '\r' ? "\\d " : "\\c ";
        } else {
            css += c;
        }
    }
    css += '\'';
}

// The CSS of a run's font, size and colour that differ from `base`.
std::string styleOf(const CharFormat& f, const CharFormat* base) {
    std::string style;
    if (base && f.font == base->font && f.sizeHalfPoints == base->sizeHalfPoints && f.color == base->color)
        return style;  // the paragraph's own: most runs
    if (!f.font.empty() && (!base || base->font != f.font)) {
        style += "font-family: ";
        appendCssString(style, f.font);
        style += "; ";
    }
    if (f.sizeHalfPoints > 0 && (!base || base->sizeHalfPoints != f.sizeHalfPoints)) {
        style += "font-size: " + std::to_string(f.sizeHalfPoints / 2);
        if (f.sizeHalfPoints % 2) style += ".5";
        style += "pt; ";
    }
    if (f.color && (!base || base->color != f.color)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(*f.color & 0xFFFFFF));
        style += std::string("color: #") + hex + "; ";
    }
    if (!style.empty()) style.pop_back();
    return style;
}

}  // namespace

void appendHtmlParagraph(std::string& out, const OutlineParagraph& p, const char* element,
                         std::string_view attributes) {
    const CharFormat* base = p.runs.empty() ? nullptr : &p.runs.front().format;
    out += '<';
    out += element;
    out += attributes;
    if (p.direction == TextDirection::RightToLeft) out += " dir=\"rtl\"";
    if (base) {
        const std::string style = styleOf(*base, nullptr);
        if (!style.empty()) {
            out += " style=\"";
            appendEscaped(out, style);
            out += '"';
        }
    }
    out += '>';
    for (const OutlineRun& r : p.runs) {
        if (r.text.empty()) continue;
        const CharFormat& f = r.format;
        std::string open, close;
        // Blanks and breaks show no formatting: they go without elements of
        // their own, which would hold no text.
        const bool blank = r.text.find_first_not_of(" \t\n") == std::string::npos;
        const auto tag = [&](const char* name) {
            open += std::string("<") + name + ">";
            close.insert(0, std::string("</") + name + ">");
        };
        const std::string style = blank ? std::string() : styleOf(f, base);
        if (!style.empty()) {
            open += "<span style=\"";
            appendEscaped(open, style);
            open += "\">";
            close.insert(0, "</span>");
        }
        if (!blank) {
            if (f.bold) tag("b");
            if (f.italic) tag("i");
            if (f.underline != Underline::None) tag("u");
            if (f.strike) tag("s");
            if (f.baseline == Baseline::Super) tag("sup");
            if (f.baseline == Baseline::Sub) tag("sub");
        }
        out += open;
        std::size_t from = 0;
        for (std::size_t k = 0; k <= r.text.size(); ++k) {
            if (k < r.text.size() && r.text[k] != '\n') continue;
            appendEscaped(out, std::string_view(r.text).substr(from, k - from));
            if (k < r.text.size()) out += "<br/>";
            from = k + 1;
        }
        out += close;
    }
    out += "</";
    out += element;
    out += ">";
}

void appendHtmlTable(std::string& out, const OutlineTable& table) {
    if (table.rows.empty()) return;
    // The header row goes into a <thead> unless one of its cells reaches
    // below it, which a row group cannot hold: then all rows share the
    // <tbody>, the first one still of <th> cells.
    bool head = table.headerRow;
    for (const OutlineTableCell& cell : table.rows.front())
        if (!cell.covered && cell.rowSpan > 1) head = false;
    out += head ? "<table>\n<thead>\n" : "<table>\n<tbody>\n";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const char* element = table.headerRow && r == 0 ? "th" : "td";
        out += "<tr>";
        for (const OutlineTableCell& cell : table.rows[r]) {
            if (cell.covered) continue;  // the merged cell that covers it stands for it
            std::string attributes;
            if (cell.rowSpan > 1) attributes += " rowspan=\"" + std::to_string(cell.rowSpan) + "\"";
            if (cell.colSpan > 1) attributes += " colspan=\"" + std::to_string(cell.colSpan) + "\"";
            std::size_t shown = 0;
            const OutlineParagraph* only = nullptr;
            for (const OutlineParagraph& p : cell.paragraphs) {
                if (p.blank()) continue;
                ++shown;
                only = &p;
            }
            if (shown == 1) {
                // One paragraph: its text is the cell's, its direction and
                // style the cell's.
                appendHtmlParagraph(out, *only, element, attributes);
                continue;
            }
            out += '<';
            out += element;
            out += attributes;
            out += '>';
            for (const OutlineParagraph& p : cell.paragraphs)
                if (!p.blank()) appendHtmlParagraph(out, p, "p");
            out += "</";
            out += element;
            out += '>';
        }
        out += "</tr>\n";
        if (r == 0 && head) out += table.rows.size() > 1 ? "</thead>\n<tbody>\n" : "</thead>\n";
    }
    out += head && table.rows.size() == 1 ? "</table>\n" : "</tbody>\n</table>\n";
}

void HtmlWriter::appendParagraph(const OutlineParagraph& paragraph, const char* element) {
    appendHtmlParagraph(body_, paragraph, element);
}

void HtmlWriter::appendList(const std::vector<OutlineParagraph>& paragraphs) {
    // Nested lists at the paragraphs' real levels: a list one level deeper
    // opens inside the item before it (or inside an item of its own when
    // there is none at that level). A paragraph that shows nothing is left
    // out: an empty item says nothing.
    int depth = 0;
    bool itemOpen[10] = {};
    for (const OutlineParagraph& p : paragraphs) {
        if (p.blank()) continue;
        const int level = std::clamp(p.level, 1, 9);
        while (depth > level) {
            if (itemOpen[depth]) body_ += "</li>";
            itemOpen[depth] = false;
            body_ += "</ul>\n";
            --depth;
        }
        if (depth == level && itemOpen[depth]) body_ += "</li>\n";
        while (depth < level) {
            if (depth > 0 && !itemOpen[depth]) {
                body_ += "<li class=\"gap\">";
                itemOpen[depth] = true;
            }
            body_ += "<ul>\n";
            ++depth;
            itemOpen[depth] = false;
        }
        appendParagraph(p, "li");
        body_.resize(body_.size() - 5);  // the item stays open for a deeper list
        itemOpen[depth] = true;
    }
    while (depth > 0) {
        if (itemOpen[depth]) body_ += "</li>";
        body_ += "</ul>\n";
        --depth;
    }
}

void HtmlWriter::writeSlide(const OutlineSlide& slide) {
    if (first_) {
        for (const OutlineRun& r : slide.title.runs)
            for (char c : r.text) title_ += c == '\n' || c == '\t' ? ' ' : c;
        first_ = false;
    }
    body_ += "<section id=\"slide-" + std::to_string(slide.number) + "\"";
    if (slide.hidden) body_ += " class=\"hidden\"";
    body_ += ">\n";
    if (!slide.title.blank()) {
        appendParagraph(slide.title, "h1");
        body_ += '\n';
    }
    appendList(slide.body);
    for (const OutlineContent& c : slide.content) {
        if (c.kind == OutlineContent::Kind::Table) {
            appendHtmlTable(body_, c.table);
        } else if (showsText(c.paragraphs)) {
            body_ += "<div class=\"shape\">\n";
            appendList(c.paragraphs);
            body_ += "</div>\n";
        }
    }
    if (showsText(slide.notes)) {
        body_ += "<aside class=\"notes\">\n";
        appendList(slide.notes);
        body_ += "</aside>\n";
    }
    body_ += "</section>\n";
}

void HtmlWriter::endPresentation() {
    const bool hasTitle = title_.find_first_not_of(' ') != std::string::npos;
    // Polyglot markup: HTML5 that is well-formed XML too.
    out_ += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"";
    // The language when the presentation names it, for HTML and XML readers
    // alike; no lang attribute at all when it does not, since an empty one
    // claims an unknown language.
    if (!presentationLanguage().empty()) {
        for (const char* attribute : {" lang=\"", " xml:lang=\""}) {
            out_ += attribute;
            appendEscaped(out_, presentationLanguage());
            out_ += '"';
        }
    }
    out_ += ">\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
    appendEscaped(out_, hasTitle ? title_ : fileName_);
    out_ += "</title>\n</head>\n<body>\n";
    out_ += body_;
    out_ += "</body>\n</html>\n";
}

}  // namespace sw::pres
