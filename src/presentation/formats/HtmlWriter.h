#pragma once
#include <string>
#include <string_view>

#include "presentation/formats/SlideCollector.h"

namespace sw::pres {

// A paragraph as `element` with `attributes` (each with its leading blank),
// its direction and its first run's style, its runs' formatting inside.
void appendHtmlParagraph(std::string& out, const OutlineParagraph& paragraph, const char* element,
                         std::string_view attributes = {});

// A table as <table>: a row a line, the header row (when the table has one)
// of <th> cells in a <thead> (in the <tbody> when one of its cells reaches
// below it, which a row group cannot hold), merged cells with rowspan and colspan and no
// element for the positions they cover. A cell's only paragraph is the
// cell's content, several are a <p> each; paragraphs that show nothing are
// left out. No blank line inside: Markdown takes it as one HTML block.
void appendHtmlTable(std::string& out, const OutlineTable& table);

// The outline as one HTML5 document (UTF-8): the first slide's title (else
// the file's name) as its title; each slide a <section id="slide-N"> with
// its title as <h1> and its body as nested <ul> lists at the paragraphs'
// real levels; runs as <b>, <i>, <u>, <s>, <sup>, <sub>, with a style for
// the font, size and colour where they differ from the paragraph's first
// run (whose own go on the paragraph); notes in <aside class="notes">,
// nested as the body is. Right-to-left paragraphs have dir="rtl", the page
// the presentation's language as its lang (no lang when there is none);
// paragraphs, and the elements of runs, that would show no text are left
// out. No scripts and nothing from elsewhere. After the body, in reading
// order: a shape's paragraphs as a <div class="shape"> holding nested lists
// as the body's, a table as appendHtmlTable writes it.
class HtmlWriter final : public SlideCollector {
public:
    HtmlWriter(std::string& out, std::string fileName) : out_(out), fileName_(std::move(fileName)) {}
    void endPresentation() override;

protected:
    void writeSlide(const OutlineSlide& slide) override;

private:
    void appendParagraph(const OutlineParagraph& paragraph, const char* element);
    void appendList(const std::vector<OutlineParagraph>& paragraphs);
    std::string& out_;
    std::string fileName_;
    std::string title_;  // of the first slide
    std::string body_;
    bool first_ = true;
};

}  // namespace sw::pres
