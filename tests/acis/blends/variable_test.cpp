// Blends whose radius or width varies, on a block 4 x 2 x 2 about the origin whose edge
// along x at y = 1, z = 1 is rounded: radii measured on sections across that edge, fixed
// widths and chamfers by exact volumes, a holdline whose answer is known, and every
// failure an outcome with its message (never a success with nothing made).
#include "modeling/acis/blends/variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/persistent_ids.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/blends/variable_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBlockVolume = 16.0;

class VariableBlends : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&parent_, tvk::makeBlock(tvk::Frame{}, 4, 2, 2).body);
        block_ = BodyOf(&parent_);
        edge_ = EdgeNear(*block_, {0, 1, 1});
        ASSERT_GE(edge_, 0);
        LinkParents(&feature_, {&parent_});
    }
    // A record of the rounded edge.
    BlendRecord Record(double v1, double v2 = 0.0) const {
        BlendRecord r;
        r.key = block_->edgeId(edge_);
        r.value1 = v1;
        r.value2 = v2;
        return r;
    }
    // The place along the rounded edge (0 at its start) of the section x.
    double Fraction(double x) const {
        const auto v = block_->edgeVertices(edge_);
        const double x0 = block_->vertexPoint(v[0]).x, x1 = block_->vertexPoint(v[1]).x;
        return (x - x0) / (x1 - x0);
    }
    tvk::BodyPtr Work() const {
        tvk::BodyPtr work;
        EXPECT_EQ(GEI_CopyBody(&parent_, &work), 1);
        return work;
    }
    FakeBodyEntity parent_{ENT_SOLID};
    FakeBlendFeature feature_;
    tvk::BodyPtr block_;
    int edge_ = -1;
};

TEST_F(VariableBlends, TwoEndsRunFromTheFirstValueToTheSecondOnlyInModeFour) {
    struct Case {
        int16_t mode;
        double r1, r2;
    };
    for (const Case c : {Case{4, 0.2, 0.4}, Case{0, 0.3, 0.5}}) {
        feature_.S1 = c.mode;
        feature_.records = {Record(c.r1, c.r2)};
        tvk::BodyPtr work = Work();
        const tvk::Outcome o = GEI_BlendTwoEnds(&feature_, &work);
        ASSERT_TRUE(o) << o.message;
        EXPECT_TRUE(tvk::isValid(*work));
        const double end = c.mode == 4 ? c.r2 : c.r1;
        for (double x : {-1.5, 0.0, 1.5})
            EXPECT_NEAR(RoundRadiusAt(*work, x), c.r1 + (end - c.r1) * Fraction(x), 0.01)
                << c.mode << " x " << x;
    }
}

TEST_F(VariableBlends, ARecordIsFoundByItsFacesWhenItsEdgeIdIsGone) {
    const std::vector<int> faces = block_->edgeFaces(edge_);
    BlendRecord r = Record(0.25, 0.25);
    r.key = 987654;
    r.face1Id = block_->faceId(faces[0]);
    r.face2Id = block_->faceId(faces[1]);
    feature_.records = {r};
    tvk::BodyPtr work = Work();
    ASSERT_TRUE(GEI_BlendTwoEnds(&feature_, &work));
    EXPECT_NEAR(RoundRadiusAt(*work, 0.0), 0.25, 1e-6);

    // Neither the id nor the faces: a failure, the body as it was.
    r.face1Id = 555555;
    feature_.records = {r};
    work = Work();
    const tvk::BodyPtr before = work;
    const tvk::Outcome o = GEI_BlendTwoEnds(&feature_, &work);
    EXPECT_FALSE(o);
    EXPECT_FALSE(o.message.empty());
    EXPECT_EQ(work, before);
}

TEST_F(VariableBlends, PointRadiiOnOneEdgeByPositionAndAtATenthOfTheSize) {
    // Points 1 to 3 on the edge at its start, middle and end.
    auto point = [&](int32_t index, double radius, double place) {
        BlendRecord r;
        r.key = index;
        r.pointEdgeId = block_->edgeId(edge_);
        r.value1 = radius;
        r.value2 = place;
        return r;
    };
    feature_.records = {point(1, 0.2, 0.0), point(2, 0.45, 0.5), point(3, 0.2, 1.0)};
    for (double scale : {1.0, 0.1}) {
        tvk::BodyPtr work;
        const tvk::Outcome o = GEI_BlendPointRadii(&feature_, &work, scale);
        ASSERT_TRUE(o) << o.message;
        ASSERT_TRUE(work);
        EXPECT_TRUE(tvk::isValid(*work));
        EXPECT_NEAR(RoundRadiusAt(*work, 0.0), 0.45, 0.01) << scale;
        EXPECT_NEAR(RoundRadiusAt(*work, -1.98), 0.2, 0.01) << scale;
        const tvk::Box3 box = tvk::boundingBox(*work);
        EXPECT_NEAR(box.max.x - box.min.x, 4.0, 1e-6) << "scaled back to full size";
    }
}

