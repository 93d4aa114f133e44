// The zip's entry names read straight from its central directory are the
// names libzip lists, in its order; zips that are not plain are left to
// libzip.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PptxBuilder.h"
#include "presentation/ByteSource.h"
#include "presentation/pptx/ZipNames.h"

namespace sw::pres {
namespace {

using test::PptxBuilder;

struct ZipCase {
    const char* name;
    std::function<void(std::map<std::string, std::string>&)> change;
    bool plain;
};

class ZipNames : public ::testing::TestWithParam<ZipCase> {};

TEST_P(ZipNames, AreLibzipsNames) {
    PptxBuilder b;
    b.addSlide("");
    auto parts = b.parts();
    GetParam().change(parts);
    const auto source = memorySource(PptxBuilder::zip(parts));
    std::vector<std::string> plain, listed;
    EXPECT_EQ(readPlainZipNames(*source, [&](std::string_view n) { plain.emplace_back(n); }), GetParam().plain);
    readZipNames(*source, [&](std::string_view n) { listed.emplace_back(n); });
    EXPECT_EQ(listed.size(), parts.size());
    if (GetParam().plain) {
        EXPECT_EQ(plain, listed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZipNames,
    ::testing::Values(
        ZipCase{"AsBuilt", [](auto&) {}, true},
        // Stored last, so that its end record lies where the package's is looked for.
        ZipCase{"WithAZipStoredInside",
                [](auto& p) { p["zz/workbook.bin"] = PptxBuilder::zip({{"xl/workbook.xml", "<workbook/>"}}); }, true},
        // More entries than the end record counts: a ZIP64 end record.
        ZipCase{"WithZip64Records",
                [](auto& p) {
                    for (int i = 0; i < 70000; ++i) p["ppt/media/e" + std::to_string(i) + ".bin"] = "";
                },
                true},
        ZipCase{"WithANameOutsideAscii", [](auto& p) { p["ppt/media/gr\xC3\xBC\xC3\x9F" "e.png"] = "png"; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw::pres
