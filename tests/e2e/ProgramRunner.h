#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempDir.h"

namespace sw::test {

// The real program, copied into a folder of its own so that the files it
// keeps beside itself (counters, recent projects, default project) belong to
// one test only; the shell opener records what would be opened.
class ProgramRunner {
public:
    // A run of the program that takes longer is killed (see Wait). The longest
    // runs of the tests take a few seconds, under ThreadSanitizer too.
    static constexpr std::chrono::seconds ProgramLimit{30};

    ProgramRunner();

    struct Result {
        int exitCode = -1;
        std::string err;
    };
    // Runs the program with one argument (none when empty) and waits for it.
    Result Run(const std::string& argument = "", bool withArgument = true) const;
    // Starts the program with one argument, its address space limited to
    // `addressSpace` bytes when not 0; Wait collects it.
    int Start(const std::string& argument, std::uint64_t addressSpace = 0) const;
    // Waits for the program to end; after ProgramLimit it is killed, its exit
    // code is -1 and `err` ends with a line that says so.
    Result Wait(int pid) const;

    // What the shell was asked to open, in order: waits for `count` entries;
    // with 0, once every program started has been waited for, waits until
    // every opener they started has ended (nothing more can come then).
    std::vector<std::string> Opened(std::size_t count = 0) const;
    // The counters file as Name=Value lines.
    std::vector<std::string> Counters() const;

    const TempDir& dir() const { return home_; }
    std::string exe() const { return exe_; }

private:
    TempDir home_;
    std::string exe_;
    std::string opener_;
    std::string openedLog_;
    mutable int unwaited_ = 0;  // programs started and not waited for yet
};

}  // namespace sw::test
