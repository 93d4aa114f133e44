// The outline in Markdown, HTML, plain text and JSON: the rules of each
// format on a scripted outline, Markdown's escaping read back by pandoc, and
// the sample corpus written in every format and read back by independent
// readers (pandoc for RTF, Markdown and HTML; Python's json with the schema
// for JSON), each giving the same texts as the RTF of the same deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RtfReaders.h"
#include "TempDir.h"
#include "platform/Utf8.h"
#include "presentation/EngineError.h"
#include "presentation/OutlineModel.h"
#include "presentation/PresentationEngine.h"

namespace sw::pres {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Wraps a path in single quotes for the shell; a quote inside is closed, escaped and reopened, so
// it's becomes 'it'\''s'.
std::string quote(const fs::path& p) {
    std::string q = "'";
    for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// getline drops each newline, so a text that ends in one gives no empty last line.
Lines splitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Makes texts comparable across readers. Each no-break space (two bytes in UTF-8, hence the length
// 2) becomes a space, every run of spaces, tabs, CRs and LFs becomes one space, and leading and
// trailing blanks go. Two spaces, a, a tab, a newline and b give "a b".
std::string collapse(std::string text) {
    for (std::size_t at; (at = text.find("\u00a0")) != std::string::npos;) text.replace(at, 2, " ");
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            // A space is added only after a non-blank, which drops leading blanks and merges runs
            // of them.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    // At most one space can be left at the end, after the last non-blank.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

fs::path source(const std::string& relative) { return test::sourceDir() / relative; }

// The texts pandoc finds in a document, one per paragraph, heading or item.
std::string pandocBlocksCommand(const std::string& from, const fs::path& file) {
    // timeout kills pandoc 5 seconds after a 120-second limit. The plain output is thrown away, so
    // the lines that come back are printed by the Lua filter.
    return "timeout -k 5 120 pandoc -f " + from + " -t plain -o /dev/null --lua-filter=" +
           quote(source("tests/presentation/blocks.lua")) + " " + quote(file);
}

Lines pandocBlocks(const std::string& from, const fs::path& file) {
    int rc = 0;
    // stderr is joined to stdout so that a failing run shows its message in the assertion.
    const std::string out = test::runCommand(pandocBlocksCommand(from, file) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << out;
    return splitLines(out);
}

// The texts of the plain-text format, read by its own rules.
Lines textFormatBlocks(const std::string& text) {
    Lines out;
    for (std::string line : splitLines(text)) {
        // The notes label and the "Slide N:" prefix belong to the format, not to the texts;
        // whatever follows the colon, the title, is kept.
        if (line == "Notes:") continue;
        if (line.starts_with("Slide ")) line.erase(0, line.find(':') + 1);
        // Collapsing removes the tabs that mark levels, and lines left empty are skipped.
        line = collapse(line);
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// One outline of three slides with every kind of event, written by hand.
std::unique_ptr<OpenedPresentation> scripted() {
    auto model = std::make_unique<OutlineModel>();
    CharFormat plain, bold, red;
    bold.bold = true;
    red.color = 0xC00000;
    red.sizeHalfPoints = 28;
    red.font = "Georgia";
    // Splits each run's text at tabs and newlines into text events, with tab() or lineBreak()
    // between them; when find_first_of gives npos, substr takes the rest.
    auto para = [&](int level, std::initializer_list<std::pair<CharFormat, std::string>> runs) {
        model->beginParagraph(level, TextDirection::LeftToRight);
        for (const auto& [format, text] : runs) {
            model->beginRun(format);
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t mark = text.find_first_of("\t\n", at);
                model->text(std::string_view(text).substr(at, mark - at));
                if (mark == std::string::npos) break;
                text[mark] == '\t' ? model->tab() : model->lineBreak();
                at = mark + 1;
            }
            model->endRun();
        }
        model->endParagraph();
    };
    model->beginPresentation();
    model->beginSlide(1, false);
    model->beginTextBlock(BlockRole::Title);
    // Two title paragraphs, which the formats join into the single title "Quarterly review".
    para(0, {{plain, "Quarterly"}});
    para(0, {{plain, "review"}});
    model->endTextBlock();
    model->beginTextBlock(BlockRole::Body);
    para(1, {{plain, "Sales "}, {bold, "up"}, {plain, " 4%"}});
    para(2, {{red, "Europe\tfirst"}});
    // Level 4 straight after level 2 leaves a level with no paragraph of its own.
    para(4, {{plain, "deep\nand broken"}});
    // An empty paragraph, which plain text writes as a lone level tab.
    para(1, {});
    model->endTextBlock();
    model->beginTextBlock(BlockRole::Notes);
    para(1, {{plain, "Say hello"}});
    para(2, {{bold, "then <this> & that"}});
    model->endTextBlock();
    model->endSlide();
    // This slide is hidden and has no title.
    model->beginSlide(2, true);
    model->beginTextBlock(BlockRole::Body);
    para(1, {{plain, "No title"}});
    model->endTextBlock();
    model->endSlide();
    // A slide with no text at all still gets its heading or marker.
    model->beginSlide(3, false);
    model->endSlide();
    model->endPresentation();
    // The empty vector is the list of passed-over parts; the path is what the JSON reports as its
    // source.
    return std::make_unique<OpenedPresentation>(std::move(model), false, std::vector<PassedOverPart>{},
                                                "/decks/q1.pptx");
}

// Saves in the given format under dir and returns the file's bytes.
std::string written(const OpenedPresentation& opened, OutputFormat format, const test::TempDir& dir,
                    const std::string& name) {
    const fs::path target = dir.path() / name;
    opened.saveAs(target, format);
    return test::readFile(target);
}

TEST(OutputFormats, PlainTextAndMarkdownOfAScriptedOutline) {
    test::TempDir dir;
    const auto opened = scripted();
    EXPECT_EQ(written(*opened, OutputFormat::Text, dir, "q1.txt"),
              "Slide 1: Quarterly review\n"
              "\tSales up 4%\n"
              "\t\tEurope first\n"
              "\t\t\t\tdeep and broken\n"
              "\t\n"
              "Notes:\n"
              "\tSay hello\n"
              "\tthen <this> & that\n"
              "\n"
              "Slide 2:\n"
              "\tNo title\n"
              "\n"
              "Slide 3:\n");
    // In Markdown a line break is a trailing backslash with the next line indented under the item,
    // notes sit inside a quote, and <, > and & are escaped with backslashes.
    EXPECT_EQ(written(*opened, OutputFormat::Markdown, dir, "q1.md"),
              "<!-- slide 1 -->\n"
              "\n"
              "# Quarterly review\n"
              "\n"
              "- Sales **up** 4%\n"
              "  - Europe\tfirst\n"
              "    - deep\\\n"
              "      and broken\n"
              "\n"
              "*Notes:*\n"
              "\n"
              "> - Say hello\n"
              ">   - **then \\<this\\> \\& that**\n"
              "\n"
              "<!-- slide 2 -->\n"
              "\n"
              "- No title\n"
              "\n"
              "<!-- slide 3 -->\n");
}

TEST(OutputFormats, HtmlIsValidAndNestsTheRealLevels) {
    test::TempDir dir;
    const auto opened = scripted();
    const std::string html = written(*opened, OutputFormat::Html, dir, "q1.html");
    EXPECT_NE(html.find("<title>Quarterly review</title>"), std::string::npos);
    EXPECT_NE(html.find("<section id=\"slide-2\" class=\"hidden\">"), std::string::npos);
    // The two title paragraphs meet in one h1, parted by a line break, and also make the page
    // title.
    EXPECT_NE(html.find("<h1>Quarterly<br/>review</h1>"), std::string::npos);
    // Level 4 below level 2: two lists deeper, through an item of its own.
    EXPECT_NE(html.find("<li style=\"font-family: &#39;Georgia&#39;; font-size: 14pt; color: #C00000;\">Europe\tfirst"
                        "<ul>\n<li class=\"gap\"><ul>\n<li>deep<br/>and broken</li></ul>\n"),
              std::string::npos)
        << html;
    // Notes form an aside of their own, holding the same nested lists, with the bold run's markup
    // characters escaped.
    EXPECT_NE(html.find("<aside class=\"notes\">\n<ul>\n<li>Say hello<ul>\n<li><b>then &lt;this&gt; &amp; that</b></li></ul>\n"
                        "</li></ul>\n</aside>"),
              std::string::npos)
        << html;
    // No script element may appear anywhere on the page.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Well-formed as XML too, and nothing but HTML5's own elements unknown
    // to libxml2's HTML 4 parser.
    int rc = 0;
    // First as XML: xmllint must accept the page without a single error.
    const std::string xml = test::runCommand("xmllint --noout " + quote(dir.path() / "q1.html") + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << xml;
    // Then as HTML 4, where only the HTML5 section and aside elements may be reported as errors.
    const std::string lint = test::runCommand("xmllint --html --noout " + quote(dir.path() / "q1.html") + " 2>&1", rc);
    for (const std::string& line : splitLines(lint)) {
        if (line.find("error") != std::string::npos) {
            EXPECT_TRUE(line.ends_with("Tag section invalid") || line.ends_with("Tag aside invalid")) << line;
        }
    }
    const std::string tidy = test::runCommand("tidy -e -q " + quote(dir.path() / "q1.html") + " 2>&1", rc);
    EXPECT_EQ(tidy.find("Error"), std::string::npos) << tidy;
    EXPECT_LT(rc, 2) << tidy;  // 1: warnings only
}

// What an XML reader finds at an XPath in a written page (its namespace
// aside: elements are matched by local-name()).
std::string xpathString(const fs::path& file, const std::string& xpath) {
    // The XPath result comes back on stdout, with errors joined so that a failed query shows why.
    int rc = 0;
    const std::string out = test::runCommand("timeout -k 5 60 xmllint --xpath " + quote(xpath) + " " + quote(file) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << out;
    return out;
}

// The value of the CSS string that opens with the quote at `at`, its escapes
// decoded as CSS decodes them, and where the string ends (after its closing
// quote; npos when it is not closed).
std::pair<std::string, std::size_t> cssString(const std::string& css, std::size_t at) {
    // Escapes follow CSS: a backslash and up to six hex digits give that code point, with one
    // following space taken as part of the escape, and a backslash before any other character
    // keeps that character. A backslash, 41, a space and b give "Ab".
    std::string value;
    const char quote = css.at(at);
    std::size_t k = at + 1;
    for (; k < css.size() && css[k] != quote; ++k) {
        if (css[k] != '\\') {
            value += css[k];
            continue;
        }
        std::size_t hex = 0;
        while (hex < 6 && k + 1 + hex < css.size() && std::isxdigit(static_cast<unsigned char>(css[k + 1 + hex]))) ++hex;
        // With no hex digit, the next character stands for itself, such as a quote or a backslash.
        if (hex == 0) {
            value += css.at(++k);
            continue;
        }
        platform::AppendUtf8(value, static_cast<char32_t>(std::stoul(css.substr(k + 1, hex), nullptr, 16)));
        k += hex;
        // The single space that may end a hex escape belongs to the escape, not to the value.
        if (k + 1 < css.size() && css[k + 1] == ' ') ++k;
    }
    // If k reached the end, no closing quote was found.
    return {value, k < css.size() ? k + 1 : std::string::npos};
}

// A font's name goes into a CSS string inside a style attribute: whatever
// it holds, the page stays well-formed and CSS reads back the whole name.
TEST(OutputFormats, HtmlFontNamesAreEscapedForCssAndHtml) {
    // Names holding both quote kinds, angle brackets, an ampersand, a backslash, a semicolon and a
    // colon, plus a plain one to compare.
    const std::string fonts[] = {"O'Neil \"Sans\" <b> & Co", "Back\\slash; x: y", "Plain"};
    auto model = std::make_unique<OutlineModel>();
    model->beginPresentation();
    model->beginSlide(1, false);
    model->beginTextBlock(BlockRole::Body);
    // Each name is used twice: on a paragraph's first run, and on a run after one in Other, so
    // both places where its style can land are read back.
    for (const std::string& font : fonts) {
        CharFormat first, second;
        first.font = font;
        second.font = "Other";
        model->beginParagraph(1, TextDirection::LeftToRight);
        model->beginRun(first);
        model->text("first");
        model->endRun();
        model->beginRun(second);
        model->text("second");
        model->endRun();
        model->endParagraph();
        // The same font on a run of its own, after one in another font.
        model->beginParagraph(1, TextDirection::LeftToRight);
        model->beginRun(second);
        model->text("second");
        model->endRun();
        model->beginRun(first);
        model->text("first");
        model->endRun();
        model->endParagraph();
    }
    model->endTextBlock();
    model->endSlide();
    model->endPresentation();
    OpenedPresentation opened(std::move(model), false);
    test::TempDir dir;
    const fs::path page = dir.path() / "fonts.html";
    opened.saveAs(page, OutputFormat::Html);
    int rc = 0;
    const std::string xml = test::runCommand("timeout -k 5 60 xmllint --noout " + quote(page) + " 2>&1", rc);
    // If xmllint rejects the page, every XPath below would fail, so the test stops here and shows
    // the page.
    ASSERT_EQ(rc, 0) << xml << test::readFile(page);
    for (std::size_t k = 0; k < std::size(fonts); ++k) {
        SCOPED_TRACE(fonts[k]);
        // Each name fills two list items. Item 2k+1 opens with it, so its style is on the li; in
        // item 2k+2 it follows Other and sits on a span. For k = 1 these are items 3 and 4.
        const std::string item = "(//*[local-name()='li'])[" + std::to_string(2 * k + 1) + "]";
        const std::string span = "(//*[local-name()='li'])[" + std::to_string(2 * k + 2) + "]/*[local-name()='span']";
        for (const std::string& style : {xpathString(page, "string(" + item + "/@style)"),
                                         xpathString(page, "string(" + span + "/@style)")}) {
            const std::size_t family = style.find("font-family: ");
            ASSERT_NE(family, std::string::npos) << style;
            // 13 is the length of "font-family: " with its space, so the index lands on the
            // opening quote.
            const auto [name, end] = cssString(style, family + 13);
            EXPECT_EQ(name, fonts[k]) << style;
            // Nothing of the name is left outside its string.
            EXPECT_TRUE(end == style.size() || style.compare(end, 1, ";") == 0) << style;
        }
    }
}

// The page holds what tidy asks for and nothing it would trim: the
// presentation's language when the reader named one (else no lang at all),
// dir="rtl" on right-to-left paragraphs, and no element without text (empty
// or blank paragraphs, runs of blanks in elements of their own).
TEST(OutputFormats, HtmlHasDirectionAndLanguageAndNoEmptyElements) {
    // A right-to-left text, given as UTF-8 bytes.
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    CharFormat plain, bold, other;
    bold.bold = true;
    other.font = "Other";
    const auto rtl = TextDirection::RightToLeft, ltr = TextDirection::LeftToRight;
    // Runs once with a language set on the model and once with none, to check that lang is written
    // only when one was named.
    for (const std::string language : {"he-IL", ""}) {
        SCOPED_TRACE(language);
        auto model = std::make_unique<OutlineModel>();
        const auto para = [&](int level, TextDirection direction,
                              std::initializer_list<std::pair<CharFormat, std::string>> runs) {
            model->beginParagraph(level, direction);
            for (const auto& [format, text] : runs) {
                model->beginRun(format);
                if (text == "\n") model->lineBreak();
                else model->text(text);
                model->endRun();
            }
            model->endParagraph();
        };
        model->beginPresentation();
        model->beginSlide(1, false);
        model->beginTextBlock(BlockRole::Title);
        para(0, rtl, {{plain, hebrew}});
        model->endTextBlock();
        model->beginTextBlock(BlockRole::Body);
        // Blank runs in bold and in another font sit between two texts; the page must show the
        // blanks bare, with no element of their own, and the line break as br.
        para(1, rtl, {{plain, hebrew}, {bold, " "}, {other, "  "}, {bold, "\n"}, {plain, hebrew}});
        // Empty and blank paragraphs, and one holding only a break, must leave no element, so the
        // level 2 Hello nests under the right-to-left item.
        para(1, ltr, {});
        para(2, ltr, {{bold, "  "}, {plain, "\t"}});
        para(2, ltr, {{plain, "Hello"}});
        para(1, ltr, {{plain, "\n"}});
        model->endTextBlock();
        model->beginTextBlock(BlockRole::Notes);
        para(1, ltr, {});
        para(1, ltr, {{plain, " "}});
        // In the notes the empty and blank level 1 paragraphs vanish, so the level 2 text needs a
        // gap item to stand one list deeper.
        para(2, rtl, {{plain, hebrew}});
        model->endTextBlock();
        model->endSlide();
        // A slide whose every paragraph is empty or blank.
        model->beginSlide(2, false);
        model->beginTextBlock(BlockRole::Title);
        para(0, ltr, {{plain, " "}});
        model->endTextBlock();
        model->beginTextBlock(BlockRole::Body);
        para(1, ltr, {{plain, " "}});
        model->endTextBlock();
        model->beginTextBlock(BlockRole::Notes);
        para(1, ltr, {});
        model->endTextBlock();
        model->endSlide();
        // The language is sent after the slides, and only when there is one.
        if (!language.empty()) model->language(language);
        model->endPresentation();
        OpenedPresentation opened(std::move(model), false);
        test::TempDir dir;
        const fs::path page = dir.path() / "t.html";
        opened.saveAs(page, OutputFormat::Html);
        const std::string html = test::readFile(page);
        int rc = 0;
        const std::string tidy = test::runCommand("timeout -k 5 60 tidy -q -e " + quote(page) + " 2>&1", rc);
        // tidy must print nothing at all: no warning, not only no error.
        EXPECT_EQ(tidy, "") << html;
        EXPECT_EQ(rc, 0);
        EXPECT_NE(html.find(language.empty() ? "<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                                             : "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"he-IL\" "
                                               "xml:lang=\"he-IL\">"),
                  std::string::npos)
            << html;
        EXPECT_NE(html.find("<h1 dir=\"rtl\">" + hebrew + "</h1>"), std::string::npos) << html;
        // Blanks keep no formatting of their own.
        EXPECT_NE(html.find("<li dir=\"rtl\">" + hebrew + "   <br/>" + hebrew + "<ul>\n<li>Hello</li></ul>"), std::string::npos)
            << html;
        EXPECT_NE(html.find("<aside class=\"notes\">\n<ul>\n<li class=\"gap\"><ul>\n<li dir=\"rtl\">" + hebrew + "</li>"),
                  std::string::npos)
            << html;
        // The first slide-2 section must close right after it opens, so nothing of the blank slide
        // is written.
        EXPECT_EQ(html.find("<section id=\"slide-2\">\n</section>"), html.find("<section id=\"slide-2\">")) << html;
        const std::string xml = test::runCommand("timeout -k 5 60 xmllint --noout " + quote(page) + " 2>&1", rc);
        EXPECT_EQ(rc, 0) << xml;
    }
}

TEST(OutputFormats, JsonFollowsTheSchema) {
    test::TempDir dir;
    const auto opened = scripted();
    const std::string json = written(*opened, OutputFormat::Json, dir, "q1.json");
    // The source is the path that the presentation was made with.
    EXPECT_NE(json.find("{\"source\": \"/decks/q1.pptx\""), std::string::npos);
    // sizeHalfPoints 28 appears as size 14, and the colour as six hex digits with no mark.
    EXPECT_NE(json.find("{\"text\": \"Europe\\tfirst\", \"bold\": false, \"italic\": false, \"underline\": \"none\", "
                        "\"strike\": false, \"size\": 14, \"font\": \"Georgia\", \"color\": \"C00000\", "
                        "\"baseline\": \"normal\"}"),
              std::string::npos)
        << json;
    int rc = 0;
    // The script checks the file against the schema and prints its texts; a failure gives a
    // non-zero status.
    const std::string texts = test::runCommand("/usr/bin/python3 " + quote(source("tests/presentation/json_texts.py")) +
                                                   " " + quote(source("data/slidewright-outline.schema.json")) + " " +
                                                   quote(dir.path() / "q1.json") + " 2>&1",
                                               rc);
    ASSERT_EQ(rc, 0) << texts;
    // The two title paragraphs come out as one text, the empty paragraph as none, and the empty
    // slide 3 adds nothing.
    EXPECT_EQ(splitLines(texts), (Lines{"Quarterly review", "Sales up 4%", "Europe first", "deep and broken",
                                        "Say hello", "then <this> & that", "No title"}));
}

// A file's name is bytes, and so, against the readers' word, may be a text
// or a font's name: every format is UTF-8 all the same, each byte that is
// not part of UTF-8 a U+FFFD, and its readers take it (Python's json, XML).
TEST(OutputFormats, EveryFormatIsUtf8WhateverNamesAndTextsHold) {
    // Each name is also the text and the font of the runs, and part of the source path, so it
    // reaches every place where a format writes a string.
    const struct { std::string name, json; } cases[] = {
        // The name, and the source as Python's json.dumps gives it back.
        {"bad\xFF" "byte", "bad\\ufffdbyte"},
        {"cut\xE2\x82", "cut\\ufffd\\ufffd"},
        {"ctl\x01\x1b[31m", "ctl\\u0001\\u001b[31m"},
        {"del\x7F" "c1\xC2\x85", "del\\u007fc1\\u0085"},
        {"lines\nand\rtab\t", "lines\\nand\\rtab\\t"},
        {"non\xEF\xBF\xBF" "char", "non\\uffffchar"},
        {"mark\"<&>'", "mark\\\"<&>'"},
    };
    test::TempDir dir;
    std::string files, expected;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const std::string& name = cases[k].name;
        SCOPED_TRACE(name);
        auto model = std::make_unique<OutlineModel>();
        CharFormat format;
        format.font = name;
        model->beginPresentation();
        model->beginSlide(1, false);
        for (BlockRole role : {BlockRole::Body, BlockRole::Notes}) {
            model->beginTextBlock(role);
            model->beginParagraph(1, TextDirection::LeftToRight);
            model->beginRun(format);
            model->text(name);
            model->endRun();
            model->endParagraph();
            model->endTextBlock();
        }
        model->endSlide();
        model->endPresentation();
        // No title: the page's title is the file's name.
        OpenedPresentation opened(std::move(model), false, {}, "/decks/" + name + ".pptx");
        // Files are named by case number, so no case's name reaches the file system.
        const std::string stem = (dir.path() / std::to_string(k)).string();
        for (const auto& [format, extension] : {std::pair{OutputFormat::Markdown, ".md"}, {OutputFormat::Html, ".html"},
                                                {OutputFormat::Text, ".txt"}, {OutputFormat::Json, ".json"}}) {
            opened.saveAs(stem + extension, format);
            // Every saved format must be valid UTF-8, whatever bytes the name held.
            EXPECT_TRUE(platform::IsValidUtf8(test::readFile(stem + extension))) << extension;
        }
        int rc = 0;
        const std::string xml = test::runCommand("timeout -k 5 60 xmllint --noout " + quote(stem + ".html") + " 2>&1", rc);
        EXPECT_EQ(rc, 0) << xml;
        // JSON files are gathered for one Python run below; expected holds, in the same order,
        // each source as json.dumps prints it.
        files += " " + quote(stem + ".json");
        expected += "\"/decks/" + cases[k].json + ".pptx\"\n";
    }
    int rc = 0;
    // The Python code prints one json.dumps line per file in argument order, so the whole output
    // must equal expected line for line.
    const std::string sources = test::runCommand(
        "timeout -k 5 60 /usr/bin/python3 -c 'import json, sys\n"
        "for name in sys.argv[1:]:\n"
        "    with open(name, encoding=\"utf-8\") as f: print(json.dumps(json.load(f)[\"source\"]))' " +
            files + " 2>&1",
        rc);
    EXPECT_EQ(rc, 0) << sources;
    EXPECT_EQ(sources, expected);
}

// Each text is a paragraph of its own: Markdown gives back exactly its
// text, whatever syntax it holds, read as CommonMark and as GitHub's.
TEST(OutputFormats, MarkdownEscapingGivesBackTheText) {
    // Each text comes with a flag: when set, the text follows a plain x and is itself bold, which
    // tests escaping where emphasis starts inside a word.
    const std::vector<std::pair<std::string, bool>> texts = {
        {"# not a heading", false}, {"- not a list", false},  {"+ nor this", false},
        {"1. nor a number", false}, {"b) nor a letter", false}, {"(4) nor this", false}, {"> not a quote", false},
        {"=====", false},           {"a *b* _c_ `d`", false},   {"[link](x) ![img](y)", false},
        {"<b>tag</b> &amp; &copy;", false}, {"$x$ ^sup^ ~sub~ ~~s~~", false}, {":smile: at :30", false},
        {"a | b | c", false},       {"{#id .class}", false},    {"back\\slash", false},
        {"  spaces around  ", false}, {"(parenthesised)", true}, {"word(bold)word", true},
        {"**already starred**", true}, {"Trailing #", false},   {"  - indented", false},
    };
    auto model = std::make_unique<OutlineModel>();
    model->beginPresentation();
    model->beginSlide(1, false);
    model->beginTextBlock(BlockRole::Body);
    CharFormat plain, bold;
    bold.bold = true;
    for (const auto& [text, emphasised] : texts) {
        model->beginParagraph(1, TextDirection::LeftToRight);
        // A plain x run comes first, so the bold text begins inside a word.
        if (emphasised) {
            model->beginRun(plain);
            model->text("x");
            model->endRun();
        }
        model->beginRun(emphasised ? bold : plain);
        model->text(text);
        model->endRun();
        model->endParagraph();
    }
    model->endTextBlock();
    model->endSlide();
    model->endPresentation();
    OpenedPresentation opened(std::move(model), false);
    test::TempDir dir;
    opened.saveAs(dir.path() / "t.md", OutputFormat::Markdown);
    Lines expected;
    // Readers drop blanks around a paragraph, so the expected text is collapsed; "  spaces around
    // " becomes "spaces around".
    for (const auto& [text, emphasised] : texts) expected.push_back(collapse((emphasised ? "x" : "") + text));
    // commonmark_x-smart is CommonMark with pandoc's extensions but without smart punctuation,
    // which would change quotes and dashes.
    for (const char* reader : {"commonmark_x-smart", "gfm"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(pandocBlocks(reader, dir.path() / "t.md"), expected) << test::readFile(dir.path() / "t.md");
    }
}

// A paragraph that is empty, blank or all syntax between two items of the
// level above: no reader takes the item before it for a heading (an empty
// item "-" under "Budget" is a setext underline), and the items keep their
// texts. Each case is a slide of one document.
TEST(OutputFormats, MarkdownEmptyAndBlankItemsMakeNoHeadings) {
    // Empty or blank texts, a line break alone or among blanks, and texts that are Markdown syntax
    // on their own: rules, heading marks, list and quote markers, a table bar, fences and a
    // comment opener.
    const std::string between[] = {"", " ", "\t", "  \t ", "\n", " \n ", "-", "=", "***", "---", "___", "===",
                                   "* * *", "#", "+", "1.", ">", "|", "```", "~~~", "<!--"};
    auto model = std::make_unique<OutlineModel>();
    model->beginPresentation();
    Lines expected;
    int number = 0;
    for (const std::string& text : between) {
        model->beginSlide(++number, false);
        model->beginTextBlock(BlockRole::Body);
        // Budget, then the case at level 2, then Hiring, so the case sits between two items of the
        // level above.
        for (const auto& [level, paragraph] : {std::pair{1, std::string("Budget")}, {2, text}, {1, "Hiring"}}) {
            model->beginParagraph(level, TextDirection::LeftToRight);
            model->beginRun(CharFormat{});
            for (std::size_t at = 0; at < paragraph.size();) {
                // Newlines within the case become lineBreak events, so a case of just a newline
                // tests a break with no text.
                const std::size_t mark = paragraph.find('\n', at);
                model->text(std::string_view(paragraph).substr(at, mark - at));
                if (mark == std::string::npos) break;
                model->lineBreak();
                at = mark + 1;
            }
            model->endRun();
            model->endParagraph();
            // Texts that collapse to nothing must not be found by any reader; the others must come
            // back as they are.
            if (!collapse(paragraph).empty()) expected.push_back(collapse(paragraph));
        }
        model->endTextBlock();
        model->endSlide();
    }
    model->endPresentation();
    OpenedPresentation opened(std::move(model), false);
    test::TempDir dir;
    const fs::path md = dir.path() / "t.md";
    opened.saveAs(md, OutputFormat::Markdown);
    for (const char* reader : {"commonmark", "gfm"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(pandocBlocks(reader, md), expected) << test::readFile(md);
        int rc = 0;
        const std::string native =
            test::runCommand("timeout -k 5 120 pandoc -f " + std::string(reader) + " -t native " + quote(md) + " 2>&1", rc);
        EXPECT_EQ(rc, 0) << native;
        // pandoc's native output names a heading Header, so the word may not appear.
        EXPECT_EQ(native.find("Header"), std::string::npos) << native << test::readFile(md);
    }
}

// Notes keep their levels as the body does: nested lists, in Markdown
// (inside the notes' quote) and in HTML, read back by pandoc with the depth
// of each text.
TEST(OutputFormats, NotesAreNestedListsAsTheBodyIs) {
    // Levels go down to 3 and back up, so both deeper and shallower steps are read back.
    const std::pair<int, std::string> paragraphs[] = {{1, "one"}, {2, "two"}, {3, "three"}, {2, "two again"}, {1, "one again"}};
    auto model = std::make_unique<OutlineModel>();
    model->beginPresentation();
    model->beginSlide(1, false);
    model->beginTextBlock(BlockRole::Title);
    model->beginParagraph(0, TextDirection::LeftToRight);
    // The text goes straight into the paragraph, with no run around it.
    model->text("Title");
    model->endParagraph();
    model->endTextBlock();
    Lines expected = {"0 Title"};
    for (BlockRole role : {BlockRole::Body, BlockRole::Notes}) {
        model->beginTextBlock(role);
        for (const auto& [level, text] : paragraphs) {
            // Notes texts get a prefix so that body lines and notes lines cannot be matched to
            // each other.
            const std::string shown = (role == BlockRole::Notes ? "note " : "") + text;
            model->beginParagraph(level, TextDirection::LeftToRight);
            model->text(shown);
            model->endParagraph();
            // Each expected line is the level and the text, with the title at level 0.
            expected.push_back(std::to_string(level) + " " + shown);
        }
        model->endTextBlock();
    }
    model->endSlide();
    model->endPresentation();
    OpenedPresentation opened(std::move(model), false);
    test::TempDir dir;
    opened.saveAs(dir.path() / "t.md", OutputFormat::Markdown);
    opened.saveAs(dir.path() / "t.html", OutputFormat::Html);
    for (const auto& [reader, file] : {std::pair{"commonmark", "t.md"}, {"gfm", "t.md"}, {"html", "t.html"}}) {
        SCOPED_TRACE(reader);
        int rc = 0;
        // With SW_BLOCKS_DEPTH=1 the output must carry each text's depth as the expected lines do,
        // so flattened lists would fail here.
        const std::string out = test::runCommand("SW_BLOCKS_DEPTH=1 " + pandocBlocksCommand(reader, dir.path() / file) + " 2>&1", rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(splitLines(out), expected) << test::readFile(dir.path() / file);
    }
}

// The extension is compared in lower case, so .PPTX counts too.
bool isPresentationName(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ppt" || ext == ".pptx" || ext == ".pptm";
}

// Every deck of the sample corpus that converts, with its notes, in every
// format: each format's reader finds the texts pandoc finds in the RTF.
TEST(OutputFormats, TheCorpusReadsBackAsItsRtf) {
    const fs::path corpus = test::sourceDir() / ".." / "shared" / "corpus";
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(corpus))
        if (e.is_regular_file() && isPresentationName(e.path())) files.push_back(e.path());
    // Sorted so that the stem numbers, and with them the failures, come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());

    test::TempDir out;
    std::vector<std::pair<fs::path, std::string>> decks;  // output stem, corpus name
    ReadOptions withNotes;
    withNotes.notes = true;
    for (const fs::path& file : files) {
        std::unique_ptr<OpenedPresentation> opened;
        try {
            opened = openPresentation(file, withNotes);
        } catch (const EngineError&) {
            continue;  // the corpus test checks that these fail clearly
        }
        // Each stem is the deck's index in decks, which is how tidy's lines are traced back below.
        const fs::path stem = out.path() / std::to_string(decks.size());
        opened->saveAs(stem.string() + ".rtf", OutputFormat::Rtf);
        opened->saveAs(stem.string() + ".md", OutputFormat::Markdown);
        opened->saveAs(stem.string() + ".html", OutputFormat::Html);
        opened->saveAs(stem.string() + ".txt", OutputFormat::Text);
        opened->saveAs(stem.string() + ".json", OutputFormat::Json);
        decks.emplace_back(stem, fs::relative(file, corpus).string());
    }
    // A corpus of 100 decks or fewer fails the test rather than letting it pass quietly.
    ASSERT_GT(decks.size(), 100u);

    // One pandoc reads every document of the three formats it reads, and
    // one Python every JSON file: starting a reader per file would take
    // longer than the reading.
    std::ofstream pandocJobs(out.path() / "pandoc-jobs"), jsonJobs(out.path() / "json-jobs");
    for (const auto& [stem, name] : decks) {
        const std::string s = stem.string();
        // One job per line, tab-separated: the reader, the input and the file the blocks are
        // written to. Markdown is read both as CommonMark and as GitHub's.
        pandocJobs << "rtf\t" << s << ".rtf\t" << s << ".rtf.blocks\n"
                   << "commonmark_x-smart\t" << s << ".md\t" << s << ".md.blocks\n"
                   << "gfm\t" << s << ".md\t" << s << ".gfm.blocks\n"
                   << "html\t" << s << ".html\t" << s << ".html.blocks\n";
        jsonJobs << s << ".json\t" << s << ".json.blocks\n";
    }
    pandocJobs.close();
    jsonJobs.close();
    int rc = 0;
    // pandoc runs in the background on the job list named by SW_BLOCKS_LIST, with its file
    // arguments unused, while Python reads the JSON jobs. The exit status is the bitwise or of
    // both, so either failing fails the test.
    const std::string ran = test::runCommand(
        "SW_BLOCKS_LIST=" + quote(out.path() / "pandoc-jobs") + " " + pandocBlocksCommand("markdown", "/dev/null") +
            " 2>&1 & reader=$!; /usr/bin/python3 " + quote(source("tests/presentation/json_texts.py")) + " " +
            quote(source("data/slidewright-outline.schema.json")) + " --list " + quote(out.path() / "json-jobs") +
            " 2>&1; json=$?; wait $reader; exit $(( $? | json ))",
        rc);
    EXPECT_EQ(rc, 0) << ran;

    // tidy finds nothing to warn of in any page: no element without text,
    // the deck's language or no lang attribute at all.
    const std::string tidy = test::runCommand("cd " + quote(out.path()) +
                                                  " && for f in *.html; do timeout -k 5 60 tidy -q -e \"$f\" 2>&1 | "
                                                  "sed \"s|^|$f: |\"; done",
                                              rc);
    // tidy must be silent, so every line it gave, prefixed with its file's name, is a failure.
    for (const std::string& line : splitLines(tidy)) {
        // stoul reads the leading digits, the stem, of a line such as "12.html: ...".
        const std::size_t deck = std::stoul(line);  // "12.html: line 9 column 1 - Warning: ..."
        ADD_FAILURE() << "tidy on the HTML of " << (deck < decks.size() ? decks[deck].second : "?") << ": "
                      << line.substr(line.find(' ') + 1);
    }

    // Counts, for each other format in the order of others, the decks whose texts match the RTF
    // exactly.
    int same[5] = {};
    for (const auto& [stem, name] : decks) {
        SCOPED_TRACE(name);
        const std::string s = stem.string();
        const Lines rtf = splitLines(test::readFile(s + ".rtf.blocks"));
        const std::pair<const char*, Lines> others[] = {
            {"Markdown (CommonMark)", splitLines(test::readFile(s + ".md.blocks"))},
            {"Markdown (GitHub)", splitLines(test::readFile(s + ".gfm.blocks"))},
            {"HTML", splitLines(test::readFile(s + ".html.blocks"))},
            {"plain text", textFormatBlocks(test::readFile(s + ".txt"))},
            {"JSON", splitLines(test::readFile(s + ".json.blocks"))},
        };
        for (std::size_t k = 0; k < std::size(others); ++k) {
            const auto& [format, lines] = others[k];
            if (lines == rtf) {
                ++same[k];
                continue;
            }
            // Finds the first text where the two lists part, to report that text from each side,
            // or "(end)" when one list ran out.
            std::size_t at = 0;
            while (at < rtf.size() && at < lines.size() && rtf[at] == lines[at]) ++at;
            ADD_FAILURE() << format << " differs from the RTF at text " << at + 1 << ": RTF \""
                          << (at < rtf.size() ? rtf[at] : "(end)") << "\", " << format << " \""
                          << (at < lines.size() ? lines[at] : "(end)") << "\"";
        }
    }
    // A summary line for the log, printed whether or not the test passed.
    std::cout << "[ note ] " << decks.size() << " decks; the same texts as the RTF: Markdown " << same[0]
              << " (GitHub's reader " << same[1] << "), HTML " << same[2] << ", plain text " << same[3] << ", JSON "
              << same[4] << "\n";
}

}  // namespace
}  // namespace sw::pres
