// The render of a model: 500 solids of 50 faces built into the render world
// and rendered at 640 x 480 in render modes 1, 3 and 6.
//   FirstRenderVsMesher  the first render of 500 kernel solids (eight boxes
//                        and a cone, 50 faces, each; about 250,000 triangles) whose
//                        facets are not made yet: the scene facets them and
//                        makes their kit meshes, then the kit renders;
//                        against BRepMesh_IncrementalMesh on the same shapes
//                        (a fresh copy each, with our chord and angle, nodes,
//                        triangles and surface normals read out) and one kit
//                        mesh of all their triangles rendered with the same
//                        lights and camera, in turn in one loop. Target:
//                        "ratio" at most 1.3.
// With 500 solids of 50 prepared faces (bumped strips, 250,000 triangles):
//   SceneAndRender       a render of the model whose solids keep their kit
//                        meshes; against PreparedMeshRender, the one mesh the
//                        kit already holds (target: at most 1.3 times).
//   SecondRender         the same in mode 3 (target: at most 1.1 times
//                        PreparedMeshRender/3).
// "scene_ms" and "render_ms" split each of ours into the scene building and
// the kit render; "ref_mesh_ms" is the reference's meshing and read-out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <BRepPrimAPI_MakeCone.hxx>
#include "bench/faceted_solid.h"

#include "bench/imported_body.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/kernel/mesh/faceting.h"
#include "platform/render/kit_state.h"

