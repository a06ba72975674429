// Law curves and law surfaces: "vec(cos(t),sin(t),0)" follows the unit circle within
// 1e-6; a law surface is a free surface (subtype 225) of one single-sided face; a law
// that does not parse is reported once and makes nothing.
#include "modeling/acis/curves/law.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/services.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"
#include "tests/acis/acis_feature_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

EntData* NewSurface() {
    return new FakeSurfaceEntity();
}

class LawShapes : public FeatureBuilderTest {
  protected:
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        before_ = acis_SetEntityMaker(AcisEntityKind::surface, &NewSurface);
    }
    void TearDown() override {
        acis_SetEntityMaker(AcisEntityKind::surface, before_);
        FeatureBuilderTest::TearDown();
    }
    AcisEntityMaker before_ = nullptr;
};

TEST_F(LawShapes, ACircleLawIsTheUnitCircle) {
    EntData* curve = nullptr;
    ASSERT_EQ(GEI_LawCurve("vec(cos(t),sin(t),0)", 0, 2 * kPi, &curve), 1);
    ASSERT_NE(curve, nullptr);
    // A B-spline of the fitted edge's own data: rebuilt from its poles and knots here.
    auto* spline = dynamic_cast<BSplClass*>(curve);
    ASSERT_NE(spline, nullptr);
    tvk::geom::BSplineRecord record;
    record.degree = spline->Record().degree;
    record.knots = spline->Record().knots;
    for (int32_t i = 0; i < spline->NumDefPts(); ++i) {
        const Pt3D p = spline->RefPts(i);
        record.poles.push_back({p.x, p.y, p.z});
    }
    // The record keeps n + degree - 1 knots; the kernel's form repeats the end ones.
    if (record.knots.size() + 2 == record.poles.size() + record.degree + 1) {
        record.knots.insert(record.knots.begin(), record.knots.front());
        record.knots.push_back(record.knots.back());
    }
    const tvk::OpResult edge = tvk::geom::makeBSplineEdge(record);
    ASSERT_TRUE(edge.ok()) << edge.outcome.message;
    std::vector<tvk::Point3> points;
    ASSERT_TRUE(tvk::sampleEdge(*edge.body, 0, 200, points));
    for (const tvk::Point3& p : points) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-6);
        EXPECT_NEAR(p.z, 0.0, 1e-9);
    }
    delete curve;
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(LawShapes, ALawSurfaceIsAFreeSurfaceOfOneSingleSidedFace) {
    EntData* surface = nullptr;
    ASSERT_EQ(GEI_LawSurface("vec(u,v,u*v)", 0, 1, 0, 2, &surface), 1);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->IsSubType(), 225);
    const tvk::BodyPtr body = BodyOf(surface);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->kind(), tvk::BodyKind::sheet);
    ASSERT_EQ(body->faceCount(), 1);
    ASSERT_EQ(body->attributes().faces.size(), 1u);
    EXPECT_NE(body->attributes().faces[0].flags & GEI_FACE_SINGLE_SIDED, 0u);
    // The range reaches the law in the order u start, u end, v start, v end.
    const tvk::Box3 box = tvk::boundingBox(*body);
    EXPECT_NEAR(box.max.x - box.min.x, 1.0, 1e-3);
    EXPECT_NEAR(box.max.y - box.min.y, 2.0, 1e-3);
    delete surface;
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(LawShapes, ALawThatDoesNotParseIsReportedOnceAndMakesNothing) {
    for (const char* law : {"cos(t)", "vec(cos(t),sin(t)", "vec(1,2,3,4)"}) {
        services_.boxes.clear();
        EntData* curve = nullptr;
        EXPECT_EQ(GEI_LawCurve(law, 0, 1, &curve), 0) << law;
        EXPECT_EQ(curve, nullptr) << law;
        EntData* surface = nullptr;
        EXPECT_EQ(GEI_LawSurface(law, 0, 1, 0, 1, &surface), 0) << law;
        EXPECT_EQ(surface, nullptr) << law;
        EXPECT_EQ(services_.boxes.size(), 2u) << law << ": one report each";
    }
}

}  // namespace
}  // namespace torvex::test
