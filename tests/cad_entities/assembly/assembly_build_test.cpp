// The assembly builder on real bodies under the program's wiring: blocks,
// cylinders, spheres and a block with a hole feature placed by Mate, Align,
// Connection and Insert, measured with the kernel's box, distance and mass
// queries; the copy follows either parent, goes with either, and a parent
// edit that loses a referenced face fails the rebuild with the last body kept.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/features/holes.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/cad_entities/assembly/assembly.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "platform/kernel/bodies/query.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-6;

class AssemblyBuild : public ProgramDocFixture {
  protected:
    template <typename T>
    T* Add(T* entity) {
        entity->Flags().layer = document->layers->GetCurrentIndex();
        entity->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(entity));
        return entity;
    }

    // The face of the solid nearest the point, with its surface parameters there.
    struct Face {
        int32_t id = -1;
        double u = 0, v = 0;
    };
    static Face FaceAt(const SolidClass* solid, const Pt3D& p) {
        Face f;
        Pt3D closest;
        EXPECT_NE(Solid_ClosestPoint(solid, p, &closest, &f.u, &f.v, &f.id), 0);
        return f;
    }

    // An assembly of A against B, built and in the model; null when it was not built.
    SolidClass* Assemble(SolidClass* a, SolidClass* b, int16_t kind, Face fa, Face fb, double offset = 0.0) {
        auto* assembly = new AssemblyClass();
        AssemblyClass::SetKind(*assembly, kind);
        AssemblyClass::SetFirstRef(*assembly, fa.id, fa.u, fa.v);
        AssemblyClass::SetSecondRef(*assembly, fb.id, fb.u, fb.v);
        AssemblyClass::SetOffset(*assembly, offset);
        link_Add(a, assembly, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
        link_Add(Solid_GetRootSolid(b, true), assembly, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
        Add(assembly);
        if (assembly->Update() == 0 || !assembly->Body())
            return nullptr;
        return assembly;
    }

    static tvk::Box3 Box(const SolidClass* s) { return tvk::boundingBox(*s->Body()); }
    static double Volume(const SolidClass* s) {
        double v = -1;
        EXPECT_TRUE(tvk::preciseVolume(*s->Body(), v).ok());
        return v;
    }
    static double Gap(const SolidClass* a, const SolidClass* b) {
        tvk::DistanceResult d;
        EXPECT_TRUE(tvk::distance(*a->Body(), *b->Body(), d).ok());
        return d.distance;
    }
    static Pt3D Centroid(SolidClass* s) { return Solid_GetCentroid(s); }
};

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A 2-unit cube A at x = 10 and a 30 x 30 x 1 slab B under it: the moving
// face of A (found by a point on it) mated onto B's top face (z = 1).
struct MateCase {
    const char* name;
    Pt3D onA;           // a point of A's face
    double offset;      // along B's top normal (+Z)
    double zMin, zMax;  // where A's copy ends
    bool xKept;         // A's x extent stays 9..11 (only shifted)
    double gap;         // the kernel's distance between the copy and B
};

class MateCases : public AssemblyBuild, public ::testing::WithParamInterface<MateCase> {};

TEST_P(MateCases, LaysTheFaceOnTheFixedFaceAtTheOffset) {
    const MateCase& c = GetParam();
    SolidClass* a = Add(new BlockClass(Pt3D(10, 0, 0), 2, 2, 2));
    SolidClass* b = Add(new BlockClass(Pt3D(0, 0, 0), 30, 30, 1));
    SolidClass* m = Assemble(a, b, ASSEMBLY_MATE, FaceAt(a, c.onA), FaceAt(b, Pt3D(0.5, 0.5, 1)), c.offset);
    ASSERT_NE(m, nullptr) << c.name;
    const tvk::Box3 box = Box(m);
    EXPECT_NEAR(box.min.z, c.zMin, kTol) << c.name;
    EXPECT_NEAR(box.max.z, c.zMax, kTol) << c.name;
    if (c.xKept) {
        EXPECT_NEAR(box.min.x, 9, kTol) << c.name;
        EXPECT_NEAR(box.max.x, 11, kTol) << c.name;
    }
    EXPECT_NEAR(Volume(m), 8, kTol) << c.name;
    EXPECT_NEAR(Gap(m, b), c.gap, 1e-5) << c.name;
    EXPECT_EQ(m->Body()->faceIds(), a->Body()->faceIds()) << "the copy keeps the moving solid's ids";
}

INSTANTIATE_TEST_SUITE_P(
    Mate, MateCases,
    ::testing::Values(MateCase{"facing already, gap 2", {10, 0, 0}, 2.0, 3, 5, true, 2.0},
                      MateCase{"facing already, overlap 1", {10, 0, 0}, -1.0, 0, 2, true, 0.0},
                      MateCase{"top onto top, turned over", {10, 0, 2}, 0.0, 1, 3, false, 0.0},
                      MateCase{"side onto top, gap 0.5", {11, 0, 1}, 0.5, 1.5, 3.5, false, 0.5}),
    [](const ::testing::TestParamInfo<MateCase>& param) { return "Case" + std::to_string(param.index); });

// Align planes: faces that face the same way already are not turned; others
// turn until they do, and end in the fixed face's plane.
TEST_F(AssemblyBuild, AlignPlanesTurnsOnlyFacesThatDoNotYetFaceTheSameWay) {
    SolidClass* a = Add(new BlockClass(Pt3D(10, 0, 0), 2, 2, 2));
    SolidClass* b = Add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 1));
    const Face top = FaceAt(b, Pt3D(0.5, 0.5, 1));
    SolidClass* same = Assemble(a, b, ASSEMBLY_PLANE_ALIGN, FaceAt(a, Pt3D(10, 0, 2)), top);
    ASSERT_NE(same, nullptr);
    tvk::Box3 box = Box(same);
    EXPECT_NEAR(box.min.z, -1, kTol);
    EXPECT_NEAR(box.max.z, 1, kTol);
    EXPECT_NEAR(box.min.x, 9, kTol);
    EXPECT_NEAR(box.max.x, 11, kTol);
    // A's +X side turned up: its top now lies in B's top plane.
    SolidClass* side = Assemble(a, b, ASSEMBLY_PLANE_ALIGN, FaceAt(a, Pt3D(11, 0, 1)), top);
    ASSERT_NE(side, nullptr);
    box = Box(side);
    EXPECT_NEAR(box.max.z, 1, kTol);
    EXPECT_NEAR(box.min.z, -1, kTol);
    Pt3D point, normal;
    const Face turned = FaceAt(a, Pt3D(11, 0, 1));
    ASSERT_NE(GEI_EvalFaceByIdAt(side, turned.id, turned.u, turned.v, &point, &normal), 0);
    normal.Normalize();
    ExpectNear(normal, Pt3D(0, 0, 1));
}

