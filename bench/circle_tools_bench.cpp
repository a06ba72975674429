// The circle tools' hot paths on kernel-backed curves.
//
//   ThreePointMarks   the 3-Point circle's rubber band, one mouse move each,
//                     with three tangent marks (a line, a circle and a
//                     100-pole cubic B-spline): the temporary circle through
//                     the points, the tangency construction, its update, the
//                     rubber-band drawing and the bar values; against
//                     circle_TangentToThreeCurves alone on the same points.
//                     Targets: within 1.5x, under 2 ms a move.
//   TangentCandidates Tangent Point's candidates of radius 3 for two 100-pole
//                     B-splines (circle_TangentCirclesOfRadius, as the tool
//                     asks it) against one kernel closest-point query on each
//                     curve. Target: under 5 ms.
// The B-splines' kernel edges are built once, before timing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/circle_construct.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/circle_tools.h"
#include "modeling/undo/undolist.h"

namespace {

// 100 control points over x in [-10, 10], y = middle + bend (u - 1/2)^2 with
// u = (x + 10) / 20: a gentle arch (bend < 0) or bowl (bend > 0) with its
// vertex at x = 0, y = middle.
std::unique_ptr<BSplClass> Arch(double middle, double bend) {
    constexpr int kPoles = 100;
    std::vector<Pt3D> poles;
    for (int i = 0; i < kPoles; ++i) {
        const double u = double(i) / (kPoles - 1);
        poles.emplace_back(-10.0 + 20.0 * u, middle + bend * (u - 0.5) * (u - 0.5), 0.0);
    }
    auto spline = std::make_unique<BSplClass>(poles.data(), kPoles, BSPL_CONTROL_POINTS);
    spline->Update();
    return spline;
}

struct World {
    World() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        curve_SetKernel(&acis_CurveKernel());
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetScreenExtents(0, 0, 639, 479);
        view.SetViewWindow(-20, -15, -1000, 20, 15, 1000);
        view_SetCurrent(&view);
        DOC_BindDocument(&document);
        undo_SetCurrent(&history);
        snap_CreateState();
        const Pt3D a(-10, 0, 0), b(10, 0, 0);
        line = std::make_unique<LineClass>(&a, &b);
        line->Update();
        // A circle of radius 3 about (0, 3) touches the line at the origin,
        // this circle at (-3, 3) and the arch at its top (0, 6).
        circle = std::make_unique<CircleClass>(Pt3D(-4, 3, 0), 1.0);
        top = Arch(6.0, -8.0);
        bottom = Arch(-2.0, 8.0);
        for (CurveClass* c : {static_cast<CurveClass*>(line.get()), static_cast<CurveClass*>(circle.get()),
                              static_cast<CurveClass*>(top.get()), static_cast<CurveClass*>(bottom.get())}) {
            double t = 0;
            GEI_CurveClosestPoint(c, Pt3D(0, 0, 0), nullptr, nullptr, &t);
            // Marked curves are live entities of the model.
            ModelList->Append(c);
        }
    }
    ~World() {
        for (EntData* c : {static_cast<EntData*>(line.get()), static_cast<EntData*>(circle.get()),
                           static_cast<EntData*>(top.get()), static_cast<EntData*>(bottom.get())})
            ModelList->RemoveEntity(c);
        snap_DeleteState();
        undo_SetCurrent(nullptr);
        DOC_BindDocument(nullptr);
        view_SetCurrent(nullptr);
    }

    bench::DrawingWindow window{640, 480};
    ViewClass view;
    DocModel document;
    UndoList history;
    std::unique_ptr<LineClass> line;
    std::unique_ptr<CircleClass> circle;
    std::unique_ptr<BSplClass> top, bottom;
};

std::unique_ptr<World> gWorld;

