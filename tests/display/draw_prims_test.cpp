// The drawing primitives' 2D path, through a recording port: the clipper, the
// plain polyline with its moves and lines, the counters it keeps, marks and
// their strictly-inside rule, captured output and polyline lists.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/draw/draw_clip.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/ports/status_port.h"
#include "tests/display/draw_fixture.h"

using torvex::test::FixedView;

namespace {

// One object stands in for three interfaces. The drawing services reach the code under test
// through the fixture's DrawServicesScope, while the status and prefs ports are hooked up by the
// constructor. Tests change the plain fields between calls to switch behaviour, and read the
// vectors to see what came out.
struct FakeServices : DrawServices, StatusPort, PrefsPort {
    FakeServices() {
        status_SetPort(this);
        prefs_SetPort(this);
    }
    ~FakeServices() override {
        // Unhooked before the object dies, so that no later port call reaches a destroyed fake.
        // Null is set instead of the former port, so two of these fakes must not be alive at once.
        status_SetPort(nullptr);
        prefs_SetPort(nullptr);
    }
    // Off by default: the clipper then leaves z alone, however far a point lies in depth.
    bool depthClip = false;
    int selectSize = 0;
    std::vector<std::string> status;
    bool eps = false;
    std::vector<Pt3D> epsPoints;
    bool plot = false;
    std::vector<Pt3D> plotPoints;

