#include "RtfReaders.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sw::test {

std::string runCommand(const std::string& command, int& exitCode) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return out;
    }
    std::array<char, 65536> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    int status = ::pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool haveTool(const std::string& name) {
    int rc = 0;
    runCommand("command -v " + name + " >/dev/null 2>&1", rc);
    return rc == 0;
}

namespace {

// Put before a reader's command: a reader that hangs is ended (with its
// children) and the test fails on what it did not write, instead of waiting
// for CTest's timeout. A minute covers LibreOffice's first start.
const std::string Deadline = "timeout -k 5 60 ";

std::string quote(const std::filesystem::path& p) {
    std::string s = "'";
    for (char c : p.string()) {
        if (c == '\'') s += "'\\''";
        else s += c;
    }
    return s + "'";
}

}  // namespace

std::optional<std::string> pandocNative(const std::filesystem::path& rtf) {
    if (!haveTool("pandoc")) return std::nullopt;
    int rc = 0;
    std::string out = runCommand(Deadline + "pandoc -f rtf -t native " + quote(rtf) + " 2>/dev/null", rc);
    if (rc != 0) return std::string("pandoc failed with exit code ") + std::to_string(rc);
    return out;
}

std::optional<std::string> unrtfText(const std::filesystem::path& rtf) {
    if (!haveTool("unrtf")) return std::nullopt;
    int rc = 0;
    std::string out = runCommand(Deadline + "unrtf --text " + quote(rtf) + " 2>/dev/null", rc);
    return out;
}

std::optional<std::string> libreOfficeHtml(const std::filesystem::path& rtf) {
    if (!haveTool("soffice")) return std::nullopt;
    // A profile of its own beside the file: tests may run side by side, and
    // the user's profile stays untouched.
    const std::filesystem::path folder = rtf.parent_path();
    int rc = 0;
    runCommand(Deadline + "soffice -env:UserInstallation=file://" + (folder / "lo-profile").string() +
                   " --headless --convert-to html --outdir " + quote(folder) + " " + quote(rtf) + " >/dev/null 2>&1",
               rc);
    std::filesystem::path html = rtf;
    html.replace_extension(".html");
    std::ifstream in(html, std::ios::binary);
    if (!in) return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string flatten(const std::string& native) {
    std::string out;
    bool blank = false;
    for (char c : native) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace sw::test
