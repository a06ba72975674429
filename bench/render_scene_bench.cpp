// The render of a model: 500 solids of 50 faces (about 250,000 triangles)
// built into the render world and rendered at 640 x 480 in render modes 1, 3
// and 6, against the same triangles handed to the kit as one mesh in the
// solids' material and rendered with the same lights and camera:
//   FirstSceneAndRender  the solids' kit meshes made from their facets, then
//                        the render; against MeshAndRender, the one mesh
//                        made, then the render (target: at most 1.3 times).
//   SceneAndRender       a render of the model whose solids keep their kit
//                        meshes; against PreparedMeshRender, the one mesh the
//                        kit already holds (target: at most 1.3 times).
//   SecondRender         the same in mode 3 (target: at most 1.1 times
//                        PreparedMeshRender/3).
// "scene_ms" and "render_ms" split each of ours into the scene building and
// the kit render.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/faceted_solid.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_scene.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_world.h"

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

// The first render of the model: the solids hold no kit meshes yet, so the
// scene builds them from their facets.
void BM_FirstSceneAndRender(benchmark::State& state) {
    Scene& scene = TheScene();
    RenderImage image(kWidth, kHeight);
    double sceneMs = 0, renderMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.world->Reset();
        for (auto& solid : scene.solids)
            ren_ReleaseSolidPrimitives(solid.get());
        state.ResumeTiming();
        BuildAndRender(scene, image, static_cast<int32_t>(state.range(0)), &sceneMs, &renderMs);
    }
    state.counters["scene_ms"] = sceneMs / static_cast<double>(state.iterations());
    state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstSceneAndRender)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its reference: the kit mesh of the same triangles made, then rendered.
void BM_MeshAndRender(benchmark::State& state) {
    Scene& scene = TheScene();
    RenderImage image(kWidth, kHeight);
    const int32_t kinds[2] = {LI_DATA_POSITION, LI_DATA_NORMAL};
    KitArgValue values[2];
    values[0].Clear();
    values[0].type = KIT_pSFLOAT;
    values[0].v.ptr = scene.positions.data();
    values[1].Clear();
    values[1].type = KIT_pSFLOAT;
    values[1].v.ptr = scene.normals.data();
    const std::vector<int32_t> sizes(scene.indices.size() / 3, 3);
    for (auto _ : state) {
        scene.world->Reset();
        const LiHandle mesh = LiPrimitiveCreateMesh(static_cast<int32_t>(sizes.size()),
                                                    static_cast<int32_t>(scene.positions.size() / 3),
                                                    sizes.data(), scene.indices.data(), 2, kinds, values);
        scene.world->_AddPrimitive(mesh, scene.world->DefaultMaterial(), true, true);
        SetCamera(*scene.world, static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(scene.world->RenderToImage(image));
        state.PauseTiming();
        scene.world->Reset();
        LiPrimitiveDestroy(mesh);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MeshAndRender)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (g_scene) {
        g_scene->world->Reset();
        LiPrimitiveDestroy(g_scene->prepared);
        g_scene->solids.clear();
        g_scene.reset();
    }
    benchmark::Shutdown();
    return 0;
}
