// The primitive solid tools in a 640 x 480 drawing window of the program
// (under xvfb-run), with a top view of 8 pixels per unit.
//
// What it shows:
//   JournalVsConstructors/0, /1, /2
//                200 blocks, 200 cylinders or 200 spheres made as a user
//                makes them: a played journal of 100 clicks into the tool's
//                centre method (each solid built, appended, drawn and
//                recorded as one command) and 100 typed value sets through
//                the tool's value handler (one command each); against the
//                same 200 solids made by their constructors, appended,
//                recorded as one command and drawn, in the same run. Before
//                timing both make the same solids at the same points, one
//                command each. Counters: ours_ms, ref_ms and ratio (target:
//                within 2x). In the OpenGL window a drawn solid invalidates
//                the window on both sides; the sphere tool also asks for the
//                whole view before each pick and after each typed set, which
//                its next paint draws (the journal holds no idle records, so
//                neither side paints while it is timed).
//   ToolsVsMakers/0, /1
//                1,000 blocks or 1,000 cylinders made through the tool's value
//                handler (typed sets, one command each: the solid made,
//                built by the kernel, appended, recorded and drawn) against a
//                plain loop over the same OpenCASCADE makers
//                (BRepPrimAPI_MakeBox, BRepPrimAPI_MakeCylinder) on the same
//                sizes, keeping every shape as the model keeps its solids.
//                Before timing both make solids of the same volumes and face
//                counts. Counters: ours_ms, ref_ms and ratio (target: within
//                1.2x).
//   TypedChangeIn500
//                a typed change of a block attached to the edit bar among
//                500 solids: the value handler's change (one command),
//                its rebuild, and the view redrawn smooth shaded. Counter:
//                change_ms (target: under 30 ms).
#include <benchmark/benchmark.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "bench/temp_path.h"
#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/kernel/bodies/query.h"
#include "platform/win/winapp.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/journal_builder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kClicks = 100;  // per kind, and as many typed sets
constexpr int kModel = 500;
// The undo names of a picked block, cylinder and sphere.
constexpr uint32_t kUndoBlock = 1067, kUndoCylinder = 1092, kUndoSphere = 1350;

std::unique_ptr<bench::ProgramWindow> gProgram;

// The records of a journal handed out in turn; when they run out the tool
// is left, as a user leaves it.
class ListJournal : public JournalBackend {
  public:
    void Start(std::vector<JournalEvent> events) {
        events_ = std::move(events);
        next_ = 0;
        playing_ = true;
        Journal::SessionBegan();
    }
    void Stop() { playing_ = false; }
    bool IsPlaying() override { return playing_; }
    bool IsRecording(int32_t) override { return false; }
    bool ReadEvent(JournalEvent* event) override {
        if (next_ < events_.size()) {
            *event = events_[next_++];
            return true;
        }
        gLeaveTool = 1;
        return false;
    }
    void WriteEvent(const JournalEvent&) override {}

  private:
    std::vector<JournalEvent> events_;
    size_t next_ = 0;
    bool playing_ = false;
};

ListJournal gJournal;

// The program as its start-up leaves it for a tool's input (the menu bars,
// status bars, keys, an activated drawing window and the window hooks), which
// on top of what bench/program_window.h sets up.
void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("primitive_tools", kWidth, kHeight, [] {
        ShellServices& s = shell_Services();
        s.MenuBarBuild();
        s.MenuBarAttach();
        s.StatusBarCreateUpper();
        s.StatusBarCreateLower();
        selection_Port().Create();
        s.ColourTableCreate();
        s.PenStylesCreate();
    });
    ShellServices& s = shell_Services();
    s.DashPatternsInit();
    gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurView->SetViewWindow(-40, -30, -200, 40, 30, 200);
    ACIS_ModellerStart();
    s.KeyInit();
    s.ActivateWindow(globals->CurDrawWindow, 6);
    s.GLInitState();
    gWindowsReady = 1;
    globals->SetWindowEventHook(s.WindowEventHook());
    s.SetCursorMode(2);
    gStartingUp = 0;
    // Grid snapping off: every click keeps its own point.
    gSCData->SetSnapFilter(9, 0, 0);
}

// The model and the history emptied, outside the timing.
void ClearModel() {
    if (UndoList* history = undo_GetCurrent())
        history->Clear();
    ModelList->Clear(1);
}

std::vector<SolidClass*> Solids() {
    std::vector<SolidClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Type() == ENT_SOLID)
            out.push_back(static_cast<SolidClass*>(entity));
    return out;
}

int16_t CommandCount() {
    return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
}

// Clicks on a grid of pixels 30 apart, 600 ms apart (no double clicks).
std::vector<JournalEvent> ClickJournal() {
    torvex::test::JournalBuilder journal(gProgram->window);
    for (int i = 0; i < kClicks; ++i)
        journal.Click(20 + (i % 20) * 30, 40 + (i / 20) * 30).Wait(600);
    return journal.Events();
}

