// Work-plane display through a recording drawing sink: the axes icon (shown,
// hidden, erased, constant size on screen) and the grid's line and dot counts,
// its visibility thresholds and its handling of unusable settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_draw.h"
#include "tests/cad_entities/workplane/cp_fakes.h"

using torvex::test::ExpectPt;
using torvex::test::FakeView;
using torvex::test::PlaneFixture;

TEST(CPDisplayTest, IconKeepsItsScreenSizeAndFollowsTheFrame) {
    for (double zoom : {10.0, 20.0, 55.0}) {
        SCOPED_TRACE(zoom);
        PlaneFixture f;
        FakeView v = FakeView::Looking(Pt3D(0, 0, 1), zoom);
        f.services.current = &v;
        f.active.SetShowAxes(1);
        f.active.DrawAxes(1);
        ASSERT_EQ(f.services.CountPolylines(CP_ICON_POINTS), 1);
        const Pt3D tip = f.services.polylines[0][3];
        double ox = 0, oy = 0, tx = 0, ty = 0;
        v.WorldToScreenD(Pt3D(0, 0, 0), &ox, &oy);
        v.WorldToScreenD(tip, &tx, &ty);
        EXPECT_NEAR(tx - ox, 80.0, 1e-9);  // a tenth of the 800-pixel width
        EXPECT_NEAR(ty, oy, 1e-9);
        ASSERT_EQ(f.services.vectorLengths.size(), 1u);
        EXPECT_NEAR(f.services.vectorLengths[0] * zoom, 50.0, 1e-9);
        EXPECT_EQ(f.services.colors.back(), f.services.foreground);
    }
    // A turned plane at another origin: the X arrow points along its effective X axis.
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0, 0, 1), 10.0);
    f.services.current = &v;
    f.active.SetShowAxes(1);
    f.active.SetAxes(Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1), Pt3D(3, 4, 5));
    f.active.UpdateDisplayAxes();
    f.active.DrawAxes(1);
    ASSERT_EQ(f.services.polylines.size(), 1u);
    ExpectPt(f.services.polylines[0][3], Pt3D(3, 12, 5));
}

TEST(CPDisplayTest, HiddenIconIsNotDrawnButAlwaysErased) {
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0, 0, 1), 40.0);
    f.services.current = &v;
    f.services.grid.gridShown = true;
    f.active.SetShowAxes(0);
    f.active.DrawAxes(1);
    EXPECT_GT(f.services.CountPolylines(2), 0);  // the grid
    EXPECT_EQ(f.services.CountPolylines(CP_ICON_POINTS), 0);
    EXPECT_TRUE(f.services.vectorLengths.empty());

    f.services.ClearDrawing();
    f.services.grid.gridShown = false;
    f.active.DrawAxes(0);
    EXPECT_EQ(f.services.CountPolylines(CP_ICON_POINTS), 1);
    ASSERT_FALSE(f.services.colors.empty());
    EXPECT_EQ(f.services.colors.front(), f.services.background);
    EXPECT_EQ(f.services.penStyles.front(), 0);
}

struct GridRow {
    const char* label;
    double zoom;  // pixels per unit
    double gridD;
    double snapD;
    int32_t size;
    bool dots;
    int lines;  // two-point polylines
    int rows;   // rows of dots
};

