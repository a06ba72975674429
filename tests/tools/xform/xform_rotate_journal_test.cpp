// The Rotate and Mirror tools as a user meets them, in the real program
// through the real event getter: two lines drawn and a real block made,
// everything selected, the "XForm:" palette torn off the Tools palette's
// XForm button, its Rotate button chosen and three points clicked (the
// centre at the first line's start, the start at its end, the end at the
// second line's start), then its Mirror button chosen and, with Control
// held, two points clicked for the mirror line (the default way: a line
// perpendicular to the work plane); the document saved and read back.
// Options chosen on the data-entry bar's lists (Rotate about a clicked
// centre, Mirror in the plane through a point across world X), and one
// journal that rotates, scales and mirrors lines and an arc, each as a copy,
// then aligns the last copies from the Layout menu's Align submenu and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/status/entrybar.h"
#include "tests/support/harness/harness_protocol.h"
#include "tests/support/harness/harness_runner.h"
#include "tests/support/harness/harness_solids.h"
#include "tests/support/harness/harness_tools.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/journal_results.h"
#include "tests/support/harness/journal_suite.h"
#include "tests/support/harness/saved_document.h"

namespace torvex::test {
namespace {

// The XForm palette's Rotate and Mirror buttons once it is torn off (30 x 24
// buttons in one row).
constexpr int kRotateButtonX = 45;
constexpr int kMirrorButtonX = 105;
constexpr int kScaleButtonX = 75;
constexpr int kPaletteButtonY = 12;
constexpr int kControlKey = 0x11;
constexpr int kFileMenu = 129;
constexpr int kSaveAsItem = 6;
constexpr int kExitItem = 22;

using P2 = std::array<double, 2>;

// A plane map of the XY plane (z stays): p -> o + R (p - o), R a 2 x 2 matrix.
struct PlaneMap {
    P2 o{0, 0};
    double r[2][2] = {{1, 0}, {0, 1}};
    P2 operator()(const P2& p) const {
        const double x = p[0] - o[0];
        const double y = p[1] - o[1];
        return {o[0] + r[0][0] * x + r[0][1] * y, o[1] + r[1][0] * x + r[1][1] * y};
    }
    Line operator()(const Line& l) const {
        const P2 a = (*this)(P2{l[0], l[1]});
        const P2 b = (*this)(P2{l[3], l[4]});
        return {a[0], a[1], l[2], b[0], b[1], l[5]};
    }
};

// The turn about o carrying the direction o->from onto o->to.
PlaneMap Turn(const P2& o, const P2& from, const P2& to) {
    const double a = std::atan2(to[1] - o[1], to[0] - o[0]) - std::atan2(from[1] - o[1], from[0] - o[0]);
    PlaneMap m;
    m.o = o;
    m.r[0][0] = std::cos(a);
    m.r[0][1] = -std::sin(a);
    m.r[1][0] = std::sin(a);
    m.r[1][1] = std::cos(a);
    return m;
}

// The reflection in the line through a and b.
PlaneMap Reflect(const P2& a, const P2& b) {
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double ux = (b[0] - a[0]) / len;
    const double uy = (b[1] - a[1]) / len;
    PlaneMap m;
    m.o = a;
    m.r[0][0] = 2 * ux * ux - 1;
    m.r[0][1] = 2 * ux * uy;
    m.r[1][0] = 2 * ux * uy;
    m.r[1][1] = 2 * uy * uy - 1;
    return m;
}

// The box of the harness's block (0..4, 0..2, 0..1) mapped.
std::array<double, 6> BoxOf(const std::vector<PlaneMap>& maps) {
    std::array<double, 6> box = {1e300, 1e300, 0, -1e300, -1e300, 1};
    for (double x : {0.0, 4.0})
        for (double y : {0.0, 2.0}) {
            P2 p{x, y};
            for (const PlaneMap& m : maps)
                p = m(p);
            box[0] = std::min(box[0], p[0]);
            box[1] = std::min(box[1], p[1]);
            box[3] = std::max(box[3], p[0]);
            box[4] = std::max(box[4], p[1]);
        }
    return box;
}

std::vector<std::array<double, 6>> SortedBoxes(std::vector<std::array<double, 6>> boxes) {
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

void ExpectSameBoxes(const std::vector<std::array<double, 6>>& got,
                     const std::vector<std::array<double, 6>>& want, double tolerance) {
    const auto g = SortedBoxes(got);
    const auto w = SortedBoxes(want);
    ASSERT_EQ(g.size(), w.size());
    for (size_t i = 0; i < g.size(); ++i)
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(g[i][k], w[i][k], tolerance) << "solid " << i << " value " << k;
}

class XFormRotateJournal : public ToolJournalTest {
  protected:
    static std::vector<std::array<double, 6>> ReportedBoxes(const HarnessResult& r) {
        // The last report of the solids: the lines after the last snapshot's start.
        std::vector<std::array<double, 6>> boxes;
        for (const std::string& line : r.report) {
            if (line.rfind("snapshot", 0) == 0 ||
                line.rfind(std::string(HARNESS_REPORT_SOLID_BUILDS) + " ", 0) == 0)
                continue;
            if (line.rfind(std::string(HARNESS_REPORT_SOLID) + " ", 0) != 0)
                continue;
            std::istringstream in(line.substr(std::string(HARNESS_REPORT_SOLID).size() + 1));
            int subType = 0;
            std::array<double, 6> box{};
            in >> subType >> box[0] >> box[1] >> box[2] >> box[3] >> box[4] >> box[5];
            boxes.push_back(box);
        }
        return boxes;
    }
};

TEST_F(XFormRotateJournal, RotateByThreePointsThenMirrorACopyOfLinesAndASolidAndTheDocumentKeepsThem) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    const Line lineA = lines[0];
    const Line lineB = lines[1];
    for (const Line& l : lines)
        ASSERT_TRUE(std::abs(l[2]) < 1e-12 && std::abs(l[5]) < 1e-12)
            << "the lines lie in the work plane z = 0";
    const P2 a0{lineA[0], lineA[1]};
    const P2 a1{lineA[3], lineA[4]};
    const P2 b0{lineB[0], lineB[1]};

    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
        .Wait(50);
    // Press the XForm button and drag into the drawing: its palette tears off.
    TearOffXFormPalette(journal)
        // Rotate, by three points.
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kRotateButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Click(100, 300)
        .Wait(50)
        .Move(400, 400)
        .Wait(1000)
        // Mirror, a copy in the plane through the line of two points.
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kMirrorButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .KeyDown(kControlKey)
        .Wait(50)
        .Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Move(400, 400)
        .Wait(50)
        .KeyUp(kControlKey)
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("rotate_mirror.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();

    const PlaneMap turn = Turn(a0, a1, b0);
    const PlaneMap mirror = Reflect(a0, a1);
    const HarnessSnapshot saved = r.Last();
    EXPECT_EQ(saved.undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                                    HARNESS_SOLID_UNDO_NAME, "Rotate", "Mirror"}))
        << r.Describe();
    const std::vector<Line> want = {turn(lineA), turn(lineB), mirror(turn(lineA)), mirror(turn(lineB))};
    ExpectSameLines(LinesOf(saved), want);
    const std::vector<std::array<double, 6>> wantBoxes = {BoxOf({turn}), BoxOf({turn, mirror})};
    std::vector<std::array<double, 6>> reported = ReportedBoxes(r);
    ASSERT_GE(reported.size(), 2u) << r.Describe();
    reported.erase(reported.begin(), reported.end() - 2);
    ExpectSameBoxes(reported, wantBoxes, 1e-6);

