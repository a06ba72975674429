// The line tools' hot paths, ours against the kernel queries (or the plain
// playback) they stand on, in one loop on the same inputs.
//
//   SmartEnds/pair        line_SolveBothEnds of one common tangent (up to ten
//                         passes of a tangent query from each end) against one
//                         GEI_TangentPointsFromPoint plus one GEI_CurveClosestPoint on
//                         the same two curves: two circles (0), a circle and a
//                         200-pole cubic B-spline (1), two B-splines (2). The
//                         B-splines' kernel edges are built once, before timing:
//                         no solve rebuilds one. Targets: within 12x, and under
//                         0.5 ms a solve with B-splines.
//   ConnectedLine         a journal of 10,000 moves played into Connected Line
//                         (a press on a circle the snap state holds, the moves
//                         dragging the first segment with its rubber band, smart
//                         start and bar values, the release, a click, then the
//                         chain's rubber band) against the same journal played
//                         into point inputs without feedback, as the harness's
//                         two-point tool takes them. Target: within 3x.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/drawing_window.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/input/input_event.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/line_connected.h"
#include "modeling/tools/draw/line_smart.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/win/winmessages.h"

namespace {

// A kernel-backed curve made from a B-spline record, as the free-form kinds are.
class SplineCurve : public CurveClass {
  public:
    explicit SplineCurve(tvk::geom::BSplineRecord r) : record(std::move(r)) { SetType(ENT_BSPL); }
    tvk::geom::BSplineRecord record;
};

int16_t BuildSpline(EntData* entity, int16_t, KernelObject* edge, tvk::BodyPtr*) {
    *edge = {};
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(static_cast<SplineCurve*>(entity)->record);
    if (!made.ok())
        return 0;
    *edge = KernelObject::OfEdge(made.body, 0);
    return 1;
}

// A gentle arch of 200 poles over x in [x0, x0 + 20], its top near y = top.
std::unique_ptr<SplineCurve> Arch(double x0, double top) {
    tvk::geom::BSplineRecord r;
    r.degree = 3;
    constexpr int kPoles = 200;
    for (int i = 0; i < kPoles; ++i) {
        const double u = double(i) / (kPoles - 1);
        r.poles.push_back({x0 + 20.0 * u, top - 8.0 * (u - 0.5) * (u - 0.5), 0.0});
    }
    r.knots.assign(4, 0.0);
    for (int k = 1; k < kPoles - 3; ++k)
        r.knots.push_back(double(k) / (kPoles - 3));
    r.knots.insert(r.knots.end(), 4, 1.0);
    return std::make_unique<SplineCurve>(std::move(r));
}

// The journal the playbacks read: records handed out in turn; at the end the
// tool is left, as a user's next choice would leave it.
class Records : public JournalBackend {
  public:
    std::vector<JournalEvent> events;
    size_t next = 0;
    bool IsPlaying() override { return next < events.size() || !done_; }
    bool IsRecording(int32_t) override { return false; }
    bool ReadEvent(JournalEvent* e) override {
        if (next < events.size()) {
            *e = events[next++];
            return true;
        }
        done_ = true;
        gLeaveTool = 1;
        return false;
    }
    void WriteEvent(const JournalEvent&) override {}
    void Rewind() {
        next = 0;
        done_ = false;
    }

