#include "platform/LineLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sw::platform {

LineLog::~LineLog() {
    if (fd_ >= 0) ::close(fd_);
}

void LineLog::Keep(int err, const char* what) {
    if (error_) return;
    error_ = std::error_code(err, std::generic_category());
    errorText_ = std::string(what) + " \"" + path_ + "\"";
}

void LineLog::Open(const std::string& path) {
    std::lock_guard guard(lock_);
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) Keep(errno, "Cannot create");
}

void LineLog::Add(const std::string& line) {
    const std::string bytes = line + "\r\n";
    std::lock_guard guard(lock_);
    if (fd_ < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Keep(n < 0 ? errno : EIO, "Cannot write");
        done += static_cast<std::size_t>(n);
    }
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
