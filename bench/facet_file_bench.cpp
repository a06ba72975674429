// The facet file against OpenCASCADE's STL text on the same triangles, in one
// loop:
//
//   WriteVsStl   FAC_Write of one mesh of about 1,000,000 triangles against
//                RWStl::WriteAscii of a Poly_Triangulation of the same nodes
//                and triangles. Target: ratio at most 1.5.
//   ReadVsStl    FAC_Read of that file into the model against RWStl::ReadFile
//                of that STL file. Target: ratio at most 2.
//   ExportMany   FAC_Write of 1,000 meshes: the facets of each entity are asked
//                for once ("asks_per_entity", must be 1).
#include <benchmark/benchmark.h>

#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>

#include <chrono>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/fac/facfile.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_asks = 0;

bool MeshFacets(EntData* entity, FacetMeshView* out) {
    ++g_asks;
    const auto* mesh = static_cast<const MeshClass*>(entity);
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return mesh->FacetCount() > 0;
}

// A grid of side n points: 2 (n - 1)^2 triangles, as a mesh and as OpenCASCADE's triangulation.
struct Grid {
    std::vector<DPt3D> points;
    std::vector<MeshFacet> facets;
    Handle(Poly_Triangulation) triangulation;

    explicit Grid(int n) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                points.emplace_back(0.01f * i, 0.01f * j, 0.001f * ((i * j) % 17));
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                const int a = i * n + j, b = a + 1, c = a + n, d = c + 1;
                MeshFacet f;
                f.point0 = a, f.point1 = b, f.point2 = d, f.point3 = -1;
                f.normal0 = f.normal1 = f.normal2 = 0, f.normal3 = -1;
                facets.push_back(f);
                f.point0 = a, f.point1 = d, f.point2 = c;
                facets.push_back(f);
            }
        triangulation =
            new Poly_Triangulation(static_cast<int>(points.size()), static_cast<int>(facets.size()), false);
        for (std::size_t i = 0; i < points.size(); ++i)
            triangulation->SetNode(static_cast<int>(i) + 1, gp_Pnt(points[i].x, points[i].y, points[i].z));
        for (std::size_t i = 0; i < facets.size(); ++i)
            triangulation->SetTriangle(
                static_cast<int>(i) + 1,
                Poly_Triangle(facets[i].point0 + 1, facets[i].point1 + 1, facets[i].point2 + 1));
    }
    MeshClass* Mesh() const {
        auto* mesh = new MeshClass();
        mesh->TakeArrays(std::vector<DPt3D>(points), {DPt3D(0, 0, 1)}, std::vector<MeshFacet>(facets));
        return mesh;
    }
};

// The model list of the run, with the mesh source of the program.
struct Model {
    EntListClass list{EntListOwnership::Owning};
    EntListClass* previous = ModelList;
    FacetMeshSource source = Ent_SetFacetMeshSource(ENT_MESH, MeshFacets);
    Model() { ModelList = &list; }
    ~Model() {
        list.Clear(1);
        ModelList = previous;
        Ent_SetFacetMeshSource(ENT_MESH, source);
    }
};

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const Grid& BigGrid() {
    static const Grid grid(708);  // 999,698 triangles
    return grid;
}

void WriteVsStl(benchmark::State& state) {
    torvex::test::TempDir dir;
    Model model;
    model.list.Append(BigGrid().Mesh());
    FileSpec fac;
    fac.SetPath(dir.file("grid.fac"));
    const OSD_Path stl(dir.file("grid.stl").c_str());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        benchmark::DoNotOptimize(FAC_Write(fac));
        ours += Seconds(t);
        t = Clock::now();
        benchmark::DoNotOptimize(RWStl::WriteAscii(BigGrid().triangulation, stl));
        theirs += Seconds(t);
    }
    state.counters["triangles"] = static_cast<double>(BigGrid().facets.size());
    state.counters["ratio"] = ours / theirs;
}

void ReadVsStl(benchmark::State& state) {
    torvex::test::TempDir dir;
    Model model;
    FileSpec fac;
    fac.SetPath(dir.file("grid.fac"));
    model.list.Append(BigGrid().Mesh());
    FAC_Write(fac);
    model.list.Clear(1);
    const std::string stl = dir.file("grid.stl");
    RWStl::WriteAscii(BigGrid().triangulation, OSD_Path(stl.c_str()));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        benchmark::DoNotOptimize(FAC_Read(fac));
        ours += Seconds(t);
        state.PauseTiming();
        model.list.Clear(1);
        state.ResumeTiming();
        t = Clock::now();
        Handle(Poly_Triangulation) read = RWStl::ReadFile(stl.c_str());
        benchmark::DoNotOptimize(read);
        theirs += Seconds(t);
    }
    state.counters["ratio"] = ours / theirs;
}

void ExportMany(benchmark::State& state) {
    torvex::test::TempDir dir;
    Model model;
    const Grid small(8);
    for (int i = 0; i < 1000; ++i)
        model.list.Append(small.Mesh());
    FileSpec fac;
    fac.SetPath(dir.file("many.fac"));
    int runs = 0;
    g_asks = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FAC_Write(fac));
        ++runs;
    }
    state.counters["asks_per_entity"] = static_cast<double>(g_asks) / (1000.0 * runs);
}

}  // namespace

BENCHMARK(WriteVsStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadVsStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportMany)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
