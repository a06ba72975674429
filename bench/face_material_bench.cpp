// The Edit Object window's face-material page over a solid of 10,000 faces
// (face materials held in memory, a real body of the kernel).
//
//   AssignAll/n  ours: the page takes the face material (its faces gathered
//                and listed), every item selected (the faces marked on the
//                solid), the selected faces assigned and Apply pressed (one
//                undo command); the reference: the face-id set of the
//                material and the n items of the list built alone, on the
//                same list. Target: ratio within 2.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <QApplication>
#include <TopoDS_Compound.hxx>
#include <cstdio>
#include <gp_Pln.hxx>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/render/entedit_matface.h"
#include "modeling/dialogs/properties/render/entedit_render_data.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

// Times the route from selecting a material record to pressing Apply, set against building the
// same id set and list text by hand. One shared window reads and writes face ids through an
// in-memory store, while each run's model installs itself as the current model list and undo
// history. Both timed bodies start from the same half-covered material and fill the same list
// control, so the window must exist before the model, and the page and list are looked up before
// either body runs.
constexpr int kFaceRow = 87;
constexpr int32_t kFacePage = 101;

class FaceRecord : public EntData {
  public:
    FaceRecord() { SetType(ENT_RENDER_PROPS); }
    // Reports success without touching ids, so undoing never brings an earlier id list back;
    // Model::Reset does that job between runs.
    int16_t Undo(int, int32_t) override { return 1; }
    std::vector<int32_t> ids;
};

// Keeps the ids in the record itself. The id accessors cast without a check, so they may only be
// given a record for which IsFaceMaterial is true.
class MemoryFaceMaterials : public EntEditRenderData {
  public:
    bool IsFaceMaterial(EntData* record) override { return dynamic_cast<FaceRecord*>(record) != nullptr; }
    std::vector<int32_t> FaceIds(EntData* record) override { return static_cast<FaceRecord*>(record)->ids; }
    void SetFaceIds(EntData* record, const std::vector<int32_t>& ids) override {
        static_cast<FaceRecord*>(record)->ids = ids;
    }
};

struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kFaceRow, entedit_MakeMaterialFacePage}}) {
        // Done in the body because data is constructed after the base class, and before Show so
        // that the window opens with its data source in place.
        entedit_SetRenderData(&data);
        Show();
    }
    MemoryFaceMaterials data;
};

World& TheWorld() {
    // Built on first use, when the application object already exists, and never deleted, so both
    // sizes share one window and no widget is destroyed during static destruction.
    static World* world = new World();
    return *world;
}

// n square faces side by side, ids 1 to n.
tvk::BodyPtr Tiles(int n) {
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int i = 0; i < n; ++i) {
        // Unit squares on a pitch of 2, 100 to a row, so neighbours share no edge: i = 205 gives x
        // = 10, y = 4.
        const double x = 2.0 * (i % 100), y = 2.0 * (i / 100);
        builder.Add(
            all,
            BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), x, x + 1, y, y + 1).Face());
    }
    std::vector<tvk::Id> ids(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ids[static_cast<std::size_t>(i)] = i + 1;
    return tvk::makeBody(all, ids);
}

// A solid of n faces dressed by a face material of half of them, the
// material selected, in a model list installed as ModelList, with a history.
struct Model {
    explicit Model(int n) : saved(ModelList) {
        solid = new SolidClass();
        solid->Flags().shown = 1;
        list.Append(solid);
        GEI_SetBody(solid, KernelObject::OfBody(Tiles(n)));
        record = new FaceRecord();
        list.Append(record);
        link_Add(solid, record, LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
        ModelList = &list;
        undo_SetCurrent(&history);
    }
    ~Model() {
        // The selection and the links let go of the entities while these still exist; the history
        // is detached before it is emptied, and the owning list is cleared last.
        gSelect->DeselectAll(false);
        link_RemoveAll(solid, 0, 0);
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = saved;
        list.Clear(1);
    }
    void Reset(int n) {
        record->ids.clear();
        // Takes the odd ids: n = 1000 gives 1, 3, ... 999, which is 500 faces. The ids are set
        // directly, with no undo command.
        for (int i = 1; i <= n; i += 2)
            record->ids.push_back(i);
    }
    EntListClass* saved;
    EntListClass list{EntListOwnership::Owning};
    UndoList history;
    SolidClass* solid = nullptr;
    FaceRecord* record = nullptr;
};

void Select(EntData* entity) {
    gSelect->DeselectAll(false);
    PickResult r;
    r.entity = entity;
    r.redraw = 0;
    gSelect->AddRecord(r, 1, true);
    EntEdit_Refresh(0);
}

// Null both when no page has the id and when the page found is of another type.
kelMaterialFaceEditPage* Page() {
    for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
        if (page->GetPageId() == kFacePage)
            return dynamic_cast<kelMaterialFaceEditPage*>(page);
    return nullptr;
}

void BM_AssignAll(benchmark::State& state) {
    TheWorld();
    const int n = static_cast<int>(state.range(0));
    Model model(n);
    kelMaterialFaceEditPage* page = Page();
    auto* list = dynamic_cast<kelListControl*>(EntEdit_Dialog()->FindControl(MATFACEPAGE_FACES));
    if (!bench::Agree(state, page != nullptr && list != nullptr, "the window has no face-material page"))
        return;
    auto ours = [&] {
        model.Reset(n);
        // Emptying the selection and refreshing outside the timing makes the Select below a real
        // change, so the page has to take the material anew in every run.
        gSelect->DeselectAll(false);
        EntEdit_Refresh(0);
        return bench::TimeOf([&] {
            Select(model.record);
            for (int32_t i = 0; i < n; ++i)
                list->SetSel(i, true);
            // One change event is sent by hand after all n items are selected, so the page handles
            // the whole selection in a single call.
            kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
            page->HandleEvent(MATFACEPAGE_FACES, &changed);
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            page->HandleEvent(MATFACEPAGE_ASSIGN, &pushed);
            kelEvent apply(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            // Apply goes through the dialog, unlike the two events above, which are handed
            // straight to the page.
            kelDialog::SendEvent(EntEdit_Dialog(), ENTEDIT_APPLY, &apply);
        });
    };
    auto reference = [&] {
        model.Reset(n);
        return bench::TimeOf([&] {
            // Hashing the ids keeps each lookup below at constant average cost, so the reference
            // stays linear in n.
            const std::unordered_set<int32_t> covered(model.record->ids.begin(), model.record->ids.end());
            list->ResetContent();
            char text[64];
            for (int32_t id = 1; id <= n; ++id) {
                // Id 7 gives "Face_0007  On" and id 8 "Face_0008  Off"; four digits is a minimum
                // width, so 10000 is printed whole.
                std::snprintf(text, sizeof text, "Face_%04ld  %s", static_cast<long>(id),
                              covered.count(id) != 0 ? "On" : "Off");
                list->AddString(text);
            }
        });
    };
    // An untimed run first, so that the checks below see its result: the material must have grown
    // from n / 2 ids to n.
    ours();
    if (!bench::Agree(
            state, static_cast<int>(model.record->ids.size()) == n,
            "Apply did not give the material every face (" + std::to_string(model.record->ids.size()) + ")"))
        return;
    if (!bench::Agree(state, model.solid->PointMarks().size() == static_cast<std::size_t>(n),
                      "the selected faces were not each marked once"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    // The totals cover all iterations, so both are divided to report the time of one run.
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
}

}  // namespace

BENCHMARK(BM_AssignAll)->Arg(1'000)->Arg(10'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
