// The point list of the Edit Object window's point-by-point pages over 5,000
// points, against formatting the 5,000 coordinate lines alone with
// TXT_FormatNumber, in the same run.
//
//   RowChange/kind  ours: an X typed into the current row and another row
//                   picked: the edit read back, the list refilled at its
//                   scroll position and the new row shown; kind 0 a
//                   5,000-point control-point spline on its page, kind 1 a
//                   5,000-vertex free polygon on the polygon page.
//                   Target: ratio within 5.
//   ShowPage        ours: the spline page shown for the spline (LoadPoints,
//                   FillPointList). Target: ratio within 5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/edit_object_model.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/base/txt.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_polygon.h"
#include "modeling/dialogs/properties/entedit_splines.h"
#include "modeling/dialogs/properties/entedit_table.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"

namespace {

// Both the number of points generated and the number of rows the checks expect, so entity and list
// have to agree on it.
constexpr int kPoints = 5000;
constexpr int kVectorSplineRow = 8, kPolygonRow = 10;

struct World : bench::EditObjectWindow {
    World()
        : EditObjectWindow(
              {{kVectorSplineRow, entedit_MakeVectorSplPage}, {kPolygonRow, entedit_MakePolygonPage}}) {
        Show();
    }
};

World& TheWorld() {
    // Built on the first call, which comes from a running benchmark and not from static
    // initialisation before main. The pointer is never deleted, so no window destructor runs at
    // program exit.
    static World* world = new World();
    return *world;
}

std::vector<Pt3D> Zigzag(int n) {
    std::vector<Pt3D> points;
    // Odd points are raised by 0.5 and every point drifts by 0.001, so no two coincide: i = 3
    // gives (0.375, 0.503, 0).
    for (int i = 0; i < n; ++i)
        points.emplace_back(0.125 * i, (i % 2) * 0.5 + 0.001 * i, 0.0);
    return points;
}

// One selected entity in a model list installed as ModelList, with a history.
struct Model {
    // The global list pointer is saved before the body replaces it, so that the destructor can put
    // it back.
    explicit Model(EntData* entity) : saved(ModelList) {
        entity->Flags().shown = 1;
        // The entity goes to a list constructed as owning; the benchmarks that made it never
        // delete it themselves.
        list.Append(entity);
        ModelList = &list;
        undo_SetCurrent(&history);
        PickResult record;
        record.entity = entity;
        record.redraw = 0;
        gSelect->AddRecord(record, 1, true);
    }
    ~Model() {
        // The selection is dropped first, while the entity its record points to still exists. The
        // history is detached before it is cleared, and ModelList is restored before the list it
        // pointed to is emptied and destroyed.
        gSelect->DeselectAll(false);
        undo_SetCurrent(nullptr);
        history.Clear();
        ModelList = saved;
        list.Clear(1);
    }
    EntListClass* saved;
    EntListClass list{EntListOwnership::Owning};
    UndoList history;
};

EntData* MakeEntity(int kind) {
    std::vector<Pt3D> points = Zigzag(kPoints);
    if (kind == 0)
        return new BSplClass(points.data(), kPoints, BSPL_CONTROL_POINTS);
    // The first corner is repeated to close the outline, so 5,001 points are assigned while the
    // page is still expected to list 5,000 rows.
    points.push_back(points.front());
    auto* polygon = new PolyClass();
    polygon->SetSubType(POLY_FREE);
    polygon->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return polygon;
}

kelEntEditCtlPage* PageOf(int32_t pageId) {
    for (kelEntEditCtlPage* page : EntEdit_Dialog()->Pages())
        if (page->GetPageId() == pageId)
            return page;
    return nullptr;
}

// The result points into the page and lives no longer than it does. A page of another type gives
// null, and so does a null page, since dynamic_cast passes null through.
EntEditPointList* PointsOf(kelEntEditCtlPage* page) {
    if (auto* spline = dynamic_cast<kelVectorSplEditPage*>(page))
        return &spline->Points();
    if (auto* polygon = dynamic_cast<kelPolygonEditPage*>(page))
        return &polygon->Points();
    return nullptr;
}

// The reference: the entity's coordinate lines formatted as the list shows them.
double FormatLines(const EntData& entity, int n) {
    return bench::TimeOf([&] {
        // Three texts of up to 31 characters, two separators of 2 and the terminator need 98
        // bytes, which fit in line.
        char x[32], y[32], z[32], line[104];
        for (int i = 0; i < n; ++i) {
            Pt3D p;
            entity.GetPts(&p, i);
            UNIT_PointToDisplay(&p, p, -1);
            TXT_FormatNumber(p.x, x, sizeof x, false, 0);
            TXT_FormatNumber(p.y, y, sizeof y, false, 0);
            TXT_FormatNumber(p.z, z, sizeof z, false, 0);
            std::snprintf(line, sizeof line, "%s, %s, %s", x, y, z);
            // Keeps the compiler from dropping the formatting, as nothing else reads the text.
            benchmark::DoNotOptimize(line);
        }
    });
}

void Pick(kelEntEditCtlPage* page, EntEditPointList* points, int32_t row) {
    points->List()->SetCurSel(row);
    // The event is built here and handed straight to the page's handler, so the handler's work
    // falls inside the caller's timing.
    kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
    page->HandleEvent(points->Ids().list, &changed);
}

void BM_RowChange(benchmark::State& state) {
    TheWorld();
    const int kind = static_cast<int>(state.range(0));
    EntData* entity = MakeEntity(kind);
    Model model(entity);
    // Runs after Model has installed and selected the entity, so that the dialog refreshes with it
    // as the selection.
    EntEdit_Refresh(0);
    kelEntEditCtlPage* page = PageOf(kind == 0 ? 56 : 17);
    EntEditPointList* points = page != nullptr ? PointsOf(page) : nullptr;
    // The null test comes first and guards the row count; after a failed check nothing is timed.
    if (!bench::Agree(state, points != nullptr && points->Rows().size() == kPoints,
                      "the page does not list the 5,000 points"))
        return;
    // A scroll position away from 0, so that a refill that jumps back to the top shows in the
    // check after the loop.
    points->List()->SetTopIndex(2000);
    // An untimed pick makes row 2000 current, so the first timed pick already has an edited row to
    // leave.
    Pick(page, points, 2000);
    int32_t row = 2000;
    double value = 1.0;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            char text[32];
            // The value grows on every call, so each pick leaves a changed X behind: row 2000,
            // loaded with x = 250, gets 2.000, then row 2001 gets 3.000, then row 2000 gets 4.000.
            std::snprintf(text, sizeof text, "%.3f", value += 1.0);
            EntEdit_Dialog()->SetItemText(points->Ids().x, text);
            const int32_t next = row == 2000 ? 2001 : 2000;
            // Only the pick is timed; formatting the text and putting it into the field stay
            // outside.
            const double seconds = bench::TimeOf([&] { Pick(page, points, next); });
            row = next;
            return seconds;
        },
        [&] { return FormatLines(*entity, kPoints); });
    int32_t top = -1;
    points->List()->GetTopIndex(&top);
    // Comparing edited with loaded shows that the typed X reached the row and did not just stay in
    // the text field.
    if (!bench::Agree(state, top == 2000 && points->Rows()[2000].edited.x != points->Rows()[2000].loaded.x,
                      "the edit was not kept or the list lost its scroll position"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
}

void BM_ShowPage(benchmark::State& state) {
    TheWorld();
    EntData* entity = MakeEntity(0);
    Model model(entity);
    EntEdit_Refresh(0);
    kelEntEditCtlPage* page = PageOf(56);
    EntEditPointList* points = page != nullptr ? PointsOf(page) : nullptr;
    if (!bench::Agree(state, points != nullptr, "the spline page does not hold the spline"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                // The entity is not edited between calls, so every repetition loads and lists the
                // same points.
                points->LoadPoints(entity, kPoints, kPoints);
                points->FillPointList();
            });
        },
        [&] { return FormatLines(*entity, kPoints); });
    int32_t count = 0;
    // The count is read from the list control itself, so it covers the filling as well as the
    // loading.
    points->List()->GetCount(&count);
    if (!bench::Agree(state, count == kPoints, "the list does not show the 5,000 points"))
        return;
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
}

}  // namespace

// A fixed count of 20 replaces the library's own choice of iterations, so each run types the same
// series of values.
BENCHMARK(BM_RowChange)->Arg(0)->Arg(1)->ArgName("kind")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShowPage)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { EntEdit_Show(0); });
}
