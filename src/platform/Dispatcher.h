#pragma once
#include <functional>

namespace sw::platform {

// Hands a call to the owner's (main) thread, which runs it later, in the
// order posted. The window hands in an implementation that posts to the Qt
// main thread; the unattended run hands in none. Whoever posts and needs the
// call's end waits for it itself, and can stop waiting (see TkdConvertor).
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void Post(std::function<void()> call) = 0;
};

}  // namespace sw::platform
