#pragma once
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace sw::platform {

// A log file that gains each line as it is added, so that a run killed
// half-way leaves the lines of the work it finished. Open creates or empties
// the file, which stays locked against every other log until it is closed; each line goes out whole with one write, followed by CR LF, from
// any thread. A file that cannot be opened or written does not stop the
// adding: the first error is kept for the caller to raise at the end.
//
// Adding never allocates memory, so a line can still be written when memory
// has run out.
class LineLog {
public:
    LineLog() = default;
    ~LineLog();
    LineLog(const LineLog&) = delete;
    LineLog& operator=(const LineLog&) = delete;

    // Opens the file and takes an exclusive lock on it for as long as it is
    // open, then empties it. Returns false, leaving the file as it was, when
    // another log (of another run, in any process) holds the lock.
    bool Open(const std::string& path);
    void Add(std::string_view line) noexcept;
    // The pieces of one line, each with control characters escaped as
    // LogText escapes them (or written as they are), without building the line
    // in memory first. A line longer than a few KiB is cut short with "...".
    struct Piece {
        std::string_view text;
        bool escaped;
    };
    void AddPieces(std::initializer_list<Piece> pieces) noexcept;
    // Closes the file; throws std::system_error naming the file when opening,
    // a write or the close failed.
    void Close();

private:
    void Write(std::string_view line) noexcept;  // lock_ held
    void Keep(int err, const char* what) noexcept;

    std::mutex lock_;
    std::string path_;
    int fd_ = -1;
    std::error_code error_;
    std::string errorText_;
};

}  // namespace sw::platform
