// The Feature Tree over long feature chains, the Design Explorer shown on its
// Feature Tree page (Qt offscreen).
//
// BM_RebuildAgainstOneWalk: one selected solid whose chain holds 100, 500 or
// 2,000 features (each with one input curve). Ours: the page's full rebuild
// into an emptied tree (emptied untimed before each timed rebuild): every row
// placed, the expansion restored, the rows the view shows made (registered,
// given their name, picture, badge and suffix, measured) and the others
// counted for the scroll bars, to be made when the tree reaches them: the
// first showing of a selection. The reference: one walk from the chain's
// result down its history that visits every feature and its links once and
// makes the text a row shows (name and link counts). Target: the counter
// "ratio" at most 3.
//
// BM_RebuildShownAgainstOneWalk: the same against the page's full rebuild of
// the tree it shows, with nothing changed since the last build (the
// expansion saved, the rows deleted and placed again), the refresh every
// command ends with. Target: "ratio" at most 3.
//
// BM_RowsAloneAgainstOneWalk: the page's tree given as many rows as the
// rebuild places, one item per entity of the chain (its data and id only: no
// name read, no picture, badge, suffix or registration, a label width given),
// and laid out, against the same walk: what making one tree item per row
// costs by itself, the floor under a rebuild that made every row's item at
// once (no target).
//
// BM_ContentAloneAgainstOneWalk: what every row shows, read for every entity
// of the chain with no tree at all (the same walk of features and inputs the
// rows follow; each entity's name, suffix, picture and badge, and its name
// measured in the label font), against the same walk: the floor under a
// rebuild that filled every row at once (no target). The two floors together
// are why the rebuild makes the items of the rows the view shows alone.
//
// BM_RebuildAmongOtherEntities: the same rebuild of a 500-feature chain in a
// model that also holds 100,000 other entities, against the rebuild of an
// equal chain in a model holding it alone. Target: "ratio" at most 1.5 (the
// tree is built from the selection, never from a walk of the whole model).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/modeling/DesignExplorer.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeBuild.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeIcons.h"
#include "modeling/files/doc_model.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/windows/winclasses.h"

namespace {

std::unique_ptr<bench::ProgramWindow> gProgram;

// A chain of features in the list: a block, then features each made from the
// one before and one line; its holder. The chain's result.
EntData* MakeChain(EntListClass& model, int features) {
    auto add = [&](EntData* e) {
        e->Flags().shown = 1;
        model.Append(e);
        return e;
    };
    auto* block = static_cast<SolidClass*>(add(new SolidClass()));
    block->SetSubType(solidsub::block);
    block->SetName("Block");
    auto* holder = static_cast<SolidClass*>(add(new SolidClass()));
    holder->SetSubType(solidsub::historyHolder);
    holder->Flags().hiddenState = 1;
    link_Add(block, holder, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    EntData* last = block;
    for (int i = 0; i < features; ++i) {
        auto* feature = static_cast<SolidClass*>(add(new SolidClass()));
        feature->SetSubType(solidsub::holePlain);
        feature->SetName(("Feature " + std::to_string(i)).c_str());
        const Pt3D a(i, 0, 0), b(i, 1, 0);
        EntData* input = add(new LineClass(&a, &b));
        link_Add(last, feature, LINK_SOLID_HOLE, 0, LINK_STATE_HISTORY);
        link_Add(input, feature, LINK_DATA, 0, LINK_STATE_NORMAL);
        last = feature;
    }
    return last;
}

void SelectOnly(EntData* entity) {
    gSelect->DeselectAll(false);
    gSelect->Select(entity, false, 1, false);
}

// Every feature from the result down, its links visited once and its row's text made.
size_t WalkChain(EntData* result) {
    size_t text = 0;
    for (EntData* e = result; e != nullptr;) {
        EntData* before = nullptr;
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
            if (r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && before == nullptr)
                before = r->other;
        char name[256];
        text += std::string(e->GetName(name, sizeof name)).size() + FeatureTree_Suffix(e).size();
        e = before;
    }
    return text;
}

kelDEObjectsCtlPgC* ShownPage(benchmark::State& state) {
    DesignExplorer_Show(1, DE_FEATURE_PAGE_ID);
    kelDEObjectsCtlPgC* page = FeatureTree_Page();
    if (page == nullptr || page->GetTreeControl() == nullptr)
        state.SkipWithError("the Design Explorer showed no Feature Tree page");
    return page;
}

// The shown page over a model that holds one chain of the case's length
// alone, with the chain's result; null when the page is not shown.
kelDEObjectsCtlPgC* PageOverChain(benchmark::State& state, EntData*& result) {
    kelDEObjectsCtlPgC* page = ShownPage(state);
    if (page == nullptr)
        return nullptr;
    EntListClass::DeleteAll(ModelList);
    result = MakeChain(*ModelList, static_cast<int>(state.range(0)));
    return page;
}

// The tree work against the walk of the chain from its result: the work is
// timed with the layout the next paint makes, after the tree is emptied
// (untimed) when asked; the ratio reported, the tree and the model emptied.
template <typename Work>
void AgainstTheWalk(benchmark::State& state, kelDEObjectsCtlPgC* page, EntData* result, bool emptied,
                    Work work) {
    size_t sink = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            if (emptied)
                page->Rebuild(FEATURETREE_EMPTY);
            return bench::TimeOf([&] {
                work();
                benchmark::DoNotOptimize(page->GetTreeControl()->GetRowCount());
            });
        },
        [&] { return bench::TimeOf([&] { sink += WalkChain(result); }); });
    benchmark::DoNotOptimize(sink);
    bench::ReportRatio(state, t.ours, t.reference);
    page->Rebuild(FEATURETREE_EMPTY);
    EntListClass::DeleteAll(ModelList);
}