// Align axes pointing opposite ways end coaxial without a half turn: the
// copy keeps its height range; a tilted axis is turned onto the fixed one.
TEST_F(AssemblyBuild, AlignAxesEndCoaxialWithoutAHalfTurn) {
    SolidClass* a = Add(new CylinderClass(Pt3D(10, 3, 0), 1, 1, 3));
    SolidClass* b = Add(new CylinderClass(Pt3D(0, 0, 0), 2, 2, 4));
    Matrix3D flip;
    Matrix3D::AxisRotation(&flip, Pt3D(0, 0, 2), Pt3D(1, 0, 0), 180);
    b->Transform(2, flip);
    const Face sideA = FaceAt(a, Pt3D(11, 3, 1.5)), sideB = FaceAt(b, Pt3D(2, 0, 2));
    Pt3D ca, axisA, cb, axisB;
    ASSERT_EQ(GEI_GetFaceCenterAndAxis(a, sideA.id, &ca, &axisA, nullptr, nullptr, nullptr), 2);
    ASSERT_EQ(GEI_GetFaceCenterAndAxis(b, sideB.id, &cb, &axisB, nullptr, nullptr, nullptr), 2);
    ASSERT_LT(axisA * axisB, 0) << "the two axes point opposite ways";
    SolidClass* aligned = Assemble(a, b, ASSEMBLY_AXIS_ALIGN, sideA, sideB);
    ASSERT_NE(aligned, nullptr);
    tvk::Box3 box = Box(aligned);
    EXPECT_NEAR(box.min.z, 0, kTol);
    EXPECT_NEAR(box.max.z, 3, kTol);
    EXPECT_NEAR((box.min.x + box.max.x) / 2, 0, kTol);
    EXPECT_NEAR((box.min.y + box.max.y) / 2, 0, kTol);
    // A lying along X is stood up on B's axis.
    SolidClass* lying = Add(new CylinderClass(Pt3D(10, 3, 0), 1, 1, 3));
    Matrix3D down;
    Matrix3D::AxisRotation(&down, Pt3D(10, 3, 0), Pt3D(0, 1, 0), 90);
    lying->Transform(2, down);
    const Face sideL = FaceAt(lying, Centroid(lying) + Pt3D(0, 1, 0));
    SolidClass* stood = Assemble(lying, b, ASSEMBLY_AXIS_ALIGN, sideL, sideB);
    ASSERT_NE(stood, nullptr);
    box = Box(stood);
    EXPECT_NEAR(box.max.z - box.min.z, 3, kTol);
    EXPECT_NEAR(box.max.x - box.min.x, 2, kTol);
    EXPECT_NEAR((box.min.x + box.max.x) / 2, 0, kTol);
}

