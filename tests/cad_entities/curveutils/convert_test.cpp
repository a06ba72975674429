// Projections keeping B-spline kinds, simplification, NURBS-held kernel curves,
// joins of smooth neighbours and fairing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/curveutils/curve_convert.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_project.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class ConvertTest : public CurveUtilFixture {};

TEST_F(ConvertTest, ProjectListKeepsBSplineKinds) {
    const Pt3D poles[5] = {{0, 0, 0}, {1, 2, 1}, {2, -1, 2}, {4, 0, 1}, {5, 2, 0}};
    auto* controlled = Keep(new BSplClass(poles, 5, BSPL_CONTROL_POINTS));
    ASSERT_EQ(controlled->Update(), 1);
    controlled->SetEdgeId(42);
    controlled->Flags().layer = 3;
    BSplClass* through = Spline({{0, 0, 1}, {1, 1, 2}, {2, 0, 3}});
    auto* point = Keep(new PointClass(Pt3D(1, 1, 5)));
    kelList in = ListOf({controlled, through, point}), out;
    // The plane is tilted, so no B-spline is parallel to it.
    EXPECT_EQ(curve_ProjectListToPlane(&in, &out, Pt3D(0, 0, -1), Pt3D(0, 0.2, 1), 0), 1);
    ASSERT_EQ(out.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        Keep(At(out, i));
    EXPECT_EQ(At(out, 0)->Type(), ENT_BSPL);
    EXPECT_EQ(At(out, 0)->IsSubType(), BSPL_CONTROL_POINTS);
    EXPECT_EQ(static_cast<CurveClass*>(At(out, 0))->EdgeId(), 42);
    EXPECT_EQ(At(out, 0)->GetLayer(), 3);
    EXPECT_EQ(At(out, 1)->IsSubType(), BSPL_THROUGH_POINTS);
    EXPECT_EQ(At(out, 2)->Type(), ENT_POINT);
    // Every projected point lies in the plane.
    const Pt3D n = Pt3D_Unit(Pt3D(0, 0.2, 1));
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < At(out, i)->NumDefPts(); ++k)
            EXPECT_NEAR((At(out, i)->RefPts(k) - Pt3D(0, 0, -1)) * n, 0.0, 1e-9);
    }
    // A refit of def points as a kind.
    BSplClass* refit =
        Keep(curve_RefitAsBSpline(Line({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), BSPL_THROUGH_POINTS));
    ASSERT_NE(refit, nullptr);
    EXPECT_EQ(refit->PointCount(), 3);
}

TEST_F(ConvertTest, Simplify) {
    EntData* made = nullptr;
    EXPECT_EQ(curve_Simplify(Line({{0, 0, 0}, {1, 0, 0}}), &made, 1e-4), 0);
    EXPECT_EQ(made, nullptr);
    BSplClass* straight = Spline({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
    straight->Pen().SetColor(Color8(1, 2, 3));
    straight->Flags().layer = 5;
    ASSERT_EQ(curve_Simplify(straight, &made, 1e-4), 1);
    Keep(made);
    ASSERT_EQ(made->Type(), ENT_LINE);
    ExpectNearPt(made->RefPts(1), Pt3D(2, 2, 0), 1e-9);
    EXPECT_EQ(made->Pen().GetColor(), Color8(1, 2, 3));
    EXPECT_EQ(made->GetLayer(), 5);
    // Samples of a circle through a B-spline: a circle within 0.001.
    std::vector<Pt3D> ring;
    for (int i = 0; i <= 24; ++i)
        ring.emplace_back(2 * std::cos(M_PI * i / 24), 2 * std::sin(M_PI * i / 24), 0);
    BSplClass* half = nullptr;
    ASSERT_EQ(BSplClass::FromPoints(ring.data(), 25, BSPL_THROUGH_POINTS, &half), 1);
    Keep(half);
    ASSERT_EQ(curve_Simplify(half, &made, 0.001), 1);
    Keep(made);
    ASSERT_EQ(made->Type(), ENT_CIRCLE);
    EXPECT_NEAR(static_cast<CircleClass*>(made)->GetRadius(), 2.0, 1e-3);
    EXPECT_EQ(curve_Simplify(Spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 3, 0}}), &made, 1e-4), 0);
}