    // Read back: the four lines and the two solids.
    ASSERT_FALSE(r.savedPath.empty());
    std::vector<Line> read;
    std::vector<std::array<double, 6>> readBoxes;
    ASSERT_TRUE(ForEachEntityReadBack(r.savedPath, [&](EntData* entity) {
        if (entity->Type() == ENT_LINE) {
            read.push_back(LineOf(*entity));
        } else if (SolidClass* solid = solid_Of(entity)) {
            if (!solid->Body())
                EXPECT_EQ(solid->Update(), 1);
            readBoxes.push_back(BodyBox(solid));
        }
    }));
    ExpectSameLines(read, want);
    ExpectSameBoxes(readBoxes, wantBoxes, 1e-6);
}

// Scale by three points through the palette: the centre at the first line's
// start, the reference at its end, the target at the second line's start;
// then 2 typed on the edit bar replaces that scale by one by 2 about the same
// centre, in the same single command.
TEST_F(XFormRotateJournal, ScaleByThreePointsThenATypedFactorReplacesTheScale) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    const Line lineA = lines[0];
    const Line lineB = lines[1];
    const double d1 = std::hypot(lineA[3] - lineA[0], lineA[4] - lineA[1]);
    const double d2 = std::hypot(lineB[0] - lineA[0], lineB[1] - lineA[1]);
    ASSERT_GT(d1, 1e-6);

    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL).Wait(50);
    TearOffXFormPalette(journal)
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kScaleButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Click(100, 300)
        .Wait(50)
        .Move(400, 400)
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .Key('2')
        .Enter()
        .Wait(50)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("scale.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_GE(r.snapshots.size(), 2u) << r.Describe();
    auto scaled = [&](const Line& l, double f) {
        Line out = l;
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 2; ++k)
                out[3 * i + k] = lineA[k] + f * (l[3 * i + k] - lineA[k]);
        return out;
    };
    const HarnessSnapshot byPoints = r.snapshots[0];
    EXPECT_EQ(byPoints.undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Scale"}))
        << r.Describe();
    ExpectSameLines(LinesOf(byPoints), {scaled(lineA, d2 / d1), scaled(lineB, d2 / d1)});
    const HarnessSnapshot typed = r.snapshots[1];
    EXPECT_EQ(typed.undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Scale"}))
        << r.Describe();
    ExpectSameLines(LinesOf(typed), {scaled(lineA, 2), scaled(lineB, 2)});
}

// The turn about o by an angle in degrees, counterclockwise about +Z.
PlaneMap TurnBy(const P2& o, double degrees) {
    const double a = degrees * M_PI / 180.0;
    PlaneMap m;
    m.o = o;
    m.r[0][0] = std::cos(a);
    m.r[0][1] = -std::sin(a);
    m.r[1][0] = std::sin(a);
    m.r[1][1] = std::cos(a);
    return m;
}

// The scale about o by f.
PlaneMap ScaleBy(const P2& o, double f) {
    PlaneMap m;
    m.o = o;
    m.r[0][0] = f;
    m.r[1][1] = f;
    return m;
}

// The reflection in the plane x = o.x.
PlaneMap ReflectX(const P2& o) {
    PlaneMap m;
    m.o = o;
    m.r[0][0] = -1;
    return m;
}

// An arc as the harness reports it: centre, radius, start, end, midpoint.
using Arc = std::array<double, 13>;

Arc ArcOf(const std::vector<double>& values) {
    Arc a{};
    for (size_t i = 0; i < a.size() && i < values.size(); ++i)
        a[i] = values[i];
    return a;
}

Arc MapArc(const PlaneMap& m, const Arc& a) {
    Arc out = a;
    for (const int at : {0, 4, 7, 10}) {
        const P2 p = m(P2{a[at], a[at + 1]});
        out[at] = p[0];
        out[at + 1] = p[1];
    }
    out[3] = a[3] * std::sqrt(std::abs(m.r[0][0] * m.r[1][1] - m.r[0][1] * m.r[1][0]));
    return out;
}

// The arc's leftmost x: an end, or the circle's leftmost point when it lies
// on the arc (on the side of the chord where the midpoint is).
double ArcMinX(const Arc& a) {
    const double cx = a[0], cy = a[1], r = a[3];
    double minX = std::min(a[4], a[7]);
    const double lx = cx - r, ly = cy;
    auto side = [&](double x, double y) { return (a[7] - a[4]) * (y - a[5]) - (a[8] - a[5]) * (x - a[4]); };
    if (side(lx, ly) * side(a[10], a[11]) > 0)
        minX = std::min(minX, lx);
    return minX;
}

Arc ShiftArc(const Arc& a, double dx) {
    Arc out = a;
    for (const int at : {0, 4, 7, 10})
        out[at] += dx;
    return out;
}

void ExpectSameArcs(std::vector<Arc> got, std::vector<Arc> want) {
    ASSERT_EQ(got.size(), want.size());
    auto key = [](const Arc& a) {
        return std::array<long long, 3>{std::llround(a[0] * 1e6), std::llround(a[1] * 1e6),
                                        std::llround(a[3] * 1e6)};
    };
    std::sort(got.begin(), got.end(), [&](const Arc& x, const Arc& y) { return key(x) < key(y); });
    std::sort(want.begin(), want.end(), [&](const Arc& x, const Arc& y) { return key(x) < key(y); });
    for (size_t i = 0; i < got.size(); ++i) {
        for (const int k : {0, 1, 2, 3, 10, 11, 12})
            EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "arc " << i << " value " << k;
        // A reflection may run the arc the other way: its ends as a pair.
        std::array<double, 3> g0{got[i][4], got[i][5], got[i][6]}, g1{got[i][7], got[i][8], got[i][9]};
        std::array<double, 3> w0{want[i][4], want[i][5], want[i][6]}, w1{want[i][7], want[i][8], want[i][9]};
        if (g1 < g0)
            std::swap(g0, g1);
        if (w1 < w0)
            std::swap(w0, w1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(g0[k], w0[k], 1e-9) << "arc " << i << " an end";
            EXPECT_NEAR(g1[k], w1[k], 1e-9) << "arc " << i << " the other end";
        }
    }
}

std::vector<Arc> ArcsOf(const HarnessSnapshot& s) {
    std::vector<Arc> out;
    for (const auto& values : s.arcs)
        out.push_back(ArcOf(values));
    return out;
}

// The lines and arcs of the saved document.
void ReadBack(const std::string& path, std::vector<Line>* lines, std::vector<Arc>* arcs) {
    ASSERT_TRUE(ForEachEntityReadBack(path, [&](EntData* entity) {
        if (entity->Type() == ENT_LINE)
            lines->push_back(LineOf(*entity));
        else if (const auto* arc = dynamic_cast<const CircleClass*>(entity))
            arcs->push_back(ArcOf(harness_ArcValues(*arc)));
    }));
}

// The lines read back from the document the run saved are the ones wanted.
void ExpectSavedLines(const HarnessResult& r, const std::vector<Line>& want) {
    ASSERT_FALSE(r.savedPath.empty());
    std::vector<Line> read;
    std::vector<Arc> arcs;
    ReadBack(r.savedPath, &read, &arcs);
    ExpectSameLines(read, want);
}

// The point of field 2 of the Rotate and Mirror bars (after the objects and
// faces buttons), where their option lists open.
void OptionFieldPoint(int32_t* x, int32_t* y) {
    harness_BarFieldPoint({ENTRYBAR_PICTURE, ENTRYBAR_PICTURE, ENTRYBAR_CHOICE}, 2, x, y);
}

constexpr int kRotateOptionList = 67;
constexpr int kRotateAboutCentreItem = 1;
constexpr int kMirrorModeList = 12;
constexpr int kMirrorAcrossXItem = 3;
constexpr int kAlignMenu = 182;
constexpr int kAlignButtonX = 285;
constexpr int kAlignMethodList = 10;
constexpr int kAlignRightItem = 2;
constexpr int kAlignLeftItem = 1;

// Rotate's option 0 chosen on its bar: one click turns the selection by the
// remembered 45 degrees about the work-plane normal through the click. Then
// Mirror's mode 3 chosen on its bar (which clears the selection, so both
// lines are picked again with a box): one click reflects it in the plane across world X through
// the click. Then the Align tool, its method changed on its bar while it
// waits: one click aligns the right ends.
TEST_F(XFormRotateJournal, OptionsChosenOnTheBarsRotateAboutACentreMirrorThroughAPointAndAlignRight) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    const P2 a0{lines[0][0], lines[0][1]};

    int32_t fx = 0;
    int32_t fy = 0;
    OptionFieldPoint(&fx, &fy);
    int32_t mx = 0;
    int32_t my = 0;
    harness_BarFieldPoint({ENTRYBAR_CHOICE}, 0, &mx, &my);
    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL).Wait(50);
    TearOffXFormPalette(journal);
    journal.Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kRotateButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .BarChoice(fx, fy, kRotateOptionList, kRotateAboutCentreItem)
        .Wait(1000)
        .Click(100, 100)
        .Wait(50)
        .Move(400, 400)
        .Wait(500)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kMirrorButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .BarChoice(fx, fy, kMirrorModeList, kMirrorAcrossXItem)
        .Wait(1000)
        // The cleared selection starts a pick: a box around both lines.
        .Drag(40, 10, 560, 320, 300)
        .Wait(100)
        .Click(100, 100)
        .Wait(50)
        .Move(400, 400)
        .Wait(500)
        .MenuCommand(kFileMenu, kSaveAsItem)
        // The Align tool waits for its point with the remembered method
        // (align left); align right chosen on its bar starts it again.
        .Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kAlignButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .BarChoice(mx, my, kAlignMethodList, kAlignRightItem)
        .Wait(1000)
        .Click(100, 100)
        .Wait(50)
        .Move(400, 400)
        .Wait(100)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("bar_options.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    const PlaneMap turn = TurnBy(a0, 45.0);
    const PlaneMap mirror = ReflectX(a0);
    ASSERT_EQ(r.snapshots.size(), 3u) << r.Describe();
    ExpectSameLines(LinesOf(r.snapshots[0]), {turn(lines[0]), turn(lines[1])});
    ExpectSameLines(LinesOf(r.snapshots[1]), {mirror(turn(lines[0])), mirror(turn(lines[1]))});
    std::vector<Line> want;
    for (const Line& l : lines) {
        // Turned, mirrored, then aligned right on a0: each ends at a0's x.
        Line m = mirror(turn(l));
        const double dx = a0[0] - std::max(m[0], m[3]);
        m[0] += dx;
        m[3] += dx;
        want.push_back(m);
    }
    EXPECT_EQ(r.Last().undo, (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                                       "Rotate", "Mirror", "Align"}))
        << r.Describe();
    ExpectSameLines(LinesOf(r.Last()), want);
    ExpectSavedLines(r, want);
}

