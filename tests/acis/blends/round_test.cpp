// Edge rounds on real solids: exact volumes of constant rounds, a rounded corner, per-edge
// radii, ids kept beside a round and fresh on it, the retry ladder driven by injected
// failures, a stop by the user, and the single-face, corner and single-edge rounds.
#include <algorithm>
#include <set>

#include "modeling/acis/blends/builders.h"
#include "modeling/acis/blends/edge_blends.h"
#include "modeling/base/lasterror.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/acis/acis_blend_fakes.h"

namespace torvex::test {
namespace {

using EdgeRounds = BlendBuilderTest;

constexpr double kBoxVolume = 4 * 3 * 2;

TEST_F(EdgeRounds, ConstantRoundRemovesTheExactVolume) {
    struct Case {
        tvk::Point3 on;
        double length;
        double r;
    } cases[] = {
        {{2, 0, 0}, 4, 0.5},
        {{0, 1.5, 2}, 3, 0.25},
        {{4, 3, 1}, 2, 0.75},
    };
    for (const Case& c : cases) {
        link_RemoveAll(&feature_, 0, 0);
        Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
        feature_.records = {RecordAt(c.on, c.r)};
        ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
        EXPECT_TRUE(ValidBody(&feature_));
        EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), RoundLoss(c.r, c.length), 1e-6);
        EXPECT_EQ(BodyOf(&feature_)->faceCount(), 7);
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(EdgeRounds, RoundsOnAnLBlockAndADrilledPlate) {
    // The L-block's inner edge is filled: the round adds what a convex round removes. The
    // hole's rim of a drilled plate loses the quarter-round ring (Pappus: the section's area
    // times the path of its centroid, which lies (10 - 3π) / (12 - 3π) r out of the rim).
    const tvk::BodyPtr l = tvk::subtract(*BlockAt(0, 0, 0, 4, 3, 2), *BlockAt(-1, 1, 1, 6, 3, 2)).body;
    const tvk::BodyPtr cylinder =
        tvk::makeCylinderCone({2, 1.5, -1}, {2, 1.5, 3}, 0.75, 0.75, 0.75, {1, 0, 0}).body;
    const tvk::BodyPtr plate = tvk::subtract(*BlockAt(0, 0, 0, 4, 3, 2), *cylinder).body;
    ASSERT_TRUE(l);
    ASSERT_TRUE(plate);
    const double r = 0.25, hole = 0.75;
    const double section = r * r * (1 - kBlendPi / 4);
    const double centroid = r * (10 - 3 * kBlendPi) / (12 - 3 * kBlendPi);
    struct Case {
        const char* what;
        tvk::BodyPtr body;
        tvk::Point3 on;
        double change;
    } cases[] = {
        {"L-block inner edge", l, {2, 1, 1}, +RoundLoss(r, 4)},
        {"L-block outer edge", l, {2, 0, 2}, -RoundLoss(r, 4)},
        {"drilled plate rim", plate, {2 + hole, 1.5, 2}, -section * 2 * kBlendPi * (hole + centroid)},
    };
    for (const Case& c : cases) {
        link_RemoveAll(&feature_, 0, 0);
        Input(c.body, GEI_EDGE_BLEND);
        feature_.records = {RecordAt(c.on, r)};
        ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1) << c.what;
        EXPECT_TRUE(ValidBody(&feature_)) << c.what;
        double before = 0;
        tvk::volume(In(), before);
        EXPECT_NEAR(VolumeOf(&feature_) - before, c.change, 1e-6) << c.what;
    }
}

TEST_F(EdgeRounds, FacesBesideARoundKeepTheirIdsAndTheRoundGetsAFreshOne) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    const tvk::Body& out = *BodyOf(&feature_);
    const std::set<tvk::Id> before(In().faceIds().begin(), In().faceIds().end());
    int fresh = 0;
    for (tvk::Id id : out.faceIds()) {
        ASSERT_NE(id, tvk::kNoId);
        fresh += before.count(id) == 0 ? 1 : 0;
    }
    EXPECT_EQ(fresh, 1);
    for (tvk::Id id : before)
        EXPECT_GE(out.findFace(id), 0) << id;
    // The input solid's body is never changed.
    EXPECT_EQ(In().faceCount(), 6);
}

