#pragma once
#include <filesystem>
#include <span>
#include <string_view>

namespace sw::platform {

// Writes a whole file or nothing: readers (and a run killed half-way) see the
// old file or the complete new one, never a part, and no temporary file is
// left behind. The bytes go to an unnamed file in the target's folder
// (O_TMPFILE), which gets its name only once it is complete; where the file
// system has no unnamed files, a hidden temporary file is renamed instead.
// The new file has the usual mode of a new file under the process's umask.
// A target that is a symbolic link has the file it points to replaced.
// Throws std::system_error whose text reads
//   Cannot write "<target>": <step>: <cause>
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same for a file made of pieces, written one after the other.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::string_view> pieces);

// The mode a new file gets: 0666 less the process's umask (read once).
unsigned NewFileMode();

}  // namespace sw::platform
