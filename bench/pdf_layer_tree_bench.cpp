// The PDF set-up dialog's layer tree over 5,000 layers nested four deep (Qt's
// offscreen platform), against the plainest work of the same size in one loop.
//
// What it shows:
//   UpdateTreeVsIndex    "ratio" = one refresh of the tree for the selected
//                        page / one walk of the layer table building its
//                        parent -> children index (target: at most 3)
//   PageChangeVsChecks   "ratio" = choosing another page in the pages list /
//                        setting the 5,000 items' check states alone (target:
//                        at most 1.5)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/pdfsetup/PDFOptions.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/windows/winclasses.h"

namespace {

// 1,250 chains of 4 layers make the 5,000 layers. Ids are walked as int16_t, with -1 as the end
// mark, so raising either constant must keep them within 32,767.
constexpr int kChains = 1250;
constexpr int kDepth = 4;

// The state both benchmarks share. The set-up order matters: the layer table is made current and
// filled before the dialog is built, and the pages are loaded before the init event is sent.
struct Scene {
    Scene() {
        window = std::make_unique<bench::DrawingWindow>(400, 300);
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        layers = std::make_unique<LayerClass>(0, 0);
        CurrentLayerTable = layers.get();
        for (int c = 0; c < kChains; ++c) {
            // Each chain starts again from parent 0, and the id AddLayer returns becomes the next
            // layer's parent, so L7_0 holds L7_1, which holds L7_2, which holds L7_3.
            int16_t parent = 0;
            for (int d = 0; d < kDepth; ++d)
                parent =
                    layers->AddLayer(("L" + std::to_string(c) + "_" + std::to_string(d)).c_str(), parent, 0);
        }
        IdSet all;
        IdSet half;
        // Two different pages come out of one walk: the first shows every layer, the second only
        // those with even ids, so going from one to the other changes the odd layers.
        for (int16_t id = layers->GetFirst(2, 1, -1); id != -1; id = layers->GetNext(id, 2, 1, -1)) {
            all.insert(static_cast<uint16_t>(id));
            if (id % 2 == 0)
                half.insert(static_cast<uint16_t>(id));
        }
        count = static_cast<int>(all.size());
        dialog = std::make_unique<kelPDFOptionsDlgC>(nullptr, "PDF", 0, 1);
        dialog->LoadPages({all, half});
        ShowWindow(dialog->GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
    }
    // The dialog goes while the layer table is still current, and the global pointer is cleared
    // before the members' own destruction frees the table it points to.
    ~Scene() {
        dialog.reset();
        CurrentLayerTable = nullptr;
    }
    std::unique_ptr<bench::DrawingWindow> window;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<kelPDFOptionsDlgC> dialog;
    int count = 0;
};

std::unique_ptr<Scene> gScene;

// Built on the first call, which each benchmark makes ahead of its loop, so the set-up stays out
// of the times.
Scene& TheScene() {
    if (!gScene)
        gScene = std::make_unique<Scene>();
    return *gScene;
}

// Counts a tree and all its subtrees. A null child tree counts as 0, so one chain of four gives 4.
int CountItems(kelTree* tree) {
    int n = 0;
    for (int32_t i = 0; tree != nullptr && i < tree->GetCount(); ++i)
        n += 1 + CountItems(tree->GetItem(i)->GetChildTree());
    return n;
}

// Each item's data is its layer id, cast to uint16_t to match the set's keys. The static_cast is
// unchecked: every item must be a kelTreeItemChecked.
void SetChecks(kelTree* tree, const IdSet& set) {
    for (int32_t i = 0; tree != nullptr && i < tree->GetCount(); ++i) {
        auto* item = static_cast<kelTreeItemChecked*>(tree->GetItem(i));
        item->SetChecked(set.count(static_cast<uint16_t>(item->GetData())) != 0, true);
        SetChecks(item->GetChildTree(), set);
    }
}

void BM_UpdateTreeVsIndex(benchmark::State& state) {
    Scene& s = TheScene();
    std::size_t indexed = 0;
    const auto ours = [&] { return bench::TimeOf([&] { s.dialog->_UpdateTree(); }); };
    const auto reference = [&] {
        return bench::TimeOf([&] {
            std::map<int16_t, std::vector<int16_t>> children;
            for (int16_t id = s.layers->GetFirst(2, 1, -1); id != -1; id = s.layers->GetNext(id, 2, 1, -1))
                children[s.layers->GetParent(id)].push_back(id);
            indexed = children.size();
            benchmark::DoNotOptimize(children);
        });
    };
    // An untimed run, so that indexed is filled before the check below reads it.
    reference();
    const int items = CountItems(s.dialog->LayerTree()->GetTreeData());
    if (!bench::Agree(state, items == s.count && indexed > 0,
                      std::to_string(items) + " tree items for " + std::to_string(s.count) + " layers"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    // These are totals over the 20 iterations, so ours_ms and ref_ms are not the time of one
    // refresh; the ratio is unaffected.
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["layers"] = s.count;
}
BENCHMARK(BM_UpdateTreeVsIndex)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PageChangeVsChecks(benchmark::State& state) {
    Scene& s = TheScene();
    int page = 0;
    auto* pages = dynamic_cast<kelListControl*>(s.dialog->FindControl(PDFDLG_PAGES));
    const auto ours = [&] {
        return bench::TimeOf([&] {
            // Flips between 0 and 1, so successive calls never choose the same page twice.
            page = 1 - page;
            pages->SetCurSel(page);
            kelEventList changed(KEL_LIST_SELCHANGE);
            kelDialog::SendEvent(s.dialog.get(), PDFDLG_PAGES, &changed);
        });
    };
    // The reference keeps its own flip; as each side runs once an iteration, both use page 1 in
    // the first, page 0 in the second.
    int set = 0;
    const auto reference = [&] {
        return bench::TimeOf([&] {
            set = 1 - set;
            SetChecks(s.dialog->LayerTree()->GetTreeData(), s.dialog->PageLayerMaps()[set]);
        });
    };
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["layers"] = s.count;
}
BENCHMARK(BM_PageChangeVsChecks)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The first hook is empty because TheScene builds on demand. If no benchmark asked for it, the
// reset finds null and does nothing.
int main(int argc, char** argv) {
    // The dialog and its windows go before the application.
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gScene.reset(); });
}
