// The session's file information: defaults, partial updates by mask, refused values.
#include "platform/kernel/io/file_info.h"

#include <gtest/gtest.h>

#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/io.h"

namespace tvk {
namespace {

// Checks the file information that the session holds, first on its own and then as it travels
// inside a kernel block. The state outlives a test and nothing here restores it: the first test
// expects the defaults, so it needs a process in which nobody has set them before. The second test
// sets every value it later compares.
TEST(FileInfo, MaskSetsOnlyItsParts) {
    EXPECT_EQ(fileInfo().units, 25.4);
    EXPECT_EQ(currentFormatVersion(), (SaveVersion{kBlockVersion, 0}));

    FileInfo info;
    info.productId = "Product v1.2.3";
    info.units = 1.0;
    // info carries both new values, but the mask names only the product, so the units must still
    // be 25.4 until the second call names them.
    ASSERT_TRUE(setFileInfo(info, kFileInfoProduct));
    EXPECT_EQ(fileInfo().productId, "Product v1.2.3");
    EXPECT_EQ(fileInfo().units, 25.4);
    ASSERT_TRUE(setFileInfo(info, kFileInfoUnits));
    EXPECT_EQ(fileInfo().units, 1.0);

    info.units = 0.0;
    EXPECT_EQ(setFileInfo(info, kFileInfoUnits | kFileInfoProduct).code, Code::invalidArgument);
    EXPECT_EQ(fileInfo().units, 1.0);

    ASSERT_TRUE(setSaveVersion({12, 0}));
    EXPECT_EQ(fileInfo().version, (SaveVersion{12, 0}));
    EXPECT_FALSE(setSaveVersion({-1, 0}));
    EXPECT_EQ(fileInfo().version, (SaveVersion{12, 0}));
}

TEST(FileInfo, TravelsWithTheKernelBlock) {
    FileInfo info;
    info.productId = "Product v8.2.841";
    info.units = 10.0;
    ASSERT_TRUE(setFileInfo(info, kFileInfoProduct | kFileInfoUnits));
    ASSERT_TRUE(setSaveVersion({7, 0}));
    const BodyPtr sphere = makeSphere({0, 0, 0}, 1).body;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writeBlock({sphere.get()}, bytes));
    // What the block was written with comes back, whatever the session holds meanwhile.
    ASSERT_TRUE(setFileInfo(FileInfo{}, kFileInfoProduct | kFileInfoUnits));
    FileInfo read;
    std::vector<BodyPtr> bodies;
    size_t consumed = 0;
    ASSERT_TRUE(readBlock(bytes.data(), bytes.size(), bodies, consumed, &read));
    EXPECT_EQ(read.productId, "Product v8.2.841");
    EXPECT_EQ(read.units, 10.0);
    EXPECT_EQ(read.version, (SaveVersion{7, 0}));
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->faceCount(), 1);
    // Units that are no length make the block damaged (the block relabelled as a
    // version 2 one, whose byte checksum is summed anew here).
    const size_t unitsAt = kBlockHeaderSize + 4 + read.productId.size();
    std::vector<uint8_t> bad = bytes;
    // Byte 5 is the low byte of the version, behind the four tag bytes and the high byte.
    bad[5] = 2;
    for (size_t i = 0; i < 8; ++i)
        bad[unitsAt + i] = 0;  // +0.0
    // The sum covers only the payload behind the header. With a stale sum the block could be
    // refused for that, before its units are looked at.
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = kBlockHeaderSize; i < bad.size(); ++i) {
        sum ^= bad[i];
        sum *= 1099511628211ull;
    }
    // Most significant byte first: i = 0 stores sum >> 56 in bad[10], i = 7 the lowest byte in
    // bad[17].
    for (int i = 0; i < 8; ++i)
        bad[10 + i] = static_cast<uint8_t>(sum >> (8 * (7 - i)));
    const Outcome o = readBlock(bad.data(), bad.size(), bodies, consumed, &read);
    EXPECT_EQ(o.code, Code::badData);
    EXPECT_NE(o.message.find("file information"), std::string::npos) << o.message;
}

}  // namespace
}  // namespace tvk
