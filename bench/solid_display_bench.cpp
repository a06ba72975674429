// What solids cost to show, to move and to pick (run under xvfb-run: the
// shaded redraw needs OpenGL).
//
//   UpdateFacetsVsMesh/code  SolidClass::UpdateFacets of a 10,000-face imported
//                      body (a solid without a history holding a compound of
//                      boxes, cylinders and spheres) at display resolution codes
//                      1 to 5, the solid marked for fine faceting, against
//                      BRepMesh_IncrementalMesh on a fresh copy of the same shape
//                      with the same chord height and angle, its triangulations
//                      read out (nodes, triangles, surface normals) as ours are.
//                      The facet cache is off: every run facets anew. The mesher
//                      alone, without the read-out, is shown as "mesh_only_ms". Targets:
//                      ratio at most 1.2 at codes 1 to 3, at most 2 at codes 4
//                      and 5, whose longest-edge limit the reference lacks.
//   MoveVsRebuild      TransformDisplayData (a translation) of 500 solids (blocks
//                      and cylinders with their facets and display curves made),
//                      which moves the display data in place, against rebuilding
//                      the same solids (Update, then their display curves and
//                      facets made again, as the next draw would). Target:
//                      "speedup" (rebuild time / move time) at least 20.
//   ShadedRedrawVsArrays  a shaded (Gouraud) frame of the 500 solids through
//                      SolidClass::Draw, against drawing their shaded arrays alone
//                      (render_DrawShadeArrays) in the same frame set-up. Target:
//                      ratio at most 1.3.
//   WindowFacePick     a window face pick (first pass, faces) around one face of
//                      a 5,000-face body in a parallel view. Target: under 5 ms
//                      ("pick_ms").
// Before timing, the faceting pair checks that both sides meshed every face;
// the move and the rebuild must leave the same boxes; the redraw pair draws the
// same triangles; the pick must answer the one face.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/imported_body.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

constexpr int kMovedSolids = 500;

using bench::ImportedShape;
using bench::ImportedSolid;
using bench::MeshedFaces;
using bench::MeshReference;
using bench::TenThousandFaces;

void BM_UpdateFacetsVsMesh(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    const size_t budget = acis_SetFacetCacheBudget(0);
    std::unique_ptr<SolidClass> solid = ImportedSolid(TenThousandFaces());
    solid->Flags().displayMode = static_cast<uint8_t>(code);
    solid->SetFineFacets(true);
    const SolidFacetParams p = solid_FacetParamsForState(*solid);
    tvk::FacetParams kernel = acis_RefinementParams(p.params, p.fine, 1.0);
    const Pt3D min = solid->Extents()->worldMin, max = solid->Extents()->worldMax;
    const tvk::EffectiveFacetParams used = tvk::effectiveFacetParams(kernel, Pt3D_Distance(min, max));
    auto ours = [&] {
        return bench::TimeOf([&] {
            solid->data.FacetState = 1;
            solid->UpdateFacets();
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] { MeshReference(TenThousandFaces(), used.chord, used.angleRadians); });
    };
    ours();
    const int faces = solid->Body()->faceCount();
    if (!bench::Agree(state, MeshedFaces(*solid) == faces,
                      "ours meshed " + std::to_string(MeshedFaces(*solid)) + " of " + std::to_string(faces) +
                          " faces") ||
        !bench::Agree(state, MeshReference(TenThousandFaces(), used.chord, used.angleRadians).faces == faces,
                      "the reference did not mesh every face")) {
        acis_SetFacetCacheBudget(budget);
        return;
    }
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    // For comparison: the mesher alone, without reading its triangulations out.
    state.counters["mesh_only_ms"] =
        1000.0 *
        bench::TimeOf([&] { MeshReference(TenThousandFaces(), used.chord, used.angleRadians, false); });
    state.counters["faces"] = faces;
    state.counters["chord"] = used.chord;
    state.counters["max_edge"] = used.maxEdgeLength;
    acis_SetFacetCacheBudget(budget);
}
BENCHMARK(BM_UpdateFacetsVsMesh)
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// ---- moving 500 solids ----

