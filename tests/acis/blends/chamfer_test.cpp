// Chamfers on real solids: the four distances of every chamfer kind, bevels whose volume and
// sides are exact, reversed records, distances that vary along the edge refused with a
// message, the retry on a spare copy, and the corner chamfer's cap.
#include <cmath>

#include "modeling/acis/blends/edge_blends.h"
#include "tests/acis/acis_blend_fakes.h"

namespace torvex::test {
namespace {

using Chamfers = BlendBuilderTest;

constexpr double kBoxVolume = 4 * 3 * 2;
const double kTan30 = std::tan(kBlendPi / 6);

TEST_F(Chamfers, DistancesByKind) {
    struct Case {
        const char* what;
        uint8_t subtype;
        int16_t option;
        double v[4];
        int16_t reversed;
        double value7;
        double d[4];
    } cases[] = {
        {"equal", 211, 0, {0.5, 0.9, 0.9, 0.9}, 0, 0, {0.5, 0.5, 0.5, 0.5}},
        {"two distances", 211, 20, {0.5, 0.25, 0, 0}, 0, 0, {0.5, 0.5, 0.25, 0.25}},
        {"two distances reversed", 211, 20, {0.5, 0.25, 0, 0}, 1, 0, {0.25, 0.25, 0.5, 0.5}},
        {"reversed by the feature", 211, 20, {0.5, 0.25, 0, 0}, 0, 1, {0.25, 0.25, 0.5, 0.5}},
        {"reversed twice", 211, 20, {0.5, 0.25, 0, 0}, 1, 1, {0.5, 0.5, 0.25, 0.25}},
        {"45 degrees", 175, 0, {2, 45, 0, 0}, 0, 0, {2, 2, 2, 2}},
        {"135 degrees", 175, 0, {2, 135, 0, 0}, 0, 0, {2, 2, 2, 2}},
        {"30 degrees", 175, 0, {1, 30, 0, 0}, 0, 0, {kTan30, kTan30, 1, 1}},
        {"angle rule below 90", 175, 40, {1, 30, 1, 30}, 0, 0, {1, 1, kTan30, kTan30}},
        {"angle rule above 90", 175, 40, {1, 120, 1, 120}, 0, 0, {kTan30, kTan30, 1, 1}},
        {"each side varies", 176, 30, {1, 2, 3, 4}, 0, 0, {1, 3, 2, 4}},
        {"both sides alike", 176, 0, {1, 2, 3, 4}, 0, 0, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        FakeBlendFeature f(c.subtype);
        f.S2 = c.option;
        f.D7 = c.value7;
        BlendRecord r;
        r.value1 = c.v[0], r.value2 = c.v[1], r.value3 = c.v[2], r.value4 = c.v[3];
        r.reversed = c.reversed;
        f.records = {r};
        double d[4];
        ASSERT_TRUE(GEI_GetChamferDistances(&f, 0, &d[0], &d[1], &d[2], &d[3], nullptr)) << c.what;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(d[k], c.d[k], 1e-12) << c.what << " d" << k + 1;
        EXPECT_FALSE(GEI_GetChamferDistances(&f, 1, &d[0], &d[1], &d[2], &d[3], nullptr));
    }
    EXPECT_EQ(GEI_DistanceByAngle(2, 0), 0.0);
}

TEST_F(Chamfers, BevelVolumesAndSides) {
    // The edge along x at the bottom front: its first face is the record's face1Id, whose
    // area shrinks by the first distance times the length.
    struct Case {
        const char* what;
        uint8_t subtype;
        int16_t option;
        double v[4];
        int16_t reversed;
        double first, second;
    } cases[] = {
        {"equal", 211, 0, {0.5, 0, 0, 0}, 0, 0.5, 0.5},
        {"two distances", 211, 20, {0.5, 0.25, 0, 0}, 0, 0.5, 0.25},
        {"two distances reversed", 211, 20, {0.5, 0.25, 0, 0}, 1, 0.25, 0.5},
        {"distance and 45 degrees", 175, 0, {0.5, 45, 0, 0}, 0, 0.5, 0.5},
        {"distance and 135 degrees", 175, 0, {0.5, 135, 0, 0}, 0, 0.5, 0.5},
        {"angle rule above 90", 175, 40, {0.6, 120, 0.6, 120}, 0, 0.6 * kTan30, 0.6},
        {"varying alike, equal ends", 176, 0, {0.4, 0.4, 0, 0}, 0, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        link_RemoveAll(&feature_, 0, 0);
        Input(BlockAt(0, 0, 0, 4, 3, 2), c.subtype);
        feature_.S2 = c.option;
        BlendRecord r = RecordAt({2, 0, 0}, c.v[0], c.v[1]);
        r.value3 = c.v[2], r.value4 = c.v[3];
        r.reversed = c.reversed;
        feature_.records = {r};
        ASSERT_EQ(GEI_BuildChamfer(&feature_), 1) << c.what;
        const tvk::Body& out = *BodyOf(&feature_);
        EXPECT_TRUE(ValidBody(&feature_)) << c.what;
        EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), c.first * c.second / 2 * 4, 1e-6) << c.what;
        double before = 0, after = 0;
        tvk::faceArea(In(), In().findFace(r.face1Id), before);
        tvk::faceArea(out, out.findFace(r.face1Id), after);
        EXPECT_NEAR(before - after, c.first * 4, 1e-6) << c.what;
    }
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Chamfers, EqualChamfersOfSeveralEdgesAndAtACorner) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_CHAMFER_KINDS);
    feature_.records = {RecordAt({2, 0, 0}, 0.5), RecordAt({2, 3, 2}, 0.5)};
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), 2 * 0.125 * 4, 1e-6);
    // Records of their own distances: each edge with its own.
    feature_.records[1].value1 = 0.25;
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), (0.125 + 0.03125) * 4, 1e-6);
    // Three edges at a corner: one valid body.
    feature_.records = {RecordAt({2, 0, 0}, 0.5), RecordAt({0, 1.5, 0}, 0.5), RecordAt({0, 0, 1}, 0.5)};
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_LT(VolumeOf(&feature_), kBoxVolume - 0.125 * 8);
    // Face-keyed records: every edge of the top face.
    feature_.S1 = 1;
    BlendRecord top;
    top.key = In().faceId(FaceThrough(In(), {2, 1.5, 2}));
    top.value1 = 0.25;
    feature_.records = {top};
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_EQ(BodyOf(&feature_)->faceCount(), 10);
}

