// Kernel wireframe: the sample-count table, the display polyline buffer's floats,
// drawing into the view, isolines and silhouettes by the entity's wire options,
// highlighting by id, isolines turned into program curves, and the bounds of
// the isoline counts.
#include "modeling/acis/draw/wireframe.h"

#include <gtest/gtest.h>

#include "modeling/acis/curves/edge_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/acis_view_fakes.h"

namespace torvex::test {
namespace {

class Wireframe : public ::testing::Test {
  protected:
    void SetUp() override { GEI_ResetIdCounter(); }
    void Give(FakeBodyEntity& e, const tvk::OpResult& made) {
        ASSERT_TRUE(made.ok()) << made.outcome.message;
        ASSERT_EQ(GEI_ReplaceBody(&e, KernelObject::OfBody(made.body), false), 1);
    }
    // The polylines of an entity's display buffer, by their point counts.
    static std::vector<int> PolylineSizes(const std::vector<float>& buffer) {
        std::vector<int> sizes;
        size_t i = 1;
        for (int n = 0; !buffer.empty() && n < static_cast<int>(buffer[0]); ++n) {
            const int count = static_cast<int>(buffer[i]);
            sizes.push_back(count);
            i += 1 + 3 * static_cast<size_t>(count);
        }
        EXPECT_EQ(i, std::max<size_t>(buffer.size(), 1));
        return sizes;
    }

    AppSettingsScope app_;
    RecordingView view_;
};

TEST_F(Wireframe, SampleCountTable) {
    FakeBodyEntity e(ENT_SOLID);
    struct Case {
        int type;
        int mode;  // -1: no entity
        int count;
    };
    const Case cases[] = {
        {1, -1, 2}, {2, -1, 32}, {11, -1, 42}, {5, -1, 42},  // other kinds take the B-spline count
        {1, 0, 2},  {2, 0, 4},   {11, 0, 4},   {2, 1, 16},   {11, 1, 21}, {2, 2, 32},
        {2, 3, 64}, {11, 3, 84}, {2, 4, 96},   {11, 5, 126}, {1, 5, 2},
    };
    for (const Case& c : cases) {
        if (c.mode >= 0)
            e.Flags().displayMode = static_cast<uint8_t>(c.mode);
        EXPECT_EQ(GEI_EdgeSampleCount(c.type, c.mode >= 0 ? &e : nullptr), c.count)
            << c.type << " " << c.mode;
    }
}

TEST_F(Wireframe, DisplayPolylineBufferFloats) {
    FakeBodyEntity e(ENT_SOLID);
    Give(e, tvk::makeBlock(tvk::Frame{{0.5, 1, 1.5}}, 1, 2, 3));
    GEI_DrawWire(e.object, nullptr, &e);
    EXPECT_TRUE(view_.polylines.empty());
    ASSERT_EQ(e.polylines.size(), 1u + 12 * 7);
    EXPECT_EQ(e.polylines[0], 12.0f);
    EXPECT_EQ(e.polylines[1], 2.0f);
    // Each edge's two ends, as the kernel lists the first edge.
    std::vector<tvk::Point3> ends;
    ASSERT_TRUE(tvk::sampleEdge(*e.object.body, 0, 2, ends).ok());
    const float expected[6] = {float(ends[0].x), float(ends[0].y), float(ends[0].z),
                               float(ends[1].x), float(ends[1].y), float(ends[1].z)};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(e.polylines[2 + k], expected[k]);
    EXPECT_EQ(e.polylines[8], 2.0f);
    // An entity without a buffer gets nothing; a count of 0 appends nothing.
    const Pt3D p[1];
    GEI_AppendDisplayPolyline(&e, p, 0);
    EXPECT_EQ(e.polylines.size(), 1u + 12 * 7);
    e.keepsPolylines = false;
    GEI_DrawWire(e.object, nullptr, &e);
    EXPECT_TRUE(view_.polylines.empty());
}

TEST_F(Wireframe, IntoTheViewWithModeZeroCountsAndLoneVertices) {
    // A circle (one closed edge) and a straight edge; display mode 0 gives 4 and 2 points.
    FakeBodyEntity circle(ENT_SOLID), line(ENT_SOLID);
    circle.Flags().displayMode = 0;
    line.Flags().displayMode = 0;
    circle.keepsPolylines = line.keepsPolylines = false;
    const tvk::OpResult arc = tvk::geom::makeEllipseEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0, 7);
    ASSERT_EQ(GEI_DrawEdge(KernelObject::OfEdge(arc.body, 0), nullptr, nullptr), 1);
    ASSERT_EQ(view_.polylines.back().size(), 32u);
    view_.polylines.clear();
    circle.keepsPolylines = true;
    GEI_DrawEdge(KernelObject::OfEdge(arc.body, 0), nullptr, &circle);
    EXPECT_EQ(PolylineSizes(circle.polylines), std::vector<int>{4});
    line.keepsPolylines = true;
    GEI_DrawEdge(KernelObject::OfEdge(tvk::geom::makeSegment({0, 0, 0}, {1, 0, 0}).body, 0), nullptr, &line);
    EXPECT_EQ(PolylineSizes(line.polylines), std::vector<int>{2});
    // A lone vertex draws one point mark; a face object draws its own edges only.
    GEI_DrawEntity(KernelObject::OfBody(tvk::geom::makePointBody({1, 2, 3}).body), nullptr);
    EXPECT_EQ(view_.activations, 1);  // the current drawing window is made the target first
    ASSERT_EQ(view_.marks.size(), 1u);
    EXPECT_EQ(view_.marks[0].z, 3.0);
    const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body;
    GEI_DrawEntity(KernelObject::OfFace(block, 0), nullptr);
    EXPECT_EQ(view_.polylines.size(), 4u);
    EXPECT_EQ(GEI_DrawEdge(KernelObject(), nullptr, nullptr), 0);
}

TEST_F(Wireframe, IsolinesByTheSurfacesCounts) {
    // A surface holding a cylinder: two discs and the side; u = 3, v = 0.
    FakeBodyEntity surface(ENT_ASURF);
    Give(surface, tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}));
    surface.isoU = 3;
    surface.isoV = 0;
    GEI_DrawWire(surface.object, nullptr, &surface);
    const std::vector<int> sizes = PolylineSizes(surface.polylines);
    const int edges = surface.object.body->edgeCount();
    ASSERT_EQ(static_cast<int>(sizes.size()), edges + 3 * surface.object.body->faceCount());
    // The side's three generators are straight: two points each.
    int straight = 0;
    for (size_t i = static_cast<size_t>(edges); i < sizes.size(); ++i)
        straight += sizes[i] == 2;
    EXPECT_GE(straight, 3);
    // A solid has no isoline counts of its own.
    FakeBodyEntity solid(ENT_SOLID);
    Give(solid, tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}));
    solid.isoU = 3;
    GEI_DrawWire(solid.object, nullptr, &solid);
    EXPECT_EQ(static_cast<int>(PolylineSizes(solid.polylines).size()), edges);
}

