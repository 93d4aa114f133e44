// Everything written on a .ppt slide (ReadOptions::content All): after the
// outline, the other shapes with text and the tables in reading order; page
// furniture and empty shapes left out; damaged shapes cost only themselves.
// The outline alone (the default) stays as it was.
#include <gtest/gtest.h>

#include "PptBuilder.h"
#include "PptTestSupport.h"
#include "presentation/ByteSource.h"

namespace sw::test::ppt {
namespace {

using sw::pres::BlockRole;
// Options that read everything on a slide; summarize() defaults to them, while `{}` reads the
// outline alone.
const sw::pres::ReadOptions kAll{.content = sw::pres::Content::All};

// One line per block ("shape: first / second" for its paragraphs) and per
// table row ("row: [A] [1x2 B] -" for cells, spans and covered positions).
class Summary final : public sw::pres::OutlineSink {
public:
    // Collects finished lines only: a block's line is added at endTextBlock and a row's at
    // endTableRow, so a block and a row never share a line.
    std::string out;
    void beginPresentation() override {}
    void endPresentation() override {}
    void beginSlide(int, bool) override {}
    void endSlide() override {}
    // Any role other than Title, Body or Shape is written "notes:". The lead of " " makes a block
    // read "shape: A / B" rather than "shape:A / B".
    void beginTextBlock(BlockRole role) override {
        line_ = role == BlockRole::Title ? "title:" : role == BlockRole::Body ? "body:" : role == BlockRole::Shape ? "shape:" : "notes:";
        first_ = true;
        lead_ = " ";
    }
    void endTextBlock() override { out += line_ + "\n"; }
    // The first paragraph of a block or cell gets lead_; each later one gets " / ", so paragraphs
    // "Top" and "Nested" in a shape give "shape: Top / Nested".
    void beginParagraph(int, sw::pres::TextDirection) override {
        line_ += first_ ? lead_ : " / ";
        first_ = false;
    }
    void endParagraph() override {}
    void beginRun(const sw::pres::CharFormat&) override {}
    void endRun() override {}
    void text(std::string_view s) override { line_ += s; }
    void tab() override { line_ += "\\t"; }
    void lineBreak() override { line_ += "\\n"; }
    void language(std::string_view) override {}
    // Writes straight to out because a table has no line of its own; the cells build each row in
    // line_.
    void beginTable(int columns, bool header) override { out += "table " + std::to_string(columns) + (header ? " header\n" : "\n"); }
    void endTable() override {}
    void beginTableRow() override { line_ = "row:"; }
    void endTableRow() override { out += line_ + "\n"; }
    // Span sizes are shown only for merged cells. A cell with rows 1 and columns 2 holding "B"
    // gives " [1x2", then " B" from its paragraph, then "]", so "[1x2 B]"; a cell without
    // paragraphs gives "[]".
    void beginTableCell(int rows, int columns) override {
        line_ += " [";
        const bool merged = rows != 1 || columns != 1;
        if (merged) line_ += std::to_string(rows) + "x" + std::to_string(columns);
        first_ = true;
        lead_ = merged ? " " : "";
    }
    void endTableCell() override { line_ += "]"; }
    // A grid position taken by a merged neighbour has no cell of its own and shows as " -".
    void coveredTableCell() override { line_ += " -"; }

private:
    std::string line_;
    std::string lead_;  // before a block's or cell's first paragraph
    bool first_ = true;
};

// The text checks what was written; info.passedOver checks which damaged parts were skipped.
struct Summarized {
    std::string text;
    sw::pres::PptInfo info;
};
// Builds the deck into file bytes and reads them into a Summary sink; `bytes` is kept in scope
// until readPpt has returned.
Summarized summarize(const DeckSpec& deck, const sw::pres::ReadOptions& options = kAll) {
    const std::string bytes = buildPpt(deck);
    auto source = sw::pres::memorySource(std::string_view(bytes), "test.ppt");
    Summary sink;
    sw::pres::PptInfo info = sw::pres::readPpt(*source, sink, options);
    return {sink.out, info};
}

// Turns a place and size into left, top, right, bottom: at(100, 1000) is {100, 1000, 600, 1200}.
Anchor at(int left, int top, int width = 500, int height = 200) { return {left, top, left + width, top + height}; }

// Without an anchor the shape has no place, and the reading order puts it after every placed
// shape.
ShapeSpec box(std::u16string text, std::optional<Anchor> anchor, std::string style = {}) {
    ShapeSpec s;
    s.text = BlockSpec{4, std::move(text), false, std::move(style), {}};
    s.anchor = anchor;
    return s;
}
// Starts from a box and sets the placement id and text type. deckOf uses id 13 for the title, and
// outlineOnly keeps only ids of 13 and above.
ShapeSpec placeholder(std::uint8_t id, std::uint32_t textType, std::u16string text, std::optional<Anchor> anchor = {}) {
    ShapeSpec s = box(std::move(text), anchor);
    s.placement = id;
    s.text->textType = textType;
    return s;
}
// `anchor` is where the group lies on its parent; `space` is the coordinate system its members'
// anchors use, scaled into the anchor. `table` asks for the members to be read as table cells.
ShapeSpec group(Anchor anchor, Anchor space, std::vector<ShapeSpec> members, bool table = false) {
    ShapeSpec s;
    s.group = true;
    s.anchor = anchor;
    s.groupSpace = space;
    s.members = std::move(members);
    s.table = table;
    return s;
}

// Every deck opens with the title placeholder, which is why expected texts start after "title:
// Title".
DeckSpec deckOf(std::vector<ShapeSpec> shapes, std::vector<BlockSpec> listBlocks = {}) {
    DeckSpec deck;
    SlideSpec slide;
    slide.shapes.push_back(placeholder(13, 0, u"Title", at(100, 100, 5000, 400)));
    for (ShapeSpec& s : shapes) slide.shapes.push_back(std::move(s));
    slide.listBlocks = std::move(listBlocks);
    deck.slides.push_back(std::move(slide));
    return deck;
}

// A 3 x 3 table in a 300 x 300 space: A, B over two columns, C over two
// rows, D, E, an empty cell and F; written out of order, with a border line.
std::vector<ShapeSpec> tableMembers() {
    // The border line has no text and zero height, so it adds no cell and no row.
    ShapeSpec border;
    border.shapeType = 20;
    border.anchor = Anchor{0, 100, 300, 100};
    // The cells' edges at 0, 100, 200 and 300 make a 3 x 3 grid. B spans columns 2 and 3, so row
    // 1's third position is covered. C spans rows 2 and 3, so row 3's first position is covered.
    // The empty box is kept as "[]".
    return {box(u"F", Anchor{200, 200, 300, 300}), box(u"A", Anchor{0, 0, 100, 100}), border,
            box(u"B", Anchor{100, 0, 300, 100}),   box(u"C", Anchor{0, 100, 100, 300}), box(u"D", Anchor{100, 100, 200, 200}),
            box(u"E", Anchor{200, 100, 300, 200}), box(u"", Anchor{100, 200, 200, 300})};
}

// A shape whose text box holds a record claiming more bytes than the box.
ShapeSpec brokenShape() {
    ShapeSpec s;
    // The bytes are given raw so the builder cannot correct them; the read reports this damage as
    // "more than its parent holds".
    s.raw = container(0xF004, {atom(0xF00A, u32le(2000) + u32le(0x0A00), 0, 2),
                               container(0xF00D, {textHeader(4) + u16le(0) + u16le(0x0FA0) + u32le(1000)})});
    return s;
}

// Groups nested deeper than records may nest, holding a box at the bottom.
ShapeSpec deepGroup(int depth) {
    // Each pass wraps the previous shape in one more group, so depth 40 puts "Deep" under 40
    // groups inside the outer one.
    ShapeSpec inner = box(u"Deep", Anchor{0, 0, 10, 10});
    for (int i = 0; i < depth; ++i) inner = group(Anchor{0, 0, 10, 10}, Anchor{0, 0, 10, 10}, {inner});
    // "Shallow" sits directly in the outer group, so it is still read when the deep branch fails;
    // the test expects it.
    return group(at(100, 1500), Anchor{0, 0, 10, 10}, {box(u"Shallow", Anchor{0, 0, 10, 10}), inner});
}

struct Case {
    const char* what;
    DeckSpec deck;
    std::string expected;  // after the title
};

// Shared by the content test and the outline test, which checks that these decks' outlines do not
// change. Shapes whose tops lie within 29 units form one row and are read left to right: tops 1000
// and 1029 share a row, while 1030 starts the next.
std::vector<Case> orderCases() {
    return {
        {"two columns read row by row",
         deckOf({box(u"right bottom", at(3000, 2000)), box(u"left top", at(100, 1000)), box(u"right top", at(3000, 1000)),
                 box(u"left bottom", at(100, 2000))}),
         "shape: left top\nshape: right top\nshape: left bottom\nshape: right bottom\n"},
        {"tops within 29 master units make a row",
         deckOf({box(u"C", at(50, 1030)), box(u"B", at(3000, 1000)), box(u"A", at(100, 1029))}),
         "shape: A\nshape: B\nshape: C\n"},
        {"a group by its own place, members together and placed through its space",
         // The group lies at 3000,500 - 4000,1500; its space is 10000 x 10000.
         deckOf({box(u"between", at(100, 900)),
                 group(Anchor{3000, 500, 4000, 1500}, Anchor{0, 0, 10000, 10000},
                       {box(u"lower", Anchor{0, 8000, 10000, 9000}), box(u"right", Anchor{6000, 0, 10000, 1000}),
                        box(u"left", Anchor{0, 200, 4000, 1000})}),
                 box(u"beside", at(100, 510))}),
         // left and right: tops 20 and 0 on the slide (200 and 0 in the group's space).
         "shape: beside\nshape: left\nshape: right\nshape: lower\nshape: between\n"},
        {"a group in a group, placed through both spaces",
         // Outer: 2000 x 2000 at 100,3000 - 1100,4000 (half size); inner: 10000 x 10000 at 0,0 - 1000,1000
         // of the outer space. The inner tops 0 and 400 lie 20 apart on the slide (40 in the outer space).
         deckOf({group(Anchor{100, 3000, 1100, 4000}, Anchor{0, 0, 2000, 2000},
                       {box(u"outer below", Anchor{0, 1500, 2000, 2000}),
                        group(Anchor{0, 0, 1000, 1000}, Anchor{0, 0, 10000, 10000},
                              {box(u"inner right", Anchor{6000, 0, 10000, 1000}), box(u"inner left", Anchor{0, 400, 5000, 1000})})})}),
         "shape: inner left\nshape: inner right\nshape: outer below\n"},
        {"shapes without a place last, in drawing order",
         deckOf({box(u"first unplaced", std::nullopt), box(u"placed", at(100, 3000)), box(u"second unplaced", std::nullopt)}),
         "shape: placed\nshape: first unplaced\nshape: second unplaced\n"},
        {"furniture, empty boxes and outline placeholders are left out",
         deckOf({placeholder(9, 4, u"Footer", at(100, 4000)), placeholder(7, 4, u"Date", at(100, 4000)),
                 placeholder(14, 1, u"Body", at(100, 800)), box(u" \r\t", at(100, 2000)), box(u"Kept", at(100, 3000)),
                 placeholder(21, 1, u"Table placeholder", at(100, 3500))}),
         "body: Body\nshape: Kept\nshape: Table placeholder\n"},
        {"slide-list text a shape points at, once",
         [] {
             // Both references point at the same slide-list block, and the expected text holds it
             // once.
             DeckSpec d = deckOf({}, {BlockSpec{4, u"Listed", false, {}, {}}});
             ShapeSpec ref;
             ref.outlineRef = 0;
             ref.anchor = at(100, 1000);
             d.slides[0].shapes.push_back(ref);
             d.slides[0].shapes.push_back(ref);
             return d;
         }(),
         "shape: Listed\n"},
        {"a table with merged cells, between the shapes above and below it",
         deckOf({box(u"Below", at(100, 3500)), group(Anchor{1000, 1000, 3000, 3000}, Anchor{0, 0, 300, 300}, tableMembers(), true),
                 box(u"Above", at(100, 200))}),
         "shape: Above\ntable 3\nrow: [A] [1x2 B] -\nrow: [2x1 C] [D] [E]\nrow: - [] [F]\nshape: Below\n"},
        {"a group not marked as a table: its cells as shapes",
         deckOf({group(Anchor{1000, 1000, 3000, 3000}, Anchor{0, 0, 300, 300}, tableMembers())}),
         "shape: A\nshape: B\nshape: C\nshape: D\nshape: E\nshape: F\n"},
        {"a table whose cells overlap: its cells as shapes",
         deckOf({group(at(1000, 1000), Anchor{0, 0, 300, 300},
                       {box(u"A", Anchor{0, 0, 200, 100}), box(u"B", Anchor{100, 0, 300, 100})}, true)}),
         "shape: A\nshape: B\n"},
    };
}

TEST(PptContent, ShapesAndTablesFollowTheOutlineInReadingOrder) {
    for (const Case& c : orderCases()) {
        SCOPED_TRACE(c.what);
        const Summarized r = summarize(c.deck);
        EXPECT_EQ(r.text, "title: Title\n" + c.expected);
        // None of these decks is damaged, so nothing may be passed over.
        EXPECT_TRUE(r.info.passedOver.empty());
    }
}

TEST(PptContent, ShapeTextHasLevelsAndTheMastersOtherStyles) {
    // Paragraph levels 0 and 1, with the first run bold; the master gives level sizes 18 and 14,
    // which the trace shows as 36 and 28.
    DeckSpec deck = deckOf({box(u"Top\rNested", at(100, 1000),
                                styleTextProp(paragraphRuns(u"Top\rNested", {0, 1}), charRuns(u"Top\rNested", {{0, {.bold = true}}})))});
    deck.masterStyles = {textMasterStyle(4, {CharSpec{.size = 18}, CharSpec{.size = 14}})};
    const ReadResult r = readBytes(buildPpt(deck), "test.ppt", kAll);
    EXPECT_NE(r.trace.find("    shape\n"
                           "      para 1\n"
                           "        run b sz=36\n"
                           "          text \"Top\"\n"
                           "      para 2\n"
                           "        run b sz=28\n"
                           "          text \"Nested\"\n"),
              std::string::npos)
        << r.trace;
    // The default text output numbers each paragraph by its level, and shapes follow the title.
    EXPECT_EQ(r.text, "0: Title\n1: Top\n2: Nested\n");
}

TEST(PptContent, NotesComeLast) {
    DeckSpec deck = deckOf({box(u"Box", at(100, 1000))});
    // Notes are read only with `.notes = true` and come after every slide shape.
    deck.slides[0].notes = NotesSpec{{}, {{12, BlockSpec{2, u"Remark", false, {}, {}}, std::nullopt}}, {}};
    EXPECT_EQ(summarize(deck, {.notes = true, .content = sw::pres::Content::All}).text,
              "title: Title\nshape: Box\nnotes: Remark\n");
}

TEST(PptContent, ADamagedShapeCostsOnlyItself) {
    const struct {
        const char* what;
        ShapeSpec damaged;
        std::string part, says;
    } cases[] = {
        {"a text box holding a record longer than itself", brokenShape(), "a shape on slide 1", "more than its parent holds"},
        {"a table with a broken cell",
         group(at(100, 1500), Anchor{0, 0, 100, 100}, {box(u"Cell", Anchor{0, 0, 50, 100}), brokenShape()}, true),
         "a table on slide 1", "more than its parent holds"},
        {"groups nested too deep", deepGroup(40), "a group on slide 1", "deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeckSpec deck = deckOf({box(u"Before", at(100, 1000)), c.damaged, box(u"After", at(100, 2000))});
        const Summarized r = summarize(deck);
        // Only the deep group keeps a part: its shallow member. A table with a broken cell is left
        // out whole.
        const std::string shallow = c.damaged.group && !c.damaged.table ? "shape: Shallow\n" : "";
        EXPECT_EQ(r.text, "title: Title\nshape: Before\n" + shallow + "shape: After\n");
        // Exactly one damaged part, whatever its contents held.
        ASSERT_EQ(r.info.passedOver.size(), 1u);
        EXPECT_EQ(r.info.passedOver[0].part, c.part);
        const std::string& m = r.info.passedOver[0].message;
        // An rfind at position 0 that returns 0 checks that the message starts with this prefix.
        EXPECT_EQ(m.rfind("\"test.ppt\": " + c.part + " is damaged: ", 0), 0u) << m;
        EXPECT_NE(m.find(c.says), std::string::npos) << m;
        // The outline alone never notices.
        EXPECT_TRUE(summarize(deck, {}).info.passedOver.empty());
    }
}

// The outline of a deck holding only its outline placeholders.
DeckSpec outlineOnly(DeckSpec deck) {
    // Keeps only shapes placed with an id of 13 or more, which is what the outline reads, so its
    // trace must match that of the full deck.
    for (SlideSpec& s : deck.slides)
        std::erase_if(s.shapes, [](const ShapeSpec& shape) { return !shape.placement || *shape.placement < 13; });
    return deck;
}

TEST(PptContent, TheOutlineAloneIsUnchanged) {
    std::vector<Case> cases = orderCases();
    // The expected text is left empty because this test compares traces only.
    cases.push_back({"a damaged shape after the title", deckOf({brokenShape(), box(u"After", at(100, 2000))}), ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult plain = readBytes(buildPpt(c.deck));
        EXPECT_EQ(plain.trace, readBytes(buildPpt(outlineOnly(c.deck))).trace);
        // Content::Outline spelled out must give the same trace as the default options.
        EXPECT_EQ(plain.trace, readBytes(buildPpt(c.deck), "test.ppt", {.content = sw::pres::Content::Outline}).trace);
        EXPECT_TRUE(plain.info.passedOver.empty());
        // Everything read: the outline's blocks come first, as they were.
        const ReadResult all = readBytes(buildPpt(c.deck), "test.ppt", kAll);
        // If there is no "  language" line, find returns npos and std::min picks the "end
        // presentation" position, so `outline` is the trace before any closing lines.
        const std::size_t end = plain.trace.find("  language");
        const std::string outline = plain.trace.substr(0, std::min(end, plain.trace.rfind("end presentation")));
        // With everything read, the outline's blocks must come first, unchanged, and the other
        // shapes follow.
        EXPECT_EQ(all.trace.rfind(outline, 0), 0u) << all.trace;
    }
}

}  // namespace
}  // namespace sw::test::ppt
