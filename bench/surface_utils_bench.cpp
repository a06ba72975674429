// The associative holders of the Surface Utils tools against OpenCASCADE on the
// same inputs.
//
// What it shows:
//   TrimResplitVsSplitter  a 100 x 100 sheet trimmed by n parallel lines across it
//                          (n = 1, 8, 32) under a trim holder with its n + 1 pieces;
//                          each iteration moves the first line a little (its edge made
//                          again) and rebuilds the holder: the split, and each piece
//                          given its new face. The reference makes the moved line's edge
//                          with BRepBuilderAPI_MakeEdge and splits the same sheet by the
//                          same edges with BRepAlgoAPI_Splitter. Before timing both must
//                          give n + 1 faces, else the benchmark is skipped. Target: a
//                          ratio within 1.2.
// Further cases of this program live in their own source files beside this one.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Pnt.hxx>

#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

constexpr double kSide = 100.0;

int FaceCount(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

// The line at x across the sheet, from its lower side to its upper one.
std::pair<Pt3D, Pt3D> Across(double x) {
    return {Pt3D(x, 0, 0), Pt3D(x, kSide, 0)};
}

struct TrimScene {
    AppSettingsScope app;
    std::unique_ptr<ASurfClass> sheet = std::make_unique<ASurfClass>();
    std::unique_ptr<ASurfClass> holder = std::make_unique<ASurfClass>();
    std::vector<std::unique_ptr<LineClass>> lines;
    std::vector<std::unique_ptr<ASurfClass>> pieces;
    std::vector<double> at;

    explicit TrimScene(int n) {
        ent_SetLinkPort(link_EntityPort());
        curve_SetKernel(&acis_CurveKernel());
        acis_RegisterAnalyticCurves();
        surfgeom_InstallBuilders();
        double knots[4] = {0, 0, 1, 1};
        Pt3D corners[4] = {{0, 0, 0}, {0, kSide, 0}, {kSide, 0, 0}, {kSide, kSide, 0}};
        double w[4] = {1, 1, 1, 1};
        sheet->SetSubType(ASURF_FREE);
        GEI_MakeSplineFaceFromArrays(1, 0, 2, 4, knots, 1, 0, 2, 4, knots, corners, w, sheet.get(), 0);
        holder->SetSubType(SURF_HOLDER_TRIM);
        link_Add(sheet.get(), holder.get(), LINK_TRIM_SURF, 0, 1);
        for (int i = 0; i < n; ++i) {
            at.push_back(kSide * (i + 1) / (n + 1));
            const auto [a, b] = Across(at.back());
            lines.push_back(std::make_unique<LineClass>(&a, &b));
            link_Add(lines.back().get(), holder.get(), LINK_TRIM_SURF, 0, 1);
        }
        for (int i = 0; i <= n; ++i) {
            pieces.push_back(std::make_unique<ASurfClass>());
            pieces.back()->SetSubType(ASURF_FREE);
            pieces.back()->fields.IntParam2 = i;
            link_Add(holder.get(), pieces.back().get(), LINK_TRIM_SURF, 0, 1);
        }
    }
    ~TrimScene() {
        for (auto& p : pieces)
            link_RemoveAll(p.get(), 0, 0);
        for (auto& l : lines)
            link_RemoveAll(l.get(), 0, 0);
        link_RemoveAll(holder.get(), 0, 0);
        link_RemoveAll(sheet.get(), 0, 0);
        surfgeom_RemoveBuilders();
        acis_UnregisterAnalyticCurves();
        curve_SetKernel(nullptr);
        ent_RemoveLinkPort();
    }

    // The first line moved to x.
    void MoveFirst(double x) {
        const auto [a, b] = Across(x);
        lines[0]->SetPts(0, a.x, a.y, a.z);
        lines[0]->SetPts(1, b.x, b.y, b.z);
        lines[0]->Update();
    }
    int LivePieces() const {
        int n = 0;
        for (const auto& p : pieces)
            n += p->body && p->Flags().hiddenState == 0 ? 1 : 0;
        return n;
    }
};

TopoDS_Shape ReferenceSplit(const TopoDS_Shape& sheet, const std::vector<double>& at) {
    TopTools_ListOfShape arguments, tools;
    arguments.Append(sheet);
    for (double x : at)
        tools.Append(BRepBuilderAPI_MakeEdge(gp_Pnt(x, 0, 0), gp_Pnt(x, kSide, 0)).Edge());
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    splitter.Build();
    return splitter.IsDone() ? splitter.Shape() : TopoDS_Shape();
}

void TrimResplitVsSplitter(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TrimScene scene(n);
    const TopoDS_Shape& sheet = tvk::shapeOf(*scene.sheet->body.body);
    const double step = 0.25 * kSide / (n + 1);
    std::vector<double> at = scene.at;
    bool out = false;
    auto ours = [&] {
        out = !out;
        const double x = scene.at[0] + (out ? step : 0.0);
        return bench::TimeOf([&] {
            scene.MoveFirst(x);
            SURF_BuildTrimPieces(*scene.holder);
        });
    };
    bool refOut = false;
    auto reference = [&] {
        refOut = !refOut;
        at[0] = scene.at[0] + (refOut ? step : 0.0);
        return bench::TimeOf([&] { benchmark::DoNotOptimize(ReferenceSplit(sheet, at)); });
    };
    ours();
    reference();
    const int mine = scene.LivePieces();
    const int theirs = FaceCount(ReferenceSplit(sheet, at));
    if (!bench::Agree(state, mine == n + 1 && theirs == n + 1,
                      "pieces " + std::to_string(mine) + ", reference faces " + std::to_string(theirs)))
        return;
    const bench::Totals t = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, t.ours, t.reference);
    state.SetComplexityN(n);
}
BENCHMARK(TrimResplitVsSplitter)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
