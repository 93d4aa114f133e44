// Shapes and tables beyond the outline (ReadOptions::content All) in every
// format: a slide with a title, a body, two shapes and two tables, one with
// a header row, merged cells and a cell of two paragraphs, one plain, read
// back by independent readers: pandoc for Markdown, HTML and RTF, xmllint
// and tidy for HTML, Python's json with the schema for JSON, LibreOffice
// for the RTF's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "RtfReaders.h"
#include "TempDir.h"
#include "presentation/OutlineModel.h"
#include "presentation/PresentationEngine.h"

namespace sw::pres {
namespace {

namespace fs = std::filesystem;

std::string quote(const fs::path& p) {
    std::string q = "'";
    for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string source(const std::string& relative) { return (test::sourceDir() / relative).string(); }

// Writes outline events from a short script.
class Script {
public:
    explicit Script(OutlineSink& sink) : s_(sink) {}
    // A paragraph of runs; "*" before a run's text makes it bold, "\n" in
    // it is a line break.
    Script& para(int level, std::initializer_list<std::string> runs) {
        s_.beginParagraph(level, TextDirection::LeftToRight);
        for (std::string text : runs) {
            CharFormat f;
            if (text.starts_with("*")) {
                f.bold = true;
                text.erase(0, 1);
            }
            s_.beginRun(f);
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t mark = text.find('\n', at);
                s_.text(std::string_view(text).substr(at, mark - at));
                if (mark == std::string::npos) break;
                s_.lineBreak();
                at = mark + 1;
            }
            s_.endRun();
        }
        s_.endParagraph();
        return *this;
    }
    Script& cell(std::initializer_list<std::string> paragraphs, int rowSpan = 1, int colSpan = 1) {
        s_.beginTableCell(rowSpan, colSpan);
        for (const std::string& p : paragraphs) para(1, {p});
        s_.endTableCell();
        return *this;
    }
    Script& covered() {
        s_.coveredTableCell();
        return *this;
    }
    OutlineSink& sink() { return s_; }

private:
    OutlineSink& s_;
};

// Slide 1: the whole case; slide 2: an outline alone.
void writeDeck(OutlineSink& sink) {
    Script s(sink);
    sink.beginPresentation();
    sink.beginSlide(1, false);
    sink.beginTextBlock(BlockRole::Title);
    s.para(0, {"Results"});
    sink.endTextBlock();
    sink.beginTextBlock(BlockRole::Body);
    s.para(1, {"Sales ", "*up"}).para(2, {"in every region"});
    sink.endTextBlock();
    sink.beginTextBlock(BlockRole::Shape);
    s.para(1, {"Source: ", "*audit"}).para(2, {"draft"});
    sink.endTextBlock();
    sink.beginTable(3, true);
    sink.beginTableRow();
    s.cell({"Region"}).cell({"First half"}, 1, 2).covered();
    sink.endTableRow();
    sink.beginTableRow();
    s.cell({"North"}, 2, 1).cell({"10"}).cell({"20", "estimated"});
    sink.endTableRow();
    sink.beginTableRow();
    s.covered().cell({"30"}).cell({"40 & <50>"});
    sink.endTableRow();
    sink.endTable();
    sink.beginTextBlock(BlockRole::Shape);
    s.para(1, {"Call us"});
    sink.endTextBlock();
    sink.beginTable(2, false);
    sink.beginTableRow();
    s.cell({"a|b"}).cell({"*c"});
    sink.endTableRow();
    sink.beginTableRow();
    s.cell({"d"}).cell({});
    sink.endTableRow();
    sink.endTable();
    sink.beginTextBlock(BlockRole::Notes);
    s.para(1, {"Say it"});
    sink.endTextBlock();
    sink.endSlide();
    sink.beginSlide(2, false);
    sink.beginTextBlock(BlockRole::Title);
    s.para(0, {"Next"});
    sink.endTextBlock();
    sink.endSlide();
    sink.endPresentation();
}

struct Written {
    test::TempDir dir;
    fs::path file(const char* extension) const { return dir.path() / (std::string("deck") + extension); }
};

const Written& written() {
    static Written w;
    static const bool once = [] {
        auto model = std::make_unique<OutlineModel>();
        writeDeck(*model);
        OpenedPresentation opened(std::move(model), false, {}, "/decks/deck.pptx");
        for (const auto& [format, extension] : {std::pair{OutputFormat::Rtf, ".rtf"}, {OutputFormat::Markdown, ".md"},
                                                {OutputFormat::Html, ".html"}, {OutputFormat::Text, ".txt"},
                                                {OutputFormat::Json, ".json"}})
            opened.saveAs(w.file(extension), format);
        return true;
    }();
    (void)once;
    return w;
}

using Lines = std::vector<std::string>;

Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What pandoc reads in a document, as content.lua prints it.
std::string pandocContent(const std::string& from, const fs::path& file) {
    return "timeout -k 5 120 pandoc -f " + from + " -t plain -o /dev/null --lua-filter=" +
           quote(source("tests/presentation/content.lua")) + " " + quote(file);
}

// The deck's slide 1 as every reader finds it, but for what a reader or a
// format has no room for, given by the cases: the header rows, the merged
// cells, the notes' label.
Lines expectedContent(bool spans, int headerRowsOfFirst, int headerRowsOfSecond, bool notesLabel) {
    Lines lines = {"Results", "Sales up", "in every region", "Source: audit", "draft",
                   "table: 3 rows, 3 columns, " + std::to_string(headerRowsOfFirst) + " header rows"};
    if (spans) {
        lines.insert(lines.end(), {"| Region | First half 1x2 |", "| North 2x1 | 10 | 20 / estimated |",
                                   "| 30 | 40 & <50> |"});
    } else {
        lines.insert(lines.end(), {"| Region | First half |  |", "| North | 10 | 20 / estimated |",
                                   "|  | 30 | 40 & <50> |"});
    }
    lines.insert(lines.end(), {"Call us", "table: 2 rows, 2 columns, " + std::to_string(headerRowsOfSecond) + " header rows",
                               "| a|b | c |", "| d |  |"});
    if (notesLabel) lines.push_back("Notes:");
    lines.insert(lines.end(), {"Say it", "Next"});
    return lines;
}

struct ReaderCase {
    const char* name;
    const char* extension;
    // The shell command that prints what the reader finds in `file`.
    std::string (*command)(const fs::path& file);
    Lines expected;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class SlideContentReaders : public ::testing::TestWithParam<ReaderCase> {};

// Every format holds the shapes after the outline and the tables with their
// rows and columns, read back by a reader of its own.
TEST_P(SlideContentReaders, FindTheShapesAndTables) {
    const ReaderCase& c = GetParam();
    const fs::path file = written().file(c.extension);
    int rc = 0;
    const std::string out = test::runCommand(c.command(file) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(splitLines(out), c.expected) << test::readFile(file);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SlideContentReaders,
    ::testing::Values(
        // A Markdown renderer shows the HTML block as a table (and so does
        // pandoc's HTML reader); the plain table is a pipe table whose first
        // row is the header row.
        ReaderCase{"MarkdownGfm", ".md", [](const fs::path& f) { return pandocContent("gfm", f); },
                   expectedContent(true, 1, 1, true)},
        ReaderCase{"MarkdownCommonmarkX", ".md", [](const fs::path& f) { return pandocContent("commonmark_x", f); },
                   expectedContent(true, 1, 1, true)},
        ReaderCase{"HtmlPandoc", ".html", [](const fs::path& f) { return pandocContent("html", f); },
                   expectedContent(true, 1, 0, false)},
        // pandoc's RTF reader knows no merged cells: the positions they
        // cover are empty cells of their own.
        ReaderCase{"RtfPandoc", ".rtf", [](const fs::path& f) { return pandocContent("rtf", f); },
                   expectedContent(false, 0, 0, false)},
        // LibreOffice merges the cells; its HTML is read by pandoc.
        ReaderCase{"RtfLibreOffice", ".rtf",
                   [](const fs::path& f) {
                       const fs::path folder = f.parent_path() / "lo";
                       return "mkdir -p " + quote(folder) + " && timeout -k 5 120 soffice -env:UserInstallation=file://" +
                              (f.parent_path() / "lo-profile").string() + " --headless --convert-to html --outdir " +
                              quote(folder) + " " + quote(f) + " >/dev/null 2>&1 && " + pandocContent("html", folder / "deck.html");
                   },
                   expectedContent(true, 0, 0, false)},
        ReaderCase{"JsonWithSchema", ".json",
                   [](const fs::path& f) {
                       return "timeout -k 5 60 /usr/bin/python3 " + quote(source("tests/presentation/json_content.py")) + " " +
                              quote(source("data/slidewright-outline.schema.json")) + " " + quote(f);
                   },
                   expectedContent(true, 1, 0, false)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlideContent, PlainTextHasATableLineAndARowPerLine) {
    EXPECT_EQ(test::readFile(written().file(".txt")),
              "Slide 1: Results\n"
              "\tSales up\n"
              "\t\tin every region\n"
              "\tSource: audit\n"
              "\t\tdraft\n"
              "Table:\n"
              "Region\tFirst half\t\n"
              "North\t10\t20 estimated\n"
              "\t30\t40 & <50>\n"
              "\tCall us\n"
              "Table:\n"
              "a|b\tc\n"
              "d\t\n"
              "Notes:\n"
              "\tSay it\n"
              "\n"
              "Slide 2: Next\n");
}

TEST(SlideContent, HtmlStaysWellFormedAndTidy) {
    const fs::path page = written().file(".html");
    const std::string html = test::readFile(page);
    EXPECT_NE(html.find("</ul>\n<div class=\"shape\">\n<ul>\n<li>Source: <b>audit</b><ul>\n<li>draft</li></ul>\n</li></ul>\n</div>\n"
                        "<table>\n<thead>\n<tr><th>Region</th><th colspan=\"2\">First half</th></tr>\n</thead>\n<tbody>\n"
                        "<tr><td rowspan=\"2\">North</td><td>10</td><td><p>20</p><p>estimated</p></td></tr>\n"),
              std::string::npos)
        << html;
    int rc = 0;
    const std::string xml = test::runCommand("timeout -k 5 60 xmllint --noout " + quote(page) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << xml;
    const std::string tidy = test::runCommand("timeout -k 5 60 tidy -q -e " + quote(page) + " 2>&1", rc);
    EXPECT_EQ(tidy, "") << html;
    EXPECT_EQ(rc, 0);
}

// Shapes are plain paragraphs outside the outline; merged cells are merged
// in the row definitions; unrtf reads the whole document.
TEST(SlideContent, RtfShapesStayOutOfTheOutlineAndCellsMerge) {
    const fs::path file = written().file(".rtf");
    const std::string rtf = test::readFile(file);
    for (const char* piece : {"\\pard\\plain {Source: }{\\b audit}\\par\r\n\\pard\\plain\\li360 {draft}\\par\r\n\\trowd",
                              "\\trhdr\r\n", "\\clmgf\\clbrdrt", "\\clmrg\\clbrdrt", "\\clvmgf\\clbrdrt", "\\clvmrg\\clbrdrt",
                              "\\cellx3000", "\\cellx9000", "\\pard\\plain\\intbl {20}\\par\r\n\\pard\\plain\\intbl {estimated}\\cell\r\n",
                              "\\row\r\n\\pard\\plain {Call us}\\par"})
        EXPECT_NE(rtf.find(piece), std::string::npos) << piece << "\n" << rtf;
    // The outline's levels are the title's and the body's alone.
    std::size_t levels = 0;
    for (std::size_t at = rtf.find("\\pard\\plain\\s"); at != std::string::npos; at = rtf.find("\\pard\\plain\\s", at + 1))
        ++levels;
    EXPECT_EQ(levels, 4u) << rtf;
    const auto text = test::unrtfText(file);
    ASSERT_TRUE(text);
    for (const char* shown : {"Source: audit", "Region", "First half", "estimated", "40 & <50>", "Call us", "Say it"})
        EXPECT_NE(text->find(shown), std::string::npos) << shown << "\n" << *text;
}

// A table is a pipe table unless a cell is merged or holds more than a line
// of text; either way GitHub's reader and CommonMark's with extensions find
// a table of the same rows and columns.
TEST(SlideContent, MarkdownPipeTablesOnlyForOneLineCellsWithoutMerges) {
    const struct {
        const char* name;
        bool pipes;
        void (*cells)(Script&, OutlineSink&);
    } cases[] = {
        {"plain", true, [](Script& s, OutlineSink&) { s.cell({"x"}).cell({"*y"}); }},
        {"empty paragraph aside", true, [](Script& s, OutlineSink&) { s.cell({"x", ""}).cell({"y"}); }},
        {"line break", false, [](Script& s, OutlineSink&) { s.cell({"x\ny"}).cell({"z"}); }},
        {"two paragraphs", false, [](Script& s, OutlineSink&) { s.cell({"x", "y"}).cell({"z"}); }},
        {"merged across", false, [](Script& s, OutlineSink&) { s.cell({"x"}, 1, 2).covered(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = std::make_unique<OutlineModel>();
        Script s(*model);
        model->beginPresentation();
        model->beginSlide(1, false);
        model->beginTable(2, false);
        for (int row = 0; row < 2; ++row) {
            model->beginTableRow();
            c.cells(s, *model);
            model->endTableRow();
        }
        model->endTable();
        model->endSlide();
        model->endPresentation();
        OpenedPresentation opened(std::move(model), false);
        test::TempDir dir;
        const fs::path md = dir.path() / "t.md";
        opened.saveAs(md, OutputFormat::Markdown);
        const std::string written = test::readFile(md);
        EXPECT_EQ(written.find("| --- | --- |") != std::string::npos, c.pipes) << written;
        EXPECT_EQ(written.find("\n<table>\n") != std::string::npos, !c.pipes) << written;
        for (const char* reader : {"gfm", "commonmark_x"}) {
            int rc = 0;
            const std::string out = test::runCommand(pandocContent(reader, md) + " 2>&1", rc);
            EXPECT_EQ(rc, 0) << out;
            EXPECT_EQ(splitLines(out).at(0), std::string("table: 2 rows, 2 columns, ") + (c.pipes ? "1" : "0") + " header rows")
                << reader << "\n" << written;
        }
    }
}

// A table whose events do not fill its grid: a row longer than the columns
// it declares, spans past the grid, a covered position that no merged cell
// spans, a short row. Every format still writes a table of whole rows.
TEST(SlideContent, RaggedTablesAreSquaredOff) {
    auto model = std::make_unique<OutlineModel>();
    Script s(*model);
    model->beginPresentation();
    model->beginSlide(1, false);
    model->beginTable(3, false);
    model->beginTableRow();
    s.cell({"wide"}, 1, 5);
    model->endTableRow();
    model->beginTableRow();
    s.cell({"a"}).cell({"b"}).cell({"c"}).cell({"d"});
    model->endTableRow();
    model->beginTableRow();
    s.cell({"tall"}, 9, 1).covered().cell({"x"});
    model->endTableRow();
    model->endTable();
    model->endSlide();
    model->endPresentation();
    OpenedPresentation opened(std::move(model), false);
    test::TempDir dir;
    for (const auto& [format, extension] : {std::pair{OutputFormat::Rtf, ".rtf"}, {OutputFormat::Markdown, ".md"},
                                            {OutputFormat::Html, ".html"}, {OutputFormat::Text, ".txt"},
                                            {OutputFormat::Json, ".json"}})
        opened.saveAs(dir.path() / (std::string("t") + extension), format);
    EXPECT_EQ(test::readFile(dir.path() / "t.txt"), "Slide 1:\nTable:\nwide\t\t\t\na\tb\tc\td\ntall\t\tx\t\n");
    const Lines squared = {"table: 3 rows, 4 columns, 0 header rows", "| wide 1x4 |", "| a | b | c | d |", "| tall |  | x |  |"};
    int rc = 0;
    for (const auto& [command, file] :
         {std::pair{pandocContent("html", dir.path() / "t.html"), "t.html"}, {pandocContent("gfm", dir.path() / "t.md"), "t.md"},
          {"timeout -k 5 60 /usr/bin/python3 " + quote(source("tests/presentation/json_content.py")) + " " +
               quote(source("data/slidewright-outline.schema.json")) + " " + quote(dir.path() / "t.json"),
           "t.json"}}) {
        const std::string out = test::runCommand(command + " 2>&1", rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(splitLines(out), squared) << test::readFile(dir.path() / file);
    }
    const std::string tidy = test::runCommand("timeout -k 5 60 tidy -q -e " + quote(dir.path() / "t.html") + " 2>&1", rc);
    EXPECT_EQ(tidy, "");
    const std::string rtf = test::runCommand(pandocContent("rtf", dir.path() / "t.rtf") + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << rtf;
    EXPECT_NE(rtf.find("table: 3 rows"), std::string::npos) << rtf;
}

// Text where the events give it no place, inside a table but outside its
// cells or after a table within the block before it, is kept all the same.
TEST(SlideContent, StrayTextAroundATableIsKept) {
    auto model = std::make_unique<OutlineModel>();
    Script s(*model);
    model->beginPresentation();
    model->beginSlide(1, false);
    model->beginTextBlock(BlockRole::Shape);
    s.para(1, {"shape"});
    model->beginTable(1, false);
    model->beginTableRow();
    s.para(1, {"stray"});
    s.cell({"cell"});
    model->endTableRow();
    model->endTable();
    s.para(1, {"after"});
    model->endTextBlock();
    model->endSlide();
    model->endPresentation();
    OpenedPresentation opened(std::move(model), false);
    test::TempDir dir;
    opened.saveAs(dir.path() / "t.txt", OutputFormat::Text);
    EXPECT_EQ(test::readFile(dir.path() / "t.txt"), "Slide 1:\n\tstray\n\tshape\nTable:\ncell\n\tafter\n");
}

// An outline alone (no Shape block, no table) has no "content" in JSON:
// the other formats' tests check their outlines byte for byte.
TEST(SlideContent, AnOutlineAloneHasNoContentArray) {
    const std::string json = test::readFile(written().file(".json"));
    EXPECT_EQ(json.find("\"content\""), json.rfind("\"content\"")) << json;  // slide 1's only
    EXPECT_NE(json.find("{\"number\": 2, \"hidden\": false,\n   \"title\": {\"runs\": [{\"text\": \"Next\""), std::string::npos);
    EXPECT_NE(json.find("\"paragraphs\": [],\n   \"notes\": []}"), std::string::npos) << json;
}

}  // namespace
}  // namespace sw::pres