TEST_F(VariableBlends, PointRadiiTakeEveryPointGiven) {
    // 25 points: more than a fixed law of 20 would hold; the last ones set the far end.
    feature_.records.clear();
    for (int i = 0; i < 25; ++i) {
        BlendRecord r;
        r.key = i + 1;
        r.pointEdgeId = block_->edgeId(edge_);
        r.value2 = i / 24.0;
        r.value1 = i < 20 ? 0.2 : 0.35;
        feature_.records.push_back(r);
    }
    tvk::BodyPtr work;
    const tvk::Outcome o = GEI_BlendPointRadii(&feature_, &work, 1.0);
    ASSERT_TRUE(o) << o.message;
    EXPECT_TRUE(tvk::isValid(*work));
    const double farEnd = Fraction(-1.99) > 0.5 ? -1.99 : 1.99;
    EXPECT_NEAR(RoundRadiusAt(*work, farEnd), 0.35, 0.01);
    EXPECT_NEAR(RoundRadiusAt(*work, -farEnd), 0.2, 0.01);
}

TEST_F(VariableBlends, PointRadiiOnTwoEdgesOfAChainByParameter) {
    // Round the block's upright edge at x = 2, y = 1 first: the top's back edge, the arc
    // and the top's right edge then make one tangent chain.
    const int upright = EdgeNear(*block_, {2, 1, 0});
    ASSERT_GE(upright, 0);
    const int uprightEdges[] = {upright};
    const tvk::OpResult rounded = tvk::filletEdges(*block_, uprightEdges, 0.8);
    ASSERT_TRUE(rounded.ok());
    FakeBodyEntity chained{ENT_SOLID};
    GiveBody(&chained, rounded.body);
    const tvk::BodyPtr body = BodyOf(&chained);
    const int back = EdgeNear(*body, {-0.4, 1, 1});
    const int right = EdgeNear(*body, {2, -0.4, 1});
    ASSERT_GE(back, 0);
    ASSERT_GE(right, 0);
    FakeBlendFeature feature;
    LinkParents(&feature, {&chained});
    auto point = [&](int32_t index, int edge, double radius, double place) {
        BlendRecord r;
        r.key = index;
        r.pointEdgeId = body->edgeId(edge);
        r.value1 = radius;
        r.value2 = place;
        return r;
    };
    feature.records = {point(1, back, 0.25, 0.5), point(2, right, 0.25, 0.5)};
    tvk::BodyPtr work;
    const tvk::Outcome o = GEI_BlendPointRadii(&feature, &work, 1.0);
    ASSERT_TRUE(o) << o.message;
    EXPECT_TRUE(tvk::isValid(*work));
    EXPECT_NEAR(RoundRadiusAt(*work, -0.4), 0.25, 0.01);
}

TEST_F(VariableBlends, PointRadiiFailuresAreOutcomesWithMessages) {
    BlendRecord gone;
    gone.key = 1;
    gone.pointEdgeId = 424242;
    gone.value1 = 0.2;
    FakeBlendFeature orphan;
    orphan.records = {Record(0.2)};
    FakeBlendFeature chamfer(211);
    LinkParents(&chamfer, {&parent_});
    chamfer.records = feature_.records;
    feature_.records = {gone};
    struct Case {
        const char* name;
        EntData* feature;
    };
    for (const Case c :
         {Case{"no parent", &orphan}, Case{"edge gone", &feature_}, Case{"chamfer", &chamfer}}) {
        tvk::BodyPtr work;
        const tvk::Outcome o = GEI_BlendPointRadii(c.feature, &work, 1.0);
        EXPECT_FALSE(o) << c.name;
        EXPECT_FALSE(o.message.empty()) << c.name;
    }
}

TEST_F(VariableBlends, FixedWidthRoundsAndChamfersByVolume) {
    const double w = 0.4, r = w / std::sqrt(2.0), d = w / std::sqrt(2.0);
    struct Case {
        const char* name;
        int16_t section;
        double removed;
    };
    for (const Case c : {Case{"round", 0, r * r * (1 - kPi / 4) * 4}, Case{"chamfer", 1, d * d / 2 * 4}}) {
        feature_.records = {Record(w)};
        tvk::BodyPtr work = Work();
        const tvk::Outcome o = GEI_BlendFixedWidth(&feature_, &work, c.section);
        ASSERT_TRUE(o) << c.name << ": " << o.message;
        EXPECT_TRUE(tvk::isValid(*work)) << c.name;
        double v = 0;
        ASSERT_TRUE(tvk::volume(*work, v));
        EXPECT_NEAR(v, kBlockVolume - c.removed, 1e-6) << c.name;
    }
}

