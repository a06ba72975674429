// The Edit Object window's free surface page.
//
//   OpenFacePage/n   ours: the window's reload of one selected free surface
//                    whose face is an n x n-pole bicubic B-spline: every page
//                    offered it, the face page reading its spline data and
//                    showing the degrees, rational marks and pole counts; the
//                    reference: the spline data read once from the same face
//                    (GEI_GetFaceSplineData) and freed. The record is read
//                    once per load, not once per shown value. Target: ratio
//                    within 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/surface/surface_value_pages.h"
#include "platform/kernel/geometry/geom_surface.h"

namespace {

constexpr int kFaceRow = 23;
constexpr int32_t kFacePage = 83;

struct World : bench::EditObjectWindow {
    World() : EditObjectWindow({{kFaceRow, entedit_MakeSurfFacePage}}) {
        ACIS_ModellerStart();
        Show();
    }
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

// An n x n-pole bicubic sheet over a wavy grid, uniform clamped knots.
tvk::geom::SurfaceSplineRecord Net(int n) {
    tvk::geom::SurfaceSplineRecord r;
    r.countU = r.countV = n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r.poles.push_back({double(i), double(j), ((i + j) % 3) * 0.1});
    r.weights.assign(static_cast<size_t>(n) * n, 1.0);
    std::vector<double> knots(4, 0.0);
    for (int k = 1; k < n - 3; ++k)
        knots.push_back(double(k));
    knots.insert(knots.end(), 4, double(n - 3));
    r.knotsU = r.knotsV = knots;
    return r;
}

// One selected free surface on the net.
struct FreeSurface : bench::SelectedModel {
    explicit FreeSurface(int n) {
        surface = new ASurfClass();
        surface->SetSubType(ASURF_FREE);
        surface->Flags().shown = 1;
        const tvk::OpResult sheet = tvk::geom::makeSplineSheet(Net(n));
        made = sheet.ok() && GEI_ReplaceBody(surface, KernelObject::OfBody(sheet.body), true) == 1;
        list.Append(surface);
        MakeCurrentAndSelectAll();
    }
    ASurfClass* surface = nullptr;
    bool made = false;
};

bool ShowsCounts(int n) {
    char text[32] = {};
    EntEdit_Dialog()->GetItemText(FACEPAGE_COUNT_U, text, sizeof text);
    return std::to_string(n) == text;
}

bool ReadOnce(const EntData* surface) {
    TrimData record;
    TrimData::Clear(&record);
    const bool read = GEI_GetFaceSplineData(surface, &record) == 1;
    TrimData::Free(&record);
    return read;
}

void BM_OpenFacePage(benchmark::State& state) {
    TheWorld();
    const int n = static_cast<int>(state.range(0));
    FreeSurface model(n);
    EntEdit_Refresh(0);
    if (!bench::Agree(state, model.made && ReadOnce(model.surface) && ShowsCounts(n),
                      "the face page does not show the sheet's pole counts"))
        return;
    bool ok = true;
    const bench::Totals t = bench::Interleaved(
        state, [] { return bench::TimeOf([] { EntEdit_Refresh(0); }); },
        [&] { return bench::TimeOf([&] { ok = ReadOnce(model.surface) && ok; }); });
    if (!bench::Agree(state, ok, "the reference did not read the spline data"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / runs, t.reference / runs);
}

}  // namespace

BENCHMARK(BM_OpenFacePage)->Arg(200)->ArgName("n")->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
