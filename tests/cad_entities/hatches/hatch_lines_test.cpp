// The hatch's dash lists and its scan-line fill: chords of a
// circle, a hole left empty, a chain of lines filled only while it is
// closed, line pairs, dash phases, the nudge past a vertex, a boundary seen
// from below, and the cap on the lines of one family; chains joined within
// the match distance wherever the joint lies, the plane of boundaries in
// any position, and a stretch cut into many thousands of dashes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_geom_entity.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/hatches/hatch_def.h"
#include "modeling/math/outline.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

TEST(HatchDashSpec, KeywordsNumbersAndBadWords) {
    struct Case {
        const char* spec;
        std::vector<double> dashes;
        bool result;
    } cases[] = {
        {"SOLID", {1.0}, true},
        {nullptr, {1.0}, true},
        {"DASHED", {0.5, 0.5}, true},
        {"solid,dashed", {1.0, 0.5, 0.5}, true},
        {"DASHED,wavy", {0.5, 0.5}, false},
        {"0.25,0.125,0,0.125", {0.25, 0.125, 0.125}, true},
        {"1,2,3,4,5,6,7,8,9", {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec ? c.spec : "null");
        HLayer layer;
        EXPECT_EQ(layer.SetDashSpec(c.spec), c.result);
        ASSERT_EQ(layer.DashCount(), static_cast<int>(c.dashes.size()));
        for (std::size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_DOUBLE_EQ(layer.dashes[i], c.dashes[i]);
    }
}

class HatchLines : public ::testing::Test {
  protected:
    template <class T>
    T* Keep(T* e) {
        owned_.emplace_back(e);
        boundaries_.push_back(e);
        return e;
    }
    LineClass* Line(Pt3D a, Pt3D b) { return Keep(new LineClass(&a, &b)); }
    void Rectangle(double x0, double y0, double x1, double y1) {
        Line({x0, y0, 0}, {x1, y0, 0});
        Line({x1, y0, 0}, {x1, y1, 0});
        Line({x1, y1, 0}, {x0, y1, 0});
        Line({x0, y1, 0}, {x0, y0, 0});
    }
    std::vector<Pt3D> Generate(HatchDef& def) {
        std::vector<Pt3D> out;
        def.GenerateLines(boundaries_, &out);
        return out;
    }
    static HatchDef Family(double height, const char* spec = "SOLID") {
        HatchDef def;
        HLayer layer;
        layer.LayerHeight = height;
        layer.SetDashSpec(spec);
        def.layers.push_back(layer);
        return def;
    }
    std::vector<std::unique_ptr<EntData>> owned_;
    std::vector<EntData*> boundaries_;
};

TEST_F(HatchLines, ACircleIsFilledWithChordsAtMultiplesOfTheHeight) {
    Keep(new CircleClass(Pt3D(0, 0, 0), 1.0));
    HatchDef def = Family(0.25);
    const std::vector<Pt3D> lines = Generate(def);
    ASSERT_EQ(lines.size(), 14u) << "seven chords, strictly inside the circle";
    bool centre = false;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const Pt3D a = lines[i], b = lines[i + 1];
        // Every chord runs across the lines' direction at a multiple of 0.25.
        const Pt3D mid = (a + b) * 0.5;
        const double offset = std::hypot(mid.x, mid.y);
        EXPECT_NEAR(std::fmod(offset + 1e-9, 0.25), 0.0, 1e-6);
        EXPECT_NEAR((a - b).Length(), 2 * std::sqrt(1 - offset * offset), 1e-6);
        centre = centre || std::fabs((a - b).Length() - 2.0) < 1e-9;
    }
    EXPECT_TRUE(centre);
    EXPECT_DOUBLE_EQ(def.normal.z, 1.0);
}

TEST_F(HatchLines, AHoleInASquareStaysEmpty) {
    Rectangle(-2, -2, 2, 2);
    Keep(new CircleClass(Pt3D(0, 0, 0), 1.0));
    HatchDef def = Family(0.5);
    const std::vector<Pt3D> lines = Generate(def);
    std::map<long, int> segmentsAt;
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const Pt3D mid = (lines[i] + lines[i + 1]) * 0.5;
        EXPECT_GE(std::hypot(mid.x, mid.y), 0.99) << "a line inside the hole";
        ++segmentsAt[std::lround((mid * def.yAxis) * 1000)];
    }
    // The lines at -0.5, 0 and 0.5 cross the hole: two segments each.
    for (long offset : {-500L, 0L, 500L})
        EXPECT_EQ(segmentsAt[offset], 2) << offset;
    EXPECT_EQ(segmentsAt[1500], 1);
}

