// The Edit Object window's plane and revolved surface pages.
//
//   LoadPlanes/n     ours: the window's reload of n selected planes (every page
//                    offered every plane, the plane page gathering centres,
//                    normals and angles and showing its fields); the
//                    reference: one walk reading each plane's normal
//                    (plane_PointAndNormal). Target:
//                    ratio within 3 (linear, not quadratic).
//   ApplyAngle/n     ours: a revolution angle typed and Apply pressed over n
//                    revolved surfaces: one undo command recording each, the
//                    angle written and the surfaces rebuilt from their lines by
//                    the window's regeneration, then the reload; the
//                    reference: the same n faces rebuilt through tvk alone
//                    (each segment made a wire and revolved).
//                    Target: ratio within 1.2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/dialogs/properties/surface/surface_primary_pages.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/native/dlgproc.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/sweeps/surface_build.h"

namespace {

constexpr int kPlaneRow = 14, kRevolvedRow = 15;
constexpr int32_t kPlanePage = 20, kRevolvedPage = 21;
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// The window with the two pages, its drawing window, the selection set, the
// kernel and the surface builders, made once.
struct World : bench::EditObjectWindow {
    World()
        : EditObjectWindow(
              {{kPlaneRow, entedit_MakeSurfPlanePage}, {kRevolvedRow, entedit_MakeSurfRevolvedPage}}) {
        ACIS_ModellerStart();
        acis_RegisterAnalyticCurves();
        surfgeom_InstallBuilders();
        Show();
    }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// n selected planes, their normals turned a little apart.
struct Planes : bench::SelectedModel {
    explicit Planes(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const double t = 0.001 * static_cast<double>(i % 11);
            SurfClass* plane = plane_New(Pt3D(3.0 * static_cast<double>(i), 0, 0), Pt3D(t, 0, 1), 0);
            plane->Flags().shown = 1;
            list.Append(plane);
        }
        MakeCurrentAndSelectAll();
    }
};

// n revolved surfaces, each of its own segment about its own axis, built; only
// the surfaces selected.
struct Revolutions : bench::SelectedModel {
    explicit Revolutions(int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const double x = 10.0 * static_cast<double>(i);
            const Pt3D a(x + 3, 0, 0), b(x + 4, 0, 2);
            auto* segment = new LineClass(&a, &b);
            segment->Flags().shown = 1;
            auto* s = new ASurfClass();
            s->SetSubType(SURF_REVOLVED);
            s->Flags().shown = 1;
            const Pt3D axis[2] = {{x, 0, 0}, {x, 0, 1}};
            s->AssignPts(axis, 2);
            s->fields.Param[0] = 90;
            link_Add(segment, s, LINK_SOR_SURF, 0, LINK_STATE_NORMAL);
            s->Update();
            list.Append(segment);
            list.Append(s);
            surfaces.push_back(s);
        }
        ModelList = &list;
        undo_SetCurrent(&history);
        std::vector<EntData*> picked(surfaces.begin(), surfaces.end());
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
        for (EntData* s : picked)
            gSelect->Select(s, false, 1, false);
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    }
    std::vector<ASurfClass*> surfaces;
};

// What a reload must at least do: read each plane's normal as the program reads it.
double ReadNormals(EntListClass& list) {
    double sum = 0.0;
    for (EntListElement* e = EntListClass::GetHead(&list); e != nullptr; e = e->Next()) {
        Pt3D normal;
        if (plane_PointAndNormal(*e->GetEntity(), nullptr, &normal))
            sum += normal.x + normal.z;
    }
    return sum;
}

bool Shows(int32_t pageId) {
    for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
        if (page->GetPageId() == pageId && page->HasObjects())
            return true;
    return false;
}

// The same faces rebuilt through the kernel alone: each profile's segment made
// a wire and revolved.
bool RevolveAll(const Revolutions& model, double angle) {
    bool all = true;
    for (const ASurfClass* s : model.surfaces) {
        const Pt3D p = s->RefPts(0);
        const tvk::OpResult wire = tvk::geom::makeSegment({p.x + 3, p.y, p.z}, {p.x + 4, p.y, p.z + 2});
        all = all && wire.ok() &&
              tvk::revolveWire(*wire.body, {p.x, p.y, p.z}, {0, 0, 1}, angle * kDegrees).ok();
    }
    return all;
}

void BM_LoadPlanes(benchmark::State& state) {
    TheWorld();
    Planes model(state.range(0));
    EntEdit_Refresh(0);
    if (!bench::Agree(state, Shows(kPlanePage), "the plane page did not take the planes"))
        return;
    double ours = 0.0, reference = 0.0, sink = 0.0;
    for (auto _ : state) {
        ours += bench::TimeOf([] { EntEdit_Refresh(0); });
        reference += bench::TimeOf([&] { sink += ReadNormals(model.list); });
    }
    benchmark::DoNotOptimize(sink);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
}

void BM_ApplyAngle(benchmark::State& state) {
    TheWorld();
    Revolutions model(state.range(0));
    EntEdit_Refresh(0);
    kelControl* field = EntEdit_Dialog()->FindControl(REVPAGE_ANGLE);
    if (!bench::Agree(state, field != nullptr && Shows(kRevolvedPage), "the revolved page shows no angle"))
        return;
    ASurfClass* last = model.surfaces.back();
    double ours = 0.0, reference = 0.0;
    bool ok = true;
    double angle = 100.0;
    for (auto _ : state) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", angle);
        field->SetText(text);
        ours += bench::TimeOf(bench::PressApply);
        ok = ok && std::fabs(last->fields.Param[0] - angle) < 1e-9 && last->body.body &&
             last->fields.FailureState != ASURF_FAILED;
        reference += bench::TimeOf([&] { ok = RevolveAll(model, angle) && ok; });
        angle += 10.0;
    }
    if (!bench::Agree(state, ok, "Apply did not rebuild every revolution at the typed angle"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, ours / runs, reference / runs);
}

}  // namespace

BENCHMARK(BM_LoadPlanes)->Arg(10'000)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ApplyAngle)->Arg(200)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(8);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
