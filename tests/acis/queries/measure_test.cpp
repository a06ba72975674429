// Body measures against analytic values, planar-face properties, closedness,
// topology counts, extents accumulated in world and view space, point containment
// and the render colour copied both ways.
#include "modeling/acis/queries/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/acis_view_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

class BodyMeasures : public ::testing::Test {
  protected:
    void SetUp() override { GEI_ResetIdCounter(); }

    void Give(FakeBodyEntity& e, const tvk::OpResult& made) {
        ASSERT_TRUE(made.ok()) << made.outcome.message;
        ASSERT_EQ(GEI_ReplaceBody(&e, KernelObject::OfBody(made.body), false), 1);
    }

    AppSettingsScope app_;
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
};

TEST_F(BodyMeasures, VolumesAreasAndMassWithinTheAccuracy) {
    struct Case {
        const char* name;
        tvk::OpResult body;
        double volume, area;
        Pt3D centroid;
    };
    const Case cases[] = {
        {"block", tvk::makeBlock(tvk::Frame{{1, 2, 3}}, 2, 4, 6), 48, 88, {1, 2, 3}},
        {"sphere", tvk::makeSphere({5, 0, 0}, 3), 36 * kPi, 36 * kPi, {5, 0, 0}},
        {"cylinder",
         tvk::makeCylinderCone({0, 0, 0}, {0, 0, 5}, 2, 2, 2, {1, 0, 0}),
         20 * kPi,
         28 * kPi,
         {0, 0, 2.5}},
        {"torus", tvk::makeTorus(tvk::Frame{}, 5, 1), 10 * kPi * kPi, 20 * kPi * kPi, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBodyEntity e(ENT_SOLID);
        Give(e, c.body);
        double v = 0, a = 0;
        ASSERT_EQ(GEI_BodyVolume(e.object, &v), 1);
        EXPECT_NEAR(v / c.volume, 1.0, 1e-3);
        ASSERT_EQ(GEI_BodyArea(&e, &a), 1);
        EXPECT_NEAR(a / c.area, 1.0, 1e-3);
        MassProperties m{};
        ASSERT_EQ(GEI_MassProperties(&e, &m), 1);
        EXPECT_NEAR(m.volume / c.volume, 1.0, 1e-3);
        EXPECT_NEAR(m.centroid[0], c.centroid.x, 1e-3);
        EXPECT_NEAR(m.centroid[1], c.centroid.y, 1e-3);
        EXPECT_NEAR(m.centroid[2], c.centroid.z, 1e-3);
    }
    // The block's moment about its x axis: m (b^2 + c^2) / 12 with unit density.
    FakeBodyEntity block(ENT_SOLID);
    Give(block, tvk::makeBlock(tvk::Frame{}, 2, 4, 6));
    MassProperties m{};
    ASSERT_EQ(GEI_MassProperties(&block, &m), 1);
    EXPECT_NEAR(m.inertia[0], 48.0 * (16 + 36) / 12, 0.2);
    // Without a body nothing is measured; the volume's out-argument reads -1.
    FakeBodyEntity none(ENT_SOLID);
    double v = 7;
    EXPECT_EQ(GEI_BodyVolume(none.object, &v), 0);
    EXPECT_EQ(v, -1.0);
    EXPECT_EQ(GEI_MassProperties(&none, &m), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(BodyMeasures, PlanarPropertiesOfASquareAndOfACurvedFace) {
    FakeBodyEntity block(ENT_SOLID), square(ENT_ASURF), sphere(ENT_SOLID);
    Give(block, tvk::makeBlock(tvk::Frame{{1, 1, 0}}, 2, 2, 2));
    ASSERT_EQ(GEI_SheetFromFace(&block, block.object.body->faceId(0), &square), 1);
    PlanarProperties p{};
    ASSERT_EQ(GEI_PlanarProperties(&square, nullptr, &p), 1);
    EXPECT_NEAR(p.area, 4.0, 1e-6);
    EXPECT_NEAR(p.perimeter, 8.0, 1e-6);
    // The face's centre lies on the block's axis through its centre (1, 1, 0).
    const double offAxis =
        std::abs(p.centroid[0] - 1) + std::abs(p.centroid[1] - 1) + std::abs(p.centroid[2]);
    EXPECT_NEAR(offAxis, 1.0, 1e-6);
    EXPECT_NEAR(p.moment1, 16.0 / 12.0, 1e-6);  // a 2 x 2 square: a^4 / 12
    EXPECT_NEAR(p.moment2, 16.0 / 12.0, 1e-6);

    Give(sphere, tvk::makeSphere({0, 0, 0}, 2));
    ASSERT_EQ(GEI_PlanarProperties(&sphere, nullptr, &p), 1);
    EXPECT_NEAR(p.area, 16 * kPi, 16 * kPi * 1e-3);
    EXPECT_EQ(p.centroid[0], 0.0);
    EXPECT_EQ(p.moment1, 0.0);
    EXPECT_EQ(p.axis2[2], 0.0);
    EXPECT_EQ(p.perimeter, 0.0);
}

TEST_F(BodyMeasures, ClosedBodies) {
    FakeBodyEntity sphere(ENT_SOLID), cone(ENT_SOLID), block(ENT_SOLID), sheet(ENT_ASURF);
    Give(sphere, tvk::makeSphere({0, 0, 0}, 1));
    Give(cone, tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 0, {1, 0, 0}));
    Give(block, tvk::makeBlock(tvk::Frame{}, 1, 1, 1));
    ASSERT_EQ(GEI_SheetFromFace(&block, block.object.body->faceId(0), &sheet), 1);
    EXPECT_EQ(GEI_IsClosedEntity(&sphere, nullptr), 1);
    EXPECT_EQ(GEI_IsClosedEntity(&cone, nullptr), 1);
    EXPECT_EQ(GEI_IsClosedEntity(&sheet, nullptr), 0);
    // The volume is given for the open body too: the kernel's value.
    double volume = 5;
    EXPECT_EQ(GEI_IsClosedEntity(&sheet, &volume), 0);
    EXPECT_NE(volume, 5.0);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_IsClosedEntity(&none, &volume), 0);
}

TEST_F(BodyMeasures, TopologyCounts) {
    FakeBodyEntity block(ENT_SOLID);
    Give(block, tvk::makeBlock(tvk::Frame{}, 1, 1, 1));
    const int32_t expected[] = {0, 1, 1, 6, 6, 0, 12, 24, 8, 0, 0, 0, 0};
    for (int kind = 0; kind <= 12; ++kind)
        EXPECT_EQ(GEI_CountTopology(&block, kind), expected[kind]) << kind;
    int32_t faces = -1;
    EXPECT_EQ(GEI_CountFaces(&block, &faces), 1);
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(GEI_CountTopology(&block, 6), 12);
    // Without a body the count fails and leaves its output alone.
    FakeBodyEntity none(ENT_SOLID);
    faces = -1;
    EXPECT_EQ(GEI_CountFaces(&none, &faces), 0);
    EXPECT_EQ(faces, -1);
    EXPECT_EQ(GEI_CountTopology(&none, 4), 0);
    EXPECT_EQ(GEI_CountTopology(nullptr, 4), 0);
}

TEST_F(BodyMeasures, ExtentsAccumulateInWorldAndViewSpace) {
    RecordingView view;
    FakeBodyEntity a(ENT_SOLID), b(ENT_SOLID), none(ENT_SOLID);
    Give(a, tvk::makeBlock(tvk::Frame{{0, 0, 0}}, 2, 2, 2));
    Give(b, tvk::makeSphere({5, 0, 0}, 1));
    Pt3D min(1e12, 1e12, 1e12), max(-1e12, -1e12, -1e12);
    GEI_GetBodyExtents(&a, 0, &min, &max);
    GEI_GetBodyExtents(&b, 0, &min, &max);
    GEI_GetBodyExtents(&none, 0, &min, &max);
    EXPECT_NEAR(min.x, -1, 1e-6);
    EXPECT_NEAR(max.x, 6, 1e-6);
    EXPECT_NEAR(min.y, -1, 1e-6);
    EXPECT_NEAR(max.z, 1, 1e-6);
    // Flag 4: the corners in the current view's coordinates (here x and y doubled).
    view.scale = 2.0;
    Pt3D vmin(1e12, 1e12, 1e12), vmax(-1e12, -1e12, -1e12);
    GEI_GetBodyExtents(&a, 4, &vmin, &vmax);
    EXPECT_NEAR(vmin.x, -2, 1e-6);
    EXPECT_NEAR(vmax.y, 2, 1e-6);
    EXPECT_NEAR(vmax.z, 1, 1e-6);
}

TEST_F(BodyMeasures, PointsOnTheBoundary) {
    FakeBodyEntity block(ENT_SOLID);
    Give(block, tvk::makeBlock(tvk::Frame{}, 2, 2, 2));
    EXPECT_EQ(GEI_PointOffBoundary(Pt3D(1, 0, 0), &block), 0);
    EXPECT_EQ(GEI_PointOffBoundary(Pt3D(0, 0, 0), &block), 1);
    EXPECT_EQ(GEI_PointOffBoundary(Pt3D(5, 0, 0), &block), 1);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_PointOffBoundary(Pt3D(1, 0, 0), &none), 1);
}

