// Applying a library material to 200 picked faces of a 1,000-face solid that
// already carries 50 face materials of 20 faces each, against inserting the
// same 200 face ids into a plain sorted set and recording one undo command,
// in the same run.
//
// What it shows:
//   ApplyToFaces     ApplyToPicked with 200 face picks (the model is built
//                    again outside the timing for each iteration)
//   SortedSetInsert  the 200 ids into a std::set and one undo command with
//                    one recorded header
//   ApplyOverSet     both timed in each iteration; the counter "ratio" is the
//                    apply's time over the set's, which should stay below 2,
//                    and the apply itself under 20 ms
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/photorender/apply/render_apply.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kFaces = 1000;
constexpr int kOlder = 50;
constexpr int kOlderFaces = 20;
constexpr int kPicked = 200;

// Every question is answered "keep it".
class KeepPort : public RenderApplyPort {
  public:
    int16_t Ask(const std::string&, const std::string&) override { return 1; }
};

// A solid with its root and 50 face materials, a history and 200 picks.
class FaceModel {
  public:
    FaceModel() : item_(nullptr) {
        previous_ = ModelList;
        ModelList = &model_;
        undo_SetCurrent(&history_);
        renderapply_SetPort(&port_);
        item_.applyToFaces = 1;
        solid_ = new SolidClass();
        model_.Append(solid_);
        root_ = new SolidClass();
        root_->SetSubType(solidsub::historyHolder);
        model_.Append(root_);
        link_Add(solid_, root_, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
        for (int m = 0; m < kOlder; ++m) {
            auto* material = new kelRenderMaterial("");
            material->SetWholeEntity(0);
            for (int f = 0; f < kOlderFaces; ++f)
                material->Faces().push_back(1 + m * kOlderFaces + f);
            auto* props = new kelRenderProps(material, -1);
            model_.Append(props);
            link_Add(root_, props, LINK_RENDER_PROPS, 0, 1);
        }
        for (int i = 0; i < kPicked; ++i) {
            PickResult r;
            r.entity = solid_;
            r.kind = PICK_KIND_FACE;
            r.AddId(1 + i * (kFaces / kPicked));
            picks_.AddRecord(r, 1, true);
        }
    }
    ~FaceModel() {
        renderapply_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = previous_;
    }
    void Apply() { ApplyToPicked(item_, &picks_); }
    void Baseline() {
        std::set<int32_t> ids;
        for (int i = 0; i < kPicked; ++i)
            ids.insert(1 + i * (kFaces / kPicked));
        history_.InitList("Baseline", 1);
        undo_SaveHeader(solid_);
        history_.CloseList();
        benchmark::DoNotOptimize(ids);
    }

  private:
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
    UndoList history_;
    KeepPort port_;
    kelMaterialSpec item_;
    SolidClass* solid_ = nullptr;
    SolidClass* root_ = nullptr;
    Selection picks_;
};

void ApplyToFaces(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<FaceModel>();
        state.ResumeTiming();
        model->Apply();
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ApplyToFaces)->Unit(benchmark::kMillisecond);

void SortedSetInsert(benchmark::State& state) {
    FaceModel model;
    for (auto _ : state)
        model.Baseline();
}
BENCHMARK(SortedSetInsert)->Unit(benchmark::kMillisecond);

void ApplyOverSet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double apply = 0, set = 0;
    for (auto _ : state) {
        auto model = std::make_unique<FaceModel>();
        const auto a = Clock::now();
        model->Baseline();
        const auto b = Clock::now();
        model->Apply();
        const auto c = Clock::now();
        set += std::chrono::duration<double>(b - a).count();
        apply += std::chrono::duration<double>(c - b).count();
    }
    state.counters["ratio"] = set > 0 ? apply / set : 0;
    state.counters["apply_ms"] = 1000 * apply / static_cast<double>(state.iterations());
}
BENCHMARK(ApplyOverSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
