// Free-form curves against OpenCASCADE asked directly, on the same inputs.
//
//   ThroughUpdate/n     Update of a through-points B-spline (subtype 1) of n points:
//                       the interpolated kernel edge given to the curve, its end
//                       slopes, display points and extents; against
//                       GeomAPI_Interpolate alone on the same points
//                       (target ratio 1.2 or less)
//   FitSpline/kind      curve_FitSpline of a circle, an ellipse, a helix and a
//                       1,000-point polyline at 0.005; against
//                       GeomAPI_PointsToBSpline fitting the fit's final samples
//                       within the same tolerance (target ratio 1.5 or less)
//   BuildQuintic        bspl_BuildQuintic of a 10,000-point B-spline with handles:
//                       the control net, the kernel edge, given to the curve
//                       (target under 5 ms)
//   ReadSplineFile      a 100,000-point spline file read and built into one
//                       through-points B-spline (target 1,000,000 points/s or more)
// Ours and the reference run in turn in one loop; each reports its own time and
// their ratio (ours / reference). Before timing, both sides' curves are checked:
// both interpolations pass through every point (1e-7); every sample of a fit lies
// within its tolerance of the source and of the reference's curve.
#include <benchmark/benchmark.h>

#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "modeling/cad_entities/curves/splinefile.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "platform/kernel/geometry/geom.h"

namespace {

using bench::Clock;
using bench::ReportRatio;
using bench::Seconds;

// The program's kernel services, as the program installs them.
struct Setting {
    AppSettingsScope app;
    CurveKernelScope kernel{&acis_CurveKernel()};
    EntListClass model{EntListOwnership::Owning};
    Setting() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        ModelList = &model;
    }
};

Setting& setting() {
    static Setting s;
    return s;
}

// A wavy space curve through n points.
std::vector<Pt3D> Wave(int n) {
    std::vector<Pt3D> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        points.emplace_back(x, 3.0 * std::sin(0.3 * x), std::cos(0.17 * x));
    }
    return points;
}

void ThroughUpdate(benchmark::State& state) {
    setting();
    const int n = static_cast<int>(state.range(0));
    const std::vector<Pt3D> points = Wave(n);
    BSplClass spline(points.data(), n, BSPL_THROUGH_POINTS);
    Handle(TColgp_HArray1OfPnt) same = new TColgp_HArray1OfPnt(1, n);
    for (int i = 0; i < n; ++i)
        same->SetValue(i + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
    // What both sides produce: a C2 cubic through the points (their end
    // conditions differ: ours takes each end's slope from the parabola through
    // the three points there). Before timing, the edge ours gives the spline and
    // the reference's curve must each pass within 1e-7 of every point; how far
    // the two curves lie apart at 101 equal steps of their ranges is reported
    // ("curves_apart": the end conditions' part, falling as the points thicken).
    {
        if (spline.Update() == 0) {
            state.SkipWithError("the update failed");
            return;
        }
        GeomAPI_Interpolate interpolate(same, Standard_False, spline.Record().r[6]);
        interpolate.Perform();
        const KernelObject edge = GEI_GetCurveEdge(&spline);
        const std::shared_ptr<tvk::geom::CurveEdge> curve =
            edge ? tvk::geom::CurveEdge::make(edge.body, edge.index) : nullptr;
        if (!bench::Agree(state, interpolate.IsDone() && curve != nullptr, "a side made no curve"))
            return;
        const Handle(Geom_BSplineCurve)& c = interpolate.Curve();
        double ours = 0.0, reference = 0.0, apart = 0.0;
        for (const Pt3D& point : points) {
            tvk::geom::CurveFoot foot;
            curve->closestPoint({point.x, point.y, point.z}, foot);
            ours = std::max(ours, Pt3D_Distance(point, Pt3D(foot.point.x, foot.point.y, foot.point.z)));
            GeomAPI_ProjectPointOnCurve projection(gp_Pnt(point.x, point.y, point.z), c);
            reference = std::max(reference, projection.NbPoints() > 0 ? projection.LowerDistance() : 1e300);
        }
        for (int k = 0; k <= 100; ++k) {
            tvk::Point3 p;
            curve->evaluate(k / 100.0, &p, nullptr);
            const gp_Pnt q =
                c->Value(c->FirstParameter() + k / 100.0 * (c->LastParameter() - c->FirstParameter()));
            apart = std::max(apart, q.Distance(gp_Pnt(p.x, p.y, p.z)));
        }
        state.counters["curves_apart"] = apart;
        if (!bench::Agree(state, ours <= 1e-7 && reference <= 1e-7,
                          "points lie up to " + std::to_string(ours) + " from ours and " +
                              std::to_string(reference) + " from the reference's curve"))
            return;
    }
    double sink = 0.0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                if (spline.Update() == 0)
                    state.SkipWithError("the update failed");
            });
        },
        [&] {
            return bench::TimeOf([&] {
                GeomAPI_Interpolate interpolate(same, Standard_False, spline.Record().r[6]);
                interpolate.Perform();
                sink += interpolate.Curve()->NbPoles();
            });
        });
    const double ours = t.ours, reference = t.reference;
    benchmark::DoNotOptimize(sink);
    state.counters["display_points"] = static_cast<double>(spline.NumDPoints());
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(ThroughUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

std::unique_ptr<CurveClass> FitSource(int kind) {
    switch (kind) {
        case 0:
            return std::make_unique<CircleClass>(Pt3D(1, 2, 0), 5.0, Pt3D(0, 0, 1));
        case 1: {
            auto ellipse =
                std::make_unique<EllipseClass>(Pt3D(0, 0, 0), Pt3D(6, 0, 0), Pt3D(0, 0, 1), 0, 360, 0.4, 2);
            return ellipse;
        }
        case 2: {
            const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 6}};
            auto helix = std::make_unique<ACurveClass>();
            helix->SetSubType(ACURVE_HELIX);
            helix->AssignPts(axis, 2);
            helix->Data().r[0] = 2;
            helix->Data().r[1] = 4;
            helix->Data().r[3] = 6;
            helix->Data().s1 = 1;
            helix->Update();
            return helix;
        }
        default: {
            std::vector<Pt3D> points;
            for (int i = 0; i < 1000; ++i) {
                const double a = i * 2.0 * std::numbers::pi / 999.0;
                points.emplace_back(10 * std::cos(a), 6 * std::sin(a), 0.001 * i);
            }
            return std::make_unique<LineClass>(points.data(), 1000);
        }
    }
}

