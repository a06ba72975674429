// The surface primitive builders in the program (Qt offscreen, one drawing
// window), against OpenCASCADE building the same faces raw.
//
// What it shows:
//   BlockVsRawFaces     surfprim_MakeBlock end to end (the temporary solid
//                       and its edge curves, eight curve copies, six surface
//                       updates, six instances, the group, one undo command)
//                       against two BRepBuilderAPI_MakeFace covers and four
//                       ruled BRepOffsetAPI_ThruSections over the same edges.
//                       Counters: ours_ms, ref_ms, ratio (targets: ratio
//                       within 3, ours under 20 ms).
//   CylinderVsRawFaces  surfprim_MakeCylinder end to end (two copies, two
//                       covers, one skin, three instances, the group) against
//                       two MakeFace disks and one ThruSections wall.
//   TypedRebuild        a confirmed typed diameter of the last cylinder: the
//                       previous build undone and the new one made. Counter:
//                       rebuild_ms (target: under 40 ms).
// Before timing, both sides must make faces of the same count and area.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <QApplication>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/session.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/editbar/editbar.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/surfprim/surfprim.h"
#include "modeling/undo/undolist.h"

namespace {

std::unique_ptr<bench::ProgramWindow> gProgram;

void MakeWindow() {
    gProgram = std::make_unique<bench::ProgramWindow>("surface_primitive", 640, 480, [] {
        ShellServices& s = shell_Services();
        s.MenuBarBuild();
        s.MenuBarAttach();
        s.StatusBarCreateUpper();
        s.StatusBarCreateLower();
        selection_Port().Create();
        s.ColourTableCreate();
        s.PenStylesCreate();
    });
    ACIS_ModellerStart();
    editbar_Create(-1);
}

void ClearModel() {
    if (UndoList* history = undo_GetCurrent())
        history->Clear();
    ModelList->Clear(1);
}

// The faces a primitive's group shows: count and total area.
struct Faces {
    int count = 0;
    double area = 0;
};
Faces OfGroup(EntData* group) {
    Faces f;
    auto* g = dynamic_cast<GroupClass*>(group);
    if (g == nullptr)
        return f;
    for (EntData* m : g->LiveMembers()) {
        double a = 0;
        if (GEI_BodyArea(m, &a) != 0) {
            ++f.count;
            f.area += a;
        }
    }
    return f;
}
Faces OfShapes(const std::vector<TopoDS_Shape>& shapes) {
    Faces f;
    for (const TopoDS_Shape& s : shapes)
        for (TopExp_Explorer ex(s, TopAbs_FACE); ex.More(); ex.Next()) {
            GProp_GProps p;
            BRepGProp::SurfaceProperties(ex.Current(), p);
            ++f.count;
            f.area += p.Mass();
        }
    return f;
}

TopoDS_Wire Polygon(const std::vector<gp_Pnt>& p) {
    BRepBuilderAPI_MakeWire w;
    for (size_t i = 0; i < p.size(); ++i)
        w.Add(BRepBuilderAPI_MakeEdge(p[i], p[(i + 1) % p.size()]).Edge());
    return w.Wire();
}
TopoDS_Wire Segment(const gp_Pnt& a, const gp_Pnt& b) {
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(a, b).Edge()).Wire();
}
TopoDS_Shape Ruled(const TopoDS_Wire& a, const TopoDS_Wire& b) {
    BRepOffsetAPI_ThruSections skin(Standard_False, Standard_True);
    skin.AddWire(a);
    skin.AddWire(b);
    skin.Build();
    return skin.Shape();
}

