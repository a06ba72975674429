// Conics on the kernel: the rho check, rho and shoulder maths, the update of each
// subtype with its kernel edge passing through the shoulder, exact breaking into
// two conics, moving an end in place, and reversing.
#include "modeling/cad_entities/curves/conic.h"

#include <gtest/gtest.h>

#include <memory>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "tests/cad_entities/curves/analytic_kernel.h"

namespace torvex::test {
namespace {

Pt3D At(ConicClass& c, double t) {
    Pt3D p;
    EXPECT_EQ(c.Evaluate(1, t, &p, nullptr), 1);
    return p;
}

std::unique_ptr<ConicClass> Make(uint8_t subType, std::initializer_list<Pt3D> pts, double rho,
                                 Pt3D xAxis = {1, 0, 0}) {
    auto c = std::make_unique<ConicClass>();
    c->SetSubType(subType);
    const std::vector<Pt3D> v(pts);
    c->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    c->SetRhoValue(rho);
    c->SetXAxis(xAxis);
    return c;
}

// The point of the rational quadratic Bezier P0, A, P1 with weights 1, w, 1.
Pt3D Bezier(const Pt3D& p0, const Pt3D& a, const Pt3D& p1, double w, double t) {
    const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
    return (p0 * b0 + a * b1 + p1 * b2) * (1.0 / (b0 + b1 + b2));
}

using ConicTest = AnalyticKernelFixture;

TEST(ConicRho, CheckClampsAndReports) {
    struct Case {
        double in;
        bool clamp;
        int16_t valid;
        double out;
    };
    const Case cases[] = {
        {0.3, true, 1, 0.501}, {0.5, true, 1, 0.501},  {1.0, true, 1, 0.999},
        {7.0, true, 1, 0.999}, {0.5, false, 1, 0.5},   {1.0, false, 1, 1.0},
        {1.2, false, 0, 1.2},  {0.49, false, 0, 0.49}, {0.75, true, 1, 0.75},
    };
    for (const Case& c : cases) {
        double rho = c.in;
        EXPECT_EQ(conic_CheckRho(&rho, c.clamp), c.valid) << c.in;
        EXPECT_DOUBLE_EQ(rho, c.out) << c.in;
    }
}

TEST(ConicRho, ShoulderAndRhoAreInverse) {
    ConicClass conic;
    conic.SetSubType(CONIC_FOUR_POINTS);
    const Pt3D pts[4] = {{0, 0, 0}, {3, 1, 0}, {1, 2, 0}, {}};
    conic.AssignPts(pts, 4);
    conic.SetSlopeControl(pts[2]);
    for (double rho : {0.501, 0.6, 0.75, 0.9, 0.999}) {
        conic.SetShoulder(conic.ShoulderFromRho(rho));
        EXPECT_NEAR(conic.RhoFromShoulder(), rho, 1e-12) << rho;
    }
    // Any point of the curve gives the same rho, not only the shoulder.
    const double w = conic_WeightOfRho(0.6);
    conic.SetShoulder(Bezier(pts[0], pts[2], pts[1], w, 0.2));
    EXPECT_NEAR(conic.RhoFromShoulder(), 0.6, 1e-12);
    // On the chord and at the slope control point the middle weight is clamped.
    conic.SetShoulder((pts[0] + pts[1]) * 0.5);
    EXPECT_NEAR(conic.RhoFromShoulder(), 0.501 / 1.001, 1e-12);
    conic.SetShoulder(pts[2]);
    EXPECT_NEAR(conic.RhoFromShoulder(), 1000.5 / 1001, 1e-12);
    // All four points on one line: no weights.
    const Pt3D line[4] = {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1.5, 0, 0}};
    conic.AssignPts(line, 4);
    conic.SetSlopeControl(line[2]);
    conic.SetShoulder(line[3]);
    EXPECT_EQ(conic.RhoFromShoulder(), 1.0);
}

TEST_F(ConicTest, UpdateOfEachSubtypeAndItsKernelEdge) {
    // Three points and rho 0.75: a parabola.
    auto three = Make(CONIC_THREE_POINTS, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    ASSERT_EQ(three->Update(), 1);
    ExpectNearPt(three->GetSlopeControl(), {1, 1, 0});
    ExpectNearPt(three->GetShoulder(), {1, 0.5, 0});
    EXPECT_DOUBLE_EQ(conic_WeightOfRho(0.75), 1.0);
    // Four points: rho from the shoulder.
    auto four = Make(CONIC_FOUR_POINTS, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.5, 0}}, 0.0);
    ASSERT_EQ(four->Update(), 1);
    EXPECT_NEAR(four->GetRho(), 0.75, 1e-12);
    // Two points and a start direction: A where the tangents meet, square at the end.
    auto two = Make(CONIC_TWO_POINTS, {{0, 0, 0}, {2, 2, 0}}, 0.75);
    ASSERT_EQ(two->Update(), 1);
    ExpectNearPt(two->GetSlopeControl(), {2, 0, 0});
    ExpectNearPt(two->GetShoulder(), {1.5, 0.5, 0});
    const ConicData before = two->Data();
    two->SetPts(1, 3, 0, 0);  // the chord along the start direction: refused
    EXPECT_EQ(two->Update(), 0);
    EXPECT_TRUE(two->Data() == before);