// What both sides produce: a curve within the fit's tolerance of the source,
// ours through its final samples, the reference approximating the same samples.
// Before timing, every sample must lie within the tolerance of the source (ours)
// and of the reference's curve.
bool FitsAgree(benchmark::State& state, CurveClass& source) {
    SplineClass* fitted = nullptr;
    if (curve_FitSpline(&source, &fitted) == 0)
        return bench::Agree(state, false, "our fit failed");
    const std::unique_ptr<SplineClass> kept(fitted);
    TColgp_Array1OfPnt points(1, fitted->PointCount());
    for (int i = 0; i < fitted->PointCount(); ++i) {
        const Pt3D p = fitted->RefPts(i);
        points.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
    }
    GeomAPI_PointsToBSpline approximation(points, 3, 8, GeomAbs_C2, FIT_TOLERANCE);
    if (!approximation.IsDone())
        return bench::Agree(state, false, "the reference's fit failed");
    double fromSource = 0.0, fromReference = 0.0;
    for (int i = 0; i < fitted->PointCount(); ++i) {
        const Pt3D p = fitted->RefPts(i);
        Pt3D foot, tangent;
        double t = 0.0;
        source.ClosestPoint(0, p, &foot, &tangent, &t);
        fromSource = std::max(fromSource, Pt3D_Distance(p, foot));
        GeomAPI_ProjectPointOnCurve projection(points(i + 1), approximation.Curve());
        fromReference =
            std::max(fromReference, projection.NbPoints() > 0 ? projection.LowerDistance() : 1e300);
    }
    state.counters["from_source"] = fromSource;
    state.counters["from_reference"] = fromReference;
    return bench::Agree(state, fromSource <= FIT_TOLERANCE * 1.001 && fromReference <= FIT_TOLERANCE * 1.001,
                        "samples lie up to " + std::to_string(fromSource) + " from the source and " +
                            std::to_string(fromReference) + " from the reference's curve");
}

void FitSpline(benchmark::State& state) {
    setting();
    const std::unique_ptr<CurveClass> source = FitSource(static_cast<int>(state.range(0)));
    if (!FitsAgree(state, *source))
        return;
    double ours = 0.0, reference = 0.0, sink = 0.0;
    int samples = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        SplineClass* fitted = nullptr;
        if (curve_FitSpline(source.get(), &fitted) == 0) {
            state.SkipWithError("the fit failed");
            break;
        }
        ours += Seconds(start);
        samples = fitted->PointCount();
        TColgp_Array1OfPnt points(1, samples);
        for (int i = 0; i < samples; ++i) {
            const Pt3D p = fitted->RefPts(i);
            points.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
        }
        delete fitted;
        start = Clock::now();
        GeomAPI_PointsToBSpline approximation(points, 3, 8, GeomAbs_C2, FIT_TOLERANCE);
        sink += approximation.IsDone() ? approximation.Curve()->NbPoles() : 0;
        reference += Seconds(start);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["samples"] = samples;
    ReportRatio(state, ours / state.iterations(), reference / state.iterations());
}
BENCHMARK(FitSpline)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BuildQuintic(benchmark::State& state) {
    setting();
    const int n = 10000;
    std::vector<Pt3D> all = Wave(n);
    for (int i = 0; i < n; ++i)
        all.push_back(all[static_cast<std::size_t>(i)] +
                      Pt3D(0.5, 1.5 * std::cos(0.3 * i), -0.08 * std::sin(0.17 * i)));
    BSplClass spline;
    spline.SetSubType(BSPL_HANDLES);
    spline.SetPtsArray(std::move(all));
    for (auto _ : state) {
        if (bspl_BuildQuintic(&spline) == 0)
            state.SkipWithError("the quintic failed");
    }
}
BENCHMARK(BuildQuintic)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void ReadSplineFile(benchmark::State& state) {
    Setting& s = setting();
    const int n = 100000;
    const std::string path = bench::TempPath("spline_bench", ".spl");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("// one through-points curve\r\nTHROUGHSPLINE\r\n", f);
        for (const Pt3D& p : Wave(n))
            std::fprintf(f, "%.6f %.6f %.6f\r\n", p.x, p.y, p.z);
        std::fclose(f);
    }
    FileSpec spec;
    spec.SetPath(path);
    for (auto _ : state) {
        if (splinefile_Read(spec) == 0 || s.model.HeadEntity() == nullptr)
            state.SkipWithError("the file was not read");
        state.PauseTiming();
        s.model.Clear(1);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.counters["points_per_s"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadSplineFile)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
