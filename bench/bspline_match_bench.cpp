// The B-spline work layer against OpenCASCADE on the same data, each pair in one
// loop (which goes first alternates):
//
//   InsertKnotVsInsertUKnot   one knot inserted in u into a copy of a 20 x 20
//                             bicubic surface, against a copy of the same
//                             Geom_BSplineSurface and InsertUKnot (target: 1.5)
//   ElevateVsIncreaseDegree   both degrees of a copy of the 20 x 20 bicubic raised
//                             by one, against IncreaseDegree(4, 4) (target: 1.5)
//   MatchG2/n                 a G2 match of two n x n bicubic patches meeting with a
//                             10 degree crease, with the Match entry's settings
//                             (targets: 50 ms for 10 x 10, 300 ms for 20 x 20)
//   MatchedRegenVsMatch       the rebuild of a matched surface (subtype 62) of two
//                             10 x 10 kernel surfaces, against the Match entry on
//                             the same two surfaces alone (target: 1.2)
//
// "ratio" is ours over the reference. Before timing, both sides must give the same
// surface at 100 sample points (within 1e-9), else the benchmark is skipped.
#include <benchmark/benchmark.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surface_match_entry.h"
#include "modeling/math/nurbs/bspl_eval.h"
#include "modeling/math/nurbs/degree_elevate.h"
#include "modeling/math/nurbs/knot_insert.h"
#include "modeling/math/nurbs/surface_match.h"
#include "platform/kernel/bodies/core.h"

