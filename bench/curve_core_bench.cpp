// The curve core against OpenCASCADE asked directly, on the same curves.
//
// 10,000 kernel-backed cubic B-spline curves (a test kind whose edge its
// registered builder makes from a record, as later curve kinds do), each with
// its prepared kernel edge already built, and:
//   FacetVsOcct/mode      GEI_TessellateCurve at the chord of display mode 2 (0.05) and 4
//                         (0.001), the display points stored in the curve, against
//                         GCPnts_TangentialDeflection with the same chord and angle,
//                         its points stored as floats in a vector per curve; both
//                         give the same points, checked point by point before timing;
//                         target ratio 1.15
//   ClosestVsOcct         GEI_CurveClosestPoint of 1,000,000 points (100 per curve)
//                         against GeomAPI_ProjectPointOnCurve prepared once per
//                         curve, the nearer end taken where it is nearer than any
//                         foot: the nearest point to each, checked before timing
//                         (equal, or ours nearer where the query lies beyond an end
//                         and the curve extended has a foot: "extended"); target
//                         ratio 1.2
//   LengthVsOcct/whole    GEI_CurveLength of each whole curve, computed: the curve
//                         keeps the whole length once computed, so every curve's
//                         prepared edge is made anew before each timed round
//   LengthVsOcct/part     GEI_CurveLength from t = 0.1 to 0.9,
//                         both against GCPnts_AbscissaPoint::Length at the same
//                         accuracy, the lengths checked curve by curve (1e-9) before
//                         timing; target ratio 1.1
// Ours and the reference run in turn in one loop (which goes first alternates);
// each reports its own time and their ratio (ours / reference), which holds up
// under load better than either.
//
// Lines answer without the kernel:
//   LineClosestPoint      ClosestPoint on a 1,000-point polyline; target 10 million/s;
//                         checked against the scan below for every query first
//   LineParamAtLength     ParamAtLength on the same polyline; target 1 million/s
//   LineClosestPointScan  the same closest points found by testing every segment, as
//                         the rate to compare the indexed search with on this machine
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/curves/tessellate.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/math/lines.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"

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
                queries.push_back(on +
                                  Pt3D(0.3 * spread(random), 0.3 * spread(random), 0.3 * spread(random)));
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

// The display points of every curve as the reference makes them (one vector per
// curve, reused, as each curve reuses its own).
std::vector<std::vector<DPt3D>>& referencePoints() {
    static std::vector<std::vector<DPt3D>> points(kCurves);
    return points;
}

// What both sides produce: each curve's display points within the chord, stored
// as floats (ours in the curve, the reference in a vector of its own).
void facetOurs(Setup& s, double chord) {
    for (auto& curve : s.curves)
        GEI_TessellateCurve(curve.get(), chord);
}
void facetReference(Setup& s, double chord) {
    std::vector<std::vector<DPt3D>>& out = referencePoints();
    for (std::size_t c = 0; c < s.adaptors.size(); ++c) {
        const BRepAdaptor_Curve& a = s.adaptors[c];
        GCPnts_TangentialDeflection facets(a, a.FirstParameter(), a.LastParameter(), kFacetAngle, chord, 2);
        std::vector<DPt3D>& points = out[c];
        points.resize(static_cast<std::size_t>(facets.NbPoints()));
        for (int i = 1; i <= facets.NbPoints(); ++i) {
            const gp_Pnt p = facets.Value(i);
            points[static_cast<std::size_t>(i - 1)] = DPt3D(float(p.X()), float(p.Y()), float(p.Z()));
        }
    }
}

