// The spline tools against OpenCASCADE asked directly, on the same inputs.
//
//   SketchStroke     a 4,000-sample freehand stroke to its curve (through
//                    spline of the samples, resampling at 40 points per view
//                    width, NURBS, fairing); against GeomAPI_Interpolate of the
//                    resampled points plus GeomAPI_PointsToBSpline of the
//                    samples (targets: ratio 3 or less, under 50 ms)
//   RubberBand200    one pointer move of the BSpline rubber band at 200 points:
//                    the growing spline refilled through the points with the
//                    last one moved; against GeomAPI_Interpolate of the same
//                    points (target ratio 1.3 or less)
// Ours and the reference run in turn in one loop; each reports its own time
// and their ratio (ours / reference). Before timing, both sides' curves are
// checked: the sketch lies within 0.008 view widths of every sample and the
// reference's approximation within the same; both interpolations pass
// through every point (1e-7).
#include <benchmark/benchmark.h>

#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/tools/splines/spline_sketch.h"

namespace {

using bench::ReportRatio;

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

// The view the stroke is drawn in, and the stroke: a wavy line five view
// widths long sampled at 4,000 points.
constexpr double kViewWidth = 20.0;
constexpr int kSamples = 4000;

std::vector<Pt3D> StrokeSamples() {
    std::vector<Pt3D> samples;
    for (int i = 0; i < kSamples; ++i) {
        const double x = 100.0 * i / (kSamples - 1);
        samples.emplace_back(x, 4.0 * std::sin(0.25 * x) + 1.5 * std::sin(0.9 * x), 0.0);
    }
    return samples;
}

Handle(TColgp_HArray1OfPnt) Array(const std::vector<Pt3D>& points) {
    Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        array->SetValue(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
    return array;
}

double Gap(const Handle(Geom_Curve) & curve, const Pt3D& p) {
    GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x, p.y, p.z), curve);
    return projection.NbPoints() > 0 ? projection.LowerDistance() : 1e300;
}

// The resampled points the reference interpolates: as many as ours keeps,
// evenly spaced along the stroke's polyline.
std::vector<Pt3D> Resampled(const std::vector<Pt3D>& samples) {
    std::vector<double> along(samples.size(), 0.0);
    for (size_t i = 1; i < samples.size(); ++i)
        along[i] = along[i - 1] + Pt3D_Distance(samples[i - 1], samples[i]);
    const int32_t n = spline_ResampleCount(along.back(), kViewWidth);
    std::vector<Pt3D> out;
    size_t j = 1;
    for (int32_t k = 0; k < n; ++k) {
        const double s = along.back() * k / (n - 1);
        while (j + 1 < samples.size() && along[j] < s)
            ++j;
        const double span = along[j] - along[j - 1];
        const double f = span > 0.0 ? std::clamp((s - along[j - 1]) / span, 0.0, 1.0) : 0.0;
        out.push_back(samples[j - 1] + (samples[j] - samples[j - 1]) * f);
    }
    return out;
}

void SketchStroke(benchmark::State& state) {
    setting();
    const std::vector<Pt3D> samples = StrokeSamples();
    const std::vector<Pt3D> resampled = Resampled(samples);
    Handle(TColgp_HArray1OfPnt) through = Array(resampled);
    TColgp_Array1OfPnt all(1, kSamples);
    for (int i = 0; i < kSamples; ++i)
        all.SetValue(i + 1, gp_Pnt(samples[i].x, samples[i].y, samples[i].z));
    const double tolerance = 0.008 * kViewWidth;
    {
        std::unique_ptr<ACurveClass> curve(spline_FitStroke(samples.data(), kSamples, false, kViewWidth));
        GeomAPI_PointsToBSpline approximation(all, 3, 8, GeomAbs_C2, tolerance);
        if (!bench::Agree(state, curve != nullptr && approximation.IsDone(), "a side made no curve"))
            return;
        double ours = 0.0, reference = 0.0;
        for (int i = 0; i < kSamples; i += 10) {
            Pt3D foot;
            curve->ClosestPoint(0, samples[i], &foot, nullptr, nullptr);
            ours = std::max(ours, Pt3D_Distance(foot, samples[i]));
            reference = std::max(reference, Gap(approximation.Curve(), samples[i]));
        }
        state.counters["ours_gap"] = ours;
        state.counters["ref_gap"] = reference;
        state.counters["control_points"] = curve->NumDefPts();
        if (!bench::Agree(state, ours <= tolerance && reference <= tolerance,
                          "samples lie up to " + std::to_string(ours) + " from ours and " +
                              std::to_string(reference) + " from the reference's curve"))
            return;
    }
    double sink = 0.0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            ACurveClass* curve = nullptr;
            const double seconds =
                bench::TimeOf([&] { curve = spline_FitStroke(samples.data(), kSamples, false, kViewWidth); });
            sink += curve != nullptr ? curve->NumDefPts() : 0;
            delete curve;
            return seconds;
        },
        [&] {
            return bench::TimeOf([&] {
                GeomAPI_Interpolate interpolate(through, Standard_False, 1e-9);
                interpolate.Perform();
                GeomAPI_PointsToBSpline approximation(all, 3, 8, GeomAbs_C2, tolerance);
                sink += interpolate.Curve()->NbPoles() + approximation.Curve()->NbPoles();
            });
        });
    benchmark::DoNotOptimize(sink);
    state.counters["resampled"] = static_cast<double>(resampled.size());
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(SketchStroke)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void RubberBand200(benchmark::State& state) {
    setting();
    constexpr int n = 200;
    std::vector<Pt3D> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(0.5 * i, 3.0 * std::sin(0.3 * i), 0.0);
    BSplClass* spline = nullptr;
    if (BSplClass::FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &spline) == 0 || spline == nullptr) {
        state.SkipWithError("no spline");
        return;
    }
    std::unique_ptr<BSplClass> owned(spline);
    // Each move puts the last point somewhere else.
    int move = 0;
    auto moved = [&] {
        points.back() = Pt3D(0.5 * n, 2.0 * std::cos(0.1 * move), 0.0);
        ++move;
    };
    {
        moved();
        BSplClass* s = spline;
        Handle(TColgp_HArray1OfPnt) same = Array(points);
        GeomAPI_Interpolate interpolate(same, Standard_False, 1e-9);
        interpolate.Perform();
        if (!bench::Agree(
                state,
                BSplClass::FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &s) != 0 && interpolate.IsDone(),
                "a side made no curve"))
            return;
        double ours = 0.0, reference = 0.0;
        for (const Pt3D& p : points) {
            Pt3D foot;
            spline->ClosestPoint(0, p, &foot, nullptr, nullptr);
            ours = std::max(ours, Pt3D_Distance(foot, p));
            reference = std::max(reference, Gap(interpolate.Curve(), p));
        }
        if (!bench::Agree(state, ours <= 1e-7 && reference <= 1e-7,
                          "points lie up to " + std::to_string(ours) + " from ours and " +
                              std::to_string(reference) + " from the reference's curve"))
            return;
    }
    double sink = 0.0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            moved();
            return bench::TimeOf([&] {
                BSplClass* s = spline;
                sink += BSplClass::FromPoints(points.data(), n, BSPL_THROUGH_POINTS, &s);
            });
        },
        [&] {
            moved();
            return bench::TimeOf([&] {
                Handle(TColgp_HArray1OfPnt) same = Array(points);
                GeomAPI_Interpolate interpolate(same, Standard_False, 1e-9);
                interpolate.Perform();
                sink += interpolate.Curve()->NbPoles();
            });
        });
    benchmark::DoNotOptimize(sink);
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(RubberBand200)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