TEST_F(EdgeRounds, ThreeRoundsAtACornerMakeOneValidBody) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    const double r = 0.5;
    feature_.records = {RecordAt({2, 0, 0}, r), RecordAt({0, 1.5, 0}, r), RecordAt({0, 0, 1}, r)};
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    // Three edge rounds, less what they share in the corner cube, plus the corner's own
    // loss: the cube of side r without its eighth of a ball.
    const double shared = 3 * RoundLoss(r, r);
    const double corner = r * r * r * (1 - kBlendPi / 6);
    const double loss = RoundLoss(r, 4) + RoundLoss(r, 3) + RoundLoss(r, 2) - shared + corner;
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), loss, 1e-5);
}

TEST_F(EdgeRounds, DifferentRadiiAreRoundedEdgeByEdge) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.2), RecordAt({2, 3, 2}, 0.3)};
    EXPECT_EQ(GEI_UsePerEdgeRounds(&feature_), 1);
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), RoundLoss(0.2, 4) + RoundLoss(0.3, 4), 1e-6);
    // Equal radii use the plain round unless the tool asked for per-edge rounds.
    feature_.records[1].value1 = 0.2;
    EXPECT_EQ(GEI_UsePerEdgeRounds(&feature_), 0);
    feature_.S4 = 22;
    EXPECT_EQ(GEI_UsePerEdgeRounds(&feature_), 1);
    feature_.records.pop_back();
    EXPECT_EQ(GEI_UsePerEdgeRounds(&feature_), 0);
}

TEST_F(EdgeRounds, ScaledRetryReturnsAtFullSize) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    std::vector<tvk::BlendCall> calls;
    // The kernel refuses the round at full size and takes it at a tenth.
    tvk::setBlendFaultHook([&](const tvk::BlendCall& c) {
        calls.push_back(c);
        return std::abs(c.firstValue - 0.5) < 1e-12;
    });
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[1].firstValue, 0.05, 1e-12);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), RoundLoss(0.5, 4), 1e-6);
    const tvk::Box3 box = tvk::boundingBox(*BodyOf(&feature_));
    EXPECT_NEAR(box.max.x - box.min.x, 4.0, 1e-6);
    // The ids came through the scaling and back.
    for (tvk::Id id : In().faceIds())
        EXPECT_GE(BodyOf(&feature_)->findFace(id), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(EdgeRounds, TheLadderInOrderAndOneReportWhenAllFail) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    std::vector<tvk::BlendCall> calls;
    tvk::setBlendFaultHook([&](const tvk::BlendCall& c) {
        calls.push_back(c);
        return true;
    });
    EXPECT_EQ(GEI_BuildEdgeBlend(&feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_EQ(services_.boxes.size(), 1u);
    // Full size, a tenth, then both again with the tolerances loosened (the two-ends and
    // chord-width retries between them make no constant round of the edge's radius).
    ASSERT_GE(calls.size(), 4u);
    EXPECT_NEAR(calls[0].firstValue, 0.5, 1e-12);
    EXPECT_NEAR(calls[1].firstValue, 0.05, 1e-12);
    size_t loose = 0;
    while (loose < calls.size() && !calls[loose].loosened)
        ++loose;
    ASSERT_LE(loose + 2, calls.size());
    EXPECT_NEAR(calls[loose].firstValue, 0.5, 1e-12);
    EXPECT_NEAR(calls[loose + 1].firstValue, 0.05, 1e-12);
    for (size_t i = loose; i < calls.size(); ++i)
        EXPECT_TRUE(calls[i].loosened) << i;
    EXPECT_FALSE(tvk::blendTolerancesLoosened());
}

TEST_F(EdgeRounds, LoosenedRetrySucceedsAndIsMadeTolerant) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    tvk::setBlendFaultHook([&](const tvk::BlendCall& c) { return !c.loosened; });
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), RoundLoss(0.5, 4), 1e-5);
    EXPECT_FALSE(tvk::blendTolerancesLoosened());
}

