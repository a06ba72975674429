// Face and body questions on sheets of planes, cylinders, spheres, tori and
// B-spline faces, each moved off the origin: evaluation by fractions and by
// parameters against OpenCASCADE's own evaluation, the negated normal of a reversed
// face, curvatures (a plane's are 0, and only answered points are written), the
// earlier of equally near faces, the centre and axis of each kind in model space,
// the trimmed test of the first face, parameter lines by direction, and the face
// count.
#include "modeling/acis/surfaces/face_query.h"

#include <gtest/gtest.h>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/geometry/spline_convert.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

constexpr double kTol = 1e-9;

// Where every sheet is moved: turned 30 degrees about a slanted axis, then shifted.
tvk::Matrix34 Motion() {
    tvk::Matrix34 m = tvk::rotation({0, 0, 0}, {1, 2, 3}, 30.0);
    m.m[0][3] += 5;
    m.m[1][3] -= 2;
    m.m[2][3] += 7;
    return m;
}

tvk::BodyPtr Moved(const tvk::BodyPtr& body) {
    const tvk::OpResult r = tvk::transformRigid(*body, Motion());
    return r.ok() ? r.body : nullptr;
}

// A sheet of the first face of the solid whose surface is of the kind.
tvk::BodyPtr SheetOfKind(const tvk::BodyPtr& solid, tvk::geom::SurfaceKind kind) {
    for (int f = 0; solid && f < solid->faceCount(); ++f) {
        if (tvk::geom::faceSurfaceKind(*solid, f) == kind) {
            const tvk::OpResult s = tvk::sheetFromFace(*solid, f);
            return s.ok() ? s.body : nullptr;
        }
    }
    return nullptr;
}

struct KindCase {
    std::string name;
    tvk::BodyPtr sheet;  // moved
    int16_t code;        // GEI_GetFaceCenterAndAxis
};

std::vector<KindCase> Kinds() {
    using K = tvk::geom::SurfaceKind;
    const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{}, 4, 3, 2).body;
    const tvk::BodyPtr plane = SheetOfKind(block, K::plane);
    const tvk::BodyPtr spline = plane ? tvk::convertToSplines(*plane).body : nullptr;
    return {
        {"plane", Moved(plane), 1},
        {"cylinder",
         Moved(SheetOfKind(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 2, 2, 2, {1, 0, 0}).body, K::cone)),
         2},
        {"sphere", Moved(SheetOfKind(tvk::makeSphere({1, 2, 3}, 2).body, K::sphere)), 3},
        {"torus", Moved(SheetOfKind(tvk::makeTorus(tvk::Frame{}, 5, 1).body, K::torus)), 4},
        {"bspline", Moved(spline), 5},
    };
}

// OpenCASCADE's own point and face-side normal at (u, v) of the body's first face.
void Direct(const tvk::Body& body, double u, double v, gp_Pnt& p, gp_Vec& n) {
    const TopoDS_Face& f = tvk::faceAt(body, 0);
    BRepAdaptor_Surface s(f);
    gp_Vec du, dv;
    s.D1(u, v, p, du, dv);
    n = du.Crossed(dv).Normalized();
    if (f.Orientation() == TopAbs_REVERSED)
        n.Reverse();
}

void ExpectNear(const Pt3D& a, const gp_XYZ& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.X(), kTol) << what;
    EXPECT_NEAR(a.y, b.Y(), kTol) << what;
    EXPECT_NEAR(a.z, b.Z(), kTol) << what;
}

class FaceQueries : public ::testing::Test {
  protected:
    void SetUp() override { GEI_ResetIdCounter(); }
    FakeBodyEntity& Entity(const tvk::BodyPtr& body) {
        entities_.push_back(std::make_unique<FakeBodyEntity>(ENT_SOLID));
        EXPECT_EQ(GEI_ReplaceBody(entities_.back().get(), KernelObject::OfBody(body), false), 1);
        return *entities_.back();
    }
    RecordingAcisServices services_;
    AcisServicesScope scope_{&services_};
    std::vector<std::unique_ptr<FakeBodyEntity>> entities_;
};