    bool DepthClip() const override { return depthClip; }
    int SelectSize() const override { return selectSize; }
    void ui_ShowStatus(int16_t kind, int16_t, const char* text) override {
        // The kind becomes a text prefix, so kind 1 with "abc" is kept as "1abc"; the second
        // argument is dropped.
        status.push_back(std::to_string(kind) + text);
    }
    bool EPSCapturing() const override { return eps; }
    // The points are copied, so they outlive the caller's array. assign replaces the old contents:
    // after two polylines just the second one's points are left.
    void eps_PolyLine(int count, const Pt3D* points) override { epsPoints.assign(points, points + count); }
    bool PlotCapturing() const override { return plot; }
    void plot_PolyLine(int count, const Pt3D* points) override { plotPoints.assign(points, points + count); }
};

class PrimitivesTest : public torvex::test::PlanViewFixture {
  protected:
    // Must stay ahead of servicesScope, which takes its address: members are destroyed in reverse
    // order, so the scope ends while the services still exist.
    FakeServices services;
    DrawServicesScope servicesScope{&services};
};

// The tolerance is for interpolated border points such as 50 + 80/6, which have no exact binary
// value.
void ExpectPoint(const Pt3D& actual, double x, double y, double z) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

TEST_F(PrimitivesTest, ClipperTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // p and q go in; p2 and q2 are the ends expected back, and are left at their defaults in a row
    // that expects rejection.
    struct Case {
        const char* what;
        Pt3D p, q;
        bool depth;
        bool accepted;
        bool changed;
        Pt3D p2, q2;
    };
    // The window is 0 to 100 in x and y. "two borders" rises 80 over 60 in x: at x = 0 it has
    // climbed 10 × 80/60 = 80/6, and it meets y = 100 after 50/80 of its way, at x = −10 + 37.5 =
    // 27.5. z is interpolated too: halfway along "top border" it is 5. With depth clipping, z
    // falls 1200 while x grows 10, so z = 100 is met after 100/1200 of the way and z = −900 after
    // 1100/1200.
    const Case cases[] = {
        {"inside", {10, 10, 0}, {20, 30, 0}, false, true, false, {10, 10, 0}, {20, 30, 0}},
        {"right border", {50, 50, 0}, {150, 50, 0}, false, true, true, {50, 50, 0}, {100, 50, 0}},
        {"left border", {-50, 50, 0}, {50, 50, 0}, false, true, true, {0, 50, 0}, {50, 50, 0}},
        {"top border", {50, 50, 0}, {50, 150, 10}, false, true, true, {50, 50, 0}, {50, 100, 5}},
        {"bottom border", {50, -50, 0}, {50, 50, 0}, false, true, true, {50, 0, 0}, {50, 50, 0}},
        {"two borders", {-10, 50, 0}, {50, 130, 0}, false, true, true, {0, 50 + 80.0 / 6, 0}, {27.5, 100, 0}},
        {"beyond one side", {110, 0, 0}, {120, 50, 0}, false, false, false, {}, {}},
        {"depth ignored", {50, 50, 200}, {50, 50, -1000}, false, true, false, {50, 50, 200}, {50, 50, -1000}},
        {"depth clipped",
         {50, 50, 200},
         {60, 50, -1000},
         true,
         true,
         true,
         {50 + 10.0 / 12, 50, 100},
         {50 + 10.0 * 1100 / 1200, 50, -900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.depthClip = c.depth;
        // Working copies, because the clipper writes the clipped ends back through its pointers.
        Pt3D p = c.p, q = c.q;
        // Starts as true so that the rows expecting false show that the clipper really writes the
        // flag.
        bool changed = true;
        EXPECT_EQ(draw_ClipSegment(&p, &q, &changed), c.accepted);
        // A rejected segment has no useful ends, so neither they nor the flag are checked.
        if (!c.accepted)
            continue;
        EXPECT_EQ(changed, c.changed);
        ExpectPoint(p, c.p2.x, c.p2.y, c.p2.z);
        ExpectPoint(q, c.q2.x, c.q2.y, c.q2.z);
    }
    // No ordinary case may hit the move limit; this also makes the count of one message below
    // belong to the NaN segment alone.
    EXPECT_TRUE(services.status.empty());

    // A coordinate that does not compare never settles: dropped at the move
    // limit, with the status message.
    Pt3D p(nan, 50, 0), q(50, 50, 0);
    bool changed = false;
    EXPECT_FALSE(draw_ClipSegment(&p, &q, &changed));
    ASSERT_EQ(services.status.size(), 1u);
    // The first character is the message kind added by ui_ShowStatus.
    EXPECT_EQ(services.status[0].substr(0, 1), "1");
}

TEST_F(PrimitivesTest, NoViewClipsNothing) {
    DrawViewScope none(nullptr);
    Pt3D p(10, 10, 0), q(20, 20, 0);
    bool changed = true;
    // Without a view even a segment that would lie well inside is rejected.
    EXPECT_FALSE(draw_ClipSegment(&p, &q, &changed));
    const Pt3D line[2] = {p, q};
    draw_PolyLine3D(2, line, nullptr, 2);
    EXPECT_TRUE(port.calls.empty());
    // The polyline gives up before counting, unlike one that merely lies outside the window, whose
    // segments are still counted.
    EXPECT_EQ(globals->SegmentCount, 0);
}

TEST_F(PrimitivesTest, PolylineMovesAndLinesAtTheBorders) {
    const Pt3D line[3] = {{-50, 50, 0}, {50, 50, 0}, {50, 150, 0}};
    const Pt3D before[3] = {line[0], line[1], line[2]};
    draw_PolyLine3D(3, line, nullptr, 2);
    // The first move goes to the unclipped start, x = −50. Clipping then changes the first
    // segment, so a new move to the border comes before its line. The second segment has its end
    // clipped, and it too gets a move, although the pen already stands at 100 99.
    const std::vector<std::string> expected = {"MoveTo -99 99", "MoveTo 0 99", "LineTo 100 99",
                                               "MoveTo 100 99", "LineTo 100 0"};
    EXPECT_EQ(port.calls, expected);
    EXPECT_EQ(globals->DrewSomething, 1);
    EXPECT_EQ(globals->SegmentCount, 2);
    // The caller's points are not turned into view coordinates.
    for (int i = 0; i < 3; ++i)
        ExpectPoint(line[i], before[i].x, before[i].y, before[i].z);
}

TEST_F(PrimitivesTest, PolylineOutsideDrawsNothing) {
    const Pt3D line[3] = {{120, 10, 0}, {130, 50, 0}, {125, 90, 0}};
    draw_PolyLine3D(3, line, nullptr, 2);
    EXPECT_EQ(port.Named("LineTo").size(), 0u);
    EXPECT_EQ(globals->DrewSomething, 0);
    // The counter follows the points given, not what is seen: three points make two segments even
    // when nothing is drawn.
    EXPECT_EQ(globals->SegmentCount, 2);

    // One point adds no segment and draws no line.
    draw_PolyLine3D(1, line, nullptr, 2);
    EXPECT_EQ(globals->SegmentCount, 2);
}

TEST_F(PrimitivesTest, ViewPointsOfALookAtViewReachTheScreen) {
    // A camera that is not the plan view: the 2D path must map through the
    // view, and hand the EPS writer world points whatever the path.
    FixedView side = FixedView::LookAt({0, -100, 0}, {0, 0, 0}, {0, 0, 1}, 50, 200, 200, false);
    DrawViewScope scope(&side);
    // 25 units up the z axis become 50 pixel rows, from 99 to 49; a plan mapping would put both
    // ends on one pixel.
    const Pt3D line[2] = {{0, 0, 0}, {0, 0, 25}};
    draw_PolyLine3D(2, line, nullptr, 2);
    const std::vector<std::string> expected = {"MoveTo 100 99", "LineTo 100 49"};
    EXPECT_EQ(port.calls, expected);

    services.eps = true;
    port.calls.clear();
    draw_PolyLine3D(2, line, nullptr, 2);
    // Capturing replaces drawing: the polyline goes to the writer and the port gets nothing.
    EXPECT_TRUE(port.calls.empty());
    ASSERT_EQ(services.epsPoints.size(), 2u);
    ExpectPoint(services.epsPoints[1], 0, 0, 25);
}

TEST_F(PrimitivesTest, PlotterCapturesTheTwoDPath) {
    services.plot = true;
    const Pt3D line[2] = {{10, 10, 0}, {20, 20, 0}};
    draw_PolyLine3D(2, line, nullptr, 2);
    EXPECT_TRUE(port.calls.empty());
    ASSERT_EQ(services.plotPoints.size(), 2u);
}

TEST_F(PrimitivesTest, MarksAreDrawnStrictlyInside) {
    // x = 0.5 is pixel 1, x = 0 pixel 0 (the border), y = −0.25 row 200 (the border).
    struct Case {
        Pt3D p;
        bool drawn;
    };
    const Case cases[] = {{{0.5, 50, 0}, true},    {{0, 50, 0}, false},   {{100, 50, 0}, false},
                          {{50, -0.25, 0}, false}, {{50, 100, 0}, false}, {{50, 50, 0}, true}};
    // Every one of the three marks makes a single port call when drawn, so a point gives three
    // calls or none.
    for (const Case& c : cases) {
        port.calls.clear();
        draw_Point3D(c.p);
        draw_Marker3D(c.p, 1);
        draw_Diamond3D(c.p, 1);
        EXPECT_EQ(port.calls.size(), c.drawn ? 3u : 0u) << c.p.x << ", " << c.p.y;
    }
    port.calls.clear();
    draw_Point3D({50, 50, 0});
    draw_Marker3D({50, 50, 0}, 2);
    draw_Marker3D({50, 50, 0}, 7);
    const std::vector<std::string> expected = {"CrossMark 100 99", "SquareMark 100 99 2",
                                               "SquareMark 100 99 7"};
    EXPECT_EQ(port.calls, expected);
}

TEST_F(PrimitivesTest, DiamondAndHighlightedMarkerSizes) {
    // With SelectSize 1 the diamond's half-width is 3 + 2 = 5, giving columns 95 to 105 around
    // 100. The marker is 2 + 4 = 6 wide, giving columns 97 to 103.
    services.selectSize = 1;
    draw_Diamond3D({50, 50, 0}, 10);
    draw_Marker3D({50, 50, 0}, 10);
    // Highlight: half-widths 3 + 2 × SelectSize; the marker 2 × SelectSize + 4 wide.
    EXPECT_EQ(port.calls[0], "FillPolygon 1 10 95 99 100 94 105 99 100 104");
    EXPECT_EQ(port.calls[1], "FillPolygon 1 10 97 96 103 96 103 102 97 102");

    // Printing at scale 4: 3 × 4 × 0.75 = 9.
    port.calls.clear();
    globals->Printing = 1;
    globals->PrintScale = 4.0f;
    draw_Diamond3D({50, 50, 0}, 1);
    EXPECT_EQ(port.calls[0], "FillPolygon 1 1 91 99 100 90 109 99 100 108");
}

TEST_F(PrimitivesTest, SymbolMarkByMode) {
    draw_SymbolMark3D(1, {50, 50, 0});
    // The circle reaches 8 pixels each way from 100 99, and the triangles follow the ellipses in
    // the call list, so the indices below depend on the drawing order.
    ASSERT_EQ(port.calls.size(), 5u);
    EXPECT_EQ(port.calls[0], "DrawEllipse 5 92 91 108 107");
    EXPECT_EQ(port.calls[2], "FillTriangle 0 0 0 95 94 105 94 100 91");
    EXPECT_EQ(globals->DrewSomething, 1);
    port.calls.clear();
    draw_SymbolMark3D(-2, {50, 50, 0});
    draw_SymbolMark3D(5, {50, 50, 0});
    // Both calls are checked together: a single circle comes out of the two, with first argument 1
    // where mode 1 gave 5.
    const std::vector<std::string> expected = {"DrawEllipse 1 92 91 108 107"};
    EXPECT_EQ(port.calls, expected);
}

TEST_F(PrimitivesTest, BoxEdgesSeenEndOnAreDrawnOnce) {
    // Seen along z, the top face of a box covers its bottom face: four edges
    // and the four posts (each a point) repeat nothing else.
    Pt3D c[8] = {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0},
                 {10, 10, 5}, {20, 10, 5}, {20, 20, 5}, {10, 20, 5}};
    draw_BoxEdges3D(c);
    // Of the 12 edges, the 4 of one face fall on those of the other and are skipped: 12 − 4 = 8.
    // The posts count although they shrink to points.
    EXPECT_EQ(globals->SegmentCount, 8);
}

TEST_F(PrimitivesTest, VectorHasAnOpenHeadAndAShaft) {
    // The direction's length of 2 plays no part: the tip lies 50 units from the start, at x = 60,
    // which is pixel column 120.
    draw_Vector3D({10, 50, 0}, {2, 0, 0}, 50, 1);
    // Head: T, B + W/2·n, B − W/2·n, T (4 points), then the 2-point shaft.
    EXPECT_EQ(globals->SegmentCount, 3 + 1);
    const auto lines = port.Named("LineTo");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "LineTo 100 94");  // tip (60, 50) → base corner (50, 52.5)
    EXPECT_EQ(lines[3], "LineTo 120 99");
}

TEST_F(PrimitivesTest, DashedLineOfThreePixelPieces) {
    // 3 pixels are 1.5 units: a 15-unit line has 10 pieces, every other drawn.
    draw_DashedLine3D({10, 50, 0}, {25, 50, 0});
    EXPECT_EQ(globals->SegmentCount, 5);
    // The counter adds up over calls, so it is cleared before the next line is measured.
    globals->SegmentCount = 0;
    // One unit is shorter than a 1.5-unit piece, yet the line still shows as one segment.
    draw_DashedLine3D({10, 50, 0}, {11, 50, 0});
    EXPECT_EQ(globals->SegmentCount, 1);
}

TEST_F(PrimitivesTest, PolylineListsAppendAndDraw) {
    DrawPolyLineList list;
    const Pt3D a[3] = {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}};
    EXPECT_EQ(draw_AppendPolyLineList(&list, a, 3), nullptr);  // no cell 0 yet
    // Cell 0 is the header, whose x holds the number of polylines. Every polyline then takes one
    // cell for its point count, followed by its points.
    list.cells.resize(1);
    list.cells[0].x = list.cells[0].y = list.cells[0].z = 0;
    ASSERT_NE(draw_AppendPolyLineList(&list, a, 3), nullptr);
    std::vector<Pt3D> b(600);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = Pt3D(10 + 0.1 * i, 30, 0);
    ASSERT_NE(draw_AppendPolyLineList(&list, b.data(), static_cast<int>(b.size())), nullptr);
    EXPECT_EQ(list.cells[0].x, 2.0f);
    // Header, then 1 + 3 cells for the first polyline and 1 + 600 for the second.
    EXPECT_EQ(list.cells.size(), 1u + 4u + 601u);

