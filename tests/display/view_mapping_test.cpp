// The screen mapping of a view: rounding and both clamps, screen back to view,
// the perspective divide and its inverse, square-pixel windows, the margin
// box, re-fitting and scroll positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_mapping.h"

namespace {

// Identity camera, window (0, 0)-(1000, 1000), screen 0..500 x 0..500, scale 0.5.
void MakeHalfScale(ViewClass& v) {
    ViewData& d = v.Data();
    d.viewMin = Pt3D(0, 0, -1000);
    d.viewMax = Pt3D(1000, 1000, 1000);
    v.SetScreenExtents(0, 0, 500, 500);
    d.xScale = d.yScale = 0.5;
}

TEST(ViewMapping, ViewToScreenRoundsAndClamps) {
    ViewClass v;
    MakeHalfScale(v);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
        int16_t sx, sy;
    } cases[] = {
        {0, 0, 0, 499},           // bottom edge lands on row SMaxY - 1
        {1000, 1000, 500, 0},     // -0.5 truncated towards zero
        {500, 500, 250, 249},     //
        {3.0, 1000, 2, 0},        // 1.5 + 0.5 = 2
        {2.8, 1000, 1, 0},        // 1.4 + 0.5 = 1.9
        {-1.4, 1000, 0, 0},       // -0.7 + 0.5 = -0.2 -> 0
        {-3.4, 1000, -1, 0},      // -1.7 + 0.5 = -1.2 -> -1
        {40000, 1000, 16000, 0},  // pixel 20000 clamped to the screen
        {-40000, 1000, -16000, 0},
        {nan, 1000, -16000, 0},  // NaN: the lower bound of both clamps
    };
    for (const Case& c : cases) {
        int16_t sx = 0, sy = 0;
        v.ViewToScreen(c.x, c.y, 0, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x;
        EXPECT_EQ(sy, c.sy) << c.y;
    }
    // Null outputs are allowed.
    int16_t sy = 0;
    v.ViewToScreen(500, 500, 0, nullptr, &sy);
    EXPECT_EQ(sy, 249);
}

TEST(ViewMapping, OutputPassWidensTheSecondClampAndPointToScreenHasNone) {
    AppSettingsScope app;
    ViewClass v;
    MakeHalfScale(v);
    int16_t sx = 0, sy = 0;
    v.ViewToScreen(40000, 0, 0, &sx, &sy);
    EXPECT_EQ(sx, 16000);
    globals->Printing = 1;
    v.ViewToScreen(40000, 0, 0, &sx, &sy);
    EXPECT_EQ(sx, 20000);
    v.ViewToScreen(70000, 0, 0, &sx, &sy);
    EXPECT_EQ(sx, 32700);
    globals->Printing = 0;

    struct Case {
        double x;
        int16_t sx;
    } cases[] = {{40000, 20000}, {80000, 32735}, {-80000, -32736}, {std::nan(""), -32736}};
    for (const Case& c : cases) {
        v.PointToScreen(Pt3D(c.x, 0, 0), &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x;
        v.WorldToScreen(c.x, 0, 0, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x;
    }
}

TEST(ViewMapping, ScreenToViewAndBack) {
    ViewClass v;
    MakeHalfScale(v);
    double x = 0, y = 0, z = 7;
    v.ScreenToView(250, 250, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 500);
    EXPECT_DOUBLE_EQ(y, 500);
    EXPECT_EQ(z, 0);
    v.ScreenToViewD(250.5, 250.5, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 501);
    EXPECT_DOUBLE_EQ(y, 499);
    double sx = 0, sy = 0;
    v.ViewToScreenD(x, y, 0, &sx, &sy);
    EXPECT_DOUBLE_EQ(sx, 250.5);
    EXPECT_DOUBLE_EQ(sy, 250.5);

    // A camera moved to (100, 0, 0): the world point under a pixel moves with it.
    ViewData& d = v.Data();
    d.matrix.Translate(-100, 0, 0);
    Matrix3D_Inverse(d.matrix, &d.inverse);
    double wx = 0, wy = 0, wz = 0;
    v.ScreenToWorld(250, 250, &wx, &wy, &wz);
    EXPECT_DOUBLE_EQ(wx, 600);
    EXPECT_DOUBLE_EQ(wy, 500);
    v.ScreenToWorld(250, 250, nullptr, nullptr, nullptr);  // outputs may be null
    v.WorldToScreenD(600, 500, 0, &sx, &sy);
    EXPECT_DOUBLE_EQ(sx, 250);
    EXPECT_DOUBLE_EQ(sy, 250);
}

TEST(ViewMapping, PerspectiveDivideAndItsInverse) {
    ViewClass v;
    MakeHalfScale(v);
    v.Data().perspectiveDistance = 100;  // on, eye at z = 100
    struct Case {
        double z, dx;  // the point's offset from the centre, after the divide
    } cases[] = {
        {0, 10},    // the view plane does not move
        {50, 20},   // nearer the eye: grows
        {-100, 5},  // farther: shrinks towards the centre
        {100, 10},  // level with the eye: undivided
        {150, 10},  // behind the eye: undivided
    };
    // A square window, and a wide one whose centre has x and y apart, so that
    // each coordinate must be divided towards its own centre.
    for (const double top : {1000.0, 400.0}) {
        v.Data().viewMax.y = top;
        const double cx = 500, cy = top / 2;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "window top " << top << ", z " << c.z);
            Pt3D p(cx + 10, cy - 10, c.z);
            v.WorldToViewPoints(1, &p);
            EXPECT_NEAR(p.x, cx + c.dx, 1e-9);
            EXPECT_NEAR(p.y, cy - c.dx, 1e-9);
            EXPECT_EQ(p.z, c.z);
            if (c.z < 100) {
                const Pt3D back = v.PerspectiveToWorld(p);
                EXPECT_NEAR(back.x, cx + 10, 1e-9);
                EXPECT_NEAR(back.y, cy - 10, 1e-9);
                EXPECT_NEAR(back.z, c.z, 1e-9);
            }
        }
    }
    v.Data().viewMax.y = 1000;
    const double cx = 500, cy = 500;
    // Off, the same points pass unchanged; a distance of exactly 0 reads as off.
    for (double distance : {-100.0, 0.0}) {
        v.Data().perspectiveDistance = distance;
        Pt3D p(cx + 10, cy, 50);
        v.WorldToViewPoints(1, &p);
        EXPECT_EQ(p.x, cx + 10);
    }
    EXPECT_EQ(v.GetPerspectiveDistance(), 100);
    EXPECT_EQ(v.Data().perspectiveDistance, -100);
}

TEST(ViewMapping, HomogeneousMatrixDividesByW) {
    ViewClass v;
    v.Data().matrix.m[2][3] = 1.0;  // w = z + 1
    Pt3D points[2] = {Pt3D(2, 4, 1), Pt3D(2, 4, 0)};
    v.WorldToViewPoints(2, points);
    EXPECT_DOUBLE_EQ(points[0].x, 1);
    EXPECT_DOUBLE_EQ(points[0].y, 2);
    EXPECT_DOUBLE_EQ(points[0].z, 0.5);
    EXPECT_DOUBLE_EQ(points[1].x, 2);  // w = 1: no divide
}

struct WindowCase {
    double x0, y0, x1, y1;
    int16_t sw, sh;
    bool accepted;
    double scale, minX, minY, maxX, maxY;
};

TEST(ViewMapping, SetViewWindowKeepsSquarePixels) {
    const WindowCase cases[] = {
        {0, 0, 100, 50, 400, 400, true, 4, 0, -25, 100, 75},
        {0, 0, 50, 100, 400, 400, true, 4, -25, 0, 75, 100},
        {100, 50, 0, 0, 400, 400, true, 4, 0, -25, 100, 75},  // corners reversed
        {0, 0, 100, 0, 400, 200, true, 4, 0, -25, 100, 25},   // flat box
        {0, 0, 100, 50, 1, 300, false, 0, 0, 0, 0, 0},        // screen 1 wide
        {0, 0, 100, 50, 300, 1, false, 0, 0, 0, 0, 0},
        {5, 5, 5.00001, 5.00001, 400, 400, false, 0, 0, 0, 0, 0},  // degenerate box
        {0, 0, std::nan(""), 50, 400, 400, false, 0, 0, 0, 0, 0},  // not a number
        // Extreme corners: the width, the height or the half height overflows.
        {-1e308, -1e308, 1e308, 1e308, 400, 400, false, 0, 0, 0, 0, 0},
        {-1e308, 0, 1e308, 50, 400, 400, false, 0, 0, 0, 0, 0},
        {0, -1e308, 50, 1e308, 400, 400, false, 0, 0, 0, 0, 0},
        {0, 0, 1.7e308, 1, 2, 400, false, 0, 0, 0, 0, 0},
    };
    for (const WindowCase& c : cases) {
        ViewClass v;
        v.SetScreenExtents(0, 0, c.sw, c.sh);
        const ViewData before = v.Data();
        EXPECT_EQ(v.SetViewWindow(c.x0, c.y0, -3, c.x1, c.y1, 7), c.accepted) << c.x1;
        const ViewData& d = v.Data();
        if (!c.accepted) {
            EXPECT_EQ(d.viewMin.x, before.viewMin.x);
            EXPECT_EQ(d.viewMax.y, before.viewMax.y);
            EXPECT_EQ(d.xScale, before.xScale);
            EXPECT_EQ(d.ringIndex, 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(d.xScale, c.scale);
        EXPECT_DOUBLE_EQ(d.yScale, c.scale);
        EXPECT_DOUBLE_EQ(d.viewMin.x, c.minX);
        EXPECT_DOUBLE_EQ(d.viewMin.y, c.minY);
        EXPECT_DOUBLE_EQ(d.viewMax.x, c.maxX);
        EXPECT_DOUBLE_EQ(d.viewMax.y, c.maxY);
        // The depth of the window stays; the request is remembered.
        EXPECT_EQ(d.viewMin.z, -1000);
        EXPECT_EQ(d.requestedDepthLow, -3);
        EXPECT_EQ(d.requestedDepthHigh, 7);
        // The window shown before went onto the ring.
        EXPECT_EQ(d.ringIndex, 1);
        EXPECT_EQ(d.ring[3][0], 1000);
    }
}

TEST(ViewMapping, SetViewExtentsMarginAndDepth) {
    ViewClass v;
    v.SetScreenExtents(0, 0, 400, 400);
    ViewData& d = v.Data();
    d.eye = Pt3D(0, 0, 50);
    d.reference = Pt3D(0, 0, 0);
    d.viewMin = Pt3D(-7, -7, 0);
    d.viewMax = Pt3D(9, 9, 0);
    ASSERT_TRUE(v.SetViewExtents(0, 0, 0, 10, 10, 0, 1));
    // (0, 0)-(10, 10) grows to (-2, -2)-(12.4, 12.4): 2 below, 2.4 above.
    EXPECT_DOUBLE_EQ(d.viewMin.x, -2);
    EXPECT_DOUBLE_EQ(d.viewMax.x, 12.4);
    EXPECT_DOUBLE_EQ(d.viewMin.y, -2);
    EXPECT_DOUBLE_EQ(d.viewMax.y, 12.4);
    // Depth from the eye to the eye mirrored through the reference point.
    EXPECT_DOUBLE_EQ(d.viewMin.z, 50);
    EXPECT_DOUBLE_EQ(d.viewMax.z, -50);
    // The ring holds the window the user saw, not the box asked for.
    EXPECT_EQ(d.ring[0][0], -7);
    EXPECT_EQ(d.ring[3][0], 9);
    EXPECT_EQ(d.ringIndex, 1);
}

class SizedHost : public ViewHost {
  public:
    int16_t CurrentWindow() const override { return 3; }
    bool GetWindowSize(int16_t window, int16_t* w, int16_t* h) const override {
        if (window != 3)
            return false;
        *w = 200;
        *h = 100;
        return true;
    }
};

TEST(ViewMapping, RefitUsesTheWindowSizeOr400) {
    ViewClass v;
    v.Data().viewMin = Pt3D(0, 0, 0);
    v.Data().viewMax = Pt3D(100, 100, 0);
    v.RefitToCurrentWindow();  // no window table: 400 x 400
    EXPECT_EQ(v.Data().sMaxX, 400);
    EXPECT_DOUBLE_EQ(v.Data().xScale, 4);
    SizedHost host;
    ViewHostScope scope(&host);
    v.RefitToCurrentWindow();
    EXPECT_EQ(v.Data().sMaxX, 200);
    EXPECT_EQ(v.Data().sMaxY, 100);
    EXPECT_DOUBLE_EQ(v.Data().xScale, 1);  // 100 high on 100 pixels
    EXPECT_DOUBLE_EQ(v.Data().viewMin.x, -50);
    EXPECT_DOUBLE_EQ(v.Data().viewMax.x, 150);
}

TEST(ViewMapping, ScrollFractions) {
    struct Case {
        double wmin, wmax, mmin, mmax, r;
    } cases[] = {
        {0, 10, 0, 100, 1.0},                                // at the model's left (or bottom) edge
        {90, 100, 0, 100, 0.0},                              // at its right (or top) edge
        {45, 55, 0, 100, 0.5},     {0, 100, 0, 100, 0.5},    // same size: the default
        {-50, 150, 0, 100, 0.5},                             // window larger, centred
        {0, 200, 0, 100, 0.0},     {500, 510, 0, 100, 0.0},  // clamped
        {-500, -490, 0, 100, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(view_ScrollFraction(c.wmin, c.wmax, c.mmin, c.mmax), c.r) << c.wmin;

    int16_t h = 0, v = 0;
    view_ScrollPositions(&h, &v);  // no window view
    EXPECT_EQ(h, 50);
    EXPECT_EQ(v, 50);
    ViewClass view;
    view.Data().viewMin = Pt3D(0, 0, 0);
    view.Data().viewMax = Pt3D(0, 0, 0);
    view_SetCurrent(&view);
    view_ScrollPositions(&h, &v);  // empty model: the box (0, 0)-(0, 0)
    EXPECT_EQ(h, 50);
    EXPECT_EQ(v, 50);
    view.Data().viewMax = Pt3D(10, 10, 0);
    view_ScrollPositions(&h, &v);
    EXPECT_EQ(h, 100);  // the window lies right of the empty model
    EXPECT_EQ(v, 0);
    view_SetCurrent(nullptr);
}

}  // namespace