namespace {

// Uniform clamped reduced knots on [0, 1] for n points of degree 3.
std::vector<double> Clamped(int n) {
    std::vector<double> k(3, 0.0);
    // The loop adds n - 4 interior knots, so the vector holds n + 2 values, two short of the full
    // n + 4 because each end knot appears three times, not four. For n = 10 that is three zeros,
    // 1/7 to 6/7 and three ones, 12 in all.
    for (int i = 1; i < n - 3; ++i)
        k.push_back(static_cast<double>(i) / (n - 3));
    k.insert(k.end(), 3, 1.0);
    return k;
}

// Builds an n x n bicubic net whose poles run from x0 to x0 + 1 in x with u and from 0 to 1 in y
// with v. The height across u is either the straight slope or, when bend is given, bend[i], which
// must then hold n entries and makes slope unused. The y terms do not depend on x0, so two nets
// whose u term is zero on a common border have identical poles there.
NurbsSurface Net(int n, double x0, double slope, const double* bend) {
    NurbsSurface s;
    s.uDegree = s.vDegree = 3;
    s.uCount = s.vCount = n;
    s.points.assign(n, std::vector<Pt3D>(n));
    s.weights.assign(n, std::vector<double>(n, 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = x0 + static_cast<double>(i) / (n - 1);
            const double y = static_cast<double>(j) / (n - 1);
            const double z = 0.15 * y * y + (bend ? bend[i] : (x - x0) * slope) + 0.02 * std::sin(3 * y);
            s.points[i][j] = Pt3D(x, y, z);
        }
    s.uKnots = s.vKnots = Clamped(n);
    s.uKnotCount = s.vKnotCount = static_cast<int>(s.uKnots.size());
    // The multiplicities are derived from the knot vectors, so they have to be recomputed whenever
    // the knots are set by hand as here.
    Knots_Multiplicities(s.uKnots, NURBS_KNOT_TOL, s.uMult);
    Knots_Multiplicities(s.vKnots, NURBS_KNOT_TOL, s.vMult);
    return s;
}

// Turns a net into the equivalent OpenCASCADE surface. Weights are not passed on and both degrees
// are fixed at 3, so it holds only for bicubic nets with unit weights, such as those from Net.
Handle(Geom_BSplineSurface) Kernel(const NurbsSurface& s) {
    TColgp_Array2OfPnt poles(1, s.uCount, 1, s.vCount);
    for (int i = 0; i < s.uCount; ++i)
        for (int j = 0; j < s.vCount; ++j)
            poles.SetValue(i + 1, j + 1, gp_Pnt(s.points[i][j].x, s.points[i][j].y, s.points[i][j].z));
    auto knots = [](const std::vector<double>& reduced, TColStd_Array1OfReal*& k,
                    TColStd_Array1OfInteger*& m) {
        std::vector<double> distinct;
        std::vector<int> mult;
        for (double v : reduced) {
            // Exact comparison is enough because Clamped writes its repeated end knots as the same
            // literal 0.0 or 1.0.
            if (!distinct.empty() && v == distinct.back())
                ++mult.back();
            else {
                distinct.push_back(v);
                mult.push_back(1);
            }
        }
        // OpenCASCADE wants the multiplicities to add up to poles + degree + 1, so the end knot
        // missing from the reduced form is put back on both sides. For 20 poles: 4 + 16 + 4 = 24 =
        // 20 + 3 + 1.
        mult.front() += 1;
        mult.back() += 1;
        k = new TColStd_Array1OfReal(1, static_cast<int>(distinct.size()));
        m = new TColStd_Array1OfInteger(1, static_cast<int>(distinct.size()));
        for (size_t i = 0; i < distinct.size(); ++i) {
            // OpenCASCADE arrays are created here with lower bound 1, hence the shift from the
            // vector index.
            k->SetValue(static_cast<int>(i) + 1, distinct[i]);
            m->SetValue(static_cast<int>(i) + 1, mult[i]);
        }
    };
    TColStd_Array1OfReal *uk = nullptr, *vk = nullptr;
    TColStd_Array1OfInteger *um = nullptr, *vm = nullptr;
    knots(s.uKnots, uk, um);
    knots(s.vKnots, vk, vm);
    Handle(Geom_BSplineSurface) g = new Geom_BSplineSurface(poles, *uk, *vk, *um, *vm, 3, 3);
    // The surface keeps its own copies of the knots and multiplicities, so the arrays allocated in
    // the lambda are released here.
    delete uk;
    delete vk;
    delete um;
    delete vm;
    return g;
}

// Compares points at equal (u, v) on a 10 x 10 grid that includes the borders, so the
// parametrisation has to agree as well as the shape. Both surfaces must span [0, 1] in each
// direction. The first point further apart than 1e-9 ends the test.
bool SameSurface(const NurbsSurface& ours, const Handle(Geom_BSplineSurface) & ref) {
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const double u = a / 9.0, v = b / 9.0;
            Pt3D p;
            double w = 1;
            NurbsSurface_PointAt(ours, u, v, p, w);
            const gp_Pnt q = ref->Value(u, v);
            if (std::hypot(p.x - q.X(), p.y - q.Y(), p.z - q.Z()) > 1e-9)
                return false;
        }
    return true;
}

void InsertKnotVsInsertUKnot(benchmark::State& state) {
    const NurbsSurface s = Net(20, 0, 0.1, nullptr);
    const Handle(Geom_BSplineSurface) k = Kernel(s);
    NurbsSurface once = s;
    // Direction 0 is u. The value 0.43 falls between the knots 7/17 (0.412) and 8/17 (0.471) of
    // the 20-pole net, so it is a new knot and not a repeat of an existing one.
    NurbsSurface_InsertKnot(0, once, 0.43);
    Handle(Geom_BSplineSurface) kOnce = Handle(Geom_BSplineSurface)::DownCast(k->Copy());
    kOnce->InsertUKnot(0.43, 1, 1e-9);
    // Inserting a knot leaves the shape unchanged, so the sample points alone would also pass if
    // nothing had been inserted. The pole count, 21 after one insertion into 20, shows that it
    // took place.
    if (!bench::Agree(state, SameSurface(once, kOnce) && once.uCount == kOnce->NbUPoles(),
                      "the inserted surface"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                // The copy belongs inside the timed part on both sides: each run needs a surface
                // without the knot, otherwise insertions would pile up from one iteration to the
                // next.
                NurbsSurface c = s;
                NurbsSurface_InsertKnot(0, c, 0.43);
                benchmark::DoNotOptimize(c.uCount);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                Handle(Geom_BSplineSurface) c = Handle(Geom_BSplineSurface)::DownCast(k->Copy());
                c->InsertUKnot(0.43, 1, 1e-9);
                benchmark::DoNotOptimize(c->NbUPoles());
            });
        });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}