TEST_F(HatchLines, FourLinesAreFilledOnlyWhileTheyCloseTheRectangle) {
    Rectangle(0, 0, 3, 2);
    HatchDef def = Family(0.5);
    EXPECT_FALSE(Generate(def).empty());
    boundaries_.pop_back();
    EXPECT_TRUE(Generate(def).empty());
    std::vector<char> visiting(boundaries_.size(), 0);
    Pt3D a(0, 0, 0), b(3, 0, 0);
    EXPECT_FALSE(hatch_IsClosedChain(boundaries_, 0, a, b, &visiting));
}

TEST_F(HatchLines, TwoLinesARepeatComeInPairs) {
    Rectangle(-1, -1, 1, 1);
    HatchDef def = Family(0.5);
    def.layers[0].LineCnt = 2;
    def.layers[0].LineSpacing = 0.05;
    const std::vector<Pt3D> lines = Generate(def);
    ASSERT_GE(lines.size(), 4u);
    std::vector<double> offsets;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        offsets.push_back((lines[i] + lines[i + 1]).y * 0.5 * (def.yAxis.y >= 0 ? 1 : -1) +
                          (lines[i] + lines[i + 1]).x * 0.5 * def.yAxis.x);
    // Each repeat's two lines lie 0.05 apart.
    for (std::size_t i = 0; i + 1 < offsets.size(); i += 2)
        EXPECT_NEAR(std::fabs(offsets[i + 1] - offsets[i]), 0.05, 1e-9);
}

TEST_F(HatchLines, DashesAtScaleTwoAreOneLongAndStartAtTheOriginsFoot) {
    Rectangle(-3.5, -0.3, 4.5, 0.3);
    HatchDef def = Family(1.0, "DASHED");
    def.scale = 2;
    const std::vector<Pt3D> lines = Generate(def);
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        const double a = lines[i] * def.xAxis, b = lines[i + 1] * def.xAxis;
        const double lo = std::min(a, b), hi = std::max(a, b);
        // Dashes lie on [2k, 2k + 1] (or its mirror), cut by the boundary at the ends.
        EXPECT_LE(hi - lo, 1.0 + 1e-9);
        const double phase = std::fmod(std::fabs(lo) + 1e-9, 1.0);
        EXPECT_TRUE(phase < 1e-6 || std::fabs(lo) > 3.4) << lo;
    }
}

TEST_F(HatchLines, ALineThroughAVertexIsNudgedAndStillFills) {
    // A diamond whose corners (-1, 0) and (1, 0) lie on the scan line through the middle.
    Line({-1, 0, 0}, {0, 1, 0});
    Line({0, 1, 0}, {1, 0, 0});
    Line({1, 0, 0}, {0, -1, 0});
    Line({0, -1, 0}, {-1, 0, 0});
    HatchDef def = Family(0.5);
    def.rotation = 0;
    const std::vector<Pt3D> lines = Generate(def);
    double longest = 0;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        longest = std::max(longest, (lines[i] - lines[i + 1]).Length());
    EXPECT_NEAR(longest, 2.0 - 2 * 0.001, 1e-6);
}

TEST_F(HatchLines, ABoundarySeenFromBelowIsHatchedInTheUpwardPlane) {
    // Clockwise seen from +z.
    Line({0, 0, 0}, {0, 1, 0});
    Line({0, 1, 0}, {1, 1, 0});
    Line({1, 1, 0}, {1, 0, 0});
    Line({1, 0, 0}, {0, 0, 0});
    HatchDef def = Family(0.25);
    const std::vector<Pt3D> lines = Generate(def);
    // Every chord crosses the whole square, even with the pattern's lattice
    // point at the square's edge.
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i < lines.size(); i += 2)
        EXPECT_NEAR((lines[i] - lines[i + 1]).Length(), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(def.normal.z, 1.0);
}

TEST_F(HatchLines, ATinySpacingIsCappedAndLogged) {
    Rectangle(0, 0, 100, 100);
    HatchDef def = Family(1e-4);
    LogCapture log;
    EXPECT_TRUE(Generate(def).empty());
    EXPECT_TRUE(log.Contains("lines; it is left out")) << log.Text();
}

// Segments are bounded per hatch too: dashes far below the box's size leave
// their family out, and many dense families are cut off at the bound.
TEST_F(HatchLines, TinyDashesAndManyDenseFamiliesAreBoundedAndLogged) {
    Rectangle(0, 0, 100, 100);
    HatchDef dashed = Family(0.5, "0.0002,0.0002");
    LogCapture dashes;
    EXPECT_TRUE(Generate(dashed).empty());
    EXPECT_TRUE(dashes.Contains("dashes would make")) << dashes.Text();

    HatchDef dense = Family(0.01);
    dense.layers.resize(25, dense.layers[0]);
    LogCapture cut;
    EXPECT_EQ(Generate(dense).size(), 2u * HATCH_MAX_SEGMENTS);
    EXPECT_TRUE(cut.Contains("cut off at")) << cut.Text();
}

