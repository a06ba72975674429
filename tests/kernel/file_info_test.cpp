// The session's file information: defaults, partial updates by mask, refused values.
#include "platform/kernel/file_info.h"

#include <gtest/gtest.h>

#include "platform/kernel/io.h"

namespace tvk {
namespace {

TEST(FileInfo, MaskSetsOnlyItsParts) {
    // The defaults are read before any setter runs, because the setters change session state that
    // the rest of this test goes on reading.
    EXPECT_EQ(fileInfo().units, 25.4);
    EXPECT_EQ(currentFormatVersion(), (SaveVersion{kBlockVersion, 0}));

    FileInfo info;
    info.productId = "Product v1.2.3";
    info.units = 1.0;
    ASSERT_TRUE(setFileInfo(info, kFileInfoProduct));
    EXPECT_EQ(fileInfo().productId, "Product v1.2.3");
    EXPECT_EQ(fileInfo().units, 25.4);
    ASSERT_TRUE(setFileInfo(info, kFileInfoUnits));
    EXPECT_EQ(fileInfo().units, 1.0);

    // Units of 0 refuse the call even though the mask also names a usable product id, and the
    // units already stored stay at 1.0.
    info.units = 0.0;
    EXPECT_EQ(setFileInfo(info, kFileInfoUnits | kFileInfoProduct).code, Code::invalidArgument);
    EXPECT_EQ(fileInfo().units, 1.0);

    ASSERT_TRUE(setSaveVersion({12, 0}));
    EXPECT_EQ(fileInfo().version, (SaveVersion{12, 0}));
    EXPECT_FALSE(setSaveVersion({-1, 0}));
    EXPECT_EQ(fileInfo().version, (SaveVersion{12, 0}));
}

}  // namespace
}  // namespace tvk
