#pragma once
#include <string>

namespace sw::platform {

// The resolved path of the running program (/proc/self/exe).
std::string ProcessExeName();
// argv[1], or "" without one; later arguments are ignored.
std::string ProcessFirstArg(int argc, const char* const* argv);

// Sets the memory allocator up for converting file after file: buffers of up
// to 32 MiB come from the heap and freed memory is kept for the next file
// instead of being handed back to the system and faulted in again (which
// cost a third of a batch's time). Peak memory stays the same. Call once at
// start-up, before any thread is made.
void TuneAllocatorForBatches();

}  // namespace sw::platform