void ElevateVsIncreaseDegree(benchmark::State& state) {
    const NurbsSurface s = Net(20, 0, 0.1, nullptr);
    const Handle(Geom_BSplineSurface) k = Kernel(s);
    NurbsSurface a, b;
    // Each call raises one direction, so the v step has to start from the result of the u step to
    // reach degree 4 in both.
    NurbsSurface_ElevateDegree(0, s, a);
    NurbsSurface_ElevateDegree(1, a, b);
    Handle(Geom_BSplineSurface) kUp = Handle(Geom_BSplineSurface)::DownCast(k->Copy());
    kUp->IncreaseDegree(4, 4);
    // Raising the degree keeps the shape but adds poles. Each of the 16 interior knots becomes
    // double, so 20 poles in u grow to 2 * 16 + 5 = 37, and the counts must match too.
    if (!bench::Agree(state, SameSurface(b, kUp) && b.uCount == kUp->NbUPoles(), "the elevated surface"))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                NurbsSurface x, y;
                NurbsSurface_ElevateDegree(0, s, x);
                NurbsSurface_ElevateDegree(1, x, y);
                benchmark::DoNotOptimize(y.uCount);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                Handle(Geom_BSplineSurface) c = Handle(Geom_BSplineSurface)::DownCast(k->Copy());
                c->IncreaseDegree(4, 4);
                benchmark::DoNotOptimize(c->NbUPoles());
            });
        });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}

