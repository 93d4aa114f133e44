// The engine's public face: probing, opening with clear errors, atomic saving.
#include <gtest/gtest.h>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <signal.h>
#include <sys/resource.h>

#include <vector>

#include "PptBuilder.h"
#include "PptxBuilder.h"
#include "RtfReaders.h"
#include "TempDir.h"
#include "presentation/EngineError.h"
#include "presentation/PresentationEngine.h"
#include "presentation/TraceSink.h"

namespace sw::pres {
namespace {

using test::para;
using test::placeholder;
using test::PptxBuilder;
using test::run;

// A compound file holding streams with these names (libgsf writes it).
std::string compoundFile(const std::vector<std::string>& streams) {
    // Builds the compound file in memory with libgsf's OLE writer. Every named stream gets the
    // same small payload, so a probe can tell these files apart only by their stream names.
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    for (const auto& name : streams) {
        GsfOutput* child = gsf_outfile_new_child(ole, name.c_str(), FALSE);
        const char data[] = "0123456789abcdef";
        // sizeof counts the terminating NUL, so each stream holds 17 bytes.
        gsf_output_write(child, sizeof data, reinterpret_cast<const guint8*>(data));
        gsf_output_close(child);
        g_object_unref(child);
    }
    // libgsf writes the compound file's directory when the outfile is closed, so the bytes are
    // read only after that close.
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    // The bytes belong to the memory output, so they are copied into the string before that output
    // is released.
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(gsf_output_size(memory)));
    g_object_unref(memory);
    return out;
}

// A two-slide package. Slide 1 has a title and a body whose second paragraph is one level deeper;
// slide 2 has a body and no title. The replay and RTF tests below check the braces in the title
// and the level shift, where title is 0, body level 0 becomes 1 and body level 1 becomes 2.
std::string deck() {
    PptxBuilder b;
    b.addSlide(placeholder("type=\"title\"", para(run("First {slide}"))) +
               placeholder("idx=\"1\"", para(run("Point")) + para(run("Detail"), 1)));
    b.addSlide(placeholder("idx=\"1\"", para(run("Untitled body"))));
    return b.build();
}

struct ProbeCase {
    const char* name;
    std::string bytes;
    FileKind kind;
};

class Probe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, TellsTheKindFromTheBytes) {
    // The bytes are probed from memory, so no file is written.
    EXPECT_EQ(probe(*memorySource(GetParam().bytes)), GetParam().kind);
}