namespace {

constexpr int kSolids = 500;
constexpr int kFaces = 50;
// Each face a strip of 5 x 1 cells of two triangles: 10 a face, 250,000 in all.
constexpr int kCols = 5, kRows = 1;
constexpr int kWidth = 640, kHeight = 480;

struct Scene {
    Scene() = default;
    Scene(Scene&&) = default;
    std::vector<std::unique_ptr<bench::FacetedSolid>> solids;
    std::vector<float> positions, normals;
    std::vector<int32_t> indices;
    std::unique_ptr<RenderWorld> world;
    LiHandle prepared = 0;
};

// A bumped strip of a face: (kCols + 1) x (kRows + 1) points, two triangles a cell.
void AddFace(FaceListClass* list, int32_t id, double x0, double y0, double size, double phase, Scene& scene) {
    const int n = kRows + 1;
    list->AddFace(id, (kCols + 1) * n, (kCols + 1) * n, kCols * kRows * 2);
    const auto base = static_cast<int32_t>(scene.positions.size() / 3);
    for (int i = 0; i <= kCols; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = x0 + size * i / kCols, y = y0 + 0.6 * j / kRows;
            const double z = 0.2 * std::sin(x * 3 + phase) * std::cos(y * 2);
            const DPt3D v{float(x), float(y), float(z)};
            const DPt3D nrm{0.0f, 0.0f, 1.0f};
            list->AddVertex(id, &v);
            list->AddNormal(id, &nrm);
            scene.positions.insert(scene.positions.end(), {v.x, v.y, v.z});
            scene.normals.insert(scene.normals.end(), {0.0f, 0.0f, 1.0f});
        }
    auto at = [n](int i, int j) { return i * n + j; };
    for (int i = 0; i < kCols; ++i)
        for (int j = 0; j < kRows; ++j) {
            const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            list->AddFacet(id, a, b, c, -1, a, b, c, -1);
            list->AddFacet(id, a, c, d, -1, a, c, d, -1);
            for (int k : {a, b, c, a, c, d})
                scene.indices.push_back(base + k);
        }
}

std::unique_ptr<Scene> g_scene;

Scene& TheScene() {
    if (g_scene)
        return *g_scene;
    g_scene = std::make_unique<Scene>([] {
        Scene s;
        s.world = std::make_unique<RenderWorld>();
        for (int k = 0; k < kSolids; ++k) {
            auto solid = std::make_unique<bench::FacetedSolid>();
            solid->SetColor(Color8(static_cast<uint8_t>(60 + k % 180), 120, 200));
            FaceListClass* list = solid->FacetList(true);
            const double x0 = (k % 25) * 4.0, y0 = (k / 25) * 4.0;
            for (int f = 0; f < kFaces; ++f)
                AddFace(list, f + 1, x0 + (f % 10) * 0.38, y0 + (f / 10) * 0.7, 0.36, f * 0.1 + k, s);
            s.solids.push_back(std::move(solid));
        }
        const int32_t kinds[2] = {LI_DATA_POSITION, LI_DATA_NORMAL};
        KitArgValue values[2];
        values[0].Clear();
        values[0].type = KIT_pSFLOAT;
        values[0].v.ptr = s.positions.data();
        values[1].Clear();
        values[1].type = KIT_pSFLOAT;
        values[1].v.ptr = s.normals.data();
        const std::vector<int32_t> sizes(s.indices.size() / 3, 3);
        s.prepared = LiPrimitiveCreateMesh(static_cast<int32_t>(sizes.size()),
                                           static_cast<int32_t>(s.positions.size() / 3), sizes.data(),
                                           s.indices.data(), 2, kinds, values);
        return s;
    }());
    return *g_scene;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The scene built from the solids, then rendered; the milliseconds of each
// added to the sums.
void BuildAndRender(Scene& scene, RenderImage& image, int32_t mode, double* sceneMs, double* renderMs);

void SetCamera(RenderWorld& world, int32_t mode) {
    world.SetView(DPt3D{50, 40, 200}, DPt3D{50, 40, 0}, DPt3D{0, 1, 0});
    world.SetProjection(2);
    world.SetOrthoFieldOfView(110.0);
    world.SetRenderMode(mode);
    ren_EnsureDefaultLights(world);
}

// Scene building from the solids, then the render.
void BM_SceneAndRender(benchmark::State& state) {
    Scene& scene = TheScene();
    RenderImage image(kWidth, kHeight);
    double sceneMs = 0, renderMs = 0;
    for (auto _ : state)
        BuildAndRender(scene, image, static_cast<int32_t>(state.range(0)), &sceneMs, &renderMs);
    state.counters["triangles"] = static_cast<double>(scene.indices.size() / 3);
    state.counters["scene_ms"] = sceneMs / static_cast<double>(state.iterations());
    state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneAndRender)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the same triangles as one mesh the kit already holds.
void BM_PreparedMeshRender(benchmark::State& state) {
    Scene& scene = TheScene();
    RenderImage image(kWidth, kHeight);
    for (auto _ : state) {
        scene.world->Reset();
        // In the solids' material: the same picture, the same shading work.
        scene.world->_AddPrimitive(scene.prepared, scene.world->DefaultMaterial(), true, true);
        SetCamera(*scene.world, static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(scene.world->RenderToImage(image));
    }
}
BENCHMARK(BM_PreparedMeshRender)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second render of the unchanged model: the solids' kept face primitives
// are handed to the kit again in their current materials.
void BM_SecondRender(benchmark::State& state) {
    Scene& scene = TheScene();
    RenderImage image(kWidth, kHeight);
    scene.world->Reset();
    for (auto& solid : scene.solids)
        scene.world->AddObject(solid.get());
    SetCamera(*scene.world, 3);
    scene.world->RenderToImage(image);
    double sceneMs = 0, renderMs = 0;
    for (auto _ : state)
        BuildAndRender(scene, image, 3, &sceneMs, &renderMs);
    state.counters["scene_ms"] = sceneMs / static_cast<double>(state.iterations());
    state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SecondRender)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The first render of kernel solids against the mesher ----

// Eight boxes and a cone on a 3 x 3 grid from (x0, y0): 50 faces, about
// 500 triangles (most on the cone's curved side).
TopoDS_Shape CellShape(double x0, double y0) {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (int i = 0; i < 9; ++i) {
        const gp_Pnt at(x0 + 1.2 * (i % 3), y0 + 1.2 * (i / 3), 0.0);
        if (i != 4)
            b.Add(c, BRepPrimAPI_MakeBox(at, 0.6, 0.6, 0.6).Shape());
        else
            b.Add(c, BRepPrimAPI_MakeCone(gp_Ax2(at.Translated(gp_Vec(0.3, 0.3, 0)), gp::DZ()), 0.5, 0.0, 1.0)
                         .Shape());
    }
    return c;
}

struct KernelScene {
    std::vector<TopoDS_Shape> shapes;
    std::vector<std::unique_ptr<SolidClass>> solids;
    std::vector<tvk::EffectiveFacetParams> params;  // the chord and angle ours facets each with
    std::unique_ptr<RenderWorld> world;
};

std::unique_ptr<KernelScene> g_kernel;

KernelScene& TheKernelScene() {
    if (g_kernel)
        return *g_kernel;
    g_kernel = std::make_unique<KernelScene>();
    KernelScene& s = *g_kernel;
    s.world = std::make_unique<RenderWorld>();
    for (int k = 0; k < kSolids; ++k) {
        s.shapes.push_back(CellShape((k % 25) * 4.4, (k / 25) * 4.4));
        s.solids.push_back(bench::ImportedSolid(s.shapes.back()));
        SolidClass& solid = *s.solids.back();
        solid.SetColor(Color8(static_cast<uint8_t>(60 + k % 180), 120, 200));
        const SolidFacetParams p = solid_FacetParamsForState(solid);
        const Pt3D min = solid.Extents()->worldMin, max = solid.Extents()->worldMax;
        s.params.push_back(
            tvk::effectiveFacetParams(acis_RefinementParams(p.params, p.fine, 1.0), Pt3D_Distance(min, max)));
    }
    return s;
}

void SetKernelCamera(RenderWorld& world, int32_t mode) {
    world.SetView(DPt3D{54, 43, 200}, DPt3D{54, 43, 0}, DPt3D{0, 1, 0});
    world.SetProjection(2);
    world.SetOrthoFieldOfView(115.0);
    world.SetRenderMode(mode);
    ren_EnsureDefaultLights(world);
}

// What the reference made of the shapes: their triangles as one mesh.
struct Meshed {
    std::vector<float> points, normals;
    std::vector<int32_t> indices;
};

// BRepMesh on a fresh copy of the shape, its faces' nodes, triangles and
// surface normals appended to the one mesh.
void MeshShape(const TopoDS_Shape& shape, const tvk::EffectiveFacetParams& p, Meshed& out) {
    const TopoDS_Shape copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
    IMeshTools_Parameters mp;
    mp.Deflection = p.chord;
    mp.Angle = p.angleRadians;
    mp.Relative = false;
    mp.InParallel = false;
    BRepMesh_IncrementalMesh mesher(copy, mp);
    for (TopExp_Explorer ex(copy, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull())
            continue;
        const auto base = static_cast<int32_t>(out.points.size() / 3);
        const BRepAdaptor_Surface surface(face);
        BRepLProp_SLProps props(surface, 1, 1e-7);
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        for (int i = 1; i <= tri->NbNodes(); ++i) {
            const gp_Pnt q = tri->Node(i).Transformed(loc.Transformation());
            out.points.insert(out.points.end(), {float(q.X()), float(q.Y()), float(q.Z())});
            gp_Dir n = gp::DZ();
            if (tri->HasUVNodes()) {
                const gp_Pnt2d uv = tri->UVNode(i);
                props.SetParameters(uv.X(), uv.Y());
                if (props.IsNormalDefined())
                    n = reversed ? props.Normal().Reversed() : props.Normal();
            }
            out.normals.insert(out.normals.end(), {float(n.X()), float(n.Y()), float(n.Z())});
        }
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int a = 0, b = 0, c = 0;
            tri->Triangle(i).Get(a, b, c);
            if (reversed)
                std::swap(b, c);
            out.indices.insert(out.indices.end(), {base + a - 1, base + b - 1, base + c - 1});
        }
    }
}

// The first render of the model: every solid faceted afresh (the facet cache
// is off), its kit meshes made, then the render. The kept facets and kit
// meshes of the last run are let go before the clock starts.
double OursFirst(KernelScene& scene, RenderImage& image, int32_t mode, double* sceneMs, size_t* triangles) {
    scene.world->Reset();
    for (auto& solid : scene.solids) {
        ren_ReleaseSolidPrimitives(solid.get());
        solid->ClearFacets();
    }
    const auto start = std::chrono::steady_clock::now();
    scene.world->Reset();
    for (auto& solid : scene.solids)
        scene.world->AddObject(solid.get());
    *sceneMs += Since(start);
    SetKernelCamera(*scene.world, mode);
    benchmark::DoNotOptimize(scene.world->RenderToImage(image));
    const double seconds = Since(start) / 1000.0;
    *triangles = 0;
    for (LiHandle h : scene.world->Primitives()) {
        if (const kit::Primitive* made = kit::FindPrimitive(h))
            *triangles += made->faceSizes.size();
    }
    return seconds;
}

double ReferenceFirst(KernelScene& scene, RenderImage& image, int32_t mode, double* meshMs,
                      size_t* triangles) {
    scene.world->Reset();
    const auto start = std::chrono::steady_clock::now();
    Meshed meshed;
    for (size_t k = 0; k < scene.shapes.size(); ++k)
        MeshShape(scene.shapes[k], scene.params[k], meshed);
    *meshMs += Since(start);
    const int32_t kinds[2] = {LI_DATA_POSITION, LI_DATA_NORMAL};
    KitArgValue values[2];
    values[0].Clear();
    values[0].type = KIT_pSFLOAT;
    values[0].v.ptr = meshed.points.data();
    values[1].Clear();
    values[1].type = KIT_pSFLOAT;
    values[1].v.ptr = meshed.normals.data();
    const std::vector<int32_t> sizes(meshed.indices.size() / 3, 3);
    const LiHandle mesh = LiPrimitiveCreateMesh(static_cast<int32_t>(sizes.size()),
                                                static_cast<int32_t>(meshed.points.size() / 3), sizes.data(),
                                                meshed.indices.data(), 2, kinds, values);
    scene.world->_AddPrimitive(mesh, scene.world->DefaultMaterial(), true, true);
    SetKernelCamera(*scene.world, mode);
    benchmark::DoNotOptimize(scene.world->RenderToImage(image));
    const double seconds = Since(start) / 1000.0;
    *triangles = sizes.size();
    scene.world->Reset();
    LiPrimitiveDestroy(mesh);
    return seconds;
}

void BM_FirstRenderVsMesher(benchmark::State& state) {
    const size_t budget = acis_SetFacetCacheBudget(0);
    KernelScene& scene = TheKernelScene();
    RenderImage image(kWidth, kHeight);
    const auto mode = static_cast<int32_t>(state.range(0));
    double sceneMs = 0, meshMs = 0;
    size_t ours = 0, reference = 0;
    OursFirst(scene, image, mode, &sceneMs, &ours);
    ReferenceFirst(scene, image, mode, &meshMs, &reference);
    // Both sides make about as many triangles of the same shapes.
    if (!bench::Agree(
            state, ours > 0 && reference > 0 && ours * 10 > reference * 9 && reference * 10 > ours * 9,
            "ours made " + std::to_string(ours) + " triangles, the reference " + std::to_string(reference))) {
        acis_SetFacetCacheBudget(budget);
        return;
    }
    sceneMs = meshMs = 0;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return OursFirst(scene, image, mode, &sceneMs, &ours); },
        [&] { return ReferenceFirst(scene, image, mode, &meshMs, &reference); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["scene_ms"] = sceneMs / static_cast<double>(state.iterations());
    state.counters["ref_mesh_ms"] = meshMs / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(ours);
    state.counters["ref_triangles"] = static_cast<double>(reference);
    acis_SetFacetCacheBudget(budget);
}
BENCHMARK(BM_FirstRenderVsMesher)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildAndRender(Scene& scene, RenderImage& image, int32_t mode, double* sceneMs, double* renderMs) {
    const auto start = std::chrono::steady_clock::now();
    scene.world->Reset();
    for (auto& solid : scene.solids)
        scene.world->AddObject(solid.get());
    *sceneMs += Since(start);
    const auto rendered = std::chrono::steady_clock::now();
    SetCamera(*scene.world, mode);
    benchmark::DoNotOptimize(scene.world->RenderToImage(image));
    *renderMs += Since(rendered);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The scene goes while the kit still runs: the world is the last to go.
    if (g_kernel) {
        g_kernel->world->Reset();
        for (auto& solid : g_kernel->solids)
            ren_ReleaseSolidPrimitives(solid.get());
        g_kernel.reset();
    }
    if (g_scene) {
        g_scene->world->Reset();
        LiPrimitiveDestroy(g_scene->prepared);
        g_scene->solids.clear();
        g_scene.reset();
    }
    benchmark::Shutdown();
    return 0;
}
