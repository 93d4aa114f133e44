#pragma once
// Every wait of the tests has a deadline: a fault fails its test with a
// message instead of hanging it until CTest's timeout ends the whole program.
#include <chrono>
#include <thread>

namespace sw::test {

// What the tests wait for takes milliseconds, also under ThreadSanitizer on a
// busy machine; the limit leaves a wide margin and still fails a test well
// within its CTest timeout.
inline constexpr std::chrono::milliseconds WaitLimit{std::chrono::seconds(10)};

// Polls `done` until it holds (true) or `limit` has passed (false).
template <class Done>
bool PollUntil(Done&& done, std::chrono::milliseconds limit = WaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace sw::test