TEST_F(FaceQueries, EvaluationByFractionsAndParametersMatchesTheKernelOnMovedSheets) {
    for (const KindCase& k : Kinds()) {
        ASSERT_TRUE(k.sheet) << k.name;
        FakeBodyEntity& e = Entity(k.sheet);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(tvk::faceAt(*k.sheet, 0), u0, u1, v0, v1);
        gp_Pnt p;
        gp_Vec n;
        Pt3D at, normal;
        // (0.5, 0.5) as fractions is the middle of the parameter box.
        ASSERT_EQ(GEI_EvalFaceAt(&e, 0.5, 0.5, &at, &normal, true), 1) << k.name;
        Direct(*k.sheet, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, n);
        ExpectNear(at, p.XYZ(), k.name + " fractions");
        ExpectNear(normal, n.XYZ(), k.name + " fractions normal");
        // The same numbers without the flag are surface parameters.
        ASSERT_EQ(GEI_EvalFaceAt(&e, 0.5, 0.5, &at, &normal, false), 1) << k.name;
        Direct(*k.sheet, 0.5, 0.5, p, n);
        ExpectNear(at, p.XYZ(), k.name + " parameters");
        ExpectNear(normal, n.XYZ(), k.name + " parameters normal");

        // The reversed sheet answers the same point with the normal negated.
        FakeBodyEntity& r = Entity(tvk::reverseBody(*k.sheet).body);
        Pt3D rat, rnormal;
        ASSERT_EQ(GEI_EvalFaceAt(&r, 0.5, 0.5, &rat, &rnormal, false), 1) << k.name;
        EXPECT_NEAR(Pt3D_Distance(rat, at), 0.0, kTol) << k.name;
        EXPECT_NEAR(rnormal.x, -normal.x, kTol) << k.name;
        EXPECT_NEAR(rnormal.y, -normal.y, kTol) << k.name;
        EXPECT_NEAR(rnormal.z, -normal.z, kTol) << k.name;
    }
    FakeBodyEntity none(ENT_SOLID);
    Pt3D at;
    EXPECT_EQ(GEI_EvalFaceAt(&none, 0.5, 0.5, &at, nullptr, true), 0);
}

TEST_F(FaceQueries, CurvaturesMatchTheKernelAndAPlaneIsFlat) {
    for (const KindCase& k : Kinds()) {
        FakeBodyEntity& e = Entity(k.sheet);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(tvk::faceAt(*k.sheet, 0), u0, u1, v0, v1);
        const double u = u0 + 0.3 * (u1 - u0), v = v0 + 0.6 * (v1 - v0);
        BRepAdaptor_Surface s(tvk::faceAt(*k.sheet, 0));
        BRepLProp_SLProps props(s, u, v, 2, 1e-9);
        ASSERT_TRUE(props.IsCurvatureDefined()) << k.name;
        double c1 = -1, c2 = -1;
        ASSERT_EQ(GEI_FaceCurvatureAt(&e, static_cast<int32_t>(e.object.body->faceId(0)), 0.3, 0.6, &c1, &c2),
                  1);
        EXPECT_EQ(GEI_FaceCurvatureAt(&e, 999999, 0.3, 0.6, &c1, &c2), 0);
        EXPECT_NEAR(c1, props.MaxCurvature(), kTol) << k.name;
        EXPECT_NEAR(c2, props.MinCurvature(), kTol) << k.name;

        // At points given both ways the same values, and the normal d2 x d1 on the
        // surface's normal line.
        const gp_Pnt p = props.Value();
        const Pt3D pts[2] = {Pt3D(p.X(), p.Y(), p.Z()), Pt3D(p.X(), p.Y(), p.Z())};
        const float fl[6] = {float(p.X()), float(p.Y()), float(p.Z()),
                             float(p.X()), float(p.Y()), float(p.Z())};
        double viaPts[4] = {9, 9, 9, 9}, viaFloats[4] = {9, 9, 9, 9};
        Pt3D normals[2];
        GEI_CurvatureAtPoints(&e, 2, viaPts, pts, nullptr, normals);
        GEI_CurvatureAtPoints(&e, 2, viaFloats, nullptr, fl, nullptr);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(viaPts[2 * i], props.MaxCurvature(), 1e-7) << k.name;
            EXPECT_NEAR(viaPts[2 * i + 1], props.MinCurvature(), 1e-7) << k.name;
            EXPECT_NEAR(viaFloats[2 * i], props.MaxCurvature(), 1e-4) << k.name;
            const gp_Dir sn = props.Normal();
            EXPECT_NEAR(std::fabs(normals[i].x * sn.X() + normals[i].y * sn.Y() + normals[i].z * sn.Z()), 1.0,
                        1e-7)
                << k.name;
        }
        if (k.code == 1) {
            EXPECT_EQ(viaPts[0], 0.0);
            EXPECT_EQ(viaPts[1], 0.0);
        }
    }
}

