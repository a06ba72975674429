// What the id calls log: a repeated id left without a derived id that fits, no
// warning when the counter hands out its first id without a base, and one when the
// counter has run out of ids. (Kept apart from the tests that
// include OpenCASCADE, whose global Log function hides the log's namespace.)
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "platform/kernel/bodies/ids.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using tvk::Id;

tvk::BodyPtr UnitBlock() {
    return tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body;
}

TEST(IdLog, RepairThatCannotFitAndTheCounterAt100000AndAtItsEnd) {
    // A repeated id whose derived ids no longer fit 32 bits loses its id, with a log line.
    {
        LogCapture log;
        tvk::BodyPtr high = UnitBlock()->withIds({2147480000, 2147480000, 1, 2, 3, 4}, {});
        GEI_UniquifyIds(&high);
        EXPECT_EQ(high->faceIds(), (std::vector<Id>{2147480000, -1, 1, 2, 3, 4}));
        EXPECT_TRUE(log.Contains("no derived id that fits"));
    }

    // Handing out id 100000 is no warning: the ids still tell faces apart.
    {
        LogCapture log;
        GEI_ResetIdCounter();
        tvk::globalIdCounter().raiseAbove(99990);
        FakeBodyEntity first(ENT_SOLID), second(ENT_SOLID);
        GEI_ReplaceBody(&first, KernelObject::OfBody(UnitBlock()), false);
        GEI_ReplaceBody(&second, KernelObject::OfBody(UnitBlock()), false);
        EXPECT_EQ(first.object.body->edgeId(3), 100000);  // faces 99991..99996, edges from 99997
        EXPECT_FALSE(log.Contains("id counter")) << log.Text();
    }

    // The counter running out of ids is a warning, once.
    {
        LogCapture log;
        tvk::globalIdCounter().raiseAbove(std::numeric_limits<Id>::max() - 10);
        FakeBodyEntity first(ENT_SOLID), second(ENT_SOLID);
        GEI_ReplaceBody(&first, KernelObject::OfBody(UnitBlock()), false);
        GEI_ReplaceBody(&second, KernelObject::OfBody(UnitBlock()), false);
        const std::string text = log.Text();
        const size_t at = text.find("has run out of ids");
        EXPECT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find("has run out of ids", at + 1), std::string::npos);
        EXPECT_EQ(text.rfind("Warning:", at), text.rfind('\n', at) + 1) << "a warning line: " << text;
        GEI_ResetIdCounter();
    }
}

}  // namespace
}  // namespace torvex::test
