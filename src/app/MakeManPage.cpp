// Writes the manual page: make_manpage <file>. Run by the build. The page is
// dated with the day of the build, or of SOURCE_DATE_EPOCH when it is set
// (a reproducible build).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/ManPage.h"
#include "platform/AtomicFile.h"

namespace {

std::string BuildDate() {
    std::time_t when = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
        when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm day{};
    ::gmtime_r(&when, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_manpage <file>\n", stderr);
        return 2;
    }
    std::string page = ManPage();
    const std::string undated = ".TH SLIDEWRIGHT 1 \"\"";
    if (page.starts_with(undated)) page.replace(0, undated.size(), ".TH SLIDEWRIGHT 1 \"" + BuildDate() + "\"");
    sw::platform::WriteFileAtomically(argv[1], page);
    return 0;
}
