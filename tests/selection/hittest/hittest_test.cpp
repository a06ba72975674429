// The shared hit tests against a fixed orthographic view: points strictly
// inside the box, segments crossing it, separate segments tested in pairs,
// display-point layouts (a damaged run list included), keep-and-collect,
// the projection of the box centre, and facet hits (back-facing, steep, two
// facets of one face, nearest first).
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/selection/hittest/hittest.h"
#include "modeling/selection/pick_result.h"
#include "tests/selection/hittest/hittest_view.h"

namespace torvex::test {
namespace {

class HitTestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        MakeTopView(view);
    }
    AppSettingsScope app_;
    ViewClass view;
    const PickBox box{10, 10, 20, 20};
};

TEST_F(HitTestTest, PointsCountOnlyStrictlyInsideTheBox) {
    const HitTests tests(view);
    struct Case {
        Pt3D point;
        bool hit;
    } cases[] = {
        {{15, 15, 0}, true},  {{10, 15, 0}, false}, {{20, 15, 0}, false},   {{15, 10, 0}, false},
        {{15, 20, 0}, false}, {{20, 20, 0}, false}, {{9.99, 15, 0}, false}, {{10.01, 19.99, 7}, true},
    };
    for (const Case& c : cases) {
        EntData e;
        e.AssignPts(&c.point, 1);
        PickResult r;
        EXPECT_EQ(tests.HitTestEntity(e, false, box, r), c.hit) << c.point.x << " " << c.point.y;
        EXPECT_EQ(r.Count(), c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_EQ(r.entity, &e);
            EXPECT_EQ(r.ids[0], 0);
            EXPECT_EQ(r.kind, PICK_KIND_VERTEX);
            EXPECT_EQ(r.Point(0), c.point);
        }
    }
}

TEST_F(HitTestTest, KeepAndCollectRecordsEveryPointInsteadOfTheFirst) {
    const HitTests tests(view);
    const Pt3D pts[4] = {{0, 0, 0}, {12, 12, 0}, {50, 50, 0}, {18, 18, 0}};
    EntData e;
    e.AssignPts(pts, 4);
    PickResult first;
    ASSERT_TRUE(tests.HitTestEntity(e, false, box, first));
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(first.ids[0], 1);
    PickResult all;
    ASSERT_TRUE(tests.HitTestEntity(e, true, box, all));
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all.ids[0], 1);
    EXPECT_EQ(all.ids[1], 3);
    EntData none;
    PickResult empty;
    EXPECT_FALSE(tests.HitTestEntity(none, true, box, empty));
}

TEST_F(HitTestTest, DisplayPointsAreVerticesOfAMeshAndSegmentsOfOthers) {
    const HitTests tests(view);
    const Pt3D pts[2] = {{15, 15, 0}, {40, 40, 0}};
    EntData line;
    line.SetType(ENT_LINE);
    line.AssignDPoints(pts, 1, 2);
    EntData mesh;
    mesh.SetType(ENT_MESH);
    mesh.AssignDPoints(pts, 1, 2);
    PickResult a, b;
    ASSERT_TRUE(tests.HitTestDisplayPoints(line, false, box, a));
    EXPECT_EQ(a.kind, PICK_KIND_SEGMENT);
    ASSERT_TRUE(tests.HitTestDisplayPoints(mesh, false, box, b));
    EXPECT_EQ(b.kind, PICK_KIND_VERTEX);
}

TEST_F(HitTestTest, SegmentsHitWhereTheyCrossTheBox) {
    const HitTests tests(view);
    struct Case {
        Pt3D a, b;
        bool hit;
        double t;
    } cases[] = {
        {{0, 15, 0}, {30, 15, 0}, true, 0.5},    // both ends outside, crossing: the middle
        {{0, 15, 0}, {40, 15, 0}, true, 0.375},  // inside from 10 to 20: middle 15 of 40
        {{15, 15, 0}, {15, 40, 0}, true, 0.1},   // from inside out: 15..20 of 15..40
        {{0, 0, 0}, {5, 30, 0}, false, 0},       // passes beside the box
        {{0, 25, 0}, {30, 25, 0}, false, 0},     // above it
        {{15, 15, 0}, {15, 15, 0}, true, 0},     // a point inside: t is 0
        {{30, 30, 0}, {30, 30, 0}, false, 0},
    };
    for (const Case& c : cases) {
        double t = -1;
        EXPECT_EQ(tests.SegmentInBox(c.a, c.b, box, &t), c.hit) << c.a.x << "," << c.a.y;
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 0.02) << c.a.x << "," << c.a.y;
        }
    }
}