// Align centres only translates: the copy's sphere keeps the axis of its
// parameterisation, which a turn would carry along.
TEST_F(AssemblyBuild, AlignCentresOnlyTranslates) {
    SolidClass* a = Add(new SphereClass(Pt3D(10, 0, 0), 1));
    Matrix3D tilt;
    Matrix3D::AxisRotation(&tilt, Pt3D(10, 0, 0), Pt3D(1, 0, 0), 90);
    a->Transform(2, tilt);
    SolidClass* b = Add(new SphereClass(Pt3D(0, 0, 5), 2));
    const Face fa = FaceAt(a, Pt3D(11, 0, 0)), fb = FaceAt(b, Pt3D(2, 0, 5));
    Pt3D ca, axisA, cc, axisC;
    ASSERT_EQ(GEI_GetFaceCenterAndAxis(a, fa.id, &ca, &axisA, nullptr, nullptr, nullptr), 3);
    SolidClass* centred = Assemble(a, b, ASSEMBLY_CENTER_ALIGN, fa, fb);
    ASSERT_NE(centred, nullptr);
    ASSERT_EQ(GEI_GetFaceCenterAndAxis(centred, fa.id, &cc, &axisC, nullptr, nullptr, nullptr), 3);
    ExpectNear(cc, Pt3D(0, 0, 5));
    ExpectNear(axisC, axisA);
    EXPECT_NEAR(Volume(centred), 4.0 / 3.0 * kPi, 1e-4);
}

// The edge of the solid whose display curve is a circle centred at the point.
int32_t CircleEdgeAt(SolidClass* solid, const Pt3D& centre) {
    solid->Tessellate(1, 0, 0);
    for (const auto& curve : solid->EdgeCurves())
        if (const auto* circle = dynamic_cast<const CircleClass*>(curve.get());
            circle != nullptr && Pt3D_Distance(circle->GetCenter(), centre) < 1e-6)
            return curve->EdgeId();
    return 0;
}

// A straight edge of the solid through both points (either way round), and
// the curve parameter of the first.
int32_t LineEdgeThrough(SolidClass* solid, const Pt3D& p, const Pt3D& q, double* tAtP) {
    solid->Tessellate(1, 0, 0);
    for (const auto& curve : solid->EdgeCurves()) {
        Pt3D s, e;
        if (curve->Evaluate(1, 0.0, &s, nullptr) == 0 || curve->Evaluate(1, 1.0, &e, nullptr) == 0)
            continue;
        if (Pt3D_Distance(s, p) < 1e-6 && Pt3D_Distance(e, q) < 1e-6) {
            *tAtP = 0;
            return curve->EdgeId();
        }
        if (Pt3D_Distance(s, q) < 1e-6 && Pt3D_Distance(e, p) < 1e-6) {
            *tAtP = 1;
            return curve->EdgeId();
        }
    }
    return 0;
}

