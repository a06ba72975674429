// The Pen Style dialog's Apply and the Symbol Manager's fill over large
// models, each against its floor in the same run.
//
// What it shows:
//   PenStyleApply       an edited user style applied again over 100,000 lines
//                       that all hold it (penstyles_Reapply; no redraw)
//   PenStyleBareWalk    the floor: a walk of the same list setting the same
//                       style on every pen
//   PenStyleRatio       both in turn: their ratio (target: within 2x)
//   SymbolRowsFill      the manager's rows of 1,000 definitions in a model of
//                       100,000 entities (symmgr_Rows)
//   SymbolCountAlone    the floor: symbol_CountInstances of the same 1,000
//                       definitions found by one walk of the model
//   SymbolRowsRatio     both in turn: their ratio (target: within 2x)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/temp_path.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/dialogs/drafting/PenStyles.h"
#include "modeling/dialogs/drafting/SymManager.h"
#include "modeling/drafting/penstyles/penstyle_list.h"

namespace {

constexpr int kLines = 100000;
constexpr int kDefinitions = 1000;

struct PenModel {
    EntListClass list{EntListOwnership::Owning};
    int index = 0;
    PenModel() {
        const std::string path = bench::TempPath("pen_style_bench", ".ini");
        std::remove(path.c_str());
        penstyle_InitFrom(path);
        PenStyleList* styles = penstyle_List();
        styles->AddStyle("one", Color8(0, 0, 255), -0.01f, 0, 1.0f);
        styles->AddStyle("two", Color8(255, 0, 0), -0.02f, 2, 1.5f);
        index = styles->BuiltInCount() + 2;
        const Pt3D a{0, 0, 0}, b{1, 0, 0};
        for (int i = 0; i < kLines; ++i) {
            auto* line = new LineClass(&a, &b);
            line->Pen().SetPenStyleIndex(static_cast<uint8_t>(index));
            list.Append(line);
        }
    }
};

PenModel& Pens() {
    static PenModel model;
    return model;
}

void BareWalk(PenModel& m) {
    const PenStyle& style = *penstyle_List()->Get(m.index);
    for (EntListElement* e = m.list.GetHead(); e != nullptr; e = e->Next())
        if (e->GetEntity()->Pen().GetPenStyle() == m.index)
            penstyle_ApplyTo(e->GetEntity()->Pen(), style, m.index);
}

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PenStyleApply(benchmark::State& state) {
    PenModel& m = Pens();
    for (auto _ : state)
        benchmark::DoNotOptimize(penstyles_Reapply(&m.list, m.index));
}
BENCHMARK(PenStyleApply)->Unit(benchmark::kMillisecond);

void PenStyleBareWalk(benchmark::State& state) {
    PenModel& m = Pens();
    for (auto _ : state)
        BareWalk(m);
}
BENCHMARK(PenStyleBareWalk)->Unit(benchmark::kMillisecond);

void PenStyleRatio(benchmark::State& state) {
    PenModel& m = Pens();
    double ours = 0, floor = 0;
    for (auto _ : state) {
        ours += Seconds([&] { benchmark::DoNotOptimize(penstyles_Reapply(&m.list, m.index)); });
        floor += Seconds([&] { BareWalk(m); });
    }
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
}
BENCHMARK(PenStyleRatio)->Unit(benchmark::kMillisecond);

struct SymbolModel {
    EntListClass list{EntListOwnership::Owning};
    SymbolModel() {
        EntListClass* before = ModelList;
        ModelList = &list;
        const int perDefinition = kLines / kDefinitions - 1;
        for (int d = 0; d < kDefinitions; ++d) {
            SymbolClass* definition = nullptr;
            symbol_NewDefinition(&definition, Pt3D(0, 0, 0), ("S" + std::to_string(d)).c_str());
            for (int i = 0; i < perDefinition; ++i) {
                const Pt3D at(i, d, 0);
                list.Append(symbol_NewInstance(definition, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0)));
            }
        }
        ModelList = before;
    }
};

SymbolModel& Symbols() {
    static SymbolModel model;
    return model;
}

int64_t CountAlone(EntListClass& list) {
    int64_t total = 0;
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next()) {
        const SymbolClass* s = symbol_Of(e->GetEntity());
        if (s != nullptr && s->IsDefinition())
            total += symbol_CountInstances(s);
    }
    return total;
}

void SymbolRowsFill(benchmark::State& state) {
    SymbolModel& m = Symbols();
    ModelList = &m.list;
    for (auto _ : state)
        benchmark::DoNotOptimize(symmgr_Rows());
    ModelList = nullptr;
}
BENCHMARK(SymbolRowsFill)->Unit(benchmark::kMillisecond);

void SymbolCountAlone(benchmark::State& state) {
    SymbolModel& m = Symbols();
    for (auto _ : state)
        benchmark::DoNotOptimize(CountAlone(m.list));
}
BENCHMARK(SymbolCountAlone)->Unit(benchmark::kMillisecond);

void SymbolRowsRatio(benchmark::State& state) {
    SymbolModel& m = Symbols();
    ModelList = &m.list;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        ours += Seconds([&] { benchmark::DoNotOptimize(symmgr_Rows()); });
        floor += Seconds([&] { benchmark::DoNotOptimize(CountAlone(m.list)); });
    }
    ModelList = nullptr;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
}
BENCHMARK(SymbolRowsRatio)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