World& TheWorld() {
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

const Pt3D kPicks[2] = {{0.05, 0.05, 0}, {-3.05, 3.05, 0}};

Pt3D MoveAt(int i) {
    return Pt3D(0.02 * (i % 10) - 0.1, 5.95, 0);
}

[[gnu::noinline]] bool RubberBand(CircleInput* record, int i) {
    circle_ThreePointRubberBand(record, MoveAt(i), INPUT_PHASE_HOVER);
    return record->FeedbackEnt != nullptr;
}

[[gnu::noinline]] bool Construction(int i) {
    World& w = TheWorld();
    CurveClass* const curves[3] = {w.line.get(), w.circle.get(), w.top.get()};
    const Pt3D picks[3] = {kPicks[0], kPicks[1], MoveAt(i)};
    CurveClass* made = circle_TangentToThreeCurves(curves, picks, false);
    const bool found = made != nullptr;
    delete made;
    return found;
}

void ThreePointMarks(benchmark::State& state) {
    World& w = TheWorld();
    CircleToolState& tools = circle_State();
    tools.tangentCurves = {w.line.get(), w.circle.get(), w.top.get()};
    CircleInput record(3, 3, CIRCLE_VARIANT_THREE, circle_ThreePointRubberBand);
    record.SetPts(0, kPicks[0].x, kPicks[0].y, kPicks[0].z);
    record.SetPts(1, kPicks[1].x, kPicks[1].y, kPicks[1].z);
    record.NumPts = 2;
    record.seen = 2;  // the marks are in place: no prompt takes them again
    // The construction answers the tangent circle: the band shows it.
    const bool agree =
        RubberBand(&record, 0) && Construction(0) &&
        record.FeedbackEnt->Flags().subType == CIRCLE_THREE_POINTS &&
        Pt3D_Distance(dynamic_cast<CircleClass*>(record.FeedbackEnt)->GetCenter(), Pt3D(0, 3, 0)) < 1e-3;
    if (!bench::Agree(state, agree, "no tangent circle, or not the one about (0, 3)"))
        return;
    constexpr int kMoves = 20;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kMoves; ++i)
                    benchmark::DoNotOptimize(RubberBand(&record, i));
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kMoves; ++i)
                    benchmark::DoNotOptimize(Construction(i));
            });
        });
    delete record.FeedbackEnt;
    record.FeedbackEnt = nullptr;
    tools.tangentCurves.fill(nullptr);
    const double moves = double(state.iterations()) * kMoves;
    state.counters["ours_ms"] = t.ours * 1e3 / moves;
    state.counters["ref_ms"] = t.reference * 1e3 / moves;
    state.counters["ratio"] = t.ours / t.reference;
}
BENCHMARK(ThreePointMarks)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] size_t Candidates() {
    World& w = TheWorld();
    CurveClass* const pair[2] = {w.top.get(), w.bottom.get()};
    std::vector<CircleClass*> found;
    circle_TangentCirclesOfRadius(3.0, pair, Pt3D(0, 2, 0), &found);
    const size_t count = found.size();
    for (CircleClass* c : found)
        delete c;
    return count;
}

[[gnu::noinline]] int ClosestPoints() {
    World& w = TheWorld();
    double t = 0;
    Pt3D foot;
    int hits = GEI_CurveClosestPoint(w.top.get(), Pt3D(0, 2, 0), &foot, nullptr, &t);
    hits += GEI_CurveClosestPoint(w.bottom.get(), Pt3D(0, 2, 0), &foot, nullptr, &t);
    return hits;
}

void TangentCandidates(benchmark::State& state) {
    const size_t count = Candidates();
    if (!bench::Agree(state, count > 0 && ClosestPoints() > 0, "no candidate circles"))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(Candidates()); }); },
        [&] { return bench::TimeOf([&] { benchmark::DoNotOptimize(ClosestPoints()); }); });
    state.counters["ours_ms"] = t.ours * 1e3 / double(state.iterations());
    state.counters["ref_ms"] = t.reference * 1e3 / double(state.iterations());
    state.counters["candidates"] = double(count);
}
BENCHMARK(TangentCandidates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gWorld.reset(); });
}
