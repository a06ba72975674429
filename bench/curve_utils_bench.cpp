// The curve utilities against OpenCASCADE asked directly, on the same curves.
//
//   IntersectVsExtrema  curve_Intersect over 10,000 crossing pairs of B-splines, arcs
//                       and ellipses (their kernel edges prepared) against
//                       GeomAPI_ExtremaCurveCurve on the same curves and ranges,
//                       keeping its zero-distance solutions (target ratio 1.2)
//   AnalyticPairs       10,000 line-line and 10,000 line-arc pairs through
//                       curve_Intersect: "speedup" is their rate over the kernel
//                       pairs' rate of IntersectVsExtrema (target 20 or more)
//   SliceVsIntCS        curve_SliceByPlane of 10,000 B-splines, arcs and ellipses
//                       against GeomAPI_IntCS with the same plane (target ratio 1.2)
//   SortChain/N         curve_SortChain of N shuffled segments of a closed ring
//   ClosureTest/N       chain_CheckClosed of the same segments (targets: under 20 ms
//                       at 10,000; Google Benchmark's fit near N up to 100,000)
//   PlateWithHoles      curve_ChainJoin of a square plate outline with 1,000 circular
//                       holes (target under 1 s)
// Ours and the reference run in turn in one loop (which goes first alternates); each
// reports its own time and their ratio (ours / reference). Before timing, both sides'
// points are compared pair by pair and curve by curve: as many, each within 1e-6 of one
// of the other's; a difference skips the benchmark.
#include <benchmark/benchmark.h>

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Plane.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace {

constexpr int kPairs = 10000;
constexpr double kDeg = std::numbers::pi / 180.0;

using bench::Clock;
using bench::ReportRatio;
using bench::Seconds;

// The kernel side installed for the whole program run.
struct Kernel {
    AppSettingsScope app;
    CurveKernelScope kernel{&acis_CurveKernel()};
    Kernel() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
};
Kernel& kernel() {
    static Kernel k;
    return k;
}

// A curve crossing the window around `at`: a B-spline, an arc or an ellipse.
std::unique_ptr<CurveClass> MakeCurve(int kind, const Pt3D& at, double turn, std::mt19937& random) {
    std::uniform_real_distribution<double> spread(-0.2, 0.2);
    const Pt3D u(std::cos(turn), std::sin(turn), 0), v(-std::sin(turn), std::cos(turn), 0);
    switch (kind) {
        case 0: {
            std::vector<Pt3D> pts;
            for (int k = 0; k < 6; ++k)
                pts.push_back(at + u * (k - 2.5) + v * spread(random));
            BSplClass* s = nullptr;
            BSplClass::FromPoints(pts.data(), 6, BSPL_THROUGH_POINTS, &s);
            return std::unique_ptr<CurveClass>(s);
        }
        case 1: {
            CircleArcRecord r;
            r.radius = 2.0;
            r.center = at - v * 2.0;
            const double a = turn / kDeg;
            r.startAngle = std::fmod(a + 30 + 360, 360);
            r.endAngle = std::fmod(a + 150 + 360, 360);
            return std::make_unique<CircleClass>(r);
        }
        default:
            return std::make_unique<EllipseClass>(at - v * 1.0, u, Pt3D(0, 0, 1), 2.5, 0.5, 0.0, 180.0, 2);
    }
}

struct Pairs {
    std::vector<std::unique_ptr<CurveClass>> a, b;
    std::vector<std::unique_ptr<CurveClass>> lines, lineOthers, arcs;
    std::vector<std::unique_ptr<CurveClass>> sliced;

    Pairs() {
        kernel();
        std::mt19937 random(34);
        std::uniform_real_distribution<double> place(-100, 100), angle(0, std::numbers::pi);
        for (int i = 0; i < kPairs; ++i) {
            const Pt3D at(place(random), place(random), 0);
            const double t1 = angle(random), t2 = t1 + 0.5 + angle(random) * 0.5;
            a.push_back(MakeCurve(i % 3, at, t1, random));
            b.push_back(MakeCurve((i / 3) % 3, at, t2, random));
            const Pt3D p0 = at - Pt3D(std::cos(t1), std::sin(t1), 0) * 2.0,
                       p1 = at + Pt3D(std::cos(t1), std::sin(t1), 0) * 2.0;
            const Pt3D q0 = at - Pt3D(std::cos(t2), std::sin(t2), 0) * 2.0,
                       q1 = at + Pt3D(std::cos(t2), std::sin(t2), 0) * 2.0;
            lines.push_back(std::make_unique<LineClass>(&p0, &p1));
            lineOthers.push_back(std::make_unique<LineClass>(&q0, &q1));
            arcs.push_back(MakeCurve(1, at, t2, random));
            sliced.push_back(MakeCurve(i % 3, at, t1, random));
        }
        // Edges prepared up front, as both sides start from kernel curves.
        for (auto* list : {&a, &b, &sliced})
            for (auto& c : *list)
                acis_PreparedEdge(c.get());
    }
};
Pairs& pairs() {
    static Pairs p;
    return p;
}

const tvk::geom::CurveEdge::Impl& EdgeOf(CurveClass* c) {
    return acis_PreparedEdge(c)->impl();
}

double g_kernelPairRate = 0.0;

// Points found by one side for one pair or one curve.
struct Found {
    Pt3D points[CURVE_INTERSECT_CAPACITY];
    int count = 0;
};

// Whether two sides found the same points: as many, each within 1e-6 of one
// of the other's.
bool SamePoints(const Found& a, const Found& b) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i) {
        bool matched = false;
        for (int k = 0; k < b.count && !matched; ++k)
            matched = Pt3D_Distance(a.points[i], b.points[k]) <= 1e-6;
        if (!matched)
            return false;
    }
    return true;
}

