// A camera-path movie of a model: 30 frames of 500 solids of 50 faces at
// 320 x 240 with the sun's time line on, through ren_RenderMovie into a
// movie writer that keeps nothing, against 30 single renders of the same
// prepared scene from the same cameras (target: the counter "ratio" at most
// 1.15; the movie builds its scene once and only rebuilds the lights a frame).
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/faceted_solid.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/moviecapture/movie_writer.h"
#include "modeling/photorender/menu/render_movie.h"
#include "modeling/photorender/scene/render_execute.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_image.h"
#include "modeling/photorender/world/render_world.h"

namespace {

constexpr int kSolids = 500;
constexpr int kFaces = 50;
constexpr int kFrames = 30;
constexpr int kWidth = 320, kHeight = 240;

class NullWriter : public MovieWriter {
  public:
    bool Start(int32_t, int32_t) override { return true; }
    int32_t FrameRate() const override { return 10; }
    void AddFrame(const QImage& frame, int32_t) override { benchmark::DoNotOptimize(frame.constBits()); }
    void Finish() override {}
};

struct Model {
    EntListClass list{EntListOwnership::Borrowing};
    std::vector<std::unique_ptr<bench::FacetedSolid>> solids;
    std::unique_ptr<RenderWorld> world;
    CameraPath path;
};

// A face of two triangles a cell on a 3 x 2 grid.
void AddFace(FaceListClass* list, int32_t id, double x0, double y0, double size) {
    list->AddFace(id, 12, 12, 12);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 2; ++j) {
            const DPt3D v{float(x0 + size * i / 3), float(y0 + size * j / 2), float(0.1 * std::sin(x0 + i))};
            const DPt3D n{0.0f, 0.0f, 1.0f};
            list->AddVertex(id, &v);
            list->AddNormal(id, &n);
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            const int a = i * 3 + j, b = (i + 1) * 3 + j, c = b + 1, d = a + 1;
            list->AddFacet(id, a, b, c, -1, a, b, c, -1);
            list->AddFacet(id, a, c, d, -1, a, c, d, -1);
        }
}

std::unique_ptr<Model> model;

Model& TheModel() {
    if (model)
        return *model;
    model = std::make_unique<Model>();
    ModelList = &model->list;
    model->world = std::make_unique<RenderWorld>(RenderWorld::Kind::main);
    REN2_pRenderWorld = model->world.get();
    for (int k = 0; k < kSolids; ++k) {
        auto solid = std::make_unique<bench::FacetedSolid>();
        solid->SetColor(Color8(static_cast<uint8_t>(60 + k % 180), 120, 200));
        FaceListClass* faces = solid->FacetList(true);
        const double x0 = (k % 25) * 4.0, y0 = (k / 25) * 4.0;
        for (int f = 0; f < kFaces; ++f)
            AddFace(faces, f + 1, x0 + (f % 10) * 0.38, y0 + (f / 10) * 0.7, 0.36);
        model->list.Append(solid.get());
        model->solids.push_back(std::move(solid));
    }
    if (SunSkyRecord* sun = rend_GetModelSunSky(true)) {
        sun->isOn = 1;
        sun->useTimeLine = 1;
        sun->latitude = 45;
        sun->SetStart(SunDateTime{2024, 6, 21, 7, 0, 0});
        sun->end = SunDateTime{2024, 6, 21, 19, 0, 0};
    }
    for (int i = 0; i < kFrames; ++i) {
        const double a = 2 * 3.14159265 * i / kFrames;
        model->path.eyes.push_back(Pt3D(50 + 120 * std::cos(a), 40 + 120 * std::sin(a), 80));
        model->path.targets.push_back(Pt3D(50, 40, 0));
        model->path.ups.push_back(Pt3D(0, 0, 1));
    }
    // The solids make their kit primitives once and keep them between
    // renders, as a model already rendered does: neither side pays for that.
    model->world->Reset();
    ren_BuildModelScene(*model->world);
    model->world->SetImageSize(kWidth, kHeight);
    model->world->SetRenderMode(1);
    model->world->SetProjection(1);
    return *model;
}

// Mean seconds of one movie and of the 30 single renders, over their iterations.
double g_movieSeconds = 0, g_singleSeconds = 0;

// The movie: the scene built once, then a frame a camera with the sun moved.
void BM_Movie(benchmark::State& state) {
    Model& model = TheModel();
    NullWriter writer;
    movie_SetWriter(&writer);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ren_RenderMovie(model.path));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_movieSeconds = total / static_cast<double>(state.iterations());
    movie_SetWriter(nullptr);
    state.counters["frames"] = kFrames;
    const SunSkyRecord* sun = rend_GetModelSunSky(false);
    state.counters["sun_time_line"] = sun != nullptr && sun->IsOn() && sun->useTimeLine ? 1 : 0;
}
BENCHMARK(BM_Movie)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The reference: the scene prepared once outside the timing, then a render
// a camera into an image.
void BM_SingleRenders(benchmark::State& state) {
    Model& model = TheModel();
    RenderWorld& world = *model.world;
    world.Reset();
    ren_BuildModelScene(world);
    RenderImage image(kWidth, kHeight);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const Pt3D& e = model.path.eyes[static_cast<size_t>(i)];
            world.SetView(DPt3D{float(e.x), float(e.y), float(e.z)}, DPt3D{50, 40, 0}, DPt3D{0, 0, 1});
            benchmark::DoNotOptimize(world.RenderToImage(image));
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_singleSeconds = total / static_cast<double>(state.iterations());
    state.counters["ratio"] = g_singleSeconds > 0 ? g_movieSeconds / g_singleSeconds : 0.0;
}
BENCHMARK(BM_SingleRenders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The model goes while the kit still runs: the world is the last to go.
    if (model) {
        model->world->Reset();
        REN2_pRenderWorld = nullptr;
        model->world.reset();
        ModelList = nullptr;
        model.reset();
    }
    benchmark::Shutdown();
    return 0;
}