void FacetVsOcct(benchmark::State& state) {
    Setup& s = setup();
    const int mode = static_cast<int>(state.range(0));
    const double chord = curve_FacetTolerance(mode);
    // The same points, curve by curve, before anything is timed.
    facetOurs(s, chord);
    facetReference(s, chord);
    long stored = 0;
    for (std::size_t c = 0; c < s.curves.size(); ++c) {
        const BenchCurve& curve = *s.curves[c];
        const std::vector<DPt3D>& reference = referencePoints()[c];
        stored += curve.NumDPoints();
        bool same = curve.NumDPoints() == static_cast<int32_t>(reference.size());
        for (int32_t i = 0; same && i < curve.NumDPoints(); ++i) {
            const DPt3D& a = curve.DPoints()[i];
            const DPt3D& b = reference[static_cast<std::size_t>(i)];
            same = a.x == b.x && a.y == b.y && a.z == b.z;
        }
        if (!same) {
            state.SkipWithError(
                ("curve " + std::to_string(c) + ": ours and the reference's points differ").c_str());
            return;
        }
    }
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { facetOurs(s, chord); }); },
        [&] { return bench::TimeOf([&] { facetReference(s, chord); }); });
    state.counters["points"] = static_cast<double>(stored);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(FacetVsOcct)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(6);

// The reference's nearest point: the nearest of the perpendicular feet within
// the range and the two ends, as a caller of the projector must take it.
double referenceDistance(Setup& s, int c, const Pt3D& q) {
    GeomAPI_ProjectPointOnCurve& projector = *s.projectors[static_cast<std::size_t>(c)];
    const BRepAdaptor_Curve& a = s.adaptors[static_cast<std::size_t>(c)];
    const gp_Pnt p(q.x, q.y, q.z);
    projector.Perform(p);
    double best = std::min(p.Distance(a.Value(a.FirstParameter())), p.Distance(a.Value(a.LastParameter())));
    if (projector.NbPoints() > 0)
        best = std::min(best, projector.LowerDistance());
    return best;
}

// What both sides produce: the nearest point of the curve to each query, of
// the perpendicular feet within the range and the ends (ours also takes the
// foot on the curve extended past an end, where the end wins and the query
// lies beyond it). Their distances are summed.
double closestOurs(Setup& s) {
    double sum = 0.0;
    for (int c = 0; c < kCurves; ++c) {
        EntData* curve = s.curves[static_cast<std::size_t>(c)].get();
        for (int k = 0; k < kPointsPerCurve; ++k) {
            const Pt3D& q = s.queries[static_cast<std::size_t>(c * kPointsPerCurve + k)];
            Pt3D foot, tangent;
            double t = 0.0;
            GEI_CurveClosestPoint(curve, q, &foot, &tangent, &t);
            sum += Pt3D_Distance(q, foot);
        }
    }
    return sum;
}
double closestReference(Setup& s) {
    double sum = 0.0;
    for (int c = 0; c < kCurves; ++c)
        for (int k = 0; k < kPointsPerCurve; ++k)
            sum += referenceDistance(s, c, s.queries[static_cast<std::size_t>(c * kPointsPerCurve + k)]);
    return sum;
}

void ClosestVsOcct(benchmark::State& state) {
    Setup& s = setup();
    // The same nearest points, query by query, before anything is timed: ours
    // lies no farther than the reference's, and nearer only on the extension.
    long nearer = 0;
    for (int c = 0; c < kCurves; ++c) {
        EntData* curve = s.curves[static_cast<std::size_t>(c)].get();
        for (int k = 0; k < kPointsPerCurve; ++k) {
            const Pt3D& q = s.queries[static_cast<std::size_t>(c * kPointsPerCurve + k)];
            Pt3D foot, tangent;
            double t = 0.0;
            GEI_CurveClosestPoint(curve, q, &foot, &tangent, &t);
            const double ours = Pt3D_Distance(q, foot), reference = referenceDistance(s, c, q);
            const bool extended = t < 0.0 || t > 1.0;
            if (ours > reference + 1e-9 || (ours < reference - 1e-9 && !extended)) {
                state.SkipWithError(
                    ("curve " + std::to_string(c) + ": ours and the reference's nearest points differ")
                        .c_str());
                return;
            }
            nearer += ours < reference - 1e-9 ? 1 : 0;
        }
    }
    double sums[2] = {0, 0};
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { sums[0] = closestOurs(s); }); },
        [&] { return bench::TimeOf([&] { sums[1] = closestReference(s); }); });
    benchmark::DoNotOptimize(sums);
    state.counters["queries"] = kCurves * kPointsPerCurve;
    state.counters["extended"] = static_cast<double>(nearer);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(ClosestVsOcct)->Unit(benchmark::kMillisecond)->Iterations(4);