TEST_F(BodyMeasures, ColoursBothWays) {
    FakeBodyEntity solid(ENT_SOLID), imported(ENT_SOLID);
    Give(solid, tvk::makeBlock(tvk::Frame{}, 1, 1, 1));
    // A kernel colour of (1, 0.5, 0) becomes (255, 127, 0); a face inherits its body's.
    KernelObject object = solid.object;
    object.body = object.body->withAttributes([&] {
        tvk::Attributes a = object.body->attributes();
        a.body.color = tvk::Color{1.0, 0.5, 0.0};
        return a;
    }());
    GEI_PullColor(KernelObject::OfFace(object.body, 2), &imported);
    Color8 c;
    imported.GetColor(&c);
    EXPECT_TRUE(c.Equal(Color8(255, 127, 0)));
    // No colour anywhere: the entity keeps its own.
    imported.SetColor(Color8(9, 9, 9));
    GEI_PullColor(solid.object, &imported);
    imported.GetColor(&c);
    EXPECT_TRUE(c.Equal(Color8(9, 9, 9)));

    // Pushed onto the entity's own body (ids kept) or onto a given object.
    solid.SetColor(Color8(51, 102, 255));
    const tvk::Id faceId = solid.object.body->faceId(0);
    GEI_PushColor(&solid, nullptr);
    ASSERT_TRUE(solid.object.body->attributes().body.color);
    EXPECT_NEAR(solid.object.body->attributes().body.color->g, 0.4, 1e-12);
    EXPECT_EQ(solid.object.body->faceId(0), faceId);
    KernelObject face = KernelObject::OfFace(solid.object.body, 1);
    GEI_PushColor(&imported, &face);
    ASSERT_TRUE(face.body->attributes().faces.at(1).color);
    EXPECT_NEAR(face.body->attributes().faces.at(1).color->r, 9 / 255.0, 1e-12);
}

TEST_F(BodyMeasures, TotalEdgeLength) {
    FakeBodyEntity block(ENT_SOLID);
    Give(block, tvk::makeBlock(tvk::Frame{}, 1, 2, 3));
    EXPECT_NEAR(GEI_TotalEdgeLength(block.object), 4 * (1 + 2 + 3), 1e-9);
    EXPECT_NEAR(GEI_TotalEdgeLength(KernelObject::OfEdge(block.object.body, 0)),
                tvk::edgeLength(*block.object.body, 0), 1e-12);
    EXPECT_EQ(GEI_TotalEdgeLength(KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body)), 0.0);
}

}  // namespace
}  // namespace torvex::test
