// Selection handles drawn through the 2D drawing port, probed on the image:
// the handle points of a closed polygon, a full circle and an arc; no handle
// on the view's border; one handle for a zero-length line; the surface
// handle whose index is read from a display point, clamped; group members
// and unknown modes draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "tests/selection/hittest/hittest_view.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

class HandlesTest : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        NewImage(200, 200);
        MakeTopView(view);
        win2d_SetColor(Color8(255, 0, 0));
    }
    // The pixel of a world point in the top view.
    void PixelOf(const Pt3D& p, int* x, int* y) const {
        int16_t sx = 0, sy = 0;
        view.PointToScreen(p, &sx, &sy);
        *x = sx;
        *y = sy;
    }
    // Whether a whole 5 x 5 handle is drawn in red around the pixel, and
    // nothing just outside it.
    bool HandleAt(int x, int y) const {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (Pixel(x + dx, y + dy) != kRed)
                    return false;
        return Pixel(x + 3, y) != kRed && Pixel(x - 3, y) != kRed && Pixel(x, y + 3) != kRed &&
               Pixel(x, y - 3) != kRed;
    }
    bool HandleAtPoint(const Pt3D& p) const {
        int x = 0, y = 0;
        PixelOf(p, &x, &y);
        return HandleAt(x, y);
    }
    // A bare entity of a type with definition points.
    static std::unique_ptr<EntData> Entity(int32_t type, uint8_t subType, const std::vector<Pt3D>& pts) {
        auto e = std::make_unique<EntData>();
        e->SetType(type);
        e->SetSubType(subType);
        e->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        return e;
    }
    ViewClass view;
};

TEST_F(HandlesTest, AClosedPolygonShowsTheFirstAndNextToLastPoint) {
    const auto polygon =
        Entity(ENT_POLY, 5, {{10, 10, 0}, {40, 10, 0}, {40, 40, 0}, {10, 40, 0}, {10, 10, 0}});
    hittest_HighlightEntity(view, *polygon, 1);
    EXPECT_TRUE(HandleAtPoint(Pt3D(10, 10, 0)));
    EXPECT_TRUE(HandleAtPoint(Pt3D(10, 40, 0)));
    EXPECT_EQ(CountNot(kWhite), 2 * 25);
    // An open polygon (another subtype) marks its last point.
    NewImage(200, 200);
    const auto open = Entity(ENT_POLY, 1, {{10, 10, 0}, {40, 10, 0}, {40, 40, 0}});
    hittest_HighlightEntity(view, *open, 1);
    EXPECT_TRUE(HandleAtPoint(Pt3D(10, 10, 0)));
    EXPECT_TRUE(HandleAtPoint(Pt3D(40, 40, 0)));
    EXPECT_EQ(CountNot(kWhite), 2 * 25);
}

TEST_F(HandlesTest, AFullCircleShowsItsCentreAndAnArcItsEnds) {
    CircleClass full(Pt3D(50, 50, 0), 10);
    ASSERT_GT(full.NumDPoints(), 0);
    hittest_HighlightEntity(view, full, 1);
    EXPECT_TRUE(HandleAtPoint(Pt3D(50, 50, 0)));
    const DPt3D first = full.DPoints()[0];
    EXPECT_TRUE(HandleAtPoint(Pt3D(first.x, first.y, first.z)));
    EXPECT_EQ(CountNot(kWhite), 2 * 25);

    NewImage(200, 200);
    CircleClass arc;
    arc.SetSubType(CIRCLE_ARC_ANGLES);
    const Pt3D pts[3] = {{50, 50, 0}, {58.660254037844386, 55, 0}, {55, 58.660254037844386, 0}};
    arc.AssignPts(pts, 3);
    ASSERT_EQ(arc.Update(), 1);
    ASSERT_GT(arc.NumDPoints(), 1);
    hittest_HighlightEntity(view, arc, 1);
    const DPt3D start = arc.DPoints()[0];
    const DPt3D end = arc.DPoints()[arc.NumDPoints() - 1];
    EXPECT_NEAR(start.x, 58.66, 0.01);
    EXPECT_NEAR(end.y, 58.66, 0.01);
    EXPECT_TRUE(HandleAtPoint(Pt3D(start.x, start.y, 0)));
    EXPECT_TRUE(HandleAtPoint(Pt3D(end.x, end.y, 0)));
    int cx = 0, cy = 0;
    PixelOf(Pt3D(50, 50, 0), &cx, &cy);
    EXPECT_EQ(Pixel(cx, cy), kWhite);  // no handle at an arc's centre
}

TEST_F(HandlesTest, NoHandleOnTheViewsBorder) {
    // The pixels 0 and 200 are the screen rectangle's edges; 1 and 199 lie inside.
    struct Case {
        Pt3D point;
        int x, y;
        bool drawn;
    } cases[] = {{{0, 50, 0}, 0, 99, false},    {{100, 50, 0}, 200, 99, false},
                 {{50, 100, 0}, 100, 0, false}, {{50, -0.25, 0}, 100, 200, false},
                 {{0.5, 50, 0}, 1, 99, true},   {{50, 99, 0}, 100, 1, true},
                 {{50, 0, 0}, 100, 199, true},  {{99.5, 50, 0}, 199, 99, true}};
    for (const Case& c : cases) {
        NewImage(200, 200);
        int x = 0, y = 0;
        PixelOf(c.point, &x, &y);
        ASSERT_EQ(x, c.x) << c.point.x << " " << c.point.y;
        ASSERT_EQ(y, c.y) << c.point.x << " " << c.point.y;
        hittest_DrawHandle(view, c.point, 1);
        EXPECT_EQ(CountNot(kWhite) > 0, c.drawn) << c.point.x << " " << c.point.y;
    }
}

