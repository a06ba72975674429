// The Surface Local work against OpenCASCADE used raw, ours and the reference in
// one loop on the same inputs, the ratio reported as "ratio":
//   TrimRoundTrip/n    n faces of a 150 x 150 patch trimmed by a loop of 100 lines,
//                      through the IGES round trip, against the same face built
//                      directly (BRepBuilderAPI_MakeFace on the surface, an edge per
//                      line on its parameter curve, ShapeFix_Face); n = 1 and 500
//                      with the complexity fitted (target: within 3x, linear in n)
//   GridImport         a 200 x 200 grid file imported, against
//                      GeomAPI_PointsToBSplineSurface on the same points (1.2x)
//   AddKnot            knot lines through the middle of a 50 x 50 face (the entity
//                      copy made before the clock starts), against InsertUKnot and
//                      InsertVKnot and the face rebuilt (1.2x)
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/acis/surfaces/surface_local.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/grid_file.h"
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"
#include "platform/kernel/bodies/body_occt.h"

namespace {

using Clock = std::chrono::steady_clock;

double Height(double x, double y) {
    return 0.3 * std::sin(0.05 * x) * std::cos(0.04 * y);
}

// A cubic 150 x 150 net over [0, 100]^2, knots 0 .. 1, as a record (v fastest).
struct Net {
    explicit Net(int n) : count(n) {
        TrimData::Clear(&record);
        record.countU = record.countV = n;
        record.degreeU = record.degreeV = 3;
        record.dimension = 3;
        for (int i = 0; i < n + 4; ++i)
            knots.push_back(i < 4 ? 0.0 : i >= n ? 1.0 : static_cast<double>(i - 3) / (n - 3));
        record.knotCountU = record.knotCountV = static_cast<int32_t>(knots.size());
        record.knotsU = record.knotsV = knots.data();
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = 100.0 * i / (n - 1), y = 100.0 * j / (n - 1);
                points.emplace_back(x, y, Height(x, y));
                weights.push_back(1.0);
            }
        record.points = points.data();
        record.weights = weights.data();
    }
    int count;
    TrimData record;
    std::vector<double> knots, weights;
    std::vector<Pt3D> points;
};

// A polygon of 100 corners round the middle of the parameter square.
std::vector<Pt3D> Polygon() {
    std::vector<Pt3D> out;
    for (int k = 0; k < 100; ++k) {
        const double a = 2.0 * M_PI * k / 100;
        out.emplace_back(0.5 + 0.35 * std::cos(a), 0.5 + 0.35 * std::sin(a), 0.0);
    }
    return out;
}

struct Scene {
    Scene() {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
    }
    ~Scene() {
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
    }
    CurveKernelScope kernel{&acis_CurveKernel()};
};

// Ours: the loop's parameter-space and model-space lines, then the round trip.
double OursTrimmed(Net& net, const std::vector<Pt3D>& polygon, const ASurfClass& source) {
    const auto start = Clock::now();
    std::vector<std::unique_ptr<EntData>> owned;
    kelList param, model;
    Pt3D closest;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Pt3D& a = polygon[k];
        const Pt3D& b = polygon[(k + 1) % polygon.size()];
        owned.emplace_back(new LineClass(&a, &b));
        param.Add(owned.back().get());
        const Pt3D ma(100 * a.x, 100 * a.y, Height(100 * a.x, 100 * a.y));
        const Pt3D mb(100 * b.x, 100 * b.y, Height(100 * b.x, 100 * b.y));
        owned.emplace_back(new LineClass(&ma, &mb));
        model.Add(owned.back().get());
    }
    EntData* made = nullptr;
    TRIMIGES_MakeTrimmedSurface(&net.record, &param, &model, &made, 1);
    delete made;
    (void)source;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The reference: the face built on the surface from edges on their parameter lines.
