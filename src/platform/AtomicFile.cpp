#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/FileSystem.h"

namespace sw::platform {
namespace {

[[noreturn]] void fail(const std::filesystem::path& target, const std::string& step, int err) {
    throw std::system_error(err, std::generic_category(), "Cannot write \"" + target.string() + "\": " + step);
}

// The umask without changing it: the kernel shows it in /proc/self/status.
unsigned ReadUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
    // No /proc: the only portable way is to set it and put it back, once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void writeAll(int fd, std::span<const std::string_view> pieces, const std::filesystem::path& target) {
    for (const std::string_view bytes : pieces) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail(target, "writing failed", errno);
            }
            done += static_cast<std::size_t>(n);
        }
    }
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    void close(const std::filesystem::path& target) {
        const int result = ::close(fd);
        fd = -1;
        if (result != 0) fail(target, "writing failed", errno);
    }
};

std::filesystem::path TemporaryName(const std::filesystem::path& folder, const std::filesystem::path& target) {
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    return folder / name;
}

// Gives the complete unnamed file its name. False when this system cannot
// link an unnamed file (then the caller writes the bytes the other way).
bool LinkIntoPlace(int fd, const std::filesystem::path& folder, const std::filesystem::path& target,
                   Existing existing) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    auto link = [&](const std::string& name) {
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
        return errno;
    };
    // A new target takes the name in one step.
    int err = link(target.string());
    if (err == 0) return true;
    if (err != EEXIST) {
        if (err == ENOENT || err == EPERM || err == EOPNOTSUPP || err == EXDEV) return false;
        fail(target, "cannot create it", err);
    }
    if (existing == Existing::Keep) throw TargetExists(target);
    // An existing target is replaced by renaming a linked name over it; only
    // between these two calls does a second name exist.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder, target).string();
        const int fdName = ::mkstemp(name.data());
        if (fdName < 0) fail(target, "cannot create a temporary name in " + folder.string(), errno);
        ::close(fdName);
        ::unlink(name.c_str());
        err = link(name);
        if (err == EEXIST) continue;
        if (err != 0) return false;
        if (::rename(name.c_str(), target.c_str()) != 0) {
            const int renameErr = errno;
            ::unlink(name.c_str());
            fail(target, "cannot replace it", renameErr);
        }
        return true;
    }
    fail(target, "cannot create a temporary name in " + folder.string(), EEXIST);
}

// Gives the complete named file `name` the target's name only if that is free.
void RenameNoReplace(const std::string& name, const std::filesystem::path& target) {
    if (MoveFileNoReplace(name, target.string())) return;
    const int err = errno;
    if (err == EEXIST) throw TargetExists(target);
    fail(target, "cannot create it", err);
}

// The older way: a hidden named file, renamed over the target when complete.
void WriteThroughNamedFile(const std::filesystem::path& folder, const std::filesystem::path& target,
                           std::span<const std::string_view> bytes, Existing existing) {
    std::string name = TemporaryName(folder, target).string();
    Fd file{::mkstemp(name.data())};
    if (file.fd < 0) fail(target, "cannot create a temporary file in " + folder.string(), errno);
    struct Remove {
        const std::string& name;
        bool armed = true;
        ~Remove() {
            if (armed) ::unlink(name.c_str());
        }
    } remove{name};
    ::fchmod(file.fd, NewFileMode());  // mkstemp makes it the owner's only
    writeAll(file.fd, bytes, target);
    file.close(target);
    if (existing == Existing::Keep) RenameNoReplace(name, target);
    else if (::rename(name.c_str(), target.c_str()) != 0) fail(target, "cannot replace it", errno);
    remove.armed = false;
}

}  // namespace

TargetExists::TargetExists(const std::filesystem::path& target)
    : std::system_error(EEXIST, std::generic_category(),
                        "Cannot write \"" + target.string() + "\": the name is taken and is not replaced") {}

unsigned NewFileMode() {
    static const unsigned mode = 0666u & ~ReadUmask();
    return mode;
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, Existing existing) {
    WriteFileAtomically(target, std::span<const std::string_view>(&bytes, 1), existing);
}

void WriteFileAtomically(const std::filesystem::path& requested, std::span<const std::string_view> bytes,
                         Existing existing) {
    std::filesystem::path target = requested;
    std::error_code ec;
    // A link that is to be replaced has the file it points to replaced; a
    // name that is to be kept is kept whatever it is.
    if (existing == Existing::Replace && std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (!ec) target = link.is_absolute() ? link : target.parent_path() / link;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    Fd file{::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};  // the umask applies
    if (file.fd < 0) {
        const int err = errno;
        if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL)
            return WriteThroughNamedFile(folder, target, bytes, existing);
        fail(requested, "cannot create a file in " + folder.string(), err);
    }
    writeAll(file.fd, bytes, requested);
    // No fsync: the name is given only to a complete file, so readers see the
    // old file or the whole new one; a batch of thousands of files must not
    // wait for the disk once per file (that made a second worker almost useless).
    if (!LinkIntoPlace(file.fd, folder, target, existing)) return WriteThroughNamedFile(folder, target, bytes, existing);
}

}  // namespace sw::platform
