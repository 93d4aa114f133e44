#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/LanguageTally.h"
#include "presentation/OutlineSink.h"
#include "presentation/pptx/RunFormats.h"
#include "presentation/pptx/SlideContent.h"
#include "presentation/pptx/StyleParts.h"
#include "presentation/pptx/XmlPart.h"

namespace sw::pres {

// The outline of one slide part: its title and body placeholders with their
// paragraphs and runs, each run with its effective formatting.
class SlideReader {
public:
    // layout may be null (a slide without a usable layout keeps its text and
    // loses the inherited formatting). formats is the package's cache;
    // languages counts the text emitted by the language its runs name
    // (a:rPr@lang).
    SlideReader(const XmlPart& slide, std::shared_ptr<const Layout> layout, RunFormats& formats,
                LanguageTally& languages);

    // p:sld@show = 0/false.
    bool hidden() const;
    // Emits the slide's text blocks: titles first, then bodies in shape order.
    void emitBlocks(OutlineSink& sink) const;
    // Emits everything else written on the slide (ReadOptions::content
    // All), to follow emitBlocks: a Shape block for each other shape with
    // text and a table for each table, in reading order (see OutlineSink).
    // A damaged shape, table or group is passed over: when damaged is still
    // empty, it is set to say which and why (for the user).
    void emitOtherContent(OutlineSink& sink, std::string& damaged) const;
    // Read on a notes slide (its layout: StyleParts::notesMaster): emits the
    // text of its body placeholder (p:ph type="body") as one Notes block,
    // nothing when there is no such placeholder or it holds no text.
    void emitNotes(OutlineSink& sink) const;

private:
    struct Block;
    struct Item;
    struct CellWriter;
    // Adds the shapes with text, tables and groups of a shape tree that the
    // outline leaves, depth groups deep, whose members transform maps onto
    // the slide.
    void collect(const pugi::xml_node& tree, const Transform& transform, int depth, const Master* master,
                 std::vector<Item>& out, std::string& damaged) const;
    // Where a shape lies: its own offset, else (a placeholder) its layout
    // placeholder's, else its master placeholder's.
    std::optional<Point> placed(const pugi::xml_node& xfrm, const pugi::xml_node& ph, const Transform& transform,
                                const Master* master) const;
    void emitInOrder(const std::vector<Item>& items, const Master* master, OutlineSink& sink) const;
    // The block of a text body that is no placeholder's (a text box, a
    // table cell), with what the shape's style (p:style, may be null) gives.
    Block otherBlockOf(const pugi::xml_node& txBody, const pugi::xml_node& style, const Master* master) const;
    void emitParagraphs(const Block& block, OutlineSink& sink) const;
    // A title or body placeholder with text, with the styles its runs
    // inherit; nothing for any other shape.
    std::optional<Block> textBlockOf(const pugi::xml_node& sp, const Master* master) const;
    // The block of a placeholder's text body in a role, with what it inherits.
    Block blockOf(BlockRole role, const pugi::xml_node& ph, const pugi::xml_node& txBody, const Master* master) const;
    // Where the slide's scheme colours come from: the slide's colour map
    // override, else the layout's, else the master's map; the theme's scheme.
    ColorContext colorContext(const Master* master, const Theme* theme) const;
    void emitBlock(const Block& block, OutlineSink& sink) const;

    const XmlPart& slide_;
    std::shared_ptr<const Layout> layout_;
    RunFormats& formats_;
    LanguageTally& languages_;
    std::optional<ColorMap> slideColorMap_;  // p:clrMapOvr
};

}  // namespace sw::pres
