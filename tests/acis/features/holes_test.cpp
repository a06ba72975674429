// Hole and boss builders on a block, by exact volumes: through, tapered, counterbored and
// countersunk holes, up to the next face, up to a face, several locations in sequence,
// bosses with and without a fillet or a draft; the refusals; the feature keeping its last
// good body when a Boolean fails; ids of untouched faces surviving every cut.
#include "modeling/acis/features/holes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

class FakeFeature : public FakeBodyEntity, public HoleBossFeature {
  public:
    explicit FakeFeature(uint8_t subtype) : FakeBodyEntity(ENT_SOLID) { SetSubType(subtype); }
    HoleBossFields HoleBossData() override { return record.Fields(); }
    void UpdateFeatureRefs() override { ++refUpdates; }
    HoleBossRecord record;
    int refUpdates = 0;
};

class Location : public EntData {
  public:
    explicit Location(const Pt3D& p) {
        SetType(ENT_POINT);
        AssignPts(&p, 1);
    }
};

double Frustum(double r0, double r1, double h) {
    return kPi * h / 3 * (r0 * r0 + r0 * r1 + r1 * r1);
}

class HoleBuilders : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        // A block 4 x 4 x 2: its top at z = 1.
        ASSERT_EQ(GEI_ReplaceBody(&parent_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 4, 4, 2).body),
                                  false),
                  1);
    }
    void TearDown() override { tvk::setInterruptHook(nullptr); }

    double VolumeOf(const EntData& e) const {
        double v = 0;
        EXPECT_EQ(GEI_BodyVolume(GEI_GetBody(&e), &v), 1);
        return v;
    }
    int16_t Cut(FakeFeature& feature, std::initializer_list<Pt3D> points) {
        locations_.clear();
        kelList list;
        for (const Pt3D& p : points) {
            locations_.push_back(std::make_unique<Location>(p));
            list.Add(locations_.back().get());
        }
        return feature.IsSubType() == GEI_BOSS ? GEI_AddBosses(&parent_, &feature, &list)
                                               : GEI_CutHoles(&parent_, &feature, &list);
    }
    static void Hole(FakeFeature& f, double radius, int16_t depthType, double depth) {
        f.record.radius = radius;
        f.record.firstDepthType = depthType;
        f.record.firstDepth = depth;
    }

    FakeBodyEntity parent_{ENT_SOLID};
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
    std::vector<std::unique_ptr<Location>> locations_;
};

TEST_F(HoleBuilders, ThroughHoleRemovesItsCylinder) {
    FakeFeature hole(GEI_HOLE_PLAIN);
    Hole(hole, 0.5, GEI_DEPTH_THROUGH, 0);
    // A location far above still lands on the nearest face, the top.
    ASSERT_EQ(Cut(hole, {Pt3D(0.2, 0.1, 7)}), 1);
    EXPECT_NEAR(VolumeOf(hole), 32 - kPi * 0.25 * 2, 1e-6);
    ASSERT_EQ(hole.NumDefPts(), 1);
    EXPECT_NEAR(hole.RefPts(0).z, 1.0, 1e-9);
    EXPECT_NEAR(hole.RefPts(0).x, 0.2, 1e-9);
    EXPECT_EQ(hole.refUpdates, 1);
    tvk::ClosestPoint top;
    ASSERT_TRUE(tvk::closestPointOnFaces(*parent_.object.body, {0, 0, 5}, -1, top).ok());
    EXPECT_EQ(hole.record.faceId, top.faceId);
    // Every face of the block keeps its id; the hole's wall has one of its own.
    const tvk::Body& before = *parent_.object.body;
    const tvk::Body& after = *hole.object.body;
    for (int f = 0; f < before.faceCount(); ++f)
        EXPECT_GE(after.findFace(before.faceId(f)), 0) << f;
    EXPECT_EQ(after.faceCount(), 7);
    EXPECT_NE(after.faceId(after.faceCount() - 1), tvk::kNoId);
}

TEST_F(HoleBuilders, TaperedEndReachesItsTip) {
    // Radius 1, depth 5, taper 30 degrees: the cone closes at 1 / tan 30 = 1.732.
    ASSERT_EQ(
        GEI_ReplaceBody(&parent_, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 10, 10, 10).body), false),
        1);
    FakeFeature hole(GEI_HOLE_PLAIN);
    Hole(hole, 1.0, GEI_DEPTH_BLIND, 5.0);
    hole.record.angle = 30;
    tvk::ClosestPoint top;
    ASSERT_TRUE(tvk::closestPointOnFaces(*parent_.object.body, {0, 0, 9}, -1, top).ok());
    hole.record.faceId = top.faceId;
    hole.record.u = top.u;
    hole.record.v = top.v;
    ASSERT_EQ(GEI_MakeHoleTool(&parent_, &hole, Pt3D(0, 0, 5)), 1);
    const tvk::Box3 box = tvk::boundingBox(*hole.object.body);
    EXPECT_NEAR(box.max.z - box.min.z, std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(VolumeOf(hole), Frustum(1, GEI_TAPER_TIP_RADIUS, std::sqrt(3.0)), 1e-6);

    // A shallow tapered end keeps its depth and narrows by tan(a) per unit.
    hole.record.firstDepth = 1.0;
    ASSERT_EQ(GEI_MakeHoleTool(&parent_, &hole, Pt3D(0, 0, 5)), 1);
    EXPECT_NEAR(VolumeOf(hole), Frustum(1, 1 - std::tan(kPi / 6), 1), 1e-6);

    hole.record.angle = 90;
    EXPECT_EQ(GEI_MakeHoleTool(&parent_, &hole, Pt3D(0, 0, 5)), 0);
}