// Compound files are told apart by stream names alone. A compound file with any other stream, or a
// compound-file header followed by junk, must still probe as CompoundFile, while text and empty
// input give Unknown. The lambda names each instance after its case, such as Ppt95.
INSTANTIATE_TEST_SUITE_P(
    Table, Probe,
    ::testing::Values(ProbeCase{"Package", deck(), FileKind::Package},
                      ProbeCase{"Encrypted", compoundFile({"EncryptionInfo", "EncryptedPackage"}), FileKind::EncryptedPackage},
                      ProbeCase{"Ppt", compoundFile({"Current User", "PowerPoint Document"}), FileKind::BinaryPresentation},
                      ProbeCase{"Ppt95", compoundFile({"PP97_DUALSTORAGE"}), FileKind::BinaryPresentation},
                      ProbeCase{"WordDocument", compoundFile({"WordDocument"}), FileKind::CompoundFile},
                      ProbeCase{"BrokenCompoundFile", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "junk",
                                FileKind::CompoundFile},
                      ProbeCase{"Text", "hello, world", FileKind::Unknown},
                      ProbeCase{"Empty", "", FileKind::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenCase {
    const char* name;
    std::string bytes;
    ErrorKind kind;
    const char* messagePart;
};

class OpenFails : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFails, WithAMessageNamingTheFileAndTheCause) {
    test::TempDir dir;
    // The bytes go to a real file, since the message must contain that file's path as well as the
    // cause.
    auto file = dir.write("in.pptx", GetParam().bytes);
    try {
        openPresentation(file);
        FAIL() << "opened";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
}

// Empty input and plain text share ErrorKind::NotAPresentation but need different messages.
// Truncated keeps only the first 300 bytes of deck() and must be reported as Damaged.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenFails,
    ::testing::Values(OpenCase{"Encrypted", compoundFile({"EncryptionInfo", "EncryptedPackage"}), ErrorKind::Encrypted,
                               "is encrypted (password-protected)"},
                      OpenCase{"OtherCompoundFile", compoundFile({"WordDocument"}), ErrorKind::NotAPresentation,
                               "is not a presentation"},
                      OpenCase{"Text", "plain text", ErrorKind::NotAPresentation, "is not a presentation"},
                      OpenCase{"Empty", "", ErrorKind::NotAPresentation, "the file is empty"},
                      OpenCase{"Truncated", deck().substr(0, 300), ErrorKind::Damaged, "the package is damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenPresentation, FoldersAndMissingFilesAreRefused) {
    test::TempDir dir;
    // A folder is only required to throw; a missing file must also be an Io error that names the
    // file.
    EXPECT_THROW(openPresentation(dir.path()), EngineError);
    try {
        openPresentation(dir.path() / "missing.pptx");
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Io);
        EXPECT_NE(std::string(e.what()).find("missing.pptx"), std::string::npos);
    }
}

TEST(OpenPresentation, ReadsOnceAndReplaysTheOutline) {
    // The source is read once at open. Replaying into two fresh sinks must give the same text, so
    // replay does not use up the outline; each line is the level, a colon and the text.
    auto opened = openPresentation(*memorySource(deck(), "deck.pptx"));
    TextSink first, second;
    opened->replay(first);
    opened->replay(second);
    EXPECT_EQ(first.str(), "0: First {slide}\n1: Point\n2: Detail\n1: Untitled body\n");
    EXPECT_EQ(second.str(), first.str());
    EXPECT_FALSE(opened->hasVbaProject());
}

TEST(OpenPresentation, PassesOnTheNotesABinaryPresentationWasReadWithout) {
    test::ppt::DeckSpec deck;
    test::ppt::SlideSpec slide;
    // One slide with a text shape, plus notes holding a single atom. Only when ReadOptions asks
    // for notes does the engine report them as passed over, naming the slide and quoting the
    // source name.
    slide.shapes.push_back({13, test::ppt::BlockSpec{0, u"Kept", false, {}, {}}, std::nullopt});
    slide.notes = test::ppt::NotesSpec{{}, {}, test::ppt::atom(0x03F0, "not a container")};
    deck.slides = {slide};
    const std::string bytes = test::ppt::buildPpt(deck);
    const auto withNotes = openPresentation(*memorySource(bytes, "deck.ppt"), ReadOptions{.notes = true});
    ASSERT_EQ(withNotes->passedOver().size(), 1u);
    EXPECT_EQ(withNotes->passedOver()[0].part, "the notes of slide 1");
    EXPECT_NE(withNotes->passedOver()[0].message.find("\"deck.ppt\""), std::string::npos);
    EXPECT_TRUE(openPresentation(*memorySource(bytes, "deck.ppt"))->passedOver().empty());
}

TEST(SaveAsRtf, WritesADocumentThatPandocReadsBack) {
    test::TempDir dir;
    // The target already exists with other content, so the save must replace it.
    auto source = dir.write("deck.pptx", deck());
    auto target = dir.path() / "deck.rtf";
    dir.write("deck.rtf", "old content");
    openPresentation(source)->saveAsRtf(target);
    std::string rtf = test::readFile(target);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // Two entries, the source and the target, show that the save left no temporary file beside the
    // target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "a temporary file remained";

    auto native = test::pandocNative(target);
    if (!native) GTEST_SKIP() << "pandoc is not installed: the RTF is not read back";
    std::string n = test::flatten(*native);
    // flatten puts pandoc's output on one line. Each search checks one heading level and its
    // words: slide titles are Header 1 and body levels sit one lower.
    EXPECT_NE(n.find("Header 1 ( \"\" , [] , [] ) [ Str \"First\" , Space , Str \"{slide}\" ]"), std::string::npos) << n;
    EXPECT_NE(n.find("Header 2 ( \"\" , [] , [] ) [ Str \"Point\" ]"), std::string::npos) << n;
    EXPECT_NE(n.find("Header 3 ( \"\" , [] , [] ) [ Str \"Detail\" ]"), std::string::npos) << n;
    EXPECT_NE(n.find("Header 2 ( \"\" , [] , [] ) [ Str \"Untitled\" , Space , Str \"body\" ]"), std::string::npos) << n;
}

TEST(SaveAsRtf, AFailedWriteKeepsTheOldTargetAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    auto opened = openPresentation(*memorySource(deck(), "deck.pptx"));
    auto target = dir.write("out.rtf", "old content");

    // A file-size limit makes the write itself fail half-way.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that going past the size limit makes the write fail with an error
    // rather than end the test process.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops to 100 bytes, so the save is expected to fail part-way; the saved
    // limits are restored before the file checks below.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        // If this does not throw, message stays empty and the checks below fail.
        opened->saveAsRtf(target);
    } catch (const EngineError& e) {
        message = e.what();
        EXPECT_EQ(e.kind(), ErrorKind::Io);
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    // The old target is intact and is the only entry left, so the partial output neither replaced
    // it nor stayed behind.
    EXPECT_EQ(test::readFile(target), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file remained";
}

TEST(SaveAsRtf, UnwritableTargetsAreReportedWithTheCause) {
    test::TempDir dir;
    auto opened = openPresentation(*memorySource(deck(), "deck.pptx"));
    // A missing folder, and a target that is a folder with content.
    std::filesystem::create_directories(dir.path() / "taken" / "x");
    // Two failing targets: a path whose parent folders do not exist, and a folder with content.
    // Each must give an Io error that names the target.
    for (auto target : {dir.path() / "no" / "such" / "out.rtf", dir.path() / "taken"}) {
        try {
            opened->saveAsRtf(target);
            FAIL() << target;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Io);
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
        }
    }
    // The folder and its content survive the failed saves, and that folder is the only entry left
    // in the temporary directory.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken" / "x"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary file remained";
}

}  // namespace
}  // namespace sw::pres
