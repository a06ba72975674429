// What the Mass Properties dialog costs over the kernel's integration (Qt
// offscreen), on 100 selected blocks:
//
//   OpenVsMeasure  the menu's path: every solid measured once, the dialog
//                  built on those records (rows, materials, controls) and
//                  initialised; against GEI_MassProperties called once per
//                  body on the same solids. Target: ratio at most 1.2 (the
//                  rows never integrate a body again).
//   UnitsVsRepaint switching the unit list (the values shown again and the
//                  choice written to the settings) against repainting the
//                  fields alone. Target: ratio at most 1.05.
//   RowsVsRepaint  choosing another row (its highlight and density) against
//                  repainting the fields alone. Target: ratio at most 1.05.
// Before timing, the dialog's rows must hold the volumes the kernel gives.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/ui/controls/dropdown.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr int kSolids = 100;

std::unique_ptr<bench::ProgramWindow> gProgram;

struct Scene {
    std::vector<EntData*> solids;
    Scene() {
        for (int i = 0; i < kSolids; ++i) {
            tvk::Frame frame;
            frame.origin = {2.0 * (i % 10), 2.0 * (i / 10), 0};
            auto* solid = new SolidClass();
            solid->SetSubType(solidsub::plain);
            solid->Flags().shown = 1;
            GEI_ReplaceBody(solid, KernelObject::OfBody(tvk::makeBlock(frame, 1, 1 + 0.01 * i, 1).body),
                            false);
            ModelList->Append(solid);
            solids.push_back(solid);
        }
    }
    ~Scene() {
        for (EntData* solid : solids) {
            ModelList->RemoveEntity(solid);
            delete solid;
        }
    }
};

std::vector<MassPropRecord> Measure(const std::vector<EntData*>& solids) {
    std::vector<MassPropRecord> records;
    records.reserve(solids.size());
    for (EntData* solid : solids) {
        MassPropRecord record{};
        GEI_MassProperties(solid, &record);
        records.push_back(record);
    }
    return records;
}

void Start(kelMassProp3DDlgC& dialog) {
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(&dialog, dialog.GetId(), &start);
}

void Flush() {
    QCoreApplication::sendPostedEvents();
    qwin_FlushDeletes();
}

void BM_OpenVsMeasure(benchmark::State& state) {
    Scene scene;
    {
        const auto records = Measure(scene.solids);
        kelMassProp3DDlgC dialog(scene.solids, records, 0, 0);
        bool agree = dialog.RowCount() == kSolids + 1;
        for (int i = 0; agree && i < kSolids; ++i)
            agree = std::fabs(dialog.Row(i + 1)->GetVolume(0) - (1 + 0.01 * i)) < 1e-6;
        if (!bench::Agree(state, agree, "the rows' volumes are not the blocks'"))
            return;
    }
    Flush();
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            double seconds = 0.0;
            std::unique_ptr<kelMassProp3DDlgC> dialog;
            seconds = bench::TimeOf([&] {
                dialog = std::make_unique<kelMassProp3DDlgC>(scene.solids, Measure(scene.solids), 0, 0);
                Start(*dialog);
            });
            dialog.reset();
            Flush();
            return seconds;
        },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Measure(scene.solids)); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_OpenVsMeasure)->Unit(benchmark::kMillisecond)->Iterations(6);

// Switching the dialog's unit list or its row list, against ShowValues alone.
void SwitchVsRepaint(benchmark::State& state, int32_t listId) {
    Scene scene;
    kelMassProp3DDlgC dialog(scene.solids, Measure(scene.solids), 0, 0);
    Start(dialog);
    auto* list = dynamic_cast<kelDropDownControl*>(dialog.FindControl(listId));
    if (!bench::Agree(state, list != nullptr && list->GetCount() > 2, "the list is missing"))
        return;
    int32_t next = 0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            next = next == 1 ? 2 : 1;
            return bench::TimeOf([&] {
                list->SetCurSel(next);
                kelEventList changed(KEL_LIST_SELCHANGE);
                kelDialog::SendEvent(&dialog, listId, &changed);
            });
        },
        [&] { return bench::TimeOf([&] { dialog.ShowValues(true); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    Flush();
}

void BM_UnitsVsRepaint(benchmark::State& state) {
    SwitchVsRepaint(state, MASSPROP_UNITS);
}
BENCHMARK(BM_UnitsVsRepaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_RowsVsRepaint(benchmark::State& state) {
    SwitchVsRepaint(state, MASSPROP_SOLIDS);
}
BENCHMARK(BM_RowsVsRepaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("mass_dialog_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            gProgram->Close();
            gProgram.reset();
        });
}
