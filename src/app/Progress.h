#pragma once
#include <chrono>
#include <string>

// The live progress line of an unattended run on a terminal: files found,
// converted, failed, files per second, elapsed time and the file being
// converted, shortened to the terminal's width and redrawn in place at most
// ten times a second; at the end one summary line. Off (prints nothing) when
// standard error is not a terminal, so that cron jobs and pipelines stay quiet.
// File names are shown as the log writes them: a control character is
// escaped ("\n", "\x1B"), so a name can neither move the cursor nor send the
// terminal commands; so is every byte that is not UTF-8 ("\xFF"), which
// keeps the width of the line known.
class TkdProgress {
public:
    // Watches file descriptor `Fd` (standard error).
    explicit TkdProgress(int Fd = 2);
    bool Active() const { return active_; }

    struct Counts {
        int Found = 0;
        int Converted = 0;
        int Skipped = 0;
        int Failed = 0;
    };
    // Redraws the line unless it was drawn less than a tenth of a second ago.
    void Update(const Counts& Now, const std::string& Current);
    // Clears the line and prints the summary.
    void Finish(const Counts& Final, const std::string& LogFile);
    // A run ended by a signal: ends the progress line with a line break (it
    // stays on the screen) and prints "slidewright: interrupted: ..." with what
    // finished, terminal or not: a script's log shows why the run ended early.
    void Interrupted(const Counts& Final, const std::string& LogFile);

    // The text of a file name in the line, at most `Columns` columns wide:
    // escaped as above, its end kept after "..." when it is too long.
    static std::string ShownName(const std::string& Name, std::size_t Columns);
    // The columns that UTF-8 `Text` takes on a terminal (wide East Asian
    // characters two, combining marks none).
    static std::size_t Columns(const std::string& Text);

private:
    int Width() const;
    double Elapsed() const;

    int fd_;
    bool active_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_{};
};
