#pragma once
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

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
//
// With Existing::Keep a name that is taken (by a file, a link or anything
// else) is never replaced, not even by one that appears while the bytes are
// written: the complete file takes the name only if it is free, in one step,
// and otherwise TargetExists is thrown and nothing is left behind.
enum class Existing { Replace, Keep };
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         Existing existing = Existing::Replace);
// The same for a file made of pieces, written one after the other.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::string_view> pieces,
                         Existing existing = Existing::Replace);

// The name asked for with Existing::Keep is taken; code() is EEXIST.
class TargetExists : public std::system_error {
public:
    explicit TargetExists(const std::filesystem::path& target);
};

// The mode a new file gets: 0666 less the process's umask (read once).
unsigned NewFileMode();

}  // namespace sw::platform
