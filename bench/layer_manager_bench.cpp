// The Layer Manager over a large document: 500 layers three deep (10 at the
// top, 7 inside each, 6 inside each of those) holding 200,000 entities, the
// Design Explorer shown on its layer page (Qt offscreen).
//
// Ours: the page's RebuildTree (the tree emptied and made again from the
// layer table, the entity counts taken) plus one full paint of the rows.
// The reference: one walk of the model list counting the entities of each
// layer, the least any count column must do. Both run in the same loop on the
// same document (target: the counter "ratio" at most 2): the counts are taken
// once a rebuild, never once a row painted or a tooltip asked.
// Before timing, the page's own counts are compared with the reference's for
// every layer; a difference skips the benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/modeling/DELayerMgrCtlPg.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/windows/winclasses.h"

namespace {

constexpr int kTop = 10, kMiddle = 7, kBottom = 6;
constexpr int kEntities = 200000;

std::unique_ptr<bench::ProgramWindow> gProgram;
std::vector<int16_t> gLayers;

// The layers three deep and the entities spread over them in turn.
void MakeDocument() {
    LayerClass& table = *CurrentLayerTable;
    for (int i = 0; i < kTop; ++i) {
        const int16_t top = table.AddLayer(("Top " + std::to_string(i)).c_str(), 0, 0);
        gLayers.push_back(top);
        for (int j = 0; j < kMiddle; ++j) {
            const int16_t middle = table.AddLayer(("Middle " + std::to_string(j)).c_str(), top, 0);
            gLayers.push_back(middle);
            for (int k = 0; k < kBottom; ++k)
                gLayers.push_back(table.AddLayer(("Bottom " + std::to_string(k)).c_str(), middle, 0));
        }
    }
    for (int i = 0; i < kEntities; ++i) {
        auto* e = new EntData();
        FlagData::Init(&e->Flags());
        e->SetType(ENT_LINE);
        e->SetLayer(gLayers[static_cast<std::size_t>(i) % gLayers.size()], nullptr);
        ModelList->Append(e);
    }
}

// One walk of the model list: the live, shown entities of each layer.
std::vector<int32_t> CountByWalk() {
    std::vector<int32_t> counts(static_cast<std::size_t>(gLayers.back()) + 1, 0);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().hiddenState != 0 || entity->Flags().deleteState != ENT_LIVE)
            continue;
        const auto layer = static_cast<std::size_t>(entity->GetLayer());
        if (layer < counts.size())
            ++counts[layer];
    }
    return counts;
}

void BM_RebuildAndPaintAgainstOneCountingWalk(benchmark::State& state) {
    kelDELayerMgrCtlPgC* page = DesignExplorer_ShowLayerManager(1);
    if (page == nullptr || page->GetTreeControl() == nullptr) {
        state.SkipWithError("the Design Explorer showed no layer page");
        return;
    }
    kelTreeControl* tree = page->GetTreeControl();
    page->RebuildTree(1);
    const std::vector<int32_t> walked = CountByWalk();
    bool agree = page->RebuildCount() > 0;
    for (int16_t id : gLayers)
        agree = agree && page->Counts().Own(id) == walked[static_cast<std::size_t>(id)];
    if (!bench::Agree(state, agree, "the page's counts are not the walk's"))
        return;
    int32_t sink = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                page->RebuildTree(1);
                tree->Redraw(true);
            });
        },
        [&] { return bench::TimeOf([&] { sink += CountByWalk()[1]; }); });
    benchmark::DoNotOptimize(sink);
    bench::ReportRatio(state, t.ours, t.reference);
}
BENCHMARK(BM_RebuildAndPaintAgainstOneCountingWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("layer_manager_bench", 640, 480,
                                                              [] { win_RegisterDialogClasses(); });
            MakeDocument();
        },
        [] {
            DesignExplorer_Show(0, 0);
            gProgram->Close();
            gProgram.reset();
        });
}
