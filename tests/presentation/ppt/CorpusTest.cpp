// Every .ppt/.pps/.pot of the shared corpus reads, or fails with one of the
// reader's clear errors; what the manifest states about a file is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "TempDir.h"
#include "presentation/ByteSource.h"
#include "presentation/EngineError.h"
#include "presentation/TraceSink.h"
#include "presentation/ppt/CompoundFile.h"
#include "presentation/ppt/PersistDirectory.h"
#include "presentation/ppt/PptReader.h"
#include "presentation/ppt/RecordReader.h"

namespace {

namespace fs = std::filesystem;
using sw::pres::ErrorKind;

// The corpus is found relative to the test source tree, as a sibling "shared" folder beside it.
fs::path corpusDir() { return sw::test::sourceDir() / ".." / "shared" / "corpus"; }

// What the manifest says about one file; both fields are empty for a file the manifest does not
// list.
struct Manifest {
    std::string slides;  // expected slide count, may be empty
    std::string note;
};

// Reads the tab-separated manifest keyed by its first column, the file's path relative to the
// corpus. Column 8 is the slide count and column 12, when present, the note. A row of 10 columns
// keeps its slide count with an empty note, and a row under 9 columns is skipped. A later row for
// the same path replaces an earlier one. A missing file gives an empty map.
std::map<std::string, Manifest> readManifest(const fs::path& file) {
    std::map<std::string, Manifest> out;
    std::ifstream in(file);
    std::string line;
    // The first line is a header and is never taken as a file.
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(col);
        if (cols.size() < 9) continue;
        out[cols[0]] = {cols[8], cols.size() > 12 ? cols[12] : ""};
    }
    return out;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// An independent look for title text: walks every record of the current
// persist objects (superseded saves hold stale text) and counts non-empty
// text atoms after a TextHeaderAtom of type title or centred title, leaving
// out masters and their prompt text. A file with such text must give text.
int countTitleTexts(std::span<const std::uint8_t> bytes, std::uint64_t base, int depth) {
    int count = 0;
    // 99 is no header type, so a text atom counts only after a title-type header in the same
    // container; each recursive call starts over.
    std::uint32_t lastType = 99;  // a text block never spans containers
    try {
        sw::pres::ppt::RecordReader records(bytes, base, depth);
        while (auto rec = records.next()) {
            if (rec->isContainer()) {
                // Each nested container is scanned with its own lastType; containers of type
                // 0x03F8 are skipped.
                if (rec->type != 0x03F8) count += countTitleTexts(rec->body, rec->bodyOffset(), depth + 1);  // not masters
            } else if (rec->type == 0x0F9F && rec->body.size() >= 4) {
                // The header's first body byte is its text type; any header replaces the previous
                // one, so a non-title header stops the counting.
                lastType = rec->body[0];
            } else if ((rec->type == 0x0FA0 || rec->type == 0x0FA8) && (lastType == 0 || lastType == 6) && rec->body.size() > 2) {
                // A 0x0FA0 body is read two bytes per character, keeping the low byte, which is
                // enough to find the ASCII prompt "Click to edit".
                const bool wide = rec->type == 0x0FA0;
                std::string ascii;
                for (std::size_t i = 0; i < rec->body.size(); i += wide ? 2 : 1) ascii += static_cast<char>(rec->body[i]);
                if (!contains(ascii, "Click to edit")) ++count;
                // One title header counts at most one text atom.
                lastType = 99;
            }
        }
    } catch (const std::exception&) {
        // The rest of a broken container is not looked at.
    }
    // A throw inside a nested call is caught there, so the count so far from the outer container
    // is kept.
    return count;
}

// Any failure to open or parse the file gives 0, as does a file without both streams.
int titleTextsIn(const fs::path& file) {
    try {
        auto source = sw::pres::openFileSource(file);
        sw::pres::ppt::CompoundFile cf(*source);
        auto doc = cf.read({"PowerPoint Document"}, sw::pres::ppt::CompoundFile::maxFileSize);
        auto user = cf.read({"Current User"}, 4096);
        if (!doc || !user || user->size() < 20) return 0;
        // Four bytes from offset 16 of the Current User stream, little-endian, name the edit whose
        // persist directory is loaded.
        const std::uint32_t edit = (*user)[16] | ((*user)[17] << 8) | ((*user)[18] << 16) | (std::uint32_t{(*user)[19]} << 24);
        auto dir = sw::pres::ppt::PersistDirectory::load(*doc, edit);
        int count = 0;
        for (const auto& [id, offset] : dir.offsets()) {
            // Offsets past the end of the document stream are skipped rather than read.
            if (offset >= doc->size()) continue;
            auto rec = sw::pres::ppt::RecordReader::at(*doc, offset);
            if (rec.isContainer() && rec.type != 0x03F8) count += countTitleTexts(rec.body, rec.bodyOffset(), 1);
        }
        return count;
    } catch (const std::exception&) {
        return 0;
    }
}

TEST(PptCorpus, EveryFileReadsOrFailsClearly) {
    const fs::path dir = corpusDir();
    // Without the corpus the test is skipped, not failed.
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir << " (the shared corpus folder is absent)";
    const auto manifest = readManifest(dir / "MANIFEST.tsv");

    int files = 0, read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        // Extensions are lower-cased, so "DECK.PPT" is matched too.
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".ppt" && ext != ".pps" && ext != ".pot") continue;
        ++files;
        // The generic form uses forward slashes on every platform, matching the manifest's keys.
        const std::string rel = fs::relative(entry.path(), dir).generic_string();
        SCOPED_TRACE(rel);
        const auto it = manifest.find(rel);
        // An unlisted file gets empty facts, so it may read but may fail only with an error kind
        // that needs no note, and no such kind exists.
        const Manifest facts = it == manifest.end() ? Manifest{} : it->second;

