// The dimension tools' pick resolution on a large solid.
//
//   ResolveOnSolid   the smart tool's resolution of a pick on a solid of
//                    about 5,000 edges (a compound of 440 boxes of 12 edges
//                    each, as an imported body): dimtool_ResolvePick with the
//                    snap on the solid and no curve, which finds the point
//                    entities on the solid and then the edge through the
//                    point (dimtool_EdgeCurveAt); against
//                    BRepExtrema_DistShapeShape from a vertex at the point to
//                    the compound of the solid's edges. The point lies on the
//                    middle of an edge near the end of the edge list. Targets:
//                    "ours_ms" under 2 ms, "ratio" at most 0.1 (ten times
//                    faster).
//   TextDragPlayback  a journal of a press on a dimension's text, 1,000 moves
//                    with the button held and the release, played with no
//                    delay through the getter into dimtool_TrackTextDrag on a
//                    horizontal dimension with deviation tolerances lettered
//                    in TrueType (every move erases, moves, regenerates and
//                    draws it); against the same journal played into a
//                    one-point input_TrackPoints without feedback (the
//                    harness's null-feedback playback). Target: "ratio" at
//                    most 3.
// Before timing, both must find an edge at distance 0 through the point; the
// drag must have moved the text and the playback must end in a point.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <QApplication>
#include <memory>

#include "bench/drawing_window.h"
#include "bench/journal_player.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_lines.h"
#include "modeling/journal/journal_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_drag.h"
#include "modeling/tools/dimensions/dimtool_smart.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winevents.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

constexpr int kBoxes = 440;

TopoDS_Shape Boxes() {
    BRep_Builder b;
    TopoDS_Compound c;
    b.MakeCompound(c);
    for (int i = 0; i < kBoxes; ++i)
        b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(4.0 * (i % 20), 4.0 * (i / 20), 0.0), 2.0, 2.0, 2.0).Shape());
    return c;
}

struct Scene {
    TopoDS_Shape shape;
    TopoDS_Compound edges;
    std::unique_ptr<SolidClass> solid;
    EntListClass model;
    SCData snap;
    Pt3D point;
    int edgeCount = 0;
};

Scene& TheScene() {
    static Scene s;
    if (s.solid)
        return s;
    s.shape = Boxes();
    BRep_Builder b;
    b.MakeCompound(s.edges);
    for (TopExp_Explorer e(s.shape, TopAbs_EDGE); e.More(); e.Next())
        b.Add(s.edges, e.Current());
    s.solid = std::make_unique<SolidClass>();
    s.solid->SetSubType(solidsub::plain);
    GEI_ReplaceBody(s.solid.get(), KernelObject::OfBody(tvk::makeBody(s.shape)), true);
    s.solid->RefreshSubEntityIds(false);
    s.solid->data.BuildState = 1;
    s.solid->ComputeExtents(17);
    s.solid->TessellateCurves(0);
    s.edgeCount = static_cast<int>(s.solid->EdgeCurves().size());
    // The middle of an edge near the end of the list.
    if (s.edgeCount > 10) {
        CurveClass* target = s.solid->EdgeCurves()[static_cast<size_t>(s.edgeCount - 7)].get();
        target->Evaluate(0, 0.5, &s.point, nullptr);
    }
    return s;
}

void BM_ResolveOnSolid(benchmark::State& state) {
    Scene& s = TheScene();
    EntListClass* savedModel = ModelList;
    SCData* savedSnap = gSCData;
    ModelList = &s.model;
    gSCData = &s.snap;
    s.model.Append(s.solid.get());
    s.snap.snapEntity = s.solid.get();
    s.snap.snapCurve = nullptr;
    s.snap.snap.point = s.point;
    const TopoDS_Vertex vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(s.point.x, s.point.y, s.point.z));

    EntData *entity = nullptr, *curve = nullptr;
    Pt3D at;
    auto ours = [&] { return bench::TimeOf([&] { dimtool_ResolvePick(&entity, &curve, &at); }); };
    double distance = -1.0;
    auto reference = [&] {
        return bench::TimeOf([&] {
            BRepExtrema_DistShapeShape d(vertex, s.edges);
            distance = d.IsDone() ? d.Value() : -1.0;
        });
    };
    ours();
    reference();
    Pt3D foot;
    const bool found = curve != nullptr && dynamic_cast<CurveClass*>(curve) != nullptr &&
                       dynamic_cast<CurveClass*>(curve)->ClosestPoint(0, s.point, &foot, nullptr, nullptr) &&
                       Pt3D_Distance(foot, s.point) < 1e-6;
    if (bench::Agree(state, found && distance >= 0.0 && distance < 1e-6 && s.edgeCount >= 5000,
                     "an edge through the point (ours found " + std::to_string(found) + ", reference " +
                         std::to_string(distance) + ", edges " + std::to_string(s.edgeCount) + ")")) {
        const bench::Totals t = bench::Interleaved(state, ours, reference);
        const double n = static_cast<double>(state.iterations());
        bench::ReportRatio(state, t.ours / n, t.reference / n);
        state.counters["edges"] = s.edgeCount;
    }
    s.model.Reset();
    ModelList = savedModel;
    gSCData = savedSnap;
}
BENCHMARK(BM_ResolveOnSolid)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// ---- the text drag ----

