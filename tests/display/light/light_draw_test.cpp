// The light glyphs drawn on the 2D path through a recording port: the
// pieces each kind draws, compared between settings that add or remove one
// piece, so that the counts do not depend on how the port draws a segment.
#include <gtest/gtest.h>

#include "modeling/display/light/light.h"
#include "modeling/display/view/view.h"
#include "tests/display/draw_fixture.h"

namespace torvex::test {
namespace {

class LightDraw : public PlanViewFixture {
  protected:
    void SetUp() override {
        // The glyph size follows the current view's window: 100 wide.
        glyphView_.SetScreenExtents(0, 0, 200, 200);
        glyphView_.SetViewWindow(0, 0, 0, 100, 100, 0);
        view_SetViews(&glyphView_, &glyphView_);
    }
    void TearDown() override { view_SetViews(nullptr, nullptr); }
    // The segments drawn for a light.
    std::size_t Segments(LightClass& light) {
        port.calls.clear();
        light.Draw(1);
        return port.Named("LineTo").size() + port.Named("DrawLine").size();
    }

    ViewClass glyphView_;
};

TEST_F(LightDraw, EachKindDrawsItsPieces) {
    LightClass ambient(LIGHT_AMBIENT, Pt3D(50, 50, 0), Pt3D(1, 0, 0), 1);
    EXPECT_EQ(Segments(ambient), 0u);

    LightClass spot(LIGHT_SPOT, Pt3D(50, 50, 0), Pt3D(0.5, 0.3, -1), 1);
    spot.Data().coneDeltaAngle = 0;
    const std::size_t noRim = Segments(spot);
    spot.Data().coneDeltaAngle = 5;
    const std::size_t withRim = Segments(spot);
    EXPECT_EQ(withRim - noRim, 12u);  // the inner circle's twelve segments
    // Shown def points: the base at the target, 12 generator lines instead of
    // 4 and the axis line (plus the def point marks).
    const Pt3D near[2] = {Pt3D(50, 50, 0), Pt3D(52, 51, -3)};  // the cone stays inside the view
    spot.AssignPts(near, 2);
    spot.Flags().displayOptions |= 1;
    EXPECT_GE(Segments(spot), withRim + 8 + 1);

    LightClass distant(LIGHT_DISTANT, Pt3D(50, 50, 0), Pt3D(0.5, 0.3, -1), 1);
    // Two circles of 12 segments and the four lines between them, at least.
    EXPECT_GE(Segments(distant), 28u);
    LightClass point(LIGHT_POINT, Pt3D(50, 50, 0), Pt3D(0, 0, -1), 1);
    EXPECT_GE(Segments(point), 36u);  // three circles
}

}  // namespace
}  // namespace torvex::test
