// The Edit Object window's duplicate page.
//
//   PolarCount  ours: a polar pattern of the faces of a 200-face seed (a
//               plate with a 194-sided boss) changed from 12 to 24 copies
//               through the page's button (the polar dialog answered at
//               once with the new count): the undo command, the write and
//               the pattern's regeneration; the reference: the same 24
//               copies of the boss placed by rigid motions and united with
//               the plate through tvk directly. Target: ratio within 1.2.
//               feature_rebuild_ms: the pattern feature's own rebuild at 24
//               copies, the share of ours that is not the page's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/solid/solid_duplicate_page.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/tools/duplicate/PolarDup.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/tools/xform/xform_faces.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/xform/xform_state.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr int kDuplicateRow = 42;
constexpr int kBossSides = 194;
constexpr double kRing = 4.0;

// The count the polar dialog answers with.
uint32_t g_count = 24;

// The window with the duplicate page, its drawing window, the selection set,
// the face features and the kernel, made once.
struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kDuplicateRow, entedit_MakeDuplicatePage}}) {
        ACIS_ModellerStart();
        xform_SetServices(&faces);
        DuplicatePage_SetPolarRun([](kelPolarDupDlgC& d) {
            d.numCopies = g_count;
            return int16_t{1};
        });
        Show();
    }
    XFormFaceServices faces;
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

tvk::Frame At(double x, double y, double z) {
    tvk::Frame f;
    f.origin = {x, y, z};
    return f;
}

// The plate and the boss on it, kept for the reference.
struct Seed {
    tvk::BodyPtr plate, boss;
};

// The seed in the model, its boss's faces patterned 12 times about the
// plate's centre, the pattern selected.
struct Model : bench::SelectedModel {
    explicit Model(Seed* seed) {
        seed->plate = tvk::makeBlock(At(0, 0, 0.5), 12, 12, 1).body;
        seed->boss = tvk::makePrism(At(-kRing, 0, 1.5), 1, 0.4, 0.4, kBossSides).body;
        if (!seed->plate || !seed->boss)
            return;
        const tvk::OpResult united = tvk::unite(*seed->plate, *seed->boss);
        if (!united.ok())
            return;
        auto* solid = new SolidClass();
        solid->SetSubType(solidsub::plain);
        GEI_ReplaceBody(solid, KernelObject::OfBody(united.body), true);
        solid->Flags().shown = 1;
        list.Append(solid);
        ModelList = &list;
        undo_SetCurrent(&history);
        const tvk::Body& b = *solid->Body();
        faces = b.faceCount();
        std::vector<int32_t> bossFaces;
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::ClosestPoint c;
            tvk::closestPointOnFaces(b, {-kRing, 0, 1.5}, f, c);
            if (c.distance < 0.5 + 1e-9)
                bossFaces.push_back(b.faceId(f));
        }
        gXForm.facesActive = true;
        gXForm.faceOwner = solid;
        gXForm.faceIds = bossFaces;
        gXForm.firstFaceId = bossFaces.empty() ? 0 : bossFaces.front();
        PolarDupValues v;
        v.numCopies = 12;
        made = xform_PolarDuplicateValues(v) == 1;
        xform_ResetState();
        for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next())
            if (e->GetEntity()->IsSubType() == XFORM_PATTERN_POLAR)
                pattern = static_cast<SolidClass*>(e->GetEntity());
        if (pattern == nullptr)
            return;
        PickResult record;
        record.entity = pattern;
        record.redraw = 0;
        gSelect->AddRecord(record, 1, true);
    }
    int faces = 0;
    bool made = false;
    SolidClass* pattern = nullptr;
};

void PushEdit() {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(EntEdit_Dialog(), DUPPAGE_EDIT, &pushed);
}

// The same copies placed and united through the kernel directly.
bool UniteCopies(const Seed& seed, int copies) {
    std::vector<tvk::BodyPtr> placed;
    std::vector<const tvk::Body*> tools;
    for (int i = 0; i < copies; ++i) {
        const tvk::OpResult moved =
            tvk::transformRigid(*seed.boss, tvk::rotation({0, 0, 0}, {0, 0, 1}, 360.0 * i / copies));
        if (!moved.ok())
            return false;
        placed.push_back(moved.body);
        tools.push_back(placed.back().get());
    }
    return tvk::booleanOp(tvk::BooleanKind::unite, *seed.plate, tools).ok();
}

void BM_PolarCount(benchmark::State& state) {
    TheWorld();
    Seed seed;
    Model model(&seed);
    EntEdit_Refresh(0);
    if (!bench::Agree(state, model.made && model.pattern != nullptr && model.faces >= 200,
                      "no polar pattern of a 200-face seed"))
        return;
    double ours = 0.0, reference = 0.0, rebuild = 0.0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        g_count = 12;
        PushEdit();
        ok = ok && model.pattern->data.S1 == 12;
        state.ResumeTiming();
        g_count = 24;
        ours += bench::TimeOf(PushEdit);
        ok = ok && model.pattern->data.S1 == 24 && model.pattern->Body();
        reference += bench::TimeOf([&] { ok = UniteCopies(seed, 24) && ok; });
        // The pattern feature's own rebuild at 24, for the share the page adds.
        rebuild += bench::TimeOf([&] { ok = model.pattern->Update() != 0 && ok; });
    }
    if (!bench::Agree(state, ok, "the button did not rebuild the pattern with 24 copies"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
    state.counters["feature_rebuild_ms"] = rebuild / runs * 1e3;
}

}  // namespace

BENCHMARK(BM_PolarCount)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