TEST_F(HandlesTest, AZeroLengthLineDrawsOneHandle) {
    const Pt3D p(30, 30, 0);
    LineClass line(&p, &p);
    EXPECT_EQ(hittest_HandlePoints(line).size(), 1u);
    // Inverting twice at one place would leave the image white: one handle stays.
    hittest_HighlightEntity(view, line, 2);
    EXPECT_EQ(CountNot(kWhite), 25);
    // A line of three points marks point 0 and the one before the last.
    const Pt3D three[3] = {{10, 10, 0}, {20, 20, 0}, {30, 10, 0}};
    LineClass polyline(three, 3);
    const std::vector<Pt3D> marks = hittest_HandlePoints(polyline);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1], Pt3D(20, 20, 0));
}

TEST_F(HandlesTest, ModesDrawEraseOrInvertAndOthersDrawNothing) {
    const Pt3D p(20, 20, 0);
    hittest_DrawHandle(view, p, 1);
    EXPECT_TRUE(HandleAtPoint(p));
    hittest_DrawHandle(view, p, -10);  // inverted: no longer red
    EXPECT_FALSE(HandleAtPoint(p));
    EXPECT_EQ(CountNot(kWhite), 25);
    hittest_DrawHandle(view, p, -10);
    EXPECT_TRUE(HandleAtPoint(p));
    hittest_DrawHandle(view, p, 0);  // erased in the background colour
    EXPECT_FALSE(HandleAtPoint(p));
    NewImage(200, 200);
    for (int mode : {3, 4, 5, -1, 11})
        hittest_DrawHandle(view, Pt3D(20, 20, 0), mode);
    EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(HandlesTest, SurfaceHandlesClampTheIndexReadFromADisplayPoint) {
    // Display point 1 carries n in its x; the second handle is display point
    // n - 1, kept inside the display points whatever n holds.
    struct Case {
        float n;
        Pt3D second;
    } cases[] = {{4, {30, 30, 0}},
                 {3, {20, 20, 0}},
                 {1e9f, {30, 30, 0}},
                 {-7, {5, 5, 0}},
                 {std::numeric_limits<float>::quiet_NaN(), {30, 30, 0}}};
    for (const Case& c : cases) {
        const auto surface = Entity(ENT_SURF, 1, {});
        const Pt3D shown[4] = {{5, 5, 0}, {c.n, 0, 0}, {20, 20, 0}, {30, 30, 0}};
        surface->AssignDPoints(shown, 1, 4);
        const std::vector<Pt3D> marks = hittest_HandlePoints(*surface);
        ASSERT_FALSE(marks.empty()) << c.n;
        EXPECT_EQ(marks[0], Pt3D(20, 20, 0)) << c.n;
        if (c.second == marks[0]) {
            EXPECT_EQ(marks.size(), 1u) << c.n;
        } else {
            EXPECT_EQ(marks.back(), c.second) << c.n;
        }
    }
    // Fewer than three display points: the first and the last of them.
    const auto few = Entity(ENT_SURF, 1, {});
    const Pt3D two[2] = {{5, 5, 0}, {9, 9, 0}};
    few->AssignDPoints(two, 1, 2);
    EXPECT_EQ(hittest_HandlePoints(*few), (std::vector<Pt3D>{{5, 5, 0}, {9, 9, 0}}));
    // Subtype 10: definition point 0.
    const auto single = Entity(ENT_SURF, 10, {{7, 8, 0}, {1, 1, 0}});
    EXPECT_EQ(hittest_HandlePoints(*single), (std::vector<Pt3D>{{7, 8, 0}}));
}

TEST_F(HandlesTest, GroupMembersAndSolidsWithoutKeyPointsShowNone) {
    const auto member = Entity(ENT_LINE, 0, {{10, 10, 0}, {20, 20, 0}});
    member->Flags().ownerSubType = 3;
    hittest_HighlightEntity(view, *member, 1);
    const auto solid = Entity(ENT_SOLID, 0, {{10, 10, 0}});
    hittest_HighlightEntity(view, *solid, 1);
    EXPECT_EQ(CountNot(kWhite), 0);

    // Key points come from the installed sources.
    struct Keys : HandleSources {
        void KeyPoints(EntData&, std::vector<Pt3D>* out) override {
            *out = {{10, 10, 0}, {30, 30, 0}, {50, 50, 0}};
        }
    } keys;
    hittest_SetHandleSources(&keys);
    hittest_HighlightEntity(view, *solid, 1);
    hittest_SetHandleSources(nullptr);
    EXPECT_EQ(CountNot(kWhite), 3 * 25);
    EXPECT_TRUE(HandleAtPoint(Pt3D(30, 30, 0)));
}

}  // namespace
}  // namespace torvex::test
