// Change propagation and regeneration over the link graph, for models of n
// linked entities (n = 1,250 to 10,000), in three shapes:
//   Chain         e1 -> e2 -> ... -> en, model list in link order
//   ChainReversed the same chain with the model list in reverse order, so that
//                 every entity's parents must be rebuilt through the graph first
//   Fan           one input with n dependents
//
// What it shows:
//   Propagate*    link_Propagate(0, first): marks every dependent once
//   Regenerate*   link_RegenerateDirty(1) after that propagation: rebuilds each
//                 marked entity once, parents first
// Each reports n as its complexity argument; the fitted curve should be O(N):
// the work is linear in the number of entities touched.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"

namespace {

// An entity whose rebuild is only the bookkeeping: its parents first, then its mark.
class BenchEntity : public EntData {
  public:
    BenchEntity() { SetType(ENT_LINE); }
    int Update() override {
        if (!link_RegenerateParents(this))
            return 0;
        Flags().SetNeedsRegen(0);
        return 1;
    }
};

enum class Shape { Chain, ChainReversed, Fan };

// A model of n linked entities made current for the life of the object.
class BenchModel {
  public:
    BenchModel(Shape shape, int n) {
        previous_ = ModelList;
        ModelList = &model_;
        std::vector<EntData*> made;
        made.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            made.push_back(new BenchEntity());
        first_ = made.front();
        for (int i = 1; i < n; ++i) {
            EntData* parent = shape == Shape::Fan ? first_ : made[static_cast<std::size_t>(i - 1)];
            link_Add(parent, made[static_cast<std::size_t>(i)], LINK_DATA, 0, LINK_STATE_NORMAL);
        }
        if (shape == Shape::ChainReversed) {
            for (auto it = made.rbegin(); it != made.rend(); ++it)
                model_.Append(*it);
        } else {
            for (EntData* e : made)
                model_.Append(e);
        }
    }
    ~BenchModel() {
        model_.Clear(1);
        ModelList = previous_;
    }
    EntData* First() const { return first_; }

  private:
    AppSettingsScope app_;
    EntListClass model_{EntListOwnership::Owning};
    EntListClass* previous_ = nullptr;
    EntData* first_ = nullptr;
};

void Propagate(benchmark::State& state, Shape shape) {
    const int n = static_cast<int>(state.range(0));
    BenchModel model(shape, n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(link_Propagate(0, model.First()));
        state.PauseTiming();
        link_ClearAllMarks();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void Regenerate(benchmark::State& state, Shape shape) {
    const int n = static_cast<int>(state.range(0));
    BenchModel model(shape, n);
    for (auto _ : state) {
        state.PauseTiming();
        link_Propagate(0, model.First());
        state.ResumeTiming();
        if (!link_RegenerateDirty(1))
            state.SkipWithError("regeneration failed");
    }
    state.SetComplexityN(n);
}

void PropagateChain(benchmark::State& s) {
    Propagate(s, Shape::Chain);
}
void PropagateFan(benchmark::State& s) {
    Propagate(s, Shape::Fan);
}
void RegenerateChain(benchmark::State& s) {
    Regenerate(s, Shape::Chain);
}
void RegenerateChainReversed(benchmark::State& s) {
    Regenerate(s, Shape::ChainReversed);
}
void RegenerateFan(benchmark::State& s) {
    Regenerate(s, Shape::Fan);
}

}  // namespace

BENCHMARK(PropagateChain)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(PropagateFan)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(RegenerateChain)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(RegenerateChainReversed)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);
BENCHMARK(RegenerateFan)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
