// The commands on the selection on a model of 1,000,000 lines with 100,000
// of them selected, ours against a reference in the same run:
//   BM_DrawOrder     send to back and bring to front, each one pass over the
//                    model list with the list's order recorded for undo.
//                    Target: under 50 ms each (back_ms, front_ms); walk_ms is
//                    a bare walk of the same list in the same run, the floor
//                    of any one pass (bound by memory latency). Their result
//                    is checked first on 2,000 lines against moving the
//                    entities one by one, each found by a search from the head.
//   BM_Attributes    pen colour, the move to another layer and Reverse, each
//                    against a bare UndoList::SaveHeader loop over the same
//                    selection. Target: each within 2x (color_ratio,
//                    layer_ratio, reverse_ratio).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/doc_model.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/order.h"
#include "modeling/selcmds/reverse.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int64_t kModel = 1000000;
constexpr int64_t kSelected = 100000;
constexpr int64_t kChecked = 2000;

struct Document {
    Document() {
        DOC_BindDocument(&doc);
        ModelList = doc.model.get();
        CurrentLayerTable = doc.layers.get();
        undo_SetCurrent(&history);
    }
    ~Document() {
        undo_SetCurrent(nullptr);
        history.Clear();
        DOC_BindDocument(nullptr);
        ModelList = nullptr;
        CurrentLayerTable = nullptr;
    }
    std::vector<EntData*> AddLines(int64_t n) {
        std::vector<EntData*> lines;
        lines.reserve(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D a(static_cast<double>(i), 0, 0), b(static_cast<double>(i) + 1, 2, 1);
            auto* line = new LineClass(&a, &b);
            doc.model->Append(line);
            lines.push_back(line);
        }
        return lines;
    }
    DocModel doc;
    UndoList history;
};

void Select(const std::vector<EntData*>& lines, int64_t every) {
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i]->Flags().selected = i % static_cast<size_t>(every) == 0 ? 1 : 0;
}

// The program's selection: the selection set's records of the lines the
// bytes mark (the commands take the selection from them).
std::vector<EntData*> Record(const std::vector<EntData*>& lines, int64_t every) {
    std::vector<EntData*> chosen;
    for (size_t i = 0; i < lines.size(); i += static_cast<size_t>(every))
        chosen.push_back(lines[i]);
    for (EntData* e : chosen) {
        PickResult record;
        record.entity = e;
        gSelect->AddRecord(record, 1, false);
    }
    return chosen;
}

// The moves one entity at a time, each found by a search from the head.
void OneByOne(EntListClass& list, bool toBack) {
    for (;;) {
        EntListElement* found = nullptr;
        for (EntListElement* e = list.GetHead(); e != nullptr && found == nullptr; e = e->Next())
            if (e->GetEntity()->Flags().selected == 1)
                found = e;
        if (found == nullptr)
            return;
        found->GetEntity()->Flags().selected = ORDER_PLACED;
        if (toBack)
            list.MoveToHead(found);
        else
            list.MoveToTail(found);
    }
}

// With records the selection set names the moved lines, without them the
// bytes do: both give the order of the moves one by one.
bool SameAsOneByOne(bool toBack, bool records) {
    Document d;
    const std::vector<EntData*> lines = d.AddLines(kChecked);
    if (records)
        Record(lines, 7);
    Select(lines, 7);
    order_Apply(toBack ? ORDER_TO_BACK : ORDER_TO_FRONT);
    const std::vector<EntData*> ours = d.doc.model->Order();
    gSelect->DeselectAll(false);
    d.doc.model->Reorder(lines);
    Select(lines, 7);
    OneByOne(*d.doc.model, toBack);
    return d.doc.model->Order() == ours;
}

void BM_DrawOrder(benchmark::State& state) {
    bool agree = true;
    for (const bool records : {false, true})
        agree = agree && SameAsOneByOne(true, records) && SameAsOneByOne(false, records);
    if (!bench::Agree(state, agree, "the one-pass order differs from the moves one by one"))
        return;
    Document d;
    const std::vector<EntData*> lines = d.AddLines(kModel);
    const int64_t every = kModel / kSelected;
    Record(lines, every);
    double back = 0, front = 0, walk = 0;
    size_t sink = 0;
    for (auto _ : state) {
        // The floor of any one pass: a bare walk of the list, reading each
        // element's entity pointer.
        walk += bench::TimeOf([&] {
            for (EntListElement* e = d.doc.model->GetHead(); e != nullptr; e = e->Next())
                sink += e->GetEntity() != nullptr ? 1 : 0;
        });
        Select(lines, every);
        back += bench::TimeOf([] { order_Apply(ORDER_TO_BACK); });
        undo_Undo(0);
        Select(lines, every);
        front += bench::TimeOf([] { order_Apply(ORDER_TO_FRONT); });
        undo_Undo(0);
        d.history.Clear();
    }
    gSelect->DeselectAll(false);
    const double n = static_cast<double>(state.iterations());
    state.counters["back_ms"] = 1000.0 * back / n;
    state.counters["front_ms"] = 1000.0 * front / n;
    state.counters["walk_ms"] = 1000.0 * walk / n;
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_DrawOrder)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Attributes(benchmark::State& state) {
    Document d;
    const std::vector<EntData*> lines = d.AddLines(kModel);
    const int64_t every = kModel / kSelected;
    const std::vector<EntData*> chosen = Record(lines, every);
    Select(lines, every);
    const int16_t layer = d.doc.layers->AddLayer("Moved", 0, 0);
    const int16_t home = lines[0]->GetLayer();
    double color = 0, move = 0, reverse = 0, bare = 0;
    bool agree = true;
    for (auto _ : state) {
        globals->DefaultPen.SetColor(Color8(10, 20, static_cast<uint8_t>(state.iterations() & 0xFF)));
        color += bench::TimeOf([] { attr_ApplyPenToSelection(ATTR_COLOR, nullptr); });
        move += bench::TimeOf([&] { agree = agree && layer_MoveSelectionToLayer(layer) == kSelected; });
        reverse += bench::TimeOf([] { rev_ReverseCommand(); });
        bare += bench::TimeOf([&] {
            d.history.InitList("bare", 1);
            for (EntData* e : chosen)
                d.history.SaveHeader(e);
            d.history.CloseList();
        });
        layer_MoveSelectionToLayer(home);
        d.history.Clear();
    }
    gSelect->DeselectAll(false);
    if (!bench::Agree(state, agree, "the layer move did not take every selected line"))
        return;
    state.counters["color_ratio"] = color / bare;
    state.counters["layer_ratio"] = move / bare;
    state.counters["reverse_ratio"] = reverse / bare;
    bench::ReportRatio(state, (color + move + reverse) / 3.0 / static_cast<double>(state.iterations()),
                       bare / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Attributes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QGuiApplication>(
        argc, argv,
        [] {
            AppSettings::CreateGlobals();
            curve_RegisterDocumentKinds();
            selection_Create();
        },
        [] { selection_Delete(); });
}
