// What the Object Counts dialog costs over a large model (Qt offscreen):
//
//   ObjectCountsVsWalk  the dialog opened over 100,000 entities of five kinds
//                       (some selected, some hidden through the Show palette)
//                       and each of its five modes chosen, against five bare
//                       walks of the same model list that only count type
//                       codes. Target: ratio at most 2, so that each mode costs
//                       one pass of the model and the dialog no more than a
//                       small share on top of it.
// Before timing, both sides must count the same lines in the all-objects mode.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <array>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/object_counts.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int64_t kEntities = 100000;
constexpr int32_t kKinds[] = {ENT_LINE, ENT_CIRCLE, ENT_POINT, ENT_TEXT, ENT_DIMENSION};

std::unique_ptr<bench::ProgramWindow> gProgram;

class Plain : public EntData {
  public:
    explicit Plain(int32_t type) {
        SetType(type);
        Flags().shown = 1;
    }
    int32_t Category() const override { return 0; }
};

struct Model {
    std::vector<std::unique_ptr<Plain>> entities;
    EntListClass list;
    EntListClass* previous = ModelList;
    Model() {
        entities.reserve(static_cast<size_t>(kEntities));
        for (int64_t i = 0; i < kEntities; ++i) {
            entities.push_back(std::make_unique<Plain>(kKinds[i % std::size(kKinds)]));
            entities.back()->Flags().selected = i % 7 == 0 ? 1 : 0;
            entities.back()->Flags().shown = i % 11 == 0 ? 0 : 1;
            list.Append(entities.back().get());
        }
        ModelList = &list;
    }
    ~Model() {
        ModelList = previous;
        list.Reset();
    }
};

// The dialog opened, every mode chosen once, and closed; the lines of the
// all-objects mode into *lines.
double Dialog(int64_t* lines) {
    return bench::TimeOf([&] {
        auto dialog = std::make_unique<kelObjectCountDlgC>(0, DLG_MODAL);
        auto* modes = dynamic_cast<kelDropDownControl*>(dialog->FindControl(OBJCOUNT_MODES));
        for (int32_t mode = 0; mode < OBJCOUNT_MODE_COUNT; ++mode) {
            modes->SetCurSel(mode);
            kelEventList changed(KEL_LIST_SELCHANGE);
            kelDialog::SendEvent(dialog.get(), OBJCOUNT_MODES, &changed);
        }
        *lines = dialog->Row(0).categories[static_cast<size_t>(objcount_Category(ENT_LINE))];
        dialog->EndDialog(1);
        dialog.reset();
        QCoreApplication::sendPostedEvents();
        qwin_FlushDeletes();
    });
}

// Five walks that count type codes.
double Walks(int64_t* lines) {
    return bench::TimeOf([&] {
        for (int32_t mode = 0; mode < OBJCOUNT_MODE_COUNT; ++mode) {
            std::array<int64_t, 64> counts{};
            for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
                if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().deleteState == 0)
                    ++counts[static_cast<size_t>(entity->Type()) & 63];
            if (mode == 0)
                *lines = counts[ENT_LINE];
            benchmark::DoNotOptimize(counts);
        }
    });
}

void BM_ObjectCountsVsWalk(benchmark::State& state) {
    Model model;
    int64_t ours = -1, reference = -2;
    Dialog(&ours);
    Walks(&reference);
    if (!bench::Agree(state, ours == reference,
                      "lines " + std::to_string(ours) + " against " + std::to_string(reference)))
        return;
    int64_t ignored = 0;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return Dialog(&ignored); }, [&] { return Walks(&ignored); });
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_ObjectCountsVsWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("mesh_preview_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            gProgram->Close();
            gProgram.reset();
        });
}
