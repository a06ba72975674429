// Circles and ellipses against OpenCASCADE asked directly, on the same curves.
//
//   TessellateVsOcct   100,000 arcs at display mode 4 (100 display points each):
//                      CircleClass::Tessellate against GCPnts_UniformAbscissa placing
//                      100 points on the same Geom_Circle arcs (and evaluating them);
//                      "allocations" counts every allocation of our pass per arc
//                      (target ratio 0.2 or less, no allocation per point)
//   ClosestVsOcct      CircleClass::ClosestPoint of 10 points near each of the same
//                      arcs (1,000,000 queries) against GeomAPI_ProjectPointOnCurve
//                      prepared once per arc (target ratio 0.1 or less)
//   EllipseUpdateVsOcct  Update of 10,000 ellipses of subtype 2 whose def points
//                      change every time (their axes from the parallelogram, the
//                      exact kernel edge built and attached, display points,
//                      extents) against building the same Geom_Ellipse edges with
//                      BRepBuilderAPI_MakeEdge (target ratio 1.3 or less), and
//                      against the kernel layer building them as edge bodies
// Ours and the reference run in turn in one loop; each reports its own time and
// their ratio (ours / reference).
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <gp_Ax2.hxx>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/aciscrv_analytic.h"
#include "modeling/acis/aciscrv_kernel.h"
#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "platform/kernel/geom.h"

namespace {

constexpr int kArcs = 100000;
constexpr int kQueriesPerArc = 10;
constexpr int kEllipses = 10000;
constexpr double kDeg = std::numbers::pi / 180.0;

gp_Pnt Pnt(const Pt3D& p) {
    return gp_Pnt(p.x, p.y, p.z);
}

struct Arcs {
    AppSettingsScope app;
    std::vector<std::unique_ptr<CircleClass>> arcs;
    std::vector<Handle(Geom_Circle)> circles;  // the reference's same arcs
    std::vector<double> first, last;
    std::vector<Pt3D> queries;

