// Dash walks on both paths, wide bands and pen widths.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/dashes.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "tests/display/draw_fixture.h"

namespace {

// Records a walk as text: "a-b" for a piece, "@s" for a dot, "ends" for the
// short-line dots.
struct RecordingSink : DashSink {
    std::vector<std::string> marks;
    void Piece(double a, double b) override { marks.push_back(Format(a) + "-" + Format(b)); }
    void Dot(double s) override { marks.push_back("@" + Format(s)); }
    void EndDots() override { marks.push_back("ends"); }
    static std::string Format(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", std::round(v * 1e6) / 1e6);
        return text;
    }
};

struct Pattern {
    double v[DRAW_PATTERN_SIZE] = {};
    Pattern(std::initializer_list<double> entries) {
        v[0] = static_cast<double>(entries.size());
        int i = 1;
        for (double e : entries)
            v[i++] = e;
    }
};

std::vector<std::string> WalkWin(double L, const Pattern& p) {
    RecordingSink sink;
    draw_DashLayoutWin(L, p.v, sink);
    return sink.marks;
}

std::vector<std::string> WalkGL(double L, const Pattern& p) {
    RecordingSink sink;
    draw_DashLayoutGL(L, p.v, sink);
    return sink.marks;
}

using Marks = std::vector<std::string>;

TEST(DashWalk, TwoDStartsWithTheFirstEntry) {
    EXPECT_EQ(WalkWin(10, {3, -1}), (Marks{"0-3", "4-7", "8-11"}));
    EXPECT_EQ(WalkWin(5, {2, -1, 0, -1}), (Marks{"0-2", "@3", "4-6", "@7"}));
    // A line shorter than one dash still starts with it.
    EXPECT_EQ(WalkWin(1, {3, -1}), (Marks{"0-3"}));
    // One entry: the density test reads only it.
    EXPECT_EQ(WalkWin(5, {2}), (Marks{"0-2", "2-4", "4-6"}));
    EXPECT_TRUE(WalkWin(5, {0}).empty());
    EXPECT_TRUE(WalkWin(5, {}).empty());
}

TEST(DashWalk, DensityLimits) {
    // More than 100,000 periods (2D: of the first dash and gap) draw nothing.
    EXPECT_TRUE(WalkWin(400001, {3, -1}).empty());
    EXPECT_EQ(WalkWin(400000, {3, -1}).size(), 100000u);
    EXPECT_TRUE(WalkGL(400001, {3, -1}).empty());
    EXPECT_FALSE(WalkGL(400000, {3, -1}).empty());
    EXPECT_TRUE(WalkWin(1, {1e-7, -1e-7}).empty());
    EXPECT_TRUE(WalkGL(1, {0, -1e-7}).empty());
}

TEST(DashWalk, OpenGLEndsSymmetrically) {
    // Dash 3, gap 1 (P = 4). A line of K·P + x with 0 < x ≤ 3 starts and ends
    // with dashes of (3 + x) / 2.
    EXPECT_EQ(WalkGL(9, {3, -1}), (Marks{"0-2", "3-6", "7-9"}));
    EXPECT_EQ(WalkGL(11, {3, -1}), (Marks{"0-3", "4-7", "8-11"}));
    // Ending inside a gap: the walk starts half the remainder in, and its last
    // pass draws to the end.
    EXPECT_EQ(WalkGL(11.5, {3, -1}), (Marks{"0-3.25", "4.25-7.25", "8.25-11.5"}));
    // Shorter than P minus half the first dash: solid.
    EXPECT_EQ(WalkGL(2, {3, -1}), (Marks{"0-2"}));
}

TEST(DashWalk, OpenGLDots) {
    // Dash, gap, dot, gap: the dot sits at the end of its gap.
    EXPECT_EQ(WalkGL(13, {3, -1, 0, -1}), (Marks{"0-3", "@4", "5-8", "@9", "10-13"}));
    // No dashes: the dot walk; a line shorter than P + the last entry gets
    // dots at its first two points.
    EXPECT_EQ(WalkGL(1.5, {0, -1}), (Marks{"ends"}));
    const Marks dots = WalkGL(5, {0, -1});
    ASSERT_EQ(dots.size(), 5u);
    EXPECT_EQ(dots.front(), "@0");
}

TEST(PointAtLength, AlongTheSegments) {
    const Pt3D p[3] = {{0, 0, 0}, {3, 4, 0}, {3, 4, 10}};
    Pt3D out;
    EXPECT_EQ(draw_PointAtLength(p, 3, 0.0, &out), 0);
    EXPECT_TRUE(out == p[0]);
    EXPECT_EQ(draw_PointAtLength(p, 3, 2.5, &out), 0);
    EXPECT_TRUE(out == Pt3D(1.5, 2, 0));
    EXPECT_EQ(draw_PointAtLength(p, 3, 10, &out), 1);
    EXPECT_TRUE(out == Pt3D(3, 4, 5));
    EXPECT_EQ(draw_PointAtLength(p, 3, 99, &out), 1);
    EXPECT_TRUE(out == p[2]);
    EXPECT_DOUBLE_EQ(draw_PolyLineLength(p, 3), 15.0);
}

using WideLines = torvex::test::PlanViewFixture;

TEST_F(WideLines, PenWidthPixels) {
    EXPECT_EQ(draw_PenWidthPixels(0), 1);
    EXPECT_EQ(draw_PenWidthPixels(-10), 400);
    EXPECT_EQ(draw_PenWidthPixels(-0.5), 48);
    EXPECT_EQ(draw_PenWidthPixels(-0.01), 1);
    port.dpi = 300;
    EXPECT_EQ(draw_PenWidthPixels(-0.1), 30);
    struct Scale : DrawServices {
        double DrawingScale() const override { return 0.5; }
    } scale;
    DrawServicesScope services(&scale);
    globals->Printing = 1;
    globals->PrintScale = 2.0f;
    EXPECT_EQ(draw_PenWidthPixels(-0.1), 30);  // 0.1 × 600 × 0.5
    DrawViewScope none(nullptr);
    EXPECT_EQ(draw_PenWidthPixels(-0.1), 0);
}

TEST_F(WideLines, BandCornersAreMitred) {
    // Width 2 along (0, 0) → (10, 0) → (10, 10): the outer corner (11, −1)
    // and the inner corner (9, 1) are shared by both quadrilaterals.
    const Pt3D p[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    draw_BandWin(3, p, 2.0);
    const Marks expected = {"FillPolygon 1 1 0 201 0 197 18 197 22 201",
                            "FillPolygon 1 1 22 201 18 197 18 179 22 179"};
    EXPECT_EQ(port.calls, expected);
    EXPECT_EQ(globals->DrewSomething, 1);
}

TEST_F(WideLines, SharpTurnsAreBevelled) {
    const Pt3D p[3] = {{10, 50, 0}, {50, 50, 0}, {10, 51, 0}};
    draw_BandWin(3, p, 2.0);
    ASSERT_EQ(port.calls.size(), 3u);
    EXPECT_EQ(port.calls[1].substr(0, 15), "FillPolygon 1 1");
    // Every corner stays within the mitre limit of the joint (pixel 100, 99).
    for (const std::string& call : port.Named("FillPolygon")) {
        std::vector<int> v;
        for (size_t at = 0; (at = call.find(' ', at)) != std::string::npos; ++at)
            v.push_back(std::atoi(call.c_str() + at + 1));
        for (size_t i = 2; i + 1 < v.size(); i += 2)
            EXPECT_LT(v[i], 100 + 9) << call;
    }
}

TEST_F(WideLines, NarrowAndOutsideBands) {
    const Pt3D outside[2] = {{150, 10, 0}, {160, 20, 0}};
    draw_BandWin(2, outside, 2.0);
    EXPECT_TRUE(port.calls.empty());
    // Half a unit is one pixel: a plain line.
    const Pt3D inside[2] = {{10, 10, 0}, {20, 10, 0}};
    draw_BandWin(2, inside, 0.5);
    EXPECT_EQ(port.Named("LineTo").size(), 1u);
    EXPECT_TRUE(port.Named("FillPolygon").empty());
}

struct PatternTable : DrawServices {
    void pattern_Scale(int index, double scale, double out[DRAW_PATTERN_SIZE]) const override {
        out[0] = 0;
        if (index == 1) {
            out[0] = 2;
            out[1] = 3 * scale;
            out[2] = -1 * scale;
        } else if (index == 2) {
            out[0] = 40;  // more entries than a pattern holds
            for (int i = 1; i < DRAW_PATTERN_SIZE; ++i)
                out[i] = 1;
        }
    }
};

TEST_F(WideLines, PatternedPensOnTheTwoDPath) {
    PatternTable table;
    DrawServicesScope services(&table);
    LineFont pen;
    pen.SetPattern(1);
    pen.SetWeight(0.1f);
    const Pt3D line[2] = {{10, 50, 0}, {20, 50, 0}};
    draw_PolyLine3D(2, line, &pen, 2);
    // 0–3, 4–7, 8–10: three plain segments.
    EXPECT_EQ(port.Named("LineTo").size(), 3u);
    EXPECT_EQ(port.Named("LineTo").back(), "LineTo 40 99");

    // A device width: bands of the width, the 2D pen set to 1 pixel.
    port.calls.clear();
    pen.SetWeight(-0.05f);  // 4.8 → 5 pixels at 96 dpi
    draw_PolyLine3D(2, line, &pen, 2);
    EXPECT_EQ(port.Named("FillPolygon").size(), 3u);
    EXPECT_EQ(port.calls.front(), "SetPenWidth 1");

    // A pattern finer than 0.001 of the window's width is solid.
    port.calls.clear();
    pen.SetPatScale(0.00001f);
    draw_PolyLine3D(2, line, &pen, 2);
    EXPECT_EQ(port.Named("LineTo").size(), 1u);

    // A count beyond the pattern's room is held to nine entries.
    double expanded[DRAW_PATTERN_SIZE];
    pen.SetPattern(2);
    pen.SetPatScale(1.0f);
    EXPECT_DOUBLE_EQ(draw_ExpandPattern(pen, expanded), 9.0);
    EXPECT_EQ(expanded[0], 9.0);
}

TEST_F(WideLines, DeviceWidthsBandWhilePrinting) {
    LineFont pen;
    pen.SetWeight(-0.05f);
    const Pt3D line[3] = {{10, 50, 0}, {20, 50, 0}, {20, 60, 0}};
    globals->Printing = 1;
    draw_PolyLine3D(3, line, &pen, 2);
    EXPECT_EQ(port.Named("FillPolygon").size(), 2u);
    // On screen the caller's pen carries the width: a plain line.
    port.calls.clear();
    globals->Printing = 0;
    draw_PolyLine3D(3, line, &pen, 2);
    EXPECT_EQ(port.Named("LineTo").size(), 2u);
}

}  // namespace
