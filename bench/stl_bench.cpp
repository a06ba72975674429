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

#include "bench/mesh_grid.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/stl/stl_reader.h"
#include "modeling/files/stl/stl_writer.h"
#include "tests/support/temp_dir.h"

namespace {

FileSpec SpecOf(const std::string& path) {
    FileSpec spec;
    spec.SetPath(path);
    return spec;
}

void Read(benchmark::State& state, bool binary) {
    torvex::test::TempDir dir;
    bench::GridModel model;
    const std::string path = dir.file("grid.stl");
    const OSD_Path target(path.c_str());
    if (binary)
        RWStl::WriteBinary(bench::BigGrid().triangulation, target);
    else
        RWStl::WriteAscii(bench::BigGrid().triangulation, target);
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
    bench::GridModel model;
    model.list.Append(bench::BigGrid().Mesh());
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
            benchmark::DoNotOptimize(binary ? RWStl::WriteBinary(bench::BigGrid().triangulation, target)
                                            : RWStl::WriteAscii(bench::BigGrid().triangulation, target));
        });
    };
    ours();
    reference();
    const bool agree = RWStl::ReadFile(spec.FullPath().c_str())->NbTriangles() ==
                       bench::BigGrid().triangulation->NbTriangles();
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
    bench::GridModel model;
    const bench::MeshGrid small(8);
    for (int i = 0; i < 1000; ++i)
        model.list.Append(small.Mesh());
    const FileSpec spec = SpecOf(dir.file("many.stl"));
    int runs = 0;
    bench::FacetAsks() = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(STL_ExportBinary(spec, STL_SCOPE_ALL));
        ++runs;
    }
    state.counters["asks_per_entity"] = static_cast<double>(bench::FacetAsks()) / (1000.0 * runs);
}

}  // namespace

BENCHMARK(ReadBinary)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ReadAscii)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(WriteBinary)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(WriteAscii)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(ExportMany)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
