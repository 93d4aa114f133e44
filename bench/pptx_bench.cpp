// Engine speed against its lower bound, speed as decks grow in slides and in
// distinct run formats, and peak memory on a deck of images, on decks whose
// parts are too large or lie about their sizes and on a deck that lists one
// slide 20,000 times.
//
// The lower bound opens the same zip and inflates exactly the parts the
// engine reads (package and part relationships, presentation, slides,
// layout, master, theme) without parsing them; the engine's benchmarks
// report their CPU time relative to it ("x_inflate", target: below 2).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <time.h>

#include <cinttypes>
#include <cstring>
#include <functional>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>

#include "CpuClock.h"
#include "PptxBuilder.h"
#include "TempDir.h"
#include "platform/Process.h"
#include "presentation/PresentationEngine.h"
#include "presentation/rtf/RtfWriter.h"

namespace {

using namespace sw::test;
using sw::bench::cpuSeconds;
using sw::bench::secondsPerRun;

std::string slideShapes(int n) {
    std::string body;
    for (int p = 0; p < 6; ++p)
        body += para(run("Point " + std::to_string(p) + " of slide " + std::to_string(n), p % 2 ? "b=\"1\"" : "",
                         "<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr></a:solidFill>") +
                         run(" with more words in a second run and a field ", "i=\"1\" sz=\"2000\"") +
                         "<a:fld type=\"slidenum\"><a:t>" + std::to_string(n) + "</a:t></a:fld>",
                     p % 3);
    return placeholder("type=\"title\"", para(run("Slide title number " + std::to_string(n), "sz=\"4000\""))) +
           placeholder("idx=\"1\"", body) + textBox(para(run("a text box that is not outline")));
}

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::string s(n, '\0');
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint64_t v = rng();
        std::memcpy(&s[i], &v, 8);
    }
    return s;
}

// A deck written once per process into a temporary folder.
struct Deck {
    TempDir dir;
    std::filesystem::path file;
    std::vector<std::string> partsRead;  // what the engine inflates
    Deck(int slides, int images, std::size_t imageBytes) {
        PptxBuilder b;
        b.setMasterTextStyles("<p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\"><a:latin typeface=\"+mj-lt\"/>"
                              "</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle><a:lvl1pPr><a:defRPr sz=\"2800\">"
                              "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:defRPr></a:lvl1pPr></p:bodyStyle>");
        for (int i = 1; i <= slides; ++i) b.addSlide(slideShapes(i));
        for (int i = 0; i < images; ++i) b.addImage(1 + i % slides, randomBytes(imageBytes, static_cast<unsigned>(i)));
        auto parts = b.parts();
        file = dir.path() / "deck.pptx";
        PptxBuilder::zipToFile(parts, file);
        for (const auto& [name, data] : parts)
            if (!name.starts_with("ppt/media/") && name != "[Content_Types].xml") partsRead.push_back(name);
    }
};

const Deck& typical() {
    static Deck d(20, 4, 300 * 1024);
    return d;
}
const Deck& large() {
    static Deck d(500, 0, 0);
    return d;
}

void inflateParts(const Deck& deck) {
    int error = 0;
    zip_t* z = zip_open(deck.file.c_str(), ZIP_RDONLY, &error);
    std::string buf;
    for (const auto& name : deck.partsRead) {
        zip_stat_t st;
        zip_stat(z, name.c_str(), 0, &st);
        buf.resize(st.size);
        zip_file_t* f = zip_fopen(z, name.c_str(), 0);
        zip_fread(f, buf.data(), buf.size());
        zip_fclose(f);
        benchmark::DoNotOptimize(buf.data());
    }
    zip_discard(z);
}

// As the engine saves a file: the document is written into a string.
void convertFile(const std::filesystem::path& file) {
    auto opened = sw::pres::openPresentation(file);
    std::string out;
    sw::pres::RtfWriter writer(out);
    opened->replay(writer);
    benchmark::DoNotOptimize(out.size());
}

void convert(const Deck& deck) { convertFile(deck.file); }

void runConvert(benchmark::State& state, const Deck& deck) {
    const double lower = secondsPerRun([&] { inflateParts(deck); });
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        convert(deck);
        total += cpuSeconds() - start;
    }
    state.counters["x_inflate"] = total / static_cast<double>(state.iterations()) / lower;
    state.counters["inflate_cpu_ms"] = lower * 1000;
}

// How a deck names its slide parts.
enum class SlideNaming {
    AsWritten,             // as PowerPoint writes them
    WithoutRelationships,  // slides without a relationships part (no layout)
    InAnotherCase,         // the zip spells the slide parts in another case than the relationships
};

