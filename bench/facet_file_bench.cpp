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

#include "bench/mesh_grid.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/fac/facfile.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void WriteVsStl(benchmark::State& state) {
    torvex::test::TempDir dir;
    bench::GridModel model;
    model.list.Append(bench::BigGrid().Mesh());
    FileSpec fac;
    fac.SetPath(dir.file("grid.fac"));
    const OSD_Path stl(dir.file("grid.stl").c_str());
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        benchmark::DoNotOptimize(FAC_Write(fac));
        ours += Seconds(t);
        t = Clock::now();
        benchmark::DoNotOptimize(RWStl::WriteAscii(bench::BigGrid().triangulation, stl));
        theirs += Seconds(t);
    }
    state.counters["triangles"] = static_cast<double>(bench::BigGrid().facets.size());
    state.counters["ratio"] = ours / theirs;
}

void ReadVsStl(benchmark::State& state) {
    torvex::test::TempDir dir;
    bench::GridModel model;
    FileSpec fac;
    fac.SetPath(dir.file("grid.fac"));
    model.list.Append(bench::BigGrid().Mesh());
    FAC_Write(fac);
    model.list.Clear(1);
    const std::string stl = dir.file("grid.stl");
    RWStl::WriteAscii(bench::BigGrid().triangulation, OSD_Path(stl.c_str()));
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
    bench::GridModel model;
    const bench::MeshGrid small(8);
    for (int i = 0; i < 1000; ++i)
        model.list.Append(small.Mesh());
    FileSpec fac;
    fac.SetPath(dir.file("many.fac"));
    int runs = 0;
    bench::FacetAsks() = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FAC_Write(fac));
        ++runs;
    }
    state.counters["asks_per_entity"] = static_cast<double>(bench::FacetAsks()) / (1000.0 * runs);
}

}  // namespace

BENCHMARK(WriteVsStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadVsStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportMany)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
