// Removing, matching, replacing, offsetting and moving faces, moving edges and vertices,
// warps, bends, twists and stretches built on real solids through their GEI entries:
// closed forms, ids kept on the faces that stay or move, refusals with their messages and
// the feature's body left as it was after a failure. Every result passes the check.
#include <algorithm>
#include <memory>
#include <set>

#include "modeling/acis/features/face_features.h"
#include "modeling/acis/features/move.h"
#include "modeling/acis/features/warp.h"
#include "modeling/acis/session/internal.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "tests/acis/features/local_fakes.h"

namespace torvex::test {
namespace {

std::set<tvk::Id> FaceIdSet(const tvk::Body& b) {
    return {b.faceIds().begin(), b.faceIds().end()};
}

using FaceFeatures = LocalFeatureTest;

TEST_F(FaceFeatures, RemovedFacesCloseTheGapOrAreRefusedWithTheMessage) {
    const tvk::BodyPtr boss = tvk::unite(*BlockAt(0, 0, 0, 4, 3, 2), *BlockAt(1, 1, 2, 1, 1, 1)).body;
    ASSERT_TRUE(boss);
    Input(boss, GEI_REMOVE_FACE_SOLID, LINK_SOLID_REMOVE_FACE);
    for (const tvk::Point3& p :
         std::vector<tvk::Point3>{{1.5, 1.5, 3}, {1, 1.5, 2.5}, {2, 1.5, 2.5}, {1.5, 1, 2.5}, {1.5, 2, 2.5}})
        feature_.records.push_back(Face(p));
    ASSERT_EQ(GEI_RemoveFacesSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 24.0, 1e-6);
    EXPECT_TRUE(services_.boxes.empty());
    const tvk::BodyPtr kept = BodyOf(&feature_);

    // The top of a block has no neighbours that could close it: the text 31 under the
    // caption 1, and the feature keeps the body it had.
    link_RemoveAll(&feature_, 0, 0);
    GiveBody(&input_, BlockAt(0, 0, 0, 4, 3, 2));
    link_Add(&input_, &feature_, LINK_SOLID_REMOVE_FACE, 0, 0);
    feature_.records = {Face({2, 1.5, 2})};
    EXPECT_EQ(GEI_RemoveFacesSolid(&input_, &feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), kept);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].kind, 3);
    EXPECT_EQ(services_.boxes[0].text,
              acis_Text(GEI_TEXT_REMOVE_OPEN, "Removing the faces leaves the solid open"));
    EXPECT_EQ(services_.boxes[0].title, acis_Text(GEI_TEXT_REMOVE_CAPTION, ""));
}

