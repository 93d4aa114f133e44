#pragma once
#include <cstdint>

namespace sw::test {

// Allocation failures on demand, for tests that show what the program does
// when memory runs out. A test program that links this replaces the global
// operator new: while armed, the Nth allocation counted from the arming (on
// a thread that counts, see below) fails as if memory had run out: the
// throwing forms throw std::bad_alloc, the nothrow forms return null. Later
// allocations succeed again, so each armed run shows one failure at one
// place; a test walks N from 1 until the work no longer reaches the Nth
// allocation.
//
// Only threads that have called CountThisThread count, so that a test can
// aim the failure at the work it watches (a worker thread, say) and not at
// its own bookkeeping.
void FailAllocation(std::uint64_t n);
void Disarm();
// Whether the armed failure happened since FailAllocation.
bool AllocationFailed();
void CountThisThread(bool counts = true);

// Arms for its lifetime.
struct FailingAllocation {
    explicit FailingAllocation(std::uint64_t n) { FailAllocation(n); }
    ~FailingAllocation() { Disarm(); }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

}  // namespace sw::test
