#pragma once
#include <optional>

#include "presentation/LanguageTally.h"
#include "presentation/OutlineSink.h"
#include "presentation/ppt/StyleSheet.h"
#include "presentation/ppt/TextBlock.h"

namespace sw::pres::ppt {

// Turns one text block into sink events: paragraphs at CR, line breaks at VT,
// tabs, field metacharacters replaced, levels and directions from the
// paragraph runs and formatting from the character runs over the master's
// styles. Counts the block's text in `languages` by the languages its
// special info runs name.
class TextBlockWriter {
public:
    TextBlockWriter(const StyleSheet& styles, const std::optional<StyleSheet::ColorScheme>& scheme, int slideNumber,
                    LanguageTally& languages)
        : styles_(styles), scheme_(scheme), slideNumber_(slideNumber), languages_(languages) {}

    void write(const TextBlock& block, BlockRole role, OutlineSink& sink) const;
    // The paragraphs alone, without the block around them (a table cell's).
    void writeParagraphs(const TextBlock& block, BlockRole role, OutlineSink& sink) const;

    // The block shows something: a character other than blanks, paragraph
    // marks, line breaks, tabs and dropped field characters.
    static bool showsText(const TextBlock& block);

private:
    void countLanguages(const TextBlock& block) const;
    const StyleSheet& styles_;
    const std::optional<StyleSheet::ColorScheme>& scheme_;
    int slideNumber_;
    LanguageTally& languages_;
};

}  // namespace sw::pres::ppt
