// What a mass properties row costs: MassPropNode::Compute over the solids of a
// report against OpenCASCADE's BRepGProp::VolumeProperties on the same shapes at
// its default (its fixed rules, no accuracy asked), in the same run. The rows
// reach the model's accuracy (1e-8 relative); the reference does not on spline
// faces (the B-spline torus: 2.4e-3 low), so the ratio is what that accuracy costs.
//
//   Rows/1, Rows/10, Rows/100  that many cylinders, each a row computed once.
//   BSplineBody                one torus converted to B-spline faces.
//
// Before timing, both sides must give the same volumes (within 1e-9 for the
// cylinders, within the reference's error for the spline faces).
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/analysis/massprop.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"

namespace {

struct Session {
    Session() : state(std::make_unique<AppSettingsScope>()), model(EntListOwnership::Owning) {
        ModelList = &model;
    }
    std::unique_ptr<AppSettingsScope> state;
    EntListClass model;
};

Session& TheSession() {
    static Session session;
    return session;
}

struct Scene {
    std::vector<TopoDS_Shape> shapes;
    std::vector<std::unique_ptr<MassPropNode>> rows;
};

Scene Make(const std::vector<TopoDS_Shape>& shapes) {
    Scene scene;
    scene.shapes = shapes;
    for (const TopoDS_Shape& shape : shapes) {
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        GEI_ReplaceBody(solid, KernelObject::OfBody(tvk::makeBody(shape)), false);
        TheSession().model.Append(solid);
        scene.rows.push_back(std::make_unique<MassPropNode>(solid));
    }
    return scene;
}

double Reference(const Scene& scene, double* volume) {
    return bench::TimeOf([&] {
        double sum = 0.0;
        for (const TopoDS_Shape& shape : scene.shapes) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            sum += props.Mass();
        }
        *volume = sum;
    });
}

double Ours(const Scene& scene, double* volume) {
    const double seconds = bench::TimeOf([&] {
        for (const auto& row : scene.rows)
            row->Compute();
    });
    double sum = 0.0;
    for (const auto& row : scene.rows)
        sum += row->GetVolume(0);
    *volume = sum;
    return seconds;
}

void Run(benchmark::State& state, const Scene& scene, double agreement) {
    double ours = 0.0, reference = 0.0;
    Ours(scene, &ours);
    Reference(scene, &reference);
    if (!bench::Agree(state, std::fabs(ours - reference) <= agreement * std::fabs(reference),
                      std::to_string(ours) + " against " + std::to_string(reference)))
        return;
    double v = 0.0;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return Ours(scene, &v); }, [&] { return Reference(scene, &v); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}

void Rows(benchmark::State& state) {
    TheSession();
    std::vector<TopoDS_Shape> shapes;
    for (int i = 0; i < state.range(0); ++i)
        shapes.push_back(
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(3.0 * i, 0, 0), gp::DZ()), 1.0, 2.0 + i % 5).Shape());
    Run(state, Make(shapes), 1e-9);
}
BENCHMARK(Rows)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BSplineBody(benchmark::State& state) {
    TheSession();
    const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 5.0, 1.5).Shape();
    BRepBuilderAPI_NurbsConvert convert(torus, /*Copy=*/true);
    Run(state, Make({convert.Shape()}), 1e-2);
}
BENCHMARK(BSplineBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
