// Knot lines inserted into the faces of a body: the net grows by the lines asked
// for, the surface does not move, a trimmed face keeps its boundary, ids come
// through, and counts and points out of range are refused.
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>

#include <cmath>
#include <limits>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "platform/kernel/geometry/surface_knots.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk::test {
namespace {

// A bent bicubic patch of 4 x 4 poles over [0, 1]^2.
BodyPtr Patch() {
    geom::SurfaceSplineRecord r;
    r.countU = r.countV = 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.poles.push_back({double(i), double(j), 0.3 * std::sin(i + 0.5 * j)});
    r.weights.assign(16, 1.0);
    r.knotsU = r.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    const OpResult sheet = geom::makeSplineSheet(r);
    EXPECT_TRUE(sheet.ok()) << sheet.outcome.message;
    return withFreshIds(sheet);
}

Handle(Geom_BSplineSurface) SplineOf(const Body& body) {
    return Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(faceAt(body, 0)));
}

double LargestGap(const Body& a, const Body& b) {
    BRepAdaptor_Surface sa(faceAt(a, 0)), sb(faceAt(b, 0));
    double worst = 0.0;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            worst = std::max(worst, sa.Value(i / 10.0, j / 10.0).Distance(sb.Value(i / 10.0, j / 10.0)));
    return worst;
}

TEST(KnotLines, AddTheLinesAskedForAndKeepTheShape) {
    struct Case {
        KnotLines lines;
        int polesU, polesV;
    };
    const Case cases[] = {
        {{4, 0, 0}, 7, 7},        // three lines each way
        {{1, 0, 0}, 4, 4},        // nothing
        {{0, 0.3, 0.6}, 5, 5},    // one line each way through the point
        {{-5, 0.3, 0.0}, 5, 4},   // v on the boundary: only the u line
        {{0, 1.0, 1.0}, 4, 4},    // the corner: nothing
        {{100, 0, 0}, 103, 103},  // the most spans
    };
    const BodyPtr patch = Patch();
    for (const Case& c : cases) {
        const OpResult r = insertKnotLines(*patch, c.lines);
        ASSERT_TRUE(r.ok()) << c.lines.spans << ": " << r.outcome.message;
        const auto s = SplineOf(*r.body);
        ASSERT_FALSE(s.IsNull());
        EXPECT_EQ(s->NbUPoles(), c.polesU) << c.lines.spans;
        EXPECT_EQ(s->NbVPoles(), c.polesV) << c.lines.spans;
        EXPECT_LT(LargestGap(*patch, *r.body), 1e-9);
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_EQ(r.body->faceId(0), patch->faceId(0));
    }
}

TEST(KnotLines, RefusesWhatCannotBeRefined) {
    const BodyPtr patch = Patch();
    EXPECT_EQ(insertKnotLines(*patch, {101, 0, 0}).outcome.code, Code::invalidArgument);
    EXPECT_EQ(insertKnotLines(*patch, {0, std::numeric_limits<double>::quiet_NaN(), 0}).outcome.code,
              Code::invalidArgument);
    EXPECT_EQ(insertKnotLines(*makeBody(TopoDS_Shape()), {2, 0, 0}).outcome.code, Code::invalidArgument);
}

TEST(KnotLines, APlaneFaceIsConvertedAndKeepsItsBoundary) {
    BRepBuilderAPI_MakePolygon square(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 2, 0), gp_Pnt(0, 2, 0),
                                      true);
    const OpResult sheet = sheetOfFace(BRepBuilderAPI_MakeFace(square.Wire(), true).Face());
    ASSERT_TRUE(sheet.ok());
    const OpResult r = insertKnotLines(*sheet.body, {3, 0, 0});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_FALSE(SplineOf(*r.body).IsNull());
    EXPECT_EQ(r.body->edgeCount(), 4);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shapeOf(*r.body), props);
    EXPECT_NEAR(props.Mass(), 8.0, 1e-9);
}

}  // namespace
}  // namespace tvk::test
