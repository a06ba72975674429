// A length dimension along a 200-pole cubic B-spline in display mode 4 (250
// samples of the dimension line), against OpenCASCADE asked directly for the
// same work on the same kernel curve: 250 points (Geom_BSplineCurve::D0) and
// one arc length (GCPnts_AbscissaPoint::Length).
//
//   LengthModeFour  ours: the dimension's whole regeneration (its texts and
//                   measured value, the sampled line with its extension lines,
//                   extents and snap data); "ratio" = ours / reference (target:
//                   within 2); "kind_ratio" = the kind's own regeneration and
//                   tessellation alone over the same reference
// Ours and the reference run in turn in one loop (which goes first alternates).
// Before timing, the measured value is compared with the reference's length.
#include <benchmark/benchmark.h>

#include <GCPnts_AbscissaPoint.hxx>
#include <Geom_BSplineCurve.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/curves/curves_internal.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/lendim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace {

constexpr int kPoles = 200;
constexpr int kSamples = 250;

struct Scene {
    AppSettingsScope app;
    CurveKernelScope kernel{&acis_CurveKernel()};
    std::unique_ptr<BSplClass> curve;
    std::unique_ptr<LengthDimen> dim;
    Handle(Geom_BSplineCurve) reference;
    double first = 0, last = 0;
    GeomAdaptor_Curve adaptor;

    Scene() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
        std::vector<Pt3D> poles;
        for (int i = 0; i < kPoles; ++i)
            poles.emplace_back(i * 0.1, std::sin(i * 0.2) * 0.5, 0);
        // Clamped and uniform: n + degree + 1 knots.
        std::vector<double> knots(4, 0.0);
        for (int k = 1; k < kPoles - 3; ++k)
            knots.push_back(k);
        knots.insert(knots.end(), 4, static_cast<double>(kPoles - 3));
        curve = std::make_unique<BSplClass>(3, poles, nullptr, knots);
        curve->Update();
        const auto& edge = acis_PreparedEdge(curve.get())->impl();
        reference = Handle(Geom_BSplineCurve)::DownCast(edge.curve);
        first = edge.first;
        last = edge.last;
        adaptor.Load(edge.curve, first, last);
        dim = std::make_unique<LengthDimen>(curve.get(), poles.front(), poles.back(), Pt3D(0, 0, 0),
                                            Pt3D(0, 0, 1));
        dim->Style.FirstOffset = 0.5;
        dim->Style.FontIndex = DIM_STROKE_FONT;
        dim->Style.FontHeight = 0.2;
        link_Add(curve.get(), dim.get(), LINK_DIM_TEXT, 0, 1);
        dim->SetDisplayMode(4);
        dim->Update();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

double Reference() {
    Scene& s = TheScene();
    gp_Pnt p;
    double sum = 0;
    const double step = (s.last - s.first) / (kSamples - 1);
    for (int i = 0; i < kSamples; ++i) {
        s.reference->D0(s.first + i * step, p);
        sum += p.X();
    }
    benchmark::DoNotOptimize(sum);
    return GCPnts_AbscissaPoint::Length(s.adaptor, s.first, s.last);
}

void LengthModeFour(benchmark::State& state) {
    Scene& s = TheScene();
    if (s.reference.IsNull()) {
        state.SkipWithError("the curve has no B-spline in the kernel");
        return;
    }
    const double expected = GCPnts_AbscissaPoint::Length(s.adaptor, s.first, s.last);
    if (!bench::Agree(state, std::fabs(s.dim->GetMeasuredValue() - expected) < 1e-4 * expected,
                      "the measured length differs from the kernel's"))
        return;
    if (!bench::Agree(state, s.dim->NumDPoints() == 2 * (kSamples - 1) + 4,
                      "mode 4 does not give 250 samples"))
        return;
    double kind = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            const double whole = bench::TimeOf([&] { s.dim->Update(); });
            kind += bench::TimeOf([&] {
                lendim_Update(*s.dim, true);
                lendim_Tessellate(*s.dim);
            });
            return whole;
        },
        [] { return bench::TimeOf([] { benchmark::DoNotOptimize(Reference()); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["kind_ratio"] = totals.reference > 0 ? kind / totals.reference : 0.0;
}
BENCHMARK(LengthModeFour)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
