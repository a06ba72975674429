// Curves on entity bodies through their GEI entries: tools imprinted by their kind (a
// curve on the body, one off it, a plane, a solid, a text), a body split into one sheet
// per face, directional imprints by method, imprints handed to a target, projections onto
// a face and by closest points, the section curves of two entities and of a plane tagged
// with their faces, and the meeting curve of two extruded curves. Whole faces keep their
// ids, the pieces of a divided face share its id; failures and stops are told apart and
// leave the target's body as it was.
#include "modeling/acis/surfaces/imprint.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <cmath>

#include <algorithm>
#include <set>

#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/features/stitch.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/cover.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom_fit.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

class FakePlane : public FakeBodyEntity, public KernelPlaneSurface {
  public:
    FakePlane(Pt3D p, Pt3D n) : FakeBodyEntity(ENT_SURF), point(p), normal(n) {}
    uint8_t SurfaceSubtype() const override { return GEI_PLANE_SURFACE; }
    bool SurfacePlane(Pt3D* p, Pt3D* n) const override {
        *p = point;
        *n = normal;
        return true;
    }
    Pt3D point, normal;
};

// The curves of a list, deleted with it.
struct Curves {
    ~Curves() {
        for (int32_t i = 0; i < list.GetCount(); ++i)
            delete static_cast<EntData*>(list.GetAt(i));
    }
    kelList list;
};

class Imprints : public CurveEdgesTest {
  protected:
    void SetUp() override {
        CurveEdgesTest::SetUp();
        Give(&block_, Box({0, 0, 0}, {10, 10, 10}));
    }
    void TearDown() override {
        GEI_InstallInterrupt({});
        GEI_BeginKernelOperation();  // forgets a stop a case left behind
        CurveEdgesTest::TearDown();
    }
    static tvk::BodyPtr Box(Pt3D lo, Pt3D hi) {
        return tvk::makeBody(BRepPrimAPI_MakeBox(gp_Pnt(lo.x, lo.y, lo.z), gp_Pnt(hi.x, hi.y, hi.z)).Shape());
    }
    // The body given to the entity with fresh ids.
    static void Give(EntData* e, const tvk::BodyPtr& body) {
        ASSERT_EQ(GEI_ReplaceBody(e, KernelObject::OfBody(body), true), 1);
    }
    static tvk::BodyPtr BodyOf(const EntData* e) { return GEI_GetBody(e).body; }
    static bool Valid(const tvk::Body& b) { return BRepCheck_Analyzer(tvk::shapeOf(b)).IsValid(); }
    // The id of the block's face whose centre is nearest the point.
    tvk::Id FaceIdNear(const Pt3D& p) const {
        const tvk::BodyPtr b = BodyOf(&block_);
        Pt3D foot;
        int32_t id = -1;
        EXPECT_EQ(GEI_ClosestPointOnBody(b, p, &foot, nullptr, nullptr, &id), 1);
        return id;
    }
    // The faces carrying the id or one derived from it (the pieces of a divided face).
    static int Count(const tvk::Body& b, tvk::Id id) {
        return static_cast<int>(std::count_if(b.faceIds().begin(), b.faceIds().end(),
                                              [&](tvk::Id f) { return GEI_BaseId(f) == id; }));
    }

    FakeBodyEntity block_{ENT_SOLID};
};

