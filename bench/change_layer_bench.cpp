// What filling the Change Layer dialog's list costs for a large layer tree:
// 5,000 layers in a tree five deep, listed depth first with three spaces a
// level into the dialog's drop-down, against a plain depth-first walk of the
// same layer table formatting the same indented texts into a vector.
//
// Target: ours_ms under 20 and ratio (ours over the walk) at most 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/drafting/ChangeLayer.h"
#include "modeling/ui/controls/dropdown.h"

namespace {

constexpr int kLayers = 5000;
constexpr int kDepth = 5;

std::unique_ptr<bench::ProgramWindow> gProgram;

// Each layer one level below the one made before it, back to the top every
// kDepth layers.
void BuildTree(LayerClass* table) {
    std::vector<int16_t> parents(kDepth + 1, 0);
    for (int i = 0; i < kLayers; ++i) {
        const int level = i % kDepth;
        const std::string name = "Layer " + std::to_string(i);
        parents[static_cast<size_t>(level) + 1] =
            table->AddLayer(name.c_str(), parents[static_cast<size_t>(level)], 0);
    }
}

void Walk(const LayerClass& table, int16_t parent, int filter, int level, std::vector<std::string>* rows) {
    for (int16_t id = table.GetFirst(filter, 0, parent); id != -1;
         id = table.GetNext(id, filter, 0, parent)) {
        std::string text(static_cast<size_t>(level) * 3, ' ');
        text += table.GetName(id);
        rows->push_back(std::move(text));
        Walk(table, id, filter, level + 1, rows);
    }
}

void BM_ChangeLayerFillsItsListOf5000Layers(benchmark::State& state) {
    LayerClass table(0, 0);
    BuildTree(&table);
    LayerClass* saved = CurrentLayerTable;
    CurrentLayerTable = &table;
    int16_t chosen = 0;
    kelChangeLayerDlgC dialog("Move to", &chosen);
    auto* list = dynamic_cast<kelDropDownControl*>(dialog.FindControl(CHANGELAYER_LIST));
    std::vector<std::string> rows;
    const int filter = changelayer_List().Filter();
    const auto ours = [&] {
        list->ResetContent();
        return bench::TimeOf([&] { dialog.FillLayers(); });
    };
    const auto reference = [&] {
        rows.clear();
        return bench::TimeOf([&] { Walk(table, 0, filter, 0, &rows); });
    };
    ours();
    reference();
    char last[300] = {};
    const bool filled = list != nullptr && list->GetCount() == static_cast<int32_t>(rows.size()) &&
                        list->GetItemText(list->GetCount() - 1, last, sizeof last) && rows.back() == last;
    if (bench::Agree(state, filled && rows.size() >= static_cast<size_t>(kLayers),
                     "the list and the walk hold different rows")) {
        const bench::Totals totals = bench::Interleaved(state, ours, reference);
        const double runs = static_cast<double>(state.iterations());
        bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
    }
    CurrentLayerTable = saved;
}
BENCHMARK(BM_ChangeLayerFillsItsListOf5000Layers)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("change_layer_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            gProgram->Close();
            gProgram.reset();
        });
}
