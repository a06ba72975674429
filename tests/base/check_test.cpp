// TVX_CHECK: a passing check is silent; a failing one yields false, is counted
// and writes one error line naming the message, the condition and the place,
// and it stays on when NDEBUG turns assert() off.
#ifndef NDEBUG
#define NDEBUG 1  // the check must not depend on it
#endif
#include "modeling/base/check.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

TEST(TvxCheck, PassingIsSilentFailingIsLoggedCountedAndFalse) {
    ErrorCapture errors;
    const int64_t before = tvx::CheckFailureCount();
    int evaluated = 0;

    EXPECT_TRUE(TVX_CHECK(++evaluated == 1, "first"));
    EXPECT_EQ(evaluated, 1) << "the condition is evaluated exactly once";
    EXPECT_EQ(tvx::CheckFailureCount(), before);
    EXPECT_TRUE(errors.ErrorLines().empty());

    const int slots = 3;
    EXPECT_FALSE(TVX_CHECK(slots == 4, "a table has the wrong number of slots"));
    EXPECT_EQ(tvx::CheckFailureCount(), before + 1);
    ASSERT_EQ(errors.ErrorLines().size(), 1u);
    const std::string& line = errors.ErrorLines()[0];
    // The place is named from the repository's top folder, whatever folder the build ran in.
    for (const char* part : {"Check failed: a table has the wrong number of slots", "(slots == 4)",
                             ") at tests/base/check_test.cpp:"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

}  // namespace
}  // namespace torvex::test