    // The kernel edge is the exact conic: through the shoulder, and the Bezier at t.
    for (double rho : {0.55, 0.75, 0.95}) {
        auto c = Make(CONIC_THREE_POINTS, {{0, 0, 1}, {4, 1, 1}, {1, 3, 1}}, rho);
        ASSERT_EQ(c->Update(), 1);
        Pt3D foot;
        c->ClosestPoint(0, c->GetShoulder(), &foot, nullptr, nullptr);
        EXPECT_LT(Pt3D_Distance(foot, c->GetShoulder()), 1e-9) << rho;
        ExpectNearPt(At(*c, 0.5), c->GetShoulder());
        for (double t : {0.1, 0.35, 0.8})
            ExpectNearPt(At(*c, t), Bezier({0, 0, 1}, {1, 3, 1}, {4, 1, 1}, conic_WeightOfRho(rho), t));
    }
    // A slope control point on an end gives no edge.
    auto flat = Make(CONIC_THREE_POINTS, {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, 0.75);
    EXPECT_EQ(flat->Update(), 0);
}

TEST_F(ConicTest, SetRhoMovesTheShoulderOfFourPointConics) {
    auto four = Make(CONIC_FOUR_POINTS, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.5, 0}}, 0.0);
    ASSERT_EQ(four->Update(), 1);
    EXPECT_EQ(four->SetRho(0.6), 1);
    EXPECT_NEAR(four->GetRho(), 0.75, 1e-12);  // until the next update
    ExpectNearPt(four->RefPts(3), {1, 0.2, 0});
    ASSERT_EQ(four->Update(), 1);
    EXPECT_NEAR(four->GetRho(), 0.6, 1e-12);
    auto three = Make(CONIC_THREE_POINTS, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    EXPECT_EQ(three->SetRho(1.5), 1);
    EXPECT_DOUBLE_EQ(three->GetRho(), 0.999);
}

TEST_F(ConicTest, BreakSplitsTheConicExactly) {
    auto c = Make(CONIC_THREE_POINTS, {{0, 0, 0}, {4, 1, 0}, {1, 3, 0}}, 0.6);
    ASSERT_EQ(c->Update(), 1);
    const double t = 0.3;
    c->BreakAt(0, t, nullptr);
    auto* first = dynamic_cast<ConicClass*>(gBreakFirst);
    auto* second = dynamic_cast<ConicClass*>(gBreakSecond);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->OwningList(), &model_);
    // Both pieces run forwards and lie on the source.
    ExpectNearPt(At(*first, 0), At(*c, 0));
    ExpectNearPt(At(*first, 1), At(*c, t));
    ExpectNearPt(At(*second, 0), At(*c, t));
    ExpectNearPt(At(*second, 1), At(*c, 1));
    for (double s : {0.25, 0.5, 0.9}) {
        Pt3D foot;
        c->ClosestPoint(0, At(*first, s), &foot, nullptr, nullptr);
        EXPECT_LT(Pt3D_Distance(foot, At(*first, s)), 1e-9);
        c->ClosestPoint(0, At(*second, s), &foot, nullptr, nullptr);
        EXPECT_LT(Pt3D_Distance(foot, At(*second, s)), 1e-9);
    }
    // The tangents at the break point agree.
    Pt3D d1, d2;
    first->Evaluate(2, 1, nullptr, &d1);
    second->Evaluate(2, 0, nullptr, &d2);
    EXPECT_NEAR(Pt3D_Unit(d1) * Pt3D_Unit(d2), 1.0, 1e-12);
    c->BreakAt(0, 0.0, nullptr);
    EXPECT_EQ(gBreakFirst, nullptr);
}