        auto source = sw::pres::openFileSource(entry.path());
        sw::pres::CountingSink sink;
        try {
            sw::pres::readPpt(*source, sink);
            ++read;
            // A successful read contradicts a note saying the file is encrypted or from an old
            // version.
            EXPECT_FALSE(contains(facts.note, "encrypted binary ppt") || contains(facts.note, "password"))
                << "an encrypted file read";
            EXPECT_FALSE(contains(facts.note, "old PowerPoint version")) << "an old-format file read";
            const bool fuzzed = contains(facts.note, "fuzzer-found");
            // Counts are compared as text: a manifest value "12" matches 12 slides, but " 12" or
            // "012" does not. Fuzzer-found files are exempt.
            if (!facts.slides.empty() && !fuzzed) {
                EXPECT_EQ(std::to_string(sink.slides), facts.slides);
            }
            // Slides without any text are cross-checked by the independent title scan, which must
            // find none.
            if (sink.slides > 0 && sink.textBytes == 0) {
                EXPECT_EQ(titleTextsIn(entry.path()), 0) << "the file has title text, but none came out";
            }
        } catch (const sw::pres::EngineError& e) {
            const std::string msg = e.what();
            // rfind at position 0 tests for a prefix: every message must begin with the source's
            // name in quotes and a space.
            EXPECT_EQ(msg.rfind("\"" + source->name() + "\" ", 0), 0u) << msg;
            switch (e.kind()) {
            case ErrorKind::Encrypted:
                EXPECT_TRUE(contains(facts.note, "encrypted") || contains(facts.note, "password")) << msg;
                break;
            case ErrorKind::Unsupported:
                EXPECT_TRUE(contains(facts.note, "old PowerPoint version")) << msg;
                break;
            case ErrorKind::Damaged:
            case ErrorKind::NotAPresentation:
                // Only files their origin calls broken may fail this way.
                EXPECT_TRUE(contains(facts.note, "fuzzer-found") || contains(facts.note, "damaged") ||
                            contains(facts.note, "corrupt"))
                    << msg;
                break;
            default:
                // Any other kind, such as TooLarge, fails the test for a corpus file.
                ADD_FAILURE() << "unexpected error kind: " << msg;
            }
        }
    }
    std::cout << "[ corpus ] " << files << " binary presentations, " << read << " read\n";
    // An empty or misplaced corpus folder would otherwise pass.
    EXPECT_GT(files, 0);
}