// What both sides produce: each curve's arc length between the two parameters,
// computed (the whole curve's length is kept by the curve once computed, so
// before each timed round every curve gets its prepared edge anew, outside the
// timing, and ours computes it as the reference does).
void freshPreparedEdges(Setup& s) {
    for (auto& curve : s.curves) {
        const KernelObject edge = GEI_GetCurveEdge(curve.get());
        curve->SetPreparedEdge(tvk::geom::CurveEdge::make(edge.body, edge.index));
    }
}

void LengthVsOcct(benchmark::State& state) {
    Setup& s = setup();
    const bool whole = state.range(0) == 1;
    const double t0 = whole ? 0.0 : 0.1, t1 = whole ? 1.0 : 0.9;
    std::vector<double> ours(s.curves.size()), reference(s.curves.size());
    auto runOurs = [&] {
        if (whole)
            freshPreparedEdges(s);
        return bench::TimeOf([&] {
            for (std::size_t c = 0; c < s.curves.size(); ++c)
                GEI_CurveLength(s.curves[c].get(), 0.01, &ours[c], t0, t1);
        });
    };
    auto runReference = [&] {
        return bench::TimeOf([&] {
            for (std::size_t c = 0; c < s.adaptors.size(); ++c) {
                const BRepAdaptor_Curve& a = s.adaptors[c];
                const double span = a.LastParameter() - a.FirstParameter();
                reference[c] = GCPnts_AbscissaPoint::Length(a, a.FirstParameter() + t0 * span,
                                                            a.FirstParameter() + t1 * span, kLengthTolerance);
            }
        });
    };
    // The same lengths, curve by curve, before anything is timed.
    runOurs();
    runReference();
    for (std::size_t c = 0; c < ours.size(); ++c)
        if (!(std::abs(ours[c] - reference[c]) <= 1e-9 * reference[c])) {
            state.SkipWithError(
                ("curve " + std::to_string(c) + ": ours and the reference's lengths differ").c_str());
            return;
        }
    const bench::Totals t = bench::Interleaved(state, runOurs, runReference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(LengthVsOcct)->ArgName("whole")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(6);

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

// The distance from q to the nearest point of the polyline, every segment tested.
double scanDistance(const Polyline& p, const Pt3D& q) {
    const Pt3D* pts = static_cast<const EntData*>(p.line.get())->AccessPts(ENT_PTS_START);
    const int n = p.line->AllocatedPts();
    double best = 1e300;
    for (int s = 0; s + 1 < n; ++s) {
        Pt3D foot;
        const double t = Pt3D_ProjectOnSegment(q, pts[s], pts[s + 1], &foot);
        if (t < 0.0 || t > 1.0)
            foot = t < 0.0 ? pts[s] : pts[s + 1];
        best = std::min(best, Pt3D_Distance(q, foot));
    }
    return best;
}

// What both line benchmarks produce: the nearest point of the polyline to each
// query. Before timing, the indexed search's point must lie as near as the
// scan's for every query.
void LineClosestPoint(benchmark::State& state) {
    Polyline& p = polyline();
    for (std::size_t i = 0; i < p.near.size(); ++i) {
        Pt3D foot, tangent;
        double t = 0.0;
        p.line->ClosestPoint(0, p.near[i], &foot, &tangent, &t);
        if (!(std::abs(Pt3D_Distance(p.near[i], foot) - scanDistance(p, p.near[i])) <= 1e-9)) {
            state.SkipWithError(
                ("query " + std::to_string(i) + ": the indexed search and the scan disagree").c_str());
            return;
        }
    }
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
    std::size_t i = 0;
    double sink = 0.0;
    for (auto _ : state)
        sink += scanDistance(p, p.near[i++ & 4095]);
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
