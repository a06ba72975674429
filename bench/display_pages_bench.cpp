// The Edit Object window's instance scale page over an instance of a body of
// 2,000 faces.
//
//   ScaleInstance/axes  ours: a factor typed on the scale page and Apply
//                       pressed (one undo command recording the instance, the
//                       new transform stored, the instance rebuilt from its
//                       source by the window's regeneration, then the
//                       reload); the reference: the same shape scaled through
//                       OpenCASCADE directly, by BRepBuilderAPI_Transform for
//                       a uniform factor (axes 1) and BRepBuilderAPI_GTransform
//                       for three factors (axes 3). Target: ratio within 1.3.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <QApplication>
#include <TopoDS_Compound.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <string>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_instance.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/dialog/control.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

// Measures one Apply on the scale page against a direct OpenCASCADE scaling of the same shape. A
// window built once serves both benchmark arguments, while each run builds its own tiles and its
// own Model, which puts a single selected instance before the dialog. One untimed Apply proves
// that typed text reaches the stored transform; only then are the two sides timed in turn and
// reported as a ratio. The steps share global state, ModelList, gSelect and the current dialog, so
// the window must exist before a Model is made.
constexpr int kScaleRow = 77;
constexpr int kFaces = 2'000;

struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kScaleRow, entedit_MakeInstScalePage}}) {
        ACIS_ModellerStart();
        Show();
    }
};

// Built on the first call, from inside a benchmark, not during static initialization when no
// QApplication exists yet. The object is never deleted, so no window destructor runs at exit.
World& TheWorld() {
    static World* world = new World();
    return *world;
}

// n square faces side by side, ids 1 to n.
TopoDS_Shape Tiles(int n) {
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int i = 0; i < n; ++i) {
        // Unit squares at a pitch of 2, 50 to a row, so neighbours leave a gap of 1 and share no
        // edge. Tile 51 starts at x = 2, y = 2; 2,000 tiles fill 40 rows.
        const double x = 2.0 * (i % 50), y = 2.0 * (i / 50);
        builder.Add(
            all,
            BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), x, x + 1, y, y + 1).Face());
    }
    return all;
}

// A solid holding the tiles and its selected scale instance.
struct Model : bench::SelectedModel {
    // The shape must hold kFaces faces, since the id list is always made that long.
    Model(const TopoDS_Shape& shape, bool perAxis) {
        std::vector<tvk::Id> ids(kFaces);
        for (int i = 0; i < kFaces; ++i)
            ids[static_cast<std::size_t>(i)] = i + 1;
        source = new SolidClass();
        source->SetSubType(solidsub::plain);
        list.Append(source);
        GEI_SetBody(source, KernelObject::OfBody(tvk::makeBody(shape, ids)));
        ModelList = &list;
        Matrix3D unit;
        unit.SetType(MATRIX3D_SCALE);
        // Stays null if no instance is made; the benchmark tests for that before it times
        // anything.
        EntData* made = nullptr;
        inst_Create(source, &made, unit, LINK_STATE_NORMAL, true);
        instance = made;
        if (instance != nullptr) {
            instance->Flags().shown = 1;
            // Set ahead of the regeneration, so the instance is first built with the code its run
            // uses: 1 for separate factors, 0 for a single one.
            inst_Carrier(instance)->instanceCode = perAxis ? 1 : 0;
            inst_Regenerate(instance);
            source->Flags().shown = 0;
        }
        MakeCurrentAndSelectAll();
        // Everything was just selected, the source included. Taking it out leaves the instance for
        // the refresh that follows.
        gSelect->DeselectEntity(source, 1, true, false);
        EntEdit_Refresh(0);
    }
    SolidClass* source = nullptr;
    EntData* instance = nullptr;
};

// Setting the text is followed by an explicit change event to the dialog, as typing would cause.
// The id must name a control of the page now showing, because the lookup result is used directly.
void Type(int32_t id, const char* text) {
    kelControl* field = EntEdit_Dialog()->FindControl(id);
    field->SetText(text);
    kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
    kelDialog::SendEvent(EntEdit_Dialog(), id, &changed);
}

void BM_ScaleInstance(benchmark::State& state) {
    TheWorld();
    const bool perAxis = state.range(0) == 3;
    const TopoDS_Shape shape = Tiles(kFaces);
    Model model(shape, perAxis);
    if (!bench::Agree(state, model.instance != nullptr && EntEdit_Dialog()->FindControl(INSTPAGE_SCALE_X),
                      "no scale page over the instance"))
        return;
    int turn = 0;
    auto ours = [&] {
        // Alternating the factor makes each Apply a real change from the last one.
        const char* factor = (turn++ % 2) == 0 ? "2" : "3";
        return bench::TimeOf([&] {
            Type(INSTPAGE_SCALE_X, factor);
            if (perAxis)
                Type(INSTPAGE_SCALE_X + 4, factor);
            bench::PressApply();
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            if (perAxis) {
                gp_GTrsf g;
                // Only the first and third diagonal entries are set; a new gp_GTrsf is the
                // identity, so Y keeps factor 1.
                g.SetValue(1, 1, 2.0);
                g.SetValue(3, 3, 2.0);
                BRepBuilderAPI_GTransform made(shape, g, true);
                benchmark::DoNotOptimize(made.Shape());
            } else {
                gp_Trsf t;
                t.SetScale(gp_Pnt(0, 0, 0), 2.0);
                // The last argument asks for a copy of the geometry, so the shape shared by all
                // runs stays unscaled.
                BRepBuilderAPI_Transform made(shape, t, true);
                benchmark::DoNotOptimize(made.Shape());
            }
        });
    };
    // Turn 0 types "2", which is why the stored matrix must hold exactly 2.0 below. The next call
    // then starts with "3".
    ours();
    Matrix3D stored;
    Instance_GetTransform(model.instance, &stored, nullptr);
    if (!bench::Agree(state, stored.m[0][0] == 2.0, "Apply did not scale the instance"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
}

}  // namespace

// Argument 3 selects separate factors, 1 the uniform one.
BENCHMARK(BM_ScaleInstance)->Arg(1)->Arg(3)->ArgName("axes")->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