// A deck of `slides` slides of a title, four bullets and a text box (about
// 550 bytes of outline each), its slide parts named as asked.
struct CountDeck {
    TempDir dir;
    std::filesystem::path file;
    CountDeck(int slides, SlideNaming naming) {
        PptxBuilder b;
        for (int i = 1; i <= slides; ++i) {
            const std::string n = std::to_string(i);
            b.addSlide(placeholder("type=\"title\"", para(run("Section " + n, "b=\"1\""))) +
                       placeholder("idx=\"1\"", para(run("First point of " + n + ", ") + run("emphasised", "i=\"1\"")) +
                                                    para(run("A detail with colour", "",
                                                             "<a:solidFill><a:srgbClr val=\"1F4E79\"/></a:solidFill>"),
                                                         1) +
                                                    para(run("Second point, with a longer sentence")) +
                                                    para(run("Another detail"), 1)) +
                       textBox(para(run("Footnote " + n))));
        }
        auto parts = b.parts();
        for (int i = 1; i <= slides; ++i) {
            const std::string name = "slide" + std::to_string(i) + ".xml";
            if (naming == SlideNaming::WithoutRelationships) parts.erase("ppt/slides/_rels/" + name + ".rels");
            if (naming == SlideNaming::InAnotherCase) {
                parts["ppt/slides/S" + name.substr(1)] = std::move(parts["ppt/slides/" + name]);
                parts.erase("ppt/slides/" + name);
            }
        }
        file = dir.path() / "count.pptx";
        PptxBuilder::zipToFile(parts, file);
    }
};

const CountDeck& countDeck(int slides, SlideNaming naming) {
    static std::map<std::pair<int, SlideNaming>, std::unique_ptr<CountDeck>> decks;
    auto& deck = decks[{slides, naming}];
    if (!deck) deck = std::make_unique<CountDeck>(slides, naming);
    return *deck;
}

// Time per slide must not grow with the number of slides, however the deck
// names its parts: a deck of range(0) slides is reported relative to the
// deck of 4,000 named the same way ("x_4k", target: at most range(0) /
// 4,000, that is 10 for 40,000 slides).
void BM_ConvertSlideCount(benchmark::State& state) {
    constexpr int kReference = 4000;
    const int slides = static_cast<int>(state.range(0));
    const auto naming = static_cast<SlideNaming>(state.range(1));
    const CountDeck& deck = countDeck(slides, naming);
    const double reference = secondsPerRun([&] { convertFile(countDeck(kReference, naming).file); });
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        convertFile(deck.file);
        total += cpuSeconds() - start;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    state.counters["x_4k"] = perRun / reference;
    state.counters["cpu_us_per_slide"] = perRun / slides * 1e6;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(deck.file)) / (1 << 20);
}

void BM_ConvertTypicalDeck(benchmark::State& state) { runConvert(state, typical()); }
void BM_ConvertLargeDeck(benchmark::State& state) { runConvert(state, large()); }
void BM_InflateTypicalDeck(benchmark::State& state) {
    for (auto _ : state) inflateParts(typical());
}
void BM_InflateLargeDeck(benchmark::State& state) {
    for (auto _ : state) inflateParts(large());
}

// Peak resident set size (KiB) converting a file, measured in a child
// process, and whether the file converted.
struct Peak {
    long kib = 0;
    int converted = 0;
};

bool measurePeak(const std::filesystem::path& file, Peak& peak) {
    // The tool reports a refused file on standard error; only its figures matter here.
    std::string command = std::string(SW_PEAK_RSS_TOOL) + " '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    const bool read = std::fscanf(pipe, "%ld %d", &peak.kib, &peak.converted) == 2;
    ::pclose(pipe);
    return read;
}

void runPeak(benchmark::State& state, const std::filesystem::path& file) {
    Peak peak;
    for (auto _ : state)
        if (!measurePeak(file, peak)) state.SkipWithError("the peak-memory tool failed");
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    state.counters["peak_rss_MB"] = static_cast<double>(peak.kib) / 1024;
    state.counters["converted"] = peak.converted;
}

// Peak memory converting a 200 MB deck of stored, incompressible images,
// measured in a child process (target: below 64 MB).
void BM_PeakMemoryImageDeck(benchmark::State& state) {
    static Deck deck(20, 100, 2 * 1024 * 1024);
    runPeak(state, deck.file);
}

