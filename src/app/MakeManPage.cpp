// Writes the manual page: make_manpage <file>. Run by the build.
#include <cstdio>

#include "app/ManPage.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_manpage <file>\n", stderr);
        return 2;
    }
    sw::platform::WriteFileAtomically(argv[1], ManPage());
    return 0;
}
