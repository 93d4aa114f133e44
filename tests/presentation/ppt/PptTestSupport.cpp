/*
 * Test helpers around the reader. readBytes runs readPpt over an in-memory source, with a sink
 * that passes every event to both a TraceSink and a TextSink, so one read yields both the
 * structured trace and the plain outline. failureOf turns an EngineError into a Failure value.
 * stderrDuring captures what a call writes to standard error, and countOf counts matches in a
 * trace.
 */
#include "PptTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TempDir.h"

#include "presentation/ByteSource.h"
#include "presentation/TraceSink.h"

namespace sw::test::ppt {
namespace {

// Feeds one event stream to a trace and a text sink at once.
class TeeSink final : public sw::pres::OutlineSink {
public:
    sw::pres::TraceSink trace;
    sw::pres::TextSink plain;
    // Every event goes to the trace first and then to the plain sink, so each sees the same
    // sequence.
    void beginPresentation() override { trace.beginPresentation(); plain.beginPresentation(); }
    void endPresentation() override { trace.endPresentation(); plain.endPresentation(); }
    void beginSlide(int n, bool h) override { trace.beginSlide(n, h); plain.beginSlide(n, h); }
    void endSlide() override { trace.endSlide(); plain.endSlide(); }
    void beginTextBlock(sw::pres::BlockRole r) override { trace.beginTextBlock(r); plain.beginTextBlock(r); }
    void endTextBlock() override { trace.endTextBlock(); plain.endTextBlock(); }
    void beginParagraph(int l, sw::pres::TextDirection d) override { trace.beginParagraph(l, d); plain.beginParagraph(l, d); }
    void endParagraph() override { trace.endParagraph(); plain.endParagraph(); }
    void beginRun(const sw::pres::CharFormat& f) override { trace.beginRun(f); plain.beginRun(f); }
    void endRun() override { trace.endRun(); plain.endRun(); }
    void text(std::string_view s) override { trace.text(s); plain.text(s); }
    void tab() override { trace.tab(); plain.tab(); }
    void lineBreak() override { trace.lineBreak(); plain.lineBreak(); }
    void language(std::string_view tag) override { trace.language(tag); plain.language(tag); }
    void beginTable(int c, bool h) override { trace.beginTable(c, h); plain.beginTable(c, h); }
    void endTable() override { trace.endTable(); plain.endTable(); }
    void beginTableRow() override { trace.beginTableRow(); plain.beginTableRow(); }
    void endTableRow() override { trace.endTableRow(); plain.endTableRow(); }
    void beginTableCell(int r, int c) override { trace.beginTableCell(r, c); plain.beginTableCell(r, c); }
    void endTableCell() override { trace.endTableCell(); plain.endTableCell(); }
    void coveredTableCell() override { trace.coveredTableCell(); plain.coveredTableCell(); }
};

}  // namespace

ReadResult readBytes(const std::string& bytes, const std::string& name, const sw::pres::ReadOptions& options) {
    auto source = sw::pres::memorySource(std::string_view(bytes), name);
    TeeSink sink;
    ReadResult r;
    // Exceptions from readPpt propagate uncaught; failureOf relies on this.
    r.info = sw::pres::readPpt(*source, sink, options);
    r.trace = sink.trace.str();
    r.text = sink.plain.str();
    return r;
}

// Only EngineError is turned into a Failure; any other exception still propagates, and nullopt
// means the read succeeded.
std::optional<Failure> failureOf(const std::string& bytes, const std::string& name) {
    try {
        readBytes(bytes, name);
    } catch (const sw::pres::EngineError& e) {
        return Failure{e.kind(), e.what()};
    }
    return std::nullopt;
}

std::string stderrDuring(const std::function<void()>& f) {
    TempDir dir;
    const auto file = dir.path() / "stderr.txt";
    // Flushes first, so output buffered earlier is not written into the capture file.
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* capture = std::fopen(file.c_str(), "w");
    if (saved < 0 || !capture) throw std::runtime_error("cannot redirect standard error");
    ::dup2(::fileno(capture), 2);
    struct Restore {
        int saved;
        FILE* capture;
        ~Restore() {
            std::fflush(stderr);
            ::dup2(saved, 2);
            ::close(saved);
            std::fclose(capture);
        }
    };
    {
        // The Restore destructor puts descriptor 2 back and closes the file even when f throws;
        // the file is read only after that scope ends, so everything written is flushed to disk.
        Restore restore{saved, capture};
        f();
    }
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

int countOf(const std::string& haystack, const std::string& needle) {
    int n = 0;
    // Searching resumes after each match, so matches never overlap: "aa" occurs once in "aaa".
    for (auto pos = haystack.find(needle); pos != std::string::npos; pos = haystack.find(needle, pos + needle.size())) ++n;
    return n;
}

}  // namespace sw::test::ppt