  private:
    bool done_ = false;
};

struct World {
    World() {
        acis_RegisterAnalyticCurves();
        GEI_SetCurveEdgeBuilder(ENT_BSPL, &BuildSpline);
        curve_SetKernel(&acis_CurveKernel());
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetScreenExtents(0, 0, 639, 479);
        view.SetViewWindow(-40, -30, -1000, 40, 30, 1000);
        view_SetCurrent(&view);
        DOC_BindDocument(&document);
        undo_SetCurrent(&history);
        snap_CreateState();
        leftCircle = std::make_unique<CircleClass>(Pt3D(0, 0, 0), 2.0);
        rightCircle = std::make_unique<CircleClass>(Pt3D(10, 0, 0), 2.0);
        highCircle = std::make_unique<CircleClass>(Pt3D(2, 12, 0), 2.0);
        leftArch = Arch(-25.0, 10.0);
        rightArch = Arch(5.0, 10.0);
        // The kernel edges are prepared now, never while timing.
        for (CurveClass* c :
             {static_cast<CurveClass*>(leftArch.get()), static_cast<CurveClass*>(rightArch.get()),
              static_cast<CurveClass*>(leftCircle.get()), static_cast<CurveClass*>(rightCircle.get()),
              static_cast<CurveClass*>(highCircle.get())}) {
            double t = 0;
            GEI_CurveClosestPoint(c, Pt3D(0, 0, 0), nullptr, nullptr, &t);
        }
        MakeJournal();
    }
    ~World() {
        Journal::SetBackend(nullptr);
        snap_DeleteState();
        undo_SetCurrent(nullptr);
        DOC_BindDocument(nullptr);
        view_SetCurrent(nullptr);
    }

    void MakeJournal() {
        int32_t time = 1000;
        auto add = [&](uint32_t message, int16_t x, int16_t y, uint32_t wParam) {
            JournalEvent e;
            e.window = 0;
            e.message = static_cast<int32_t>(message);
            e.x = x;
            e.y = y;
            e.lParam = static_cast<int32_t>(MAKELPARAM(x, y));
            e.wParam = static_cast<int32_t>(wParam);
            e.time = time;
            time += 2;
            journal.events.push_back(e);
        };
        int16_t px = 0, py = 0;
        view.PointToScreen(Pt3D(0, 2, 0), &px, &py);
        add(WM_MOUSEMOVE, px, py, 0);
        add(WM_LBUTTONDOWN, px, py, MK_LBUTTON);
        constexpr int kDragMoves = 5000;
        for (int i = 0; i < kDragMoves; ++i)
            add(WM_MOUSEMOVE, static_cast<int16_t>(px + 20 + i % 200),
                static_cast<int16_t>(py - 10 - (i / 200) % 100), MK_LBUTTON);
        add(WM_LBUTTONUP, static_cast<int16_t>(px + 120), static_cast<int16_t>(py - 60), 0);
        journal.events.push_back(JournalEvent{});
        add(WM_LBUTTONDOWN, static_cast<int16_t>(px + 200), static_cast<int16_t>(py - 20), MK_LBUTTON);
        add(WM_LBUTTONUP, static_cast<int16_t>(px + 200), static_cast<int16_t>(py - 20), 0);
        journal.events.push_back(JournalEvent{});
        constexpr int kChainMoves = 5000;
        for (int i = 0; i < kChainMoves; ++i)
            add(WM_MOUSEMOVE, static_cast<int16_t>(100 + i % 400), static_cast<int16_t>(50 + (i / 400) % 300),
                0);
    }