TEST_F(Wireframe, SilhouetteModeOneOnlyOnConesSpheresAndTori) {
    // A block with a sphere on top, seen from above: only the sphere has a silhouette.
    FakeBodyEntity solid(ENT_SOLID);
    Give(solid, tvk::unite(*tvk::makeBlock(tvk::Frame{}, 4, 4, 2).body, *tvk::makeSphere({0, 0, 3}, 1).body));
    solid.silhouette = 101;
    GEI_DrawWire(solid.object, nullptr, &solid);
    const int edges = solid.object.body->edgeCount();
    std::vector<int> sizes = PolylineSizes(solid.polylines);
    ASSERT_EQ(static_cast<int>(sizes.size()), edges + 1);
    EXPECT_EQ(sizes.back(), 32);
    // A spline face (an ellipsoid) gets outlines only from modes other than 1.
    FakeBodyEntity ellipsoid(ENT_SOLID);
    Give(ellipsoid, tvk::makeEllipsoid(tvk::Frame{}, 3, 2, 1));
    ellipsoid.silhouette = 1;
    GEI_DrawWire(ellipsoid.object, nullptr, &ellipsoid);
    EXPECT_TRUE(ellipsoid.polylines.empty());
    ellipsoid.silhouette = 102;
    GEI_DrawWire(ellipsoid.object, nullptr, &ellipsoid);
    EXPECT_FALSE(ellipsoid.polylines.empty());
    // Without a view no silhouette is made.
    view_.hasView = false;
    ellipsoid.polylines.clear();
    GEI_DrawWire(ellipsoid.object, nullptr, &ellipsoid);
    EXPECT_TRUE(ellipsoid.polylines.empty());
}

