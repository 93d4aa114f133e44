#include "presentation/ppt/TextBlockWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/ppt/FormatError.h"
#include "presentation/ppt/LanguageIds.h"
#include "presentation/ppt/TextPropReader.h"
#include "presentation/Utf8.h"

namespace sw::pres::ppt {
namespace {

// A character of the text as written, with its position in the stored text
// (the style runs count stored positions, before fields are expanded).
struct Char {
    char16_t c;
    std::uint32_t at;
};

std::vector<Char> expandFields(const TextBlock& block, int slideNumber) {
    std::vector<Char> out;
    out.reserve(block.text.size());
    const std::u16string number = [&] {
        std::string n = std::to_string(slideNumber);
        return std::u16string(n.begin(), n.end());
    }();
    auto sorted = [](std::vector<std::uint32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::uint32_t> numbers = sorted(block.slideNumberAt), dropped = sorted(block.droppedAt);
    auto has = [](const std::vector<std::uint32_t>& v, std::uint32_t i) { return std::binary_search(v.begin(), v.end(), i); };
    for (std::uint32_t i = 0; i < block.text.size(); ++i) {
        if (has(numbers, i)) {
            for (char16_t d : number) out.push_back({d, i});
        } else if (!has(dropped, i)) {
            // Dates, headers and footers keep no text of their own in the
            // file; their metacharacter is left out rather than invented.
            out.push_back({block.text[i], i});
        }
    }
    return out;
}

// Where each run ends, so that finding a position's run is a binary search.
template <typename Run>
std::vector<std::uint64_t> runEnds(const std::vector<Run>& runs) {
    std::vector<std::uint64_t> ends;
    ends.reserve(runs.size());
    std::uint64_t end = 0;
    for (const Run& r : runs) ends.push_back(end += r.count);
    return ends;
}

// Index of the run holding stored position `at`; ends.size() past the end.
std::size_t runAt(const std::vector<std::uint64_t>& ends, std::uint32_t at) {
    return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), std::uint64_t{at}) - ends.begin());
}

class ParagraphWriter {
public:
    explicit ParagraphWriter(OutlineSink& sink) : sink_(sink) {}

    // generation: changes whenever format may have changed, so that the
    // formats themselves are compared only at run boundaries.
    void character(char16_t c, const CharFormat& format, std::uint64_t generation) {
        if (c < 0x20 && c != 0x09 && c != 0x0B) return;  // no control characters reach the sink
        if (!open_ || (generation != generation_ && format != format_)) {
            close();
            sink_.beginRun(format);
            format_ = format;
            open_ = true;
        }
        generation_ = generation;
        if (c == 0x09 || c == 0x0B) {
            flushText();
            c == 0x09 ? sink_.tab() : sink_.lineBreak();
        } else {
            pending_.push_back(c);
        }
    }

    void close() {
        if (!open_) return;
        flushText();
        sink_.endRun();
        open_ = false;
    }

private:
    void flushText() {
        if (pending_.empty()) return;
        sink_.text(utf16ToUtf8(pending_));
        pending_.clear();
    }
    OutlineSink& sink_;
    bool open_ = false;
    CharFormat format_;
    std::uint64_t generation_ = 0;
    std::u16string pending_;
};

}  // namespace

void TextBlockWriter::countLanguages(const TextBlock& block) const {
    std::size_t left = block.text.size() + 1;  // the runs cover the last paragraph's mark too
    if (!block.specialInfo.empty()) {
        for (const SpecialInfoRun& run : TextPropReader::readSpecialInfo(block.specialInfo, block.specialInfoOffset)) {
            const std::size_t count = std::min<std::size_t>(run.count, left);
            left -= count;
            if (!run.language) {
                languages_.add({}, count);
            } else if (const std::string_view tag = languageTagOfLcid(*run.language); !tag.empty()) {
                languages_.add(tag, count);
            }
        }
    }
    languages_.add({}, left);  // what no run covers is in the document's default language
}

