// Offset Curve on the desktop, as a user meets it: a small circle drawn with the
// Tools palette's Circle button and two clicks, then the Curve Utilities button
// (Offset Curve at its start-up distance, larger than the circle's radius), the
// circle clicked and a point inside it. The offset is refused with a message box,
// and the saved document holds the one circle drawn, no second one on it.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The Tools palette's Curve Utilities button.
constexpr size_t kCurveUtilitiesButton = 11;

class DesktopOffsetCurve : public DesktopTest {};

TEST_F(DesktopOffsetCurve, ACircleOffsetInwardPastItsCentreIsRefusedAndNothingIsMade) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY();
    constexpr int kRadius = 12;

    WindowInfo tools;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(DrawCircleFromTools(cx, cy, kRadius, 1000, &tools, &cells));
    ASSERT_GT(cells.size(), kCurveUtilitiesButton) << "the Tools palette shows no Curve Utilities button";

    const std::string drawn = Scratch() + "/drawn.tx";
    ASSERT_TRUE(SaveAs(drawn)) << "File > Save As saved nothing";
    std::vector<SavedEntity> saved;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(drawn, Scratch(), &saved, &why)) << why;
    ASSERT_EQ(saved.size(), 1u) << Describe(saved);
    ASSERT_EQ(saved[0].type, kSavedCircle) << Describe(saved);
    ASSERT_GE(saved[0].points.size(), 2u) << Describe(saved);
    const double radius =
        std::hypot(saved[0].points[1].x - saved[0].points[0].x, saved[0].points[1].y - saved[0].points[0].y);
    // Offset Curve starts at a distance of one unit: more than this circle's radius.
    ASSERT_GT(radius, 0.0);
    ASSERT_LT(radius, 1.0) << "the circle came out too large for the start-up distance";

    // Offset Curve: the circle picked on its outline, then a point inside it.
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(tools.rect.x + cells[kCurveUtilitiesButton].CentreX(),
                    tools.rect.y + cells[kCurveUtilitiesButton].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx + kRadius, cy);
    desktop_->Settle(1000);
    desktop_->Click(cx + kRadius / 3, cy);
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(before, &box, 10000)) << "the refused offset showed no message";
    KeepPicture(desktop_->Capture(box.rect), "offset-curve-refused.png");
    EXPECT_TRUE(AnswerNewWindows(before).empty()) << "the message would not go";
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(1000);

    const std::string after = Scratch() + "/after.tx";
    ASSERT_TRUE(SaveAs(after)) << "File > Save As saved nothing";
    ASSERT_TRUE(ReadSavedDocument(after, Scratch(), &saved, &why)) << why;
    EXPECT_EQ(saved.size(), 1u) << "the refused offset made a curve: " << Describe(saved);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