TEST_F(Wireframe, HighlightPrefersTheFace) {
    FakeBodyEntity solid(ENT_SOLID);
    Give(solid, tvk::makeBlock(tvk::Frame{}, 1, 1, 1));
    // Face 2 and edge 5 carry the same id.
    std::vector<tvk::Id> faces = solid.object.body->faceIds(), edges = solid.object.body->edgeIds();
    faces[2] = 777;
    edges[5] = 777;
    solid.object.body = solid.object.body->withIds(faces, edges);
    EXPECT_EQ(GEI_HighlightSubEntity(777, &solid, 1), 1);
    EXPECT_EQ(view_.polylines.size(), 4u);  // the face's four edges
    ASSERT_EQ(view_.colors.size(), 1u);
    EXPECT_TRUE(view_.colors[0].Equal(Color8(1, 2, 3)));
    EXPECT_EQ(view_.palette, std::vector<int>{0});
    // An edge's id alone draws the edge, without touching the colour when not highlighting.
    view_.polylines.clear();
    EXPECT_EQ(GEI_HighlightSubEntity(edges[0], &solid, 0), 1);
    EXPECT_EQ(view_.polylines.size(), 1u);
    EXPECT_EQ(view_.colors.size(), 1u);
    EXPECT_EQ(GEI_HighlightSubEntity(12345, &solid, 1), 0);
}

EntData* RecordedSpline(const tvk::BodyPtr&, int mode) {
    auto* line = new LineClass();
    line->SetSubType(static_cast<uint8_t>(mode));
    return line;
}

TEST_F(Wireframe, IsolineCurves) {
    FakeBodyEntity surface(ENT_ASURF);
    Give(surface, tvk::makeSphere({0, 0, 0}, 1));
    surface.Flags().displayMode = 4;
    surface.SetColor(Color8(10, 20, 30));
    kelList list;
    EXPECT_EQ(GEI_MakeIsolineCurves(&surface, 0, 0, &list), 0);
    EXPECT_EQ(GEI_MakeIsolineCurves(&surface, -1, 0, &list), 0);
    EXPECT_EQ(list.GetCount(), 0);
    // The sphere's isolines are circles: with no ellipse maker they come from the
    // general one, none here; a maker for the family makes them.
    const EdgeToCurveMaker previous = GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, RecordedSpline);
    EXPECT_EQ(GEI_MakeIsolineCurves(&surface, 2, 1, &list), 1);
    GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind::ellipse, previous);
    ASSERT_EQ(list.GetCount(), 3);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(list.GetAt(i));
        EXPECT_EQ(curve->IsSubType(), 3);  // conversion mode 3
        EXPECT_EQ(curve->Flags().displayMode, 4);
        Color8 c;
        curve->GetColor(&c);
        EXPECT_TRUE(c.Equal(Color8(10, 20, 30)));
        delete curve;
    }
}

// The isoline counts of a record are any 16-bit numbers; the display draws and
// makes at most GEI_MAX_ISOLINES in each direction of a face and none for a
// count below 0, so a damaged count costs a bounded amount of work.
TEST_F(Wireframe, IsolineCountsAreBoundedToTheDisplaysRange) {
    const struct {
        int u, v;
        int drawnU, drawnV;
    } cases[] = {
        {3, 2, 3, 2},
        {GEI_MAX_ISOLINES, 0, GEI_MAX_ISOLINES, 0},
        {GEI_MAX_ISOLINES + 50, 1, GEI_MAX_ISOLINES, 1},
        {1, 30000, 1, GEI_MAX_ISOLINES},
        {-7, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << " x " << c.v);
        // A block's faces are rectangles: each isoline is one line.
        FakeBodyEntity surface(ENT_ASURF);
        Give(surface, tvk::makeBlock(tvk::Frame{}, 4, 3, 2));
        const int faces = surface.object.body->faceCount();
        surface.isoU = static_cast<int16_t>(c.u);
        surface.isoV = static_cast<int16_t>(c.v);
        GEI_DrawWire(surface.object, nullptr, &surface);
        const int edges = surface.object.body->edgeCount();
        EXPECT_EQ(static_cast<int>(PolylineSizes(surface.polylines).size()),
                  edges + faces * (c.drawnU + c.drawnV));
        kelList list;
        GEI_MakeIsolineCurves(&surface, c.u, c.v, &list);
        EXPECT_EQ(list.GetCount(), faces * (c.drawnU + c.drawnV));
        for (int32_t i = 0; i < list.GetCount(); ++i)
            delete static_cast<EntData*>(list.GetAt(i));
    }
}

}  // namespace
}  // namespace torvex::test
