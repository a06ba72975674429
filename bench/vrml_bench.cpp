// VRML files against OpenCASCADE's VRML writer on the same triangles, in one
// loop:
//
//   WriteVersion2   VRML_Export (VRML 2.0) of a mesh of about 1,000,000
//                   triangles against VrmlAPI_Writer writing a face that
//                   carries the same triangulation as VRML 2.0. Target: ratio
//                   at most 2.
#include <benchmark/benchmark.h>

#include <BRep_Builder.hxx>
#include <TopoDS_Face.hxx>
#include <VrmlAPI_Writer.hxx>

#include <string>

#include "bench/mesh_grid.h"
#include "bench/ours_vs_reference.h"
#include "modeling/base/filespecs.h"
#include "modeling/files/vrml/vrml_filter.h"
#include "modeling/files/vrml/vrml_writer.h"
#include "tests/platform/kernel/io/outside_readers.h"
#include "tests/support/temp_dir.h"

namespace {

void WriteVersion2(benchmark::State& state) {
    torvex::test::TempDir dir;
    bench::GridModel model;
    model.list.Append(bench::BigGrid().Mesh());
    FileSpec spec;
    spec.SetPath(dir.file("ours.wrl"));
    kelVRMLFilterC filter(nullptr, 0, nullptr, "*.WRL");
    filter.ExportFormat = 0;
    TopoDS_Face face;
    BRep_Builder().MakeFace(face, bench::BigGrid().triangulation);
    const std::string theirs = dir.file("theirs.wrl");
    VrmlAPI_Writer writer;
    auto ours = [&] {
        return bench::TimeOf([&] { benchmark::DoNotOptimize(VRML_Export(spec, VRML_SCOPE_ALL, filter)); });
    };
    auto reference = [&] {
        return bench::TimeOf([&] { benchmark::DoNotOptimize(writer.Write(face, theirs.c_str(), 2)); });
    };
    ours();
    reference();
    const torvex::outside::VrmlScene read = torvex::outside::ReadVrml(spec.FullPath());
    const torvex::outside::VrmlScene reference2 = torvex::outside::ReadVrml(theirs);
    const bool agree = read.read && reference2.read && read.triangles == reference2.triangles &&
                       read.triangles == bench::BigGrid().triangulation->NbTriangles();
    if (!bench::Agree(state, agree,
                      "the triangle counts: ours " + std::to_string(read.triangles) + ", theirs " +
                          std::to_string(reference2.triangles)))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

}  // namespace

BENCHMARK(WriteVersion2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