TEST_F(ConicTest, MoveEndToCutsInPlace) {
    auto owned = Make(CONIC_TWO_POINTS, {{0, 0, 0}, {2, 2, 0}}, 0.7);
    ConicClass* c = owned.release();
    model_.Append(c);
    ASSERT_EQ(c->Update(), 1);
    auto* child = new ConicClass();
    model_.Append(child);
    link_Add(c, child, LINK_SYMBOL, 1, 0);
    const int32_t id = c->GetId();
    const Pt3D quarter = At(*c, 0.25), end = At(*c, 1);
    const Pt3D near = At(*c, 0.000005);
    EXPECT_EQ(c->MoveEndTo(&near, 1), 0);
    ExpectNearPt(At(*c, 0), {0, 0, 0});

    std::unique_ptr<ConicClass> source(dynamic_cast<ConicClass*>(c->Clone(Matrix3D())));
    const Pt3D off = quarter + Pt3D(0.01, -0.01, 0);
    Pt3D foot;
    c->ClosestPoint(0, off, &foot, nullptr, nullptr);
    EXPECT_EQ(c->MoveEndTo(&off, 1), 1);
    EXPECT_EQ(c->GetId(), id);
    EXPECT_NE(c->LinkHead(), nullptr);
    ExpectNearPt(At(*c, 0), foot);
    ExpectNearPt(At(*c, 1), end);
    for (double s : {0.2, 0.6}) {
        Pt3D on;
        source->ClosestPoint(0, At(*c, s), &on, nullptr, nullptr);
        EXPECT_LT(Pt3D_Distance(on, At(*c, s)), 1e-9);
    }
}

TEST_F(ConicTest, ReverseRunsTheSameConicBack) {
    auto two = Make(CONIC_TWO_POINTS, {{0, 0, 0}, {2, 2, 0}}, 0.8);
    auto four = Make(CONIC_FOUR_POINTS, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.6, 0}}, 0.0);
    for (ConicClass* c : {two.get(), four.get()}) {
        ASSERT_EQ(c->Update(), 1);
        const Pt3D a = At(*c, 0.2), b = At(*c, 0.8);
        c->Reverse(int16_t{0});
        ExpectNearPt(At(*c, 0.8), a);
        ExpectNearPt(At(*c, 0.2), b);
    }
}

TEST_F(ConicTest, TheConicACurveTracesIsFoundAndOtherCurvesGiveNone) {
    struct Case {
        const char* what;
        double rho;  // of a conic to trace; 0: a line
        bool found;
    };
    for (const Case& c : {Case{"an ellipse arc", 0.6, true}, Case{"a parabola", 0.75, true},
                          Case{"a hyperbola arc", 0.9, true}, Case{"a line", 0.0, false}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ConicClass> source =
            c.rho > 0.0 ? Make(CONIC_THREE_POINTS, {{0, 0, 0}, {10, 0, 0}, {3, 6, 0}}, c.rho)
                        : Make(CONIC_THREE_POINTS, {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}, 0.6);
        if (c.rho > 0.0)
            ASSERT_EQ(source->Update(), 1);
        ConicClass* found = nullptr;
        EXPECT_EQ(conic_FromCurve(*source, 1e-6, &found), c.found);
        std::unique_ptr<ConicClass> owned(found);
        EXPECT_EQ(found != nullptr, c.found);
        if (found == nullptr)
            continue;
        for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) {
            const Pt3D at = At(*source, t);
            Pt3D foot;
            double u = 0.0;
            ASSERT_TRUE(found->ClosestPoint(0, at, &foot, nullptr, &u));
            EXPECT_LT((foot - at).Length(), 1e-6) << t;
        }
    }
}

}  // namespace
}  // namespace torvex::test