    // The same list draws nothing with 6 as the first argument and everything with 5.
    draw_PolyLineList(6, list);
    EXPECT_EQ(globals->SegmentCount, 0);
    draw_PolyLineList(5, list);
    // A long polyline is drawn in pieces that share their ends: no segment lost.
    EXPECT_EQ(globals->SegmentCount, 2 + 599);

    // A damaged count never reads past the cells.
    list.cells[0].x = 5.0f;
    // The first polyline now claims a billion points in a list of 606 cells. Drawing stops there,
    // so the intact second polyline is not reached either.
    list.cells[1].x = 1e9f;
    globals->SegmentCount = 0;
    draw_PolyLineList(5, list);
    EXPECT_EQ(globals->SegmentCount, 0);
}

TEST_F(PrimitivesTest, EtchedLines) {
    draw_EtchedLineH(30, 10, 5, 1);
    draw_EtchedLineV(7, 20, 3, 0);
    // The last argument picks which colour comes first: 1 gives white then grey, 0 grey then
    // white. The second line lies one pixel below the horizontal one, or one to the right of the
    // vertical one.
    const std::vector<std::string> expected = {
        "SetColor 255 255 255", "DrawLine 5 10 30 10", "SetColor 128 128 128", "DrawLine 5 11 30 11",
        "SetColor 128 128 128", "DrawLine 7 3 7 20",   "SetColor 255 255 255", "DrawLine 8 3 8 20"};
    EXPECT_EQ(port.calls, expected);
}

