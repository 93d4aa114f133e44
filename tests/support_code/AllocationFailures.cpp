/*
 * Replaces every global operator new and delete so that a test can make one chosen allocation
 * fail. FailAllocation sets a countdown shared by all threads. Each allocation on a thread that
 * CountThisThread marked takes one off it, and the allocation that takes it from 1 to 0 fails and
 * sets the flag AllocationFailed reads. The countdown then stays at 0, its disarmed state, so
 * later allocations succeed. Memory comes from malloc or posix_memalign, and every delete form
 * gives it back with free.
 */
#include "AllocationFailures.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Shared by all threads; 0 means disarmed, and a failure also brings it back to 0.
std::atomic<std::uint64_t> countdown{0};  // 0: disarmed
std::atomic<bool> failed{false};
// Per thread and off by default, so only the threads a test marks move the countdown.
thread_local bool counts = false;

// True when this allocation is the one to fail.
bool failsNow() {
    if (!counts || countdown.load(std::memory_order_relaxed) == 0) return false;
    // Only the allocation that finds the count at 1 fails: after FailAllocation(3), the third
    // counted allocation fails and the count is left at 0.
    if (countdown.fetch_sub(1) != 1) return false;
    failed.store(true);
    return true;
}

void* allocate(std::size_t size, std::size_t alignment) {
    // A zero-size request still gets one byte, so that new returns a distinct non-null pointer.
    if (size == 0) size = 1;
    // The plain forms pass alignment 0, and together with small alignments they are served by
    // malloc, which already aligns to max_align_t.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    void* p = nullptr;
    // posix_memalign returns 0 on success and leaves p unset otherwise, so p is returned only when
    // the call succeeds.
    return ::posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    if (failsNow()) throw std::bad_alloc();
    if (void* p = allocate(size, alignment)) return p;
    // A real failure of malloc throws as well, as the throwing forms must.
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    if (failsNow()) return nullptr;
    return allocate(size, alignment);
}

}  // namespace

namespace sw::test {

void FailAllocation(std::uint64_t n) {
    // The flag is cleared before the countdown is armed, so AllocationFailed reports only this
    // arming.
    failed.store(false);
    countdown.store(n);
}

void Disarm() { countdown.store(0); }

bool AllocationFailed() { return failed.load(); }

void CountThisThread(bool yes) { counts = yes; }

}  // namespace sw::test

// Alignment 0 sends the plain forms down the malloc path.
void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(a));
}
// free releases memory from malloc and from posix_memalign alike, so the sized, aligned and
// nothrow deletes need no distinction.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