TEST_F(Chamfers, DrilledPlateRim) {
    // The hole's rim loses a triangular ring: its area d² / 2 times the path of its centroid,
    // d / 3 out of the rim.
    const tvk::BodyPtr cylinder =
        tvk::makeCylinderCone({2, 1.5, -1}, {2, 1.5, 3}, 0.75, 0.75, 0.75, {1, 0, 0}).body;
    Input(tvk::subtract(*BlockAt(0, 0, 0, 4, 3, 2), *cylinder).body, GEI_CHAMFER_KINDS);
    const double d = 0.2;
    feature_.records = {RecordAt({2.75, 1.5, 2}, d)};
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    double before = 0;
    tvk::volume(In(), before);
    EXPECT_NEAR(before - VolumeOf(&feature_), d * d / 2 * 2 * kBlendPi * (0.75 + d / 3), 1e-6);
}

TEST_F(Chamfers, DistancesThatVaryAlongTheEdgeFailWithAMessage) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_CHAMFER_VARYING);
    feature_.records = {RecordAt({2, 0, 0}, 0.5, 0.3)};
    EXPECT_EQ(GEI_BuildChamfer(&feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_NE(services_.boxes[0].text.find("vary"), std::string::npos);
}

TEST_F(Chamfers, SecondAttemptBevelsRecordByRecord) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_CHAMFER_KINDS);
    feature_.S2 = 20;
    feature_.records = {RecordAt({2, 0, 0}, 0.5, 0.25), RecordAt({2, 3, 2}, 0.5, 0.25)};
    // The first, all-at-once attempt fails; one record at a time goes through.
    tvk::setBlendFaultHook([](const tvk::BlendCall& c) { return c.edgeCount > 1; });
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), 2 * 0.0625 * 4, 1e-6);
    // Both fail: one report, the body stays.
    const tvk::BodyPtr made = BodyOf(&feature_);
    tvk::setBlendFaultHook([](const tvk::BlendCall&) { return true; });
    EXPECT_EQ(GEI_BuildChamfer(&feature_), 0);
    EXPECT_EQ(BodyOf(&feature_), made);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(Chamfers, CornerCapIsTheTriangleAtDistanceOne) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_CHAMFER_KINDS);
    feature_.S2 = 21;
    feature_.D1 = 1.0;
    feature_.records = {RecordAt({2, 0, 0}, 1), RecordAt({0, 1.5, 0}, 1), RecordAt({0, 0, 1}, 1)};
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), 1.0 / 6.0, 1e-6);
    const tvk::Body& out = *BodyOf(&feature_);
    EXPECT_EQ(out.faceCount(), 7);
    // The cap: the triangle through (1,0,0), (0,1,0), (0,0,1), its sides √2 long.
    const int cap = FaceThrough(out, {1.0 / 3, 1.0 / 3, 1.0 / 3});
    ASSERT_GE(cap, 0);
    double area = 0;
    tvk::faceArea(out, cap, area);
    EXPECT_NEAR(area, std::sqrt(3.0) / 2, 1e-9);
    for (tvk::Point3 p : {tvk::Point3{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
        EXPECT_GE(VertexAt(out, p), 0);
    // The other faces keep their ids.
    for (tvk::Id id : In().faceIds())
        EXPECT_GE(out.findFace(id), 0);

    // A record whose edge misses the corner adds no cap point: the same cap.
    feature_.records.push_back(RecordAt({2, 3, 2}, 1));
    ASSERT_EQ(GEI_BuildChamfer(&feature_), 1);
    EXPECT_NEAR(kBoxVolume - VolumeOf(&feature_), 1.0 / 6.0, 1e-6);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(Chamfers, CornerCapFillsAConcaveCorner) {
    // An L-block's inner corner where three edges meet: the cap fills it.
    const tvk::BodyPtr big = BlockAt(0, 0, 0, 4, 4, 2);
    const tvk::BodyPtr notch = BlockAt(2, 2, 1, 3, 3, 2);
    const tvk::BodyPtr l = tvk::subtract(*big, *notch).body;
    ASSERT_TRUE(l);
    std::vector<tvk::Point3> cap{{2.5, 2, 1}, {2, 2.5, 1}, {2, 2, 1.5}};
    tvk::BodyPtr body = l;
    ASSERT_TRUE(GEI_ApplyCornerCap({2, 2, 1}, cap, &body).ok());
    double before = 0, after = 0;
    tvk::volume(*l, before);
    tvk::volume(*body, after);
    EXPECT_NEAR(after - before, 0.5 * 0.5 * 0.5 / 6, 1e-9);
    EXPECT_TRUE(tvk::isValid(*body));
}

TEST_F(Chamfers, CornerChamferNeedsThreeCapPoints) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_CHAMFER_KINDS);
    feature_.S2 = 21;
    feature_.D1 = 1.0;
    // Two edges at the corner: no cap of two points; reported, the body stays.
    feature_.records = {RecordAt({2, 0, 0}, 1), RecordAt({0, 1.5, 0}, 1)};
    EXPECT_EQ(GEI_BuildChamfer(&feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_EQ(services_.boxes.size(), 1u);
    // Edges with no common corner: nothing, without a message.
    services_.boxes.clear();
    feature_.records = {RecordAt({2, 0, 0}, 1), RecordAt({2, 3, 2}, 1)};
    EXPECT_EQ(GEI_BuildChamfer(&feature_), 0);
    EXPECT_TRUE(services_.boxes.empty());
    // A distance longer than an edge at the corner: reported.
    feature_.D1 = 2.5;
    feature_.records = {RecordAt({2, 0, 0}, 1), RecordAt({0, 1.5, 0}, 1), RecordAt({0, 0, 1}, 1)};
    EXPECT_EQ(GEI_BuildChamfer(&feature_), 0);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

}  // namespace
}  // namespace torvex::test