// One journal: two lines and an arc rotated by three points as a copy, the
// copies scaled by three points as a copy, those mirrored in a line as a
// copy, the last three aligned left on a clicked point from the Align menu,
// and the document saved. Read back, every line and arc is where the steps
// put it.
TEST_F(XFormRotateJournal, RotateScaleMirrorCopiesOfLinesAndAnArcThenAlignAndSave) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    const Line lineA = lines[0];
    const Line lineB = lines[1];
    const P2 a0{lineA[0], lineA[1]};
    const P2 a1{lineA[3], lineA[4]};
    const P2 b0{lineB[0], lineB[1]};
    const double d1 = std::hypot(a1[0] - a0[0], a1[1] - a0[1]);
    const double d2 = std::hypot(b0[0] - a0[0], b0[1] - a0[1]);
    ASSERT_GT(d1, 1e-6);

    auto copyByThreeClicks = [](JournalBuilder& j, int button) {
        j.Window(HARNESS_XFORM_PALETTE_WINDOW)
            .Click(button, kPaletteButtonY)
            .Wait(100)
            .Window(HARNESS_DRAWING_WINDOW)
            .Wait(1000)
            .KeyDown(kControlKey)
            .Wait(50)
            .Click(100, 100)
            .Wait(50)
            .Click(300, 200)
            .Wait(50);
        if (button != kMirrorButtonX)
            j.Click(100, 300).Wait(50);
        j.Move(400, 400).Wait(50).KeyUp(kControlKey).Wait(500);
    };
    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_ARC)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
        .Wait(50);
    TearOffXFormPalette(journal);
    copyByThreeClicks(journal, kRotateButtonX);
    copyByThreeClicks(journal, kScaleButtonX);
    copyByThreeClicks(journal, kMirrorButtonX);
    journal.MenuCommand(kAlignMenu, kAlignLeftItem)
        .Wait(100)
        .Click(100, 100)
        .Wait(50)
        .Move(400, 400)
        .Wait(100)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
    const HarnessResult r = Play("rotate_scale_mirror_align.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();

    const Arc arc = {HARNESS_ARC_CENTRE_X,
                     HARNESS_ARC_CENTRE_Y,
                     0,
                     HARNESS_ARC_RADIUS,
                     HARNESS_ARC_CENTRE_X + HARNESS_ARC_RADIUS,
                     HARNESS_ARC_CENTRE_Y,
                     0,
                     HARNESS_ARC_CENTRE_X,
                     HARNESS_ARC_CENTRE_Y + HARNESS_ARC_RADIUS,
                     0,
                     HARNESS_ARC_CENTRE_X + HARNESS_ARC_RADIUS * std::sqrt(0.5),
                     HARNESS_ARC_CENTRE_Y + HARNESS_ARC_RADIUS * std::sqrt(0.5),
                     0};
    const PlaneMap turn = Turn(a0, a1, b0);
    const PlaneMap scale = ScaleBy(a0, d2 / d1);
    const PlaneMap mirror = Reflect(a0, a1);
    const std::vector<Line> originals = {lineA, lineB};
    std::vector<Line> wantLines = originals;
    std::vector<Arc> wantArcs = {arc};
    std::vector<Line> stepLines = originals;
    Arc stepArc = arc;
    for (const PlaneMap* m : {&turn, &scale, &mirror}) {
        for (Line& l : stepLines)
            l = (*m)(l);
        stepArc = MapArc(*m, stepArc);
        if (m != &mirror) {
            wantLines.insert(wantLines.end(), stepLines.begin(), stepLines.end());
            wantArcs.push_back(stepArc);
        }
    }
    // The mirrored copies aligned left on a0: each starts at a0's x.
    for (Line l : stepLines) {
        const double dx = a0[0] - std::min(l[0], l[3]);
        l[0] += dx;
        l[3] += dx;
        wantLines.push_back(l);
    }
    wantArcs.push_back(ShiftArc(stepArc, a0[0] - ArcMinX(stepArc)));

    const HarnessSnapshot saved = r.Last();
    EXPECT_EQ(saved.undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, HARNESS_ARC_UNDO_NAME,
                                        "Rotate", "Scale", "Mirror", "Align"}))
        << r.Describe();
    ExpectSameLines(LinesOf(saved), wantLines);
    ExpectSameArcs(ArcsOf(saved), wantArcs);

    ASSERT_FALSE(r.savedPath.empty());
    std::vector<Line> read;
    std::vector<Arc> readArcs;
    ReadBack(r.savedPath, &read, &readArcs);
    EXPECT_EQ(read.size() + readArcs.size(), 12u);
    ExpectSameLines(read, wantLines);
    ExpectSameArcs(readArcs, wantArcs);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

