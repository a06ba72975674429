// The B-spline entries on real kernel entities: a surface loaded into work records
// and made again, a knot added, degrees raised for surfaces and curves (with the
// degree limits), end knots added to a foreign record, and bad data refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_bridge.h"
#include "modeling/cad_entities/surfaces/geometry/nurbs_entries.h"
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/ports/message_port.h"
#include "tests/cad_entities/curves/freeform_fixture.h"
#include "tests/cad_entities/surfaces/geometry/surf_test_support.h"

namespace torvex::test {
namespace {

// A clamped net of nu x nv points, degrees pu and pv, over [0, 1]^2, gently curved.
std::unique_ptr<ASurfClass> Patch(int pu, int pv, int nu, int nv, const std::vector<double>& weights = {}) {
    // The knot count must be n + p + 1 to match the points. Degree 1 with 3 points gives 0 0 0.5 1
    // 1, and degree 22 with 23 points has no inner knot at all.
    auto clamped = [](int p, int n) {
        std::vector<double> k(static_cast<size_t>(p) + 1, 0.0);
        for (int i = 1; i < n - p; ++i)
            k.push_back(static_cast<double>(i) / (n - p));
        k.insert(k.end(), static_cast<size_t>(p) + 1, 1.0);
        return k;
    };
    std::vector<double> ku = clamped(pu, nu), kv = clamped(pv, nv);
    std::vector<Pt3D> points;
    std::vector<double> w;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            points.emplace_back(i, j, 0.3 * std::sin(i * 0.9) * std::cos(j * 0.7));
            // Weights follow the same order as the points, v fastest, so the weight of point (i,
            // j) is at i * nv + j. An empty list stands for a non-rational patch: unit weights
            // here and a rational flag of 0 in both directions below.
            w.push_back(weights.empty() ? 1.0 : weights[static_cast<size_t>(i) * nv + j]);
        }
    auto s = std::make_unique<ASurfClass>();
    const int16_t made = GEI_MakeSplineFaceFromArrays(
        pu, weights.empty() ? 0 : 1, nu, static_cast<int32_t>(ku.size()), ku.data(), pv,
        weights.empty() ? 0 : 1, nv, static_cast<int32_t>(kv.size()), kv.data(), points.data(), w.data(),
        s.get(), 0);
    return made ? std::move(s) : nullptr;
}

// The -1 asks for the surface without a boundary curve. The check is a non-fatal EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value, so after a failed load
// the caller still receives a record.
NurbsSurface Loaded(const EntData* e) {
    NurbsSurface s;
    EXPECT_EQ(Srf_LoadFromEntity(e, -1, s, nullptr, nullptr), 1);
    return s;
}

// Points of a loaded (full-form) surface, evaluated on a reduced copy.
Pt3D PointOf(NurbsSurface s, double u, double v) {
    // The surface is taken by value because stripping the end knots changes its knots,
    // multiplicities and counts, and callers go on using the full form.
    int a = 0, b = 0;
    Knots_StripEnds(s.uDegree, s.uCount, s.uKnotCount, s.uKnots, s.uMult, a);
    Knots_StripEnds(s.vDegree, s.vCount, s.vKnotCount, s.vKnots, s.vMult, b);
    Pt3D p;
    double w = 1;
    NurbsSurface_PointAt(s, u, v, p, w);
    return p;
}

// Compares points at equal parameters on a 9 x 9 grid, borders included. That suits knot insertion
// and degree raising, which change the control net but leave the point at each (u, v) where it
// was, so the two records may differ in degree and counts.
void ExpectSameShape(const NurbsSurface& a, const NurbsSurface& b, double tol) {
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            EXPECT_LT(Vec3_Distance(PointOf(a, i / 8.0, j / 8.0), PointOf(b, i / 8.0, j / 8.0)), tol);
}

class NurbsEntries : public FreeformFixture {};

TEST_F(NurbsEntries, ABicubicRoundTripsThroughTheWorkRecords) {
    auto e = Patch(3, 3, 4, 4);
    ASSERT_TRUE(e);
    NurbsSurface s;
    SurfaceForms forms;
    ASSERT_EQ(Srf_LoadFromEntity(e.get(), -1, s, nullptr, &forms), 1);
    // Each multiplicity stands at the first knot of its run and the repeats hold 0. The eight
    // knots 0 0 0 0 1 1 1 1 therefore give 4 at index 0 and 4 at index 4.
    EXPECT_EQ(s.uMult, (std::vector<int>{4, 0, 0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(s.vMult, (std::vector<int>{4, 0, 0, 0, 4, 0, 0, 0}));
    ASurfClass* made = nullptr;
    ASSERT_EQ(Srf_MakeEntity(s, forms, &made), 1);
    // The entry returns a raw pointer that the test has to delete, so it goes into a unique_ptr
    // straight away.
    std::unique_ptr<ASurfClass> keep(made);
    const NurbsSurface again = Loaded(made);
    // Knots and points are compared exactly, without a tolerance: the round trip must not
    // recompute them.
    EXPECT_EQ(again.uKnots, s.uKnots);
    EXPECT_EQ(again.vKnots, s.vKnots);
    EXPECT_EQ(again.points, s.points);
    EXPECT_EQ(again.rational, 0);
    // A boundary curve cannot be delivered: asking for one fails before loading.
    NurbsSurface none;
    NurbsCurve curve;
    EXPECT_EQ(Srf_LoadFromEntity(e.get(), 7, none, &curve, nullptr), 0);
    // The count is still 0, which shows that the refused call put nothing in the record.
    EXPECT_EQ(none.uCount, 0);
}

// Only the u flag is set; the v flag stays as Clear left it. One rational direction has to be
// enough to make the whole record rational, or the weights 2 and 0.5 would be lost.
TEST_F(NurbsEntries, ARecordRationalInUOnlyKeepsItsWeights) {
    TrimData r;
    TrimData::Clear(&r);
    std::vector<double> ku{0, 0, 1, 1}, kv{0, 0, 1, 1}, w{1, 2, 1, 0.5};
    std::vector<Pt3D> p{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    r.countU = r.countV = 2;
    r.degreeU = r.degreeV = 1;
    r.knotCountU = r.knotCountV = 4;
    r.rationalU = 1;
    // The record borrows the storage of the local vectors, so it must not be passed to
    // TrimData::Free.
    r.knotsU = ku.data();
    r.knotsV = kv.data();
    r.weights = w.data();
    r.points = p.data();
    NurbsSurface s;
    NurbsSurface_FromTrimData(r, s);
    EXPECT_EQ(s.rational, 1);
    // The flat weights 1, 2, 1, 0.5 are read with v fastest: index 1 becomes [0][1] and index 3
    // becomes [1][1].
    EXPECT_EQ(s.weights[0][1], 2.0);
    EXPECT_EQ(s.weights[1][1], 0.5);
}

TEST_F(NurbsEntries, AddKnotTable) {
    auto e = Patch(3, 3, 4, 4);
    ASSERT_TRUE(e);
    ASurfClass* made = nullptr;
    // Direction 0 is u, so one added knot takes the u count from 4 to 5 and leaves the v count at
    // 4.
    ASSERT_EQ(Srf_AddKnot(e.get(), 0, 0.5, &made), 1);
    std::unique_ptr<ASurfClass> keep(made);
    const NurbsSurface after = Loaded(made);
    EXPECT_EQ(after.uCount, 5);
    EXPECT_EQ(after.vCount, 4);
    ExpectSameShape(after, Loaded(e.get()), 1e-9);
    // At a knot already of full multiplicity in a cubic direction: 2, no entity.
    ASurfClass* twice = nullptr;
    std::unique_ptr<ASurfClass> k1, k2;
    ASurfClass* step = nullptr;
    // The first call left 0.5 with multiplicity 1. These two raise it to 2 and then 3, the full
    // multiplicity for degree 3, so a fourth insertion has to be refused.
    ASSERT_EQ(Srf_AddKnot(made, 0, 0.5, &step), 1);
    k1.reset(step);
    ASSERT_EQ(Srf_AddKnot(step, 0, 0.5, &twice), 1);
    k2.reset(twice);
    // The pointer starts as a non-null dummy that is never dereferenced, so the null check below
    // proves that the refusal itself clears the output.
    ASurfClass* refused = reinterpret_cast<ASurfClass*>(1);
    EXPECT_EQ(Srf_AddKnot(twice, 0, 0.5, &refused), 2);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(Srf_AddKnot(e.get(), 1, 1.5, &refused), 2) << "outside the domain";
    EXPECT_EQ(Loaded(e.get()).uCount, 4) << "the source is untouched";
}

// The last two cases sit on either side of the limit: degree 22 may rise to 23, while 23 is
// refused with -1. In both, u has degree 2, so one direction at its limit is enough to refuse the
// surface.
TEST_F(NurbsEntries, ElevateSurfaceTable) {
    struct Case {
        const char* name;
        int pu, pv, nu, nv;
        int16_t code;
    } cases[] = {
        {"bicubic", 3, 3, 4, 4, 1},
        {"bilinear", 1, 1, 2, 3, 1},
        {"degree 22 in v", 2, 22, 3, 23, 1},
        {"degree 23 in v", 2, 23, 3, 24, -1},
    };
    for (const auto& c : cases) {
        auto e = Patch(c.pu, c.pv, c.nu, c.nv);
        ASSERT_TRUE(e) << c.name;
        ASurfClass* made = nullptr;
        EXPECT_EQ(Srf_ElevateDegree(e.get(), &made), c.code) << c.name;
        std::unique_ptr<ASurfClass> keep(made);
        if (c.code != 1) {
            EXPECT_EQ(made, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(made, nullptr) << c.name;
        const NurbsSurface up = Loaded(made);
        EXPECT_EQ(up.uDegree, c.pu + 1) << c.name;
        EXPECT_EQ(up.vDegree, c.pv + 1) << c.name;
        // One more control point per span in each direction.
        EXPECT_EQ(up.uCount, c.nu + (c.nu - c.pu)) << c.name;
        // The raised surface must still trace the source, which is loaded afresh from its own
        // entity.
        ExpectSameShape(up, Loaded(e.get()), 1e-9);
    }
}

// Makes a curve entity through a filled record. The caller owns the result, and null means that
// the update failed and the entity was already deleted.
ACurveClass* NurbsCurveEntity(int degree, int n) {
    NurbDataClass record;
    record.degree = static_cast<int16_t>(degree);
    for (int i = 0; i < n; ++i) {
        record.controlPoints.emplace_back(i, std::sin(i * 0.8), 0.1 * i);
        record.weights.push_back(1.0);
    }
    // The end knots are repeated degree times here, not degree + 1 times as in Patch, which makes
    // n + degree - 1 knots. Degree 3 with 6 points gives 0 0 0 1/3 2/3 1 1 1, eight knots.
    record.knots.assign(static_cast<size_t>(degree), 0.0);
    for (int i = 1; i < n - degree; ++i)
        record.knots.push_back(static_cast<double>(i) / (n - degree));
    record.knots.insert(record.knots.end(), static_cast<size_t>(degree), 1.0);
    record.paramStart = 0;
    record.paramEnd = 1;
    auto* curve = new ACurveClass(record);
    curve->MakeNurbData();
    if (curve->Update() != 1) {
        delete curve;
        return nullptr;
    }
    return curve;
}

TEST_F(NurbsEntries, ElevateCurveTable) {
    struct Case {
        const char* name;
        int degree, n;
        int16_t code;
    } cases[] = {{"cubic", 3, 6, 1}, {"degree 21", 21, 22, 1}, {"degree 22", 22, 23, -1}};
    for (const auto& c : cases) {
        std::unique_ptr<ACurveClass> source(NurbsCurveEntity(c.degree, c.n));
        ASSERT_TRUE(source) << c.name;
        ACurveClass* made = nullptr;
        EXPECT_EQ(Crv_ElevateDegree(source.get(), &made), c.code) << c.name;
        std::unique_ptr<ACurveClass> keep(made);
        if (c.code != 1) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->Update(), 1) << c.name;
        NurbsCurve a, b;
        ASSERT_EQ(NurbsCurve_LoadFromEntity(source.get(), a), 1);
        ASSERT_EQ(NurbsCurve_LoadFromEntity(made, b), 1);
        EXPECT_EQ(b.degree, c.degree + 1) << c.name;
        // The evaluator takes the multiplicities as an argument, so they are worked out from each
        // curve's own knots before any point is computed.
        Knots_Multiplicities(a.knots, NURBS_KNOT_TOL, a.mult);
        Knots_Multiplicities(b.knots, NURBS_KNOT_TOL, b.mult);
        // Raising the degree keeps the parametrization, so the points at the same t can be
        // compared directly, at 51 values with both ends included.
        for (int k = 0; k <= 50; ++k) {
            const double t = k / 50.0;
            Pt3D pa, pb;
            double w = 1;
            NurbsCurve_PointAt(0, a.degree, a.count, a.points.data(), a.weights.data(), a.knots.data(),
                               a.mult.data(), t, pa, w);
            NurbsCurve_PointAt(0, b.degree, b.count, b.points.data(), b.weights.data(), b.knots.data(),
                               b.mult.data(), t, pb, w);
            EXPECT_LT(Vec3_Distance(pa, pb), 1e-9) << c.name << " " << t;
        }
    }
}

TEST_F(NurbsEntries, EndKnotsAreAddedWithTheirOwnRoom) {
    TrimData r;
    TrimData::Clear(&r);
    r.knotCountU = 4;
    r.knotCountV = 4;
    // These arrays come from MEM_Alloc, not from vectors as in the rational test, because the
    // record is handed to TrimData::Free at the end.
    r.knotsU = static_cast<double*>(MEM_Alloc(4 * sizeof(double)));
    r.knotsV = static_cast<double*>(MEM_Alloc(4 * sizeof(double)));
    const double k[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        r.knotsU[i] = r.knotsV[i] = k[i];
    ASSERT_EQ(TrimData_AddEndKnots(&r), 1);
    // The counts are checked with ASSERT because the next check reads six values from the array.
    // The input had room for four, so the knots are read through the record again and not through
    // an earlier pointer.
    ASSERT_EQ(r.knotCountU, 6);
    ASSERT_EQ(r.knotCountV, 6);
    EXPECT_EQ(std::vector<double>(r.knotsU, r.knotsU + 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(TrimData_AddEndKnots(nullptr), 0);
    TrimData::Free(&r);
}

}  // namespace
}  // namespace torvex::test
