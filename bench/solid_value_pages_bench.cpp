// The Edit Object window's extrusion page.
//
//   ApplyLength/n  ours: a length typed and Apply pressed over n selected
//                  kernel-built extrusions of a 2 x 3 rectangle, each with an
//                  offset of its top face depending on it: one undo command
//                  recording each extrusion, the lengths written, the 2n
//                  solids rebuilt by the window's one regeneration pass (each
//                  dependent once), then the reload; the reference: the same
//                  lengths written straight into the extrusions, each marked
//                  with its dependent, and the same 2n solids rebuilt through
//                  the kernel in one regeneration pass. Target: ratio within
//                  1.2. Making the 2n bodies through tvk directly (each
//                  rectangle's face swept, its top face offset) is reported
//                  as tvk_ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/solid/solid_profile_pages.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace {

constexpr int kExtrudeRow = 56;
constexpr double kOffset = 0.5;

// The window with the extrusion page, its drawing window, the selection set
// and the kernel, made once.
struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kExtrudeRow, entedit_MakeExtrudePage}}) {
        ACIS_ModellerStart();
        Show();
    }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

std::vector<Pt3D> Rectangle(double x) {
    return {{x, 0, 0}, {x + 2, 0, 0}, {x + 2, 3, 0}, {x, 3, 0}, {x, 0, 0}};
}

// The id of the face of the body whose middle lies highest with its normal up.
int TopFace(const tvk::Body& body, bool index) {
    int best = -1;
    double top = -1e30;
    for (int i = 0; i < body.faceCount(); ++i) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        tvk::Point3 p, n;
        if (!tvk::faceParamRange(body, i, u0, u1, v0, v1).ok() ||
            !tvk::evalFace(body, i, (u0 + u1) / 2, (v0 + v1) / 2, p, n).ok())
            continue;
        if (n.z > 0.99 && p.z > top) {
            top = p.z;
            best = index ? i : body.faceId(i);
        }
    }
    return best;
}

// n extrusions of 2 x 3 rectangles by 5, each with its top offset by 0.5;
// the extrusions selected.
struct Model : bench::SelectedModel {
    explicit Model(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            auto* profile = new LineClass();
            const std::vector<Pt3D> corners = Rectangle(4.0 * static_cast<double>(i));
            profile->AssignPts(corners.data(), static_cast<int32_t>(corners.size()));
            profile->Update();
            list.Append(profile);
            auto* extrusion = new SolidClass();
            extrusion->SetSubType(4);
            extrusion->data.S1 = 1, extrusion->data.S2 = 2, extrusion->data.D1 = 5, extrusion->data.D7 = 1;
            link_Add(profile, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, 1);
            extrusion->Update();
            extrusion->Flags().shown = 1;
            list.Append(extrusion);
            extrusions.push_back(extrusion);
            auto* offset = new TaperSolidClass();
            offset->SetSubType(solidsub::offsetFace);
            const int32_t top = extrusion->Body() ? TopFace(*extrusion->Body(), false) : -1;
            offset->data.D1 = kOffset;
            offset->RefFace1() = top;
            offset->SetFaceRecord(top, -1, kOffset);
            link_Add(extrusion, offset, LINK_SOLID_OFFSET_FACE, 0, 1);
            offset->Update();
            offset->Flags().shown = 1;
            list.Append(offset);
            offsets.push_back(offset);
        }
        ModelList = &list;
        undo_SetCurrent(&history);
        for (SolidClass* e : extrusions) {
            PickResult record;
            record.entity = e;
            record.redraw = 0;
            gSelect->AddRecord(record, 1, true);
        }
    }
    std::vector<SolidClass*> extrusions, offsets;
};

using bench::PressApply;

// The same bodies made through the kernel directly.
bool MakeBodies(int64_t n, double length) {
    bool all = true;
    int top = -1;
    for (int64_t i = 0; i < n && all; ++i) {
        std::vector<tvk::Point3> corners;
        for (const Pt3D& p : Rectangle(4.0 * static_cast<double>(i)))
            corners.push_back({p.x, p.y, p.z});
        corners.pop_back();
        const tvk::OpResult wire = tvk::geom::makePolylineWire(corners, true);
        const tvk::OpResult sheet = wire.ok() ? tvk::geom::coverPlanarWire(*wire.body, {0, 0, 1}) : wire;
        const tvk::OpResult swept =
            sheet.ok() ? tvk::sweepFaceAlongVector(*sheet.body, 0, {0, 0, length}, 0) : sheet;
        if (!swept.ok())
            return false;
        if (top < 0)
            top = TopFace(*swept.body, true);
        all = tvk::offsetFaces(*swept.body, {{top, kOffset}}).ok();
    }
    return all;
}

bool ShowsExtrusions() {
    for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
        if (dynamic_cast<kelSolExtrudeEditPage*>(page) != nullptr && page->HasObjects())
            return true;
    return false;
}

double VolumeOf(const SolidClass* s) {
    double v = -1;
    if (s != nullptr && s->Body())
        tvk::volume(*s->Body(), v);
    return v;
}

void BM_ApplyLength(benchmark::State& state) {
    TheWorld();
    const int64_t n = state.range(0);
    Model model(n);
    EntEdit_Refresh(0);
    kelControl* field = EntEdit_Dialog()->FindControl(EXTRUDEPAGE_LENGTH);
    if (!bench::Agree(state, field != nullptr && ShowsExtrusions(),
                      "the extrusion page shows no length field"))
        return;
    SolidClass* lastOffset = model.offsets.back();
    auto rebuilt = [&](double length) {
        return std::fabs(model.extrusions.back()->data.D1 - length) < 1e-9 &&
               std::fabs(VolumeOf(lastOffset) - 6 * (length + kOffset)) < 1e-6;
    };
    double ours = 0.0, reference = 0.0, direct = 0.0;
    bool ok = true;
    double length = 6.0;
    for (auto _ : state) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", length);
        field->SetText(text);
        ours += bench::TimeOf(PressApply);
        ok = ok && rebuilt(length);
        const double written = length + 0.5;
        reference += bench::TimeOf([&] {
            for (SolidClass* e : model.extrusions) {
                e->data.D1 = written;
                link_Propagate(1, e);
            }
            ok = link_RegenerateDirty(1) && ok;
        });
        ok = ok && rebuilt(written);
        direct += bench::TimeOf([&] { ok = MakeBodies(n, length) && ok; });
        length += 1.0;
    }
    if (!bench::Agree(state, ok, "Apply did not rebuild every extrusion and its offset at the typed length"))
        return;
    const double runs = static_cast<double>(state.iterations());
    state.counters["tvk_ms"] = 1e3 * direct / runs;
    bench::ReportRatio(state, ours / runs, reference / runs);
}

}  // namespace

BENCHMARK(BM_ApplyLength)->Arg(100)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