TEST_F(ConvertTest, MakeNurbs) {
    const Pt3D poles[4] = {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}};
    auto* kernel = Keep(new ACurveClass(poles, 4, ACURVE_THROUGH_POINTS));
    LineClass* line = Line({{0, 0, 0}, {1, 0, 0}});
    kelList list = ListOf({kernel, line});
    EXPECT_EQ(curve_MakeNurbsList(&list), 1);
    EXPECT_EQ(kernel->IsSubType(), ACURVE_NURBS);
    ASSERT_NE(kernel->NurbRecord(), nullptr);
    EXPECT_EQ(kernel->NumDefPts(), kernel->NurbRecord()->NumControlPoints());
}

TEST_F(ConvertTest, JoinTangentChainsHandsBackTheSurvivors) {
    // A runs smoothly into B; D does not start where B ends.
    LineClass* a = Line({{0, 0, 0}, {1, 0, 0}});
    CircleClass* b = Arc({1, 1, 0}, 1.0, 270, 360);
    LineClass* d = Line({{3, 2, 0}, {3, 5, 0}});
    kelList in = ListOf({a, b, d}), out, consumed;
    EXPECT_EQ(curve_JoinTangentChains(&in, &out, &consumed), 1);
    ASSERT_EQ(out.GetCount(), 2);
    Keep(At(out, 0));
    EXPECT_EQ(At(out, 1), d);
    ASSERT_EQ(consumed.GetCount(), 2);
    EXPECT_EQ(At(consumed, 0), a);
    EXPECT_EQ(At(consumed, 1), b);
    // The inputs are alive and unchanged.
    ExpectNearPt(a->RefPts(0), Pt3D(0, 0, 0));
    Pt3D end;
    static_cast<CurveClass*>(At(out, 0))->Evaluate(1, 1.0, &end, nullptr);
    ExpectNearPt(end, Pt3D(2, 1, 0), 1e-6);
}

TEST_F(ConvertTest, FairingMovesBoundedAndKeepsTheEnds) {
    const Pt3D poles[7] = {{0, 0, 0},    {1, 0.1, 0}, {2, -0.3, 0}, {3, 0.8, 0},
                           {4, -0.6, 0}, {5, 0.2, 0}, {6, 0, 0}};
    struct Case {
        double maxMove;
    };
    for (const Case c : {Case{0.0}, Case{0.05}, Case{1.0}}) {
        SCOPED_TRACE(c.maxMove);
        auto* spline = Keep(new BSplClass(poles, 7, BSPL_CONTROL_POINTS));
        ASSERT_EQ(spline->Update(), 1);
        EXPECT_EQ(curve_Fair(spline, c.maxMove), 1);
        ExpectNearPt(spline->RefPts(0), poles[0]);
        ExpectNearPt(spline->RefPts(6), poles[6]);
        // Each point moves at most maxMove over the whole fairing (several passes).
        double moved = 0.0;
        for (int i = 1; i < 6; ++i) {
            EXPECT_LE(Pt3D_Distance(spline->RefPts(i), poles[i]), c.maxMove + 1e-12) << i;
            moved += Pt3D_Distance(spline->RefPts(i), poles[i]);
        }
        if (c.maxMove == 0.0)
            EXPECT_EQ(moved, 0.0);
        else
            EXPECT_GT(moved, 0.0);
    }
    // A move towards a target 3 away with an allowance of 1 goes exactly 1.
    Pt3D p(0, 0, 0);
    double moved[1] = {0.0};
    curve_MoveLimited(&p, Pt3D(3, 0, 0), 0, moved, 1.0);
    ExpectNearPt(p, Pt3D(1, 0, 0));
    EXPECT_EQ(moved[0], 1.0);
    // Other curves and too few points are refused.
    EXPECT_EQ(curve_Fair(Arc({0, 0, 0}, 1, 0, 90), 1.0), 0);
    EXPECT_EQ(curve_Fair(Spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 1.0), 0);
    Pt3D two[2] = {{0, 0, 0}, {1, 0, 0}};
    double twoMoved[2] = {};
    EXPECT_EQ(curve_FairPass(2, two, twoMoved, 1.0), 0);
}

