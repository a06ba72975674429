// The kernel session: start and stop guarded against repetition, the save version of
// every native format generation, the product id and the file units of kernel writes.
#include "modeling/acis/session/session.h"

#include <gtest/gtest.h>

#include <string>

#include "modeling/base/nativetag.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/io/file_info.h"

namespace torvex::test {
namespace {

TEST(KernelSession, StartAndStopOnce) {
    ASSERT_EQ(ACIS_ModellerStart(), 1);
    EXPECT_TRUE(tvk::sessionStarted());
    // A second start answers 1 without asking the kernel: a session stopped behind its
    // back stays stopped.
    tvk::stopSession();
    EXPECT_EQ(ACIS_ModellerStart(), 1);
    EXPECT_FALSE(tvk::sessionStarted());
    tvk::startSession();

    EXPECT_EQ(ACIS_ModellerStop(), 0);
    EXPECT_FALSE(tvk::sessionStarted());
    EXPECT_EQ(acis_KernelState().started, 0);
    // A second stop does nothing: a session started behind its back keeps running.
    tvk::startSession();
    EXPECT_EQ(ACIS_ModellerStop(), 0);
    EXPECT_TRUE(tvk::sessionStarted());
    tvk::stopSession();
    ACIS_EndRound();
}

TEST(KernelSession, SaveVersionOfEveryGeneration) {
    struct Case {
        short generation;
        double version;
        int32_t major, minor;
    };
    const tvk::SaveVersion running = tvk::currentFormatVersion();
    const double runningVersion = running.major + running.minor * 0.1;
    const Case cases[] = {
        {0, 4.0, 4, 0},
        {1, 5.0, 5, 0},
        {2, 5.0, 5, 0},
        {3, runningVersion, running.major, running.minor},
        {4, runningVersion, running.major, running.minor},
        {5, 6.0, 6, 0},
        {6, 7.0, 7, 0},
        {7, 8.0, 8, 0},
        {8, 12.0, 12, 0},
        {9, runningVersion, running.major, running.minor},
        {10, runningVersion, running.major, running.minor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        FileSaveVersionScope scope(c.generation);
        int32_t major = -1, minor = -1;
        EXPECT_EQ(GEI_GetKernelSaveVersion(&major, &minor), c.version);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(GEI_GetKernelSaveVersion(nullptr, nullptr), c.version);
    }
}

TEST(KernelSession, FileInformationOfAWrite) {
    EXPECT_EQ(GEI_VersionBuild(), 841);
    const std::string id = GEI_ProductIdText();
    ASSERT_GE(id.size(), 8u);
    EXPECT_EQ(id.substr(id.size() - 8), "v8.2.841");
    EXPECT_EQ(id, GEI_GetProductName() + " v8.2.841");

    // A scaled export set other units and an older version; the next preparation
    // restores the defaults.
    GEI_SetFileUnits(10.0);
    EXPECT_EQ(GEI_GetFileUnits(), 10.0);
    {
        FileSaveVersionScope scope(8);
        GEI_SetSaveFileInfo();
        EXPECT_EQ(tvk::fileInfo().version, (tvk::SaveVersion{12, 0}));
    }
    EXPECT_EQ(GEI_GetFileUnits(), 25.4);
    EXPECT_EQ(tvk::fileInfo().productId, id);
    GEI_SetSaveFileInfo();
    EXPECT_EQ(tvk::fileInfo().version, tvk::currentFormatVersion());

    // Units that are no length are refused and the units stay.
    GEI_SetFileUnits(-1.0);
    EXPECT_EQ(GEI_GetFileUnits(), 25.4);
}

}  // namespace
}  // namespace torvex::test
