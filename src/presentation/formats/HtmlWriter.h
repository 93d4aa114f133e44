#pragma once
#include <string>

#include "presentation/formats/SlideCollector.h"

namespace sw::pres {

// The outline as one HTML5 document (UTF-8): the first slide's title (else
// the file's name) as its title; each slide a <section id="slide-N"> with
// its title as <h1> and its body as nested <ul> lists at the paragraphs'
// real levels; runs as <b>, <i>, <u>, <s>, <sup>, <sub>, with a style for
// the font, size and colour where they differ from the paragraph's first
// run (whose own go on the paragraph); notes in <aside class="notes">,
// nested as the body is. Right-to-left paragraphs have dir="rtl", the page
// the presentation's language as its lang (no lang when there is none);
// paragraphs, and the elements of runs, that would show no text are left
// out. No scripts and nothing from elsewhere.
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