// What of everything read is the outline: forwards all but Shape blocks,
// tables and the language (which the shapes' text may tip) to a trace, and
// counts what it held back.
class OutlinePart final : public sw::pres::OutlineSink {
public:
    sw::pres::TraceSink trace;
    // Counts of the Shape blocks and tables withheld from the trace.
    int shapes = 0, tables = 0;
    void beginPresentation() override { trace.beginPresentation(); }
    void endPresentation() override { trace.endPresentation(); }
    void beginSlide(int n, bool h) override { trace.beginSlide(n, h); }
    void endSlide() override { trace.endSlide(); }
    void beginTextBlock(sw::pres::BlockRole r) override {
        // The counter is raised before the forwarding check, so the Shape block's own begin is
        // swallowed as well.
        if (r == sw::pres::BlockRole::Shape) ++shapes, ++held_;
        if (!held_) trace.beginTextBlock(r);
    }
    // While anything is held, an end only lowers the count; otherwise it reaches the trace.
    void endTextBlock() override { held_ ? void(--held_) : trace.endTextBlock(); }
    void beginParagraph(int l, sw::pres::TextDirection d) override { if (!held_) trace.beginParagraph(l, d); }
    void endParagraph() override { if (!held_) trace.endParagraph(); }
    void beginRun(const sw::pres::CharFormat& f) override { if (!held_) trace.beginRun(f); }
    void endRun() override { if (!held_) trace.endRun(); }
    void text(std::string_view s) override { if (!held_) trace.text(s); }
    void tab() override { if (!held_) trace.tab(); }
    void lineBreak() override { if (!held_) trace.lineBreak(); }
    // Dropped in every case, so the two traces compared below never differ by language.
    void language(std::string_view) override {}
    // Everything inside a table is withheld until its end.
    void beginTable(int, bool) override { ++tables, ++held_; }
    void endTable() override { --held_; }

private:
    // Depth of withheld blocks and tables; while above zero, no call reaches the trace.
    int held_ = 0;
};

// Gives the kind of an EngineError, or nullopt on success; other exceptions propagate and fail the
// test.
std::optional<ErrorKind> readInto(const fs::path& file, sw::pres::OutlineSink& sink, const sw::pres::ReadOptions& options) {
    try {
        auto source = sw::pres::openFileSource(file);
        sw::pres::readPpt(*source, sink, options);
        return std::nullopt;
    } catch (const sw::pres::EngineError& e) {
        return e.kind();
    }
}

TEST(PptCorpus, EverythingReadsWhereTheOutlineReadsAndKeepsTheOutline) {
    const fs::path dir = corpusDir();
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir << " (the shared corpus folder is absent)";
    int files = 0, shapes = 0, tables = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".ppt" && ext != ".pps" && ext != ".pot") continue;
        SCOPED_TRACE(fs::relative(entry.path(), dir).generic_string());
        OutlinePart outline, all;
        const auto outlineFailure = readInto(entry.path(), outline, {});
        // The same file is read a second time asking for all content, into a fresh sink.
        const auto allFailure = readInto(entry.path(), all, {.content = sw::pres::Content::All});
        // Asking for more content must not change whether, or how, a file fails.
        EXPECT_EQ(allFailure, outlineFailure);
        // Only files that both reads accept are counted and compared.
        if (outlineFailure || allFailure) continue;
        ++files;
        // The default read must produce no shapes or tables at all.
        EXPECT_EQ(outline.shapes + outline.tables, 0);
        // With shapes, tables and language withheld, the full read's trace must equal the outline
        // read's.
        EXPECT_EQ(all.trace.str(), outline.trace.str());
        shapes += all.shapes;
        tables += all.tables;
    }
    std::cout << "[ corpus ] " << files << " binary presentations read whole: " << shapes << " shapes, " << tables
              << " tables\n";
}

}  // namespace
