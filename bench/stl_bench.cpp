// STL files against OpenCASCADE's STL translator used raw, on the same
// triangles, in one loop:
//
//   ReadBinary   STL_Import of a binary file of about 1,000,000 facets into one
//                mesh against RWStl::ReadFile of that file. Target: ratio at
//                most 1.3.
//   ReadAscii    the same for the ASCII file. Target: ratio at most 1.5.
//   WriteBinary  STL_ExportBinary of the mesh against RWStl::WriteBinary of its
//                triangulation. Target: ratio at most 1.3.
//   WriteAscii   the same with STL_ExportAscii and RWStl::WriteAscii. Target:
//                ratio at most 1.3.
//   ExportMany   STL_ExportBinary of 1,000 meshes: the facets of each entity are
//                asked for once ("asks_per_entity", must be 1).
#include <benchmark/benchmark.h>

#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>

#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_writer.h"
#include "tests/support/temp_dir.h"

namespace {

int g_asks = 0;

bool MeshFacets(EntData* entity, FacetMeshView* out) {
    ++g_asks;
    const auto* mesh = static_cast<const MeshClass*>(entity);
    *out = {mesh->VertexCount(),     mesh->NormalCount(),    mesh->FacetCount(),
            mesh->Vertices().data(), mesh->Normals().data(), mesh->Facets().data()};
    return mesh->FacetCount() > 0;
}

// A wavy grid of side n points: 2 (n - 1)^2 triangles, as a mesh and as
// OpenCASCADE's triangulation.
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
        mesh->Flags().shown = 1;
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

const Grid& BigGrid() {
    static const Grid grid(708);  // 999,698 triangles
    return grid;
}

FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    spec.SetPath(path);
    return spec;
}

void Read(benchmark::State& state, bool binary) {
    torvex::test::TempDir dir;
    Model model;
    const std::string path = dir.file("grid.stl");
    const OSD_Path target(path.c_str());
    if (binary)
        RWStl::WriteBinary(BigGrid().triangulation, target);
    else
        RWStl::WriteAscii(BigGrid().triangulation, target);
    const FileSpec spec = SpecOf(path);
    auto ours = [&] {
        const double seconds = bench::TimeOf([&] { benchmark::DoNotOptimize(STL_Import(spec, nullptr)); });
        model.list.Clear(1);
        return seconds;
    };
    auto reference = [&] {
        return bench::TimeOf([&] { benchmark::DoNotOptimize(RWStl::ReadFile(path.c_str())); });
    };
    STL_Import(spec, nullptr);
    const auto* mesh = static_cast<const MeshClass*>(model.list.TailEntity());
    const bool agree = mesh != nullptr && model.list.Count() == 1 &&
                       mesh->FacetCount() == RWStl::ReadFile(path.c_str())->NbTriangles();
    model.list.Clear(1);
    if (!bench::Agree(state, agree, "the triangle counts"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

void Write(benchmark::State& state, bool binary) {
    torvex::test::TempDir dir;
    Model model;
    model.list.Append(BigGrid().Mesh());
    const FileSpec spec = SpecOf(dir.file("ours.stl"));
    const OSD_Path target(dir.file("theirs.stl").c_str());
    auto ours = [&] {
        return bench::TimeOf([&] {
            benchmark::DoNotOptimize(binary ? STL_ExportBinary(spec, STL_SCOPE_ALL)
                                            : STL_ExportAscii(spec, STL_SCOPE_ALL));
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            benchmark::DoNotOptimize(binary ? RWStl::WriteBinary(BigGrid().triangulation, target)
                                            : RWStl::WriteAscii(BigGrid().triangulation, target));
        });
    };
    ours();
    reference();
    const bool agree =
        RWStl::ReadFile(spec.FullPath().c_str())->NbTriangles() == BigGrid().triangulation->NbTriangles();
    if (!bench::Agree(state, agree, "the triangle counts"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

void ReadBinary(benchmark::State& state) {
    Read(state, true);
}
void ReadAscii(benchmark::State& state) {
    Read(state, false);
}
void WriteBinary(benchmark::State& state) {
    Write(state, true);
}
void WriteAscii(benchmark::State& state) {
    Write(state, false);
}

void ExportMany(benchmark::State& state) {
    torvex::test::TempDir dir;
    Model model;
    const Grid small(8);
    for (int i = 0; i < 1000; ++i)
        model.list.Append(small.Mesh());
    const FileSpec spec = SpecOf(dir.file("many.stl"));
    int runs = 0;
    g_asks = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(STL_ExportBinary(spec, STL_SCOPE_ALL));
        ++runs;
    }
    state.counters["asks_per_entity"] = static_cast<double>(g_asks) / (1000.0 * runs);
}

}  // namespace

BENCHMARK(ReadBinary)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ReadAscii)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(WriteBinary)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(WriteAscii)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ExportMany)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