TEST_F(FaceQueries, CurvatureValuesAndTheNotAnsweredRule) {
    // Magnitudes above 1e12 come back as 0; everything else as it is.
    const struct {
        double in, out;
    } values[] = {{0.0, 0.0}, {0.5, 0.5}, {-2.0, -2.0}, {1e12, 1e12}, {2e12, 0.0}, {-3e13, 0.0}};
    for (const auto& c : values)
        EXPECT_EQ(GEI_CurvatureValue(c.in), c.out) << c.in;

    // A real curvature of exactly 0.1234 (a sphere of radius 1 / 0.1234) is an answer,
    // not "not yet done": a later face may not overwrite it. The body holds the sphere
    // first and a plane after it.
    const double radius = 1.0 / 0.1234;
    const tvk::BodyPtr sphere = tvk::makeSphere({0, 0, 0}, radius).body;
    const tvk::BodyPtr slab = tvk::makeBlock(tvk::Frame{{0, 0, 30}, {1, 0, 0}, {0, 1, 0}}, 1, 1, 1).body;
    ASSERT_TRUE(sphere && slab);
    const tvk::OpResult both = tvk::booleanOp(tvk::BooleanKind::unite, *sphere, {slab.get()});
    ASSERT_TRUE(both.ok());
    ASSERT_EQ(tvk::geom::faceSurfaceKind(*both.body, 0), tvk::geom::SurfaceKind::sphere);
    FakeBodyEntity& e = Entity(both.body);
    const Pt3D p(radius, 0, 0);
    double c[2] = {7, 7};
    GEI_CurvatureAtPoints(&e, 1, c, &p, nullptr, nullptr);
    EXPECT_NEAR(std::fabs(c[0]), 0.1234, 1e-9);
    EXPECT_NEAR(std::fabs(c[1]), 0.1234, 1e-9);

    // Nothing at all without points or without a body.
    double untouched[2] = {7, 7};
    GEI_CurvatureAtPoints(&e, 1, untouched, nullptr, nullptr, nullptr);
    FakeBodyEntity none(ENT_SOLID);
    GEI_CurvatureAtPoints(&none, 1, untouched, &p, nullptr, nullptr);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 7);
}

// At a sphere's poles the parametrisation degenerates; the curvatures there are the
// sphere's own, 1 / radius both, as anywhere else on it.
TEST_F(FaceQueries, CurvaturesAtASpheresPoles) {
    const double radius = 3.0;
    FakeBodyEntity& e = Entity(tvk::makeSphere({0, 0, 0}, radius).body);
    const int32_t id = static_cast<int32_t>(e.object.body->faceId(0));
    double side[2] = {9, 9};
    const Pt3D equator(radius, 0, 0);
    GEI_CurvatureAtPoints(&e, 1, side, &equator, nullptr, nullptr);
    ASSERT_NEAR(std::fabs(side[0]), 1.0 / radius, 1e-9);
    const struct {
        const char* name;
        Pt3D point;
        double vFraction;
    } poles[] = {{"north", {0, 0, radius}, 1.0}, {"south", {0, 0, -radius}, 0.0}};
    for (const auto& pole : poles) {
        SCOPED_TRACE(pole.name);
        double c[2] = {9, 9};
        Pt3D normal;
        GEI_CurvatureAtPoints(&e, 1, c, &pole.point, nullptr, &normal);
        EXPECT_NEAR(c[0], side[0], 1e-6);
        EXPECT_NEAR(c[1], side[1], 1e-6);
        EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-6);  // the normal runs along the axis there
        double first = 9, second = 9;
        ASSERT_EQ(GEI_FaceCurvatureAt(&e, id, 0.5, pole.vFraction, &first, &second), 1);
        EXPECT_NEAR(first, side[0], 1e-6);
        EXPECT_NEAR(second, side[1], 1e-6);
    }
}

TEST_F(FaceQueries, EquallyNearFacesAnswerTheEarlier) {
    // A point on the diagonal above a block's edge is equally near its top and side.
    FakeBodyEntity& e = Entity(tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body);
    const tvk::BodyPtr block = e.object.body;
    const Pt3D point(2, 0, 2);
    Pt3D closest, du, dv;
    int32_t faceId = -1;
    double u, v;
    ASSERT_EQ(GEI_ClosestPoint(&e, point, &closest, &u, &v, &faceId), 1);
    ExpectNear(closest, gp_XYZ(1, 0, 1), "closest");
    int earliest = -1;
    for (int f = 0; f < block->faceCount() && earliest < 0; ++f) {
        tvk::ClosestPoint c;
        if (tvk::closestPointOnFaces(*block, {2, 0, 2}, f, c).ok() &&
            std::fabs(c.distance - std::sqrt(2.0)) < 1e-9)
            earliest = f;
    }
    EXPECT_EQ(faceId, static_cast<int32_t>(block->faceId(earliest)));
    ASSERT_EQ(GEI_SurfaceDerivsAt(&e, point, &closest, &du, &dv), 1);
    ExpectNear(closest, gp_XYZ(1, 0, 1), "foot");
}

