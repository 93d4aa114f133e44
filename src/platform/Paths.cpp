/*
 * Splits and rewrites path text at the last "/", and turns relative paths into absolute ones;
 * every helper works on the text alone except FromCurrentFolder, which asks the file system for
 * the current folder.
 */
#include "platform/Paths.h"

#include "platform/FileUrl.h"

#include <filesystem>
#include <system_error>

namespace sw::platform {

std::string FolderPart(std::string_view path) {
    auto pos = path.rfind(PathDelim);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string FileNamePart(std::string_view path) {
    auto pos = path.rfind(PathDelim);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ExtractFileExt(std::string_view path) {
    auto nameStart = path.rfind(PathDelim);
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    auto dot = path.rfind('.');
    // A dot before the last delimiter belongs to a folder, so "dir.d/file" has no extension, while
    // "a.tar.gz" gives ".gz".
    if (dot == std::string_view::npos || dot < nameStart) return {};
    return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    std::string result(path.substr(0, path.size() - ExtractFileExt(path).size()));
    result += ext;
    return result;
}

std::string IncludeTrailingDelimiter(std::string_view path) {
    std::string result(path);
    if (!result.empty() && result.back() != PathDelim) result += PathDelim;
    return result;
}

std::string FromCurrentFolder(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.starts_with("file:") || IsWebAddress(path) ||
        path.find("://") != std::string_view::npos)
        return std::string(path);
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    // When the current folder cannot be read, the path comes back unchanged.
    if (ec) return std::string(path);
    if (folder.back() != '/') folder += '/';
    // In "/home/u", "./talk.pptx" gives "/home/u/talk.pptx" rather than "/home/u/./talk.pptx".
    if (path.starts_with("./")) path.remove_prefix(2);
    return folder + std::string(path);
}

}  // namespace sw::platform