// The point of a typed set i: away from the clicked grid.
Pt3D TypedPoint(int i) {
    return Pt3D(-35.0 + (i % 20) * 3.5, -25.0 + (i / 20) * 3.0, 0.0);
}

// The edit bar's texts of a set typed at p: its x and y in full, z 0, then the sizes.
EditBarTexts CentreTexts(const Pt3D& p, std::initializer_list<const char*> sizes) {
    EditBarTexts texts;
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", p.x);
    texts[0] = value;
    std::snprintf(value, sizeof value, "%.17g", p.y);
    texts[1] = value;
    texts[2] = "0";
    size_t k = 3;
    for (const char* size : sizes)
        texts[k++] = size;
    return texts;
}

// Ours: the journal of clicks played into the tool's centre method, then
// the typed sets through its value handler.
[[gnu::noinline]] void MadeAsAUserMakesThem(int kind, const std::vector<JournalEvent>& clicks) {
    const uint8_t kinds[6] = {5, 6, 7, 11, 11, 11};
    void (*const runs[3])(uint8_t) = {blocktool_RunMethod, cylindertool_RunMethod, spheretool_RunMethod};
    gLeaveTool = 0;
    win_ResetEventState();
    gJournal.Start(clicks);
    runs[kind](0);
    gJournal.Stop();
    gLeaveTool = 0;
    for (int i = 0; i < kClicks; ++i) {
        if (kind == 0)
            blocktool_OnCenterValues(CentreTexts(TypedPoint(i), {"1", "1", "1"}), kinds, 3, 0);
        else if (kind == 1)
            cylindertool_OnCenterValues(CentreTexts(TypedPoint(i), {"2", "1"}), kinds, 3, 0);
        else
            spheretool_OnCenterValues(CentreTexts(TypedPoint(i), {"1"}), kinds, 3, 0);
    }
}

// The reference: the same solids by their constructors, appended, recorded
// as one command each and drawn.
[[gnu::noinline]] void MadeByConstructors(int kind, const std::vector<Pt3D>& points) {
    for (const Pt3D& p : points) {
        SolidClass* solid = kind == 0   ? static_cast<SolidClass*>(new BlockClass(p, 1, 1, 1))
                            : kind == 1 ? static_cast<SolidClass*>(new CylinderClass(p, 1, 1, 1))
                                        : static_cast<SolidClass*>(new SphereClass(p, 0.5));
        DrawCommand command(kind == 0 ? kUndoBlock : kind == 1 ? kUndoCylinder : kUndoSphere);
        if (!command.Append(solid)) {
            delete solid;
            continue;
        }
        solid->DrawAs(1);
        command.Keep();
    }
}

void JournalVsConstructors(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Journal::SetBackend(&gJournal);
    primtool_ResetSizes();
    ClearModel();
    const std::vector<JournalEvent> clicks = ClickJournal();
    MadeAsAUserMakesThem(kind, clicks);
    std::vector<Pt3D> points;
    std::vector<int> subTypes;
    for (SolidClass* solid : Solids()) {
        points.push_back(solid->RefPts(0));
        subTypes.push_back(solid->IsSubType());
    }
    const int16_t oursCommands = CommandCount();
    ClearModel();
    MadeByConstructors(kind, points);
    std::vector<Pt3D> referencePoints;
    std::vector<int> referenceTypes;
    for (SolidClass* solid : Solids()) {
        referencePoints.push_back(solid->RefPts(0));
        referenceTypes.push_back(solid->IsSubType());
    }
    const int16_t referenceCommands = CommandCount();
    ClearModel();
    const bool agree = points.size() == 2u * kClicks && points == referencePoints &&
                       subTypes == referenceTypes && oursCommands == 2 * kClicks &&
                       referenceCommands == oursCommands;
    if (!bench::Agree(state, agree,
                      "ours made " + std::to_string(points.size()) + " solids in " +
                          std::to_string(oursCommands) + " commands, the reference " +
                          std::to_string(referencePoints.size()) + " in " +
                          std::to_string(referenceCommands))) {
        Journal::SetBackend(nullptr);
        return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = bench::TimeOf([&] { MadeAsAUserMakesThem(kind, clicks); });
            ClearModel();
            return s;
        },
        [&] {
            const double s = bench::TimeOf([&] { MadeByConstructors(kind, points); });
            ClearModel();
            return s;
        });
    Journal::SetBackend(nullptr);
    const double n = double(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["solids"] = double(points.size());
}
// 0 blocks, 1 cylinders, 2 spheres.
BENCHMARK(JournalVsConstructors)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseRealTime();

constexpr int kMade = 1000;

// The point of the i-th of the 1,000 typed sets: a 40 x 25 grid in the view.
Pt3D GridPoint(int i) {
    return Pt3D(-38.0 + (i % 40) * 1.9, -28.0 + (i / 40) * 2.3, 0.0);
}

