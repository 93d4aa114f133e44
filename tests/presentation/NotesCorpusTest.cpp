// Speaker notes of real decks of the shared corpus: known notes texts, the
// same notes from a deck's .ppt and .pptx copies, and an outline that the
// notes leave as it is. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TempDir.h"
#include "presentation/PresentationEngine.h"

namespace sw::pres {
namespace {

namespace fs = std::filesystem;

// The outline's text and, apart, each slide's notes as "level: text" lines
// (tabs "\t", line breaks "\n"); the formats of the notes runs that are bold.
class NotesSink final : public OutlineSink {
public:
    // Every event outside a notes block, with one line for each slide start.
    std::string outline;
    // Maps a slide number to the text of its notes blocks; an entry exists only for a slide where
    // a notes paragraph began.
    std::map<int, std::string> notes;
    // Each text piece given inside notes while the run is bold; as a set, repeats collapse.
    std::set<std::string> boldNotes;

    void beginPresentation() override {}
    void endPresentation() override {}
    // Later paragraphs are filed under this number, and the outline gets a "slide N" line, with "
    // hidden" for hidden slides.
    void beginSlide(int number, bool hidden) override {
        slide_ = number;
        outline += "slide " + std::to_string(number) + (hidden ? " hidden\n" : "\n");
    }
    void endSlide() override {}
    void beginTextBlock(BlockRole role) override {
        // Every notes block is counted, so a slide whose notes come in two blocks shows up in the
        // test's one-block check.
        inNotes_ = role == BlockRole::Notes;
        if (inNotes_) ++notesBlocks_[slide_];
    }
    // Cleared at each block's end so that the text of later blocks goes to the outline.
    void endTextBlock() override { inNotes_ = false; }
    void beginParagraph(int level, TextDirection) override { out() += std::to_string(level) + ": "; }
    void endParagraph() override { out() += '\n'; }
    void beginRun(const CharFormat& f) override { bold_ = f.bold; }
    void endRun() override {}
    void text(std::string_view s) override {
        out() += s;
        if (inNotes_ && bold_) boldNotes.insert(std::string(s));
    }
    // Written as a backslash and a letter, so a tab or break inside a paragraph is never taken for
    // the real newline that ends it.
    void tab() override { out() += "\\t"; }
    void lineBreak() override { out() += "\\n"; }
    void language(std::string_view) override {}

    // count() is checked first because at() would throw for a slide with no notes block.
    int notesBlocksOf(int slide) const { return notesBlocks_.count(slide) ? notesBlocks_.at(slide) : 0; }

private:
    // Picks the stream of the current block; indexing notes creates the slide's entry on first
    // use.
    std::string& out() { return inNotes_ ? notes[slide_] : outline; }
    int slide_ = 0;
    bool inNotes_ = false;
    bool bold_ = false;
    std::map<int, int> notesBlocks_;
};

// The corpus lies beside the source tree, in shared/corpus.
fs::path corpusDir() { return test::sourceDir() / ".." / "shared" / "corpus"; }

// Opens the deck with or without notes and replays the whole outline into a fresh sink.
NotesSink read(const fs::path& file, bool notes) {
    NotesSink sink;
    openPresentation(file, ReadOptions{.notes = notes})->replay(sink);
    return sink;
}

struct Deck {
    const char* file;
    int slidesWithNotes;
    int slide;          // a slide whose notes are pinned
    std::string notes;  // its notes, exactly
};

class NotesCorpus : public testing::TestWithParam<Deck> {};

TEST_P(NotesCorpus, NotesAreReadAsTheDeckHoldsThemAndLeaveTheOutlineAsItIs) {
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    const Deck& d = GetParam();
    const NotesSink on = read(corpus / d.file, true);
    const NotesSink off = read(corpus / d.file, false);
    // With notes read, the number of slides with notes must match the deck's.
    EXPECT_EQ(on.notes.size(), static_cast<std::size_t>(d.slidesWithNotes));
    ASSERT_TRUE(on.notes.count(d.slide)) << "slide " << d.slide << " has no notes";
    EXPECT_EQ(on.notes.at(d.slide), d.notes);
    // Only slides that have notes are visited, and each must have exactly one notes block.
    for (const auto& [slide, text] : on.notes) EXPECT_EQ(on.notesBlocksOf(slide), 1) << "slide " << slide;
    // With notes off, no notes block may reach the sink at all.
    EXPECT_TRUE(off.notes.empty());
    // The outline must be the same whether notes are read or not.
    EXPECT_EQ(on.outline, off.outline);
}

// The texts as the notes parts and records hold them (read with unzip and a
// record dump of the notes containers).
INSTANTIATE_TEST_SUITE_P(
    Decks, NotesCorpus,
    testing::Values(
        Deck{"poi/SampleShow.ppt", 2, 2, "1: These are the notes of the 2nd slide\n1: THIS LINE IS BOLD\n"},
        Deck{"poi/SampleShow.pptx", 2, 2, "1: These are the notes of the 2nd slide\n1: THIS LINE IS BOLD\n"},
        Deck{"poi/basic_test_ppt_file.ppt", 2, 2, "1: These are the notes on page two, again lacking formatting\n"},
        Deck{"poi/23884_defense_FINAL_OOimport_edit.ppt", 12, 2,
             "1: We can navigate using GPS. Why is LAAS necessary to land airplanes?\n"
             "1:  Stand-alone GPS accuracy ~ 10 m (S/A off).\n"
             "1:  For aircraft autoland, 10m is OK laterally, but not vertically.\n"
             "1:  Dominant error sources are iono and tropo. LAAS/ DGPS corrects both ==> typical accuracy better "
             "than about ~1 m (S/A on or off).\n"
             "1: \n"},
        Deck{"poi/2411-Performance_Up.pptx", 8, 1, "1: Hello crowd, welcome. Introduce self.\n"},
        Deck{"python-pptx/sld-notes.pptx", 1, 1, "1: Notes\n"}),
    [](const testing::TestParamInfo<Deck>& info) { return "Deck" + std::to_string(info.index); });

TEST(NotesCorpusFormats, ADecksPptAndPptxCopiesGiveTheSameNotes) {
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    // Deck stems without an extension; each is read as .ppt and as .pptx.
    for (const char* deck : {"poi/customGeo", "poi/SampleShow"}) {
        SCOPED_TRACE(deck);
        const NotesSink ppt = read(corpus / (std::string(deck) + ".ppt"), true);
        const NotesSink pptx = read(corpus / (std::string(deck) + ".pptx"), true);
        EXPECT_EQ(ppt.notes, pptx.notes);
        // Bold pieces are compared as sets, so only which texts are bold must agree, not how often
        // they appear.
        EXPECT_EQ(ppt.boldNotes, pptx.boldNotes);
    }
    const NotesSink geo = read(corpus / "poi/customGeo.ppt", true);
    EXPECT_EQ(geo.notes.size(), 32u);
    EXPECT_EQ(geo.notes.at(3),
              "1: One of the guiding factors behind adopting the new standards were the studies that showed that our "
              "students were not College and Career Ready after graduating from high school.  This particular study "
              "is based on ACT benchmarks. It shows the percent of 11th grade students ready for college. \n");
    // That deck's notes must hold exactly one bold piece.
    EXPECT_EQ(read(corpus / "poi/SampleShow.ppt", true).boldNotes, std::set<std::string>{"THIS LINE IS BOLD"});
}

}  // namespace
}  // namespace sw::pres