    bench::DrawingWindow window{640, 480};
    ViewClass view;
    DocModel document;
    UndoList history;
    Records journal;
    std::unique_ptr<CircleClass> leftCircle, rightCircle, highCircle;
    std::unique_ptr<SplineCurve> leftArch, rightArch;
};

std::unique_ptr<World> gWorld;

World& TheWorld() {
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

struct Pair {
    CurveClass* a;
    CurveClass* b;
    Pt3D nearA, nearB;  // where the user pressed and released, near the common tangent
};

Pair PairOf(int which) {
    World& w = TheWorld();
    switch (which) {
        case 0:
            return {w.leftCircle.get(), w.rightCircle.get(), {0.3, 1.95, 0}, {10.2, 1.95, 0}};
        case 1:
            // A circle whose lowest point and the right arch's top lie on y = 10.
            return {w.highCircle.get(), w.rightArch.get(), {2.3, 10.05, 0}, {14, 9.95, 0}};
        default:
            return {w.leftArch.get(), w.rightArch.get(), {-16, 9.95, 0}, {14, 9.95, 0}};
    }
}

int gPasses = 0;

[[gnu::noinline]] bool Solve(const Pair& p) {
    LineSnapRecord start, end;
    start.point = p.nearA;
    start.kind = LINE_END_TANGENT;
    start.curve = p.a;
    end.point = p.nearB;
    end.kind = LINE_END_TANGENT;
    end.curve = p.b;
    int16_t x = 0, y = 0;
    gCurView->PointToScreen(p.nearB, &x, &y);
    // The aperture test passes (no snap state asked): the time is the solve's.
    SCData* snap = gSCData;
    gSCData = nullptr;
    int passes = 0;
    const bool solved = line_SolveBothEnds(&start, &end, x, y, &passes);
    gSCData = snap;
    gPasses = passes;
    return solved;
}

[[gnu::noinline]] int Reference(const Pair& p) {
    Pt3D touch[10];
    int16_t count = 0;
    GEI_TangentPointsFromPoint(p.b, p.nearA, Pt3D(0, 0, 1), touch, &count);
    Pt3D foot;
    double t = 0;
    GEI_CurveClosestPoint(p.a, p.nearB, &foot, nullptr, &t);
    return count;
}

void SmartEnds(benchmark::State& state) {
    const Pair p = PairOf(static_cast<int>(state.range(0)));
    if (!bench::Agree(state, Solve(p) && Reference(p) > 0, "no common tangent or no tangent points"))
        return;
    constexpr int kRounds = 50;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kRounds; ++i)
                    benchmark::DoNotOptimize(Solve(p));
            });
        },
        [&] {
            return bench::TimeOf([&] {
                for (int i = 0; i < kRounds; ++i)
                    benchmark::DoNotOptimize(Reference(p));
            });
        });
    const double solves = double(state.iterations()) * kRounds;
    state.counters["ours_ms"] = t.ours * 1e3 / solves;
    state.counters["ref_ms"] = t.reference * 1e3 / solves;
    state.counters["ratio"] = t.ours / t.reference;
    state.counters["passes"] = gPasses;
}
BENCHMARK(SmartEnds)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] size_t PlayConnectedLine() {
    World& w = TheWorld();
    w.journal.Rewind();
    win_ResetEventState();
    gLeaveTool = 0;
    // The snap state holds the circle under the press: the first segment's
    // start is on it for the whole drag.
    gSCData->snap.kind = SNAP_ON_CURVE;
    gSCData->snapCurve = w.leftCircle.get();
    line_ConnectedTool();
    gLeaveTool = 0;
    const size_t read = w.journal.next;
    w.history.Clear();
    EntListClass::DeleteAll(ModelList);
    return read;
}

[[gnu::noinline]] size_t PlayWithoutFeedback() {
    World& w = TheWorld();
    w.journal.Rewind();
    win_ResetEventState();
    gLeaveTool = 0;
    while (gLeaveTool == 0) {
        InputEvent record(2, 2);
        record.input_TrackPoints(INPUT_TRACK_MIN);
    }
    gLeaveTool = 0;
    return w.journal.next;
}

void ConnectedLine(benchmark::State& state) {
    World& w = TheWorld();
    Journal::SetBackend(&w.journal);
    const size_t ours = PlayConnectedLine(), reference = PlayWithoutFeedback();
    if (!bench::Agree(state, ours == w.journal.events.size() && reference == ours,
                      "records read: " + std::to_string(ours) + " and " + std::to_string(reference) + " of " +
                          std::to_string(w.journal.events.size())))
        return;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { PlayConnectedLine(); }); },
        [&] { return bench::TimeOf([&] { PlayWithoutFeedback(); }); });
    Journal::SetBackend(nullptr);
    const double records = double(state.iterations()) * double(w.journal.events.size());
    state.counters["ours_us"] = t.ours * 1e6 / records;
    state.counters["ref_us"] = t.reference * 1e6 / records;
    state.counters["ratio"] = t.ours / t.reference;
}
BENCHMARK(ConnectedLine)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gWorld.reset(); });
}
