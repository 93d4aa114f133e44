#include "app/Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

TkdProgress::TkdProgress(int Fd) : fd_(Fd), active_(::isatty(Fd) == 1), start_(std::chrono::steady_clock::now()) {}

int TkdProgress::Width() const {
    struct winsize size {};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

double TkdProgress::Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

namespace {

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;  // a display that cannot be written is no reason to stop a run
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void TkdProgress::Update(const Counts& Now, const std::string& Current) {
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    const double seconds = Elapsed();
    const int done = Now.Converted + Now.Skipped + Now.Failed;
    char head[160];
    std::snprintf(head, sizeof head, "found %d, converted %d, failed %d, %.0f files/s, %.0f s: ", Now.Found,
                  Now.Converted + Now.Skipped, Now.Failed, seconds > 0 ? done / seconds : 0.0, seconds);
    std::string line = head;
    // The current file, its end kept when the line is too long.
    const std::size_t width = static_cast<std::size_t>(Width() > 1 ? Width() - 1 : 1);
    std::string file = Current;
    if (line.size() + file.size() > width) {
        const std::size_t room = width > line.size() + 3 ? width - line.size() - 3 : 0;
        file = room > 0 ? "..." + file.substr(file.size() - std::min(room, file.size())) : std::string();
    }
    line += file;
    if (line.size() > width) line.resize(width);
    WriteAll(fd_, "\r" + line + "\x1b[K");
}

void TkdProgress::Finish(const Counts& Final, const std::string& LogFile) {
    if (!active_) return;
    char summary[200];
    std::snprintf(summary, sizeof summary, "slidewright: %d converted, %d skipped, %d failed in %.1f s", Final.Converted,
                  Final.Skipped, Final.Failed, Elapsed());
    std::string line = "\r\x1b[K" + std::string(summary);
    if (!LogFile.empty()) line += "; log: " + LogFile;
    WriteAll(fd_, line + "\n");
}
