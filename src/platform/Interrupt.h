#pragma once

namespace sw::platform {

// Catches SIGINT (Ctrl+C) and SIGTERM for as long as it lives: the first of
// them is recorded instead of ending the process, so that a run can stop its
// workers, say what it finished and end with 128 + the signal's number. A
// second signal finds the system's default action in place again and ends the
// process at once (a user who presses Ctrl+C twice wants out now). The
// handler only stores the signal's number; the owner looks at Signal() on its
// own thread (the unattended run's 100 ms tick). One catcher at a time; the
// handlers that were there before come back when it goes.
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // The number of the signal caught, or 0.
    int Signal() const;
};

}  // namespace sw::platform
