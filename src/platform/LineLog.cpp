#include "platform/LineLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/LogText.h"

namespace sw::platform {

LineLog::~LineLog() {
    if (fd_ >= 0) ::close(fd_);
}

void LineLog::Keep(int err, const char* what) noexcept {
    if (error_) return;
    // The text first: the error is only set once it has its words.
    try {
        errorText_ = std::string(what) + " \"" + path_ + "\"";
    } catch (...) {
        errorText_.clear();  // the file's name could not be added; the cause is still given
    }
    error_ = std::error_code(err, std::generic_category());
}

bool LineLog::Open(const std::string& path) {
    std::lock_guard guard(lock_);
    path_ = path;
    // Emptied only once locked: a log that another run writes is not touched.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        Keep(errno, "Cannot create");
        return true;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        // A file system without locks still takes the log.
    }
    if (::ftruncate(fd_, 0) != 0) Keep(errno, "Cannot write");
    return true;
}

void LineLog::Write(std::string_view line) noexcept {
    if (fd_ < 0) return;
    static constexpr char kEnd[] = "\r\n";
    iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {const_cast<char*>(kEnd), 2}};
    iovec* part = parts;
    int left = 2;
    while (left > 0) {
        const ssize_t n = ::writev(fd_, part, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Keep(n < 0 ? errno : EIO, "Cannot write");
        // A short write goes on where it stopped.
        auto done = static_cast<std::size_t>(n);
        while (left > 0 && done >= part->iov_len) {
            done -= part->iov_len;
            ++part;
            --left;
        }
        if (left > 0) {
            part->iov_base = static_cast<char*>(part->iov_base) + done;
            part->iov_len -= done;
        }
    }
}

void LineLog::Add(std::string_view line) noexcept {
    std::lock_guard guard(lock_);
    Write(line);
}

void LineLog::AddPieces(std::initializer_list<Piece> pieces) noexcept {
    // Room for a line naming a file of the longest path twice, escaped.
    static constexpr std::size_t kRoom = 40 * 1024;
    static constexpr std::string_view kCut = "...";
    char line[kRoom];
    std::size_t used = 0;
    bool cut = false;
    for (const Piece& piece : pieces) {
        for (std::size_t pos = 0; pos < piece.text.size();) {
            char escaped[kLogSequenceMax] = {piece.text[pos]};
            std::size_t n = 1;
            if (piece.escaped) n = EscapeLogSequence(piece.text, pos, escaped);
            else ++pos;
            if (used + n > kRoom - kCut.size()) {
                cut = true;
                break;
            }
            std::memcpy(line + used, escaped, n);
            used += n;
        }
        if (cut) break;
    }
    if (cut) {
        std::memcpy(line + used, kCut.data(), kCut.size());
        used += kCut.size();
    }
    std::lock_guard guard(lock_);
    Write({line, used});
}

void LineLog::Close() {
    std::lock_guard guard(lock_);
    if (fd_ >= 0) {
        if (::close(fd_) != 0) Keep(errno, "Cannot write");
        fd_ = -1;
    }
    if (error_) throw std::system_error(error_, errorText_);
}

}  // namespace sw::platform