// The rebuild of one selected chain against the walk; with emptied, the
// tree is emptied (untimed) before each timed rebuild.
void RebuildAgainstOneWalk(benchmark::State& state, bool emptied) {
    EntData* result = nullptr;
    kelDEObjectsCtlPgC* page = PageOverChain(state, result);
    if (page == nullptr)
        return;
    SelectOnly(result);
    page->Rebuild(FEATURETREE_REBUILD);
    // Holder, result, each feature, the block, and each feature's input.
    const size_t rows = FeatureTree_ItemTable().size();
    if (!bench::Agree(state, rows == 2 * static_cast<size_t>(state.range(0)) + 2,
                      "the tree does not hold every feature and input"))
        return;
    AgainstTheWalk(state, page, result, emptied, [&] { page->Rebuild(FEATURETREE_REBUILD); });
}

void BM_RebuildAgainstOneWalk(benchmark::State& state) {
    RebuildAgainstOneWalk(state, true);
}
void BM_RebuildShownAgainstOneWalk(benchmark::State& state) {
    RebuildAgainstOneWalk(state, false);
}
BENCHMARK(BM_RebuildAgainstOneWalk)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_RebuildShownAgainstOneWalk)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The entities a rebuild of the chain makes rows for, from the result down:
// each feature followed by its other inputs; into out, emptied first.
void ChainEntities(EntData* result, std::vector<EntData*>& out) {
    out.clear();
    for (EntData* e = result; e != nullptr;) {
        out.push_back(e);
        EntData* before = nullptr;
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            if (r->role != LINK_ROLE_CHILD)
                continue;
            if (r->state == LINK_STATE_HISTORY && before == nullptr)
                before = r->other;
            else if (r->state != LINK_STATE_HISTORY)
                out.push_back(r->other);
        }
        e = before;
    }
}

void BM_RowsAloneAgainstOneWalk(benchmark::State& state) {
    EntData* result = nullptr;
    kelDEObjectsCtlPgC* page = PageOverChain(state, result);
    if (page == nullptr)
        return;
    std::vector<EntData*> entities;
    ChainEntities(result, entities);
    // The holder's row and one per entity: the rebuild's count.
    if (!bench::Agree(state, entities.size() + 1 == 2 * static_cast<size_t>(state.range(0)) + 2,
                      "the rows are not as many as the rebuild makes"))
        return;
    AgainstTheWalk(state, page, result, true, [&] {
        auto* holder = new kelDEObjsTreeItem(nullptr, "Holder");
        page->AddRootItem(holder, true);
        for (EntData* e : entities) {
            auto* row = new kelDEObjsTreeItem(e, "Feature 0000");
            row->SetLabelWidthCache(80);
            holder->AddChild(row, true);
        }
        holder->SetExpanded(1, false, nullptr);
    });
}
BENCHMARK(BM_RowsAloneAgainstOneWalk)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ContentAloneAgainstOneWalk(benchmark::State& state) {
    EntData* result = nullptr;
    kelDEObjectsCtlPgC* page = PageOverChain(state, result);
    if (page == nullptr)
        return;
    // A row outside any tree measures in the label font every row uses.
    const kelDEObjsTreeItem measure(nullptr, "");
    // The list of entities keeps its storage from run to run, as the
    // rebuild's own lists do.
    std::vector<EntData*> entities;
    size_t sink = 0;
    AgainstTheWalk(state, page, result, true, [&] {
        ChainEntities(result, entities);
        for (EntData* e : entities) {
            char name[256];
            name[0] = 0;
            e->GetName(name, sizeof name);
            char suffix[FEATURETREE_SUFFIX_SIZE];
            FeatureTree_FormatSuffix(e, suffix);
            sink += static_cast<size_t>(measure.MeasureLabel(name)) + FeatureTree_IconFor(e) +
                    static_cast<size_t>(FeatureTree_BadgeFor(e)) + std::strlen(suffix);
        }
    });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ContentAloneAgainstOneWalk)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RebuildAmongOtherEntities(benchmark::State& state) {
    kelDEObjectsCtlPgC* page = ShownPage(state);
    if (page == nullptr)
        return;
    EntListClass::DeleteAll(ModelList);
    for (int i = 0; i < 100000; ++i) {
        const Pt3D a(i, 2, 0), b(i, 3, 0);
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        ModelList->Append(line);
    }
    EntData* crowded = MakeChain(*ModelList, 500);
    EntListClass alone(EntListOwnership::Owning);
    EntData* single = MakeChain(alone, 500);
    EntListClass* model = ModelList;
    const auto rebuild = [&](EntListClass* list, EntData* result) {
        ModelList = list;
        SelectOnly(result);
        const double seconds = bench::TimeOf([&] { page->Rebuild(FEATURETREE_REBUILD); });
        page->Rebuild(FEATURETREE_EMPTY);
        ModelList = model;
        return seconds;
    };
    // Once each untimed: the first rebuild over a model grows the tables kept
    // from rebuild to rebuild.
    rebuild(model, crowded);
    rebuild(&alone, single);
    const bench::Totals t = bench::Interleaved(
        state, [&] { return rebuild(model, crowded); }, [&] { return rebuild(&alone, single); });
    bench::ReportRatio(state, t.ours, t.reference);
    gSelect->DeselectAll(false);
    EntListClass::DeleteAll(ModelList);
}
BENCHMARK(BM_RebuildAmongOtherEntities)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("feature_tree_bench", 640, 480,
                                                              [] { win_RegisterDialogClasses(); });
            selection_Port().Create();
        },
        [] {
            DesignExplorer_Show(0, 0);
            selection_Port().Delete();
            gProgram->Close();
            gProgram.reset();
        });
}
