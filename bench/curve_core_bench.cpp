// The curve core against OpenCASCADE asked directly, on the same curves.
//
// 10,000 kernel-backed cubic B-spline curves (a test kind whose edge its
// registered builder makes from a record, as later curve kinds do), each with
// its prepared kernel edge already built, and:
//   FacetVsOcct/mode      GEI_FacetCurve at the chord of display mode 2 (0.05) and 4
//                         (0.001), display points stored in the curve, against
//                         GCPnts_TangentialDeflection with the same chord and angle;
//                         target ratio 1.15
//   ClosestVsOcct         GEI_CurveClosestPoint of 1,000,000 points (100 per curve)
//                         against GeomAPI_ProjectPointOnCurve prepared once per
//                         curve; target ratio 1.2
//   LengthVsOcct/whole    GEI_CurveLength of each whole curve (kept once computed)
//   LengthVsOcct/part     GEI_CurveLength from t = 0.1 to 0.9 (computed every time),
//                         both against GCPnts_AbscissaPoint::Length at the same
//                         accuracy; target ratio 1.1
// Ours and the reference run in turn in one loop; each reports its own time and
// their ratio (ours / reference), which holds up under load better than either.
//
// Lines answer without the kernel:
//   LineClosestPoint      ClosestPoint on a 1,000-point polyline; target 10 million/s
//   LineParamAtLength     ParamAtLength on the same polyline; target 1 million/s
//   LineClosestPointScan  the same closest points found by testing every segment, as
//                         the rate to compare the indexed search with on this machine
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/aciscrv.h"
#include "modeling/acis/aciscrv_kernel.h"
#include "modeling/acis/acisgei_link.h"
#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/math/lines.h"
#include "platform/kernel/body_occt.h"
#include "platform/kernel/geom.h"

namespace {

constexpr int kCurves = 10000;
constexpr int kPointsPerCurve = 100;
// The angle the faceting keeps between neighbouring segments (the kernel layer's).
constexpr double kFacetAngle = 0.35;
constexpr double kLengthTolerance = 1e-10;

// A kernel-backed curve defined by a B-spline record.
class BenchCurve : public CurveClass {
  public:
    explicit BenchCurve(tvk::geom::BSplineRecord r) : record(std::move(r)) { SetType(ENT_BSPL); }
    int DisplaySegments() const override { return 4000; }
    tvk::geom::BSplineRecord record;
};

int16_t BuildBenchCurve(EntData* entity, int16_t, KernelObject* edge, tvk::BodyPtr*) {
    *edge = {};
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(static_cast<BenchCurve*>(entity)->record);
    if (!made.ok())
        return 0;
    *edge = KernelObject::OfEdge(made.body, 0);
    return 1;
}

struct Setup {
    AppSettingsScope app;
    std::vector<std::unique_ptr<BenchCurve>> curves;
    std::vector<BRepAdaptor_Curve> adaptors;  // the reference's view of the same edges
    std::vector<std::unique_ptr<GeomAPI_ProjectPointOnCurve>> projectors;
    std::vector<Pt3D> queries;  // kPointsPerCurve near each curve, curve by curve