// The block of width 2 (x), depth 3 (y) and height 4 (z) about the z axis, raw.
std::vector<TopoDS_Shape> RawBlock() {
    std::vector<gp_Pnt> low = {{-1, -1.5, 0}, {1, -1.5, 0}, {1, 1.5, 0}, {-1, 1.5, 0}}, high;
    for (const gp_Pnt& p : low)
        high.emplace_back(p.X(), p.Y(), 4);
    std::vector<TopoDS_Shape> out;
    out.push_back(BRepBuilderAPI_MakeFace(Polygon(low), Standard_True).Face());
    out.push_back(BRepBuilderAPI_MakeFace(Polygon(high), Standard_True).Face());
    for (size_t i = 0; i < 4; ++i)
        out.push_back(Ruled(Segment(low[i], low[(i + 1) % 4]), Segment(high[i], high[(i + 1) % 4])));
    return out;
}

// The cylinder of radius 1 and height 5 up the z axis, raw.
std::vector<TopoDS_Shape> RawCylinder() {
    const gp_Circ low(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 1.0);
    const gp_Circ high(gp_Ax2(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), 1.0);
    const TopoDS_Wire a = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(low).Edge()).Wire();
    const TopoDS_Wire b = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(high).Edge()).Wire();
    return {BRepBuilderAPI_MakeFace(a, Standard_True).Face(),
            BRepBuilderAPI_MakeFace(b, Standard_True).Face(), Ruled(a, b)};
}

EntData* OursBlock() {
    return surfprim_MakeBlock({0, 0, 0}, {0, 0, 4}, 2, 3);
}
EntData* OursCylinder() {
    return surfprim_MakeCylinder({0, 0, 0}, {0, 0, 5}, 1.0);
}

template <typename Ours, typename Raw>
void OursVsRaw(benchmark::State& state, Ours ours, Raw raw) {
    ClearModel();
    const Faces a = OfGroup(ours()), b = OfShapes(raw());
    ClearModel();
    if (!bench::Agree(state, a.count == b.count && std::abs(a.area - b.area) <= 1e-6 * std::max(1.0, b.area),
                      std::to_string(a.count) + " faces of area " + std::to_string(a.area) + " against " +
                          std::to_string(b.count) + " of " + std::to_string(b.area)))
        return;
    int made = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = bench::TimeOf([&] { made += ours() != nullptr ? 1 : 0; });
            return s;
        },
        [&] {
            std::vector<TopoDS_Shape> kept;
            const double s = bench::TimeOf([&] { kept = raw(); });
            return s;
        });
    ClearModel();
    if (!bench::Agree(state, made == static_cast<int>(state.iterations()), "a build made nothing"))
        return;
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * t.ours / n;
    state.counters["ref_ms"] = 1000.0 * t.reference / n;
    state.counters["ratio"] = t.ours / t.reference;
}

void BlockVsRawFaces(benchmark::State& state) {
    OursVsRaw(state, OursBlock, RawBlock);
}
BENCHMARK(BlockVsRawFaces)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void CylinderVsRawFaces(benchmark::State& state) {
    OursVsRaw(state, OursCylinder, RawCylinder);
}
BENCHMARK(CylinderVsRawFaces)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

void TypedRebuild(benchmark::State& state) {
    ClearModel();
    EntData* group = OursCylinder();
    if (!bench::Agree(state, group != nullptr, "no cylinder to rebuild"))
        return;
    const int16_t before = undo_GetCurrent()->CountUndo();
    const uint8_t kinds[7] = {5, 6, 7, 8, 9, 10, 11};
    double seconds = 0;
    int n = 0;
    for (auto _ : state) {
        EditBarTexts texts;
        texts[0] = "0", texts[1] = "0", texts[2] = "0", texts[3] = "0", texts[4] = "0", texts[5] = "5";
        texts[6] = n % 2 == 0 ? "3" : "2";
        seconds += bench::TimeOf([&] { surfprim_CylinderEdited(texts, kinds, 7, 0); });
        ++n;
    }
    const bool inPlace = undo_GetCurrent()->CountUndo() == before && surfprim_LastMade().size() == 9;
    ClearModel();
    if (!bench::Agree(state, inPlace, "the rebuild did not take the place of the last cylinder"))
        return;
    state.counters["rebuild_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(TypedRebuild)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(argc, argv, MakeWindow, [] {
        editbar_Delete();
        gProgram->Close();
    });
}
