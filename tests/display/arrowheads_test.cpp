// Arrowheads: the point sets of every style, their names, how the styles draw
// on the 2D path, and the export polygons.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/arrowheads.h"
#include "modeling/display/draw/draw_port.h"
#include "tests/display/draw_fixture.h"

namespace {

struct XY {
    double x, y;
};

// Tip (10, 0), second point (0, 0), normal +z, length 2, width 1: u = +x,
// n = +y, base (8, 0).
TEST(ArrowheadPoints, EveryStyle) {
    struct Case {
        int style;
        std::vector<XY> points;
    };
    const Case cases[] = {
        {1, {{10, 0}, {8, -0.5}, {8.4, 0}, {8, 0.5}, {10, 0}}},
        {2, {{0, 0}, {10, 0}, {8, 0.5}, {8, -0.5}, {10, 0}}},
        {3, {{10, 0}, {8, -0.5}, {8.4, 0}, {8, 0.5}, {10, 0}}},
        {4, {}},
        {5, {{9, 1}, {11, -1}, {10, 0}, {10, 0}}},
        {6, {{11, 1}, {9, -1}, {10, 0}, {10, 0}}},
        {7, {}},
        {8, {}},
        {9, {{10, -1}, {8, 0}, {10, 1}, {10, -1}}},
        {10, {{10, -1}, {8, 0}, {10, 1}, {10, -1}}},
        {11, {{10, 0}, {11, 1}, {9, -1}, {10, 0}, {9, 1}, {11, -1}}},
        {12, {}},
        {ARROW_OPEN_TRIANGLE, {{0, 0}, {10, 0}, {8, 0.5}, {8, -0.5}, {10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Pt3D out[6];
        const int n = draw_ArrowheadPoints(c.style, {10, 0, 0}, {0, 0, 0}, {0, 0, 1}, 2.0, 1.0, out);
        ASSERT_EQ(n, static_cast<int>(c.points.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(out[i].x, c.points[i].x, 1e-12) << i;
            EXPECT_NEAR(out[i].y, c.points[i].y, 1e-12) << i;
            EXPECT_EQ(out[i].z, 0.0);
        }
    }
    // A zero direction collapses every point onto the tip.
    Pt3D out[6];
    const int n = draw_ArrowheadPoints(1, {3, 4, 0}, {3, 4, 0}, {0, 0, 1}, 2.0, 1.0, out);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(out[i] == Pt3D(3, 4, 0));
}

TEST(ArrowheadNames, NamesAndCodes) {
    EXPECT_STREQ(dim_GetArrowTypeName(1, nullptr, 0), "Filled Chevron");
    EXPECT_STREQ(dim_GetArrowTypeName(8, nullptr, 0), "Frame Circle");
    EXPECT_STREQ(dim_GetArrowTypeName(4, nullptr, 0), "{none}");
    EXPECT_EQ(dim_GetArrowTypeName(9, nullptr, 0), nullptr);
    EXPECT_EQ(dim_GetArrowTypeName(0, nullptr, 0), nullptr);
    char buffer[5];
    EXPECT_EQ(dim_GetArrowTypeName(2, buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Fill");

    for (int16_t code = 1; code <= 8; ++code)
        EXPECT_EQ(dim_GetArrowTypeCode(dim_GetArrowTypeName(code, nullptr, 0)), code);
    EXPECT_EQ(dim_GetArrowTypeCode("filled triangle"), 2);
    EXPECT_EQ(dim_GetArrowTypeCode("SLASH LEFT"), 6);
    EXPECT_EQ(dim_GetArrowTypeCode("Filled"), 4);
    EXPECT_EQ(dim_GetArrowTypeCode(""), 4);
    EXPECT_EQ(dim_GetArrowTypeCode(nullptr), 4);
}

class ArrowheadDrawing : public torvex::test::PlanViewFixture {
  protected:
    void Draw(int style, int16_t mode, const Pt3D& tip = {50, 50, 0}) {
        port.calls.clear();
        draw_Arrowhead(tip, tip - Pt3D(10, 0, 0), {0, 0, 1}, 4.0, 2.0, static_cast<int16_t>(style), mode);
    }
};

TEST_F(ArrowheadDrawing, FilledChevronFillsOnlyWhatShows) {
    Draw(1, 1);
    ASSERT_EQ(port.Named("FillPolygon").size(), 1u);
    EXPECT_EQ(port.calls.back().substr(0, 15), "FillPolygon 1 1");
    Draw(1, 2, {150, 50, 0});
    EXPECT_TRUE(port.Named("FillPolygon").empty());
    EXPECT_TRUE(port.Named("LineTo").empty());
}

TEST_F(ArrowheadDrawing, StylesOnTheTwoDPath) {
    // Filled triangle: a fill of the four points, no outline.
    Draw(2, -2);
    const std::vector<std::string> triangle = {"FillPolygon 1 2 100 99 92 97 92 101 100 99"};
    EXPECT_EQ(port.calls, triangle);
    // Frame chevron: an outline only.
    Draw(3, 1);
    EXPECT_EQ(port.Named("LineTo").size(), 4u);
    EXPECT_TRUE(port.Named("FillPolygon").empty());
    // None and unknown codes draw nothing.
    Draw(4, 1);
    EXPECT_TRUE(port.calls.empty());
    Draw(12, 1);
    EXPECT_TRUE(port.calls.empty());
    // Slashes: the stroke, then a point at the tip.
    Draw(5, 1);
    EXPECT_EQ(port.Named("LineTo").size(), 2u);
    EXPECT_EQ(port.calls.back(), "LineTo 100 99");
    // Filled reverse triangle: drawn directly, filled, then outlined.
    Draw(9, 1);
    EXPECT_EQ(port.calls[0], "MoveTo 100 103");
    EXPECT_EQ(port.calls[4].substr(0, 15), "FillPolygon 1 1");
    EXPECT_EQ(port.Named("LineTo").size(), 3u + 3u);
    // Cross: three strokes on the port, then the six-point polyline.
    Draw(11, 1);
    EXPECT_EQ(port.Named("LineTo").size(), 4u + 5u);
}

TEST_F(ArrowheadDrawing, CirclesMeasuredOnScreen) {
    // Length 4 is 8 pixels across: radius 4 about the tip's pixel.
    Draw(8, 2);
    const std::vector<std::string> frame = {"DrawEllipse 5 96 95 104 103"};
    EXPECT_EQ(port.calls, frame);
    Draw(7, 1);
    EXPECT_EQ(port.calls[0], "DrawEllipse 2 96 95 104 103");
    // A filled circle in invert mode draws nothing.
    Draw(7, 2);
    EXPECT_EQ(port.calls[0], "DrawEllipse 3 96 95 104 103");
    // Outside the screen: nothing.
    Draw(8, 1, {0, 50, 0});
    EXPECT_TRUE(port.calls.empty());
}

TEST_F(ArrowheadDrawing, InsideAFrameTheFilledTriangleIsAnOutline) {
    // OpenGL is off here, so the outline draws nothing, but no fill is made.
    globals->InGLFrame = 1;
    Draw(2, 1);
    EXPECT_TRUE(port.Named("FillPolygon").empty());
}

TEST_F(ArrowheadDrawing, ExportPolygons) {
    LineFont pen;
    pen.SetArrowLength(2.0f);
    pen.SetArrowWidth(1.0f);
    auto polygon = [&](bool start, int startStyle, bool end, int endStyle, int16_t* fill) {
        pen.SetArrowStartShow(start);
        pen.SetArrowEndShow(end);
        pen.SetArrowStartStyle(startStyle);
        pen.SetArrowEndStyle(endStyle);
        Pt3D points[6] = {{0, 0, 0}, {10, 0, 0}};
        int count = 2;
        draw_ArrowPolygon(&count, points, pen, fill);
        return std::vector<Pt3D>(points, points + count);
    };
    int16_t fill = 1;
    EXPECT_TRUE(polygon(false, 1, false, 1, &fill).empty());
    // Start chevron at (0, 0), pointing back along −x.
    auto p = polygon(true, 1, false, 1, &fill);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_TRUE(p[2] == Pt3D(1.6, 0, 0));
    EXPECT_EQ(fill, 1);
    // Both shown: only the end arrow's polygon (the triangle, S first).
    p = polygon(true, 1, true, 2, &fill);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_TRUE(p[0] == Pt3D(0, 0, 0));
    EXPECT_TRUE(p[1] == Pt3D(10, 0, 0));
    // Slashes are strokes, not fills.
    p = polygon(false, 1, true, 6, &fill);
    EXPECT_EQ(p.size(), 4u);
    EXPECT_EQ(fill, 0);
    fill = 1;
    EXPECT_EQ(polygon(true, 11, false, 1, &fill).size(), 6u);
    EXPECT_TRUE(polygon(true, 7, false, 1, &fill).empty());
    EXPECT_TRUE(polygon(true, 9, false, 1, &fill).empty());
}

}  // namespace
