// The compound-file reader: held against libgsf, which the program read
// compound files with before, over every file of the shared corpus and over
// built files; and broken compound files: sector chains that loop or leave
// the file, directory trees with cycles, sizes that lie. Each must end
// quickly with an error (or, where the damage does not touch the
// presentation, read), and nothing but that error may come of it: nothing
// may reach standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "CfbPatcher.h"
#include "GsfCompoundFile.h"
#include "PptBuilder.h"
#include "PptTestSupport.h"
#include "TempDir.h"
#include "presentation/ByteSource.h"
#include "presentation/ppt/CompoundFile.h"

namespace sw::test::ppt {
namespace {

namespace fs = std::filesystem;
using sw::pres::EngineError;
using sw::pres::ErrorKind;
using sw::pres::ppt::CompoundFile;

std::string kindName(ErrorKind k) {
    switch (k) {
    case ErrorKind::NotAPresentation: return "NotAPresentation";
    case ErrorKind::Encrypted: return "Encrypted";
    case ErrorKind::Damaged: return "Damaged";
    case ErrorKind::Unsupported: return "Unsupported";
    case ErrorKind::TooLarge: return "TooLarge";
    case ErrorKind::Io: return "Io";
    case ErrorKind::TargetExists: return "TargetExists";
    }
    return "?";
}

std::string digest(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    for (std::uint8_t b : bytes) h = (h ^ b) * 0x100000001B3ull;
    return std::to_string(bytes.size()) + " bytes, FNV " + std::to_string(h);
}

// Everything a reader finds in a compound file, one line per entry with the
// digest of each stream or the error reading it gives; or why it refused
// the file.
template <class Reader>
void dumpStorage(const Reader& r, const CompoundFile::Path& path, std::string& out) {
    for (const auto& e : r.list(path)) {
        CompoundFile::Path p = path;
        p.push_back(e.name);
        for (const auto& part : p) out += "/" + part;
        if (e.storage) {
            out += " storage " + std::to_string(e.size) + "\n";
            if (p.size() < 16) dumpStorage(r, p, out);
            continue;
        }
        out += " stream " + std::to_string(e.size) + ": ";
        try {
            auto bytes = r.read(p, CompoundFile::maxFileSize);
            out += bytes ? digest(*bytes) : "gone";
        } catch (const EngineError& err) {
            out += kindName(err.kind());
        }
        out += "\n";
    }
}

template <class Reader>
std::string dump(const std::string& bytes) {
    auto source = sw::pres::memorySource(std::string_view(bytes), "test.ppt");
    try {
        const Reader r(*source);
        std::string out = "opened\n";
        dumpStorage(r, {}, out);
        return out;
    } catch (const EngineError& e) {
        return "refused: " + kindName(e.kind());
    }
}

std::string ours(const std::string& bytes) { return dump<CompoundFile>(bytes); }
std::string libgsf(const std::string& bytes) { return dump<GsfCompoundFile>(bytes); }

// A deck whose PowerPoint Document stream is large enough to live in
// regular sectors (at least 4096 bytes); Current User is in the mini stream.
const std::string& sample() {
    static const std::string file = buildPpt(typicalDeck(12));
    return file;
}

struct Case {
    const char* what;
    std::function<void(CfbPatcher&)> patch;
};

// failureOf, checking that reading wrote nothing to standard error.
std::optional<Failure> quietFailureOf(const std::string& bytes) {
    std::optional<Failure> f;
    EXPECT_EQ(stderrDuring([&] { f = failureOf(bytes); }), "");
    return f;
}

TEST(PptCompoundFile, BrokenContainersFailAsDamaged) {
    const Case cases[] = {
        {"document chain loops back to its start midway",
         [](CfbPatcher& p) {
             auto chain = p.chain(p.startSector(p.find(u"PowerPoint Document")));
             p.setFat(chain[chain.size() / 2], chain.front());
         }},
        {"document chain loops onto itself midway",
         [](CfbPatcher& p) {
             auto chain = p.chain(p.startSector(p.find(u"PowerPoint Document")));
             p.setFat(chain[2], chain[2]);
         }},
        {"document chain points past the end of the file",
         [](CfbPatcher& p) { p.setFat(p.startSector(p.find(u"PowerPoint Document")), 0x00FFFF00); }},
        {"document chain ends early",
         [](CfbPatcher& p) { p.setFat(p.startSector(p.find(u"PowerPoint Document")), CfbPatcher::endOfChain); }},
        {"document size far beyond the file",
         [](CfbPatcher& p) { p.setSize(p.find(u"PowerPoint Document"), 0x7FFFFF00); }},
        {"document size beyond its chain",
         [](CfbPatcher& p) {
             int e = p.find(u"PowerPoint Document");
             p.setSize(e, p.size(e) + 3000);
         }},
        {"Current User is longer than its mini chain",
         [](CfbPatcher& p) { p.setSize(p.find(u"Current User"), 200); }},
        {"Current User starts past the mini stream", [](CfbPatcher& p) { p.setStart(p.find(u"Current User"), 4000); }},
        {"Current User mini chain points past the mini stream",
         [](CfbPatcher& p) {
             int e = p.find(u"Current User");
             p.setSize(e, 200);  // now needs more than one mini sector
             p.setMiniFat(p.startSector(e), 4000);
         }},
        {"first FAT sector past the end", [](CfbPatcher& p) { p.setHeader32(0x4C, 0x00FFFF00); }},
        {"directory start past the end", [](CfbPatcher& p) { p.setHeader32(0x30, 0x00FFFF00); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CfbPatcher p(sample());
        c.patch(p);
        EXPECT_EQ(ours(p.bytes()), libgsf(p.bytes()));
        auto f = quietFailureOf(p.bytes());
        ASSERT_TRUE(f) << "read without error";
        EXPECT_EQ(f->kind, ErrorKind::Damaged) << f->message;
        EXPECT_NE(f->message.find("is damaged"), std::string::npos) << f->message;
    }
}

TEST(PptCompoundFile, DirectoryCyclesEndQuickly) {
    const Case cases[] = {
        {"entry is its own left sibling",
         [](CfbPatcher& p) {
             int e = p.find(u"PowerPoint Document");
             p.setLeft(e, static_cast<std::uint32_t>(e));
         }},
        {"two entries point at each other",
         [](CfbPatcher& p) {
             int a = p.find(u"PowerPoint Document"), b = p.find(u"Current User");
             p.setRight(a, static_cast<std::uint32_t>(b));
             p.setLeft(b, static_cast<std::uint32_t>(a));
             p.setRight(b, static_cast<std::uint32_t>(a));
         }},
        {"a stream's child points at the root", [](CfbPatcher& p) { p.setChild(p.find(u"Current User"), 0); }},
        {"root's child is out of range", [](CfbPatcher& p) { p.setChild(0, 5000); }},
        // libgsf used to lose the entries behind such links (found by fuzzing).
        {"root has siblings", [](CfbPatcher& p) { p.setRight(0, static_cast<std::uint32_t>(p.find(u"Current User"))); }},
        {"directory chain loops",
         [](CfbPatcher& p) {
             const std::uint32_t dir = p.header32(0x30);
             p.setFat(dir, dir);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CfbPatcher p(sample());
        c.patch(p);
        EXPECT_EQ(ours(p.bytes()), libgsf(p.bytes()));
        // Either the error says why, or the part of the tree that is intact
        // still gives the presentation.
        const std::string errors = stderrDuring([&] {
            try {
                auto r = readBytes(p.bytes());
                EXPECT_NE(r.text.find("Quarterly review"), std::string::npos);
            } catch (const sw::pres::EngineError& e) {
                EXPECT_TRUE(e.kind() == ErrorKind::Damaged || e.kind() == ErrorKind::NotAPresentation) << e.what();
            }
        });
        EXPECT_EQ(errors, "");
    }
}

TEST(PptCompoundFile, TruncatedFilesFail) {
    for (std::size_t keep : {sample().size() / 2, std::size_t{1024}, std::size_t{520}}) {
        SCOPED_TRACE(keep);
        EXPECT_EQ(ours(sample().substr(0, keep)), libgsf(sample().substr(0, keep)));
        auto f = quietFailureOf(sample().substr(0, keep));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->kind, ErrorKind::Damaged) << f->message;
    }
}


// Streams of every kind of place: the mini stream and regular sectors, just
// below, at and above the mini stream cutoff, empty, in a storage, names of
// different lengths and letter cases (the listing order), non-ASCII names.
std::vector<std::pair<std::string, std::string>> assortedStreams() {
    auto pattern = [](std::size_t n, int seed) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(seed) * 7) >> 3);
        return s;
    };
    return {{"PowerPoint Document", pattern(20000, 1)},
            {"Current User", pattern(60, 2)},
            {"a", pattern(4095, 3)},
            {"B", pattern(4096, 4)},
            {"c", pattern(4097, 5)},
            {"Empty", ""},
            {"PP97_DUALSTORAGE/PowerPoint Document", pattern(9000, 6)},
            {"PP97_DUALSTORAGE/Current User", pattern(100, 7)},
            {"\x05SummaryInformation", pattern(300, 8)},
            {"Ünïcödé", pattern(10, 9)},
            {"zz", pattern(1, 10)},
            {"ZY", pattern(2, 11)}};
}

TEST(PptCompoundFile, BuiltFilesReadAsLibgsfDid) {
    // Version 3 (512-byte sectors) and 4 (4096-byte sectors).
    for (unsigned sectorSize : {512u, 4096u}) {
        SCOPED_TRACE(sectorSize);
        const std::string file = compoundFile(assortedStreams(), sectorSize);
        EXPECT_EQ(ours(file), libgsf(file));
        EXPECT_NE(ours(file).find("/PP97_DUALSTORAGE/Current User stream 100: 100 bytes"), std::string::npos) << ours(file);
    }
    // A version-4 presentation reads.
    const std::string v4 = compoundFile(buildStreams(typicalDeck(3)), 4096);
    EXPECT_EQ(static_cast<unsigned char>(v4[0x1A]), 4);
    EXPECT_NE(readBytes(v4).text.find("Quarterly review"), std::string::npos);
}

// More than 109 FAT sectors: the rest are listed in DIFAT sectors.
const std::string& largeFile() {
    static const std::string file = [] {
        std::string big(7'500'000, '\0');
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 2654435761u >> 24);
        return compoundFile({{"PowerPoint Document", big}, {"Current User", std::string(40, 'u')}});
    }();
    return file;
}

TEST(PptCompoundFile, FatListedInDifatSectorsReads) {
    CfbPatcher p(largeFile());
    ASSERT_GT(p.header32(0x2C), 109u);
    ASSERT_GE(p.header32(0x48), 1u);
    EXPECT_EQ(ours(largeFile()), libgsf(largeFile()));
    EXPECT_NE(ours(largeFile()).find("/PowerPoint Document stream 7500000: 7500000 bytes"), std::string::npos);
}

// A broken header, FAT, DIFAT or directory: the file fails as Damaged (or
// leaves out what is broken) the way libgsf did, except where libgsf read
// on through a structure that cannot be right; those cases say why.
TEST(PptCompoundFile, BrokenTablesFailAsDamaged) {
    struct Table {
        const char* what;
        const std::string* file;
        std::function<void(CfbPatcher&)> patch;
        const char* unlikeLibgsf;  // null: the same outcome as libgsf
    };
    const Table cases[] = {
        {"FAT sector count larger than the file", &sample(), [](CfbPatcher& p) { p.setHeader32(0x2C, 0x00FFFFFF); }, nullptr},
        {"mini FAT sector count larger than the file", &sample(),
         [](CfbPatcher& p) { p.setHeader32(0x40, 0x00FFFFFF); }, nullptr},
        {"a FAT entry names a sector beyond the FAT", &sample(), [](CfbPatcher& p) { p.setFat(3, 5000); }, nullptr},
        {"no FAT sector at all", &sample(), [](CfbPatcher& p) { p.setHeader32(0x2C, 0); }, nullptr},
        {"root entry unused", &sample(), [](CfbPatcher& p) { p.setType(0, 0); }, nullptr},
        {"Current User of an unknown type", &sample(), [](CfbPatcher& p) { p.setType(p.find(u"Current User"), 7); }, nullptr},
        {"mini stream starts past the end",
         &sample(), [](CfbPatcher& p) { p.setStart(0, 0x00FFFF00); }, nullptr},
        {"mini stream shorter than the small streams in it", &sample(), [](CfbPatcher& p) { p.setSize(0, 64); }, nullptr},
        {"mini FAT starts past the end", &sample(), [](CfbPatcher& p) { p.setHeader32(0x3C, 0x00FFFF00); }, nullptr},
        {"DIFAT sector past the end", &largeFile(), [](CfbPatcher& p) { p.setHeader32(0x44, 0x00FFFF00); }, nullptr},
        {"DIFAT lists fewer FAT sectors than counted", &largeFile(),
         [](CfbPatcher& p) { p.setHeader32(0x2C, p.header32(0x2C) + 200); }, nullptr},
        {"DIFAT count larger than the FAT sectors need", &largeFile(),
         [](CfbPatcher& p) { p.setHeader32(0x48, p.header32(0x48) + 1); }, nullptr},
        // The DIFAT sector names itself as the next one, and the counts are
        // raised to match: libgsf follows the counts and reads the same
        // sector twice, taking its FAT sectors twice.
        {"DIFAT loops", &largeFile(),
         [](CfbPatcher& p) {
             const std::uint32_t difat = p.header32(0x44);
             p.setSector32(difat, 127, difat);
             p.setHeader32(0x48, p.header32(0x48) + 1);
             p.setHeader32(0x2C, p.header32(0x2C) + 127);
         },
         "libgsf reads a DIFAT that loops"},
        // libgsf takes any sector size from 64 bytes to 1 GiB and any mini
        // sector size up to it; only 512- and 4096-byte sectors and 64-byte
        // mini sectors exist, and another size puts every sector elsewhere.
        {"sector size 1024", &sample(), [](CfbPatcher& p) { p.setHeader32(0x1E, 10 | (6u << 16)); },
         "libgsf accepts other sector sizes"},
        {"mini sector size 32", &sample(), [](CfbPatcher& p) { p.setHeader32(0x1E, 9 | (5u << 16)); },
         "libgsf accepts other mini sector sizes"},
        {"mini stream cutoff 8192", &sample(), [](CfbPatcher& p) { p.setHeader32(0x38, 8192); },
         "libgsf takes any cutoff"},
        // Version 3 leaves the high half of sizes alone.
        {"version 3 size with a high half", &sample(),
         [](CfbPatcher& p) { p.setSizeHigh(p.find(u"PowerPoint Document"), 0x12345678); }, nullptr},
    };
    for (const Table& c : cases) {
        SCOPED_TRACE(c.what);
        CfbPatcher p(*c.file);
        c.patch(p);
        const std::string got = ours(p.bytes());
        if (!c.unlikeLibgsf) EXPECT_EQ(got, libgsf(p.bytes()));
        else EXPECT_EQ(got, "refused: Damaged");
        // The presentation itself: its error, or the intact part reads.
        const std::string errors = stderrDuring([&] {
            try {
                readBytes(p.bytes());
            } catch (const EngineError& e) {
                EXPECT_EQ(e.kind(), ErrorKind::Damaged) << e.what();
            }
        });
        EXPECT_EQ(errors, "");
    }
}

// Version 4 sizes are 64 bits: a high half makes a stream larger than the
// file, and its entry is left out (libgsf read the low half only).
TEST(PptCompoundFile, Version4SizesHaveSixtyFourBits) {
    CfbPatcher p(compoundFile(buildStreams(typicalDeck(3)), 4096));
    p.setSizeHigh(p.find(u"PowerPoint Document"), 1);
    EXPECT_EQ(ours(p.bytes()).find("PowerPoint Document"), std::string::npos) << ours(p.bytes());
    auto f = quietFailureOf(p.bytes());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, ErrorKind::Damaged) << f->message;
}

// Every file of the shared corpus (.ppt and everything else) gives the same
// entries, the same bytes and the same refusals as with libgsf.
TEST(PptCompoundFile, CorpusReadsAsLibgsfDid) {
    const fs::path dir = sw::test::sourceDir() / ".." / "shared" / "corpus";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir << " (the shared corpus folder is absent)";
    // Files on which the two differ, and why the reader is right.
    const std::map<std::string, std::string> unlikeLibgsf = {};
    int files = 0, compound = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), dir).generic_string();
        SCOPED_TRACE(rel);
        const std::string bytes = readFile(entry.path());
        ++files;
        const std::string got = ours(bytes);
        if (got != "refused: NotAPresentation") ++compound;
        if (unlikeLibgsf.count(rel)) continue;
        EXPECT_EQ(got, libgsf(bytes));
    }
    std::cout << "[ corpus ] " << files << " files, " << compound << " compound files\n";
    EXPECT_GT(compound, 100);
}

}  // namespace
}  // namespace sw::test::ppt