TEST_F(FaceQueries, CentreAndAxisPerKindInModelSpace) {
    for (const KindCase& k : Kinds()) {
        FakeBodyEntity& e = Entity(k.sheet);
        Pt3D point, axis;
        double n1 = 5, n2 = 5;
        int32_t count = 0;
        EXPECT_EQ(GEI_GetFaceCenterAndAxis(&e, -1, &point, &axis, &n1, &n2, &count), k.code) << k.name;
        EXPECT_EQ(count, 1) << k.name;
        EXPECT_EQ(n1, 0.0);
        EXPECT_EQ(n2, 0.0);
        if (k.code == 1) {
            // The middle of the parameter box on the moved plane, and its moved normal.
            double u0, u1, v0, v1;
            BRepTools::UVBounds(tvk::faceAt(*k.sheet, 0), u0, u1, v0, v1);
            gp_Pnt p;
            gp_Vec n;
            Direct(*k.sheet, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, n);
            ExpectNear(point, p.XYZ(), "plane point");
            ExpectNear(axis, n.XYZ(), "plane axis");
        }
        if (k.code == 3) {
            // The sphere's centre (1, 2, 3), moved.
            const tvk::Matrix34 m = Motion();
            const double c[3] = {1, 2, 3};
            gp_XYZ moved;
            for (int r = 0; r < 3; ++r)
                moved.SetCoord(r + 1, m.m[r][0] * c[0] + m.m[r][1] * c[1] + m.m[r][2] * c[2] + m.m[r][3]);
            ExpectNear(point, moved, "sphere centre");
        }
    }
    FakeBodyEntity none(ENT_SOLID);
    Pt3D point, axis;
    EXPECT_EQ(GEI_GetFaceCenterAndAxis(&none, -1, &point, &axis, nullptr, nullptr, nullptr), 0);
}

TEST_F(FaceQueries, TrimmedTestLooksAtTheFirstFace) {
    const tvk::BodyPtr block = tvk::makeBlock(tvk::Frame{}, 4, 4, 4).body;
    const tvk::BodyPtr square = SheetOfKind(block, tvk::geom::SurfaceKind::plane);
    // The same square with a hole through it.
    const tvk::BodyPtr pin = tvk::makeCylinderCone({0, 0, -10}, {0, 0, 10}, 0.5, 0.5, 0.5, {1, 0, 0}).body;
    const tvk::BodyPtr top = [&] {
        for (int f = 0; f < block->faceCount(); ++f) {
            tvk::Point3 p, n;
            double u0, u1, v0, v1;
            tvk::faceParamRange(*block, f, u0, u1, v0, v1);
            tvk::evalFace(*block, f, 0.5 * (u0 + u1), 0.5 * (v0 + v1), p, n);
            if (n.z > 0.5)
                return tvk::sheetFromFace(*block, f).body;
        }
        return tvk::BodyPtr();
    }();
    ASSERT_TRUE(square && pin && top);
    const tvk::OpResult holed = tvk::booleanOp(tvk::BooleanKind::subtract, *top, {pin.get()});
    ASSERT_TRUE(holed.ok());
    // Two untrimmed squares side by side in one sheet: two loops in the body, one in
    // its first face, so not trimmed.
    const tvk::OpResult two = tvk::booleanOp(tvk::BooleanKind::unite, *top, {Moved(top).get()});
    ASSERT_TRUE(two.ok());
    const struct {
        const char* name;
        tvk::BodyPtr body;
        int16_t trimmed;
        int32_t loops;
    } cases[] = {
        {"square patch", square, 0, 1},
        {"square with a hole", holed.body, 1, 2},
        {"two squares", two.body, 0, 1},
    };
    for (const auto& c : cases) {
        FakeBodyEntity& e = Entity(c.body);
        int32_t loops = -1;
        EXPECT_EQ(GEI_IsSurfaceTrimmed(&e, &loops), c.trimmed) << c.name;
        EXPECT_EQ(loops, c.loops) << c.name;
    }
    // A square's corners lie on its edges, its middle does not.
    double u0, u1, v0, v1;
    tvk::faceParamRange(*square, 0, u0, u1, v0, v1);
    EXPECT_EQ(GEI_PointOnFaceEdge(square, 0, u0, v1), 1);
    EXPECT_EQ(GEI_PointOnFaceEdge(square, 0, 0.5 * (u0 + u1), 0.5 * (v0 + v1)), 0);
    FakeBodyEntity none(ENT_SOLID);
    EXPECT_EQ(GEI_IsSurfaceTrimmed(&none, nullptr), 0);
}

