#include "ProgramRunner.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "Deadline.h"
#include "platform/TextFile.h"

namespace sw::test {

ProgramRunner::ProgramRunner() {
    exe_ = home_.dir() + "bin/slidewright";
    std::filesystem::create_directories(home_.path() / "bin");
    std::filesystem::copy_file(SW_PROGRAM, exe_);
    // The window module beside the copy, as beside the program: the loader's
    // search along the program's run path does not apply where a sanitizer
    // makes the call to dlopen its own.
    const std::filesystem::path window = std::filesystem::path(SW_PROGRAM).parent_path() / "libslidewright-window.so";
    if (std::filesystem::exists(window)) std::filesystem::create_symlink(window, home_.path() / "bin" / window.filename());
    openedLog_ = home_.dir() + "opened.txt";
    opener_ = home_.write("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog_ + "'\n").string();
    ::chmod(opener_.c_str(), 0755);
    // The program detaches its opener (it forks twice); this process adopts
    // it instead of init, so Opened can wait for it to end.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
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
    const pid_t pid = StartProgram(exe_, opener_, home_.dir() + "stderr.txt", &argument, addressSpace);
    ++unwaited_;
    return pid;
}

ProgramRunner::Result ProgramRunner::Wait(int pid) const {
    // A program that has not ended by the deadline is killed: the test fails
    // on its exit code and says so, instead of hanging until CTest's timeout.
    const auto deadline = std::chrono::steady_clock::now() + ProgramLimit;
    int status = 0;
    bool killed = false;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) break;
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    --unwaited_;
    Result result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(home_.dir() + "stderr.txt");
    if (killed)
        result.err += "[killed: the program had not ended after " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(ProgramLimit).count()) + " s]\n";
    return result;
}

ProgramRunner::Result ProgramRunner::Run(const std::string& argument, bool withArgument) const {
    const bool passed = withArgument && !argument.empty();
    ++unwaited_;
    return Wait(StartProgram(exe_, opener_, home_.dir() + "stderr.txt", passed ? &argument : nullptr, 0));
}

std::vector<std::string> ProgramRunner::Opened(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + sw::test::WaitLimit;
    if (count == 0 && unwaited_ == 0) {
        // Every program has ended, so every opener that one started is a
        // child of this process now: once none is left, nothing more will be
        // opened.
        for (;;) {
            const pid_t ended = ::waitpid(-1, nullptr, WNOHANG);
            if (ended < 0 && errno != EINTR) break;  // no child left
            if (ended == 0) {
                if (std::chrono::steady_clock::now() >= deadline) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return platform::SplitLines(readFile(openedLog_));
    }
    // The opener runs detached: wait for its lines.
    for (;;) {
        auto lines = platform::SplitLines(readFile(openedLog_));
        if (lines.size() >= count || std::chrono::steady_clock::now() > deadline) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> ProgramRunner::Counters() const {
    return platform::SplitLines(readFile(home_.dir() + "bin/slidewright.ext"));
}

}  // namespace sw::test