double ReferenceTrimmed(const Handle(Geom_BSplineSurface) & surface, const std::vector<Pt3D>& polygon) {
    const auto start = Clock::now();
    BRepBuilderAPI_MakeWire wire;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const Pt3D& a = polygon[k];
        const Pt3D& b = polygon[(k + 1) % polygon.size()];
        const gp_Pnt2d pa(a.x, a.y), pb(b.x, b.y);
        Handle(Geom2d_Line) line = new Geom2d_Line(pa, gp_Dir2d(gp_Vec2d(pa, pb)));
        wire.Add(BRepBuilderAPI_MakeEdge(line, surface, 0.0, pa.Distance(pb)).Edge());
    }
    TopoDS_Wire w = wire.Wire();
    BRepLib::BuildCurves3d(w);
    BRepBuilderAPI_MakeFace face(surface, w, true);
    ShapeFix_Face fix(face.Face());
    fix.Perform();
    benchmark::DoNotOptimize(fix.Face());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Handle(Geom_BSplineSurface) SurfaceOf(const ASurfClass& s) {
    const KernelObject body = GEI_GetBody(&s);
    return Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(tvk::faceAt(*body.body, 0)));
}

void BM_TrimRoundTrip(benchmark::State& state) {
    Scene scene;
    Net net(150);
    ASurfClass source;
    GEI_MakeSplineFace(&net.record, &source);
    const Handle(Geom_BSplineSurface) surface = SurfaceOf(source);
    const std::vector<Pt3D> polygon = Polygon();
    const int faces = static_cast<int>(state.range(0));
    double ours = 0, reference = 0;
    for (auto _ : state) {
        for (int f = 0; f < faces; ++f) {
            ours += OursTrimmed(net, polygon, source);
            reference += ReferenceTrimmed(surface, polygon);
        }
    }
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
    state.SetComplexityN(faces);
}
BENCHMARK(BM_TrimRoundTrip)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity();

void BM_GridImport(benchmark::State& state) {
    Scene scene;
    const int n = 200;
    const std::string path =
        (std::filesystem::temp_directory_path() / "surface_local_bench_grid.dat").string();
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fprintf(f, "%d %d\n", n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                std::fprintf(f, "%d %d %.9f\n", i, j, Height(i, j));
        std::fclose(f);
    }
    EntListClass model;
    EntListClass* saved = ModelList;
    ModelList = &model;
    double ours = 0, reference = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        GRID_ImportFile(FileSpec(path.c_str()));
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        model.Clear(0);
        start = Clock::now();
        TColgp_Array2OfPnt points(1, n, 1, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                points.SetValue(i + 1, j + 1, gp_Pnt(i, j, Height(i, j)));
        GeomAPI_PointsToBSplineSurface fit;
        fit.Init(points, 3, 8, GeomAbs_C2, GRID_FIT_TOLERANCE);
        benchmark::DoNotOptimize(BRepBuilderAPI_MakeFace(fit.Surface(), 1e-7).Face());
        reference += std::chrono::duration<double>(Clock::now() - start).count();
    }
    ModelList = saved;
    std::remove(path.c_str());
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(BM_GridImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddKnot(benchmark::State& state) {
    Scene scene;
    Net net(50);
    ASurfClass source;
    GEI_MakeSplineFace(&net.record, &source);
    const Handle(Geom_BSplineSurface) surface = SurfaceOf(source);
    double ours = 0, reference = 0;
    for (auto _ : state) {
        // The entity copy the tool refines is made first; the knot lines and the
        // face rebuilt are what is timed, as on the reference side.
        ASurfClass copy;
        GEI_CopyBodyTo(&source, &copy, false);
        auto start = Clock::now();
        GEI_SplitDomainAt(&copy, 0, 0.5003, 0.5003);
        ours += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        Handle(Geom_BSplineSurface) refined = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
        refined->InsertUKnot(0.5003, 1, 1e-9);
        refined->InsertVKnot(0.5003, 1, 1e-9);
        benchmark::DoNotOptimize(BRepBuilderAPI_MakeFace(refined, 1e-7).Face());
        reference += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(BM_AddKnot)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
