// What the Mesh Parameters dialog's Preview and the Object Counts dialog cost
// (Qt offscreen):
//
//   PreviewVsMesh/body/angle  the Mesh Parameters dialog over a filleted block
//                       (body 0) and a 10,000-face imported body (body 1), the
//                       normal tolerance typed (20, 10 and 5 degrees) and
//                       Preview pushed, against BRepMesh_IncrementalMesh on a
//                       fresh copy of the same shape with the chord height and
//                       angle the preview's parameters amount to, its
//                       triangulations read out as ours are. The facet cache is
//                       off: every preview facets anew. Target: ratio at most
//                       1.3.
//   ObjectCountsVsWalk  the dialog opened over 100,000 entities of five kinds
//                       (some selected, some hidden through the Show palette)
//                       and each of its five modes chosen, against five bare
//                       walks of the same model list that only count type
//                       codes. Target: ratio at most 2, so that each mode costs
//                       one pass of the model and the dialog no more than a
//                       small share on top of it.
// Before timing, both previews must mesh every face of the body, ours must
// show its counts, and the triangle counts must lie within 15% of each other
// (the same parameters); both count sides must count the same lines in the
// all-objects mode.
#include <benchmark/benchmark.h>

#include <BRepFilletAPI_MakeFillet.hxx>

#include <QApplication>
#include <QCoreApplication>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/imported_body.h"
#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/analysis/object_counts.h"
#include "modeling/dialogs/display/mesh_params.h"
#include "modeling/math/pt3d.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int64_t kEntities = 100000;
constexpr int32_t kKinds[] = {ENT_LINE, ENT_CIRCLE, ENT_POINT, ENT_TEXT, ENT_DIMENSION};

std::unique_ptr<bench::ProgramWindow> gProgram;

// ---- Preview ----

// A 60 x 40 x 20 block with every edge rounded by 5.
const TopoDS_Shape& FilletedBlock() {
    static const TopoDS_Shape shape = [] {
        const TopoDS_Shape block = BRepPrimAPI_MakeBox(60.0, 40.0, 20.0).Shape();
        BRepFilletAPI_MakeFillet fillet(block);
        for (TopExp_Explorer ex(block, TopAbs_EDGE); ex.More(); ex.Next())
            fillet.Add(5.0, TopoDS::Edge(ex.Current()));
        return fillet.Shape();
    }();
    return shape;
}

// The chord height and angle the dialog's values for a normal tolerance come
// to on the solid: its own values with the typed tolerance, fine refinement
// off unless the solid forces it.
tvk::EffectiveFacetParams PreviewParams(SolidClass& solid, double normalTolerance) {
    SolidFacetParams own;
    Ent_GetFacetParams(&solid, &own);
    own.params.normalTolerance = normalTolerance;
    const tvk::FacetParams kernel = acis_RefinementParams(own.params, solid.ForcesFineFacets(), 1.0);
    const Pt3D min = solid.Extents()->worldMin, max = solid.Extents()->worldMax;
    return tvk::effectiveFacetParams(kernel, Pt3D_Distance(min, max));
}

int64_t ShownCount(kelDialog& dialog, int32_t id) {
    char text[64] = {};
    dialog.GetItemText(id, text, static_cast<int16_t>(sizeof text));
    return std::strtoll(text, nullptr, 10);
}

void BM_PreviewVsMesh(benchmark::State& state) {
    const TopoDS_Shape& shape = state.range(0) == 0 ? FilletedBlock() : bench::TenThousandFaces();
    const double angle = static_cast<double>(state.range(1));
    const size_t budget = acis_SetFacetCacheBudget(0);
    std::unique_ptr<SolidClass> solid = bench::ImportedSolid(shape);
    const tvk::EffectiveFacetParams used = PreviewParams(*solid, angle);
    auto dialog = std::make_unique<kelMeshParamsDlgC>(solid.get(), 0, DLG_MODAL);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
    const std::string typed = std::to_string(static_cast<int>(angle));
    auto ours = [&] {
        return bench::TimeOf([&] {
            dialog->SetItemText(MESHPARAMS_NORMAL, typed.c_str());
            kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
            kelDialog::SendEvent(dialog.get(), MESHPARAMS_NORMAL, &changed);
            kelEventPushBtn pushed(KEL_BTN_PRESSED);
            kelDialog::SendEvent(dialog.get(), MESHPARAMS_PREVIEW, &pushed);
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] { bench::MeshReference(shape, used.chord, used.angleRadians); });
    };
    auto finish = [&] {
        // OK keeps the previewed facets: closing does not facet again.
        dialog->EndDialog(1);
        dialog.reset();
        QCoreApplication::sendPostedEvents();
        qwin_FlushDeletes();
        acis_SetFacetCacheBudget(budget);
    };
    ours();
    const int faces = solid->Body()->faceCount();
    const int64_t polygons = ShownCount(*dialog, MESHPARAMS_POLYGONS);
    const bench::ReferenceMesh made = bench::MeshReference(shape, used.chord, used.angleRadians);
    if (!bench::Agree(
            state,
            bench::MeshedFaces(*solid) == faces && polygons > 0 && ShownCount(*dialog, MESHPARAMS_NODES) > 0,
            "the preview meshed " + std::to_string(bench::MeshedFaces(*solid)) + " of " +
                std::to_string(faces) + " faces and showed " + std::to_string(polygons) + " polygons") ||
        !bench::Agree(state, made.faces == faces, "the reference did not mesh every face") ||
        !bench::Agree(state,
                      std::abs(static_cast<double>(polygons) - made.triangles) <= 0.15 * made.triangles,
                      std::to_string(polygons) + " triangles against the reference's " +
                          std::to_string(made.triangles) + ": not the same parameters")) {
        finish();
        return;
    }
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    state.counters["faces"] = faces;
    state.counters["polygons"] = static_cast<double>(polygons);
    state.counters["ref_triangles"] = made.triangles;
    state.counters["chord"] = used.chord;
    finish();
}
BENCHMARK(BM_PreviewVsMesh)
    ->ArgsProduct({{0, 1}, {20, 10, 5}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// ---- Object Counts ----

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