TEST_F(Imprints, EachKindOfToolImprintsByItsOwnWay) {
    const Pt3D a(3, 0, 10), b(3, 10, 10);  // across the top
    const Pt3D c(3, 0, 15), d(3, 10, 15);  // 5 above it
    const Pt3D e(50, 0, 0), f(60, 0, 0);   // far away
    LineClass onTop(&a, &b), above(&c, &d), far(&e, &f);
    FakeBodyEntity slab(ENT_SOLID), text(ENT_TEXT), emptySolid(ENT_SOLID);
    Give(&slab, Box({-1, -1, 4}, {11, 11, 6}));
    FakePlane plane({0, 0, 5}, {0, 0, 1});
    const tvk::Id top = FaceIdNear({5, 5, 10});
    struct Case {
        const char* name;
        EntData* tool;
        ImprintOutcome outcome;
        int faces;     // of the imprinted body
        int topCount;  // faces carrying the top's id
    } cases[] = {
        {"a curve lying on the top", &onTop, ImprintOutcome::succeeded, 7, 2},
        {"a curve 5 off, projected onto the body", &above, ImprintOutcome::succeeded, 7, 2},
        {"a plane through the middle, as a disk", &plane, ImprintOutcome::succeeded, 10, 1},
        {"a solid slab crossing the sides", &slab, ImprintOutcome::succeeded, 14, 1},
        {"a text imprints nothing", &text, ImprintOutcome::unsupported, 6, 1},
        {"a solid without a body", &emptySolid, ImprintOutcome::failed, 6, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tvk::BodyPtr body = BodyOf(&block_);
        const tvk::BodyPtr before = body;
        EXPECT_EQ(GEI_ImprintTool(k.tool, &body, &block_), k.outcome);
        ASSERT_TRUE(body);
        EXPECT_TRUE(Valid(*body));
        EXPECT_EQ(body->faceCount(), k.faces);
        EXPECT_EQ(Count(*body, top), k.topCount);
        if (k.outcome != ImprintOutcome::succeeded) {
            EXPECT_EQ(body, before);
        }
    }
    // The curve far from the body: its projection misses, a failure that keeps the body.
    tvk::BodyPtr body = BodyOf(&block_);
    EXPECT_EQ(GEI_ImprintCurve(&far, &body, &block_), ImprintOutcome::failed);
    EXPECT_EQ(body, BodyOf(&block_));
    EXPECT_EQ(GEI_ImprintCurve(&far, &body, nullptr), ImprintOutcome::succeeded);  // no target: nothing to do
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(Imprints, ASplitGivesOneSheetPerFaceOrNothingWithOneMessage) {
    const Pt3D a(3, 0, 10), b(3, 10, 10), c(7, 0, 10), d(7, 10, 10);
    LineClass first(&a, &b), second(&c, &d);
    std::vector<tvk::BodyPtr> sheets;
    ASSERT_EQ(GEI_SplitByTools(&block_, {&first, &second}, &sheets), 1);
    ASSERT_EQ(sheets.size(), 8u);
    std::set<tvk::Id> ids;
    for (const tvk::BodyPtr& s : sheets) {
        EXPECT_EQ(s->faceCount(), 1);
        EXPECT_TRUE(Valid(*s));
        ids.insert(s->faceId(0));
    }
    EXPECT_EQ(ids.size(), 8u);                   // fresh ids, one each
    EXPECT_EQ(BodyOf(&block_)->faceCount(), 6);  // the target is not changed
    EXPECT_EQ(Reports(), 0u);

    // A flat spline sheet and a line lying across it from edge to edge: two sheets.
    {
        auto flat = [](double u, double v, tvk::Point3* p) {
            *p = tvk::Point3{u, v, 0.0};
            return true;
        };
        const tvk::OpResult fitted = tvk::geom::fitSurfaceFunction(flat, -20, 20, -20, 20, 1e-4);
        ASSERT_TRUE(fitted.ok()) << fitted.outcome.message;
        FakeBodyEntity sheet(ENT_ASURF);
        Give(&sheet, fitted.body);
        const Pt3D from(-10, -20, 0), to(10, 20, 0);
        LineClass across(&from, &to);
        std::vector<tvk::BodyPtr> halves;
        ASSERT_EQ(GEI_SplitByTools(&sheet, {&across}, &halves), 1);
        EXPECT_EQ(halves.size(), 2u);
        for (const tvk::BodyPtr& h : halves)
            EXPECT_TRUE(Valid(*h));
        EXPECT_EQ(Reports(), 0u);
    }

    FakeBodyEntity text(ENT_TEXT), bare(ENT_ASURF);
    struct Case {
        const char* name;
        const EntData* target;
        std::vector<EntData*> tools;
        size_t reports;
    } refused[] = {
        {"no tools", &block_, {}, 0},
        {"a target without a body", &bare, {&first}, 0},
        {"a text among the tools", &block_, {&first, &text}, 1},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(k.name);
        sheets.clear();
        const size_t before = Reports();
        EXPECT_EQ(GEI_SplitByTools(k.target, k.tools, &sheets), 0);
        EXPECT_TRUE(sheets.empty());
        EXPECT_EQ(Reports() - before, k.reports);
    }

    // Escape held down while a slab is imprinted: 0, no message, no sheets.
    FakeBodyEntity slab(ENT_SOLID);
    Give(&slab, Box({-1, -1, 4}, {11, 11, 6}));
    GEI_InstallInterrupt([] { return true; });
    sheets.clear();
    const size_t before = Reports();
    EXPECT_EQ(GEI_SplitByTools(&block_, {&slab}, &sheets), 0);
    EXPECT_TRUE(sheets.empty());
    EXPECT_EQ(Reports(), before);
    EXPECT_TRUE(GEI_KernelStopped());
}

TEST_F(Imprints, ADirectedImprintByMethodOrTheUnchangedBody) {
    const Pt3D a(5, -5, 20), b(5, 15, 20);
    LineClass above(&a, &b);
    const tvk::Id top = FaceIdNear({5, 5, 10}), side = FaceIdNear({0, 5, 5});
    struct Case {
        const char* name;
        Pt3D direction;
        int32_t face;
        int method;
        ImprintOutcome outcome;
        int faces;
    } cases[] = {
        {"projected down onto the top only",
         {0, 0, -1},
         -1,
         GEI_IMPRINT_PROJECT,
         ImprintOutcome::succeeded,
         7},
        {"the outside sweep's trace on the top",
         {0, 0, -2},
         -1,
         GEI_IMPRINT_OUTSIDE_SWEEP,
         ImprintOutcome::succeeded,
         7},
        {"to the top face by its id", {0, 0, -1}, top, GEI_IMPRINT_TO_FACE, ImprintOutcome::succeeded, 7},
        {"to a side face the curve never reaches",
         {0, 0, -1},
         side,
         GEI_IMPRINT_TO_FACE,
         ImprintOutcome::failed,
         6},
        {"an unknown method", {0, 0, -1}, -1, 4, ImprintOutcome::unsupported, 6},
        {"upwards, away from the body", {0, 0, 1}, -1, GEI_IMPRINT_PROJECT, ImprintOutcome::failed, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const DirectedImprint d = GEI_Imprint(&block_, &above, k.direction, k.face, k.method);
        EXPECT_EQ(d.outcome, k.outcome);
        ASSERT_TRUE(d.body);
        EXPECT_TRUE(Valid(*d.body));
        EXPECT_EQ(d.body->faceCount(), k.faces);
        if (k.outcome == ImprintOutcome::succeeded) {
            EXPECT_EQ(Count(*d.body, top), 2);  // both halves of the top keep its id
        } else {
            EXPECT_EQ(d.body, BodyOf(&block_));
        }
    }
}

TEST_F(Imprints, ImprintedEntitiesReachTheTargetOnlyWhenEveryImprintWorked) {
    const Pt3D a(5, -5, 20), b(5, 15, 20), c(50, 0, 20), d(60, 0, 20);
    LineClass above(&a, &b), far(&c, &d);
    FakeBodyEntity text(ENT_TEXT), target(ENT_SOLID);
    const tvk::Id top = FaceIdNear({5, 5, 10});
    kelList tools;
    tools.Add(&above);
    tools.Add(&text);  // imprints nothing, and is no failure among other tools
    ASSERT_EQ(GEI_ImprintEntities(&block_, &target, {0, 0, -3}, GEI_IMPRINT_PROJECT, -1, &tools), 1);
    const tvk::BodyPtr made = BodyOf(&target);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->faceCount(), 7);
    EXPECT_EQ(Count(*made, top), 2);

    // A curve that misses: reported once, the target keeps the body it had.
    kelList missing;
    missing.Add(&far);
    const size_t before = Reports();
    EXPECT_EQ(GEI_ImprintEntities(&block_, &target, {0, 0, -3}, GEI_IMPRINT_PROJECT, -1, &missing), 0);
    EXPECT_EQ(BodyOf(&target), made);
    EXPECT_EQ(Reports(), before + 1);

    // No curves: a plain copy of the source's body; no source body: 0.
    kelList none;
    ASSERT_EQ(GEI_ImprintEntities(&block_, &target, {0, 0, -3}, GEI_IMPRINT_PROJECT, -1, &none), 1);
    EXPECT_EQ(BodyOf(&target)->faceCount(), 6);
    FakeBodyEntity bare(ENT_SOLID);
    EXPECT_EQ(GEI_ImprintEntities(&bare, &target, {0, 0, -3}, GEI_IMPRINT_PROJECT, -1, &none), 0);
}

TEST_F(Imprints, CurvesProjectedOntoAFaceAndByClosestPoints) {
    const Pt3D a(2, 2, 15), b(8, 8, 15);
    LineClass above(&a, &b);
    EntData* out = nullptr;
    ASSERT_EQ(GEI_ProjectCurveToFace(&above, &block_, FaceIdNear({5, 5, 10}), &out), 1);
    ASSERT_NE(out, nullptr);
    Pt3D p;
    for (double t : {0.0, 0.5, 1.0}) {
        ASSERT_EQ(GEI_EvalCurveAt(out, t, &p, nullptr), 1);
        EXPECT_NEAR(p.z, 10, 1e-6);
    }
    delete out;
    struct Case {
        const char* name;
        int32_t face;
    } misses[] = {{"a face id the body does not have", 987654}, {"a face the curve does not reach", -1}};
    const Pt3D c(50, 50, 15), d(60, 60, 15);
    LineClass far(&c, &d);
    for (const Case& k : misses) {
        SCOPED_TRACE(k.name);
        out = reinterpret_cast<EntData*>(1);
        EXPECT_EQ(GEI_ProjectCurveToFace(k.face == -1 ? &far : &above, &block_, k.face, &out), 0);
        EXPECT_EQ(out, nullptr);
    }

    ASSERT_EQ(GEI_ProjectCurveByPoints(&above, &block_, &out), 1);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(dynamic_cast<BSplClass*>(out), nullptr);
    ASSERT_EQ(GEI_EvalCurveAt(out, 0.5, &p, nullptr), 1);
    EXPECT_NEAR(p.z, 10, 1e-3);
    delete out;
    FakeBodyEntity bare(ENT_SOLID);
    EXPECT_EQ(GEI_ProjectCurveByPoints(&above, &bare, &out), 0);
}

TEST_F(Imprints, SectionCurvesCarryTheIdsOfTheFacesTheyLieOn) {
    // A block sliced through its middle: a closed chain of four lines, one per side.
    Curves slice;
    ASSERT_EQ(GEI_PlanarSlice(&block_, {5, 5, 5}, {0, 0, 2}, &slice.list), 1);
    ASSERT_EQ(slice.list.GetCount(), 4);
    std::set<tvk::Id> tagged;
    for (int32_t i = 0; i < 4; ++i) {
        auto* curve = static_cast<CurveClass*>(slice.list.GetAt(i));
        ASSERT_NE(dynamic_cast<LineClass*>(curve), nullptr);
        EXPECT_EQ(curve->EdgeId(), curve->FirstFaceId());
        tagged.insert(curve->FirstFaceId());
    }
    EXPECT_EQ(tagged, (std::set<tvk::Id>{FaceIdNear({0, 5, 5}), FaceIdNear({10, 5, 5}), FaceIdNear({5, 0, 5}),
                                         FaceIdNear({5, 10, 5})}));

    FakeBodyEntity slab(ENT_SOLID), bare(ENT_SOLID);
    Give(&slab, Box({-5, -5, 4}, {15, 15, 6}));
    FakePlane plane({5, 5, 5}, {0, 0, 1});
    FakePlane farPlane({0, 0, 500}, {0, 0, 1});
    struct Case {
        const char* name;
        EntData* a;
        EntData* b;
        int curves;
    } cases[] = {
        {"a block and a slab through it: two loops", &block_, &slab, 8},
        {"a block and a bodiless plane: the disk's slice", &block_, &plane, 4},
        {"an entity with itself", &block_, &block_, 0},
        {"a solid without a body", &bare, &slab, 0},
        {"a plane far above: no curves", &block_, &farPlane, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curves met;
        EXPECT_EQ(GEI_IntersectEntities(k.a, k.b, &met.list), k.curves);
        EXPECT_EQ(met.list.GetCount(), k.curves);
        for (int32_t i = 0; i < met.list.GetCount(); ++i)
            EXPECT_GT(static_cast<CurveClass*>(met.list.GetAt(i))->FirstFaceId(), 0);
    }
    // The disk of a bodiless plane has radius 20: inside a block of side 100 it reaches
    // no face.
    FakeBodyEntity big(ENT_SOLID);
    Give(&big, Box({-50, -50, 0}, {50, 50, 10}));
    FakePlane centred({0, 0, 5}, {0, 0, 1});
    Curves inside;
    EXPECT_EQ(GEI_IntersectEntities(&big, &centred, &inside.list), 0);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(Imprints, TwoCurvesExtrudedMeetAlongOneCurve) {
    // A line along x on the ground swept up, and a line along y at height 4 swept across:
    // the walls meet in the vertical line x = 3, y = 0 from z = 0 to z = 4.
    const Pt3D a0(0, 0, 0), a1(10, 0, 0), b0(3, -5, 0), b1(3, 5, 0);
    LineClass first(&a0, &a1), second(&b0, &b1);
    // The second line raised above the first wall and swept along x: a flat sheet that
    // passes over the wall.
    const Pt3D c0(3, -5, 20), c1(3, 5, 20);
    LineClass high(&c0, &c1);
    struct Case {
        const char* name;
        EntData* a;
        EntData* b;
        Pt3D va, vb;
        bool met;
    } cases[] = {
        {"walls crossing", &first, &second, {0, 0, 4}, {0, 0, 10}, true},
        {"a sheet passing over the wall", &first, &high, {0, 0, 4}, {20, 0, 0}, false},
        {"a zero vector", &first, &second, {0, 0, 0}, {0, 0, 10}, false},
        {"no second curve", &first, nullptr, {0, 0, 4}, {0, 0, 10}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EntData* curve = reinterpret_cast<EntData*>(1);
        EXPECT_EQ(GEI_IntersectExtrudedCurves(k.a, k.b, k.va, k.vb, 0.01, &curve), k.met ? 1 : 0);
        if (!k.met) {
            EXPECT_EQ(curve, nullptr);
            continue;
        }
        ASSERT_NE(curve, nullptr);
        Pt3D s, e;
        GEI_EvalCurveAt(curve, 0, &s, nullptr);
        GEI_EvalCurveAt(curve, 1, &e, nullptr);
        delete curve;
        EXPECT_NEAR(s.x, 3, 1e-6);
        EXPECT_NEAR(s.y, 0, 1e-6);
        EXPECT_NEAR(e.x, 3, 1e-6);
        EXPECT_NEAR(e.y, 0, 1e-6);
        EXPECT_NEAR(std::min(s.z, e.z), 0, 1e-6);
        EXPECT_NEAR(std::max(s.z, e.z), 4, 1e-6);
    }
    EXPECT_EQ(GEI_IntersectExtrudedCurves(&first, &second, {0, 0, 4}, {0, 0, 10}, 0.01, nullptr), 0);
}

// A sheet of copies of the block's faces at the positions (x-, x+, y-, y+, z-, z+).
tvk::BodyPtr BlockShell(std::initializer_list<int> faces) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 10)).Shape();
    const tvk::BodyPtr block = tvk::makeBody(box);
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (int f : faces)
        builder.Add(shell, tvk::faceAt(*block, f));
    return tvk::makeBody(BRepBuilderAPI_Copy(shell).Shape());
}

double Volume(const EntData* e) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(tvk::shapeOf(*GEI_GetBody(e).body), props);
    return props.Mass();
}

TEST_F(Imprints, BooleansOfEntitiesGiveTheResultOrLeaveItAlone) {
    FakeBodyEntity overlapping(ENT_SOLID), apart(ENT_SOLID), text(ENT_TEXT), result(ENT_SOLID);
    Give(&overlapping, Box({5, 0, 0}, {15, 10, 10}));
    Give(&apart, Box({50, 0, 0}, {60, 10, 10}));
    Give(&result, Box({0, 0, 0}, {1, 1, 1}));
    struct Case {
        const char* name;
        EntData* tool;
        int16_t operation;
        int16_t answer;
        double volume;  // of the result entity afterwards
    } cases[] = {
        {"unite", &overlapping, 0, 1, 1500},
        {"subtract", &overlapping, 1, 1, 500},
        {"intersect", &overlapping, 2, 1, 500},
        {"solids apart intersected: no faces", &apart, 2, 0, 1},
        {"an unknown operation", &overlapping, 3, 0, 1},
        {"a negative operation", &overlapping, -1, 0, 1},
        {"a text as the tool", &text, 0, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Give(&result, Box({0, 0, 0}, {1, 1, 1}));
        const tvk::BodyPtr before = BodyOf(&result);
        EXPECT_EQ(GEI_BooleanEntities(&block_, k.tool, k.operation, &result), k.answer);
        EXPECT_NEAR(Volume(&result), k.volume, 1e-6);
        if (k.answer == 0) {
            EXPECT_EQ(BodyOf(&result), before);
        } else {
            EXPECT_TRUE(Valid(*BodyOf(&result)));
        }
    }
    EXPECT_EQ(GEI_BooleanEntities(&block_, &overlapping, 0, nullptr), 0);
    EXPECT_EQ(BodyOf(&block_)->faceCount(), 6);  // the operands never change
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(Imprints, StitchedSurfacesAnswerClosedOpenOrNothing) {
    FakeBodyEntity lower(ENT_ASURF), upper(ENT_ASURF), side(ENT_ASURF), bare(ENT_ASURF), target(ENT_ASURF);
    Give(&lower, BlockShell({0, 2, 4}));
    Give(&upper, BlockShell({1, 3, 5}));
    Give(&side, BlockShell({1}));
    struct Case {
        const char* name;
        std::vector<EntData*> entities;
        int16_t answer;
    } cases[] = {
        {"two sheets closing a volume", {&lower, &upper}, 2},
        {"two sheets meeting along an edge", {&lower, &side}, 1},
        {"an entity without a body", {&lower, &bare}, 0},
        {"no entities", {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GEI_DropBody(&target);
        kelList list;
        for (EntData* e : k.entities)
            list.Add(e);
        EXPECT_EQ(GEI_StitchEntities(&list, &target), k.answer);
        EXPECT_EQ(static_cast<bool>(BodyOf(&target)), k.answer != 0);
        if (k.answer != 0) {
            EXPECT_TRUE(Valid(*BodyOf(&target)));
        }
    }
}

TEST_F(Imprints, ASkinBetweenTwoCurvesIsImprintedOnACopyOfTheTargetsBody) {
    // Two lines above and below the block, across it: the skin between them cuts the
    // block's top, bottom and two sides.
    const Pt3D a(5, -5, 15), b(5, 15, 15), c(5, -5, -5), d(5, 15, -5);
    LineClass high(&a, &b), low(&c, &d);
    const tvk::BodyPtr before = BodyOf(&block_);
    const tvk::Id top = FaceIdNear({5, 5, 10});
    ASSERT_EQ(GEI_ImprintCurveSkin(&block_, &high, &low), 1);
    const tvk::BodyPtr after = BodyOf(&block_);
    ASSERT_NE(after, before);
    EXPECT_TRUE(Valid(*after));
    EXPECT_EQ(after->faceCount(), 10);
    EXPECT_EQ(Count(*after, top), 2);
    EXPECT_EQ(before->faceCount(), 6);  // the old body is a body of its own, untouched

    // Curves the skin of which misses the block: 0, the body kept.
    const Pt3D e(50, -5, 15), f(50, 15, 15), g(50, -5, -5), h(50, 15, -5);
    LineClass farHigh(&e, &f), farLow(&g, &h);
    EXPECT_EQ(GEI_ImprintCurveSkin(&block_, &farHigh, &farLow), 1);  // meets nothing: nothing to split
    EXPECT_EQ(BodyOf(&block_)->faceCount(), 10);
    FakeBodyEntity text(ENT_TEXT);
    EXPECT_EQ(GEI_ImprintCurveSkin(&block_, &high, &text), 0);

    // Imprinting curves can be skipped.
    kelList curves;
    curves.Add(&high);
    FakeBodyEntity target(ENT_SOLID);
    EXPECT_EQ(GEI_ImprintCurves(&block_, &target, {0, 0, -1}, 1, &curves), 0);
    EXPECT_FALSE(BodyOf(&target));
    EXPECT_EQ(GEI_ImprintCurves(&block_, &target, {0, 0, -1}, 0, &curves), 1);
    EXPECT_TRUE(BodyOf(&target));
}

// A strip along a curve on a square sheet at z = 0: flat beside the curve, standing up
// from it, from an edge of the sheet by its id, on either side; refused (the target as
// it was) for no body, no edge, no width, and an edge that crosses itself (reported).
TEST_F(Imprints, AStripAlongACurveRunsBesideItAtItsAngle) {
    FakeBodyEntity sheet(ENT_ASURF);
    Give(&sheet, tvk::makeBody(
                     BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Face()));
    const tvk::BodyPtr sheetBody = BodyOf(&sheet);
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass edge(&a, &b);
    // The id of the sheet's edge along y = 0.
    int32_t edgeId = -1;
    for (tvk::Id id : sheetBody->edgeIds()) {
        Pt3D mid;
        if (GEI_PointOnEdgeAt(&sheet, id, 0.5, &mid) == 1 && std::fabs(mid.x - 5) < 1e-9 &&
            std::fabs(mid.y) < 1e-9)
            edgeId = id;
    }
    ASSERT_NE(edgeId, -1);
    auto box = [](const tvk::Body& body) {
        Bnd_Box b;
        BRepBndLib::Add(tvk::shapeOf(body), b);
        double x0, y0, z0, x1, y1, z1;
        b.Get(x0, y0, z0, x1, y1, z1);
        return std::array<double, 6>{x0, y0, z0, x1, y1, z1};
    };
    struct Case {
        const char* name;
        EntData* base;
        double width, angle, side;
        std::array<double, 6> box;  // the strip's box: low x, y, z, high x, y, z
    };
    const double t = 1e-3;
    const Case cases[] = {
        {"flat, beside the curve", &edge, 2, 0, 0, {0, -2, 0, 10, 0, 0}},
        {"standing up", &edge, 2, 90, 0, {0, 0, 0, 10, 0, 2}},
        {"on the other side", &edge, 3, 0, 1.7, {0, 0, 0, 10, 3, 0}},
        {"from the sheet's edge", nullptr, 2, 0, 0, {0, -2, 0, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBodyEntity target(ENT_ASURF);
        ASSERT_EQ(GEI_SkinStripAlongCurve(&sheet, c.base, edgeId, c.width, c.angle, c.side, &target), 1);
        const tvk::BodyPtr strip = BodyOf(&target);
        ASSERT_TRUE(strip);
        EXPECT_TRUE(Valid(*strip));
        EXPECT_EQ(strip->faceCount(), 1);
        GProp_GProps area;
        BRepGProp::SurfaceProperties(tvk::shapeOf(*strip), area);
        EXPECT_NEAR(area.Mass(), 10 * c.width, 1e-3);
        const std::array<double, 6> got = box(*strip);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(got[static_cast<size_t>(k)], c.box[static_cast<size_t>(k)], t) << k;
        EXPECT_EQ(BodyOf(&sheet), sheetBody);  // the surface keeps its body
    }
    EXPECT_EQ(Reports(), 0u);

    // Refusals: the target keeps what it held, nothing is reported.
    FakeBodyEntity target(ENT_ASURF);
    ASSERT_EQ(GEI_SkinStripAlongCurve(&sheet, &edge, edgeId, 1, 0, 0, &target), 1);
    const tvk::BodyPtr held = BodyOf(&target);
    FakeBodyEntity bodiless(ENT_ASURF);
    EXPECT_EQ(GEI_SkinStripAlongCurve(&bodiless, &edge, edgeId, 2, 0, 0, &target), 0);
    EXPECT_EQ(GEI_SkinStripAlongCurve(&sheet, nullptr, 999999, 2, 0, 0, &target), 0);
    EXPECT_EQ(GEI_SkinStripAlongCurve(&sheet, &edge, edgeId, 0, 0, 0, &target), 0);
    EXPECT_EQ(GEI_SkinStripAlongCurve(&sheet, &edge, edgeId, std::nan(""), 0, 0, &target), 0);
    EXPECT_EQ(BodyOf(&target), held);
    EXPECT_EQ(Reports(), 0u);

    // An elliptic arc about the end of its long axis (curvature radius 1 there): moved
    // 1.5 outwards its edge is smooth, moved 1.5 inwards it loops over itself.
    EllipseClass arc(Pt3D(0, 5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 4.0, 0.5, -60.0, 60.0, 2);
    ASSERT_EQ(GEI_SkinStripAlongCurve(&sheet, &arc, -1, 1.5, 0, 0, &target), 1);
    const tvk::BodyPtr outward = BodyOf(&target);
    EXPECT_GT(box(*outward)[3], 4 + 1.5 - t);
    EXPECT_EQ(GEI_SkinStripAlongCurve(&sheet, &arc, -1, 1.5, 0, 1, &target), 0);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(BodyOf(&target), outward);
}

TEST_F(Imprints, BodiesExplodeIntoOneSheetPerFaceAndATorusThroughSplineData) {
    std::vector<tvk::BodyPtr> sheets;
    ASSERT_EQ(GEI_ExplodeToSheets(&block_, &sheets), 1);
    ASSERT_EQ(sheets.size(), 6u);
    std::set<tvk::Id> ids;
    for (const tvk::BodyPtr& s : sheets) {
        EXPECT_EQ(s->faceCount(), 1);
        EXPECT_TRUE(Valid(*s));
        ids.insert(s->faceId(0));
    }
    EXPECT_EQ(ids.size(), 6u);
    for (tvk::Id id : BodyOf(&block_)->faceIds())
        EXPECT_EQ(ids.count(id), 0u);  // fresh ids, not the block's

    FakeBodyEntity torus(ENT_SOLID);
    torus.SetSubType(GEI_TORUS_FIRST);
    Give(&torus, tvk::makeTorus(tvk::Frame{}, 5, 1).body);
    sheets.clear();
    ASSERT_EQ(GEI_ExplodeToSheets(&torus, &sheets), 1);
    // Every one of the four faces of its spline form becomes a sheet: four
    // different quarters that together cover the torus, 4 pi^2 R r (within what
    // the spline form and the measure keep of it).
    ASSERT_EQ(sheets.size(), 4u);
    double total = 0.0;
    std::set<std::array<long, 6>> quarters;
    for (const tvk::BodyPtr& s : sheets) {
        EXPECT_EQ(s->faceCount(), 1);
        EXPECT_TRUE(Valid(*s));
        tvk::geom::SurfaceSplineRecord r;
        EXPECT_TRUE(tvk::geom::faceSplineData(*s, 0, r).ok());
        EXPECT_TRUE(r.rationalU || r.rationalV);  // the torus's own rational net
        double area = 0.0;
        EXPECT_TRUE(tvk::area(*s, area).ok());
        total += area;
        Bnd_Box b;
        BRepBndLib::Add(tvk::shapeOf(*s), b);
        double c[6];
        b.Get(c[0], c[1], c[2], c[3], c[4], c[5]);
        std::array<long, 6> rounded;
        for (int k = 0; k < 6; ++k)
            rounded[static_cast<size_t>(k)] = std::lround(c[k] * 10);
        quarters.insert(rounded);
    }
    EXPECT_EQ(quarters.size(), 4u) << "the same face made twice";
    EXPECT_NEAR(total, 4 * M_PI * M_PI * 5 * 1, 0.01 * total);
    // A body whose closed faces do not divide into four is refused.
    sheets.clear();
    EXPECT_EQ(GEI_ExplodeTorusSheets(BodyOf(&block_), &sheets), 0);
    EXPECT_TRUE(sheets.empty());
    FakeBodyEntity bare(ENT_SOLID);
    EXPECT_EQ(GEI_ExplodeToSheets(&bare, &sheets), 0);
}

TEST_F(Imprints, AProjectedCurveFeatureGetsTheNewEdgesOfItsImprint) {
    const Pt3D a(5, -5, 20), b(5, 15, 20);
    LineClass above(&a, &b);
    const tvk::Id top = FaceIdNear({5, 5, 10});
    struct Case {
        const char* name;
        Pt3D direction;
        int32_t face;
        int method;
        int16_t answer;
        size_t curves;
        bool spline;
    } cases[] = {
        {"projected down: the line across the top", {0, 0, -1}, -1, GEI_IMPRINT_PROJECT, 1, 1, false},
        {"onto the top face by its id", {0, 0, -1}, top, GEI_IMPRINT_TO_FACE, 1, 1, false},
        {"no direction: the closest points' B-spline", {0, 0, 0}, -1, GEI_IMPRINT_PROJECT, 1, 1, true},
        {"upwards: nothing to imprint", {0, 0, 1}, -1, GEI_IMPRINT_PROJECT, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<EntData*> out;
        EXPECT_EQ(GEI_ProjectCurveOnEntity(&above, &block_, k.direction, k.face, k.method, &out), k.answer);
        ASSERT_EQ(out.size(), k.curves);
        for (EntData* c : out) {
            EXPECT_EQ(dynamic_cast<BSplClass*>(c) != nullptr, k.spline);
            Pt3D p;
            ASSERT_EQ(GEI_EvalCurveAt(c, 0.5, &p, nullptr), 1);
            EXPECT_NEAR(p.z, 10, 1e-3);
            EXPECT_NEAR(p.x, 5, 1e-6);
            delete c;
        }
    }
    EXPECT_EQ(BodyOf(&block_)->faceCount(), 6);  // the target keeps its body
    FakeBodyEntity bare(ENT_SOLID);
    std::vector<EntData*> out;
    EXPECT_EQ(GEI_ProjectCurveOnEntity(&above, &bare, {0, 0, -1}, -1, GEI_IMPRINT_PROJECT, &out), 0);
}

}  // namespace
}  // namespace torvex::test
