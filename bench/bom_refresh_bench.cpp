// What one selection click costs while the bill-of-materials window is shown.
// A model of 10, 100 and 1,000 blocks, each given an attribute of the shipped
// "Parts List" template through the window (ten part names, so ten records);
// the click selects one block in place of the other, and the window's
// refresh, run by the click, shows its attribute with the quantity and the
// weights over every part. Against the gathering that refresh needs, in the
// same run: bom_CollectEntities and bom_ComputeValues over the same blocks.
// Mass properties are kept per body, so neither side measures a block twice.
//
// Target at 1,000 blocks: ratio (the window's refresh within the click over
// the gathering) at most 1.5, and click_ms (one whole click: the selection
// and every view that follows it) under 30.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "bench/timed_refresh.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/attributes/attribute.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/drafting/attbom_dialog.h"
#include "modeling/drafting/bom/bom.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr int kNames = 10;
// The template's row of the part's name.
constexpr int kNameRow = 2;

std::unique_ptr<bench::ProgramWindow> gProgram;

SolidClass* Block(int i) {
    auto* s = new SolidClass();
    s->SetSubType(solidsub::plain);
    tvk::Frame centre;
    centre.origin = {2.0 * i, 0.5, 0.5};
    GEI_ReplaceBody(s, KernelObject::OfBody(tvk::makeBlock(centre, 1, 1, 1.0 + i % kNames % 3).body), true);
    s->RefreshSubEntityIds(false);
    s->Flags().shown = 1;
    ModelList->Append(s);
    return s;
}

// The blocks made and given their attributes through the window, part i
// named "part i mod 10" (parts of one name have one size, so one record);
// empty when the window or its template is missing.
std::vector<EntData*> AttributedBlocks(int count) {
    std::vector<EntData*> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(Block(i));
    kelAttBomDlgC* w = AttBom_Window();
    if (w == nullptr || !w->SelectTemplateNamed("Parts List"))
        return {};
    for (int name = 0; name < kNames; ++name) {
        selection_Port().DeselectAll(true);
        for (int i = name; i < count; i += kNames)
            selection_Port().Select(blocks[static_cast<std::size_t>(i)], false, 1, false);
        w->SetRowValue(kNameRow, "part " + std::to_string(name));
        if (!AttBom_AssignToSelection())
            return {};
    }
    selection_Port().DeselectAll(true);
    return blocks;
}

void BM_SelectionClickWithTheWindowShown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    AttBom_Show(1);
    const std::vector<EntData*> blocks = AttributedBlocks(count);
    kelAttBomDlgC* w = AttBom_Window();
    if (!bench::Agree(state, blocks.size() == static_cast<std::size_t>(count) && w != nullptr,
                      "the blocks were not all given the attribute"))
        return;
    const std::string title = w->SelectedTemplate()->Title();
    int next = 0;
    SelectionRefresh& program = selection_Refresh();
    bench::TimedRefresh refresh(program, bench::TimedRefresh::Step::BillOfMaterials);
    double clicks = 0.0;
    const auto click = [&] {
        EntData* part = blocks[static_cast<std::size_t>(next)];
        next = next == 0 ? 1 : 0;
        const double before = refresh.seconds;
        clicks += bench::TimeOf([&] { selection_Port().Select(part, true, 1, true); });
        return refresh.seconds - before;
    };
    std::vector<EntData*> collected;
    const auto gather = [&] {
        collected.clear();
        return bench::TimeOf([&] {
            bom_CollectEntities(title, &collected, 0);
            for (EntData* e : collected)
                bom_ComputeValues(e);
        });
    };
    // Both sides over the same parts: the window shows the clicked part's
    // record, its quantity counting every part of its name.
    click();
    gather();
    const std::string qty = w->RowValue(1);
    const int expected = count / kNames;
    if (!bench::Agree(state, collected.size() == blocks.size() && std::atof(qty.c_str()) == expected,
                      std::to_string(collected.size()) + " parts collected, quantity " + qty +
                          " shown against " + std::to_string(expected)))
        return;
    clicks = 0.0;
    selection_SetRefresh(&refresh);
    const bench::Totals t = bench::Interleaved(state, click, gather);
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["click_ms"] = 1000.0 * clicks / static_cast<double>(state.iterations());
    selection_Port().DeselectAll(true);
    selection_SetRefresh(&program);
    ModelList->Clear(1);
}
BENCHMARK(BM_SelectionClickWithTheWindowShown)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("bom_refresh_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
            // The selection set, whose clicks refresh the windows that follow it.
            selection_Create();
        },
        [] {
            AttBom_Destroy();
            selection_Delete();
            gProgram->Close();
            gProgram.reset();
        });
}