TEST_F(FaceQueries, IsolinesByDirection) {
    const tvk::BodyPtr sheet = Kinds()[0].sheet;
    FakeBodyEntity& e = Entity(sheet);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(tvk::faceAt(*sheet, 0), u0, u1, v0, v1);
    BRepAdaptor_Surface s(tvk::faceAt(*sheet, 0));
    const struct {
        int16_t direction;
        int16_t result;
    } cases[] = {{1, 1}, {2, 1}, {-2, 1}, {-1, 1}, {3, 0}, {0, 0}};
    for (const auto& c : cases) {
        kelList out;
        EXPECT_EQ(GEI_MakeFaceIsoline(&e, -1, c.direction, 0.25, &out), c.result) << c.direction;
        EXPECT_EQ(out.GetCount(), c.result) << c.direction;
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(out.GetAt(i)));
            ASSERT_NE(curve, nullptr);
            // Direction 1 lies at v of fraction 0.25 and runs along u; 2 the other way.
            const bool alongU = std::abs(c.direction) == 1;
            const gp_Pnt a = alongU ? s.Value(u0, v0 + 0.25 * (v1 - v0)) : s.Value(u0 + 0.25 * (u1 - u0), v0);
            const gp_Pnt b = alongU ? s.Value(u1, v0 + 0.25 * (v1 - v0)) : s.Value(u0 + 0.25 * (u1 - u0), v1);
            Pt3D start, end;
            ASSERT_EQ(curve->Evaluate(1, 0.0, &start, nullptr), 1);
            ASSERT_EQ(curve->Evaluate(1, 1.0, &end, nullptr), 1);
            const double d1 = Pt3D_Distance(start, Pt3D(a.X(), a.Y(), a.Z())) +
                              Pt3D_Distance(end, Pt3D(b.X(), b.Y(), b.Z()));
            const double d2 = Pt3D_Distance(start, Pt3D(b.X(), b.Y(), b.Z())) +
                              Pt3D_Distance(end, Pt3D(a.X(), a.Y(), a.Z()));
            EXPECT_LT(std::min(d1, d2), 1e-6) << c.direction;
            delete curve;
        }
    }
}

TEST_F(FaceQueries, FaceEdgeNeighbourAndFaceCount) {
    FakeBodyEntity& e = Entity(tvk::makeBlock(tvk::Frame{}, 2, 2, 2).body);
    const tvk::BodyPtr block = e.object.body;
    const int32_t face = static_cast<int32_t>(block->faceId(0));
    int32_t edge = -1, other = -1;
    ASSERT_EQ(GEI_GetFaceEdgeNeighbour(&e, face, &edge, &other), 1);
    const int firstEdge = block->faceEdges(0).front();
    EXPECT_EQ(edge, static_cast<int32_t>(block->edgeId(firstEdge)));
    std::vector<int> across = block->edgeFaces(firstEdge);
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(other, static_cast<int32_t>(block->faceId(across[0] == 0 ? across[1] : across[0])));
    // A cylinder's side: its first edge is a rim, never the hidden seam, shared with a cap.
    FakeBodyEntity& c = Entity(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}).body);
    const tvk::BodyPtr cyl = c.object.body;
    for (int f = 0; f < cyl->faceCount(); ++f) {
        if (tvk::geom::faceSurfaceKind(*cyl, f) != tvk::geom::SurfaceKind::cone)
            continue;
        ASSERT_EQ(GEI_GetFaceEdgeNeighbour(&c, static_cast<int32_t>(cyl->faceId(f)), &edge, &other), 1);
        EXPECT_NE(other, static_cast<int32_t>(cyl->faceId(f)));
        EXPECT_EQ(tvk::geom::faceSurfaceKind(*cyl, cyl->findFace(other)), tvk::geom::SurfaceKind::plane);
    }
    // A lone sheet's edge has one face: 0, with the edge still handed out.
    FakeBodyEntity& s = Entity(tvk::sheetFromFace(*block, 0).body);
    const tvk::BodyPtr sheet = s.object.body;
    EXPECT_EQ(GEI_GetFaceEdgeNeighbour(&s, static_cast<int32_t>(sheet->faceId(0)), &edge, &other), 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(GEI_GetFaceEdgeNeighbour(&e, 999999, &edge, &other), 0);
    EXPECT_EQ(edge, 0);

    int32_t count = -1;
    EXPECT_EQ(GEI_CountFaces(&e, &count), 1);
    EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace torvex::test
