// Listing a folder when memory runs out part-way: the folder's handle is
// closed whatever allocation fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <system_error>

#include "AllocationFailures.h"
#include "TempDir.h"
#include "platform/FileSystem.h"

namespace {

// The process's open descriptors (the one that lists them is open in both counts).
std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

TEST(ListFolder, ClosesTheFolderWhenAnEntryCannotBeAdded) {
    sw::test::TempDir dir;
    // Names longer than a short string holds, so each entry allocates.
    for (int i = 0; i < 5; ++i) dir.write("presentation-number-" + std::to_string(i) + ".pptx", "x");
    dir.write("a-folder-with-a-long-name/inside.pptx", "x");
    const std::string folder = dir.dir();
    const std::size_t before = OpenDescriptors();

    int failures = 0;
    for (std::uint64_t n = 1; n < 1000; ++n) {
        bool threw = false;
        sw::test::CountThisThread();
        {
            sw::test::FailingAllocation failure(n);
            try {
                std::error_code error;
                const auto entries = sw::platform::ListFolder(folder, error);
                EXPECT_EQ(entries.size(), 6u);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        sw::test::CountThisThread(false);
        if (!threw) break;  // the listing no longer reaches the n-th allocation
        ++failures;
        ASSERT_EQ(OpenDescriptors(), before) << "allocation " << n << " failed";
    }
    EXPECT_GT(failures, 2);  // the failures reached the entries, not only the set-up
}

}  // namespace