TEST_F(FaceFeatures, OfMoreThan200PickedFacesTheFirst200AreRemoved) {
    // A prism of 248 sides has 250 faces; all of them picked, behind one that is gone, the
    // kernel is asked to remove the first 200 found. (The seam refuses the call, so the
    // removal itself is not run; the feature keeps no body and the failure is reported.)
    std::vector<tvk::Point3> outline;
    for (int i = 0; i < 248; ++i) {
        const double a = 2 * std::numbers::pi * i / 248;
        outline.push_back({5 * std::cos(a), 5 * std::sin(a), 0});
    }
    const tvk::BodyPtr prism = tvk::makeSlab(outline, {0, 0, 1}, 0.0).body;
    ASSERT_TRUE(prism);
    ASSERT_EQ(prism->faceCount(), 250);
    Input(prism, GEI_REMOVE_FACE_SOLID, LINK_SOLID_REMOVE_FACE);
    BlendRecord gone;
    gone.key = 99999;
    feature_.records.push_back(gone);
    for (tvk::Id id : In().faceIds()) {
        BlendRecord r;
        r.key = id;
        feature_.records.push_back(r);
    }
    std::vector<int> asked;
    tvk::setLocalOpFaultHook([&](const tvk::LocalOpCall& call) {
        asked.push_back(call.faceCount);
        return true;
    });
    EXPECT_EQ(GEI_RemoveFacesSolid(&input_, &feature_), 0);
    EXPECT_EQ(asked, std::vector<int>{200});
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(FaceFeatures, AMatchLaysTheFaceOnAParallelPlaneAndAGoneFaceChangesNothing) {
    FakeBodyEntity other(ENT_SOLID);
    GiveBody(&input_, BlockAt(0, 0, 0, 4, 3, 2));
    GiveBody(&other, BlockAt(10, 0, 0, 1, 1, 5));
    feature_.SetSubType(GEI_MATCH_FACE_SOLID);
    link_Add(&input_, &feature_, LINK_SOLID_REPLACE_FACE, 0, 0);
    link_Add(&other, &feature_, LINK_SOLID_REPLACE_FACE, 0, 0);
    feature_.RefFace1 = FaceIdAt({2, 1.5, 2});
    const int top = FaceThrough(*BodyOf(&other), {10.5, 0.5, 5});
    feature_.RefFace2 = BodyOf(&other)->faceId(top);
    ASSERT_EQ(GEI_MatchFaceSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 60.0, 1e-6);
    EXPECT_EQ(FaceIdSet(*BodyOf(&feature_)), FaceIdSet(In()));
    const tvk::BodyPtr kept = BodyOf(&feature_);
    feature_.RefFace1 = 99999;
    EXPECT_EQ(GEI_MatchFaceSolid(&input_, &feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), kept);
    EXPECT_TRUE(services_.boxes.empty());
    link_RemoveAll(&feature_, 0, 0);
}

TEST_F(FaceFeatures, AReplacedFaceIsHealedIntoAClosedSolid) {
    // The top of a 4 x 3 x 2 block replaced by a four-sided roof rising 1 over its middle.
    GiveBody(&input_, BlockAt(0, 0, 0, 4, 3, 2));
    const tvk::Point3 apex{2, 1.5, 3};
    const tvk::Point3 c[4] = {{0, 0, 2}, {4, 0, 2}, {4, 3, 2}, {0, 3, 2}};
    std::vector<tvk::BodyPtr> triangles;
    for (int i = 0; i < 4; ++i) {
        std::vector<tvk::BodyPtr> sides;
        for (auto [a, b] :
             {std::pair{c[i], c[(i + 1) % 4]}, std::pair{c[(i + 1) % 4], apex}, std::pair{apex, c[i]}})
            sides.push_back(tvk::geom::makeSegment(a, b).body);
        const tvk::OpResult t = tvk::coverPlanarEdges(sides, {0, 0, 0}, 1e-6);
        ASSERT_TRUE(t.ok()) << t.outcome.message;
        triangles.push_back(t.body);
    }
    bool closed = false;
    const tvk::OpResult roof = tvk::sewBodies(triangles, 1e-6, &closed);
    ASSERT_TRUE(roof.ok());
    FakeSurfaceEntity surface;
    GiveBody(&surface, roof.body);
    feature_.SetSubType(GEI_REPLACE_FACE_SOLID);
    link_Add(&input_, &feature_, LINK_SOLID_REPLACE_FACE, 0, 0);
    link_Add(&surface, &feature_, LINK_SOLID_REPLACE_FACE, 0, 0);
    feature_.RefFace1 = FaceIdAt({2, 1.5, 2});
    ASSERT_EQ(GEI_ReplaceFaceSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(std::abs(VolumeOf(&feature_)), 24.0 + 12.0 / 3.0, 1e-6);
    EXPECT_EQ(BodyOf(&feature_)->faceCount(), 9);
    link_RemoveAll(&feature_, 0, 0);
}

TEST_F(FaceFeatures, OffsetFacesByTheLastDistanceAndZeroIsReported) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_OFFSET_FACE_SOLID, LINK_SOLID_OFFSET_FACE);
    feature_.records = {Face({2, 1.5, 2}, 2.0), Face({4, 1.5, 1}, 1.0)};
    ASSERT_EQ(GEI_OffsetFacesSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 5 * 3 * 3, 1e-6);
    EXPECT_EQ(FaceIdSet(*BodyOf(&feature_)), FaceIdSet(In()));
    const tvk::BodyPtr kept = BodyOf(&feature_);
    feature_.records = {Face({2, 1.5, 2}, 0.0)};
    EXPECT_EQ(GEI_OffsetFacesSolid(&input_, &feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), kept);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(FaceFeatures, WarpsScaleAboutTheOriginIntoSplines) {
    Input(BlockAt(1, 1, 1, 1, 2, 4), GEI_WARP_SOLID, LINK_SOLID_WARP);
    struct Case {
        double fx, fy, fz;
    } cases[] = {{2, 1, 0.5}, {1, 1, 1}};
    for (const Case& c : cases) {
        feature_.D1 = c.fx;
        feature_.D2 = c.fy;
        feature_.D3 = c.fz;
        ASSERT_EQ(GEI_WarpSolid(&input_, &feature_), 1);
        EXPECT_TRUE(ValidBody(&feature_));
        const tvk::Body& out = *BodyOf(&feature_);
        const tvk::Box3 box = BoxOf(out);
        EXPECT_NEAR(box.min.x, c.fx, 1e-6);
        EXPECT_NEAR(box.max.x, 2 * c.fx, 1e-6);
        EXPECT_NEAR(box.max.y, 3 * c.fy, 1e-6);
        EXPECT_NEAR(box.max.z, 5 * c.fz, 1e-6);
        EXPECT_NEAR(VolumeOf(&feature_), 8 * c.fx * c.fy * c.fz, 1e-6);
        for (int f = 0; f < out.faceCount(); ++f)
            EXPECT_NE(tvk::geom::faceSurfaceKind(out, f), tvk::geom::SurfaceKind::plane);
        EXPECT_EQ(FaceIdSet(out), FaceIdSet(In()));
    }
}

using Moves = LocalFeatureTest;

TEST_F(Moves, FacesMoveAlongTheVector) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_MOVE_FEATURE_SOLID, LINK_SOLID_MOVE_FACE);
    feature_.S4 = GEI_MOVE_FACES;
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}, {3, 0, 1}}.data(), 2);
    feature_.records = {Face({2, 1.5, 2}), Face({4, 1.5, 1})};
    ASSERT_EQ(GEI_MoveFeatureSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 7 * 3 * 3, 1e-6);
    EXPECT_EQ(FaceIdSet(*BodyOf(&feature_)), FaceIdSet(In()));
}