constexpr int kMoves = 1000;

struct DragWorld {
    DragWorld() {
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetScreenExtents(0, 0, 639, 479);
        // 100 pixels a unit: the text is some 12 pixels high.
        view.SetViewWindow(0, 0, -1000, 6.4, 4.8, 1000);
        view_SetCurrent(&view);
        char pattern[] = "/tmp/dimdrag-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        savedModel = ModelList;
        ModelList = &model;
        DimStyleRecord style = DefaultDimStyle;
        style.ToleranceMode = 3;
        style.UpperTolerance = 0.02;
        style.LowerTolerance = -0.01;
        const Pt3D ends[2] = {{1, 2, 0}, {4, 2, 0}};
        dimension = new HVPDim(style, 'M');
        dimension->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        dimension->SetKind('M');
        dimension->AssignPts(ends, 2);
        dimension->SetText("#");
        dimension->Update();
        model.Append(dimension);
        Pt3D box[5];
        if (dimension->GetTextBox(0, box) != 0)
            text = (box[0] + box[2]) * 0.5;
        int16_t x = 0, y = 0;
        view.PointToScreen(text, &x, &y);
        px = x;
        py = y;
        start = dimension->RefPts(2);
    }
    ~DragWorld() {
        model.Clear(1);
        ModelList = savedModel;
        view_SetCurrent(nullptr);
    }
    std::string JournalPath() {
        const std::string path = folder + "/drag.jrn";
        bench::JournalWriter journal(path);
        journal.Mouse(WM_MOUSEMOVE, px, py, 0);
        journal.Mouse(WM_LBUTTONDOWN, px, py, MK_LBUTTON);
        for (int i = 0; i < kMoves; ++i)
            journal.Mouse(WM_MOUSEMOVE, px + (i % 80) - 40, py - (i / 80) % 20, MK_LBUTTON);
        journal.Mouse(WM_LBUTTONUP, px + 20, py - 10, 0);
        return path;
    }

    bench::DrawingWindow window{640, 480};
    ViewClass view;
    bench::QuietJournal quiet;
    std::string folder;
    EntListClass model;
    EntListClass* savedModel = nullptr;
    DimenClass* dimension = nullptr;
    Pt3D text, start;
    int px = 0, py = 0;
};

std::unique_ptr<DragWorld> gDrag;

DragWorld& TheDragWorld() {
    if (!gDrag)
        gDrag = std::make_unique<DragWorld>();
    return *gDrag;
}

// The drag: the hover over the text, the press and the held moves; true
// when the text was dragged.
[[gnu::noinline]] bool RunDrag(DragWorld& w, const std::string& journal) {
    // A playback starts by clearing the model: the dimension's list joins after.
    ModelList = nullptr;
    const bool started = bench::StartPlayback(journal);
    ModelList = &w.model;
    if (!started)
        return false;
    InputEvent hover(1, 1);
    Pt3D at;
    hover.NextEvent(&at);
    const bool dragged = dimtool_TrackTextDrag(w.dimension, w.text) != 0;
    journal_File().Stop();
    // Back where it started, for the next run.
    if (Pt3D* p = w.dimension->AccessPts(2))
        *p = w.start;
    w.dimension->Update();
    return dragged;
}

[[gnu::noinline]] bool RunTracking(DragWorld& w, const std::string& journal) {
    ModelList = nullptr;
    const bool started = bench::StartPlayback(journal);
    ModelList = &w.model;
    if (!started)
        return false;
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    journal_File().Stop();
    return record.NumPts == 1;
}

void BM_TextDragPlayback(benchmark::State& state) {
    DragWorld& w = TheDragWorld();
    const std::string journal = w.JournalPath();
    const bool dragged = RunDrag(w, journal);
    const bool tracked = RunTracking(w, journal);
    if (!bench::Agree(state, dragged && tracked,
                      std::string(dragged ? "" : "the text was not dragged; ") +
                          (tracked ? "" : "the playback did not end in a point")))
        return;
    bool ok = true;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ok = RunDrag(w, journal) && ok; }); },
        [&] { return bench::TimeOf([&] { ok = RunTracking(w, journal) && ok; }); });
    if (!ok)
        state.SkipWithError("a run did not drag or did not end in a point");
    const double n = static_cast<double>(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
}
BENCHMARK(BM_TextDragPlayback)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The drawing window and the program's globals first: both benchmarks use them.
    return bench::RunWithQt<QApplication>(
        argc, argv, [] { TheDragWorld(); },
        [] {
            gDrag.reset();
            TheScene().solid.reset();
        });
}
