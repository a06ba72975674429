// Feature references on real kernel bodies whose parent was rebuilt: edges found
// again by geometry, a hole's face that moved along its normal, a face turned by
// a millionth, and faces found on their axis; plus the fingerprints themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/features/feature_refs.h"
#include "platform/kernel/bodies/transforms.h"
#include "tests/cad_entities/features/feature_fakes.h"

namespace torvex::test {
namespace {

class RebuiltParents : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        Rebuild(Block({-1, -1, -1}, {1, 1, 1}));
    }
    void TearDown() override { link_RemoveAll(&parent, 0, 0); }
    // A new body for the parent with ids of its own, and its face list.
    void Rebuild(const tvk::BodyPtr& body) {
        GiveBody(&parent, body);
        parent.data.faceIds.clear();
        for (int f = 0; f < parent.object.body->faceCount(); ++f)
            parent.data.faceIds.push_back(parent.object.body->faceId(f));
    }
    // The id of the parent's face whose kind and direction are these.
    int32_t FaceFacing(int kind, const Pt3D& direction) {
        for (int32_t id : parent.data.faceIds) {
            Pt3D point, d;
            double n1, n2;
            int32_t count;
            if (GEI_GetFaceCenterAndAxis(&parent, id, &point, &d, &n1, &n2, &count) == kind &&
                Pt3D_Distance(d, direction) < 1e-3)
                return id;
        }
        return 0;
    }

    AppSettingsScope app_;
    RecordingAcisServices acisServices_;
    AcisServicesScope acisScope_{&acisServices_};
    FakeFeatureSolid parent;
};

