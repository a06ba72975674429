// Marking an export's scope: the selection and everything it is linked to
// (the scope of a STEP or Halvard export of the selection), over a model of
// 100,000 entities with 200,000 links, against a plain walk over the same
// links in the same run.
//
// Each entity i > 0 is the child of entity i - 1 and of entity i / 2, and the
// last entity alone is selected, so the mark reaches every entity through a
// chain of parents 100,000 deep.
//
// What it shows:
//   MarkScope3     DOC_MarkSaveSelection(selection, 1): the mark (the
//                  selection is put back by phase 0 outside the timing)
//   PlainLinkWalk  every entity's link records visited once, the parents counted
//   MarkOverWalk   both timed in each iteration; the counter "ratio" is the
//                  mark's time over the walk's, which should stay below 2
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/files/doc_save.h"

namespace {

constexpr int kEntities = 100000;

class MarkEntity : public EntData {
  public:
    MarkEntity() { SetType(ENT_LINE); }
};

// The model made current for the life of the object.
class LinkedModel {
  public:
    LinkedModel() {
        previous_ = ModelList;
        ModelList = &model_;
        std::vector<EntData*> made;
        made.reserve(kEntities);
        for (int i = 0; i < kEntities; ++i) {
            made.push_back(new MarkEntity());
            model_.Append(made.back());
        }
        for (int i = 1; i < kEntities; ++i) {
            link_Add(made[static_cast<std::size_t>(i - 1)], made[static_cast<std::size_t>(i)], LINK_DATA, 0,
                     LINK_STATE_NORMAL);
            link_Add(made[static_cast<std::size_t>(i / 2)], made[static_cast<std::size_t>(i)], LINK_DATA, 1,
                     LINK_STATE_NORMAL);
        }
        made.back()->Flags().SetSelected(1);
    }
    ~LinkedModel() {
        model_.Clear(1);
        ModelList = previous_;
    }

  private:
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
};

void Mark() {
    DOC_MarkSaveSelection(DOC_SAVE_SELECTION, 1);
}

void PutBack() {
    DOC_MarkSaveSelection(DOC_SAVE_SELECTION, 0);
}

long Walk() {
    long parents = 0;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        for (LinkRecord* r = e->GetEntity()->LinkHead(); r != nullptr; r = r->next)
            parents += r->role == LINK_ROLE_CHILD && r->other != nullptr ? 1 : 0;
    return parents;
}

void MarkScope3(benchmark::State& state) {
    LinkedModel model;
    for (auto _ : state) {
        Mark();
        state.PauseTiming();
        PutBack();
        state.ResumeTiming();
    }
}
BENCHMARK(MarkScope3)->Unit(benchmark::kMillisecond);

void PlainLinkWalk(benchmark::State& state) {
    LinkedModel model;
    long parents = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parents = Walk());
    state.counters["links"] = static_cast<double>(parents);
}
BENCHMARK(PlainLinkWalk)->Unit(benchmark::kMillisecond);

void MarkOverWalk(benchmark::State& state) {
    LinkedModel model;
    using Clock = std::chrono::steady_clock;
    double mark = 0, walk = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Mark();
        const auto t1 = Clock::now();
        PutBack();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(Walk());
        const auto t3 = Clock::now();
        mark += std::chrono::duration<double>(t1 - t0).count();
        walk += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ratio"] = walk > 0 ? mark / walk : 0;
}
BENCHMARK(MarkOverWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
