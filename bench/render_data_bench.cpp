// What one render asks of the model for its curves: for each of 20,000 lines
// the render properties collected and the model's wireframe record, with
// wireframe rendering on and the model render settings entity at the tail
// of the model list, against one plain walk of the same list in the same run.
//
// What it shows:
//   CollectPerCurve  the walk, and for each line RENU_CollectRenderProps and
//                    rend_GetModelWireframe
//   PlainWalk        the walk reading each entity's type
//   CollectOverWalk  both timed in each iteration; the counter "ratio" is the
//                    first over the second, which should stay at or below 1.2
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/photorender/utils/render_utils.h"

namespace {

constexpr int kCurves = 20000;

class CurveModel {
  public:
    CurveModel() {
        previous_ = ModelList;
        ModelList = &model_;
        for (int i = 0; i < kCurves; ++i) {
            const Pt3D a(i, 0, 0), b(i, 1, 0);
            model_.Append(new LineClass(&a, &b));
        }
        // Appended last: the settings entity sits at the list's tail.
        rend_GetModelWireframe(true)->on = 1;
    }
    ~CurveModel() {
        model_.Clear(1);
        ModelList = previous_;
    }

  private:
    EntListClass model_;
    EntListClass* previous_ = nullptr;
};

int64_t CollectPass(std::vector<kelRenderProps*>& props) {
    int64_t rendered = 0;
    for (EntListElement* e = ModelList->GetHead(); e; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity->Type() != ENT_LINE)
            continue;
        props.clear();
        RENU_CollectRenderProps(entity, props);
        const WireframeRenderRecord* wireframe = rend_GetModelWireframe(false);
        rendered += static_cast<int64_t>(props.size()) + (wireframe && wireframe->CurvesRendered() ? 1 : 0);
    }
    return rendered;
}

int64_t WalkPass() {
    int64_t lines = 0;
    for (EntListElement* e = ModelList->GetHead(); e; e = e->Next())
        lines += e->GetEntity()->Type() == ENT_LINE ? 1 : 0;
    return lines;
}

void CollectPerCurve(benchmark::State& state) {
    CurveModel model;
    std::vector<kelRenderProps*> props;
    props.reserve(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectPass(props));
}
BENCHMARK(CollectPerCurve)->Unit(benchmark::kMicrosecond);

void PlainWalk(benchmark::State& state) {
    CurveModel model;
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkPass());
}
BENCHMARK(PlainWalk)->Unit(benchmark::kMicrosecond);

void CollectOverWalk(benchmark::State& state) {
    CurveModel model;
    std::vector<kelRenderProps*> props;
    props.reserve(16);
    double collect = 0, walk = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CollectPass(props));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(WalkPass());
        const auto t2 = Clock::now();
        collect += std::chrono::duration<double>(t1 - t0).count();
        walk += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = walk > 0 ? collect / walk : 0;
}
BENCHMARK(CollectOverWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
