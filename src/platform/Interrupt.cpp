#include "platform/Interrupt.h"

#include <signal.h>

#include <atomic>

namespace sw::platform {

namespace {

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler stores into it");

struct sigaction previousInt {}, previousTerm {};
bool caughtInt = false, caughtTerm = false;

void Catch(int signo) {
    int none = 0;
    caught.compare_exchange_strong(none, signo);
}

// Installs the catcher for `signo` unless the signal is ignored (a program
// started in the background by a shell ignores SIGINT, and keeps doing so).
bool CatchUnlessIgnored(int signo, struct sigaction& previous) {
    if (::sigaction(signo, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return false;
    struct sigaction action {};
    action.sa_handler = Catch;
    ::sigemptyset(&action.sa_mask);
    // SA_RESTART: a worker's system call that the signal lands on goes on as
    // if nothing happened. SA_RESETHAND: the next one takes the default action.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    return ::sigaction(signo, &action, nullptr) == 0;
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
    caught.store(0);
    caughtInt = CatchUnlessIgnored(SIGINT, previousInt);
    caughtTerm = CatchUnlessIgnored(SIGTERM, previousTerm);
}

InterruptCatcher::~InterruptCatcher() {
    if (caughtInt) ::sigaction(SIGINT, &previousInt, nullptr);
    if (caughtTerm) ::sigaction(SIGTERM, &previousTerm, nullptr);
}

int InterruptCatcher::Signal() const { return caught.load(); }

}  // namespace sw::platform
