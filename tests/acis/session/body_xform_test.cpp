// Body transforms of entities: each lands the body where the program's transform
// says, keeps every face and edge id, and refuses what it cannot do with 0.
#include "modeling/acis/session/body_xform.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <functional>

#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

// A block from (1, 0, 1) to (3, 1, 2), numbered.
void GiveBlock(FakeBodyEntity* entity) {
    GEI_ReplaceBody(entity, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{{2, 0.5, 1.5}}, 2, 1, 1).body),
                    false);
}

bool HasVertexAt(const tvk::Body& body, const tvk::Point3& p) {
    for (int v = 0; v < body.vertexCount(); ++v) {
        const tvk::Point3 q = body.vertexPoint(v);
        if (std::abs(q.x - p.x) < 1e-7 && std::abs(q.y - p.y) < 1e-7 && std::abs(q.z - p.z) < 1e-7)
            return true;
    }
    return false;
}

int PlanarFaces(const tvk::Body& body) {
    int n = 0;
    for (int f = 0; f < body.faceCount(); ++f)
        n += BRepAdaptor_Surface(tvk::faceAt(body, f)).GetType() == GeomAbs_Plane ? 1 : 0;
    return n;
}

Matrix3D Diagonal(double x, double y, double z, int16_t kind) {
    Matrix3D m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    m.SetScalar(x);
    m.SetType(kind);
    return m;
}

