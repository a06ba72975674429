// The Edit Object window's shell page over a shell of a 2,000-face solid.
//
//   LoadAndSelectAll/n  ours: the window's reload of the selected shell (its
//                       rows built from the shelled solid's n faces and its
//                       records, listed) and then "select all" by the select
//                       button (every row selected, listed again and marked);
//                       the reference: the n thicknesses read one by one
//                       through ShellSolidClass::GetFaceThickness. Target:
//                       ratio within 2 (the records are found by face id,
//                       not by a search per row).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/solid/solid_shell_page.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"

namespace {

constexpr int kShellRow = 37;
constexpr int32_t kShellPageId = 33;

struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kShellRow, entedit_MakeShellPage}}) {
        ACIS_ModellerStart();
        Show();
    }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// A solid of n faces (its face list; no body is built for it) and a shell
// of it with a record of its own for every face, the shell alone selected.
struct Model : bench::SelectedModel {
    explicit Model(int64_t n) {
        prism = new SolidClass();
        prism->SetSubType(solidsub::prism);
        for (int32_t f = 0; f < n; ++f)
            prism->FaceIds().push_back(1000 + 7 * f);
        shell = new ShellSolidClass();
        shell->SetSubType(230);
        shell->data.D1 = 0.1;
        for (std::size_t f = 0; f < prism->FaceIds().size(); ++f)
            shell->SetFaceThickness(prism->FaceIds()[f], 0.05 + 0.0001 * static_cast<double>(f % 50), 0);
        link_Add(prism, shell, LINK_SOLID_SHELL, 0, LINK_STATE_HISTORY);
        shell->Flags().shown = 1;
        list.Append(shell);
        MakeCurrentAndSelectAll();
    }
    ~Model() {
        // The window lets go of the shell and its marks first.
        gSelect->DeselectAll(false);
        EntEdit_Refresh(0);
        link_RemoveAll(shell, 0, 0);
        delete prism;
    }
    SolidClass* prism = nullptr;
    ShellSolidClass* shell = nullptr;
};

kelSolShellEditPage* ShellPage() {
    for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
        if (page->GetPageId() == kShellPageId && page->HasObjects())
            return dynamic_cast<kelSolShellEditPage*>(page);
    return nullptr;
}

// What a load must at least do: read each face's thickness.
double ReadAll(const Model& model) {
    double sum = 0.0;
    for (int32_t face : model.prism->FaceIds()) {
        double thickness = 0.0;
        int16_t kind = 0;
        model.shell->GetFaceThickness(face, &thickness, &kind);
        sum += thickness;
    }
    return sum;
}

void BM_LoadAndSelectAll(benchmark::State& state) {
    TheWorld();
    Model model(state.range(0));
    EntEdit_Refresh(0);
    if (!bench::Agree(state, ShellPage() != nullptr, "the shell page did not take the shell"))
        return;
    double ours = 0.0, reference = 0.0, sink = 0.0;
    bool all = true;
    for (auto _ : state) {
        ours += bench::TimeOf([&] {
            EntEdit_Refresh(0);
            kelSolShellEditPage* page = ShellPage();
            page->SetSelectMode(1);
            page->OnSelectButton();
        });
        kelSolShellEditPage* page = ShellPage();
        all = all && page->Rows().size() == static_cast<size_t>(state.range(0)) &&
              page->Marks().Parts().size() == page->Rows().size();
        reference += bench::TimeOf([&] { sink += ReadAll(model); });
    }
    benchmark::DoNotOptimize(sink);
    if (!bench::Agree(state, all, "select all did not select and mark every face"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
}

}  // namespace

BENCHMARK(BM_LoadAndSelectAll)->Arg(2'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