TEST_F(HoleBuilders, CounterboreAndCountersink) {
    FakeFeature bore(GEI_HOLE_COUNTERBORE);
    Hole(bore, 0.5, GEI_DEPTH_BLIND, 1.5);
    bore.record.secondRadius = 1.0;
    bore.record.counterValue = 0.5;
    ASSERT_EQ(Cut(bore, {Pt3D(0, 0, 1)}), 1);
    EXPECT_NEAR(32 - VolumeOf(bore), kPi * 1 * 0.5 + kPi * 0.25 * 1.0, 1e-6);

    FakeFeature sink(GEI_HOLE_COUNTERSINK);
    Hole(sink, 0.5, GEI_DEPTH_BLIND, 1.5);
    sink.record.secondRadius = 1.0;
    sink.record.counterValue = 45;  // depth tan 45 x (1 - 0.5)
    ASSERT_EQ(Cut(sink, {Pt3D(0, 0, 1)}), 1);
    EXPECT_NEAR(32 - VolumeOf(sink), Frustum(1, 0.5, 0.5) + kPi * 0.25 * 1.0, 1e-6);

    sink.record.counterValue = 90;
    EXPECT_EQ(Cut(sink, {Pt3D(0, 0, 1)}), 0);
}

TEST_F(HoleBuilders, UpToNextAndUpToFace) {
    // A closed box 4 x 4 x 4 with a cavity 3 x 3 x 1 in its middle: up to next stops at
    // the cavity's ceiling.
    const tvk::BodyPtr outer = tvk::makeBlock(tvk::Frame{}, 4, 4, 4).body;
    const tvk::BodyPtr cavity = tvk::makeBlock(tvk::Frame{}, 3, 3, 1).body;
    ASSERT_EQ(GEI_ReplaceBody(&parent_, KernelObject::OfBody(tvk::subtract(*outer, *cavity).body), false), 1);
    const double solid = 64 - 9;
    FakeFeature next(GEI_HOLE_PLAIN);
    Hole(next, 0.5, GEI_DEPTH_UP_TO_NEXT, 0);
    ASSERT_EQ(Cut(next, {Pt3D(0, 0, 2)}), 1);
    EXPECT_NEAR(solid - VolumeOf(next), kPi * 0.25 * 1.5, 1e-6);

    // Up to a face: the bottom goes through both walls; the start face fails; a face
    // the body does not have falls back to the stored depth.
    const tvk::Body& body = *parent_.object.body;
    tvk::ClosestPoint bottom, top;
    ASSERT_TRUE(tvk::closestPointOnFaces(body, {0, 0, -5}, -1, bottom).ok());
    ASSERT_TRUE(tvk::closestPointOnFaces(body, {0, 0, 5}, -1, top).ok());
    FakeFeature upTo(GEI_HOLE_PLAIN);
    Hole(upTo, 0.5, GEI_DEPTH_UP_TO_FACE, 0.25);
    upTo.record.upToFaceIds[0] = bottom.faceId;
    ASSERT_EQ(Cut(upTo, {Pt3D(0, 0, 2)}), 1);
    EXPECT_NEAR(solid - VolumeOf(upTo), kPi * 0.25 * 3.0, 1e-6);
    upTo.record.upToFaceIds[0] = top.faceId;
    EXPECT_EQ(Cut(upTo, {Pt3D(0, 0, 2)}), 0);
    upTo.record.upToFaceIds[0] = 99999;
    ASSERT_EQ(Cut(upTo, {Pt3D(0, 0, 2)}), 1);
    EXPECT_NEAR(solid - VolumeOf(upTo), kPi * 0.25 * 0.25, 1e-6);
}

TEST_F(HoleBuilders, BackEndUpToNextSweepsToTheParentBody) {
    // The back end runs out of the top, where nothing lies behind it: it sweeps up to the
    // parent's own body, as far as the hole's parent reaches; without one it fails and
    // the main end alone is the tool.
    FakeFeature hole(GEI_HOLE_PLAIN);
    Hole(hole, 0.5, GEI_DEPTH_BLIND, 1.0);
    hole.record.secondDepthType = GEI_DEPTH_UP_TO_NEXT;
    ASSERT_EQ(Cut(hole, {Pt3D(0, 0, 1)}), 1);
    EXPECT_NEAR(32 - VolumeOf(hole), kPi * 0.25, 1e-6);
    link_Add(&parent_, &hole, LINK_SOLID_HOLE, 0, 0);
    ASSERT_EQ(Cut(hole, {Pt3D(0, 0, 1)}), 1);
    EXPECT_NEAR(32 - VolumeOf(hole), kPi * 0.25, 1e-6);
}