// Guide lines: the dotted line type follows the direction on screen, two
// points on top of each other give none, and an extended line reaches past
// the view window by its larger extent on both sides.
TEST_F(PrimitivesTest, GuideLineEndsAndTheirLineType) {
    struct Case {
        const char* what;
        Pt3D a, b;
        bool extend;
        bool drawn;
        int16_t type;
        Pt3D first, second;
    };
    // Exactly 45 degrees counts as flat, not steep. In "extended" the window is 100 wide, so the
    // ends move from 10 to −90 and from 20 to 120.
    const Case cases[] = {
        {"vertical", {5, 5, 0}, {5, 20, 0}, false, true, 1000, {5, 5, 0}, {5, 20, 0}},
        {"horizontal", {0, 10, 0}, {30, 10, 0}, false, true, 1001, {0, 10, 0}, {30, 10, 0}},
        {"flat", {0, 0, 0}, {30, -10, 0}, false, true, 1002, {0, 0, 0}, {30, -10, 0}},
        {"at 45 degrees", {0, 0, 0}, {10, 10, 0}, false, true, 1002, {0, 0, 0}, {10, 10, 0}},
        {"steep", {0, 0, 0}, {-10, 30, 0}, false, true, 1003, {0, 0, 0}, {-10, 30, 0}},
        {"one point", {3, 3, 0}, {3, 3 + 1e-7, 0}, false, false, 0, {}, {}},
        {"extended", {10, 10, 0}, {20, 10, 0}, true, true, 1001, {-90, 10, 0}, {120, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pt3D ends[2] = {Pt3D(-1, -1, -1), Pt3D(-1, -1, -1)};
        // 0 is none of the line types, so a refused guide line can be seen to report no type.
        int16_t type = 0;
        ASSERT_EQ(draw_GuideLineEnds(view, c.a, c.b, c.extend, ends, &type), c.drawn);
        if (!c.drawn) {
            EXPECT_EQ(type, 0);
            continue;
        }
        EXPECT_EQ(type, c.type);
        ExpectPoint(ends[0], c.first.x, c.first.y, c.first.z);
        ExpectPoint(ends[1], c.second.x, c.second.y, c.second.z);
    }
}

}  // namespace
