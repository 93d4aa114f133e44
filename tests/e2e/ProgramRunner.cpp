#include "ProgramRunner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/TextFile.h"

namespace sw::test {

ProgramRunner::ProgramRunner() {
    exe_ = home_.dir() + "bin/slidewright";
    std::filesystem::create_directories(home_.path() / "bin");
    std::filesystem::copy_file(SW_PROGRAM, exe_);
    openedLog_ = home_.dir() + "opened.txt";
    opener_ = home_.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog_ + "'\n").string();
    ::chmod(opener_.c_str(), 0755);
}

namespace {

pid_t StartProgram(const std::string& exe, const std::string& opener, const std::string& errFile,
                   const std::string* argument, std::uint64_t addressSpace) {
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::setenv("SLIDEWRIGHT_OPENER", opener.c_str(), 1);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        if (addressSpace) {
            struct rlimit limit {addressSpace, addressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (argument)
            ::execl(exe.c_str(), exe.c_str(), argument->c_str(), static_cast<char*>(nullptr));
        else
            ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

}  // namespace

int ProgramRunner::Start(const std::string& argument, std::uint64_t addressSpace) const {
    return StartProgram(exe_, opener_, home_.dir() + "stderr.txt", &argument, addressSpace);
}

ProgramRunner::Result ProgramRunner::Wait(int pid) const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    Result result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(home_.dir() + "stderr.txt");
    return result;
}

ProgramRunner::Result ProgramRunner::Run(const std::string& argument, bool withArgument) const {
    const bool passed = withArgument && !argument.empty();
    return Wait(StartProgram(exe_, opener_, home_.dir() + "stderr.txt", passed ? &argument : nullptr, 0));
}

std::vector<std::string> ProgramRunner::Opened(std::size_t count) const {
    // The opener runs detached: give it a moment to write.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        auto lines = platform::SplitLines(readFile(openedLog_));
        if (lines.size() >= count || std::chrono::steady_clock::now() > deadline) {
            if (count == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                lines = platform::SplitLines(readFile(openedLog_));
            }
            return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> ProgramRunner::Counters() const {
    return platform::SplitLines(readFile(home_.dir() + "bin/slidewright.ext"));
}

}  // namespace sw::test