// Whether the curve meets a segment of the polygon farther than 0.001 from the
// segment's ends, asking the kernel about every segment: what the crossing
// check must answer.
int16_t CrossesByKernel(EntData* curve, const std::vector<Pt3D>& polygon) {
    LineClass segment;
    for (size_t k = 0; k + 1 < polygon.size(); ++k) {
        const Pt3D ends[2] = {polygon[k], polygon[k + 1]};
        segment.AssignPts(ends, 2);
        segment.Update();
        Pt3D met[CURVE_INTERSECT_CAPACITY];
        int count = 0;
        curve_Intersect(curve, &segment, 0, met, &count);
        for (int i = 0; i < count; ++i) {
            if (Pt3D_Distance(met[i], ends[0]) > 0.001 && Pt3D_Distance(met[i], ends[1]) > 0.001)
                return 1;
        }
    }
    return 0;
}

Pt3D UnitOf(const Pt3D& v) {
    return v * (1.0 / std::sqrt(v * v));
}

// The crossing check answers as the kernel asked about every segment does, for
// control-point, rational and circular curves and segments that cross, end near
// the curve, pass it closely on its outer side or cut it on its inner side.
TEST_F(ConvertTest, TheCrossingCheckAnswersAsTheKernelDoes) {
    const Pt3D poles[7] = {{0, 0, 0},    {1, 0.1, 0}, {2, -0.3, 0}, {3, 0.8, 0},
                           {4, -0.6, 0}, {5, 0.2, 0}, {6, 0, 0}};
    auto* controlled = Keep(new BSplClass(poles, 7, BSPL_CONTROL_POINTS));
    ASSERT_EQ(controlled->Update(), 1);
    NurbDataClass record;
    record.degree = 3;
    record.rational = 1;
    record.controlPoints = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, -1, 0}, {4, 0, 0}, {5, 1, 0}};
    record.weights = {1, 2, 0.5, 1.5, 1, 1};
    record.knots = {0, 0, 0, 1, 2.5, 3, 3, 3};
    record.paramEnd = 3;
    auto* rational = Keep(new ACurveClass(record));
    rational->MakeNurbData();
    ASSERT_EQ(rational->Update(), 1);
    CircleClass* arc = Arc({0, 0, 0}, 5, 10, 200);

    // A segment of the curve's point at t, built from its unit tangent and the
    // unit normal pointing away from the curve's bend (out).
    struct Case {
        const char* what;
        double alongFrom, outFrom, alongTo, outTo;
        int expected;  // -1: whatever the kernel says
    };
    const Case cases[] = {
        {"across", 0, -0.5, 0, 0.5, 1},
        {"across, ending 0.0005 past the curve", 0, -0.5, 0, 0.0005, 0},
        {"across, ending 0.002 past the curve", 0, -0.5, 0, 0.002, 1},
        {"starting on the curve", 0, 0, 0, 0.5, 0},
        {"outside at 0.1", -0.05, 0.1, 0.05, 0.1, 0},
        {"outside at 0.001", -0.05, 0.001, 0.05, 0.001, 0},
        {"outside at 2e-5", -0.05, 2e-5, 0.05, 2e-5, 0},
        {"outside at 5e-6", -0.05, 5e-6, 0.05, 5e-6, 0},
        {"touching", -0.05, 0, 0.05, 0, -1},
        {"inside at 0.001", -0.3, -0.001, 0.3, -0.001, -1},
        {"far away", -1, 3, 1, 3, 0},
        {"of no length", 0, 0, 0, 0, 0},
        {"0.0015 long across", 0, -0.00075, 0, 0.00075, 0},
    };
    struct Curve {
        const char* what;
        CurveClass* curve;
    };
    for (const Curve& c :
         {Curve{"control points", controlled}, Curve{"rational", rational}, Curve{"arc", arc}}) {
        for (const double t : {0.23, 0.61}) {
            Pt3D at, tangent, before, after;
            ASSERT_EQ(c.curve->Evaluate(2, t, &at, &tangent), 1);
            c.curve->Evaluate(1, t - 0.01, &before, nullptr);
            c.curve->Evaluate(1, t + 0.01, &after, nullptr);
            const Pt3D along = UnitOf(tangent);
            const Pt3D bend = (before + after) * 0.5 - at;
            const Pt3D out = UnitOf(along * (bend * along) - bend);
            for (const Case& k : cases) {
                SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(t) + ": " + k.what);
                const std::vector<Pt3D> polygon = {at + along * k.alongFrom + out * k.outFrom,
                                                   at + along * k.alongTo + out * k.outTo};
                const int16_t kernel = CrossesByKernel(c.curve, polygon);
                if (k.expected >= 0) {
                    EXPECT_EQ(kernel, k.expected);
                }
                EXPECT_EQ(curve_CrossesControlPolygon(c.curve, 2, polygon.data()), kernel);
            }
        }
    }
    // Whole polygons: the control polygon (which the wavy curve crosses), the
    // same moved 0.001 in z off the curve's plane, and a polyline of points on
    // the curve (each segment a chord, meeting the curve at its ends only).
    std::vector<Pt3D> lifted(poles, poles + 7), chords;
    for (Pt3D& p : lifted)
        p.z += 0.001;
    for (int i = 0; i <= 12; ++i) {
        Pt3D p;
        controlled->Evaluate(1, i / 12.0, &p, nullptr);
        chords.push_back(p);
    }
    const std::vector<Pt3D> own(poles, poles + 7);
    for (const std::vector<Pt3D>* polygon :
         std::initializer_list<const std::vector<Pt3D>*>{&own, &lifted, &chords}) {
        const int16_t kernel = CrossesByKernel(controlled, *polygon);
        EXPECT_EQ(curve_CrossesControlPolygon(controlled, static_cast<int>(polygon->size()), polygon->data()),
                  kernel);
    }
    // A straight curve lies along its own polygon, so no segment is cleared
    // before the kernel is asked.
    const Pt3D straight[5] = {{0, 0, 0}, {1, 0, 0}, {2.5, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    auto* line = Keep(new BSplClass(straight, 5, BSPL_CONTROL_POINTS));
    ASSERT_EQ(line->Update(), 1);
    EXPECT_EQ(curve_CrossesControlPolygon(line, 5, straight),
              CrossesByKernel(line, std::vector<Pt3D>(straight, straight + 5)));
    EXPECT_EQ(CrossesByKernel(controlled, own), 1);
    EXPECT_EQ(CrossesByKernel(controlled, lifted), 0);
    EXPECT_EQ(CrossesByKernel(controlled, chords), 0);
}

// The simpler entity of a curve is a B-spline within 0.001 of it (never a line,
// even for a straight curve); points and non-curves give none.
TEST_F(ConvertTest, ToSimplerEntityFitsABSplineToTheCurve) {
    CurveClass* sources[] = {Arc(Pt3D(0, 0, 0), 5, 0, 120), Line({{0, 0, 0}, {4, 3, 0}})};
    for (CurveClass* source : sources) {
        EntData* simpler = Keep(curve_ToSimplerEntity(source));
        ASSERT_NE(simpler, nullptr);
        EXPECT_EQ(simpler->Type(), ENT_BSPL);
        CurveClass* fitted = curve_Cast(simpler);
        for (int i = 0; i <= 20; ++i) {
            Pt3D p, foot;
            fitted->Evaluate(1, i / 20.0, &p, nullptr);
            source->ClosestPoint(0, p, &foot, nullptr, nullptr);
            EXPECT_LT(Pt3D_Distance(p, foot), 0.001);
        }
    }
    EXPECT_EQ(curve_ToSimplerEntity(Keep(new PointClass(Pt3D(1, 1, 1)))), nullptr);
    EXPECT_EQ(curve_ToSimplerEntity(nullptr), nullptr);
}

}  // namespace
}  // namespace torvex::test
