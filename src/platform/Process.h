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

// The local time zone named once for the process (TZ=":/etc/localtime",
// the C library's own default, unless TZ is set). With TZ unset the C
// library reads /etc/localtime again at every mktime, which the zip library
// calls for each entry of a package it opens: a few microseconds per part,
// and a free-and-copy of the zone's name that threads converting at once do
// without a lock the race checker sees. Call once at start-up, before any
// thread is made.
void NameTheTimeZone();

}  // namespace sw::platform
