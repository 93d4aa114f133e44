#include "presentation/formats/SlideCollector.h"

namespace sw::pres {

bool OutlineParagraph::empty() const {
    for (const OutlineRun& r : runs)
        if (!r.text.empty()) return false;
    return true;
}

void SlideCollector::beginSlide(int number, bool hidden) {
    slide_ = OutlineSlide{};
    slide_.number = number;
    slide_.hidden = hidden;
    paragraph_ = nullptr;
    titleStarted_ = false;
    inRun_ = false;
}

void SlideCollector::endSlide() {
    paragraph_ = nullptr;
    writeSlide(slide_);
}

void SlideCollector::beginTextBlock(BlockRole role) { role_ = role; }

void SlideCollector::beginParagraph(int level) {
    inRun_ = false;
    if (role_ == BlockRole::Notes) {
        slide_.notes.push_back({std::max(level, 1), {}});
        paragraph_ = &slide_.notes.back();
        return;
    }
    if (role_ == BlockRole::Title && slide_.body.empty()) {
        // Title paragraphs before any body text make one heading.
        if (titleStarted_) slide_.title.runs.push_back({CharFormat{}, "\n"});
        titleStarted_ = true;
        paragraph_ = &slide_.title;
        paragraph_->level = 0;
        return;
    }
    slide_.body.push_back({role_ == BlockRole::Title ? 1 : std::max(level, 1), {}});
    paragraph_ = &slide_.body.back();
}

void SlideCollector::beginRun(const CharFormat& format) {
    if (!paragraph_) beginParagraph(1);
    paragraph_->runs.push_back({format, {}});
    inRun_ = true;
}

OutlineRun& SlideCollector::run() {
    if (!paragraph_) beginParagraph(1);
    if (!inRun_ || paragraph_->runs.empty()) {
        paragraph_->runs.push_back({CharFormat{}, {}});
        inRun_ = true;
    }
    return paragraph_->runs.back();
}

void SlideCollector::text(std::string_view utf8) { run().text += utf8; }
void SlideCollector::tab() { run().text += '\t'; }
void SlideCollector::lineBreak() { run().text += '\n'; }

}  // namespace sw::pres
