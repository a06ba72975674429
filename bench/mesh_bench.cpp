// Meshes: building, smoothing, saving and opening.
//
//   AddTriOrQuadVsVectors  1,000,000 triangles (500,000 quadrilaterals of a wavy
//                          sheet) through MeshClass::AddTriOrQuad against filling
//                          plain std::vectors with the same floats (vertices, one
//                          normal per corner, eight indices per facet), in turn in
//                          one loop (target ratio 1.5 or less); before timing, both
//                          must hold the same floats
//   SmoothNormals          MeshClass::SmoothNormals of sheets of 12,500 to 100,000
//                          facets, one vertex per corner; the facet count is the
//                          complexity argument (target: near linear)
//   SaveOpen/mesh          a document of that 1,000,000-triangle mesh, saved and
//                          opened in the binary encoding; bytes of the file per second
//   SaveOpen/lines         the document benchmark's model (1,000,000 line-like
//                          entities) in the same run, as the reference rate (target:
//                          the mesh at that rate or better)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_doc.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/files/test_line.h"

namespace {

using bench::Clock;
using bench::ReportRatio;
using bench::Seconds;

// The corners of a wavy sheet of n x n quadrilaterals, row by row.
Pt3D SheetPoint(int i, int j) {
    return Pt3D(i, j, 0.25 * std::sin(0.3 * i) * std::cos(0.2 * j));
}

void BuildSheet(MeshClass& mesh, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            mesh.AddTriOrQuad(SheetPoint(i, j), SheetPoint(i + 1, j), SheetPoint(i + 1, j + 1),
                              SheetPoint(i, j + 1));
}

// The same floats the mesh stores, pushed into plain vectors.
struct PlainMesh {
    std::vector<float> vertices, normals;
    std::vector<int32_t> indices;
    void Triangle(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
        const auto base = static_cast<int32_t>(vertices.size() / 3);
        Pt3D n = (b - a) ^ (c - a);
        n.Normalize();
        for (const Pt3D* p : {&a, &b, &c}) {
            vertices.insert(vertices.end(),
                            {static_cast<float>(p->x), static_cast<float>(p->y), static_cast<float>(p->z)});
            normals.insert(normals.end(),
                           {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, -1, base, base + 1, base + 2, -1, 0});
    }
};

constexpr int kSheet = 707;  // 707^2 quadrilaterals: 999,698 triangles

void BuildPlain(PlainMesh& plain) {
    for (int i = 0; i < kSheet; ++i) {
        for (int j = 0; j < kSheet; ++j) {
            plain.Triangle(SheetPoint(i, j), SheetPoint(i + 1, j), SheetPoint(i + 1, j + 1));
            plain.Triangle(SheetPoint(i + 1, j + 1), SheetPoint(i, j + 1), SheetPoint(i, j));
        }
    }
}

// What both sides produce: the sheet's triangles, three corners of floats and
// a normal per corner each, and a record of indices per triangle. Before
// timing, the mesh's vertices must be the plain vectors' floats, its normals
// theirs within 1e-6, and the triangle counts equal.
bool SameTriangles(benchmark::State& state) {
    MeshClass mesh;
    BuildSheet(mesh, kSheet);
    PlainMesh plain;
    BuildPlain(plain);
    const std::vector<DPt3D>& v = mesh.Vertices();
    const std::vector<DPt3D>& n = mesh.Normals();
    bool same = static_cast<std::size_t>(mesh.FacetCount()) * 9 == plain.vertices.size() &&
                v.size() * 3 == plain.vertices.size() && n.size() * 3 == plain.normals.size();
    for (std::size_t i = 0; same && i < v.size(); ++i)
        same = v[i].x == plain.vertices[i * 3] && v[i].y == plain.vertices[i * 3 + 1] &&
               v[i].z == plain.vertices[i * 3 + 2] && std::abs(n[i].x - plain.normals[i * 3]) <= 1e-6f &&
               std::abs(n[i].y - plain.normals[i * 3 + 1]) <= 1e-6f &&
               std::abs(n[i].z - plain.normals[i * 3 + 2]) <= 1e-6f;
    return bench::Agree(state, same, "the triangles' floats differ");
}

void AddTriOrQuadVsVectors(benchmark::State& state) {
    if (!SameTriangles(state))
        return;
    int64_t triangles = 0;
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            return bench::TimeOf([&] {
                MeshClass mesh;
                BuildSheet(mesh, kSheet);
                triangles = mesh.FacetCount();
                benchmark::DoNotOptimize(mesh.Facets().data());
            });
        },
        [&] {
            return bench::TimeOf([&] {
                PlainMesh plain;
                BuildPlain(plain);
                benchmark::DoNotOptimize(plain.indices.data());
            });
        });
    state.counters["triangles"] = static_cast<double>(triangles);
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(AddTriOrQuadVsVectors)->Unit(benchmark::kMillisecond)->Iterations(4);

void SmoothNormals(benchmark::State& state) {
    const int facets = static_cast<int>(state.range(0));
    const int n = static_cast<int>(std::lround(std::sqrt(facets / 2.0)));
    MeshClass sheet;
    BuildSheet(sheet, n);
    for (auto _ : state) {
        state.PauseTiming();
        MeshClass mesh;
        mesh.TakeArrays(std::vector<DPt3D>(sheet.Vertices()), std::vector<DPt3D>(sheet.Normals()),
                        std::vector<MeshFacet>(sheet.Facets()));
        state.ResumeTiming();
        mesh.SmoothNormals(0, 20);
        benchmark::DoNotOptimize(mesh.Normals().data());
    }
    state.counters["facets"] = sheet.FacetCount();
    state.SetComplexityN(sheet.FacetCount());
}
BENCHMARK(SmoothNormals)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void SaveOpen(benchmark::State& state, bool mesh) {
    AppSettingsScope app;
    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<torvex::test::TestLine>(); }, {}});
    mesh_RegisterDocumentKind();
    auto document = std::make_unique<DocModel>();
    DOC_BindDocument(document.get());
    if (mesh) {
        auto* m = new MeshClass();
        BuildSheet(*m, kSheet);
        document->model->Append(m);
    } else {
        for (int i = 0; i < 1000000; ++i) {
            auto* line = new torvex::test::TestLine();
            const Pt3D pts[2] = {{double(i), 0.5, 0}, {i + 1.0, 2.25, 1}};
            line->AssignPts(pts, 2);
            document->model->Append(line);
        }
    }
    FileSpec spec;
    spec.SetPath(bench::TempPath("mesh_bench", ".tx"));
    double save = 0.0, open = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (DOC_SaveNative(spec, FILETYPE_NATIVE, DOC_SAVE_AS) != 1)
            state.SkipWithError("save failed");
        save += Seconds(start);
        start = Clock::now();
        if (DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN) != 1)
            state.SkipWithError("open failed");
        open += Seconds(start);
    }
    const double bytes = static_cast<double>(std::filesystem::file_size(spec.FullPath()));
    std::remove(spec.FullPath().c_str());
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["save_MB_per_s"] = bytes * state.iterations() / save / 1e6;
    state.counters["open_MB_per_s"] = bytes * state.iterations() / open / 1e6;
    DOC_BindDocument(nullptr);
    DOC_ResetEntityKinds();
}
BENCHMARK_CAPTURE(SaveOpen, mesh, true)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(SaveOpen, lines, false)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
