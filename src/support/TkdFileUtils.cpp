/*
 * Reads and writes whole text files in one- or two-byte characters, and turns a file's time into a
 * packed DOS stamp, each through the platform helpers; the UTF-16LE bytes that WriteText writes
 * come from a local encoder that splits code points above U+FFFF into surrogate pairs.
 */
#include "support/TkdFileUtils.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/DosDateTime.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

std::int32_t TkdFileUtils::FileStamp(const std::string& Path, bool Creation, bool Utc) {
    sw::platform::FileTimes times;
    // Failing to read the times, or failing to break the seconds down, gives -1 instead of a
    // stamp.
    if (!sw::platform::ReadFileTimes(Path, times)) return -1;
    const std::time_t seconds = (Creation ? times.Creation : times.Write).tv_sec;
    std::tm broken{};
    if (!(Utc ? ::gmtime_r(&seconds, &broken) : ::localtime_r(&seconds, &broken))) return -1;
    return sw::platform::PackDosDateTime(broken);
}

std::string TkdFileUtils::ReadText(const std::string& Path, int CharSize) {
    std::string bytes = sw::platform::ReadFileBytes(Path);
    if (CharSize != 2) return bytes;
    // Clearing the lowest bit drops an odd last byte: 7 bytes become 6, which is three code units.
    bytes.resize(bytes.size() & ~std::size_t{1});
    // Decoding as UTF-16LE needs the mark the file was written without.
    return sw::platform::DecodeText("\xFF\xFE" + bytes);
}

namespace {

std::string ToUtf16Le(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() * 2);
    auto put = [&](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = sw::platform::DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // For U+1F600, subtracting 0x10000 leaves 0xF600; its top ten bits, 0x3D, give 0xD83D,
            // and its low ten bits, 0x200, give 0xDE00.
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace

void TkdFileUtils::WriteText(const std::string& Path, const std::string& Text, int CharSize, bool Append) {
    sw::platform::CreateDirectories(sw::platform::FolderPart(Path));
    const std::string bytes = CharSize == 2 ? ToUtf16Le(Text) : Text;
    if (!Append) return sw::platform::WriteFileAtomically(Path, bytes);  // a crash mid-write keeps the old file
    // Only an append reaches this line, so the stream always adds to the end of the file and never
    // truncates it.
    std::ofstream out(Path, std::ios::binary | (Append ? std::ios::app : std::ios::trunc));
    if (!out) throw std::system_error(errno ? errno : EIO, std::generic_category(), "Cannot create \"" + Path + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::system_error(errno ? errno : EIO, std::generic_category(), "Cannot write \"" + Path + "\"");
}