    Setup() {
        GEI_SetCurveEdgeBuilder(ENT_BSPL, &BuildBenchCurve);
        curve_SetKernel(&acis_CurveKernel());
        std::mt19937 random(31);
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        for (int c = 0; c < kCurves; ++c) {
            tvk::geom::BSplineRecord r;
            r.degree = 3;
            const int poles = 8;
            for (int i = 0; i < poles; ++i)
                r.poles.push_back({1.5 * i, 2.0 * spread(random), 0.5 * spread(random)});
            r.knots = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
            curves.push_back(std::make_unique<BenchCurve>(r));
            BenchCurve& curve = *curves.back();
            const KernelObject edge = GEI_GetCurveEdge(&curve);
            adaptors.emplace_back(tvk::edgeAt(*edge.body, edge.index));
            const BRepAdaptor_Curve& a = adaptors.back();
            projectors.push_back(std::make_unique<GeomAPI_ProjectPointOnCurve>());
            projectors.back()->Init(a.Curve().Curve(), a.FirstParameter(), a.LastParameter());
            for (int k = 0; k < kPointsPerCurve; ++k) {
                Pt3D on;
                GEI_EvalCurveAt(&curve, (k + 0.5) / kPointsPerCurve, &on, nullptr);
                queries.push_back(on + Pt3D(0.3 * spread(random), 0.3 * spread(random), 0.3 * spread(random)));
            }
            // The prepared edge of each curve is built before anything is timed.
            double length = 0;
            GEI_CurveClosestPoint(&curve, queries.back(), nullptr, nullptr, &length);
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

using bench::Clock;
using bench::Seconds;
using bench::ReportRatio;

void FacetVsOcct(benchmark::State& state) {
    Setup& s = setup();
    const int mode = static_cast<int>(state.range(0));
    const double chord = curve_FacetTolerance(mode);
    double ours = 0.0, reference = 0.0;
    long points = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (auto& curve : s.curves)
            GEI_FacetCurve(curve.get(), chord);
        ours += Seconds(start);
        start = Clock::now();
        long made = 0;
        for (const BRepAdaptor_Curve& a : s.adaptors) {
            GCPnts_TangentialDeflection facets(a, a.FirstParameter(), a.LastParameter(), kFacetAngle, chord, 2);
            made += facets.NbPoints();
        }
        reference += Seconds(start);
        points = made;
    }
    long stored = 0;
    for (auto& curve : s.curves)
        stored += curve->NumDPoints();
    state.counters["points"] = static_cast<double>(stored);
    state.counters["ref_points"] = static_cast<double>(points);
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(FacetVsOcct)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

void ClosestVsOcct(benchmark::State& state) {
    Setup& s = setup();
    double ours = 0.0, reference = 0.0, sink = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int c = 0; c < kCurves; ++c) {
            EntData* curve = s.curves[static_cast<std::size_t>(c)].get();
            for (int k = 0; k < kPointsPerCurve; ++k) {
                Pt3D foot, tangent;
                double t = 0.0;
                GEI_CurveClosestPoint(curve, s.queries[static_cast<std::size_t>(c * kPointsPerCurve + k)], &foot,
                                      &tangent, &t);
                sink += t;
            }
        }
        ours += Seconds(start);
        start = Clock::now();
        for (int c = 0; c < kCurves; ++c) {
            GeomAPI_ProjectPointOnCurve& projector = *s.projectors[static_cast<std::size_t>(c)];
            for (int k = 0; k < kPointsPerCurve; ++k) {
                const Pt3D& q = s.queries[static_cast<std::size_t>(c * kPointsPerCurve + k)];
                projector.Perform(gp_Pnt(q.x, q.y, q.z));
                if (projector.NbPoints() > 0)
                    sink += projector.LowerDistanceParameter();
            }
        }
        reference += Seconds(start);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["queries"] = kCurves * kPointsPerCurve;
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(ClosestVsOcct)->Unit(benchmark::kMillisecond)->Iterations(3);

void LengthVsOcct(benchmark::State& state) {
    Setup& s = setup();
    const bool whole = state.range(0) == 1;
    const double t0 = whole ? 0.0 : 0.1, t1 = whole ? 1.0 : 0.9;
    double ours = 0.0, reference = 0.0, sink = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (auto& curve : s.curves) {
            double length = 0.0;
            GEI_CurveLength(curve.get(), 0.01, &length, t0, t1);
            sink += length;
        }
        ours += Seconds(start);
        start = Clock::now();
        for (const BRepAdaptor_Curve& a : s.adaptors) {
            const double span = a.LastParameter() - a.FirstParameter();
            sink += GCPnts_AbscissaPoint::Length(a, a.FirstParameter() + t0 * span, a.FirstParameter() + t1 * span,
                                                 kLengthTolerance);
        }
        reference += Seconds(start);
    }
    benchmark::DoNotOptimize(sink);
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(LengthVsOcct)->ArgName("whole")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 1,000-point polyline wandering over a 100 x 100 square, and queries near it.
struct Polyline {
    std::unique_ptr<LineClass> line;
    std::vector<Pt3D> near;
    std::vector<double> lengths;
    Polyline() {
        std::mt19937 random(5);
        std::uniform_real_distribution<double> step(-1.0, 1.0);
        std::vector<Pt3D> pts{{0, 0, 0}};
        for (int i = 1; i < 1000; ++i)
            pts.push_back(pts.back() + Pt3D(2.0 + step(random), 3.0 * step(random), 0.0));
        line = std::make_unique<LineClass>(pts.data(), static_cast<int>(pts.size()));
        const double total = line->TotalLength();
        for (int i = 0; i < 4096; ++i) {
            const Pt3D& p = pts[static_cast<std::size_t>(random() % pts.size())];
            near.push_back(p + Pt3D(2 * step(random), 2 * step(random), step(random)));
            lengths.push_back(total * (0.5 + 0.5 * step(random)));
        }
    }
};

Polyline& polyline() {
    static Polyline p;
    return p;
}

void LineClosestPoint(benchmark::State& state) {
    Polyline& p = polyline();
    std::size_t i = 0;
    double sink = 0.0;
    for (auto _ : state) {
        Pt3D foot, tangent;
        double t = 0.0;
        p.line->ClosestPoint(0, p.near[i++ & 4095], &foot, &tangent, &t);
        sink += t;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LineClosestPoint);

void LineClosestPointScan(benchmark::State& state) {
    Polyline& p = polyline();
    const Pt3D* pts = static_cast<const EntData*>(p.line.get())->AccessPts(ENT_PTS_START);
    const int n = p.line->AllocatedPts();
    std::size_t i = 0;
    double sink = 0.0;
    for (auto _ : state) {
        const Pt3D& q = p.near[i++ & 4095];
        double best = 1e300;
        for (int s = 0; s + 1 < n; ++s) {
            Pt3D foot;
            const double t = Pt3D_ProjectOnSegment(q, pts[s], pts[s + 1], &foot);
            if (t < 0.0 || t > 1.0)
                foot = t < 0.0 ? pts[s] : pts[s + 1];
            best = std::min(best, Pt3D_Distance(q, foot));
        }
        sink += best;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LineClosestPointScan);

void LineParamAtLength(benchmark::State& state) {
    Polyline& p = polyline();
    std::size_t i = 0;
    double sink = 0.0;
    for (auto _ : state) {
        Pt3D point, tangent;
        double t = 0.0;
        p.line->ParamAtLength(p.lengths[i++ & 4095], &point, &tangent, &t);
        sink += t;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LineParamAtLength);

}  // namespace

BENCHMARK_MAIN();
