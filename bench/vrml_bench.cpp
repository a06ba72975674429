// VRML files against OpenCASCADE's VRML writer on the same triangles, and
// COB files against making their mesh from memory, each in one loop:
//
//   WriteVersion2   VRML_Export (VRML 2.0) of a mesh of about 1,000,000
//                   triangles against VrmlAPI_Writer writing a face that
//                   carries the same triangulation as VRML 2.0. Target: ratio
//                   at most 2.
//   ReadCob         COB_ReadBuffer of a polygon object of 499,849 four-cornered
//                   faces against making the same mesh with AddTriOrQuad from
//                   the same points in memory. Target: ratio at most 1.5.
#include <benchmark/benchmark.h>

#include <BRep_Builder.hxx>
#include <TopoDS_Face.hxx>
#include <VrmlAPI_Writer.hxx>

#include <memory>
#include <string>
#include <vector>

#include "bench/mesh_grid.h"
#include "bench/ours_vs_reference.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/cob/cob_reader.h"
#include "modeling/files/vrml/vrml_filter.h"
#include "modeling/files/vrml/vrml_writer.h"
#include "tests/files/cob_bytes.h"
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

// Keeps the one mesh of a read until the next.
class KeptMesh : public CobMeshSink {
  public:
    MeshClass* AddMesh(std::unique_ptr<MeshClass> mesh) override {
        mesh_ = std::move(mesh);
        return mesh_.get();
    }
    int32_t Facets() const { return mesh_ != nullptr ? mesh_->FacetCount() : 0; }
    void Clear() { mesh_.reset(); }

  private:
    std::unique_ptr<MeshClass> mesh_;
};

void ReadCob(benchmark::State& state) {
    constexpr int n = 708;
    std::vector<std::array<float, 3>> points;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.push_back({0.01f * i, 0.01f * j, 0.001f * ((i * j) % 17)});
    std::vector<torvex::test::Face> faces;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const int a = i * n + j;
            faces.push_back({{a, a + 1, a + n + 1, a + n}});
        }
    const std::string file =
        torvex::test::Header() + torvex::test::PolHOf(points, faces, 0, "Grid") + torvex::test::End();
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    KeptMesh sink;
    int32_t made = 0;
    // Each side's mesh is let go of after its time is taken.
    auto ours = [&] {
        const double seconds =
            bench::TimeOf([&] { benchmark::DoNotOptimize(COB_ReadBuffer(data, file.size(), sink)); });
        sink.Clear();
        return seconds;
    };
    auto reference = [&] {
        MeshClass mesh;
        const double seconds = bench::TimeOf([&] {
            for (const torvex::test::Face& f : faces) {
                Pt3D p[4];
                for (int k = 0; k < 4; ++k) {
                    const auto& v = points[static_cast<std::size_t>(f.corners[static_cast<std::size_t>(k)])];
                    p[k] = Pt3D(v[0], v[1], v[2]);
                }
                mesh.AddTriOrQuad(p[0], p[1], p[2], p[3]);
            }
        });
        made = mesh.FacetCount();
        return seconds;
    };
    COB_ReadBuffer(data, file.size(), sink);
    const int32_t read = sink.Facets();
    sink.Clear();
    reference();
    if (!bench::Agree(state, read == made && made == 2 * static_cast<int32_t>(faces.size()),
                      "the facet counts: ours " + std::to_string(read) + ", theirs " + std::to_string(made)))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    bench::ReportRatio(state, totals.ours, totals.reference);
}

}  // namespace

// The read first: the export leaves a heap of a million-triangle grid behind.
BENCHMARK(ReadCob)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(WriteVersion2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