TEST_F(HitTestTest, ALineOfSeparateSegmentsIsTestedInPairs) {
    const HitTests tests(view);
    // Only the segment from point 1 to point 2 crosses the box.
    const Pt3D pts[4] = {{0, 0, 0}, {0, 15, 0}, {30, 15, 0}, {30, 0, 0}};
    LineClass joined(pts, 4);
    LineClass separate(pts, 4);
    separate.SetSubType(LINE_SEGMENTS);
    PickResult r;
    ASSERT_TRUE(tests.HitTestCurve(joined, false, box, r));
    EXPECT_EQ(r.ids[0], -1);
    EXPECT_EQ(r.kind, PICK_KIND_SEGMENT);
    EXPECT_NEAR(r.Point(0).x, 15, 0.2);
    EXPECT_NEAR(r.Point(0).y, 15, 1e-9);
    PickResult none;
    EXPECT_FALSE(tests.HitTestCurve(separate, false, box, none));
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(HitTestTest, AHundredPointPolylineStopsAtTheFirstHitOrCollectsEverySegment) {
    const HitTests tests(view);
    // A zigzag whose 99 segments all cross the box.
    std::vector<Pt3D> zigzag;
    for (int i = 0; i < 100; ++i)
        zigzag.push_back(Pt3D(10.05 + 0.1 * i, i % 2 == 0 ? 0 : 30, 0));
    EntData e;
    e.AssignDPoints(zigzag.data(), 1, 100);
    PickResult first;
    ASSERT_TRUE(tests.HitTestPolyline(e, false, box, first));
    EXPECT_EQ(first.Count(), 1);
    PickResult all;
    ASSERT_TRUE(tests.HitTestPolyline(e, true, box, all));
    ASSERT_EQ(all.Count(), 99);
    for (int i = 0; i < all.Count(); ++i)
        EXPECT_EQ(all.ids[static_cast<size_t>(i)], -1) << i;
}

TEST_F(HitTestTest, DisplayLayoutsPairsAndRunsWithDamagedCountsRefused) {
    const HitTests tests(view);
    // Separate pairs: (0,1) and (2,3) miss; the join (1,2) would cross.
    const Pt3D pairs[4] = {{0, 0, 0}, {0, 15, 0}, {30, 15, 0}, {30, 0, 0}};
    EntData paired;
    paired.AssignDPoints(pairs, DISPLAY_LAYOUT_PAIRS, 4);
    PickResult r;
    EXPECT_FALSE(tests.HitTestPolyline(paired, false, box, r));
    paired.SetDisplayKind(1);
    EXPECT_TRUE(tests.HitTestPolyline(paired, false, box, r));

    // Runs: two runs, the second crossing the box.
    const Pt3D runs[7] = {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {5, 0, 0}, {2, 0, 0}, {0, 15, 0}, {30, 15, 0}};
    EntData listed;
    listed.AssignDPoints(runs, DISPLAY_LAYOUT_RUNS, 7);
    PickResult a;
    EXPECT_TRUE(tests.HitTestPolyline(listed, false, box, a));
    // A run count beyond the points held, a negative one and a NaN stop the
    // walk without reading past the array.
    for (float bad : {50.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<Pt3D> damaged(runs, runs + 7);
        damaged[4].x = bad;
        EntData e;
        e.AssignDPoints(damaged.data(), DISPLAY_LAYOUT_RUNS, 7);
        PickResult none;
        EXPECT_FALSE(tests.HitTestPolyline(e, false, box, none)) << bad;
    }
}

TEST_F(HitTestTest, TheBoxCentreProjectsOntoALine) {
    const HitTests tests(view);
    Pt3D out;
    ASSERT_TRUE(tests.ProjectBoxCentre(box, Pt3D(0, 0, 0), Pt3D(2, 0, 0), &out));
    EXPECT_NEAR(out.x, 15, 1e-9);
    EXPECT_NEAR(out.y, 0, 1e-9);
    ASSERT_TRUE(tests.ProjectBoxCentre(box, Pt3D(0, 0, 3), Pt3D(1, 1, 0), &out));
    EXPECT_NEAR(out.x, 15, 1e-9);
    EXPECT_NEAR(out.y, 15, 1e-9);
    EXPECT_NEAR(out.z, 3, 1e-9);
}

TEST_F(HitTestTest, FacetsHitInFrontOfTheViewerOncePerFaceNearestFirst) {
    const HitTests tests(view);
    FacetedEntity solid;
    // Face 7: a triangle seen from the back (clockwise from above) at z 5, and
    // a second facet of the same face at z 8 under the same point.
    solid.Triangle(7, Pt3D(0, 0, 5), Pt3D(0, 40, 5), Pt3D(40, 0, 5));
    solid.Triangle(7, Pt3D(0, 0, 8), Pt3D(40, 0, 8), Pt3D(0, 40, 8));
    // Face 9: steep (nearly edge-on), through the pick point at z 0.
    solid.Triangle(9, Pt3D(14, 0, -100), Pt3D(16, 0, 100), Pt3D(16, 40, 100));
    // Face 11: beside the pick point.
    solid.Triangle(11, Pt3D(60, 60, 50), Pt3D(80, 60, 50), Pt3D(60, 80, 50));
    PickResult r;
    ASSERT_TRUE(tests.HitTestFacets(solid, box, r));
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.kind, PICK_KIND_FACE);
    EXPECT_EQ(r.parameters[0], 0.5);
    EXPECT_EQ(r.parameters[1], 0.5);
    // Face 7 first, nearest the eye: once, at its facet nearer the eye (z 8,
    // though the facet at z 5 faces away), under the pick point.
    EXPECT_EQ(r.ids[0], 7);
    EXPECT_NEAR(r.Point(0).x, 15, 1e-9);
    EXPECT_NEAR(r.Point(0).y, 15, 1e-9);
    EXPECT_NEAR(r.Point(0).z, 8, 1e-6);
    // Face 9 where the ray under the pick point meets its plane.
    EXPECT_EQ(r.ids[1], 9);
    EXPECT_NEAR(r.Point(1).x, 15, 1e-9);
    EXPECT_NEAR(r.Point(1).y, 15, 1e-9);
    EXPECT_NEAR(r.Point(1).z, 0, 1e-6);

    // A facet seen from the back alone still hits, on its plane.
    FacetedEntity back;
    back.Triangle(4, Pt3D(0, 0, 5), Pt3D(0, 40, 5), Pt3D(40, 0, 5));
    PickResult b;
    ASSERT_TRUE(tests.HitTestFacets(back, box, b));
    EXPECT_EQ(b.ids[0], 4);
    EXPECT_NEAR(b.Point(0).z, 5, 1e-6);

    // Only non-facet entities and pick points beside every facet miss.
    PickResult none;
    EXPECT_FALSE(tests.HitTestFacets(solid, PickBox{90, 90, 95, 95}, none));
    EntData curve;
    curve.SetType(ENT_LINE);
    EXPECT_FALSE(tests.HitTestFacets(curve, box, none));
}

TEST_F(HitTestTest, FacetsNamingMissingVerticesAreSteppedOver) {
    const HitTests tests(view);
    FacetedEntity solid;
    solid.faces.AddFace(3, 3, 0, 1);
    solid.faces.AddVertex(3, 0, 0, 0);
    solid.faces.AddVertex(3, 40, 0, 0);
    solid.faces.AddVertex(3, 0, 40, 0);
    solid.faces.AddFacet(3, 0, 1, 7, -1, -1, -1, -1, -1);
    solid.faces.AddFacet(3, 0, 1, 2, 99, -1, -1, -1, -1);
    PickResult r;
    ASSERT_TRUE(tests.HitTestFacets(solid, box, r));
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.ids[0], 3);
}

TEST(PickResultTest, AddHitKeepsTenPointsAndEveryId) {
    PickResult r;
    const double params[2] = {0.25, 0.75};
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(pickresult_AddHit(r, nullptr, 100 + i, Pt3D(i, 1, 0), i == 29 ? params : nullptr,
                                      PICK_KIND_FACE));
    EXPECT_EQ(r.Count(), 30);
    EXPECT_EQ(r.ids[29], 129);
    EXPECT_EQ(r.Point(9), Pt3D(9, 1, 0));
    EXPECT_EQ(r.Point(10), Pt3D());  // only the first ten ids keep their points
    EXPECT_EQ(r.kind, PICK_KIND_FACE);
    EXPECT_EQ(r.parameters[1], 0.75);
    ASSERT_TRUE(pickresult_AddHit(r, nullptr, 1, Pt3D(), nullptr, PICK_KIND_VERTEX));
    EXPECT_EQ(r.parameters[0], 0.0);  // no parameters given: zero
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.Point(0), Pt3D());
    EXPECT_EQ(r.redraw, 1);
}

}  // namespace
}  // namespace torvex::test
