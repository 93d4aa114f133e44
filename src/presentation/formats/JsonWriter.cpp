/*
 * Turns each collected slide into JSON text appended to the caller's output string.
 * beginPresentation opens the top-level object and its "slides" array, and writeSlide adds one
 * slide object per call. first_ decides whether a slide needs a leading comma, and endPresentation
 * closes the array and the object, so the calls must come in that order. Each slide's title, body,
 * shape paragraphs, table cells and notes pass through appendParagraphs and appendRuns, and every
 * string value is escaped by appendJsonString.
 */
#include "presentation/formats/JsonWriter.h"

#include <algorithm>
#include <cstdio>

#include "platform/Utf8.h"

namespace sw::pres {
namespace {

const char* underlineName(Underline u) {
    switch (u) {
    case Underline::None: return "none";
    case Underline::Single: return "single";
    case Underline::Double: return "double";
    case Underline::Thick: return "thick";
    case Underline::Dotted: return "dotted";
    case Underline::Dash: return "dash";
    case Underline::Wave: return "wave";
    }
    // Reached only by a value outside the listed enumerators, which is then written as "none".
    return "none";
}

const char* baselineName(Baseline b) {
    return b == Baseline::Super ? "super" : b == Baseline::Sub ? "sub" : "normal";
}

}  // namespace

// Walks the text byte by byte: ASCII bytes go through the switch below, and a byte from 0x80
// starts one UTF-8 sequence that is decoded as a whole.
void appendJsonString(std::string& out, std::string_view text) {
    const auto escape = [&](char32_t c) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
    };
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x80) {
            const std::size_t start = pos;
            // DecodeUtf8 moves pos past the sequence, and start keeps its beginning so that a
            // valid sequence is copied byte for byte rather than re-encoded.
            const char32_t c = platform::DecodeUtf8(text, pos);
            if (c == 0xFFFD) out += "\xEF\xBF\xBD";  // also each byte that is not part of UTF-8
            else if (platform::IsControlCharacter(c)) escape(c);
            else out.append(text.substr(start, pos - start));
            continue;
        }
        // pos moves first because an ASCII byte is a whole character, so each case below handles
        // exactly one byte.
        ++pos;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (platform::IsControlCharacter(byte)) escape(byte);
            else out += static_cast<char>(byte);
        }
    }
    out += '"';
}

void JsonWriter::beginPresentation() {
    out_ += "{\"source\": ";
    appendJsonString(out_, source_);
    out_ += ",\n \"slides\": [";
}

// With no slide written, first_ is still true and the array closes on the same line, giving
// "slides": []}.
void JsonWriter::endPresentation() { out_ += first_ ? "]}\n" : "\n ]}\n"; }

void JsonWriter::appendRuns(const OutlineParagraph& p) {
    out_ += "\"runs\": [";
    bool firstRun = true;
    for (const OutlineRun& r : p.runs) {
        // Runs without text are skipped before firstRun is touched, so commas count only the runs
        // that are written.
        if (r.text.empty()) continue;
        if (!firstRun) out_ += ", ";
        firstRun = false;
        const CharFormat& f = r.format;
        out_ += "{\"text\": ";
        appendJsonString(out_, r.text);
        out_ += f.bold ? ", \"bold\": true" : ", \"bold\": false";
        out_ += f.italic ? ", \"italic\": true" : ", \"italic\": false";
        out_ += ", \"underline\": \"";
        out_ += underlineName(f.underline);
        out_ += '"';
        out_ += f.strike ? ", \"strike\": true" : ", \"strike\": false";
        out_ += ", \"size\": ";
        // Half points become points: 23 gives "11" and then ".5", so 11.5; zero or a negative size
        // gives null.
        if (f.sizeHalfPoints > 0) {
            out_ += std::to_string(f.sizeHalfPoints / 2);
            if (f.sizeHalfPoints % 2) out_ += ".5";
        } else {
            out_ += "null";
        }
        out_ += ", \"font\": ";
        if (f.font.empty()) out_ += "null";
        else appendJsonString(out_, f.font);
        out_ += ", \"color\": ";
        if (f.color) {
            char hex[10];
            // Only the low 24 bits are kept, in uppercase and with quotes: 0x12ABCDEF gives
            // "ABCDEF", eight characters plus the terminator in the ten-byte buffer.
            std::snprintf(hex, sizeof hex, "\"%06X\"", static_cast<unsigned>(*f.color & 0xFFFFFF));
            out_ += hex;
        } else {
            out_ += "null";
        }
        out_ += ", \"baseline\": \"";
        out_ += baselineName(f.baseline);
        out_ += "\"}";
    }
    out_ += ']';
}