// Times the match alone, with no reference side, so there is no ratio and no agreement test. The
// first net ends at x = 0 almost flat and the second starts there rising at 10 degrees.
void MatchG2(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> bend(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const double x = 1.0 - static_cast<double>(i) / (n - 1);
        // The cubic reaches zero at the last row, so that row coincides with the first row of the
        // other net. For n = 10 the row before it is only 0.2 / 729, about 0.00027, high, which
        // keeps the net nearly level at the border.
        bend[i] = 0.2 * x * x * x;
    }
    const NurbsSurface r0 = Net(n, -1, 0, bend.data());
    const NurbsSurface s0 = Net(n, 0, std::tan(10 * std::numbers::pi / 180), nullptr);
    NurbsCurve cr, cs;
    // Both curves are straight lines of degree 1 with reduced knots, so each end knot is listed
    // once.
    for (NurbsCurve* c : {&cr, &cs}) {
        c->degree = 1;
        c->count = 2;
        c->knots = {0, 1};
        c->knotCount = 2;
        c->weights = {1, 1};
        Knots_Multiplicities(c->knots, NURBS_KNOT_TOL, c->mult);
    }
    // The points are (u, v) parameters and not positions in space: the first net meets the border
    // at its u = 1 side, the second at its u = 0 side, and both lines run in the same v direction.
    cr.points = {Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    cs.points = {Pt3D(0, 0, 0), Pt3D(0, 1, 0)};
    // Gives 50 for n = 10, while n = 20 would give 100 and is cut to 70.
    const short limit = static_cast<short>(std::min(70, 5 * n));
    int code = -1;
    double total = 0;
    for (auto _ : state) {
        // The inputs and the context are made afresh for each iteration but outside the timed
        // lambda, so ours_ms leaves out their cost, unlike the benchmark's own time.
        NurbsSurface s = s0, r = r0, o;
        NurbsContext ctx;
        ctx.g1Limit = ctx.g2Limit = limit;
        ctx.knotLogActive = true;
        total += bench::TimeOf([&] {
            // The angle is passed as a cosine, here that of one degree.
            code = Match_Surfaces(ctx, 1, 0.005, std::cos(std::numbers::pi / 180), 0.01, s, cs, r, cr, o);
        });
        benchmark::DoNotOptimize(o.uCount);
    }
    state.counters["ours_ms"] = 1000.0 * total / state.iterations();
    // Shows the code returned by the last iteration, so a changed outcome can be seen beside the
    // time.
    state.counters["code"] = code;
}

// A kernel surface of the net, its edge curves made.
std::unique_ptr<ASurfClass> Entity(const NurbsSurface& s) {
    std::vector<double> ku{0}, kv{0};
    // The kernel call takes full knot vectors, so one more 0 and one more 1 are added: 12 reduced
    // knots become 14 = 10 + 3 + 1 for a 10-pole net.
    ku.insert(ku.end(), s.uKnots.begin(), s.uKnots.end());
    ku.push_back(1);
    kv.insert(kv.end(), s.vKnots.begin(), s.vKnots.end());
    kv.push_back(1);
    std::vector<Pt3D> points;
    std::vector<double> weights;
    for (int i = 0; i < s.uCount; ++i)
        for (int j = 0; j < s.vCount; ++j) {
            // Poles are laid out with v running fastest, matching the loop order.
            points.push_back(s.points[i][j]);
            weights.push_back(1.0);
        }
    auto e = std::make_unique<ASurfClass>();
    if (!GEI_MakeSplineFaceFromArrays(3, 0, s.uCount, static_cast<int32_t>(ku.size()), ku.data(), 3, 0,
                                      s.vCount, static_cast<int32_t>(kv.size()), kv.data(), points.data(),
                                      weights.data(), e.get(), 0))
        return nullptr;
    // Has to come before the caller walks EdgeCurves() to find the border.
    e->Tessellate(1, 0, 0);
    return e;
}

void MatchedRegenVsMatch(benchmark::State& state) {
    const int n = 10;
    std::vector<double> bend(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const double x = 1.0 - static_cast<double>(i) / (n - 1);
        bend[i] = 0.2 * x * x * x;
    }
    auto a = Entity(Net(n, -1, 0, bend.data()));
    auto b = Entity(Net(n, 0, std::tan(10 * std::numbers::pi / 180), nullptr));
    // Leaves before any link is added, so there is nothing to undo on this path.
    if (!a || !b) {
        state.SkipWithError("the kernel surfaces could not be made");
        return;
    }
    int edge = 0;
    for (const auto& c : b->EdgeCurves()) {
        Pt3D m;
        c->Evaluate(1, 0.5, &m, nullptr);
        // The common border lies at x = 0 and the opposite one at x = 1, while the two side edges
        // run between them, so a point from within each curve singles out the border. The id stays
        // 0 if no edge fits.
        if (std::fabs(m.x) < 1e-6)
            edge = c->EdgeId();
    }
    ASurfClass matched;
    matched.SetSubType(SURF_MATCHED);
    // The edge id and the 1 below are the same values handed to Srf_MatchSurface, and the links
    // numbered 1 and 2 follow its argument order, so both sides solve the same match.
    matched.fields.Param[0] = edge;
    matched.fields.ShortParam1 = 1;
    link_Add(a.get(), &matched, LINK_SURFACE_MATCH, 0, 1);
    link_Add(b.get(), &matched, LINK_SURFACE_MATCH, 0, 2);
    ASurfClass* alone = nullptr;
    // Agreement here means that both calls return 1. If Update fails the second call is skipped
    // and alone stays null, which delete accepts.
    const bool agree = matched.Update() == 1 && Srf_MatchSurface(a.get(), b.get(), edge, 1, &alone) == 1;
    delete alone;
    if (bench::Agree(state, agree, "the matched surface")) {
        const bench::Totals t = bench::Interleaved(
            state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(matched.Update()); }); },
            [&] {
                ASurfClass* made = nullptr;
                const double seconds = bench::TimeOf(
                    [&] { benchmark::DoNotOptimize(Srf_MatchSurface(a.get(), b.get(), edge, 1, &made)); });
                // Every call makes a new surface, which is freed after the clock has stopped.
                delete made;
                return seconds;
            });
        bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    }
    // Runs whether or not the sides agreed, so the links are gone before the three surfaces they
    // join are destroyed.
    link_RemoveAll(&matched, 0, 0);
}

}  // namespace

BENCHMARK(MatchedRegenVsMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertKnotVsInsertUKnot)->Unit(benchmark::kMicrosecond);
BENCHMARK(ElevateVsIncreaseDegree)->Unit(benchmark::kMicrosecond);
// The arguments are the n that MatchG2 reads from state.range(0).
BENCHMARK(MatchG2)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
// Written out instead of using BENCHMARK_MAIN because the globals, the kernel session, the curve
// kernel and the builders must be set up before a benchmark body runs.
int main(int argc, char** argv) {
    AppSettings::CreateGlobals();
    tvk::startSession();
    curve_SetKernel(&acis_CurveKernel());
    acis_RegisterAnalyticCurves();
    acis_RegisterFreeformCurves();
    surfgeom_InstallBuilders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