// A deck of 200 slides holding `runs` one-letter runs in all: either every
// run in a typeface and a colour of its own, or all in one, with markup of
// the same length.
struct RunsDeck {
    TempDir dir;
    std::filesystem::path file;
    RunsDeck(int runs, bool distinct) {
        constexpr int kSlides = 200, kRunsPerParagraph = 10;
        PptxBuilder b;
        int n = 0;
        for (int s = 0; s < kSlides; ++s) {
            std::string paragraphs;
            for (const int end = runs / kSlides * (s + 1); n < end;) {
                std::string content;
                for (int r = 0; r < kRunsPerParagraph && n < end; ++r, ++n) {
                    const int k = distinct ? n : 0;
                    char face[16], colour[8];
                    std::snprintf(face, sizeof face, "Face %06d", k);
                    // 37 is odd: k * 37 differs for every k below 2^24.
                    std::snprintf(colour, sizeof colour, "%06" PRIX32,
                                  static_cast<std::uint32_t>(k) * 37u & 0xFFFFFFu);
                    content += run("w", "", std::string("<a:latin typeface=\"") + face +
                                                "\"/><a:solidFill><a:srgbClr val=\"" + colour +
                                                "\"/></a:solidFill>");
                }
                paragraphs += para(content);
            }
            b.addSlide(placeholder("type=\"title\"", para(run("Slide " + std::to_string(s + 1)))) +
                       placeholder("idx=\"1\"", paragraphs));
        }
        file = dir.path() / "runs.pptx";
        PptxBuilder::zipToFile(b.parts(), file);
    }
};

const RunsDeck& runsDeck(int runs, bool distinct) {
    static std::map<std::pair<int, bool>, std::unique_ptr<RunsDeck>> decks;
    auto& deck = decks[{runs, distinct}];
    if (!deck) deck = std::make_unique<RunsDeck>(runs, distinct);
    return *deck;
}

void BM_ConvertRunsOneFormat(benchmark::State& state) {
    const RunsDeck& deck = runsDeck(static_cast<int>(state.range(0)), false);
    for (auto _ : state) convertFile(deck.file);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(deck.file)) / (1 << 20);
}

// Every run in a font and a colour of its own: the font and colour tables
// and the outline's formats grow with every run. Reported relative to the
// same number of runs in one format ("x_one_format", target: below 2).
void BM_ConvertRunsDistinctFormats(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    const RunsDeck& deck = runsDeck(runs, true);
    const RunsDeck& same = runsDeck(runs, false);
    const double oneFormat = secondsPerRun([&] { convertFile(same.file); });
    double total = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        convertFile(deck.file);
        total += cpuSeconds() - start;
    }
    state.counters["x_one_format"] = total / static_cast<double>(state.iterations()) / oneFormat;
    state.counters["one_format_cpu_ms"] = oneFormat * 1000;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(deck.file)) / (1 << 20);
}

// Writes a package whose slide part is `slideBytes` of well-formed XML (one
// text box after another) while the zip directory declares `declared`
// bytes for it. The part is generated as it is deflated, never held whole.
struct LyingDeck {
    TempDir dir;
    std::filesystem::path file;

    struct Generator {
        std::string head, unit, tail;
        std::uint64_t size = 0, pos = 0;
        char at(std::uint64_t i) const {
            if (i < head.size()) return head[i];
            i -= head.size();
            const std::uint64_t body = size - head.size() - tail.size();
            if (i < body) return unit[i % unit.size()];
            return tail[i - body];
        }
    };

    static zip_int64_t generate(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto* g = static_cast<Generator*>(state);
        switch (cmd) {
        case ZIP_SOURCE_OPEN: g->pos = 0; return 0;
        case ZIP_SOURCE_READ: {
            const std::uint64_t n = std::min<std::uint64_t>(len, g->size - g->pos);
            char* out = static_cast<char*>(data);
            for (std::uint64_t i = 0; i < n; ++i) out[i] = g->at(g->pos + i);
            g->pos += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = g->size;
            st->valid = ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return -1;
        }
    }

    LyingDeck(std::uint64_t slideBytes, std::uint32_t declared) {
        PptxBuilder b;
        b.addSlide(placeholder("type=\"title\"", para(run("A slide without end"))));
        auto parts = b.parts();
        const std::string slideName = "ppt/slides/slide1.xml";
        const std::string& slide = parts[slideName];
        Generator g;
        const std::size_t cut = slide.find("</p:spTree>");
        g.head = slide.substr(0, cut);
        g.tail = slide.substr(cut);
        g.unit = textBox(para(run("More words that go on and on")));
        g.size = g.head.size() + (slideBytes - g.head.size() - g.tail.size()) / g.unit.size() * g.unit.size() +
                 g.tail.size();
        parts.erase(slideName);

        file = dir.path() / "lying.pptx";
        int error = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [name, data] : parts) {
            zip_int64_t i = zip_file_add(z, name.c_str(), zip_source_buffer(z, data.data(), data.size(), 0), 0);
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);
        }
        zip_int64_t i = zip_file_add(z, slideName.c_str(), zip_source_function(z, generate, &g), 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);
        if (zip_close(z) != 0) throw std::runtime_error("cannot write " + file.string());