bool TextBlockWriter::showsText(const TextBlock& block) {
    for (std::uint32_t at : block.slideNumberAt)
        if (at < block.text.size()) return true;
    std::vector<std::uint32_t> dropped = block.droppedAt;
    std::sort(dropped.begin(), dropped.end());
    for (std::uint32_t i = 0; i < block.text.size(); ++i) {
        const char16_t c = block.text[i];
        if (c > 0x20 && c != 0xA0 && !std::binary_search(dropped.begin(), dropped.end(), i)) return true;
    }
    return false;
}

void TextBlockWriter::write(const TextBlock& block, BlockRole role, OutlineSink& sink) const {
    sink.beginTextBlock(role);
    writeParagraphs(block, role, sink);
    sink.endTextBlock();
}

void TextBlockWriter::writeParagraphs(const TextBlock& block, BlockRole role, OutlineSink& sink) const {
    const std::vector<Char> chars = expandFields(block, slideNumber_);

    TextPropReader::Runs runs;
    bool styleBroken = false;
    if (block.hasStyle) {
        try {
            runs = TextPropReader::readStyleTextPropAtom(block.style, block.styleOffset, block.text.size());
        } catch (const FormatError&) {
            // Formatting that cannot be read never costs the text: it is
            // written at level 0 without formatting.
            runs = {};
            styleBroken = true;
        }
    }
    const std::vector<std::uint64_t> paraEnds = runEnds(runs.paragraphs);
    const std::vector<std::uint64_t> charEnds = runEnds(runs.characters);
    const std::uint32_t textType = block.textType;
    // The paragraph run at a stored position: past the runs, the last one.
    auto paragraphAt = [&](std::uint32_t at) -> const ParaRun* {
        if (runs.paragraphs.empty()) return nullptr;
        return &runs.paragraphs[std::min(runAt(paraEnds, at), runs.paragraphs.size() - 1)];
    };
    auto levelAt = [&](std::uint32_t at) {
        if (role == BlockRole::Title) return 0;
        const ParaRun* run = paragraphAt(at);
        return std::min((run ? run->indent : 0) + 1, 8);
    };
    auto directionAt = [&](std::uint32_t at, int level) {
        const ParaRun* run = paragraphAt(at);
        return styles_.direction(run ? run->direction : std::nullopt, textType, std::max(level - 1, 0));
    };
    const CharProps none;
    // Resolving is the costly part; characters of one run share the result.
    std::size_t cachedRun = SIZE_MAX;
    int cachedLevel = -1;
    CharFormat cached;
    std::uint64_t generation = 0;
    auto formatAt = [&](std::uint32_t at, int level) -> const CharFormat& {
        std::size_t i = runAt(charEnds, at);
        if (i != cachedRun || level != cachedLevel) {
            const CharProps& props = i < runs.characters.size() ? runs.characters[i].props : none;
            cached = styleBroken ? CharFormat{}
                                 : styles_.resolve(props, textType, role == BlockRole::Title ? 0 : std::max(level - 1, 0), scheme_);
            cachedRun = i;
            cachedLevel = level;
            ++generation;
        }
        return cached;
    };

    countLanguages(block);
    std::size_t i = 0;
    std::uint32_t paraStart = 0;  // stored position where the paragraph starts
    for (;;) {
        const int level = levelAt(paraStart);
        sink.beginParagraph(level, directionAt(paraStart, level));
        ParagraphWriter para(sink);
        while (i < chars.size() && chars[i].c != 0x0D) {
            const CharFormat& format = formatAt(chars[i].at, level);
            para.character(chars[i].c, format, generation);
            ++i;
        }
        para.close();
        sink.endParagraph();
        if (i >= chars.size()) break;
        paraStart = chars[i].at + 1;
        ++i;  // the paragraph mark
    }
}

}  // namespace sw::pres::ppt