// A Connection at a circle's centre follows the circle as the fixed cylinder
// grows; one at t = 0.25 of an edge follows t as the edge is lengthened.
TEST_F(AssemblyBuild, ConnectionPointsFollowTheirCircleAndTheirEdgeParameter) {
    SolidClass* pin = Add(new CylinderClass(Pt3D(10, 0, 0), 0.5, 0.5, 2));
    auto* base = Add(new CylinderClass(Pt3D(0, 0, 0), 2, 2, 3));
    const int32_t pinFoot = CircleEdgeAt(pin, Pt3D(10, 0, 0));
    const int32_t baseTop = CircleEdgeAt(base, Pt3D(0, 0, 3));
    ASSERT_NE(pinFoot, 0);
    ASSERT_NE(baseTop, 0);
    auto* joined = new AssemblyClass();
    AssemblyClass::SetKind(*joined, ASSEMBLY_CONNECTION);
    AssemblyClass::SetRefMode(*joined, ASSEMBLY_REF_POINTS);
    AssemblyClass::SetFirstRef(*joined, pinFoot, 0.5, 0.5);
    AssemblyClass::SetSecondRef(*joined, baseTop, 0.5, 0.5);
    link_Add(pin, joined, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
    link_Add(Solid_GetRootSolid(base, true), joined, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
    Add(joined);
    ASSERT_EQ(joined->Update(), 1);
    EXPECT_NEAR(Box(joined).min.z, 3, kTol);
    ExpectNear(Centroid(joined), Pt3D(0, 0, 4));
    // The base grows taller and wider: the circle's centre rises to z = 5.
    base->data.D1 = base->data.D3 = 3;
    base->data.D4 = 5;
    ASSERT_EQ(base->Update(), 1);
    ASSERT_TRUE(link_RegenerateDirty(0));
    ASSERT_EQ(joined->Update(), 1);
    ExpectNear(Centroid(joined), Pt3D(0, 0, 6));

    // The ball's centre joined to t = 0.25 of the block's top front edge.
    SolidClass* ball = Add(new SphereClass(Pt3D(10, 10, 0), 1));
    SolidClass* block = Add(new BlockClass(Pt3D(0, 10, 0), 4, 2, 1));
    double tAtLeft = 0;
    const int32_t edge = LineEdgeThrough(block, Pt3D(-2, 9, 1), Pt3D(2, 9, 1), &tAtLeft);
    ASSERT_NE(edge, 0);
    auto* onEdge = new AssemblyClass();
    AssemblyClass::SetKind(*onEdge, ASSEMBLY_CONNECTION);
    AssemblyClass::SetRefMode(*onEdge, ASSEMBLY_REF_POINTS);
    AssemblyClass::SetFirstRef(*onEdge, FaceAt(ball, Pt3D(11, 10, 0)).id, 0.0, 1.0);
    AssemblyClass::SetSecondRef(*onEdge, edge, 0.25, 0.0);
    link_Add(ball, onEdge, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
    link_Add(Solid_GetRootSolid(block, true), onEdge, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
    Add(onEdge);
    ASSERT_EQ(onEdge->Update(), 1);
    const double x = tAtLeft == 0 ? -1 : 1;  // a quarter of the way along from the edge's start
    ExpectNear(Centroid(onEdge), Pt3D(x, 9, 1), 1e-5);
    block->data.D1 = 8;
    ASSERT_EQ(block->Update(), 1);
    ASSERT_TRUE(link_RegenerateDirty(0));
    ASSERT_EQ(onEdge->Update(), 1);
    ExpectNear(Centroid(onEdge), Pt3D(2 * x, 9, 1), 1e-5);
}

// A block with a hole feature of radius 1 through it; the pin of radius 1
// put into the hole and seated 2 deep below the block's top face.
struct HoledBlock {
    SolidClass* block = nullptr;
    HoleClass* hole = nullptr;
};

TEST_F(AssemblyBuild, InsertPutsThePinIntoTheHoleAndSeatsItAtTheOffset) {
    HoledBlock h;
    h.block = Add(new BlockClass(Pt3D(0, 0, 0), 6, 6, 3));
    h.hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
    h.hole->SetDiameter(2.0, false);
    link_Add(h.block, h.hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
    auto* at = Add(new PointClass(Pt3D(0, 0, 3)));
    link_Add(at, h.hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
    Add(h.hole);
    ASSERT_EQ(h.hole->Update(), 1);
    SolidClass* pin = Add(new CylinderClass(Pt3D(10, 4, 0), 1, 1, 5));

    auto* inserted = new AssemblyClass();
    AssemblyClass::SetKind(*inserted, ASSEMBLY_INSERT);
    const Face pinFoot = FaceAt(pin, Pt3D(10, 4, 0)), top = FaceAt(h.hole, Pt3D(2, 2, 3));
    AssemblyClass::SetFirstRef(*inserted, pinFoot.id, pinFoot.u, pinFoot.v);
    AssemblyClass::SetSecondRef(*inserted, top.id, top.u, top.v);
    AssemblyClass::SetOffset(*inserted, -2);
    inserted->data.D6 = FaceAt(pin, Pt3D(11, 4, 2)).id;
    inserted->data.D7 = FaceAt(h.hole, Pt3D(1, 0, 1.5)).id;
    link_Add(pin, inserted, LINK_ASSEMBLY, 0, LINK_STATE_HISTORY);
    link_Add(Solid_GetRootSolid(h.hole, true), inserted, LINK_ASSEMBLY, 0, LINK_STATE_NORMAL);
    Add(inserted);
    ASSERT_EQ(inserted->Update(), 1);
    const tvk::Box3 box = Box(inserted);
    EXPECT_NEAR(box.min.z, 1, kTol);
    EXPECT_NEAR(box.max.z, 6, kTol);
    EXPECT_NEAR((box.min.x + box.max.x) / 2, 0, kTol);
    EXPECT_NEAR((box.min.y + box.max.y) / 2, 0, kTol);
    EXPECT_NEAR(Volume(inserted), 5 * kPi, 1e-4);
    // The stored references are untouched by the build.
    int32_t id = 0;
    double p1 = 0, p2 = 0;
    AssemblyClass::GetFirstRef(*inserted, &id, &p1, &p2);
    EXPECT_EQ(id, pinFoot.id);
    EXPECT_EQ(p1, pinFoot.u);
    EXPECT_EQ(p2, pinFoot.v);

    // Suppressing the hole takes the hole's face away: the rebuild fails and
    // the assembly keeps the very body it had.
    const tvk::BodyPtr kept = inserted->Body();
    h.hole->SuppressState() = SOLID_SUPPRESSED;
    ASSERT_EQ(h.hole->Update(), 1);
    link_RegenerateDirty(0);
    EXPECT_EQ(inserted->Update(), 0);
    EXPECT_EQ(inserted->SuppressState(), SOLID_FAILED);
    EXPECT_EQ(inserted->Body(), kept);
}

// Moving the fixed solid or resizing the moving one rebuilds the copy;
// deleting either takes the assembly with it.
TEST_F(AssemblyBuild, TheCopyFollowsBothParentsAndGoesWithEither) {
    for (bool deleteFixed : {true, false}) {
        SolidClass* a = Add(new BlockClass(Pt3D(10, 0, 0), 2, 2, 2));
        SolidClass* b = Add(new BlockClass(Pt3D(0, 0, 0), 4, 4, 1));
        SolidClass* m =
            Assemble(a, b, ASSEMBLY_MATE, FaceAt(a, Pt3D(10, 0, 0)), FaceAt(b, Pt3D(0.5, 0.5, 1)), 1);
        ASSERT_NE(m, nullptr);
        Matrix3D up;
        up.Translate(0, 0, 4);
        up.SetType(MATRIX3D_TRANSLATION);
        b->Transform(2, up);
        link_RegenerateDirty(0);
        ASSERT_EQ(m->Update(), 1);
        EXPECT_NEAR(Box(m).min.z, 6, kTol) << "B's top at 5 plus the offset";
        a->data.D3 = 3;
        ASSERT_EQ(a->Update(), 1);
        link_RegenerateDirty(0);
        ASSERT_EQ(m->Update(), 1);
        EXPECT_NEAR(Volume(m), 12, kTol);
        EXPECT_NEAR(Box(m).max.z, 9, kTol);

        SolidClass* gone = deleteFixed ? b : a;
        gone->Flags().SetDeleteState(ENT_DELETED);
        link_DeleteLinked(gone, 0, 0);
        EXPECT_EQ(m->Flags().DeleteState(), ENT_DELETED) << (deleteFixed ? "fixed" : "moving");
    }
}

// Kinds outside 1..6 build nothing and succeed, so a solid without a body fails.
TEST_F(AssemblyBuild, AKindOutsideTheTableChangesNothing) {
    AssemblyClass none;
    AssemblyClass::SetKind(none, 9);
    EXPECT_EQ(Solid_BuildAssembly(none), 1);
    EXPECT_FALSE(none.Body());
    AssemblyClass::SetKind(none, ASSEMBLY_MATE);
    EXPECT_EQ(Solid_BuildAssembly(none), 0) << "no parents";
}

}  // namespace
}  // namespace torvex::test