        // The sizes in the slide's local header and central directory entry.
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::size_t local = bytes.find("PK\x03\x04");
        for (; local != std::string::npos; local = bytes.find("PK\x03\x04", local + 4))
            if (bytes.compare(local + 30, slideName.size(), slideName) == 0) break;
        const std::size_t central = bytes.rfind(slideName) - 46;  // the directory comes last
        if (local == std::string::npos || bytes.compare(central, 4, "PK\x01\x02") != 0)
            throw std::runtime_error("no slide entry in " + file.string());
        std::memcpy(&bytes[local + 22], &declared, 4);
        std::memcpy(&bytes[central + 24], &declared, 4);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// A slide of 2 GiB of XML that the zip directory declares as 1 KiB: the
// read must stop at the part cap (target: a refusal, below 256 MB).
void BM_PeakMemoryLyingPartSize(benchmark::State& state) {
    static LyingDeck deck(2ull << 30, 1024);
    runPeak(state, deck.file);
}

// Large parts, but none larger than the part cap: the presentation, the
// slide, its layout, master and theme of 28 MiB each (comments) convert, as
// only three of them are held at once. With a slide of 2 MiB of empty
// elements (a large parse tree) in place of the comment, the slide master no
// longer fits beside the presentation and the slide: refused at the cap.
// Both below 256 MB.
struct LargePartsDeck {
    TempDir dir;
    std::filesystem::path file;
    explicit LargePartsDeck(bool pastTheCap) {
        PptxBuilder b;
        b.addSlide(placeholder("type=\"title\"", para(run("Large parts"))));
        auto parts = b.parts();
        const std::string comment = "<!--" + std::string(28 << 20, 'c') + "-->";
        for (const char* part : {"ppt/presentation.xml", "ppt/slides/slide1.xml", "ppt/slideLayouts/slideLayout1.xml",
                                 "ppt/slideMasters/slideMaster1.xml", "ppt/theme/theme1.xml"})
            parts[part] += comment;
        if (pastTheCap) {
            std::string elements;
            while (elements.size() < (2u << 20)) elements += "<a/>";
            std::string& slide = parts["ppt/slides/slide1.xml"];
            slide = slide.substr(0, slide.find("</p:sld>")) + elements + "</p:sld>";
        }
        file = dir.path() / "large.pptx";
        PptxBuilder::zipToFile(parts, file);
    }
};

void BM_PeakMemoryLargeParts(benchmark::State& state) {
    static LargePartsDeck deck(false);
    runPeak(state, deck.file);
}

void BM_PeakMemoryLargePartsPastTheCap(benchmark::State& state) {
    static LargePartsDeck deck(true);
    runPeak(state, deck.file);
}

// A deck whose slide list names its one slide, 50 KB of text in 50
// paragraphs, 20,000 times: 1 GB of outline, were it not capped. The slide
// is read once and the read stops at the outline cap (target: a refusal,
// below 256 MB, in well under a second).
struct ListedSlideDeck {
    TempDir dir;
    std::filesystem::path file;
    ListedSlideDeck() {
        std::mt19937 rng(7);
        std::string body;
        for (int p = 0; p < 50; ++p) {
            std::string words;
            while (words.size() < 1000) {
                words += static_cast<char>('a' + rng() % 26);
                if (rng() % 6 == 0) words += ' ';
            }
            body += para(run(words), p % 3);
        }
        PptxBuilder b;
        b.addSlide(placeholder("type=\"title\"", para(run("One slide, listed again and again"))) +
                   placeholder("idx=\"1\"", body));
        auto parts = b.parts();
        std::string& presentation = parts["ppt/presentation.xml"];
        const std::string entry = "<p:sldId id=\"256\" r:id=\"rId101\"/>";
        std::string entries;
        for (int i = 0; i < 20000; ++i) entries += entry;
        presentation.replace(presentation.find(entry), entry.size(), entries);
        file = dir.path() / "listed.pptx";
        PptxBuilder::zipToFile(parts, file);
    }
};

void BM_PeakMemoryListedSlide(benchmark::State& state) {
    static ListedSlideDeck deck;
    runPeak(state, deck.file);
}

BENCHMARK(BM_InflateTypicalDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTypicalDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateLargeDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLargeDeck)->Unit(benchmark::kMillisecond);
// Second argument: SlideNaming.
BENCHMARK(BM_ConvertSlideCount)->ArgsProduct({{4000, 40000}, {0, 1, 2}})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryImageDeck)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ConvertRunsOneFormat)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
// Five conversions at least, as for the one-format figure it is divided by
// (secondsPerRun): both include their first, cold conversion equally.
BENCHMARK(BM_ConvertRunsDistinctFormats)->Arg(50000)->Arg(200000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryLyingPartSize)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryLargeParts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryLargePartsPastTheCap)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryListedSlide)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The program's own start-up step that matters for speed: the allocator set
// up for file after file.
int main(int argc, char** argv) {
    sw::platform::TuneAllocatorForBatches();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