TEST_F(EdgeRounds, EscapeKeepsTheOldBodyWithoutAMessage) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    const tvk::BodyPtr before = BodyOf(&feature_);
    feature_.records[0].value1 = 0.25;
    // The user stops the first attempt: no retry, no message.
    int calls = 0;
    tvk::setBlendFaultHook([&](const tvk::BlendCall&) {
        ++calls;
        SYS_SetLastError(GEI_KERNEL_STOPPED);
        return true;
    });
    EXPECT_EQ(GEI_BuildEdgeBlend(&feature_), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(BodyOf(&feature_), before);
    EXPECT_TRUE(services_.boxes.empty());
    // A real interrupt from the kernel's poll ends the build the same way.
    tvk::setBlendFaultHook(nullptr);
    tvk::setInterruptHook([] { return true; });
    EXPECT_EQ(GEI_BuildEdgeBlend(&feature_), 0);
    tvk::setInterruptHook(nullptr);
    EXPECT_EQ(BodyOf(&feature_), before);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(EdgeRounds, ChordWidthOnRightAngleEdgesOnly) {
    // A right angle between the faces, or not: a block's edge, and the 45-degree edges of a
    // prism whose section is a right triangle.
    const tvk::BodyPtr box = BlockAt(0, 0, 0, 4, 3, 2);
    const std::vector<tvk::Point3> corners{{0, 0, 0}, {0, 2, 0}, {0, 0, 2}, {4, 0, 0}, {4, 2, 0}, {4, 0, 2}};
    const std::vector<std::array<int32_t, 3>> sides{{0, 2, 1}, {3, 4, 5}, {0, 1, 4}, {0, 4, 3},
                                                    {0, 3, 5}, {0, 5, 2}, {1, 2, 5}, {1, 5, 4}};
    tvk::SewStats stats;
    tvk::BodyPtr wedge = tvk::sewTriangles(corners, sides, &stats).body;
    ASSERT_TRUE(wedge);
    if (stats.volume < 0)
        wedge = tvk::reverseBody(*wedge).body;
    EXPECT_EQ(GEI_IsRightAngleEdge(*wedge, {EdgeThrough(*wedge, {2, 0, 0})}), 1);
    const int slanted = EdgeThrough(*wedge, {2, 2, 0});
    ASSERT_GE(slanted, 0);
    EXPECT_EQ(GEI_IsRightAngleEdge(*box, {EdgeThrough(*box, {2, 0, 0})}), 1);
    EXPECT_EQ(GEI_IsRightAngleEdge(*wedge, {slanted}), 0);
    EXPECT_EQ(GEI_IsRightAngleEdge(*box, {}), 0);

    // On the right-angle edge the chord-width retry is the fixed-width blend of width √2 r.
    Input(box, GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    tvk::BodyPtr body = In().shared_from_this();
    tvk::Outcome o;
    const int16_t answer = GEI_BlendAsChordWidth(&feature_, &body, &o);
    tvk::BodyPtr direct = In().shared_from_this();
    const tvk::Outcome expected =
        GEI_FixedWidthOnChain(&direct, {EdgeThrough(In(), {2, 0, 0})}, 0.5 * std::sqrt(2.0), 0);
    EXPECT_EQ(answer, expected.ok() ? 1 : 0);
    EXPECT_EQ(o.message, expected.message);
    if (answer == 1) {
        double a = 0, b = 0;
        tvk::volume(*body, a);
        tvk::volume(*direct, b);
        EXPECT_NEAR(a, b, 1e-9);
    }
}

TEST_F(EdgeRounds, ReferenceEdgeRoundIsTheConstantRoundOfTheChain) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.S4 = 20;
    feature_.records = {RecordAt({2, 0, 0}, 0.5)};
    ASSERT_EQ(GEI_BuildEdgeBlend(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), RoundLoss(0.5, 4), 1e-6);
}

TEST_F(EdgeRounds, MissingRecordEdgesFailWithAMessage) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    BlendRecord gone;
    gone.key = 99999;
    gone.value1 = 0.5;
    feature_.records = {gone};
    EXPECT_EQ(GEI_BuildEdgeBlend(&feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_EQ(services_.boxes.size(), 1u);
}

using SingleFaceRounds = BlendBuilderTest;

TEST_F(SingleFaceRounds, FaceRoundSkipsTangentEdges) {
    // One edge of the top is already rounded: the top's other three edges are rounded, the
    // tangent one is left alone.
    const tvk::BodyPtr box = BlockAt(0, 0, 0, 4, 3, 2);
    const tvk::BodyPtr once =
        tvk::filletEdges(*box, std::vector<int>{EdgeThrough(*box, {2, 0, 2})}, 0.5).body;
    Input(once, GEI_FACE_ROUND);
    feature_.RefFace1 = In().faceId(FaceThrough(In(), {2, 1.5, 2}));
    feature_.D1 = 0.25;
    ASSERT_EQ(GEI_RoundFaceEdges(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    std::vector<int> sharp;
    for (tvk::Point3 p : {tvk::Point3{2, 3, 2}, {0, 1.5, 2}, {4, 1.5, 2}})
        sharp.push_back(EdgeThrough(In(), p));
    double expected = 0;
    tvk::volume(*tvk::filletEdges(In(), sharp, 0.25).body, expected);
    EXPECT_NEAR(VolumeOf(&feature_), expected, 1e-9);

    // Every edge of a fully rounded block's top is tangent: nothing is made, nothing said.
    std::vector<int> all(box->edgeCount());
    for (int e = 0; e < box->edgeCount(); ++e)
        all[e] = e;
    link_RemoveAll(&feature_, 0, 0);
    FakeBlendFeature smooth(GEI_FACE_ROUND);
    FakeBodyEntity rounded(ENT_SOLID);
    GiveBody(&rounded, tvk::filletEdges(*box, all, 0.3).body);
    link_Add(&rounded, &smooth, LINK_SOLID_FILLET, 0, 0);
    smooth.RefFace1 = rounded.object.body->faceId(FaceThrough(*rounded.object.body, {2, 1.5, 2}));
    smooth.D1 = 0.1;
    EXPECT_EQ(GEI_RoundFaceEdges(&smooth), 0);
    EXPECT_FALSE(BodyOf(&smooth));
    // A face that is gone: nothing either.
    smooth.RefFace1 = 99999;
    EXPECT_EQ(GEI_RoundFaceEdges(&smooth), 0);
    EXPECT_TRUE(services_.boxes.empty());
    link_RemoveAll(&smooth, 0, 0);
}

TEST_F(SingleFaceRounds, SingleEdgeRoundFoundByItsFacesAfterRenumbering) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_SINGLE_EDGE_ROUND);
    const BlendRecord r = RecordAt({2, 0, 0}, 0.5);
    feature_.D1 = 0.5;
    feature_.D5 = r.key;
    feature_.D6 = r.face1Id;
    feature_.D7 = r.face2Id;
    // The input is renumbered: the stored edge id now names another edge or none, the
    // face ids are given back so the faces are the same.
    tvk::BodyPtr renumbered = In().shared_from_this();
    std::vector<tvk::Id> edges = renumbered->edgeIds();
    std::rotate(edges.begin(), edges.begin() + 1, edges.end());
    GiveBody(&input_, renumbered->withIds(renumbered->faceIds(), edges));
    ASSERT_NE(In().findEdge(r.key), EdgeThrough(In(), {2, 0, 0}));
    ASSERT_EQ(GEI_BuildSingleEdgeRound(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), RoundLoss(0.5, 4), 1e-6);

    // Two edges join the stored faces (a half cylinder's flat and round faces): it fails.
    link_RemoveAll(&feature_, 0, 0);
    FakeBodyEntity half(ENT_SOLID);
    const tvk::BodyPtr cylinder = tvk::makeCylinderCone({0, 0, 0}, {0, 0, 1}, 1, 1, 1, {1, 0, 0}).body;
    GiveBody(&half, tvk::intersect(*cylinder, *BlockAt(-2, 0, -1, 4, 2, 3)).body);
    const tvk::Body& h = *half.object.body;
    const int flat = FaceThrough(h, {0, 0, 0.5});
    const int side = EdgeThrough(h, {1, 0, 0.5});
    ASSERT_GE(flat, 0);
    ASSERT_GE(side, 0);
    FakeBlendFeature twice(GEI_SINGLE_EDGE_ROUND);
    link_Add(&half, &twice, LINK_SOLID_FILLET, 0, 0);
    int32_t f1 = -1, f2 = -1;
    ASSERT_EQ(GEI_GetFaceIdsOfEdge(KernelObject::OfEdge(half.object.body, side), &f1, &f2), 1);
    twice.D1 = 0.1;
    twice.D5 = 99999;
    twice.D6 = f1;
    twice.D7 = f2;
    EXPECT_EQ(GEI_BuildSingleEdgeRound(&twice), 0);
    EXPECT_FALSE(BodyOf(&twice));
    EXPECT_TRUE(services_.boxes.empty());
    link_RemoveAll(&twice, 0, 0);
}

TEST_F(SingleFaceRounds, CornerRoundNeedsACorner) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_CORNER_ROUND);
    feature_.D1 = 0.5;
    feature_.records = {RecordAt({2, 0, 0}, 0.5), RecordAt({0, 1.5, 0}, 0.5), RecordAt({0, 0, 1}, 0.5)};
    ASSERT_EQ(GEI_BuildCornerRound(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    const tvk::BodyPtr made = BodyOf(&feature_);
    // Two edges apart make no corner: reported, the body stays.
    feature_.records = {RecordAt({2, 0, 0}, 0.5), RecordAt({2, 3, 2}, 0.5)};
    EXPECT_EQ(GEI_BuildCornerRound(&feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), made);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

}  // namespace
}  // namespace torvex::test