// What both sides produce: the points where each pair of curves meets, within
// their ranges (the reference: the extrema of zero distance).
void IntersectOurs(Pairs& s, int i, Found& out) {
    curve_Intersect(s.a[i].get(), s.b[i].get(), 0, out.points, &out.count);
}
void IntersectReference(Pairs& s, int i, Found& out) {
    const auto& ea = EdgeOf(s.a[i].get());
    const auto& eb = EdgeOf(s.b[i].get());
    GeomAPI_ExtremaCurveCurve extrema(ea.curve, eb.curve, ea.first, ea.last, eb.first, eb.last);
    out.count = 0;
    for (int k = 1; k <= extrema.NbExtrema() && out.count < CURVE_INTERSECT_CAPACITY; ++k)
        if (extrema.Distance(k) < 1e-6) {
            gp_Pnt p, q;
            extrema.Points(k, p, q);
            out.points[out.count++] = Pt3D(p.X(), p.Y(), p.Z());
        }
}

void IntersectVsExtrema(benchmark::State& state) {
    Pairs& s = pairs();
    Found ours, reference;
    long met = 0;
    // The same points, pair by pair, before timing.
    for (int i = 0; i < kPairs; ++i) {
        IntersectOurs(s, i, ours);
        IntersectReference(s, i, reference);
        met += ours.count;
        if (!bench::Agree(state, SamePoints(ours, reference),
                          "pair " + std::to_string(i) + ": ours meets in " + std::to_string(ours.count) +
                              " points, the reference in " + std::to_string(reference.count)))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kPairs; ++i)
                    IntersectOurs(s, i, ours);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kPairs; ++i)
                    IntersectReference(s, i, reference);
            });
        });
    const double oursSeconds = t.ours / state.iterations();
    g_kernelPairRate = kPairs / oursSeconds;
    state.counters["points"] = static_cast<double>(met);
    ReportRatio(state, oursSeconds, t.reference / state.iterations());
}
BENCHMARK(IntersectVsExtrema)->Unit(benchmark::kMillisecond)->Iterations(2);

void AnalyticPairs(benchmark::State& state) {
    Pairs& s = pairs();
    double elapsed = 0.0;
    long met = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kPairs; ++i) {
            Pt3D out[CURVE_INTERSECT_CAPACITY];
            int count = 0;
            curve_Intersect(s.lines[i].get(), s.lineOthers[i].get(), 0, out, &count);
            met += count;
            curve_Intersect(s.lines[i].get(), s.arcs[i].get(), 0, out, &count);
            met += count;
        }
        elapsed += Seconds(start);
    }
    elapsed /= state.iterations();
    const double rate = 2 * kPairs / elapsed;
    state.counters["pairs_per_s"] = rate;
    state.counters["points"] = static_cast<double>(met) / state.iterations();
    state.counters["speedup"] = g_kernelPairRate > 0.0 ? rate / g_kernelPairRate : 0.0;
}
BENCHMARK(AnalyticPairs)->Unit(benchmark::kMillisecond)->Iterations(5);

// What both sides produce: the points where each curve crosses its plane,
// within its range.
struct Slices {
    Pt3D normal{0.3, 1, 0};
    std::vector<Pt3D> planePoints;
};
void SliceOurs(Pairs& s, const Slices& planes, int i, Found& out) {
    int16_t count = 0;
    curve_SliceByPlane(s.sliced[i].get(), planes.planePoints[i], planes.normal, out.points, &count);
    out.count = count;
}
void SliceReference(Pairs& s, const Slices& planes, int i, Found& out) {
    const auto& e = EdgeOf(s.sliced[i].get());
    const Pt3D& at = planes.planePoints[i];
    Handle(Geom_Plane) plane =
        new Geom_Plane(gp_Pnt(at.x, at.y, at.z), gp_Dir(planes.normal.x, planes.normal.y, planes.normal.z));
    GeomAPI_IntCS cut(e.curve, plane);
    out.count = 0;
    for (int k = 1; k <= cut.NbPoints() && out.count < CURVE_INTERSECT_CAPACITY; ++k) {
        double u = 0, v = 0, w = 0;
        cut.Parameters(k, u, v, w);
        if (w >= e.first - 1e-9 && w <= e.last + 1e-9) {
            const gp_Pnt p = cut.Point(k);
            out.points[out.count++] = Pt3D(p.X(), p.Y(), p.Z());
        }
    }
}