constexpr int kScaleModeList = 18;
constexpr int kScaleByFactorsItem = 2;
constexpr int kMirrorThroughPointItem = 2;
constexpr int kMirrorAcrossYItem = 4;
constexpr int kMirrorByThreePointsItem = 5;

// Scale chosen on the XForm palette and its factors mode on its bar, the
// factors typed (a tab between two) and entered, and the centre clicked at the
// first line's start; the document saved and the program left.
void ScaleByTypedFactors(JournalBuilder& j, const std::string& factors) {
    int32_t sx = 0, sy = 0;
    harness_BarFieldPoint({ENTRYBAR_CHOICE}, 0, &sx, &sy);
    j.Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kScaleButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000)
        .BarChoice(sx, sy, kScaleModeList, kScaleByFactorsItem)
        .Wait(1000);
    for (char c : factors)
        j.Key(c);
    j.Enter()
        .Wait(100)
        .Click(100, 100)
        .Wait(50)
        .Move(400, 400)
        .Wait(500)
        .MenuCommand(kFileMenu, kSaveAsItem)
        .MenuCommand(kFileMenu, kExitItem);
}

// Mirror in its modes 4 (across world Y through a clicked point), 2 (the
// work plane's own plane through a clicked point: the block flips below it)
// and 5 (the plane of three clicked points, the work plane's again: the block
// flips back), the selection picked again by a box after each choice. Then
// Scale's factors mode chosen on its bar, 2 typed for X (Y and Z stay 1) and
// the centre clicked: the lines and the block stretch along world X about the
// click. Every step is one command and saved; the last state is read back.
TEST_F(XFormRotateJournal, MirrorAcrossYThroughAPointAndByThreePointsThenScaleByFactors) {
    // The reference: the two lines, and a third whose start shows where a
    // click at the mirror point lands.
    constexpr int kMirrorX = 300, kMirrorY = 222;
    JournalBuilder drawn(HARNESS_DRAWING_WINDOW);
    drawn.Click(100, 100).Click(300, 200).Click(100, 300).Click(300, 400);
    drawn.Click(kMirrorX, kMirrorY).Click(500, 240).Escape().Wait(50);
    drawn.MenuCommand(kFileMenu, kSaveAsItem).MenuCommand(kFileMenu, kExitItem);
    const HarnessResult reference = Play("lines.jrn", drawn);
    ASSERT_TRUE(reference.Ok()) << reference.Describe();
    std::vector<Line> lines = LinesOf(reference.Last());
    ASSERT_EQ(lines.size(), 3u) << reference.Describe();
    const P2 m{lines[2][0], lines[2][1]};
    lines.pop_back();
    const P2 a0{lines[0][0], lines[0][1]};
    const P2 a1{lines[0][3], lines[0][4]};
    const PixelMap pixel{a0, a1, {lines[1][0], lines[1][1]}};

    // The stretch about a0, the reflection across world Y through m.
    PlaneMap stretch;
    stretch.o = a0;
    stretch.r[0][0] = 2;
    PlaneMap acrossY;
    acrossY.o = m;
    acrossY.r[1][1] = -1;
    std::vector<Line> mirrored, want;
    for (const Line& l : lines) {
        mirrored.push_back(acrossY(l));
        want.push_back(stretch(acrossY(l)));
    }
    const std::array<double, 6> before = BoxOf({});
    const std::array<double, 6> flat = BoxOf({acrossY});
    std::array<double, 6> below = flat;
    below[2] = -1;
    below[5] = 0;

    // A box around everything before and after the reflection, for the picks
    // after the mirror choices clear the selection.
    double lo[2] = {std::min(before[0], flat[0]), std::min(before[1], flat[1])};
    double hi[2] = {std::max(before[3], flat[3]), std::max(before[4], flat[4])};
    for (const std::vector<Line>* set : {&lines, &mirrored})
        for (const Line& l : *set)
            for (int k : {0, 3}) {
                lo[0] = std::min(lo[0], l[k]);
                hi[0] = std::max(hi[0], l[k]);
                lo[1] = std::min(lo[1], l[k + 1]);
                hi[1] = std::max(hi[1], l[k + 1]);
            }
    int32_t bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    pixel(lo[0], lo[1], &bx0, &by0);
    pixel(hi[0], hi[1], &bx1, &by1);
    const int32_t left = std::min(bx0, bx1) - 6, right = std::max(bx0, bx1) + 6;
    const int32_t top = std::min(by0, by1) - 6, bottom = std::max(by0, by1) + 6;
    ASSERT_TRUE(left > 0 && top > 0 && right < 640 && bottom < 480)
        << left << " " << top << " " << right << " " << bottom << " (the drawing is 640 x 480)";

    int32_t fx = 0, fy = 0;
    OptionFieldPoint(&fx, &fy);
    auto mirrorMode = [&](JournalBuilder& j, int item) {
        j.BarChoice(fx, fy, kMirrorModeList, item).Wait(1000).Drag(left, top, right, bottom, 300).Wait(100);
    };
    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SOLID_BLOCK)
        .MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL)
        .Wait(50);
    TearOffXFormPalette(journal);
    journal.Window(HARNESS_XFORM_PALETTE_WINDOW)
        .Click(kMirrorButtonX, kPaletteButtonY)
        .Wait(100)
        .Window(HARNESS_DRAWING_WINDOW)
        .Wait(1000);
    mirrorMode(journal, kMirrorAcrossYItem);
    journal.Click(kMirrorX, kMirrorY).Wait(50).Move(400, 400).Wait(500).MenuCommand(kFileMenu, kSaveAsItem);
    mirrorMode(journal, kMirrorThroughPointItem);
    journal.Click(kMirrorX, kMirrorY).Wait(50).Move(400, 400).Wait(500).MenuCommand(kFileMenu, kSaveAsItem);
    mirrorMode(journal, kMirrorByThreePointsItem);
    journal.Click(100, 100)
        .Wait(50)
        .Click(300, 200)
        .Wait(50)
        .Click(100, 300)
        .Wait(50)
        .Move(400, 400)
        .Wait(500)
        .MenuCommand(kFileMenu, kSaveAsItem);
    ScaleByTypedFactors(journal, "2");
    const HarnessResult r = Play("mirror_factors.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_EQ(r.snapshots.size(), 4u) << r.Describe();
    EXPECT_TRUE(r.messages.size() == 1 && r.messages[0].find("Journal") != std::string::npos)
        << "no refusal, no equal-factors notice: " << r.Describe();

    for (int k = 0; k < 3; ++k)
        ExpectSameLines(LinesOf(r.snapshots[k]), mirrored);
    ExpectSameLines(LinesOf(r.snapshots[3]), want);
    const auto solids = SolidsBySnapshot(r);
    ASSERT_GE(solids.size(), 4u);
    const std::array<double, 6> boxes[4] = {flat, below, flat, BoxOf({acrossY, stretch})};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("snapshot " + std::to_string(k));
        ASSERT_EQ(solids[k].size(), 1u) << r.Describe();
        ExpectBox(solids[k][0].box, boxes[k]);
        EXPECT_NEAR(solids[k][0].volume, k < 3 ? 8.0 : 16.0, 1e-6);
    }
    EXPECT_EQ(r.snapshots[3].undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME,
                                        HARNESS_SOLID_UNDO_NAME, "Mirror", "Mirror", "Mirror", "Scale"}))
        << r.Describe();
    ExpectSavedLines(r, want);
}

