// Circles and ellipses against OpenCASCADE asked directly, on the same curves.
//
//   TessellateVsOcct   100,000 arcs at display mode 4 (100 display points each):
//                      CircleClass::Tessellate against GCPnts_UniformAbscissa placing
//                      100 points on the same Geom_Circle arcs, evaluated and stored;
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
// their ratio (ours / reference). Before timing, each pair checks that both sides
// produce the same thing: the same display points (within float rounding), the
// same nearest distances (1e-9; the reference also weighs the arc's ends, as
// ours does), the same ellipse edges (1e-9); a difference skips the benchmark.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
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
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "platform/kernel/geometry/geom.h"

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
using bench::ReportRatio;
using bench::Seconds;

// What both sides produce: 100 display points along each arc at equal steps
// of arc length, stored (ours in the arc, as floats; the reference in a vector
// per arc, reused as the arc reuses its own).
void tessellateReference(Arcs& s, std::vector<std::vector<DPt3D>>& out) {
    for (std::size_t i = 0; i < s.circles.size(); ++i) {
        const GeomAdaptor_Curve adaptor(s.circles[i], s.first[i], s.last[i]);
        const GCPnts_UniformAbscissa uniform(adaptor, 100, s.first[i], s.last[i]);
        std::vector<DPt3D>& points = out[i];
        points.resize(static_cast<std::size_t>(uniform.NbPoints()));
        for (int k = 1; k <= uniform.NbPoints(); ++k) {
            const gp_Pnt p = adaptor.Value(uniform.Parameter(k));
            points[static_cast<std::size_t>(k - 1)] = DPt3D(float(p.X()), float(p.Y()), float(p.Z()));
        }
    }
}

