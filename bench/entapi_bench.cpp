// The importer functions against building the same entities directly.
//
//   Lines/<n>     n lines (100,000 and 1,000,000) made with entapi_CreateLine,
//                 collected with entapi_AddToEntityList and handed over with
//                 entapi_AddEntitiesToModel, against making the same lines and
//                 appending them to ModelList directly, in turn in one loop
//                 (target ratio 1.3 or less); ns_per_line for both counts shows
//                 the hand-over linear (no duplicate scan per add)
//   LinesOurs, LinesRef  the two sides of Lines/1000000 each on its own, the
//                 ratio of their times the one without the other's frees
//   PolygonMesh   entapi_CreatePolygonMesh on a 1,000 x 1,000 grid, against a
//                 mesh given the same points and a face array filled directly
//                 (target ratio 1.5 or less); before timing both must hold the
//                 same faces
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/math/lines.h"

namespace {

using bench::Clock;
using bench::ReportRatio;
using bench::Seconds;

Pt3D End(int i) {
    return Pt3D(i % 1000, i / 1000, 1.0);
}

// The lines of the previous turn were just freed: glibc merges its fast bins
// at the first larger request, which would fall into whichever side asks
// first. Both sides start from a merged heap.
void SettleHeap() {
    void* block = std::malloc(4096);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// Ours: through the importer functions into a fresh model list.
double ImportLines(int n, EntListClass& model) {
    ModelList = &model;
    SettleHeap();
    const Clock::time_point start = Clock::now();
    kelList* list = nullptr;
    entapi_NewEntityList(nullptr, &list);
    const Pt3D origin(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const Pt3D end = End(i);
        EntData* line = nullptr;
        entapi_CreateLine(nullptr, &origin, &end, &line);
        entapi_AddToEntityList(nullptr, list, line);
    }
    entapi_AddEntitiesToModel(nullptr, &list, 0, 0);
    delete list;
    const double seconds = Seconds(start);
    ModelList = nullptr;
    return seconds;
}

// The reference: the same lines appended to the model list directly.
double AppendLines(int n, EntListClass& model) {
    SettleHeap();
    const Clock::time_point start = Clock::now();
    const Pt3D origin(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const Pt3D end = End(i);
        model.Append(new LineClass(&origin, &end));
    }
    return Seconds(start);
}

void Lines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    {
        EntListClass a(EntListOwnership::Owning), b(EntListOwnership::Owning);
        ImportLines(1000, a);
        AppendLines(1000, b);
        if (!bench::Agree(state, a.Count() == b.Count(), "the line counts"))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            EntListClass model(EntListOwnership::Owning);
            return ImportLines(n, model);
        },
        [&] {
            EntListClass model(EntListOwnership::Owning);
            return AppendLines(n, model);
        });
    const double iterations = static_cast<double>(state.iterations());
    ReportRatio(state, t.ours / iterations, t.reference / iterations);
    state.counters["ours_ns_per_line"] = 1e9 * t.ours / iterations / n;
    state.counters["ref_ns_per_line"] = 1e9 * t.reference / iterations / n;
}
BENCHMARK(Lines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(8);

// The same two sides, each on its own: no side pays for freeing the other's
// million lines.
void LinesOurs(benchmark::State& state) {
    for (auto _ : state) {
        EntListClass model(EntListOwnership::Owning);
        state.SetIterationTime(ImportLines(1000000, model));
    }
}
BENCHMARK(LinesOurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
void LinesRef(benchmark::State& state) {
    for (auto _ : state) {
        EntListClass model(EntListOwnership::Owning);
        state.SetIterationTime(AppendLines(1000000, model));
    }
}
BENCHMARK(LinesRef)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

constexpr int kGrid = 1000;

std::vector<Pt3D> GridPoints() {
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(kGrid) * kGrid);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            points.emplace_back(j, i, 0.25 * std::sin(0.01 * i) * std::cos(0.02 * j));
    return points;
}

// The reference: the mesh given the points and a face array filled directly.
std::unique_ptr<MeshClass> DirectMesh(const std::vector<Pt3D>& points) {
    auto mesh = std::make_unique<MeshClass>();
    const int32_t count = static_cast<int32_t>(points.size());
    mesh->AssignPts(points.data(), count);
    std::vector<DPt3D> floats(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        floats[i] = DPt3D(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                          static_cast<float>(points[i].z));
    Pt3D normal;
    Pt3D_TriangleNormal(&normal, points[0], points[1], points[kGrid]);
    std::vector<MeshFacet> facets;
    facets.reserve(static_cast<size_t>(kGrid - 1) * (kGrid - 1));
    for (int r = 0; r < kGrid - 1; ++r)
        for (int c = 0; c < kGrid - 1; ++c) {
            MeshFacet f;
            f.point0 = r * kGrid + c;
            f.point1 = r * kGrid + c + 1;
            f.point2 = (r + 1) * kGrid + c + 1;
            f.point3 = (r + 1) * kGrid + c;
            f.normal0 = f.normal1 = f.normal2 = f.normal3 = 0;
            facets.push_back(f);
        }
    const DPt3D n(static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z));
    mesh->TakeArrays(std::move(floats), std::vector<DPt3D>{n}, std::move(facets));
    mesh->Update();
    return mesh;
}

std::unique_ptr<EntData> ImportedMesh(const std::vector<Pt3D>& points) {
    EntData* mesh = nullptr;
    entapi_CreatePolygonMesh(nullptr, points.data(), static_cast<int32_t>(points.size()), kGrid, kGrid, 0, 0,
                             &mesh);
    return std::unique_ptr<EntData>(mesh);
}

bool SameFaces(const MeshClass& a, const MeshClass& b) {
    if (a.FacetCount() != b.FacetCount() || a.VertexCount() != b.VertexCount())
        return false;
    for (int32_t i = 0; i < a.FacetCount(); ++i) {
        const MeshFacet& x = a.Facets()[static_cast<size_t>(i)];
        const MeshFacet& y = b.Facets()[static_cast<size_t>(i)];
        if (x.point0 != y.point0 || x.point1 != y.point1 || x.point2 != y.point2 || x.point3 != y.point3)
            return false;
    }
    return true;
}

void PolygonMesh(benchmark::State& state) {
    const std::vector<Pt3D> points = GridPoints();
    {
        std::unique_ptr<EntData> ours = ImportedMesh(points);
        std::unique_ptr<MeshClass> reference = DirectMesh(points);
        auto* mesh = dynamic_cast<MeshClass*>(ours.get());
        if (!bench::Agree(state, mesh != nullptr && SameFaces(*mesh, *reference), "the faces"))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const Clock::time_point start = Clock::now();
            std::unique_ptr<EntData> mesh = ImportedMesh(points);
            const double seconds = Seconds(start);
            benchmark::DoNotOptimize(mesh.get());
            return seconds;
        },
        [&] {
            const Clock::time_point start = Clock::now();
            std::unique_ptr<MeshClass> mesh = DirectMesh(points);
            const double seconds = Seconds(start);
            benchmark::DoNotOptimize(mesh.get());
            return seconds;
        });
    const double iterations = static_cast<double>(state.iterations());
    ReportRatio(state, t.ours / iterations, t.reference / iterations);
    state.counters["faces"] = static_cast<double>(kGrid - 1) * (kGrid - 1);
}
BENCHMARK(PolygonMesh)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    // The heap of a bulk import, the same for both sides: no trimming back to
    // the system between turns, and lists kept on the heap rather than mapped.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
