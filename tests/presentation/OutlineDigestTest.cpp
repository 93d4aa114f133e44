// The outline of every deck of the shared corpus, in every format, with and
// without speaker notes, stays byte for byte what it was: each output's
// digest is held against a stored list (OutlineDigests.tsv). Asking for the
// outline (Content=outline) and asking for nothing give the same bytes.
//
// When a change to the outline is meant, the list is made anew by running
// the test with SW_WRITE_DIGESTS=tests/presentation/OutlineDigests.tsv in
// its environment, and the difference is reviewed like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "presentation/EngineError.h"
#include "presentation/PresentationEngine.h"

namespace fs = std::filesystem;
namespace test = sw::test;
using sw::pres::OutputFormat;

namespace {

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return h;
}

// The output with the deck's own path (which the JSON holds) put as "SOURCE",
// so that the digest does not depend on where the corpus lies.
std::string withoutPath(std::string text, const std::string& path) {
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + 6))
        text.replace(at, path.size(), "SOURCE");
    return text;
}

struct Format {
    OutputFormat format;
    const char* name;
};
constexpr Format kFormats[] = {{OutputFormat::Rtf, "rtf"},   {OutputFormat::Markdown, "md"}, {OutputFormat::Html, "html"},
                               {OutputFormat::Text, "txt"},  {OutputFormat::Json, "json"}};

}  // namespace

TEST(OutlineDigests, TheOutlineOfEveryCorpusDeckStaysByteForByte) {
    const fs::path corpus = test::sourceDir() / ".." / "shared" / "corpus";
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus << ": the digest test is skipped";
    const fs::path stored = test::sourceDir() / "tests" / "presentation" / "OutlineDigests.tsv";
    const char* writeTo = std::getenv("SW_WRITE_DIGESTS");

    std::map<std::string, std::string> expected;  // "deck<TAB>format<TAB>notes" -> digest
    if (!writeTo) {
        std::ifstream in(stored);
        ASSERT_TRUE(in) << "no digest list at " << stored;
        for (std::string line; std::getline(in, line);) {
            const auto cut = line.rfind('\t');
            if (cut != std::string::npos) expected[line.substr(0, cut)] = line.substr(cut + 1);
        }
    }

    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(corpus)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (e.is_regular_file() && (ext == ".ppt" || ext == ".pptx" || ext == ".pptm")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    test::TempDir out;
    std::ostringstream written;
    std::size_t checked = 0;
    for (const auto& file : files) {
        const std::string rel = fs::relative(file, corpus).string();
        for (const bool notes : {false, true}) {
            sw::pres::ReadOptions options;
            options.notes = notes;
            std::unique_ptr<sw::pres::OpenedPresentation> opened, asked;
            try {
                opened = sw::pres::openPresentation(file, options);
                options.content = sw::pres::Content::Outline;
                asked = sw::pres::openPresentation(file, options);
            } catch (const sw::pres::EngineError&) {
                continue;  // a deck that does not convert has no outline to keep
            }
            for (const Format& f : kFormats) {
                const fs::path target = out.path() / (std::string("out.") + f.name);
                opened->saveAs(target, f.format);
                const std::string bytes = withoutPath(test::readFile(target), file.string());
                asked->saveAs(target, f.format);
                EXPECT_EQ(withoutPath(test::readFile(target), file.string()), bytes) << rel << " " << f.name;
                const std::string key = rel + "\t" + f.name + "\t" + (notes ? "notes" : "-");
                const std::string digest = std::to_string(bytes.size()) + ":" + std::to_string(fnv1a(bytes));
                if (writeTo) {
                    written << key << '\t' << digest << '\n';
                    continue;
                }
                const auto it = expected.find(key);
                ASSERT_NE(it, expected.end()) << key << " is not in the list";
                EXPECT_EQ(it->second, digest) << key << " differs from its stored output";
                ++checked;
            }
        }
    }
    if (writeTo) {
        std::ofstream(writeTo) << written.str();
        GTEST_SKIP() << "wrote the digests to " << writeTo;
    }
    EXPECT_EQ(checked, expected.size()) << "decks of the list were not converted";
}
