// Real entities answer box picks through the hit-test port answered by the
// hit tests: a line, an arc and a mesh in the fixed top view, with what the
// pick request asks for read through a request reader.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick_result.h"
#include "tests/selection/hittest/hittest_view.h"

namespace torvex::test {
namespace {

struct Reader : PickRequestReader {
    bool vertices = false;
    bool keep = false;
    bool KeepAndCollect(const PickRequest*) const override { return keep; }
    bool PickVertices(const PickRequest*) const override { return vertices; }
};

class PickPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        MakeTopView(view);
        provider.SetView(&view);
        provider.SetRequestReader(&reader);
    }
    // Picks the entity with a box (left, bottom, right, top) into a fresh result.
    int Pick(EntData& e, double l, double b, double r, double t) {
        double box[4] = {l, b, r, t};
        result.Clear();
        return e.Pick(nullptr, &result, box);
    }
    AppSettingsScope app_;
    ViewClass view;
    Reader reader;
    HitTestProvider provider;
    HitTestPortScope scope{&provider};
    PickResult result;
};

TEST_F(PickPortTest, ALineAnswersAtItsEndsAndAlongItsLength) {
    const Pt3D a(0, 15, 0), b(30, 15, 0);
    LineClass line(&a, &b);
    ASSERT_EQ(Pick(line, 10, 10, 20, 20), 1);
    EXPECT_EQ(result.kind, PICK_KIND_SEGMENT);
    EXPECT_EQ(result.ids.back(), -1);
    EXPECT_EQ(result.entity, &line);
    EXPECT_NEAR(result.Point(0).x, 15, 0.2);
    ASSERT_EQ(Pick(line, 28, 14, 32, 16), 1);
    EXPECT_EQ(result.kind, PICK_KIND_VERTEX);
    EXPECT_EQ(result.ids.back(), 1);
    EXPECT_EQ(Pick(line, 10, 20, 20, 30), 0);
    // Without a box, or outside a view, nothing is hit.
    result.Clear();
    EXPECT_EQ(line.Pick(nullptr, &result, nullptr), 0);
    provider.SetView(nullptr);
    ViewClass* saved = gCurView;
    view_SetViews(gWindowView, nullptr);
    EXPECT_EQ(Pick(line, 10, 10, 20, 20), 0);
    view_SetViews(gWindowView, saved);
}

TEST_F(PickPortTest, TheRequestsKeepAndCollectReachesTheTests) {
    // Two legs of the line cross the box.
    const Pt3D pts[3] = {{12, 0, 0}, {14, 30, 0}, {16, 0, 0}};
    LineClass line(pts, 3);
    ASSERT_EQ(Pick(line, 10, 10, 20, 20), 1);
    EXPECT_EQ(result.Count(), 1);
    reader.keep = true;
    ASSERT_EQ(Pick(line, 10, 10, 20, 20), 1);
    EXPECT_EQ(result.Count(), 2);
}

TEST_F(PickPortTest, AnArcAnswersOnItsCurveAndNotAtItsCentre) {
    CircleClass arc;
    arc.SetSubType(CIRCLE_ARC_ANGLES);
    const Pt3D pts[3] = {{50, 50, 0}, {58.660254037844386, 55, 0}, {55, 58.660254037844386, 0}};
    arc.AssignPts(pts, 3);
    ASSERT_EQ(arc.Update(), 1);
    ASSERT_GT(arc.NumDPoints(), 2);
    // 45 degrees on the arc: (57.07, 57.07).
    ASSERT_EQ(Pick(arc, 56.5, 56.5, 57.5, 57.5), 1);
    EXPECT_EQ(result.kind, PICK_KIND_SEGMENT);
    EXPECT_EQ(Pick(arc, 49, 49, 51, 51), 0);
    EXPECT_EQ(Pick(arc, 40, 58, 45, 62), 0);
    // Asked for vertices, its def points answer; the centre stays hidden.
    reader.vertices = true;
    EXPECT_EQ(Pick(arc, 49, 49, 51, 51), 0);
    ASSERT_EQ(Pick(arc, 58, 54, 59, 56), 1);
    EXPECT_EQ(result.kind, PICK_KIND_VERTEX);
}

TEST_F(PickPortTest, AMeshAnswersAtItsVerticesAndOnItsFacets) {
    const Pt3D nodes[3] = {{30, 30, 4}, {60, 30, 4}, {30, 60, 4}};
    MeshClass mesh(nodes, 3);
    ASSERT_EQ(mesh.VertexCount(), 3);
    ASSERT_EQ(Pick(mesh, 29, 29, 31, 31), 1);
    EXPECT_EQ(result.kind, PICK_KIND_VERTEX);
    EXPECT_EQ(result.ids.back(), 0);
    // Inside the facet: its front and back faces, both on its plane.
    ASSERT_EQ(Pick(mesh, 39, 39, 41, 41), 1);
    EXPECT_EQ(result.kind, PICK_KIND_FACE);
    ASSERT_EQ(result.Count(), 2);
    EXPECT_NEAR(result.Point(0).z, 4, 1e-6);
    EXPECT_NEAR(result.Point(0).x, 40, 1e-6);
    EXPECT_EQ(Pick(mesh, 80, 80, 82, 82), 0);
}

TEST_F(PickPortTest, TheResultAccessorsOfThePort) {
    HitTestPort& port = hittest_Port();
    EXPECT_EQ(&port, &provider);
    PickResult r;
    EXPECT_EQ(port.PickResultCount(&r), 0);
    EXPECT_EQ(port.PickResultLastIndex(&r), -1);
    LineClass line;
    port.Selection_StoreFaceHits(&r, line, 0.25, 0.75, nullptr, 0, std::vector<int32_t>{4, 8}.data(), 2);
    EXPECT_EQ(port.PickResultCount(&r), 2);
    EXPECT_EQ(port.PickResultLastKind(&r), PICK_KIND_FACE);
    EXPECT_EQ(port.PickResultLastIndex(&r), 8);
    EXPECT_EQ(r.parameters[1], 0.75);
    port.PickResultSetLastIndex(&r, 5);
    EXPECT_EQ(r.ids[1], 5);
    port.Selection_SetHitKind(&r, 4);
    EXPECT_EQ(r.kind, 4);
    port.Selection_StoreEntityHit(&r, line, 2, Pt3D(1, 2, 3));
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Point(0), Pt3D(1, 2, 3));
    port.PickResultClear(&r);
    EXPECT_EQ(r.Count(), 0);
    // Requests read as the start-up mask without a reader.
    provider.SetRequestReader(nullptr);
    EXPECT_FALSE(port.PickWantsDefPoints(nullptr));
    EXPECT_TRUE(port.PickWantsDisplayPoints(nullptr));
    EXPECT_TRUE(port.PickWantsCurveHits(nullptr));
    EXPECT_EQ(port.PickRequestKinds(nullptr), 32u);
    double rect[4];
    EXPECT_FALSE(port.PickRectangle(nullptr, rect));
}

}  // namespace
}  // namespace torvex::test