void SliceVsIntCS(benchmark::State& state) {
    static_assert(CURVE_SLICE_CAPACITY <= CURVE_INTERSECT_CAPACITY);
    Pairs& s = pairs();
    Slices planes;
    for (auto& c : s.sliced) {
        Pt3D mid;
        c->Evaluate(1, 0.4, &mid, nullptr);
        planes.planePoints.push_back(mid);
    }
    Found ours, reference;
    long met = 0;
    // The same points, curve by curve, before timing.
    for (int i = 0; i < kPairs; ++i) {
        SliceOurs(s, planes, i, ours);
        SliceReference(s, planes, i, reference);
        met += ours.count;
        if (!bench::Agree(state, SamePoints(ours, reference),
                          "curve " + std::to_string(i) + ": ours finds " + std::to_string(ours.count) +
                              " points, the reference " + std::to_string(reference.count)))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kPairs; ++i)
                    SliceOurs(s, planes, i, ours);
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kPairs; ++i)
                    SliceReference(s, planes, i, reference);
            });
        });
    state.counters["points"] = static_cast<double>(met);
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(SliceVsIntCS)->Unit(benchmark::kMillisecond)->Iterations(4);

// N segments of a closed ring, shuffled.
struct Ring {
    std::vector<std::unique_ptr<LineClass>> segments;
    kelList list;
    explicit Ring(int n) {
        kernel();
        std::vector<LineClass*> raw;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n, b = 2 * std::numbers::pi * (i + 1) / n;
            const double r = n / 10.0;
            const Pt3D p(r * std::cos(a), r * std::sin(a), 0), q(r * std::cos(b), r * std::sin(b), 0);
            segments.push_back(std::make_unique<LineClass>(&p, &q));
            raw.push_back(segments.back().get());
        }
        std::shuffle(raw.begin(), raw.end(), std::mt19937(5));
        for (LineClass* l : raw)
            list.Add(l);
    }
};

void SortChain(benchmark::State& state) {
    Ring ring(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        kelList out;
        curve_SortChain(&ring.list, &out, CURVE_CHAIN_TOLERANCE, 1);
        if (out.GetCount() != state.range(0))
            state.SkipWithError("the chain missed segments");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SortChain)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void ClosureTest(benchmark::State& state) {
    Ring ring(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!chain_CheckClosed(&ring.list, nullptr, false))
            state.SkipWithError("the ring is closed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ClosureTest)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A surface entity holding a kernel sheet, for the region builder.
class Sheet : public EntData, public KernelBodyHolder, public ProfileSurface {
  public:
    Sheet() { SetType(ENT_ASURF); }
    KernelObject& KernelField() override { return object_; }
    EntData& Entity() override { return *this; }
    int16_t ProfileKind() const override { return 0; }
    int32_t ReferenceFaceId() const override { return 0; }
    void ReferenceFaceParams(double* u, double* v) const override { *u = *v = 0; }
    Pt3D PlaneNormal() const override { return normal_; }
    void SetPlaneNormal(const Pt3D& n) override { normal_ = n; }
    bool IsPlanar() override { return true; }

  private:
    KernelObject object_;
    Pt3D normal_{0, 0, 1};
};

class SheetServices : public CurveUtilServices {
  public:
    ProfileSurface* NewSurface() override { return new Sheet(); }
};

void PlateWithHoles(benchmark::State& state) {
    kernel();
    SheetServices services;
    CurveUtilServicesScope scope(&services);
    std::vector<std::unique_ptr<CurveClass>> curves;
    const Pt3D corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    for (int k = 0; k < 4; ++k)
        curves.push_back(std::make_unique<LineClass>(&corners[k], &corners[(k + 1) % 4]));
    for (int i = 0; i < 1000; ++i)
        curves.push_back(std::make_unique<CircleClass>(Pt3D(4 + 3 * (i % 32), 4 + 3 * (i / 32), 0), 1.0));
    kelList list;
    for (auto& c : curves)
        list.Add(c.get());
    for (auto _ : state) {
        EntListClass model(EntListOwnership::Owning);
        EntListClass* saved = ModelList;
        ModelList = &model;
        Sheet target;
        if (!curve_ChainJoin(&list, &target, nullptr, false))
            state.SkipWithError("no region");
        const KernelObject body = GEI_GetBody(&target);
        state.counters["faces"] = body.IsBody() ? body.body->faceCount() : 0;
        ModelList = saved;
    }
}
BENCHMARK(PlateWithHoles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