void TessellateVsOcct(benchmark::State& state) {
    Arcs& s = arcs();
    std::vector<std::vector<DPt3D>> reference(s.circles.size());
    // The same points, arc by arc, before timing (within float rounding).
    for (auto& arc : s.arcs)
        arc->Tessellate(0, 0, 0);
    tessellateReference(s, reference);
    for (std::size_t i = 0; i < s.arcs.size(); ++i) {
        const CircleClass& arc = *s.arcs[i];
        bool same = arc.NumDPoints() == static_cast<int32_t>(reference[i].size());
        for (int32_t k = 0; same && k < arc.NumDPoints(); ++k) {
            const DPt3D& a = arc.DPoints()[k];
            const DPt3D& b = reference[i][static_cast<std::size_t>(k)];
            same =
                std::abs(a.x - b.x) <= 1e-4f && std::abs(a.y - b.y) <= 1e-4f && std::abs(a.z - b.z) <= 1e-4f;
        }
        if (!bench::Agree(state, same, "the display points of arc " + std::to_string(i)))
            return;
    }
    long allocations = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            gAllocations = 0;
            gCounting = true;
            const double seconds = bench::TimeOf([&] {
                for (auto& arc : s.arcs)
                    arc->Tessellate(0, 0, 0);
            });
            gCounting = false;
            allocations += gAllocations;
            return seconds;
        },
        [&] { return bench::TimeOf([&] { tessellateReference(s, reference); }); });
    state.counters["points"] = static_cast<double>(s.arcs.front()->NumDPoints());
    state.counters["allocations_per_arc"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / kArcs;
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(TessellateVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

// The reference's nearest point of an arc: the nearest of the perpendicular
// feet within the arc and its two ends.
double referenceDistance(GeomAPI_ProjectPointOnCurve& projector, const Arcs& s, std::size_t arc,
                         const Pt3D& q) {
    const gp_Pnt p = Pnt(q);
    projector.Perform(p);
    double best = std::min(p.Distance(s.circles[arc]->Value(s.first[arc])),
                           p.Distance(s.circles[arc]->Value(s.last[arc])));
    if (projector.NbPoints() > 0)
        best = std::min(best, projector.LowerDistance());
    return best;
}

// What both sides produce: the nearest point of each arc to each query, of the
// perpendicular feet within the arc and its ends (ours clamps a foot beyond an
// end to that end). Their distances are summed.
void ClosestVsOcct(benchmark::State& state) {
    Arcs& s = arcs();
    std::vector<std::unique_ptr<GeomAPI_ProjectPointOnCurve>> projectors;
    for (std::size_t i = 0; i < s.circles.size(); ++i) {
        projectors.push_back(std::make_unique<GeomAPI_ProjectPointOnCurve>());
        projectors.back()->Init(s.circles[i], s.first[i], s.last[i]);
    }
    auto ours = [&](std::size_t i, const Pt3D& q) {
        Pt3D foot, tangent;
        double t = 0.0;
        s.arcs[i]->ClosestPoint(0, q, &foot, &tangent, &t);
        return Pt3D_Distance(q, foot);
    };
    // The same distances, query by query, before timing.
    for (std::size_t i = 0; i < s.arcs.size(); ++i)
        for (int k = 0; k < kQueriesPerArc; ++k) {
            const Pt3D& q = s.queries[i * kQueriesPerArc + static_cast<std::size_t>(k)];
            const double a = ours(i, q), b = referenceDistance(*projectors[i], s, i, q);
            if (!bench::Agree(state, std::abs(a - b) <= 1e-9,
                              "arc " + std::to_string(i) + ": distance " + std::to_string(a) + " against " +
                                  std::to_string(b)))
                return;
        }
    double sums[2] = {0, 0};
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (std::size_t i = 0; i < s.arcs.size(); ++i)
                    for (int k = 0; k < kQueriesPerArc; ++k)
                        sums[0] += ours(i, s.queries[i * kQueriesPerArc + static_cast<std::size_t>(k)]);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (std::size_t i = 0; i < s.arcs.size(); ++i)
                    for (int k = 0; k < kQueriesPerArc; ++k)
                        sums[1] +=
                            referenceDistance(*projectors[i], s, i,
                                              s.queries[i * kQueriesPerArc + static_cast<std::size_t>(k)]);
            });
        });
    benchmark::DoNotOptimize(sums);
    state.counters["queries"] = kArcs * kQueriesPerArc;
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(ClosestVsOcct)->Unit(benchmark::kMillisecond)->Iterations(6);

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
                const Pt3D n = Pt3D_Unit(e->GetNormal());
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
//
// What both sides produce: the exact kernel edge of each ellipse (ours also makes
// its display points and extents, which the target allows for). Before timing,
// for both shapes of every ellipse, the ellipse under ours' attached edge and the
// reference's edge have the same centre and radii (1e-9).
bool SameEdges(benchmark::State& state, Ellipses& s) {
    for (int k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < s.ellipses.size(); ++i) {
            EllipseClass& e = *s.ellipses[i];
            const Pt3D& side = s.sides[k][i];
            const Pt3D corner = side + (e.RefPts(2) - e.RefPts(1));
            e.SetPts(1, side.x, side.y, side.z);
            e.SetPts(2, corner.x, corner.y, corner.z);
            e.Update();
            const KernelObject edge = GEI_GetCurveEdge(&e);
            const std::shared_ptr<tvk::geom::CurveEdge> curve =
                edge ? tvk::geom::CurveEdge::make(edge.body, edge.index) : nullptr;
            tvk::geom::EllipseRecord ours;
            BRepBuilderAPI_MakeEdge made(new Geom_Ellipse(s.reference[k][i]), 0.0, 2.0 * std::numbers::pi);
            double first = 0, last = 0;
            const Handle(Geom_Ellipse) reference =
                made.IsDone() ? Handle(Geom_Ellipse)::DownCast(BRep_Tool::Curve(made.Edge(), first, last))
                              : Handle(Geom_Ellipse)();
            const bool same =
                curve && curve->ellipseData(ours) && !reference.IsNull() &&
                std::abs(ours.major - reference->MajorRadius()) <= 1e-9 &&
                std::abs(ours.minor - reference->MinorRadius()) <= 1e-9 &&
                gp_Pnt(ours.center.x, ours.center.y, ours.center.z).Distance(reference->Location()) <= 1e-9;
            if (!bench::Agree(state, same, "the edge of ellipse " + std::to_string(i)))
                return false;
        }
    return true;
}

void EllipseUpdateVsOcct(benchmark::State& state) {
    static Ellipses s;
    if (!SameEdges(state, s))
        return;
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
