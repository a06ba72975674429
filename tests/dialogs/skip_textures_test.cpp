// The missing-texture question's text area grows with its longest line and
// its line count, within its bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/dialogs/SkipUnexistedTextures.h"

namespace torvex::test {
namespace {

TEST(SkipTexturesLayout, TheTextAreaFollowsTheMessage) {
    struct Case {
        std::string message;
        int16_t width, height;
    };
    const std::vector<Case> cases = {
        {std::string(30, 'a'), 200, 48},   {std::string(100, 'a'), 520, 48},
        {std::string(200, 'a'), 800, 48},  {"a\nb\nc", 200, 72},
        {std::string(60, '\n'), 200, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        const SkipTexturesLayout layout = skiptex_Layout(c.message);
        EXPECT_EQ(layout.textWidth, c.width);
        EXPECT_EQ(layout.textHeight, c.height);
    }
}

}  // namespace
}  // namespace torvex::test
