// Suppressing a feature from the Feature Tree against the chain rebuild alone,
// in one run: a 10 x 10 x 2 plate and a chain of 199 hole features after it,
// each drilling one small hole. Ours suppresses feature 10 with
// FeatureTree_ToggleSuppress (its undo step with the record of every solid
// it rebuilds, the chain rebuild and the regeneration of what is left); the
// reference marks feature 10 suppressed and rebuilds the same downstream
// chain with feat_RegenerateChain. Each side is taken back after it, outside
// the time. "ratio" is ours over the reference (target: at most 1.3);
// "features" counts the chain, "volume" checks both sides left one result.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/features/holes.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/cad_entities/features/feature_solid.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureHistoryCmds.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"

namespace {

constexpr int kFeatures = 200;
constexpr int kSuppressed = 10;

std::unique_ptr<bench::ProgramWindow> gProgram;
UndoList gHistory;
std::vector<SolidClass*> gChain;

class QuietBoxes : public MessagePort {
  public:
    int MessageBox(int, const std::string&, const std::string&) override { return 1; }
};
QuietBoxes gBoxes;

void MakeChain() {
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 2);
    block->Flags().shown = 1;
    ModelList->Append(block);
    block->Update();
    gChain.push_back(block);
    SolidClass* previous = block;
    for (int i = 1; i < kFeatures; ++i) {
        auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        hole->SetDiameter(0.1, false);
        link_Add(previous, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        auto* placement = new PointClass(Pt3D(-4.5 + 0.45 * (i % 20), -4.5 + 0.45 * (i / 20), 0));
        ModelList->Append(placement);
        link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        hole->Flags().shown = 1;
        ModelList->Append(hole);
        hole->Update();
        previous->Flags().hiddenState = 1;
        gChain.push_back(hole);
        previous = hole;
    }
}

double ResultVolume() {
    double v = -1;
    if (gChain.back()->Body())
        tvk::volume(*gChain.back()->Body(), v);
    return v;
}

// Suppressed through the command; the step undone afterwards (not timed).
double Ours() {
    const double seconds = bench::TimeOf([] { FeatureTree_ToggleSuppress(gChain[kSuppressed]); });
    undo_Undo(0);
    gHistory.ClearRedo();
    return seconds;
}

// The same state and the same rebuild of the chain after feature 10, alone;
// taken back by the same means, untimed.
double Reference() {
    SolidClass* f = gChain[kSuppressed];
    const double seconds = bench::TimeOf([f] {
        f->SuppressState() = FEAT_STATE_SUPPRESSED;
        link_Propagate(1, f);
        feat_RegenerateChain(f, false);
    });
    f->SuppressState() = FEAT_STATE_ACTIVE;
    link_Propagate(1, f);
    feat_RegenerateChain(f, false);
    return seconds;
}

void BM_SuppressInALongChain(benchmark::State& state) {
    const double whole = ResultVolume();
    Ours();
    const double afterOurs = ResultVolume();
    Reference();
    const double afterReference = ResultVolume();
    FeatureTree_ToggleSuppress(gChain[kSuppressed]);
    const double suppressedOurs = ResultVolume();
    undo_Undo(0);
    if (!bench::Agree(state, whole > 0 && afterOurs == whole && afterReference > 0 && suppressedOurs > whole,
                      "volumes " + std::to_string(whole) + ", " + std::to_string(afterOurs) + ", " +
                          std::to_string(afterReference) + ", " + std::to_string(suppressedOurs)))
        return;
    const bench::Totals t = bench::Interleaved(state, Ours, Reference);
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["features"] = kFeatures;
    state.counters["volume"] = whole;
}
BENCHMARK(BM_SuppressInALongChain)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("feature_commands_bench", 320, 240, [] {
                ShellServices& s = shell_Services();
                selection_Port().Create();
                s.ColourTableCreate();
                s.PenStylesCreate();
            });
            ACIS_ModellerStart();
            message_SetPort(&gBoxes);
            undo_SetCurrent(&gHistory);
            MakeChain();
        },
        [] {
            gSelect->DeselectAll(false);
            undo_SetCurrent(nullptr);
            gHistory.Clear();
            ModelList->Clear(1);
            message_SetPort(nullptr);
            gProgram->Close();
            gProgram.reset();
        });
}