TEST(BodyTransforms, BodiesLandWhereTheTransformSays) {
    Matrix3D rotationAboutZ;
    Matrix3D::AxisRotation(&rotationAboutZ, Pt3D(1, 0, 0), Pt3D(0, 0, 1), -90);  // +90 degrees, right-handed
    Matrix3D moveOnly = Diagonal(5, 5, 5, MATRIX3D_TRANSLATION);
    moveOnly.m[3][0] = 1;
    Matrix3D generalScale = Diagonal(2, 2, 2, MATRIX3D_GENERAL);
    generalScale.m[3][2] = 1;
    Matrix3D stretch = Diagonal(1, 1, 3, MATRIX3D_GENERAL);
    Matrix3D scaleAboutOrigin = Diagonal(2, 2, 2.0000005, MATRIX3D_SCALE);
    scaleAboutOrigin.SetOriginPoint(Pt3D(1, 0, 1));
    Matrix3D warp = Diagonal(2, 2, 2.00001, MATRIX3D_SCALE);
    Matrix3D mirrorKind = Diagonal(1, 1, -1, MATRIX3D_MIRROR);

    struct Case {
        const char* name;
        std::function<int16_t(FakeBodyEntity*)> apply;
        tvk::Point3 from, to;  // a vertex of the block and where it goes
        double zMin, zMax;     // the body's height after the transform
        int planes;            // planar faces left
    } cases[] = {
        {"translate",
         [](FakeBodyEntity* e) { return GEI_TranslateBody(e, Pt3D(1, 2, 3)); },
         {1, 0, 1},
         {2, 2, 4},
         4,
         5,
         6},
        {"rotate 90 about z through (1, 0, 0)",
         [](FakeBodyEntity* e) { return GEI_RotateBody(e, Pt3D(1, 0, 0), Pt3D(0, 0, 1), 90); },
         {3, 0, 1},
         {1, 2, 1},
         1,
         2,
         6},
        {"mirror in z = 0",
         [](FakeBodyEntity* e) { return GEI_MirrorBody(e, Pt3D(), Pt3D(0, 0, 1), nullptr); },
         {1, 0, 1},
         {1, 0, -1},
         -2,
         -1,
         6},
        {"zero normal takes the kind-8 matrix",
         [&](FakeBodyEntity* e) { return GEI_MirrorBody(e, Pt3D(), Pt3D(0, 0, 1e-5), &mirrorKind); },
         {1, 0, 1},
         {1, 0, -1},
         -2,
         -1,
         6},
        {"matrix rotation",
         [&](FakeBodyEntity* e) { return GEI_TransformEntityBody(e, rotationAboutZ); },
         {3, 0, 1},
         {1, 2, 1},
         1,
         2,
         6},
        {"kind 1 moves by the translation row alone",
         [&](FakeBodyEntity* e) { return GEI_TransformEntityBody(e, moveOnly); },
         {1, 0, 1},
         {2, 0, 1},
         1,
         2,
         6},
        {"a general matrix scales by 2",
         [&](FakeBodyEntity* e) { return GEI_TransformEntityBody(e, generalScale); },
         {1, 0, 1},
         {2, 0, 3},
         3,
         5,
         6},
        {"a general stretch",
         [&](FakeBodyEntity* e) { return GEI_TransformEntityBody(e, stretch); },
         {1, 0, 1},
         {1, 0, 3},
         3,
         6,
         0},
        {"diagonal (1, -1, 1) is a reflection",
         [&](FakeBodyEntity* e) { return GEI_TransformEntityBody(e, Diagonal(1, -1, 1, MATRIX3D_GENERAL)); },
         {3, 1, 2},
         {3, -1, 2},
         1,
         2,
         6},
        {"scale (2, 2, 2.0000005) is uniform",
         [&](FakeBodyEntity* e) { return GEI_ScaleBody(e, scaleAboutOrigin); },
         {3, 1, 2},
         {5, 2, 3},
         1,
         3,
         6},
        {"scale (2, 2, 2.00001) warps",
         [&](FakeBodyEntity* e) { return GEI_ScaleBody(e, warp); },
         {1, 0, 1},
         {2, 0, 2.00001},
         2.00001,
         4.00002,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GEI_ResetIdCounter();
        FakeBodyEntity solid(ENT_SOLID);
        GiveBlock(&solid);
        const tvk::BodyPtr before = solid.object.body;
        ASSERT_TRUE(HasVertexAt(*before, c.from));
        ASSERT_EQ(c.apply(&solid), 1);
        const tvk::Body& after = *solid.object.body;
        EXPECT_NE(&after, before.get());
        EXPECT_TRUE(tvk::isValid(after));
        EXPECT_TRUE(HasVertexAt(after, c.to));
        const tvk::Box3 box = tvk::boundingBox(after);
        EXPECT_NEAR(box.min.z, c.zMin, 1e-6);
        EXPECT_NEAR(box.max.z, c.zMax, 1e-6);
        EXPECT_EQ(PlanarFaces(after), c.planes);
        EXPECT_EQ(after.faceIds(), before->faceIds());
        EXPECT_EQ(after.edgeIds(), before->edgeIds());
    }
}

TEST(BodyTransforms, RefusalsAnswerZero) {
    FakeBodyEntity none(ENT_SOLID), solid(ENT_SOLID);
    GiveBlock(&solid);
    const tvk::BodyPtr before = solid.object.body;
    EXPECT_EQ(GEI_TranslateBody(&none, Pt3D(1, 0, 0)), 0);
    EXPECT_EQ(GEI_RotateBody(nullptr, Pt3D(), Pt3D(0, 0, 1), 90), 0);
    EXPECT_EQ(GEI_ScaleBody(&none, Matrix3D()), 0);
    EXPECT_EQ(GEI_TransformEntityBody(&none, Matrix3D()), 0);
    // A short normal without a matrix has nothing to apply.
    EXPECT_EQ(GEI_MirrorBody(&solid, Pt3D(), Pt3D(0, 0, 0), nullptr), 0);
    // A flat matrix and a zero factor cannot be followed (reported, body unchanged).
    EXPECT_EQ(GEI_TransformEntityBody(&solid, Diagonal(1, 1, 0, MATRIX3D_GENERAL)), 0);
    EXPECT_EQ(GEI_ScaleBody(&solid, Diagonal(1, 0, 1, MATRIX3D_SCALE)), 0);
    EXPECT_EQ(solid.object.body, before);
    KernelObject empty;
    EXPECT_EQ(GEI_TransformBody(&empty, Matrix3D()), 0);
    EXPECT_EQ(GEI_TranslateKernelEntity(nullptr, 1, 0, 0), 0);
}

TEST(BodyTransforms, SubEntitiesFollowTheirBody) {
    // A curve holding one edge of a body keeps naming that edge after the move.
    GEI_ResetIdCounter();
    FakeBodyEntity curve(ENT_ACURVE);
    GEI_ReplaceBody(&curve, KernelObject::OfEdge(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body, 5), false);
    const tvk::Id id = curve.object.body->edgeId(5);
    ASSERT_EQ(GEI_TranslateBody(&curve, Pt3D(0, 0, 10)), 1);
    EXPECT_EQ(curve.object.kind, tvk::TopoKind::edge);
    EXPECT_EQ(curve.object.body->edgeId(curve.object.index), id);

    KernelObject face = KernelObject::OfFace(curve.object.body, 2);
    const tvk::Id faceId = curve.object.body->faceId(2);
    ASSERT_EQ(GEI_TranslateKernelEntity(&face, 1, 0, 0), 1);
    EXPECT_EQ(face.body->faceId(face.index), faceId);
    EXPECT_NE(face.body, curve.object.body);
}

TEST(BodyTransforms, OwnerTransformIsTheBodysPlacement) {
    const tvk::BodyPtr unplaced = tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body;
    Matrix3D out = Diagonal(3, 3, 3, MATRIX3D_SCALE);
    EXPECT_EQ(GEI_GetOwnerTransform(KernelObject::OfFace(unplaced, 0), &out), 0);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(out.m[i][j], i == j ? 1.0 : 0.0);
    }
    Matrix3D untouched = Diagonal(3, 3, 3, MATRIX3D_SCALE);
    GEI_GetOwnerInverseTransform(KernelObject::OfFace(unplaced, 0), &untouched);
    EXPECT_EQ(untouched.m[0][0], 3.0);

    // A body placed by a move of (1, 2, 3).
    gp_Trsf move;
    move.SetTranslation(gp_Vec(1, 2, 3));
    const tvk::BodyPtr placed = tvk::makeBody(tvk::shapeOf(*unplaced).Moved(TopLoc_Location(move)));
    GEI_GetOwnerTransform(KernelObject::OfEdge(placed, 0), &out);
    EXPECT_EQ(out.m[3][0], 1.0);
    EXPECT_EQ(out.m[3][2], 3.0);
    GEI_GetOwnerInverseTransform(KernelObject::OfEdge(placed, 0), &untouched);
    EXPECT_NEAR(untouched.m[3][1], -2.0, 1e-12);
    EXPECT_NEAR(untouched.m[0][0], 1.0, 1e-12);
}

TEST(BodyTransforms, AxisReflections) {
    struct Case {
        double x, y, z;
        int16_t reflection;
    } cases[] = {{-1, 1, 1, 1},  {1, -1, 1, 1}, {1, 1, -1, 1},
                 {-1, -1, 1, 0}, {1, 1, 1, 0},  {-1, 1, 1.0000001, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GEI_IsAxisReflection(Diagonal(c.x, c.y, c.z, MATRIX3D_GENERAL)), c.reflection);
}

TEST(BodyTransforms, BusyIndicatorRestored) {
    AppSettingsScope app;
    FakeBodyEntity solid(ENT_SOLID);
    GiveBlock(&solid);
    for (uint8_t busy : {0, 1}) {
        globals->BusyIndicator = busy;
        EXPECT_EQ(GEI_TransformEntityBody(&solid, Diagonal(1, 1, 1, MATRIX3D_GENERAL)), 1);
        EXPECT_EQ(globals->BusyIndicator, busy);
    }
}

}  // namespace
}  // namespace torvex::test
