// Face blend features and fillet surfaces: a round between two faces of one block, a
// round where two joined blocks meet, the point-radius mode handed over; the fillet of
// two crossing sheets on the side of the picked points, as its own faces or with the
// trimmed inputs; and every shape the kernel cannot make failing with its message.
#include "modeling/acis/blends/face_blends.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modeling/acis/session/persistent_ids.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/blends/variable_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

int FaceNear(const tvk::Body& body, tvk::Point3 p) {
    tvk::ClosestPoint c;
    if (!tvk::closestPointOnFaces(body, p, std::span<const int>{}, c) || c.distance > 1e-6)
        return -1;
    return c.face;
}

class FaceBlends : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&parent_, tvk::makeBlock(tvk::Frame{}, 4, 2, 2).body);
        block_ = BodyOf(&parent_);
        LinkParents(&feature_, {&parent_});
        feature_.S1 = GEI_FACE_BLEND_TWO_FACES;
        feature_.D1 = 0.3;
    }
    tvk::Id FaceId(tvk::Point3 p) const { return block_->faceId(FaceNear(*block_, p)); }
    FakeBodyEntity parent_{ENT_SOLID};
    FakeBlendFeature feature_{236};
    tvk::BodyPtr block_;
};

TEST_F(FaceBlends, TwoFacesOfOneSolidAreRoundedAlongTheirEdge) {
    feature_.RefFace1 = FaceId({0, 0, 1});
    feature_.RefFace2 = FaceId({0, 1, 0});
    ASSERT_EQ(GEI_BuildFaceBlend(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 16 - 0.09 * (1 - kPi / 4) * 4, 1e-6);
    // The faces beside the round keep their ids.
    const tvk::BodyPtr result = BodyOf(&feature_);
    for (int f = 0; f < block_->faceCount(); ++f)
        EXPECT_GE(result->findFace(block_->faceId(f)), 0);
    // The round's face gets a fresh id of its own.
    ASSERT_EQ(result->faceCount(), 7);
    for (int f = 0; f < result->faceCount(); ++f) {
        const tvk::Id id = result->faceId(f);
        EXPECT_NE(id, tvk::kNoId);
        EXPECT_EQ(std::count(result->faceIds().begin(), result->faceIds().end(), id), 1);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(FaceBlends, TwoJoinedSolidsAreRoundedWhereTheyMeet) {
    // An upright block 2 x 2 x 4 standing through the top of a 4 x 4 x 2 slab: the slab's
    // top and the upright's side at x = 1 meet along a concave edge of length 2.
    FakeBodyEntity slab{ENT_SOLID}, upright{ENT_SOLID};
    GiveBody(&slab, tvk::makeBlock(tvk::Frame{}, 4, 4, 2).body);
    tvk::Frame up;
    up.origin = {0, 0, 2};
    GiveBody(&upright, tvk::makeBlock(up, 2, 2, 4).body);
    FakeBlendFeature feature{236};
    LinkParents(&feature, {&slab, &upright});
    feature.S1 = GEI_FACE_BLEND_TWO_FACES;
    feature.D1 = 0.25;
    feature.RefFace1 = BodyOf(&slab)->faceId(FaceNear(*BodyOf(&slab), {1.5, 1.5, 1}));
    feature.RefFace2 = BodyOf(&upright)->faceId(FaceNear(*BodyOf(&upright), {1, 0, 3}));
    ASSERT_EQ(GEI_BuildFaceBlend(&feature), 1) << (services_.boxes.empty() ? "" : services_.boxes[0].text);
    EXPECT_TRUE(ValidBody(&feature));
    const double joined = 32 + 4 * 3;
    EXPECT_NEAR(VolumeOf(&feature), joined + 0.0625 * (1 - kPi / 4) * 2, 1e-6);
}

TEST_F(FaceBlends, ShapesWithoutAKernelFormFailWithTheirMessage) {
    struct Case {
        const char* name;
        int16_t mode;
        tvk::Point3 face1, face2;
        bool reported;
    };
    const Case cases[] = {
        {"faces apart", GEI_FACE_BLEND_TWO_FACES, {0, 0, 1}, {0, 0, -1}, true},
        {"edge and face", GEI_FACE_BLEND_EDGE_FACE, {0, 0, 1}, {0, 1, 0}, true},
        {"two edges", GEI_FACE_BLEND_TWO_EDGES, {0, 0, 1}, {0, 1, 0}, true},
        {"unknown mode", 7, {0, 0, 1}, {0, 1, 0}, false},
    };
    for (const Case& c : cases) {
        services_.boxes.clear();
        FakeBlendFeature feature{236};
        LinkParents(&feature, {&parent_});
        feature.S1 = c.mode;
        feature.D1 = 0.3;
        feature.RefFace1 = FaceId(c.face1);
        feature.RefFace2 = FaceId(c.face2);
        EXPECT_EQ(GEI_BuildFaceBlend(&feature), 0) << c.name;
        EXPECT_FALSE(BodyOf(&feature)) << c.name;
        EXPECT_EQ(services_.boxes.size(), c.reported ? 1u : 0u) << c.name;
    }
    // A solid joined with a surface.
    services_.boxes.clear();
    FakeSurfaceEntity sheet;
    GiveBody(&sheet, tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body);
    FakeBlendFeature withSurface{236};
    LinkParents(&withSurface, {&parent_, &sheet});
    withSurface.S1 = GEI_FACE_BLEND_TWO_FACES;
    withSurface.D1 = 0.2;
    EXPECT_EQ(GEI_BuildFaceBlend(&withSurface), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("surface"), std::string::npos);
    // No parent: 0 and no message.
    services_.boxes.clear();
    FakeBlendFeature orphan{236};
    orphan.S1 = GEI_FACE_BLEND_TWO_FACES;
    EXPECT_EQ(GEI_BuildFaceBlend(&orphan), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(FaceBlends, PointRadiusModeHandsTheRoundOver) {
    const int edge = EdgeNear(*block_, {0, 1, 1});
    ASSERT_GE(edge, 0);
    BlendRecord a, b;
    a.key = 1;
    b.key = 2;
    a.pointEdgeId = b.pointEdgeId = block_->edgeId(edge);
    a.value1 = 0.2;
    b.value1 = 0.4;
    a.value2 = 0.0;
    b.value2 = 1.0;
    feature_.records = {a, b};
    feature_.S1 = GEI_FACE_BLEND_POINTS;
    ASSERT_EQ(GEI_BuildFaceBlend(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(RoundRadiusAt(*BodyOf(&feature_), 0.0), 0.3, 0.01);

    // A point whose edge is gone: a failure, reported once, no body.
    FakeBlendFeature gone{236};
    LinkParents(&gone, {&parent_});
    gone.S1 = GEI_FACE_BLEND_POINTS;
    a.pointEdgeId = 777777;
    gone.records = {a};
    services_.boxes.clear();
    EXPECT_EQ(GEI_BuildFaceBlend(&gone), 0);
    EXPECT_FALSE(BodyOf(&gone));
    EXPECT_EQ(services_.boxes.size(), 1u);
}

// A square sheet of side 4 through `centre` facing `normal`.
tvk::BodyPtr Sheet(gp_Pnt centre, gp_Dir normal) {
    BRepBuilderAPI_MakeFace face(gp_Pln(centre, normal), -2, 2, -2, 2);
    return tvk::makeBody(face.Face());
}

class SurfaceFillets : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        // y = 0 and x = 0 cross along the z axis; neither faces the picked side on purpose.
        GiveBody(&first_, Sheet(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0)));
        GiveBody(&second_, Sheet(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
        PickSide(1, 1);
    }
    // The fillet's two picked points, whose middle is the help point (x, y, 0).
    void PickSide(double x, double y) {
        const Pt3D points[2] = {{x - 0.1, y, 0.5}, {x + 0.1, y, -0.5}};
        fillet_.AssignPts(points, 2);
    }
    FakeSurfaceEntity first_, second_;
    FakeFilletSurface fillet_;
};

TEST_F(SurfaceFillets, CrossingSheetsGetTheFilletOnThePickedSide) {
    struct Case {
        const char* name;
        int16_t trim;
        double x, y;
        int faces;
    };
    const Case cases[] = {
        {"blend faces", 0, 1, 1, 1},
        {"other quarter", 0, -1, -1, 1},
        {"trimmed inputs", 1, 1, -1, 3},
    };
    for (const Case& c : cases) {
        fillet_.trimInputs = c.trim;
        PickSide(c.x, c.y);
        ASSERT_EQ(GEI_BuildSurfaceFillet(&first_, &second_, &fillet_), 1) << c.name;
        const tvk::BodyPtr body = BodyOf(&fillet_);
        ASSERT_TRUE(body) << c.name;
        EXPECT_TRUE(tvk::isValid(*body)) << c.name;
        EXPECT_EQ(body->kind(), tvk::BodyKind::sheet) << c.name;
        EXPECT_EQ(body->faceCount(), c.faces) << c.name;
        // The fillet lies in the picked quarter.
        const tvk::Box3 box = tvk::boundingBox(*body);
        const double midX = (box.min.x + box.max.x) / 2, midY = (box.min.y + box.max.y) / 2;
        EXPECT_GT(midX * c.x, 0) << c.name;
        EXPECT_GT(midY * c.y, 0) << c.name;
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(SurfaceFillets, AFaceOfASolidTakesPartAsASheet) {
    // The block's face x = 1 against the sheet y = 0: the two cut each other right
    // across, along x = 1, y = 0 from z = -2 to z = 2.
    FakeBodyEntity block{ENT_SOLID};
    GiveBody(&block, tvk::makeBlock(tvk::Frame{}, 2, 6, 4).body);
    fillet_.face1Id = BodyOf(&block)->faceId(FaceNear(*BodyOf(&block), {1, 0, 0}));
    PickSide(2, 1);
    ASSERT_EQ(GEI_BuildSurfaceFillet(&block, &first_, &fillet_), 1)
        << (services_.boxes.empty() ? "" : services_.boxes[0].text);
    const tvk::BodyPtr body = BodyOf(&fillet_);
    EXPECT_EQ(body->faceCount(), 1);
    EXPECT_TRUE(tvk::isValid(*body));
}

TEST_F(SurfaceFillets, SheetsThatDoNotMeetFailWithOneMessageAtMost) {
    FakeSurfaceEntity far;
    GiveBody(&far, Sheet(gp_Pnt(20, 0, 0), gp_Dir(1, 0, 0)));
    EXPECT_EQ(GEI_BuildSurfaceFillet(&first_, &far, &fillet_), 0);
    EXPECT_FALSE(BodyOf(&fillet_));
    EXPECT_LE(services_.boxes.size(), 1u);
    // The sheet route alone is silent.
    services_.boxes.clear();
    EXPECT_EQ(GEI_FilletSurfacesBySheet(&first_, &far, &fillet_), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

}  // namespace
}  // namespace torvex::test
