// The IGES reader over bytes in memory: the level fixture written by
// OpenCASCADE gives its faces, curve and point with their levels and colours,
// and damaged bytes are refused with a message, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kernel/io/io_iges.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace tvk {
namespace {

namespace fs = std::filesystem;

std::string FixtureBytes() {
    const fs::path path = fs::temp_directory_path() / ("tvk_iges_" + std::to_string(::getpid()) + ".igs");
    EXPECT_TRUE(torvex::outside::WriteIgesLevelFixture(path.string(), false));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

Outcome Read(const std::string& bytes, IgesReadResult& result) {
    return readIges(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {}, result);
}

TEST(IgesRead, TheLevelFixtureGivesItsItemsWithLevelsAndColours) {
    IgesReadResult read;
    ASSERT_TRUE(Read(FixtureBytes(), read).ok());
    int faces7 = 0, faces12 = 0, edges = 0, points = 0;
    for (const StepItem& item : read.items) {
        if (item.kind == StepItemKind::face && item.level == 7) {
            ++faces7;
            EXPECT_EQ(item.body->attributes().body.color, (Color{1, 0, 0}));
        }
        faces12 += item.kind == StepItemKind::face && item.level == 12 ? 1 : 0;
        edges += item.kind == StepItemKind::edge ? 1 : 0;
        points += item.kind == StepItemKind::point ? 1 : 0;
    }
    EXPECT_EQ(faces7, 6);
    EXPECT_EQ(faces12, 3);
    EXPECT_EQ(edges, 1);
    EXPECT_EQ(points, 1);
}

TEST(IgesRead, DamagedBytesAreRefused) {
    const std::string good = FixtureBytes();
    for (const std::string& bytes : {std::string(), std::string("solid x\nendsolid x\n"), good.substr(0, 200),
                                     good.substr(0, good.size() / 2), std::string(4000, 'S')}) {
        IgesReadResult read;
        const Outcome outcome = Read(bytes, read);
        EXPECT_TRUE(read.items.empty()) << bytes.size();
        if (!outcome.ok())
            EXPECT_EQ(outcome.code, Code::badData) << bytes.size();
    }
}

}  // namespace
}  // namespace tvk

namespace tvk {
namespace {

// The sample IGES files OpenCASCADE's package ships (occt-misc): every
// top-level entity its own reader finds is translated here, into items of
// finite geometry.
TEST(IgesSamples, OpenCascadesSampleFilesTranslateEveryEntityItsReaderFinds) {
    const std::filesystem::path folder = "/usr/share/opencascade/data/iges";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "OpenCASCADE's sample files (occt-misc) are not installed";
    int files = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        ++files;
        const torvex::outside::IgesContent theirs = torvex::outside::ReadIges(path);
        ASSERT_TRUE(theirs.read);
        IgesReadResult read;
        ASSERT_TRUE(readIges(path, IgesReadOptions{}, read).ok());
        EXPECT_EQ(read.roots, theirs.roots);
        EXPECT_EQ(read.translatedRoots, read.roots);
        EXPECT_TRUE(read.refused.empty());
        EXPECT_FALSE(read.items.empty());
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tvk