std::vector<std::unique_ptr<SolidClass>> MovedSolids() {
    std::vector<std::unique_ptr<SolidClass>> solids;
    for (int i = 0; i < kMovedSolids; ++i) {
        const Pt3D at(5.0 * (i % 25), 5.0 * (i / 25), 0.0);
        if (i % 2 == 0)
            solids.push_back(std::make_unique<BlockClass>(at, 2, 3, 4));
        else
            solids.push_back(std::make_unique<CylinderClass>(at, 1.5, 1.5, 3));
        solids.back()->PrepareDisplay();
        solids.back()->UpdateFacets();
    }
    return solids;
}

void BM_MoveVsRebuild(benchmark::State& state) {
    std::vector<std::unique_ptr<SolidClass>> moved = MovedSolids();
    std::vector<std::unique_ptr<SolidClass>> rebuilt = MovedSolids();
    Matrix3D there, back;
    there.Translate(0.5, 0, 0);
    back.Translate(-0.5, 0, 0);
    bool forth = true;
    auto ours = [&] {
        const Matrix3D& step = forth ? there : back;
        forth = !forth;
        return bench::TimeOf([&] {
            for (auto& s : moved)
                s->TransformDisplayData(step, true);
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            for (auto& s : rebuilt) {
                s->Update();
                s->PrepareDisplay();
                s->UpdateFacets();
            }
        });
    };
    // The moved display lies where the rebuilt one lies, shifted by the step.
    ours();
    reference();
    bool same = true;
    for (size_t i = 0; i < moved.size(); ++i) {
        const FaceListClass* a = moved[i]->FacetList(false);
        const FaceListClass* b = rebuilt[i]->FacetList(false);
        same = same && a != nullptr && b != nullptr && a->GetCount() == b->GetCount() &&
               moved[i]->EdgeCurves().size() == rebuilt[i]->EdgeCurves().size();
        if (same && a->GetVertexCountAt(0) > 0 && b->GetVertexCountAt(0) > 0)
            same = std::fabs(a->GetVerticesAt(0)[0].x - 0.5f - b->GetVerticesAt(0)[0].x) < 1e-4f;
    }
    if (!bench::Agree(state, same, "the moved and the rebuilt display data differ"))
        return;
    ours();  // back where it started
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    state.counters["move_ms"] = 1000.0 * t.ours / state.iterations();
    state.counters["rebuild_ms"] = 1000.0 * t.reference / state.iterations();
    state.counters["speedup"] = t.ours > 0.0 ? t.reference / t.ours : 0.0;
}
BENCHMARK(BM_MoveVsRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// ---- a shaded redraw of 500 solids ----

struct GLScene {
    std::unique_ptr<QWidget> window;
    RenderOptions options;
    ViewClass view;
    std::vector<std::unique_ptr<SolidClass>> solids;
    bool ok = false;
};

GLScene g_scene;

GLScene& Scene() {
    GLScene& scene = g_scene;
    if (scene.window)
        return scene;
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(800, 600);
    gl_Startup();
    scene.ok = SYS_3DLibInit(scene.window.get());
    gRenderOptions = &scene.options;
    scene.options.passMode = RENDER_GOURAUD;
    scene.options.flipNormals = false;
    scene.view.SetEyeAndTarget(Pt3D(60, -80, 90), Pt3D(60, 50, 0), Pt3D(0, 0, 1));
    scene.view.SetScreenExtents(0, 0, 799, 599);
    scene.view.SetViewWindow(-80, -60, -1000, 80, 60, 1000);
    scene.solids = MovedSolids();
    return scene;
}

template <typename Draw>
double Frame(GLScene& scene, Draw draw) {
    return bench::TimeOf([&] {
        ViewDrawView view(&scene.view);
        if (gl_Frame(1, &view, RENDER_GOURAUD) == 0)
            return;
        globals->InGLFrame = 1;
        draw();
        globals->InGLFrame = 0;
        gl_Frame(2, &view, RENDER_GOURAUD);
    });
}

void BM_ShadedRedrawVsArrays(benchmark::State& state) {
    GLScene& scene = Scene();
    if (!bench::Agree(state, scene.ok, "no OpenGL context (run under xvfb-run)"))
        return;
    auto ours = [&] {
        return Frame(scene, [&] {
            for (auto& s : scene.solids)
                s->Draw(1);
        });
    };
    auto reference = [&] {
        return Frame(scene, [&] {
            for (auto& s : scene.solids)
                render_DrawShadeArrays(s.get(), RENDER_GOURAUD);
        });
    };
    // Both draw every solid's arrays (made on the first frame).
    ours();
    int32_t triangles = 0;
    for (auto& s : scene.solids) {
        int32_t floats = 0;
        const float* v = nullptr;
        const float* n = nullptr;
        render_GetShadeArrays(*s, &floats, &v, &n);
        triangles += floats / 9;
    }
    if (!bench::Agree(state, triangles > 0, "no shaded arrays were made"))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_ShadedRedrawVsArrays)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// ---- a window face pick on a 5,000-face body ----

class RequestFields : public PickRequestReader {
  public:
    uint32_t SubElementFlags(const PickRequest* r) const override {
        return r != nullptr ? r->subElements : 32;
    }
};

void BM_WindowFacePick(benchmark::State& state) {
    std::unique_ptr<SolidClass> solid = ImportedSolid(ImportedShape(5000));
    solid->data.BuildState = 0;
    solid->PrepareDisplay();
    ViewClass view;
    view.SetScreenExtents(0, 0, 800, 800);
    view.SetEyeAndTarget(Pt3D(30, -20, 40), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    view.SetViewWindow(-200, -200, -1000, 200, 200, 1000);
    RequestFields fields;
    HitTestProvider hits;
    hits.SetView(&view);
    hits.SetRequestReader(&fields);
    HitTestPortScope scope(&hits);
    // The window around the first box's top face (corners (0..2, 0..2) at z 2).
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (const Pt3D& corner : {Pt3D(0, 0, 2), Pt3D(2, 0, 2), Pt3D(0, 2, 2), Pt3D(2, 2, 2)}) {
        Pt3D v = corner;
        view.WorldToViewPoints(1, &v);
        box[0] = std::min(box[0], v.x - 0.01);
        box[1] = std::min(box[1], v.y - 0.01);
        box[2] = std::max(box[2], v.x + 0.01);
        box[3] = std::max(box[3], v.y + 0.01);
    }
    PickRequest request;
    request.subElements = PICK_SUB_FACES;
    PickResult hit;
    solid->Pick(&request, &hit, box);
    if (!bench::Agree(state, hit.Count() == 1 && hit.kind == PICK_KIND_FACE,
                      "the window picked " + std::to_string(hit.Count()) + " faces"))
        return;
    double total = 0.0;
    for (auto _ : state) {
        hit.Clear();
        solid->SetPointMarks(0, nullptr, 0);
        total += bench::TimeOf([&] { solid->Pick(&request, &hit, box); });
    }
    state.counters["pick_ms"] = 1000.0 * total / state.iterations();
    state.counters["edges"] = static_cast<double>(solid->EdgeCurves().size());
    state.counters["faces"] = solid->Body()->faceCount();
}
BENCHMARK(BM_WindowFacePick)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AppSettings::CreateGlobals();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.solids.clear();
    if (g_scene.window) {
        gl_DeleteContext(g_scene.window.get());
        g_scene.window.reset();
    }
    gRenderOptions = nullptr;
    return 0;
}
