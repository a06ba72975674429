// The curvature plot's kernel step on a B-spline body of about 200,000 facet
// vertices (a sphere converted to B-spline faces and faceted fine by the
// program's faceter, the points in single precision as the face list keeps
// them): the principal curvatures of every vertex on its own face, from its
// position, against OpenCASCADE's BRepLProp_SLProps evaluated raw at the
// vertex's own (u, v) as the faceting found it, on the same faces.
//
// What it shows:
//   CurvaturesVsSLProps  ours (tvk::facePointCurvatures, which reads each
//                        vertex's parameters from what the faceting kept,
//                        projecting only points it does not know, and then
//                        evaluates) and the reference in turn in one loop;
//                        the "ratio" counter is ours over the reference
//                        (target: within 1.5x). The "differing" counter
//                        counts the vertices whose mean curvatures differ by
//                        more than 1e-5 (the poles, where the reference has
//                        none and ours takes the value just off the point).
//   UpdateUnchanged      the legend's once-a-second Update over a solid of
//                        1,000,000 facet vertices whose curvatures and colours
//                        exist and whose range did not change: the range is
//                        taken again from the kept values, nothing is
//                        recoloured or faceted (target: under 5 ms; the
//                        "recolourings" counter must stay 1, the first one).
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/faceted_solid.h"
#include "modeling/cad_entities/entity/facet_display.h"
#include "modeling/dialogs/modeling/falsecolor/falsecolor_engine.h"
#include "modeling/display/render_modes/analysis_display.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_props.h"
#include "platform/kernel/mesh/faceting.h"

namespace {

using namespace tvk;

constexpr double kRadius = 10.0;

// One face's triangulation nodes in model space, with their parameters.
struct FaceNodes {
    int face = 0;
    std::vector<Point3> points;
    std::vector<gp_Pnt2d> uvs;
};

struct Input {
    BodyPtr body;
    std::vector<FaceNodes> faces;
    size_t vertices = 0;
};

const Input& input() {
    static const Input made = [] {
        Input in;
        const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(kRadius).Shape();
        const TopoDS_Shape nurbs = BRepBuilderAPI_NurbsConvert(sphere, true).Shape();
        in.body = makeBody(nurbs);
        // The program's faceting; a chord of 0.00055 gives a little over 200,000 points
        // on the sphere of radius 10. The points are kept in single precision, as the
        // face list keeps them; the parameters are those the faceting found.
        FacetParams params;
        params.surfaceTolerance = 0.00055;
        params.normalTolerance = 0.5;
        FacetCollector facets;
        if (!facetBody(*in.body, params, facets).ok())
            return in;
        for (const FacetRecord& r : facets.faces()) {
            const auto kept = in.body->topology().faceNodes(r.position);
            if (!kept || kept->params.size() * 3 != r.points.size())
                continue;
            FaceNodes nodes;
            nodes.face = r.position;
            for (size_t i = 0; i < kept->params.size(); ++i) {
                nodes.points.push_back({r.points[3 * i], r.points[3 * i + 1], r.points[3 * i + 2]});
                nodes.uvs.push_back(kept->params[i]);
            }
            in.vertices += nodes.points.size();
            in.faces.push_back(std::move(nodes));
        }
        return in;
    }();
    return made;
}

void ours(const Input& in, std::vector<double>& out) {
    size_t at = 0;
    for (const FaceNodes& f : in.faces) {
        facePointCurvatures(*in.body, f.face, f.points, out.data() + 2 * at);
        at += f.points.size();
    }
}

void reference(const Input& in, std::vector<double>& out) {
    size_t at = 0;
    for (const FaceNodes& f : in.faces) {
        const BRepAdaptor_Surface surface(faceAt(*in.body, f.face), false);
        BRepLProp_SLProps props(surface, 2, 1e-9);
        for (const gp_Pnt2d& uv : f.uvs) {
            props.SetParameters(uv.X(), uv.Y());
            double k1 = 0.0, k2 = 0.0;
            if (props.IsCurvatureDefined()) {
                k1 = props.MaxCurvature();
                k2 = props.MinCurvature();
            }
            out[2 * at] = k1;
            out[2 * at + 1] = k2;
            ++at;
        }
    }
}

void CurvaturesVsSLProps(benchmark::State& state) {
    const Input& in = input();
    std::vector<double> a(2 * in.vertices), b(2 * in.vertices);
    ours(in, a);
    reference(in, b);
    size_t differ = 0;
    for (size_t i = 0; i < in.vertices; ++i)
        differ +=
            std::fabs(std::fabs(a[2 * i] + a[2 * i + 1]) - std::fabs(b[2 * i] + b[2 * i + 1])) > 1e-5 ? 1 : 0;
    state.counters["differing"] = static_cast<double>(differ);
    double oursTime = 0.0, referenceTime = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours(in, a);
        const auto t1 = Clock::now();
        reference(in, b);
        const auto t2 = Clock::now();
        oursTime += std::chrono::duration<double>(t1 - t0).count();
        referenceTime += std::chrono::duration<double>(t2 - t1).count();
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["vertices"] = static_cast<double>(in.vertices);
    state.counters["ratio"] = referenceTime > 0 ? oursTime / referenceTime : 0.0;
}
BENCHMARK(CurvaturesVsSLProps)->Unit(benchmark::kMillisecond)->Iterations(5);

// A solid of one face, a grid of n x n vertices, with principal curvatures
// that vary across it.
std::unique_ptr<bench::FacetedSolid> gridSolid(int n) {
    auto solid = std::make_unique<bench::FacetedSolid>();
    FaceListClass* list = solid->FacetList(true);
    list->AddFace(1, n * n, n * n, 2 * (n - 1) * (n - 1));
    const DPt3D up(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const DPt3D v(static_cast<float>(i), static_cast<float>(j), 0.0f);
            list->AddVertex(1, &v);
            list->AddNormal(1, &up);
        }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int32_t a = i * n + j, b = a + n, c = b + 1, d = a + 1;
            list->AddFacet(1, a, b, c, -1, a, b, c, -1);
            list->AddFacet(1, a, c, d, -1, a, c, d, -1);
        }
    FacetAnalysis& a = solid->facetDisplay.analysis;
    a.vertexCount = n * n;
    a.values.resize(2 * static_cast<size_t>(n) * n);
    for (size_t k = 0; k < a.values.size(); ++k)
        a.values[k] = std::sin(0.001 * static_cast<double>(k));
    a.showCurvature = true;
    return solid;
}

void UpdateUnchanged(benchmark::State& state) {
    const std::unique_ptr<bench::FacetedSolid> solid = gridSolid(1000);
    AnalysisDisplay settings;
    CurvaturePlotEngine engine(128, {solid.get()}, &settings, 1);
    engine.Update(false);
    if (engine.Recolorings() != 1 || solid->facetDisplay.analysis.curvatureColors.empty()) {
        state.SkipWithError("the first Update coloured nothing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Update(false));
    state.counters["vertices"] = solid->facetDisplay.analysis.vertexCount;
    state.counters["recolourings"] = engine.Recolorings();
}
BENCHMARK(UpdateUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