// Scale's factors mode with three equal factors typed (2, 2, 2): the notice
// that the three-points method scales evenly too is shown, and the lines are
// scaled by 2 about the clicked centre all the same, in one "Scale" command.
TEST_F(XFormRotateJournal, EqualFactorsShowTheNoticeAndScaleEvenly) {
    std::vector<Line> lines;
    ASSERT_NO_FATAL_FAILURE(ReferenceLines(&lines));
    const P2 a0{lines[0][0], lines[0][1]};
    const PlaneMap twice = ScaleBy(a0, 2);

    JournalBuilder journal = TwoLines();
    journal.MenuCommand(HARNESS_MENU, HARNESS_MENU_SELECT_ALL).Wait(50);
    TearOffXFormPalette(journal);
    ScaleByTypedFactors(journal, "2\t2\t2");
    const HarnessResult r = Play("equal_factors.jrn", journal);
    ASSERT_TRUE(r.Ok()) << r.Describe();
    ASSERT_FALSE(r.snapshots.empty()) << r.Describe();
    const std::string notice = "The three factors are equal";
    EXPECT_TRUE(std::any_of(r.messages.begin(), r.messages.end(), [&](const std::string& m) {
        return m.find(notice) != std::string::npos;
    })) << r.Describe();
    EXPECT_EQ(r.Last().undo,
              (std::vector<std::string>{HARNESS_TOOL_UNDO_NAME, HARNESS_TOOL_UNDO_NAME, "Scale"}))
        << r.Describe();
    ExpectSameLines(LinesOf(r.Last()), {twice(lines[0]), twice(lines[1])});
}

}  // namespace
}  // namespace torvex::test
