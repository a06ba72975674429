// The Edit Object window's reload of the selection, on 10,000 and 100,000
// selected lines and circles (half each), with a kind page for lines and a
// general page that takes everything registered.
//
//   Refresh/n        ours: EntEdit_Refresh(0), which resets the pages, offers
//                    every entry to each page (membership by hash set),
//                    names the selection and shows the tabs; the reference:
//                    one walk of the selection reading each entity's type,
//                    name and pen. Target: ratio within 3.
//   EmptyRefresh/n   ours: EntEdit_Refresh(0) with nothing selected over n
//                    entities of the model, which first rebuilds the
//                    selection from the entities' flags; the reference:
//                    Selection::RebuildFromFlags alone. Target: ratio
//                    within 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/windows/winclasses.h"

namespace {

// Takes the objects of one type, or (type 0) every object.
class BenchPage : public kelEntEditCtlPage {
  public:
    BenchPage(kelEntEditDlgC* dialog, int32_t id, int32_t type, uint32_t flags)
        : kelEntEditCtlPage(dialog, id, "Page", flags), type_(type) {}
    bool Accept(EntData* object) override {
        if (object == nullptr)
            return IsAccepting();
        if (IsAccepting() && (type_ == 0 || object->Type() == type_)) {
            Take(object);
            return true;
        }
        if (IsAccepting())
            Refuse();
        return IsAccepting();
    }

  private:
    int32_t type_;
};

kelEntEditCtlPage* LinePage(kelEntEditDlgC* dialog, int16_t) {
    return new BenchPage(dialog, 12, ENT_LINE, 0);
}
kelEntEditCtlPage* GeneralPage(kelEntEditDlgC* dialog, int16_t) {
    return new BenchPage(dialog, 10, 0, ENTEDIT_GENERAL_PAGE);
}

// The window, its drawing window and the selection set, made once.
struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{2, LinePage}, {ENTEDIT_ENTDATA_ROW, GeneralPage}}) { Show(); }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// n shown lines and circles in a model list installed as ModelList.
struct Model {
    explicit Model(int64_t n) : saved(ModelList) {
        for (int64_t i = 0; i < n; ++i) {
            const Pt3D a(static_cast<double>(i), 0, 0), b(static_cast<double>(i), 1, 0);
            EntData* e = i % 2 == 0 ? static_cast<EntData*>(new LineClass(&a, &b))
                                    : static_cast<EntData*>(new CircleClass(a, 0.25));
            e->Flags().shown = 1;
            list.Append(e);
        }
        ModelList = &list;
    }
    ~Model() {
        gSelect->DeselectAll(false);
        ModelList = saved;
        list.Clear(1);
    }
    void SelectAll() {
        for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
            PickResult record;
            record.entity = e->GetEntity();
            record.redraw = 0;
            gSelect->AddRecord(record, 1, true);
        }
    }
    EntListClass* saved;
    EntListClass list{EntListOwnership::Owning};
};

// The reference walk: each selected entity's type, name and pen.
int64_t ReadEach() {
    int64_t sum = 0;
    char name[81];
    for (int32_t i = 0; i < gSelect->Count(); ++i) {
        EntData* e = gSelect->Record(i).entity;
        sum += e->Type();
        e->GetNameWrapper(name, sizeof name);
        sum += name[0];
        sum += e->Pen().GetColor().red;
    }
    return sum;
}

void BM_Refresh(benchmark::State& state) {
    World& world = TheWorld();
    (void)world;
    Model model(state.range(0));
    model.SelectAll();
    EntEdit_Refresh(0);
    kelEntEditDlgC* window = EntEdit_Dialog();
    const std::string expected = std::to_string(state.range(0)) + " ";
    if (!bench::Agree(state, window != nullptr && window->StatusText().rfind(expected, 0) == 0,
                      "the status line reads " + (window != nullptr ? window->StatusText() : "(no window)")))
        return;
    int64_t sink = 0;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([] { EntEdit_Refresh(0); }); },
        [&] { return bench::TimeOf([&] { sink += ReadEach(); }); });
    benchmark::DoNotOptimize(sink);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
}

void BM_EmptyRefresh(benchmark::State& state) {
    TheWorld();
    Model model(state.range(0));
    gSelect->DeselectAll(false);
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([] { EntEdit_Refresh(0); }); },
        [&] { return bench::TimeOf([] { gSelect->RebuildFromFlags(); }); });
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
}

}  // namespace

BENCHMARK(BM_Refresh)->Arg(10'000)->Arg(100'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_EmptyRefresh)->Arg(100'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(16);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