TEST_F(VariableBlends, FixedWidthRecordsMeetingAtACornerAndApart) {
    // The top's back edge and the top's right edge meet at (2, 1, 1); the bottom's front
    // edge is apart from both.
    const int right = EdgeNear(*block_, {2, 0, 1});
    const int bottom = EdgeNear(*block_, {0, -1, -1});
    BlendRecord second = Record(0.3), third = Record(0.3);
    second.key = block_->edgeId(right);
    third.key = block_->edgeId(bottom);
    feature_.records = {Record(0.3), second, third};
    tvk::BodyPtr work = Work();
    const tvk::Outcome o = GEI_BlendFixedWidth(&feature_, &work, 0);
    ASSERT_TRUE(o) << o.message;
    EXPECT_TRUE(tvk::isValid(*work));
    double v = 0;
    ASSERT_TRUE(tvk::volume(*work, v));
    EXPECT_LT(v, kBlockVolume);
    // Every face of the block is still there; three round faces (and the corner's) are new.
    for (int f = 0; f < block_->faceCount(); ++f)
        EXPECT_GE(work->findFace(block_->faceId(f)), 0) << f;
    EXPECT_GE(work->faceCount(), 9);
}

TEST_F(VariableBlends, OneFixedWidthRecordRoundsItsWholeTangentChain) {
    // With the upright edge at x = 2, y = 1 rounded, the top's back edge, the arc and the
    // top's right edge are one tangent chain, square to the top all along.
    const int upright = EdgeNear(*block_, {2, 1, 0});
    const int uprightEdges[] = {upright};
    const tvk::OpResult rounded = tvk::filletEdges(*block_, uprightEdges, 0.8);
    ASSERT_TRUE(rounded.ok());
    FakeBodyEntity chained{ENT_SOLID};
    GiveBody(&chained, rounded.body);
    const tvk::BodyPtr body = BodyOf(&chained);
    const int back = EdgeNear(*body, {-0.4, 1, 1});
    ASSERT_GE(back, 0);
    BlendRecord r;
    r.key = body->edgeId(back);
    r.value1 = 0.4;
    r.chain = 1;
    feature_.records = {r};
    tvk::BodyPtr work = body;
    const tvk::Outcome o = GEI_BlendFixedWidth(&feature_, &work, 0);
    ASSERT_TRUE(o) << o.message;
    EXPECT_TRUE(tvk::isValid(*work));
    EXPECT_NEAR(RoundRadiusAt(*work, -1.0), 0.4 / std::sqrt(2.0), 1e-6);
    EXPECT_EQ(work->faceCount(), body->faceCount() + 3);
}

TEST_F(VariableBlends, WithoutEdgesAndEllipticalSectionsFailWithTheirMessage) {
    tvk::BodyPtr work = Work();
    const tvk::BodyPtr before = work;
    const tvk::Outcome none = GEI_BlendFixedWidth(&feature_, &work, 0);
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.message.empty());
    feature_.records = {Record(0.3, 0.2)};
    const tvk::Outcome elliptical = GEI_BlendElliptical(&feature_, &work);
    EXPECT_FALSE(elliptical);
    EXPECT_NE(elliptical.message.find("Elliptical"), std::string::npos);
    EXPECT_EQ(work, before);
}

TEST_F(VariableBlends, AStraightHoldlineParallelToTheEdgeGivesAConstantRadius) {
    // The holdline runs on the top face 0.3 inside the back edge, past both ends.
    auto holdline = Polyline({{-2.5, 0.7, 1}, {2.5, 0.7, 1}});
    feature_.records = {Record(0.1)};
    tvk::BodyPtr work = Work();
    const tvk::Outcome o = GEI_BlendToHoldline(&feature_, holdline.get(), &parent_, &work, 1);
    ASSERT_TRUE(o) << o.message;
    EXPECT_TRUE(tvk::isValid(*work));
    for (double x : {-1.5, 0.0, 1.5})
        EXPECT_NEAR(RoundRadiusAt(*work, x), 0.3, 1e-3) << x;

    int32_t face = -1;
    Pt3D station;
    double radius = 0;
    ASSERT_EQ(GEI_HoldlineRadiusAt(&parent_, edge_, block_, GEI_GetCurveEdge(holdline.get()), 0.5, &face,
                                   &station, &radius),
              1);
    EXPECT_NEAR(radius, 0.3, 1e-6);
    EXPECT_NEAR(station.x, 0.0, 1e-9);

    // A holdline that crosses no section of the edge: a failure with its message.
    auto away = Polyline({{10, 0.7, 1}, {12, 0.7, 1}});
    work = Work();
    const tvk::BodyPtr before = work;
    const tvk::Outcome missed = GEI_BlendToHoldline(&feature_, away.get(), &parent_, &work, 1);
    EXPECT_FALSE(missed);
    EXPECT_FALSE(missed.message.empty());
    EXPECT_EQ(work, before);
}

