// The Edit Object window's cylinder page.
//
//   LoadCylinders/n  ours: the window's reload of n selected cylinders (every
//                    page offered every cylinder, the cylinder page gathering
//                    them and showing its fields); the reference: one walk
//                    reading each cylinder's Solid_GetCylinderParams. Target:
//                    ratio within 3 (linear, not quadratic).
//   ApplyHeight/n    ours: a height typed and Apply pressed over n kernel-built
//                    cylinders: one undo command recording each, the typed
//                    change written and the cylinders rebuilt by the window's
//                    regeneration, then the reload; the reference: the same n
//                    cylinder bodies made through tvk directly. Target: ratio
//                    within 1.3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/solid/solid_primitive_pages.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr int kCylinderRow = 32;

// The window with the cylinder page, its drawing window, the selection set
// and the kernel, made once.
struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kCylinderRow, entedit_MakeCylinderPage}}) {
        ACIS_ModellerStart();
        Show();
    }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// n selected cylinders in a model list installed as ModelList, with a
// history; built by the kernel, or only their records (for the reload).
struct Model : bench::SelectedModel {
    Model(int64_t n, bool built) {
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D base(3.0 * static_cast<double>(i), 0, 0);
            SolidClass* cylinder = nullptr;
            if (built) {
                cylinder = new CylinderClass(base, 1.0, 1.0, 2.0);
            } else {
                cylinder = new SolidClass();
                cylinder->SetSubType(solidsub::cylinder);
                cylinder->data.D1 = 1.0, cylinder->data.D2 = 1.0, cylinder->data.D3 = 1.0;
                cylinder->data.D4 = 2.0 + 0.001 * static_cast<double>(i % 7);
                cylinder->AssignPts(&base, 1);
            }
            cylinder->Flags().shown = 1;
            list.Append(cylinder);
        }
        MakeCurrentAndSelectAll();
    }
};

using bench::PressApply;

// What a reload must at least do: read each cylinder's sizes.
double ReadAll(EntListClass& list) {
    double sum = 0.0;
    for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
        CylinderParams p;
        Solid_GetCylinderParams(*static_cast<SolidClass*>(e->GetEntity()), nullptr, nullptr, &p);
        sum += p.height + p.radiusX;
    }
    return sum;
}

// The same bodies made through the kernel directly.
bool MakeBodies(EntListClass& list, double height) {
    bool all = true;
    for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
        const Pt3D b = static_cast<SolidClass*>(e->GetEntity())->RefPts(0);
        const tvk::OpResult made =
            tvk::makeCylinderCone({b.x, b.y, b.z}, {b.x, b.y, b.z + height}, 1.0, 1.0, 1.0, {1, 0, 0});
        all = all && made.ok();
    }
    return all;
}

bool ShowsCylinders() {
    for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
        if (page->GetPageId() == 28 && page->HasObjects())
            return true;
    return false;
}

void BM_LoadCylinders(benchmark::State& state) {
    TheWorld();
    Model model(state.range(0), false);
    EntEdit_Refresh(0);
    if (!bench::Agree(state, ShowsCylinders(), "the cylinder page did not take the cylinders"))
        return;
    double ours = 0.0, reference = 0.0, sink = 0.0;
    for (auto _ : state) {
        ours += bench::TimeOf([] { EntEdit_Refresh(0); });
        reference += bench::TimeOf([&] { sink += ReadAll(model.list); });
    }
    benchmark::DoNotOptimize(sink);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
}

void BM_ApplyHeight(benchmark::State& state) {
    TheWorld();
    Model model(state.range(0), true);
    EntEdit_Refresh(0);
    kelControl* field = EntEdit_Dialog()->FindControl(CYLPAGE_HEIGHT);
    if (!bench::Agree(state, field != nullptr && ShowsCylinders(), "the cylinder page shows no height field"))
        return;
    auto* last = static_cast<SolidClass*>(model.list.GetTail()->GetEntity());
    double ours = 0.0, reference = 0.0;
    bool ok = true;
    double height = 3.0;
    for (auto _ : state) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", height);
        field->SetText(text);
        ours += bench::TimeOf(PressApply);
        ok = ok && std::fabs(last->data.D4 - height) < 1e-9 && last->Body();
        reference += bench::TimeOf([&] { ok = MakeBodies(model.list, height) && ok; });
        height += 1.0;
    }
    if (!bench::Agree(state, ok, "Apply did not rebuild every cylinder at the typed height"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
}

}  // namespace

BENCHMARK(BM_LoadCylinders)->Arg(10'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ApplyHeight)->Arg(100)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
