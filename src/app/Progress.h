#pragma once
#include <chrono>
#include <string>

// The live progress line of an unattended run on a terminal: files found,
// converted, failed, files per second, elapsed time and the file being
// converted, shortened to the terminal's width and redrawn in place at most
// ten times a second; at the end one summary line. Off (prints nothing) when
// standard error is not a terminal, so that cron jobs and pipelines stay quiet.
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

private:
    int Width() const;
    double Elapsed() const;

    int fd_;
    bool active_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_{};
};