TEST_F(HoleBuilders, SeveralLocationsInSequenceKeepIds) {
    FakeFeature hole(GEI_HOLE_PLAIN);
    Hole(hole, 0.4, GEI_DEPTH_THROUGH, 0);
    ASSERT_EQ(Cut(hole, {Pt3D(-1, 0, 1), Pt3D(1, 0, 1), Pt3D(0, 1, -1)}), 1);
    EXPECT_NEAR(VolumeOf(hole), 32 - 3 * kPi * 0.16 * 2, 1e-6);
    ASSERT_EQ(hole.NumDefPts(), 3);
    EXPECT_NEAR(hole.RefPts(2).z, -1.0, 1e-9);
    EXPECT_EQ(hole.refUpdates, 3);
    const tvk::Body& before = *parent_.object.body;
    for (int f = 0; f < before.faceCount(); ++f)
        EXPECT_GE(hole.object.body->findFace(before.faceId(f)), 0) << f;
}

TEST_F(HoleBuilders, FailedBooleanKeepsTheLastGoodBody) {
    FakeFeature hole(GEI_HOLE_PLAIN);
    Hole(hole, 0.5, GEI_DEPTH_THROUGH, 0);
    ASSERT_EQ(Cut(hole, {Pt3D(0, 0, 1)}), 1);
    const tvk::BodyPtr good = hole.object.body;
    // The next subtraction is interrupted: the feature keeps its body, not the tool.
    tvk::setInterruptHook([] { return true; });
    EXPECT_EQ(Cut(hole, {Pt3D(1, 1, 1)}), 0);
    tvk::setInterruptHook(nullptr);
    EXPECT_EQ(hole.object.body, good);
    EXPECT_EQ(services_.boxes.size(), 1u);

    FakeBodyEntity empty(ENT_SOLID);
    kelList list;
    Location at(Pt3D(0, 0, 1));
    list.Add(&at);
    EXPECT_EQ(GEI_CutHoles(&empty, &hole, &list), 0);
}

TEST_F(HoleBuilders, BossesWithAndWithoutFillet) {
    FakeFeature plain(GEI_BOSS);
    plain.record.radius = 0.5;
    plain.record.firstDepth = 1.0;
    ASSERT_EQ(Cut(plain, {Pt3D(0, 0, 3)}), 1);
    EXPECT_NEAR(VolumeOf(plain), 32 + kPi * 0.25, 1e-6);

    FakeFeature rounded(GEI_BOSS);
    rounded.record = plain.record;
    rounded.record.angle = 0.2;  // the fillet radius
    ASSERT_EQ(Cut(rounded, {Pt3D(0, 0, 3)}), 1);
    const double rho = 0.2, R = 0.5;
    const double area = rho * rho * (1 - kPi / 4);
    const double centroid = rho * (5.0 / 6.0 - kPi / 4) / (1 - kPi / 4);
    EXPECT_NEAR(VolumeOf(rounded), 32 + kPi * 0.25 + area * 2 * kPi * (R + centroid), 1e-5);
    // The top circle is never rounded.
    const tvk::Body& body = *rounded.object.body;
    int topCircles = 0;
    for (int e = 0; e < body.edgeCount(); ++e) {
        tvk::geom::ArcData arc;
        if (tvk::geom::arcData(body, e, arc) && std::abs(arc.centre.z - 2) < 1e-9 &&
            std::abs(arc.radius - R) < 1e-9)
            ++topCircles;
    }
    EXPECT_EQ(topCircles, 1);

    // A draft widens the boss towards its foot.
    FakeFeature drafted(GEI_BOSS);
    drafted.record = plain.record;
    drafted.record.secondRadius = 10;  // degrees
    ASSERT_EQ(Cut(drafted, {Pt3D(0, 0, 3), Pt3D(-1.2, 1.2, 1.1)}), 1);
    EXPECT_NEAR(VolumeOf(drafted), 32 + 2 * Frustum(0.5, 0.5 + std::tan(kPi / 18), 1), 1e-6);
}

TEST_F(HoleBuilders, FeatureAxis) {
    FakeFeature boss(GEI_BOSS), hole(GEI_HOLE_PLAIN);
    const Pt3D normal(0, 0, 1);
    EXPECT_EQ(GEI_FeatureAxis(&hole, normal).z, 1.0);
    for (FakeFeature* f : {&boss, &hole}) {
        f->record.directionMode = 4;
        f->record.direction = Pt3D(0, 0, -1);
        f->SetFormatVersion(80.0);
        EXPECT_EQ(GEI_FeatureAxis(f, normal).z, 1.0);  // turned to the normal's side
        f->SetFormatVersion(84.1);
    }
    EXPECT_EQ(GEI_FeatureAxis(&boss, normal).z, 1.0);
    EXPECT_EQ(GEI_FeatureAxis(&hole, normal).z, 1.0);  // negated whatever the normal
    hole.record.direction = Pt3D(0, 0, 1);
    EXPECT_EQ(GEI_FeatureAxis(&hole, normal).z, -1.0);
}

}  // namespace
}  // namespace torvex::test
