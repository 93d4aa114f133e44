/*
 * Queues calls from any thread and runs them one at a time on the thread inside RunUntil, which
 * checks Done before each call and runs OnTick when a Tick passes with nothing queued.
 */
#include "platform/WaitingDispatcher.h"

namespace sw::platform {

void WaitingDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    posted_.notify_one();
}

void WaitingDispatcher::RunUntil(const std::function<bool()>& Done, std::chrono::milliseconds Tick,
                                 const std::function<void()>& OnTick) {
    while (!Done()) {
        std::function<void()> call;
        {
            std::unique_lock guard(lock_);
            if (!posted_.wait_for(guard, Tick, [this] { return !calls_.empty(); })) {
                guard.unlock();
                if (OnTick) OnTick();
                continue;
            }
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        // Runs without the lock, so the call may Post further calls.
        call();
    }
}

}  // namespace sw::platform
