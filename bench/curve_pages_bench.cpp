// The Edit Object window's circle page applying a new diameter to 10,000
// selected circles.
//
//   ApplyDiameter/n  ours: the diameter field typed and Apply pressed: one
//                    undo command in which the page records every circle,
//                    sets its radius and propagates, one regeneration, and
//                    the window's reload of the selection; the reference:
//                    the same command by hand, each circle recorded, its
//                    radius set through CircleClass and propagated, then
//                    one regeneration. Target: ratio within 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <string>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/dialogs/properties/entedit_circles.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kCircleRow = 3;

// The window with the circle page, its drawing window and the selection set, made once.
struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kCircleRow, entedit_MakeCirclePage}}) { Show(); }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// n selected circles in a model list installed as ModelList, with a history.
struct Model : bench::SelectedModel {
    explicit Model(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            auto* circle = new CircleClass(Pt3D(static_cast<double>(i), 0, 0), 0.25);
            circle->Flags().shown = 1;
            list.Append(circle);
        }
        MakeCurrentAndSelectAll();
    }
};

using bench::PressApply;

// The same command by hand.
void SetRadii(EntListClass& list, double radius) {
    UndoList* history = undo_GetCurrent();
    history->InitList("Edit Object", 1);
    for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
        auto* circle = static_cast<CircleClass*>(e->GetEntity());
        circle->Undo(UNDO_MISC_DATA, 0);
        circle->SetRadius(radius);
        link_Propagate(1, circle);
    }
    link_RegenerateDirty(1);
    history->CloseList();
}

void BM_ApplyDiameter(benchmark::State& state) {
    TheWorld();
    Model model(state.range(0));
    EntEdit_Refresh(0);
    kelEntEditDlgC* window = EntEdit_Dialog();
    kelControl* field = window != nullptr ? window->FindControl(CIRCLEPAGE_DIAMETER) : nullptr;
    if (!bench::Agree(state, field != nullptr, "the circle page shows no diameter field"))
        return;
    // Ours and the reference each give every circle a radius the other did
    // not leave, so that each really changes them all.
    field->SetText("0.8");
    PressApply();
    auto* first = static_cast<CircleClass*>(EntListClass::GetHead(&model.list)->GetEntity());
    auto* last = static_cast<CircleClass*>(model.list.GetTail()->GetEntity());
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    if (!bench::Agree(state, near(first->GetRadius(), 0.4) && near(last->GetRadius(), 0.4),
                      "Apply did not give every circle the radius 0.4"))
        return;
    const int16_t commands = model.history.CountUndo();
    double ours = 0.0, reference = 0.0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto runOurs = [&] {
            field->SetText("0.6");
            ours += bench::TimeOf(PressApply);
        };
        auto runReference = [&] {
            reference += bench::TimeOf([&] { SetRadii(model.list, 0.4); });
            // The window shows the radii the reference left.
            EntEdit_Refresh(0);
        };
        if (oursFirst) {
            runOurs();
            runReference();
        } else {
            runReference();
            runOurs();
        }
        oursFirst = !oursFirst;
    }
    const double r = first->GetRadius();
    if (!bench::Agree(state, model.history.CountUndo() > commands && (near(r, 0.3) || near(r, 0.4)),
                      "ours or the reference recorded no command"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
}

}  // namespace

BENCHMARK(BM_ApplyDiameter)->Arg(10'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