TEST_F(Moves, AnEdgeOfABoxRebuildsTheFourFacesAroundItAndKeepsTheOtherTwo) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_MOVE_FEATURE_SOLID, LINK_SOLID_MOVE_FACE);
    feature_.S4 = GEI_MOVE_EDGE;
    feature_.RefFace1 = EdgeIdAt({2, 0, 2});
    feature_.AssignPts(std::vector<Pt3D>{{2, 0, 2}, {2, -1, 3}}.data(), 2);
    ASSERT_EQ(GEI_MoveFeatureSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Body& out = *BodyOf(&feature_);
    EXPECT_EQ(out.faceCount(), 6);
    EXPECT_EQ(FaceIdSet(out), FaceIdSet(In()));
    // The cross-section in y and z: (0,0) (3,0) (3,2) (-1,3); the bottom and back faces
    // are the block's own.
    EXPECT_NEAR(VolumeOf(&feature_), 4 * 8.5, 1e-6);
    const int bottom = out.findFace(FaceIdAt({2, 1.5, 0}));
    ASSERT_GE(bottom, 0);
    EXPECT_EQ(tvk::geom::faceSurfaceKind(out, bottom), tvk::geom::SurfaceKind::plane);
}

TEST_F(Moves, EveryRebuiltFaceCountsWhereverItComesInTheBody) {
    // A move out of the end faces' planes gives them ruled faces; each of the block's four
    // top and bottom edges, whose rebuilt faces come at different places in the body's
    // face order, moves to a valid body.
    for (const tvk::Point3& at : std::vector<tvk::Point3>{{2, 0, 2}, {2, 3, 2}, {2, 0, 0}, {2, 3, 0}}) {
        Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_MOVE_FEATURE_SOLID, LINK_SOLID_MOVE_FACE);
        feature_.S4 = GEI_MOVE_EDGE;
        feature_.RefFace1 = EdgeIdAt(at);
        feature_.AssignPts(
            std::vector<Pt3D>{{at.x, at.y, at.z}, {at.x + 0.5, at.y + 0.25, at.z + 0.25}}.data(), 2);
        ASSERT_EQ(GEI_MoveFeatureSolid(&input_, &feature_), 1) << at.y << " " << at.z;
        EXPECT_TRUE(ValidBody(&feature_));
        EXPECT_EQ(FaceIdSet(*BodyOf(&feature_)), FaceIdSet(In()));
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Moves, AVertexMovesWithTheFacesAroundIt) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_MOVE_FEATURE_SOLID, LINK_SOLID_MOVE_FACE);
    feature_.S4 = GEI_MOVE_VERTEX;
    feature_.AssignPts(std::vector<Pt3D>{{4, 3, 2}, {4.5, 3.5, 2.5}}.data(), 2);
    ASSERT_EQ(GEI_MoveFeatureSolid(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_GT(VolumeOf(&feature_), 24.0);
    EXPECT_EQ(FaceIdSet(*BodyOf(&feature_)), FaceIdSet(In()));
}

TEST_F(Moves, AnArcBesideTheEdgeFailsAndOtherKindsBuildNothing) {
    const tvk::BodyPtr cyl = tvk::makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}).body;
    const tvk::BodyPtr cut = tvk::subtract(*BlockAt(0, 0, 0, 4, 3, 2), *cyl).body;
    ASSERT_TRUE(cut);
    Input(cut, GEI_MOVE_FEATURE_SOLID, LINK_SOLID_MOVE_FACE);
    feature_.S4 = GEI_MOVE_EDGE;
    feature_.RefFace1 = EdgeIdAt({2.5, 0, 2});
    feature_.AssignPts(std::vector<Pt3D>{{2.5, 0, 2}, {2.5, 0, 3}}.data(), 2);
    EXPECT_EQ(GEI_MoveFeatureSolid(&input_, &feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_EQ(services_.boxes.size(), 1u);
    services_.boxes.clear();
    for (int16_t kind : {0, 4}) {
        feature_.S4 = kind;
        EXPECT_EQ(GEI_MoveFeatureSolid(&input_, &feature_), 0);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

using Deformations = LocalFeatureTest;

TEST_F(Deformations, BendTwistAndStretchGiveValidBodies) {
    // A 90-degree bend of a bar turns its end face's normal from +x to +z.
    Input(BlockAt(0, -1, 0, 20, 2, 1), GEI_BEND_SOLID, LINK_SOLID_BEND);
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}}.data(), 1);
    feature_.S1 = 2;
    feature_.XAxis = {1, 0, 0};
    feature_.YAxis = {0, 0, 1};
    feature_.D1 = 5.0;
    feature_.D2 = 90.0;
    const tvk::Id end = FaceIdAt({20, 0, 0.5});
    ASSERT_EQ(GEI_BuildBend(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Point3 n = NormalOfFace(*BodyOf(&feature_), end);
    EXPECT_LT(std::acos(std::clamp(n.z, -1.0, 1.0)) * 180 / std::numbers::pi, 0.5);

    // A twist of a square column by 90 degrees keeps its volume within 0.1 %.
    Input(BlockAt(-1, -1, 0, 2, 2, 10), GEI_TWIST_SOLID, LINK_SOLID_TWIST);
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}, {0, 0, 10}}.data(), 2);
    feature_.D1 = 0.0;
    feature_.D2 = 90.0;
    feature_.D3 = 2.0;
    ASSERT_EQ(GEI_BuildTwist(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(VolumeOf(&feature_), 40.0, 0.04);
    EXPECT_EQ(FaceIdSet(*BodyOf(&feature_)), FaceIdSet(In()));

    // A stretch of 3 between x = 5 and 10 makes a 20-long block 23 long.
    Input(BlockAt(0, -1, 0, 20, 2, 1), GEI_STRETCH_SOLID, LINK_SOLID_STRETCH);
    feature_.AssignPts(std::vector<Pt3D>{{5, 0, 0}, {10, 0, 0}}.data(), 2);
    feature_.D2 = 3.0;
    feature_.D3 = 2.0;
    ASSERT_EQ(GEI_BuildStretch(&input_, &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Box3 box = BoxOf(*BodyOf(&feature_));
    EXPECT_NEAR(box.max.x - box.min.x, 23.0, 1e-3);
    EXPECT_NEAR(VolumeOf(&feature_), 46.0, 0.05);
}

TEST_F(Deformations, ABendOntoACurveLaysTheLineAlongIt) {
    // The bar's axis laid onto a line along +y: its far end then faces +y, and the bar
    // keeps its length and volume.
    Input(BlockAt(0, -0.5, 0, 10, 1, 1), GEI_BEND_TO_CURVE_SOLID, LINK_SOLID_BEND);
    auto path = Polyline({{0, 0, 0}, {0, 20, 0}});
    feature_.AssignPts(std::vector<Pt3D>{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 0, 1}}.data(), 4);
    const tvk::Id end = FaceIdAt({10, 0, 0.5});
    ASSERT_EQ(GEI_BuildBendToCurve(&input_, path.get(), &feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::Point3 n = NormalOfFace(*BodyOf(&feature_), end);
    EXPECT_NEAR(n.y, 1.0, 1e-9);
    EXPECT_NEAR(VolumeOf(&feature_), 10.0, 1e-6);
}

}  // namespace

// A hole takes from its face whichever way its outer loop runs: a 4 x 4
// square run clockwise (as TrueType letters run their outlines) around a 2 x 2
// one run the other way covers 12 and sweeps to 24, as the counter-clockwise
// pair does.
TEST(PlanarCover, HolesTakeFromTheFaceWhicheverWayTheOuterLoopRuns) {
    const auto loop = [](double half, bool clockwise) {
        std::vector<tvk::Point3> c = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        if (clockwise)
            std::reverse(c.begin(), c.end());
        std::vector<tvk::BodyPtr> sides;
        for (size_t i = 0; i < c.size(); ++i)
            sides.push_back(tvk::geom::makeSegment(c[i], c[(i + 1) % c.size()]).body);
        return sides;
    };
    for (bool outerClockwise : {true, false}) {
        std::vector<tvk::BodyPtr> edges = loop(2, outerClockwise);
        for (const tvk::BodyPtr& e : loop(1, !outerClockwise))
            edges.push_back(e);
        const tvk::OpResult sheet = tvk::coverPlanarEdges(edges, {0, 0, 0}, 1e-6);
        ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
        ASSERT_EQ(sheet.body->faceCount(), 1);
        double area = 0;
        ASSERT_TRUE(tvk::area(*sheet.body, area).ok());
        EXPECT_NEAR(area, 12.0, 1e-6) << outerClockwise;
        const tvk::OpResult prism = tvk::sweepFaceAlongVector(*sheet.body, 0, {0, 0, 2}, 0.0);
        ASSERT_TRUE(prism.ok()) << prism.outcome.message;
        double volume = 0;
        ASSERT_TRUE(tvk::volume(*prism.body, volume).ok());
        EXPECT_NEAR(std::abs(volume), 24.0, 1e-6) << outerClockwise;
    }
}

}  // namespace torvex::test