TEST(CPDisplayTest, GridCountsAndVisibilityThresholds) {
    const GridRow rows[] = {
        {"majors only: minor spacing under 6 pixels", 10, 1, 0.25, 2, false, 10, 0},
        {"majors and minors", 40, 1, 0.25, 2, false, 10 + 2 * 4 * 3, 0},
        {"dots: minor rows along one family only", 40, 1, 0.25, 2, true, 10, 4 * 3},
        {"major spacing under 7 pixels: nothing", 6.4, 1, 0.25, 2, false, 0, 0},
        {"major equals minor: no minor lines", 40, 1, 1, 2, false, 10, 0},
        {"minor larger than major: no minor lines", 40, 1, 2, 2, false, 10, 0},
        {"zero major spacing: nothing", 40, 0, 0.25, 2, false, 0, 0},
        {"negative major spacing: nothing", 40, -1, 0.25, 2, false, 0, 0},
        {"zero minor spacing: majors only", 40, 1, 0, 2, false, 10, 0},
        {"negative size: one line each way", 40, 1, 0.25, -5, false, 2, 0},
        // Only what the view shows, a cell more each side: 20 x 15 units
        // seen, 23 + 19 major lines and 22 x 3 + 18 x 3 minor lines.
        {"huge size: only the cells shown", 40, 1, 0.25, 1000000, false, 23 + 19 + 22 * 3 + 18 * 3, 0},
    };
    for (const GridRow& row : rows) {
        SCOPED_TRACE(row.label);
        PlaneFixture f;
        FakeView v = FakeView::Looking(Pt3D(0, 0, 1), row.zoom);
        f.services.current = &v;
        f.services.grid.gridDX = f.services.grid.gridDY = row.gridD;
        f.services.grid.snapDX = f.services.grid.snapDY = row.snapD;
        f.services.grid.sizeX = f.services.grid.sizeY = row.size;
        f.services.grid.displayAsDots = row.dots;
        f.active.DrawGrid(1);
        EXPECT_EQ(f.services.CountPolylines(2), row.lines);
        EXPECT_EQ(static_cast<int>(f.services.pointRows.size()), row.rows);
        if (row.lines > 0) {
            EXPECT_EQ(f.services.edgeOffsets, (std::vector<int>{0, 1}));
        }
    }
}

TEST(CPDisplayTest, GridIsCentredOnTheOriginWithItsColours) {
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0, 0, 1), 40.0);
    f.services.current = &v;
    f.services.grid = CPGridPrefs{};
    f.services.grid.gridDX = 2;
    f.services.grid.gridDY = 1;
    f.services.grid.snapDX = 1;
    f.services.grid.snapDY = 0.5;
    f.services.grid.sizeX = 3;
    f.services.grid.sizeY = 2;
    f.services.grid.gridColor = Color8(100, 40, 0);
    f.services.background = Color8(200, 0, 8);
    f.active.DrawGrid(1);
    // First line parallel to Y: from the far corner, spanning 2 * SizeY * GridDY.
    ASSERT_FALSE(f.services.polylines.empty());
    ExpectPt(f.services.polylines[0][0], Pt3D(-6, -2, 0));
    ExpectPt(f.services.polylines[0][1], Pt3D(-6, 2, 0));
    // 7 + 6 lines parallel to Y, 5 + 4 parallel to X.
    EXPECT_EQ(f.services.CountPolylines(2), 7 + 6 + 5 + 4);
    // Major colour, then the minor colour a quarter of the way from the background.
    EXPECT_EQ(f.services.colors[0], Color8(100, 40, 0));
    EXPECT_EQ(f.services.colors[1], Color8(175, 10, 6));
}

TEST(CPDisplayTest, GridSeenEdgeOnStaysFinite) {
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0, -1, 0), 40.0);
    f.services.current = &v;
    f.active.SetAxes(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    // The defining frame is seen edge-on; the effective frame faces the view.
    f.active.UpdateDisplayAxes();
    f.active.DrawGrid(1);
    for (const auto& line : f.services.polylines) {
        for (const Pt3D& p : line) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
    EXPECT_GT(f.services.CountPolylines(2), 0);
}

TEST(CPDisplayTest, GridPlanChecksTheSettings) {
    CPGridPrefs prefs;
    prefs.gridDX = 1e9;
    prefs.snapDX = 1;
    EXPECT_TRUE(cp_PlanGrid(prefs).valid);
    EXPECT_FALSE(cp_PlanGrid(prefs).minor);  // a billion minor lines per cell are left out
    prefs.gridDX = 1;
    prefs.snapDX = 0.25;
    prefs.sizeX = prefs.sizeY = 1000;
    prefs.displayAsDots = true;  // 4 million dots
    EXPECT_FALSE(cp_PlanGrid(prefs).minor);
    prefs.displayAsDots = false;
    const CPGridPlan plan = cp_PlanGrid(prefs);
    EXPECT_TRUE(plan.minor);
    EXPECT_EQ(plan.minorX, 3);
}
