// The profile-solid tools in a 640 x 480 drawing window of the program (under
// xvfb-run), on a closed outline of 500 lines (a regular 500-gon of radius 20
// in the XY plane, selected in a scrambled order), ours against a reference
// in the same run:
//   ProfileFromSelection  the tools' second step on the selected outline (the
//                         selection read, the closed and coplanarity checks,
//                         the planar region built and appended) against
//                         curve_ChainJoin alone on the same curves into a
//                         region of the same kind. Target: within 3x (ratio).
//   TypedLengthChange     a typed length of the outline's extrusion (attached
//                         to the edit bar) through the extrude tool's value
//                         handler: one undo command, the rebuild from region
//                         and curves, the view redrawn smooth shaded; against
//                         BRepPrimAPI_MakePrism on the region's face by the
//                         same vector plus one redraw of the same view (the
//                         frame a change must draw in any case). Target:
//                         within 1.3x (ratio); change_ms is the handler's
//                         share of ours, redraw_ms its redraw's, prism_ms and
//                         unchanged_redraw_ms the reference's two parts.
#include <benchmark/benchmark.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Vec.hxx>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSegments = 500;
constexpr double kRadius = 20.0;
constexpr int kUnchangedRedraws = 20;

std::unique_ptr<bench::ProgramWindow> gProgram;

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("profile_tools", kWidth, kHeight, [] {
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
    // Looking down at the outline from above and aside, so that the
    // extrusion's walls and top show.
    gCurView->SetEyeAndTarget(Pt3D(60, -60, 80), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    gCurView->SetViewWindow(-40, -30, -300, 40, 30, 300);
    ACIS_ModellerStart();
    s.KeyInit();
    s.ActivateWindow(globals->CurDrawWindow, 6);
    s.GLInitState();
    gWindowsReady = 1;
    gStartingUp = 0;
}

void ClearModel() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(false);
    if (UndoList* history = undo_GetCurrent())
        history->Clear();
    ModelList->Clear(1);
}

// The closed outline's lines in model order.
std::vector<EntData*> AddOutline() {
    std::vector<EntData*> lines;
    auto corner = [](int i) {
        const double a = 2.0 * std::numbers::pi * (i % kSegments) / kSegments;
        return Pt3D(kRadius * std::cos(a), kRadius * std::sin(a), 0.0);
    };
    for (int i = 0; i < kSegments; ++i) {
        const Pt3D a = corner(i), b = corner(i + 1);
        auto* line = new LineClass(&a, &b);
        ModelList->Append(line);
        lines.push_back(line);
    }
    return lines;
}

// The lines in a scrambled order (every 7th, round the outline), so that the
// chain is found, not read off the order.
std::vector<EntData*> Scrambled(const std::vector<EntData*>& lines) {
    std::vector<EntData*> out;
    for (int i = 0; i < kSegments; ++i)
        out.push_back(lines[static_cast<size_t>((i * 7) % kSegments)]);
    return out;
}

void SelectAll(const std::vector<EntData*>& lines) {
    gSelect->DeselectAll(false);
    for (EntData* line : lines)
        gSelect->Select(line, false, 1, false);
}

double FaceArea(EntData* region) {
    const KernelObject body = GEI_GetBody(region);
    double area = 0.0;
    return body.IsBody() && tvk::area(*body.body, area).ok() ? area : -1.0;
}

void Discard(EntData* region) {
    if (region == nullptr)
        return;
    ModelList->RemoveEntity(region);
    delete region;
}

void ProfileFromSelection(benchmark::State& state) {
    ClearModel();
    const std::vector<EntData*> lines = Scrambled(AddOutline());
    kelList curves;
    for (EntData* line : lines)
        curves.Add(line);

    auto ours = [&](double* area) {
        SelectAll(lines);
        EntData* region = nullptr;
        int32_t faceId = 0;
        const double s = bench::TimeOf([&] { profile_FromSelection(&region, &faceId, 0, 0); });
        if (area != nullptr)
            *area = region != nullptr ? FaceArea(region) : -1.0;
        Discard(region);
        return s;
    };
    auto reference = [&](double* area) {
        auto* region = new ASurfClass();
        region->SetSubType(ASURF_PLANAR_REGION);
        region->SetConstructionKind(PROFILE_REGION_KIND);
        int status = 0;
        bool made = false;
        const double s = bench::TimeOf([&] { made = curve_ChainJoin(&curves, region, &status, false); });
        if (area != nullptr)
            *area = made ? FaceArea(region) : -1.0;
        delete region;
        return s;
    };
    double oursArea = 0, refArea = 0;
    ours(&oursArea);
    reference(&refArea);
    const double polygon = 0.5 * kSegments * kRadius * kRadius * std::sin(2.0 * std::numbers::pi / kSegments);
    const bool agree =
        std::fabs(oursArea - polygon) < 1e-6 * polygon && std::fabs(refArea - polygon) < 1e-6 * polygon;
    if (!bench::Agree(state, agree,
                      "region areas " + std::to_string(oursArea) + " and " + std::to_string(refArea) +
                          ", the outline's " + std::to_string(polygon))) {
        ClearModel();
        return;
    }
    const bench::Totals t = bench::Interleaved(
        state, [&] { return ours(nullptr); }, [&] { return reference(nullptr); });
    ClearModel();
    const double n = double(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["segments"] = kSegments;
}
BENCHMARK(ProfileFromSelection)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

EditBarTexts LengthTexts(double length) {
    EditBarTexts texts;
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", length);
    texts[0] = "0";
    texts[1] = "0";
    texts[2] = value;
    texts[3] = value;
    texts[4] = "0";
    return texts;
}

void TypedLengthChange(benchmark::State& state) {
    ClearModel();
    const std::vector<EntData*> lines = AddOutline();
    editbar_Create(-1);
    ProfToolValues& v = proftool_Values();
    v.vector = Pt3D(0, 0, 1);
    v.length = 5;
    v.draftAngle = 0;
    SelectAll(lines);
    extrudetool_MakeFromValues(0);
    gLeaveTool = 0;
    EntData* tail = ModelList->TailEntity();
    auto* solid = tail != nullptr && tail->Type() == ENT_SOLID ? static_cast<SolidClass*>(tail) : nullptr;
    EntData* region = nullptr;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() != nullptr && e->GetEntity()->Type() == ENT_ASURF)
            region = e->GetEntity();
    TopoDS_Face face;
    if (region != nullptr && GEI_GetBody(region).IsBody())
        for (TopExp_Explorer x(tvk::shapeOf(*GEI_GetBody(region).body), TopAbs_FACE); x.More(); x.Next())
            face = TopoDS::Face(x.Current());
    if (!bench::Agree(state, solid != nullptr && !face.IsNull(), "the outline gave no extrusion")) {
        editbar_Delete();
        ClearModel();
        return;
    }
    view_Host().Redraw(*gCurView, RENDER_GOURAUD);
    const int16_t before = undo_GetCurrent()->CountUndo();
    int changes = 0;
    double changeSeconds = 0, redrawSeconds = 0, prismSeconds = 0, refRedrawSeconds = 0;
    double oursVolume = 0, refVolume = 0;
    auto ours = [&] {
        const double length = changes % 2 == 0 ? 8.0 : 5.0;
        ++changes;
        EditBar_AttachSelected(solid);
        const EditBarTexts texts = LengthTexts(length);
        const double change =
            bench::TimeOf([&] { extrudetool_ApplyValues(texts, 3, 0, EXTRUDE_TEXT_CHANGE); });
        const double redraw = bench::TimeOf([&] { view_Host().Redraw(*gCurView, RENDER_GOURAUD); });
        changeSeconds += change;
        redrawSeconds += redraw;
        return change + redraw;
    };
    int refChanges = 0;
    TopoDS_Shape prism;
    auto reference = [&] {
        const double length = refChanges % 2 == 0 ? 8.0 : 5.0;
        ++refChanges;
        const double made = bench::TimeOf([&] {
            BRepPrimAPI_MakePrism make(face, gp_Vec(0, 0, length));
            prism = make.Shape();
        });
        // The same view redrawn once: what showing any change costs.
        const double redraw = bench::TimeOf([&] { view_Host().Redraw(*gCurView, RENDER_GOURAUD); });
        prismSeconds += made;
        refRedrawSeconds += redraw;
        return made + redraw;
    };
    // Both once before timing: the same solid.
    ours();
    reference();
    if (const KernelObject body = GEI_GetBody(solid); body.IsBody())
        tvk::volume(*body.body, oursVolume);
    GProp_GProps props;
    BRepGProp::VolumeProperties(prism, props);
    refVolume = props.Mass();
    const double polygon = 0.5 * kSegments * kRadius * kRadius * std::sin(2.0 * std::numbers::pi / kSegments);
    const bool agree = std::fabs(oursVolume - 8.0 * polygon) < 1e-6 * polygon &&
                       std::fabs(refVolume - 8.0 * polygon) < 1e-6 * polygon &&
                       undo_GetCurrent()->CountUndo() == before + 1;
    if (!bench::Agree(state, agree,
                      "the typed length gave volume " + std::to_string(oursVolume) + ", the prism " +
                          std::to_string(refVolume))) {
        editbar_Delete();
        ClearModel();
        return;
    }
    // The lengths go on alternating from the one in force: a length typed
    // again as it stands changes nothing and records nothing.
    const int changedBefore = changes;
    changeSeconds = redrawSeconds = prismSeconds = refRedrawSeconds = 0;
    const int16_t timedFrom = undo_GetCurrent()->CountUndo();
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    const bool oneEach = undo_GetCurrent()->CountUndo() == timedFrom + (changes - changedBefore);
    // The same view redrawn with nothing changed (its facets kept): what the frame alone
    // costs under this GL, a floor under ours beside the sweep itself.
    double unchangedSeconds = 0;
    for (int i = 0; i < kUnchangedRedraws; ++i)
        unchangedSeconds += bench::TimeOf([&] { view_Host().Redraw(*gCurView, RENDER_GOURAUD); });
    editbar_Delete();
    ClearModel();
    if (!bench::Agree(state, oneEach, "a typed length was not one undo command"))
        return;
    const double n = double(state.iterations());
    bench::ReportRatio(state, t.ours / n, t.reference / n);
    state.counters["faces"] = kSegments + 2;
    // Of ours: the value handler's change and rebuild alone (the rest is the view's redraw).
    state.counters["change_ms"] = 1000.0 * changeSeconds / n;
    state.counters["redraw_ms"] = 1000.0 * redrawSeconds / n;
    state.counters["prism_ms"] = 1000.0 * prismSeconds / n;
    state.counters["unchanged_redraw_ms"] = 1000.0 * refRedrawSeconds / n;
    state.counters["idle_redraw_ms"] = 1000.0 * unchangedSeconds / kUnchangedRedraws;
}
BENCHMARK(TypedLengthChange)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] { gProgram->Close(); });
}
