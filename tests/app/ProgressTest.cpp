// The progress line shows file names as the log writes them: a name cannot
// send the terminal commands, and its width is known whatever its bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "app/Progress.h"
#include "platform/Utf8.h"

namespace {

// A terminal of `columns` columns: the program's side and the screen's side.
struct Terminal {
    int screen = -1, program = -1;
    explicit Terminal(unsigned short columns) {
        struct winsize size {};
        size.ws_col = columns;
        size.ws_row = 20;
        if (::openpty(&screen, &program, nullptr, nullptr, &size) != 0) throw std::runtime_error("no pty");
        ::fcntl(screen, F_SETFL, O_NONBLOCK);
    }
    ~Terminal() {
        ::close(program);
        ::close(screen);
    }
    std::string Shown() const {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(screen, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }
};

}  // namespace

TEST(Progress, NamesAreEscapedAndCutToTheirColumns) {
    const struct { std::string name; std::size_t columns; std::string shown; } cases[] = {
        {"/in/talk.pptx", 40, "/in/talk.pptx"},
        {"/in/\x1b]0;TITLE\a\x1b[2J\x1b[31m.pptx", 80, "/in/\\x1B]0;TITLE\\x07\\x1B[2J\\x1B[31m.pptx"},
        {"/in/a\nb\tc\\d.pptx", 80, "/in/a\\nb\\tc\\\\d.pptx"},
        {"/in/\xff\xfe\xc3.pptx", 80, "/in/\\xFF\\xFE\\xC3.pptx"},          // not UTF-8
        {"/in/\xc2\x9b" "31m.pptx", 80, "/in/\\xC2\\x9B31m.pptx"},        // U+009B, a terminal's CSI
        {"/in/caf\xc3\xa9.pptx", 80, "/in/caf\xc3\xa9.pptx"},            // UTF-8 stays as it is
        {"/in/long-name.pptx", 10, "...me.pptx"},                          // the end is kept
        {"/in/\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.pptx", 10, "...\xc3\xa9\xc3\xa9.pptx"},  // é is one column
        {"/in/\xe6\x97\xa5\xe6\x9c\xac.pptx", 10, "...\xe6\x9c\xac.pptx"},  // 日本: two columns each
        {"/in/\x1b[2J.pptx", 12, "...[2J.pptx"},                          // an escape is cut whole or kept whole
        {"/in/x.pptx", 3, "..."},
    };
    for (const auto& c : cases) {
        const std::string shown = TkdProgress::ShownName(c.name, c.columns);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_LE(TkdProgress::Columns(shown), c.columns) << c.name;
        EXPECT_TRUE(sw::platform::IsValidUtf8(shown)) << c.name;
    }
}

// On a terminal, the line that names a hostile file holds no control
// character but the program's own carriage return and line clearing, and
// it fits the width, whatever bytes the name has.
TEST(Progress, TheLineOnATerminalCarriesNoCommandOfAName) {
    Terminal terminal(120);
    TkdProgress progress(terminal.program);
    ASSERT_TRUE(progress.Active());
    progress.Update({10, 3, 0, 1}, "/in/\x1b]0;TITLE\a\x1b[2J\x1b[31m\xff\xe6\x97\xa5.pptx");
    std::string line = terminal.Shown();
    ASSERT_TRUE(line.starts_with("\r")) << line;
    ASSERT_TRUE(line.ends_with("\x1b[K")) << line;
    line = line.substr(1, line.size() - 4);
    for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
    EXPECT_TRUE(sw::platform::IsValidUtf8(line)) << line;
    EXPECT_LE(TkdProgress::Columns(line), 119u) << line;
    EXPECT_TRUE(line.ends_with("\\x1B[31m\\xFF\xe6\x97\xa5.pptx")) << line;
}

// An interrupted run says what it finished, on a terminal (after ending the
// progress line) and elsewhere alike.
TEST(Progress, AnInterruptedRunSaysWhatItFinished) {
    Terminal terminal(80);
    TkdProgress onScreen(terminal.program);
    onScreen.Interrupted({9, 5, 1, 2}, "/out/run.log");
    EXPECT_EQ(terminal.Shown(), "\r\nslidewright: interrupted: 5 converted, 1 skipped, 2 failed; log: /out/run.log\r\n");

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    TkdProgress quiet(pipe[1]);
    EXPECT_FALSE(quiet.Active());
    quiet.Update({1, 1, 0, 0}, "/in/x.pptx");
    quiet.Finish({1, 1, 0, 0}, "");
    quiet.Interrupted({1, 1, 0, 0}, "");
    ::close(pipe[1]);
    char buffer[200];
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    ::close(pipe[0]);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n > 0 ? n : 0)),
              "slidewright: interrupted: 1 converted, 0 skipped, 0 failed\n");
}