    Arcs() {
        std::mt19937 random(32);
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        for (int i = 0; i < kArcs; ++i) {
            const Pt3D c(100 * spread(random), 100 * spread(random), 10 * spread(random));
            const double r = 1.5 + spread(random);
            const double a0 = 180 * (1 + spread(random)), a1 = a0 + 30 + 150 * (1 + spread(random));
            auto arc = std::make_unique<CircleClass>();
            arc->SetSubType(CIRCLE_ARC_CENTER_ENDS);
            const Pt3D pts[3] = {c, c + Pt3D(r * std::cos(a0 * kDeg), r * std::sin(a0 * kDeg), 0),
                                 c + Pt3D(r * std::cos(a1 * kDeg), r * std::sin(a1 * kDeg), 0)};
            arc->AssignPts(pts, 3);
            arc->Update();
            arc->SetDisplayMode(4);
            const CircleClass::Frame f = arc->CurveFrame();
            const Pt3D n = f.u ^ f.v;
            circles.push_back(
                new Geom_Circle(gp_Ax2(Pnt(c), gp_Dir(n.x, n.y, n.z), gp_Dir(f.u.x, f.u.y, f.u.z)), r));
            first.push_back(0.0);
            last.push_back(std::abs(f.sweep));
            for (int k = 0; k < kQueriesPerArc; ++k) {
                Pt3D on;
                arc->Evaluate(1, (k + 0.5) / kQueriesPerArc * 1.2 - 0.1, &on, nullptr);
                queries.push_back(on +
                                  Pt3D(0.3 * spread(random), 0.3 * spread(random), 0.3 * spread(random)));
            }
            arcs.push_back(std::move(arc));
        }
    }
};

Arcs& arcs() {
    static Arcs s;
    return s;
}

using bench::Clock;
using bench::Seconds;
using bench::ReportRatio;

void TessellateVsOcct(benchmark::State& state) {
    Arcs& s = arcs();
    double ours = 0.0, reference = 0.0, sink = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        gAllocations = 0;
        gCounting = true;
        Clock::time_point start = Clock::now();
        for (auto& arc : s.arcs)
            arc->Tessellate(0, 0, 0);
        ours += Seconds(start);
        gCounting = false;
        allocations += gAllocations;
        start = Clock::now();
        for (std::size_t i = 0; i < s.circles.size(); ++i) {
            const GeomAdaptor_Curve adaptor(s.circles[i], s.first[i], s.last[i]);
            const GCPnts_UniformAbscissa uniform(adaptor, 100, s.first[i], s.last[i]);
            for (int k = 1; k <= uniform.NbPoints(); ++k)
                sink += adaptor.Value(uniform.Parameter(k)).X();
        }
        reference += Seconds(start);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["points"] = static_cast<double>(s.arcs.front()->NumDPoints());
    state.counters["allocations_per_arc"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / kArcs;
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(TessellateVsOcct)->Unit(benchmark::kMillisecond)->Iterations(5);

void ClosestVsOcct(benchmark::State& state) {
    Arcs& s = arcs();
    std::vector<std::unique_ptr<GeomAPI_ProjectPointOnCurve>> projectors;
    for (std::size_t i = 0; i < s.circles.size(); ++i) {
        projectors.push_back(std::make_unique<GeomAPI_ProjectPointOnCurve>());
        projectors.back()->Init(s.circles[i], s.first[i], s.last[i]);
    }
    double ours = 0.0, reference = 0.0, sink = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kArcs; ++i) {
            CircleClass& arc = *s.arcs[static_cast<std::size_t>(i)];
            for (int k = 0; k < kQueriesPerArc; ++k) {
                Pt3D foot, tangent;
                double t = 0.0;
                arc.ClosestPoint(0, s.queries[static_cast<std::size_t>(i * kQueriesPerArc + k)], &foot,
                                 &tangent, &t);
                sink += t;
            }
        }
        ours += Seconds(start);
        start = Clock::now();
        for (int i = 0; i < kArcs; ++i) {
            GeomAPI_ProjectPointOnCurve& projector = *projectors[static_cast<std::size_t>(i)];
            for (int k = 0; k < kQueriesPerArc; ++k) {
                projector.Perform(Pnt(s.queries[static_cast<std::size_t>(i * kQueriesPerArc + k)]));
                if (projector.NbPoints() > 0)
                    sink += projector.LowerDistanceParameter();
            }
        }
        reference += Seconds(start);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["queries"] = kArcs * kQueriesPerArc;
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(ClosestVsOcct)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Ellipses {
    AppSettingsScope app;
    CurveKernelScope kernel{&acis_CurveKernel()};
    std::vector<std::unique_ptr<EllipseClass>> ellipses;
    // Two shapes of each ellipse, taken in turn so that every update has a new edge
    // to build: the def points of each, and the same ellipse as the reference's
    // record and as the kernel layer's record.
    std::vector<Pt3D> sides[2];
    std::vector<gp_Elips> reference[2];
    std::vector<tvk::geom::EllipseRecord> records[2];

    Ellipses() {
        acis_RegisterAnalyticCurves();
        std::mt19937 random(33);
        std::uniform_real_distribution<double> spread(-1.0, 1.0);
        for (int i = 0; i < kEllipses; ++i) {
            // A centre, the middle of a side and a corner of a parallelogram.
            const Pt3D c(100 * spread(random), 100 * spread(random), 10 * spread(random));
            const Pt3D u(2 + spread(random), spread(random), 0),
                w(spread(random), 1 + 0.5 * spread(random), 0);
            auto e = std::make_unique<EllipseClass>();
            e->SetSubType(ELLIPSE_THREE_POINTS);
            for (int k = 0; k < 2; ++k) {
                const Pt3D side = c + u * (k == 0 ? 1.0 : 1.01);
                const Pt3D pts[3] = {c, side, side + w};
                e->AssignPts(pts, 3);
                e->Update();
                sides[k].push_back(side);
                const bool xMajor = e->GetXRadius() >= e->GetYRadius();
                const Pt3D major = xMajor ? e->GetXAxis() : e->GetYAxis();
                const Pt3D n = curve_Unit(e->GetNormal());
                const double a = std::max(e->GetXRadius(), e->GetYRadius());
                const double b = std::min(e->GetXRadius(), e->GetYRadius());
                reference[k].emplace_back(
                    gp_Ax2(Pnt(c), gp_Dir(n.x, n.y, n.z), gp_Dir(major.x, major.y, major.z)), a, b);
                tvk::geom::EllipseRecord r;
                r.center = {c.x, c.y, c.z};
                r.normal = {n.x, n.y, n.z};
                r.majorAxis = {major.x, major.y, major.z};
                r.major = a;
                r.minor = b;
                records[k].push_back(r);
            }
            ellipses.push_back(std::move(e));
        }
    }
};

// Also reports "ratio_kernel": the updates against the kernel layer building the
// same ellipses as edge bodies, the form in which a curve holds its edge.
void EllipseUpdateVsOcct(benchmark::State& state) {
    static Ellipses s;
    double ours = 0.0, reference = 0.0, kernel = 0.0;
    long refused = 0, edges = 0, turn = 0;
    for (auto _ : state) {
        const int k = static_cast<int>(turn++ % 2);
        Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < s.ellipses.size(); ++i) {
            EllipseClass& e = *s.ellipses[i];
            const Pt3D& side = s.sides[k][i];
            const Pt3D corner = side + (e.RefPts(2) - e.RefPts(1));
            e.SetPts(1, side.x, side.y, side.z);
            e.SetPts(2, corner.x, corner.y, corner.z);
            refused += e.Update() == 0 ? 1 : 0;
        }
        ours += Seconds(start);
        start = Clock::now();
        for (const gp_Elips& elips : s.reference[k]) {
            Handle(Geom_Ellipse) curve = new Geom_Ellipse(elips);
            const BRepBuilderAPI_MakeEdge edge(curve, 0.0, 2.0 * std::numbers::pi);
            edges += edge.IsDone() ? 1 : 0;
        }
        reference += Seconds(start);
        start = Clock::now();
        for (const tvk::geom::EllipseRecord& r : s.records[k])
            edges += tvk::geom::makeEllipseEdge(r).ok() ? 1 : 0;
        kernel += Seconds(start);
    }
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["points"] = static_cast<double>(s.ellipses.front()->NumDPoints());
    state.counters["kernel_ms"] = 1000.0 * kernel / state.iterations();
    state.counters["ratio_kernel"] = kernel > 0.0 ? ours / kernel : 0.0;
    benchmark::DoNotOptimize(edges);
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(EllipseUpdateVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
