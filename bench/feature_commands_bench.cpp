// The Feature Tree's history commands against the chain rebuild alone, in one
// run, on a 10 x 10 x 2 plate with a chain of 199 features after it.
//
// Suppress: 199 hole features each drilling one small hole. Ours suppresses
// feature 10 with FeatureTree_ToggleSuppress (its undo step with the record
// of every solid it rebuilds, the chain rebuild and the regeneration of what
// is left); the reference marks feature 10 suppressed and rebuilds the same
// downstream chain with feat_RegenerateChain. Each side is taken back after
// it, outside the time.
//
// Delete: feature 10 drills five holes and the five features after it round
// one top rim each; deleting feature 10 leaves the rounds nothing to round.
// Ours is FeatureTree_DeleteFeature, which finds the five failures in the
// edited chain; the reference takes the six features out of the chain
// untimed and times the rebuild of the rest with feat_RegenerateChain plus
// one walk of the model list. Each side works on a model made afresh.
//
// "ratio" is ours over the reference (target: at most 1.3); "features"
// counts the chain, "volume" or "purged" check that both sides did the same.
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
#include "modeling/cad_entities/links/linkedit.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureHistoryCmds.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/blends/blend_feature.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/fingerprint.h"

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

// Five top rims of the hole feature, each rounded by a feature of its own.
void AddRounds(SolidClass* hole, SolidClass** previous) {
    // The rims are the edges the hole feature added to the body before it.
    const tvk::Body& plate = *gChain[gChain.size() - 2]->Body();
    std::vector<tvk::Id> rims;
    const tvk::Body& body = *hole->Body();
    for (int e = 0; e < body.edgeCount() && rims.size() < 5; ++e) {
        tvk::EdgeEnds ends;
        bool old = false;
        for (int p = 0; p < plate.edgeCount(); ++p)
            old = old || plate.edgeId(p) == body.edgeId(e);
        if (!old && tvk::edgeEnds(body, e, ends) && ends.start.z > -1e-9 && ends.end.z > -1e-9)
            rims.push_back(body.edgeId(e));
    }
    for (const tvk::Id rim : rims) {
        auto* round = new BlendSolidClass();
        round->SetSubType(235);
        int32_t f1 = -1, f2 = -1;
        soltool_EdgeFaces(*previous, rim, &f1, &f2);
        round->SetEdgeBlend(rim, f1, f2, 0.1, 1);
        round->data.D1 = 0.1;
        link_Add(*previous, round, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
        round->Flags().shown = 1;
        ModelList->Append(round);
        round->Update();
        (*previous)->Flags().hiddenState = 1;
        gChain.push_back(round);
        *previous = round;
    }
}

void MakeChain(bool rounds) {
    gChain.clear();
    auto* block = new BlockClass(Pt3D(0, 0, -2), 10, 10, 2);
    block->Flags().shown = 1;
    ModelList->Append(block);
    block->Update();
    gChain.push_back(block);
    SolidClass* previous = block;
    for (int i = 1; static_cast<int>(gChain.size()) < kFeatures; ++i) {
        auto* hole = new HoleClass(solidsub::holePlain, GEI_DEPTH_THROUGH, GEI_DEPTH_BLIND);
        const bool five = rounds && i == kSuppressed;
        hole->SetDiameter(five ? 0.3 : 0.1, false);
        link_Add(previous, hole, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        for (int k = 0; k < (five ? 5 : 1); ++k) {
            const int at = five ? 200 + k : i;
            auto* placement = new PointClass(Pt3D(-4.5 + 0.45 * (at % 20), -4.5 + 0.45 * (at / 20), 0));
            ModelList->Append(placement);
            link_Add(placement, hole, LINK_FEATURE_POINT, 0, LINK_STATE_NORMAL);
        }
        hole->Flags().shown = 1;
        ModelList->Append(hole);
        hole->Update();
        previous->Flags().hiddenState = 1;
        gChain.push_back(hole);
        previous = hole;
        if (five)
            AddRounds(hole, &previous);
    }
    // The model as the user has it: nothing waits for regeneration.
    link_RegenerateDirty(0);
}

void ClearModel() {
    gSelect->DeselectAll(false);
    gHistory.Clear();
    ModelList->Clear(1);
    gChain.clear();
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

// Each side on a model made afresh (untimed); the features the delete left.
int LiveFeatures() {
    int live = 0;
    for (SolidClass* s : gChain)
        live += s->Flags().deleteState == ENT_LIVE ? 1 : 0;
    return live;
}

double OursDelete(int* left) {
    ClearModel();
    MakeChain(true);
    SolidClass* drilled = gChain[kSuppressed];
    const double seconds = bench::TimeOf([drilled] { FeatureTree_DeleteFeature(drilled); });
    *left = LiveFeatures();
    return seconds;
}

double ReferenceDelete(int* left) {
    ClearModel();
    MakeChain(true);
    for (int i = kSuppressed + 5; i >= kSuppressed; --i)
        link_RemoveFromHistory(gChain[static_cast<size_t>(i)]);
    SolidClass* previous = gChain[kSuppressed - 1];
    const double seconds = bench::TimeOf([previous] {
        link_Propagate(0, previous);
        feat_RegenerateChain(previous, false);
        int32_t marked = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            marked += e->GetEntity()->Flags().needsRegen != 0 ? 1 : 0;
        benchmark::DoNotOptimize(marked);
    });
    *left = LiveFeatures();
    return seconds;
}

void BM_DeleteWithFiveFailures(benchmark::State& state) {
    int oursLeft = 0, referenceLeft = 0;
    OursDelete(&oursLeft);
    ReferenceDelete(&referenceLeft);
    if (!bench::Agree(state, oursLeft == kFeatures - 6 && referenceLeft == oursLeft,
                      "features left " + std::to_string(oursLeft) + " and " + std::to_string(referenceLeft)))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return OursDelete(&oursLeft); }, [&] { return ReferenceDelete(&referenceLeft); });
    bench::ReportRatio(state, t.ours, t.reference);
    state.counters["features"] = kFeatures;
    state.counters["purged"] = kFeatures - oursLeft;
    ClearModel();
    MakeChain(false);
}
BENCHMARK(BM_DeleteWithFiveFailures)->Unit(benchmark::kMillisecond)->Iterations(2);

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
            MakeChain(false);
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
