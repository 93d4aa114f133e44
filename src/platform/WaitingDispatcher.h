#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/Dispatcher.h"

namespace sw::platform {

// The owner's thread of a program without an event loop: calls posted from
// any thread wait in a queue until the owner runs them in RunUntil.
class WaitingDispatcher : public Dispatcher {
public:
    void Post(std::function<void()> call) override;
    // Runs posted calls, in order, until Done() is true after one of them.
    // Every `Tick` without a call (and at least that often), OnTick runs, for
    // a progress display; no call is waited for longer than that.
    void RunUntil(const std::function<bool()>& Done, std::chrono::milliseconds Tick,
                  const std::function<void()>& OnTick);

private:
    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace sw::platform