TEST_F(HatchLines, EndsWithinTheMatchDistanceCloseAChainWhereverTheJointLies) {
    // A triangle with corners at (x, 0) and (x +- 5, 3), each split by a gap
    // along x: closed while the gap is under 1e-6, whether the two ends of a
    // joint fall on either side of a whole number, far out or at negative x.
    struct Case {
        double x, gap;
        bool closed;
    } cases[] = {
        {1.0, 6e-7, true}, {1.0 + 1e-6, 6e-7, true}, {-3.0, 9e-7, true},    {-7.3, 0.0, true},
        {1e9, 0.0, true},  {1.0, 1.5e-6, false},     {-3.0, 1.2e-6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " gap " << c.gap);
        owned_.clear();
        boundaries_.clear();
        // Every corner is split, so that every search steps across joints.
        const double h = c.gap / 2;
        Line({c.x + h, 0, 0}, {c.x + 5 - h, 3, 0});
        Line({c.x + 5 + h, 3, 0}, {c.x - 5 + h, 3, 0});
        Line({c.x - 5 - h, 3, 0}, {c.x - h, 0, 0});
        const std::vector<char> closed = hatch_ClosedBoundaries(boundaries_);
        for (char k : closed)
            EXPECT_EQ(k != 0, c.closed);
    }
}

TEST_F(HatchLines, ThePlaneIsTheBoundariesNormalTurnedAwayFromMinusAxes) {
    // The plane found is that of every curve's samples (as the general
    // routine finds it), turned to +x, +y or +z when it points against one;
    // squares in many positions, either way round.
    struct Case {
        Pt3D origin, side1, side2;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {{2, 1, 5}, {0, 1, 0}, {0, 0, 1}},     {{2, 1, 5}, {0, 0, 1}, {0, 1, 0}},
        {{0, 3, 0}, {1, 0, 0}, {0, 0, 1}},     {{0, 3, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 1, 1}, {1, 0, 0}, {0, 0.6, 0.8}}, {{1, 1, 1}, {0, 0.6, 0.8}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 1e-4}, {0, 1, 0}},  {{0, 0, 0}, {0, 1, 0}, {1, 0, 1e-4}},
        {{0, 0, 0}, {1, 0, -1e-4}, {0, 1, 0}}, {{-4, 2, 0}, {0.8, 0.6, 0}, {-0.6, 0.8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side1.x << "," << c.side1.y << "," << c.side1.z << " / "
                                        << c.side2.x << "," << c.side2.y << "," << c.side2.z);
        owned_.clear();
        boundaries_.clear();
        const Pt3D p0 = c.origin, p1 = c.origin + c.side1 * 3, p2 = p1 + c.side2 * 2,
                   p3 = c.origin + c.side2 * 2;
        Line(p0, p1);
        Line(p1, p2);
        Line(p2, p3);
        Line(p3, p0);
        std::vector<CurveGeomEntity> wrapped;
        std::vector<const GeomEntity*> geom;
        for (EntData* e : boundaries_)
            wrapped.emplace_back(*static_cast<LineClass*>(e));
        for (const CurveGeomEntity& w : wrapped)
            geom.push_back(&w);
        Pt3D expected;
        ASSERT_TRUE(GEOM_CurvesPlaneNormal(geom.data(), static_cast<int>(geom.size()), &expected));
        if (expected.z < -0.9999)
            expected.z = 1.0;
        else if (expected.x < -0.9999)
            expected.x = 1.0;
        else if (expected.y < -0.9999)
            expected.y = 1.0;
        Pt3D normal, point;
        ASSERT_TRUE(hatch_FindPlane(boundaries_, &normal, &point));
        EXPECT_EQ(normal.x, expected.x);
        EXPECT_EQ(normal.y, expected.y);
        EXPECT_EQ(normal.z, expected.z);
        EXPECT_EQ(point, p0);
    }
}

TEST(HatchDashes, AStretchOfSixThousandPatternsIsCutWhole) {
    // Dashes of 0.005 every 0.01 along 60 units, appended after what the
    // output already holds.
    HLayer layer;
    ASSERT_TRUE(layer.SetDashSpec("0.005,0.005"));
    const Pt3D crossings[2] = {{0, 0, 0}, {60, 0, 0}};
    std::vector<Pt3D> out{Pt3D(7, 7, 7)};
    ASSERT_TRUE(layer.ApplyDashes(Pt3D(0, 0, 0), 1.0, crossings, 2, &out));
    EXPECT_EQ(out[0], Pt3D(7, 7, 7));
    ASSERT_EQ(out.size() % 2, 1u);
    const std::size_t dashes = out.size() / 2;
    EXPECT_NEAR(static_cast<double>(dashes), 6000, 1);
    for (std::size_t i = 0; i < dashes; ++i) {
        const Pt3D a = out[1 + 2 * i], b = out[2 + 2 * i];
        ASSERT_NEAR(a.x, 0.01 * static_cast<double>(i), 1e-6) << i;
        ASSERT_NEAR(b.x - a.x, 0.005, 1e-6) << i;
    }
}

}  // namespace
}  // namespace torvex::test