// Ours: the typed sets through the tool's value handler, one new solid each.
[[gnu::noinline]] void MadeThroughTheTool(int kind) {
    const uint8_t kinds[6] = {5, 6, 7, 11, 11, 11};
    for (int i = 0; i < kMade; ++i) {
        if (kind == 0)
            blocktool_OnCenterValues(CentreTexts(GridPoint(i), {"1", "1", "1"}), kinds, 3, 0);
        else
            cylindertool_OnCenterValues(CentreTexts(GridPoint(i), {"2", "1"}), kinds, 3, 0);
    }
}

// The reference: OpenCASCADE's makers on the same sizes, each shape kept.
[[gnu::noinline]] void MadeByTheMakers(int kind, std::vector<TopoDS_Shape>& shapes) {
    for (int i = 0; i < kMade; ++i) {
        const Pt3D p = GridPoint(i);
        shapes[static_cast<size_t>(i)] =
            kind == 0 ? BRepPrimAPI_MakeBox(gp_Pnt(p.x - 0.5, p.y - 0.5, p.z), 1.0, 1.0, 1.0).Shape()
                      : BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(p.x, p.y, p.z), gp::DZ()), 1.0, 1.0).Shape();
    }
}

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return std::abs(props.Mass());
}

int FaceCount(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

void ToolsVsMakers(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    primtool_ResetSizes();
    ClearModel();
    // Both sides once: the same solids, one command each.
    MadeThroughTheTool(kind);
    const std::vector<SolidClass*> made = Solids();
    std::vector<TopoDS_Shape> shapes(kMade);
    MadeByTheMakers(kind, shapes);
    bool same = made.size() == static_cast<size_t>(kMade) && CommandCount() == kMade;
    std::string difference = "the tool made " + std::to_string(made.size()) + " solids in " +
                             std::to_string(CommandCount()) + " commands";
    for (size_t i = 0; same && i < made.size(); ++i) {
        double volume = 0.0;
        const tvk::BodyPtr& body = made[i]->Body();
        same = body && tvk::preciseVolume(*body, volume).ok() &&
               std::abs(volume - VolumeOf(shapes[i])) <= 1e-6 * volume &&
               body->faceCount() == FaceCount(shapes[i]);
        if (!same)
            difference = "solid " + std::to_string(i) + " is not the maker's";
    }
    ClearModel();
    if (!bench::Agree(state, same, difference))
        return;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = bench::TimeOf([&] { MadeThroughTheTool(kind); });
            ClearModel();
            return s;
        },
        [&] {
            const double s = bench::TimeOf([&] { MadeByTheMakers(kind, shapes); });
            shapes.assign(kMade, TopoDS_Shape());
            return s;
        });
    const double n = double(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["solids"] = kMade;
}
// 0 blocks, 1 cylinders.
BENCHMARK(ToolsVsMakers)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

void TypedChangeIn500(benchmark::State& state) {
    ClearModel();
    for (int i = 0; i < kModel; ++i) {
        const Pt3D p(-38.0 + (i % 25) * 3.0, -28.0 + (i / 25) * 2.8, 0.0);
        SolidClass* solid = i % 3 == 0   ? static_cast<SolidClass*>(new BlockClass(p, 1, 1, 1))
                            : i % 3 == 1 ? static_cast<SolidClass*>(new CylinderClass(p, 0.5, 0.5, 1))
                                         : static_cast<SolidClass*>(new SphereClass(p, 0.5));
        ModelList->Append(solid);
    }
    auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    ModelList->Append(block);
    editbar_Create(-1);
    view_Host().Redraw(*gCurView, RENDER_GOURAUD);
    const uint8_t kinds[6] = {5, 6, 7, 11, 11, 11};
    const int16_t before = CommandCount();
    int changes = 0;
    double seconds = 0;
    for (auto _ : state) {
        EditBar_AttachSelected(block);
        const char* size = changes % 2 == 0 ? "2" : "1";
        EditBarTexts texts;
        texts[0] = "0", texts[1] = "0", texts[2] = "0", texts[3] = size, texts[4] = size, texts[5] = size;
        seconds += bench::TimeOf([&] {
            blocktool_OnCenterValues(texts, kinds, 3, 0);
            view_Host().Redraw(*gCurView, RENDER_GOURAUD);
        });
        ++changes;
    }
    const bool changed =
        CommandCount() == before + changes && block->data.D1 == (changes % 2 == 1 ? 2.0 : 1.0);
    editbar_Delete();
    ClearModel();
    if (!bench::Agree(state, changed, "the typed sets did not change the attached block, one command each"))
        return;
    state.counters["change_ms"] = 1000.0 * seconds / double(state.iterations());
    state.counters["solids"] = kModel + 1;
}
BENCHMARK(TypedChangeIn500)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