TEST_F(RebuiltParents, EdgesAreFoundAgainByTheirGeometry) {
    FakeFeatureSolid fillet(FEAT_SUBTYPE_FILLET_B);
    fillet.data.elements.emplace();
    const tvk::BodyPtr first = parent.object.body;  // kept alive past the rebuilds
    for (int e = 0; e < first->edgeCount(); ++e) {
        FeatureElement element;
        element.primaryId = first->edgeId(e);
        fillet.data.elements->push_back(element);
    }
    link_Add(&parent, &fillet, LINK_SOLID_FILLET, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(feat_CaptureRefs(&fillet), 1);
    ASSERT_EQ(fillet.data.refs->size(), 12u);

    // An unchanged parent keeps every edge id.
    ASSERT_EQ(feat_ResolveRefs(&fillet), 1);
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ((*fillet.data.elements)[e].primaryId, first->edgeId(e));

    // The same block with new ids: each element now names the new edge in its place.
    Rebuild(Block({-1, -1, -1}, {1, 1, 1}));
    const tvk::BodyPtr second = parent.object.body;
    ASSERT_NE(second->edgeId(0), first->edgeId(0));
    ASSERT_EQ(feat_ResolveRefs(&fillet), 1);
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ((*fillet.data.elements)[e].primaryId, second->edgeId(e)) << e;

    // A taller block: the vertical edges no longer match, and their stored ids are
    // gone; the fillet cannot be resolved and keeps the ids it had.
    const std::vector<FeatureElement> kept = *fillet.data.elements;
    Rebuild(Block({-1, -1, -1}, {1, 1, 2}));
    EXPECT_EQ(feat_ResolveRefs(&fillet), 0);
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ((*fillet.data.elements)[e].primaryId, kept[static_cast<std::size_t>(e)].primaryId);
    link_RemoveAll(&fillet, 0, 0);
}

class HolePlacement : public RebuiltParents {
  protected:
    void SetUp() override {
        RebuiltParents::SetUp();
        hole.data.faceId = FaceFacing(1, Pt3D(0, 0, 1));
        ASSERT_NE(hole.data.faceId, 0);
        ASSERT_EQ(
            GEI_FaceParamsAtPoint(&parent, hole.data.faceId, Pt3D(0.3, 0.2, 1), &hole.data.u, &hole.data.v),
            1);
        link_Add(&parent, &hole, LINK_SOLID_HOLE, 0, LINK_STATE_NORMAL);
        ASSERT_EQ(feat_CaptureRefs(&hole), 1);
        ASSERT_EQ(hole.data.refs->size(), 1u);
    }
    void TearDown() override {
        link_RemoveAll(&hole, 0, 0);
        RebuiltParents::TearDown();
    }
    Pt3D PlacedAt() {
        Pt3D p, n;
        EXPECT_EQ(GEI_EvalFaceByIdAt(&parent, hole.data.faceId, hole.data.u, hole.data.v, &p, &n), 1);
        return p;
    }
    FakeFeatureSolid hole{FEAT_SUBTYPE_HOLE_A};
};

TEST_F(HolePlacement, AFaceMovedAlongItsNormalIsFoundByItsClosestPoint) {
    EXPECT_EQ(hole.data.refs->front().a, Pt3D(0.3, 0.2, 1));
    EXPECT_EQ(feat_ResolveRefs(&hole), 1);  // unchanged
    Rebuild(Block({-1, -1, -1}, {1, 1, 0.5}));
    ASSERT_EQ(feat_ResolveRefs(&hole), 1);
    EXPECT_EQ(hole.data.faceId, FaceFacing(1, Pt3D(0, 0, 1)));
    EXPECT_EQ(PlacedAt(), Pt3D(0.3, 0.2, 0.5));
}

TEST_F(HolePlacement, AFaceTurnedByAMillionthIsRefused) {
    struct Case {
        double sine;  // of the turn about the x axis
        int16_t resolved;
    };
    const FeatureSolidData before = hole.data;
    for (const Case c : {Case{1.000001e-6, 0}, Case{2e-6, 0}, Case{0.999e-6, 1}}) {
        SCOPED_TRACE(c.sine);
        hole.data = before;
        const double degrees = std::asin(c.sine) * 180 / std::numbers::pi;
        Rebuild(
            tvk::transformRigid(*Block({-1, -1, -1}, {1, 1, 1}), tvk::rotation({0, 0, 0}, {1, 0, 0}, degrees))
                .body);
        EXPECT_EQ(feat_ResolveRefs(&hole), c.resolved);
        if (c.resolved == 0) {
            EXPECT_EQ(hole.data.faceId, before.faceId);
            EXPECT_EQ(hole.data.u, before.u);
        } else {
            EXPECT_NE(hole.data.faceId, before.faceId);
            EXPECT_LT(Pt3D_Distance(PlacedAt(), Pt3D(0.3, 0.2, 1)), 1e-5);
        }
    }
}

TEST_F(RebuiltParents, FacesFoundOnTheirAxisOnlyWithinTheTolerance) {
    auto cylinder = [](double radius, double baseZ) {
        return tvk::makeCylinderCone({0, 0, baseZ}, {0, 0, 3}, radius, radius, radius, {1, 0, 0}).body;
    };
    Rebuild(cylinder(1, 0));
    const int32_t side = FaceFacing(2, Pt3D(0, 0, 1));
    ASSERT_NE(side, 0);
    FakeFeatureSolid faces(FEAT_SUBTYPE_ELEMENT_FACES_A);
    FeatureElement element;
    element.primaryId = side;
    faces.data.elements = std::vector<FeatureElement>{element};
    link_Add(&parent, &faces, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    ASSERT_EQ(feat_CaptureRefs(&faces), 1);
    ASSERT_EQ(faces.data.refs->size(), 1u);
    EXPECT_EQ(faces.data.refs->front().c, Pt3D(0, 0, 0));  // the base centre

    // A wider cylinder on the same base: the recorded point is off its face and not
    // its middle, but the face lies on the same axis.
    Rebuild(cylinder(1.5, 0));
    ASSERT_EQ(feat_ResolveRefs(&faces), 1);
    EXPECT_EQ(faces.data.elements->front().primaryId, FaceFacing(2, Pt3D(0, 0, 1)));

    // Its base one unit below the recorded one: on the axis's far side of the
    // tolerance, whichever side; the face is not found and the element keeps its id.
    const int32_t found = faces.data.elements->front().primaryId;
    Rebuild(cylinder(1.5, -1));
    EXPECT_EQ(feat_ResolveRefs(&faces), 0);
    EXPECT_EQ(faces.data.elements->front().primaryId, found);
    link_RemoveAll(&faces, 0, 0);
}

TEST_F(RebuiltParents, Fingerprints) {
    // The block's first edge: its ends, derivatives along it and its faces.
    int32_t type = 0, count = 0;
    Pt3D start, end, d0, d1;
    double length = 0;
    ASSERT_EQ(GEI_GetEdgeEnds(&parent, -1, &type, &start, &end, &d0, &d1, &length, &count), 1);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(type, 1);
    EXPECT_DOUBLE_EQ(length, 2.0);
    EXPECT_EQ(d0, end - start);
    EXPECT_EQ(d1, end - start);
    EXPECT_EQ(GEI_FindMatchingEdge(&parent, 1, start, end, d0, d1, length), parent.object.body->edgeId(0));
    // Matching is directional and within 0.005.
    EXPECT_EQ(GEI_FindMatchingEdge(&parent, 1, end, start, d0 * -1.0, d1 * -1.0, length), 0);
    EXPECT_EQ(GEI_FindMatchingEdge(&parent, 1, start + Pt3D(0.004, 0, 0), end, d0, d1, length + 0.004),
              parent.object.body->edgeId(0));
    EXPECT_EQ(GEI_FindMatchingEdge(&parent, 2, start, end, d0, d1, length), 0);
    EXPECT_EQ(GEI_GetEdgeEnds(&parent, 99999, &type, &start, &end, &d0, &d1, &length, &count), 0);

    // A face's first edge and the face across it.
    const int32_t top = FaceFacing(1, Pt3D(0, 0, 1));
    int32_t edge = -5, across = -5;
    ASSERT_EQ(GEI_FaceEdgeSignature(&parent, top, &edge, &across), 1);
    int32_t f1 = 0, f2 = 0;
    ASSERT_EQ(GEI_GetEdgeFaceIds(&parent, edge, &f1, &f2), 1);
    EXPECT_EQ(across, f1 == top ? f2 : f1);
    EXPECT_EQ(GEI_FaceEdgeSignature(&parent, 99999, &edge, &across), 0);
    EXPECT_EQ(edge, 0);
    EXPECT_EQ(across, 0);
    Pt3D point, direction;
    double n1 = 7, n2 = 7;
    EXPECT_EQ(GEI_GetFaceCenterAndAxis(&parent, top, &point, &direction, &n1, &n2, &count), 1);
    EXPECT_EQ(point, Pt3D(0, 0, 1));
    EXPECT_EQ(n1 + n2, 0.0);
    FakeFeatureSolid empty;
    EXPECT_EQ(GEI_GetFaceCenterAndAxis(&empty, -1, &point, &direction, &n1, &n2, &count), 0);
    EXPECT_EQ(GEI_GetEdgeFaceIds(&empty, 1, &f1, &f2), 0);
}

}  // namespace
}  // namespace torvex::test