TEST_F(VariableBlends, HoldlinesOnConvexAndConcaveEdgesGiveTheRoundThroughThem) {
    // A holdline at a known distance inside an edge, reaching past both ends: every station,
    // the two at the edge's ends included, measures that distance, and the round removes
    // (convex) or adds (concave) r^2 (1 - pi/4) along the edge's length. On the block the
    // holdline runs on either face of the edge at y = 1, z = 1 and on the end face x = 2
    // beside an upright edge; on the L-block on the floor of the step along its inner edge.
    FakeBodyEntity lblock{ENT_SOLID};
    GiveBody(&lblock, tvk::subtract(*BlockAt(0, 0, 0, 4, 3, 2), *BlockAt(-1, 1, 1, 6, 3, 2)).body);
    struct Case {
        const char* what;
        FakeBodyEntity* input;
        Pt3D edgeMiddle;
        Pt3D holdline[2];
        double sign;  // -1: material removed, +1: added
    } cases[] = {
        {"convex", &parent_, {0, 1, 1}, {{-2.5, 0.75, 1}, {2.5, 0.75, 1}}, -1},
        {"convex, on its other face", &parent_, {0, 1, 1}, {{-2.5, 1, 0.75}, {2.5, 1, 0.75}}, -1},
        {"convex, on a side edge", &parent_, {2, 1, 0}, {{2, 0.75, -1.5}, {2, 0.75, 1.5}}, -1},
        {"concave", &lblock, {2, 1, 1}, {{-0.5, 1.25, 1}, {4.5, 1.25, 1}}, +1},
    };
    const double r = 0.25;
    for (const Case& c : cases) {
        const tvk::BodyPtr body = BodyOf(c.input);
        ASSERT_TRUE(body) << c.what;
        const int edge = EdgeNear(*body, c.edgeMiddle);
        ASSERT_GE(edge, 0) << c.what;
        auto holdline = Polyline({c.holdline[0], c.holdline[1]});
        for (double t : {0.0, 0.5, 1.0}) {
            int32_t face = -1;
            Pt3D station;
            double radius = 0;
            ASSERT_EQ(GEI_HoldlineRadiusAt(c.input, edge, body, GEI_GetCurveEdge(holdline.get()), t, &face,
                                           &station, &radius),
                      1)
                << c.what << " t " << t;
            EXPECT_NEAR(radius, r, 1e-6) << c.what << " t " << t;
        }
        BlendRecord record;
        record.key = body->edgeId(edge);
        record.value1 = 0.1;
        feature_.records = {record};
        tvk::BodyPtr work;
        ASSERT_EQ(GEI_CopyBody(c.input, &work), 1);
        const tvk::Outcome o = GEI_BlendToHoldline(&feature_, holdline.get(), c.input, &work, 1);
        ASSERT_TRUE(o) << c.what << ": " << o.message;
        EXPECT_TRUE(tvk::isValid(*work)) << c.what;
        double before = 0, after = 0;
        ASSERT_TRUE(tvk::volume(*body, before));
        ASSERT_TRUE(tvk::volume(*work, after));
        const auto ends = body->edgeVertices(edge);
        const tvk::Point3 a = body->vertexPoint(ends[0]), b = body->vertexPoint(ends[1]);
        const double length = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
        EXPECT_NEAR(after - before, c.sign * r * r * (1 - kPi / 4) * length, 1e-6) << c.what;
    }
}

TEST_F(VariableBlends, RadiusGraphGivesTheRadiusAlongTheChain) {
    // The graph runs from 0.2 to 0.4: the round's radius goes from one to the other.
    auto graph = Polyline({{0, 0.2, 0}, {1, 0.4, 0}});
    LinkParents(&feature_, {graph.get()});
    feature_.RefFace1 = block_->edgeId(edge_);
    tvk::BodyPtr work;
    ASSERT_EQ(GEI_BlendSplineRadius(&feature_, &work), 1);
    EXPECT_TRUE(tvk::isValid(*work));
    const double a = RoundRadiusAt(*work, -1.98), b = RoundRadiusAt(*work, 1.98);
    EXPECT_NEAR(std::min(a, b), 0.2, 0.01);
    EXPECT_NEAR(std::max(a, b), 0.4, 0.01);
    EXPECT_NEAR(RoundRadiusAt(*work, 0.0), 0.3, 0.01);

    // No edge of that id: 0 and no message.
    feature_.RefFace1 = 123456;
    EXPECT_EQ(GEI_BlendSplineRadius(&feature_, &work), 0);
    EXPECT_TRUE(services_.boxes.empty());
}

}  // namespace
}  // namespace torvex::test