void JsonWriter::appendParagraphs(const std::vector<OutlineParagraph>& paragraphs) {
    out_ += '[';
    bool firstParagraph = true;
    for (const OutlineParagraph& p : paragraphs) {
        out_ += firstParagraph ? "\n    " : ",\n    ";
        firstParagraph = false;
        out_ += "{\"level\": ";
        // Clamping keeps the level to one digit character: 12 is written as 9 and -1 as 0.
        out_ += static_cast<char>('0' + std::clamp(p.level, 0, 9));
        out_ += ", ";
        appendRuns(p);
        out_ += '}';
    }
    // An empty list closes as [] on the same line, and a filled one closes with its bracket on a
    // line of its own.
    out_ += paragraphs.empty() ? "]" : "\n   ]";
}

void JsonWriter::writeSlide(const OutlineSlide& slide) {
    // first_ persists across calls, so each slide but the first is preceded by a comma.
    out_ += first_ ? "\n  " : ",\n  ";
    first_ = false;
    out_ += "{\"number\": " + std::to_string(slide.number) + ", \"hidden\": ";
    out_ += slide.hidden ? "true" : "false";
    out_ += ",\n   \"title\": {";
    appendRuns(slide.title);
    out_ += "},\n   \"paragraphs\": ";
    appendParagraphs(slide.body);
    // The "content" key is written only when the slide holds shapes or tables.
    if (!slide.content.empty()) {
        out_ += ",\n   \"content\": [";
        bool firstItem = true;
        for (const OutlineContent& c : slide.content) {
            out_ += firstItem ? "\n   " : ",\n   ";
            firstItem = false;
            // A shape writes only its paragraphs, and every other kind is written as a table.
            if (c.kind == OutlineContent::Kind::Shape) {
                out_ += "{\"type\": \"shape\", \"paragraphs\": ";
                appendParagraphs(c.paragraphs);
                out_ += '}';
                continue;
            }
            out_ += "{\"type\": \"table\", \"columns\": " + std::to_string(c.table.columns) + ", \"headerRow\": ";
            out_ += c.table.headerRow ? "true" : "false";
            out_ += ", \"rows\": [";
            bool firstRow = true;
            for (const auto& row : c.table.rows) {
                out_ += firstRow ? "\n    [" : ",\n    [";
                firstRow = false;
                bool firstCell = true;
                for (const OutlineTableCell& cell : row) {
                    out_ += firstCell ? "" : ", ";
                    firstCell = false;
                    // A covered position carries only its flag: no spans and no paragraphs.
                    if (cell.covered) {
                        out_ += "{\"covered\": true}";
                        continue;
                    }
                    out_ += "{\"rowSpan\": " + std::to_string(cell.rowSpan) +
                            ", \"colSpan\": " + std::to_string(cell.colSpan) + ", \"paragraphs\": ";
                    appendParagraphs(cell.paragraphs);
                    out_ += '}';
                }
                out_ += ']';
            }
            out_ += c.table.rows.empty() ? "]}" : "\n   ]}";
        }
        out_ += "\n   ]";
    }
    out_ += ",\n   \"notes\": ";
    appendParagraphs(slide.notes);
    out_ += '}';
}

}  // namespace sw::pres
