// Face lists: building, counting and the document record.
//
//   BuildByIdVsByPosition  a list of 2,000 faces and 200,000 facets (each face a
//                          grid of 10 x 5 cells, two triangles a cell, one normal
//                          per point) built through the by-id calls as the facet
//                          mesh manager makes them (AddFace, AddVertex, AddNormal,
//                          AddFacet with the face's id), against the same build by
//                          position (AddFaceRecord, FaceAt, then the face's own
//                          appends), in turn in one loop (target ratio 1.2 or less);
//                          before timing both must hold the same facets
//   CountFacets            Ent_CountFacets of a solid holding such lists of 500 to
//                          8,000 faces; the face count is the complexity argument
//                          (target: linear)
//   RecordVsArrayStream    the list written and read back as its "FaceListClass"
//                          record in the binary encoding, against facet_WriteArrays
//                          plus facet_ReadArrays of its merged arrays (the same
//                          points, normals and facets) in the same run (target
//                          ratio 1.5 or less); before timing, what each reads back
//                          must be what was written
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/holder.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/mesh/facet_stream.h"

namespace {

using bench::ReportRatio;

constexpr int kFaces = 2000;
constexpr int kColumns = 10, kRows = 5;  // cells of a face: 100 triangles, 66 points
constexpr int kPoints = (kColumns + 1) * (kRows + 1);
constexpr int kTriangles = 2 * kColumns * kRows;

// The face ids a kernel hands out: unique, not in order of the faces.
int32_t FaceId(int face) {
    return 1000 + (face * 7919) % 100003;
}

DPt3D GridPoint(int face, int i, int j) {
    return DPt3D(static_cast<float>(i), static_cast<float>(j), static_cast<float>(face) * 0.01f);
}

// The point index of grid corner (i, j) and the triangles of cell (i, j).
int32_t Corner(int i, int j) {
    return j * (kColumns + 1) + i;
}
template <typename Add>
void ForEachTriangle(Add add) {
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            add(Corner(i, j), Corner(i + 1, j), Corner(i + 1, j + 1));
            add(Corner(i + 1, j + 1), Corner(i, j + 1), Corner(i, j));
        }
    }
}

// As the facet mesh manager stores a face: its counts announced, every node's
// point and normal, every polygon, all by the face's id.
void BuildById(FaceListClass& list, int faces) {
    const DPt3D up(0, 0, 1);
    for (int f = 0; f < faces; ++f) {
        const int32_t id = FaceId(f);
        list.AddFace(id, kPoints, kPoints, kTriangles);
        for (int j = 0; j <= kRows; ++j) {
            for (int i = 0; i <= kColumns; ++i) {
                const DPt3D p = GridPoint(f, i, j);
                list.AddVertex(id, &p);
                list.AddNormal(id, &up);
            }
        }
        ForEachTriangle(
            [&](int32_t a, int32_t b, int32_t c) { list.AddFacet(id, a, b, c, -1, a, b, c, -1); });
    }
}

// The same faces by position: a record per face, then the face's own appends.
void BuildByPosition(FaceListClass& list, int faces) {
    const DPt3D up(0, 0, 1);
    for (int f = 0; f < faces; ++f) {
        const int32_t id = FaceId(f);
        PerFaceInfo* face = list.FaceAt(list.AddFaceRecord(id, kPoints, kPoints, kTriangles));
        for (int j = 0; j <= kRows; ++j) {
            for (int i = 0; i <= kColumns; ++i) {
                face->AddVertex(GridPoint(f, i, j));
                face->AddNormal(up);
            }
        }
        ForEachTriangle([&](int32_t a, int32_t b, int32_t c) {
            face->AddFacet(FacetRec{a, b, c, -1, a, b, c, -1, id});
        });
    }
}

bool SameFacets(const FaceListClass& a, const FaceListClass& b) {
    if (a.GetCount() != b.GetCount())
        return false;
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        if (a.GetFaceId(i) != b.GetFaceId(i) || a.GetVertexCountAt(i) != b.GetVertexCountAt(i) ||
            a.GetFacetCountAt(i) != b.GetFacetCountAt(i) || a.GetNormalCountAt(i) != b.GetNormalCountAt(i))
            return false;
        for (int32_t k = 0; k < a.GetFacetCountAt(i); ++k) {
            const FacetRec& x = a.GetFacetsAt(i)[k];
            const FacetRec& y = b.GetFacetsAt(i)[k];
            if (x.point0 != y.point0 || x.point2 != y.point2 || x.normal1 != y.normal1 ||
                x.faceId != y.faceId)
                return false;
        }
        for (int32_t k = 0; k < a.GetVertexCountAt(i); ++k)
            if (a.GetVerticesAt(i)[k].z != b.GetVerticesAt(i)[k].z)
                return false;
    }
    return true;
}

void BuildByIdVsByPosition(benchmark::State& state) {
    {
        FaceListClass byId, byPosition;
        BuildById(byId, kFaces);
        BuildByPosition(byPosition, kFaces);
        if (!bench::Agree(state, SameFacets(byId, byPosition), "the two builds hold other facets"))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            auto list = std::make_unique<FaceListClass>();
            const double s = bench::TimeOf([&] { BuildById(*list, kFaces); });
            benchmark::DoNotOptimize(list->GetFacetsAt(kFaces - 1));
            return s;
        },
        [&] {
            auto list = std::make_unique<FaceListClass>();
            const double s = bench::TimeOf([&] { BuildByPosition(*list, kFaces); });
            benchmark::DoNotOptimize(list->GetFacetsAt(kFaces - 1));
            return s;
        });
    state.counters["faces"] = kFaces;
    state.counters["facets"] = kFaces * kTriangles;
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(BuildByIdVsByPosition)->Unit(benchmark::kMillisecond)->Iterations(20);

// A solid as the facet access sees one: a face list and nothing else.
class ListSolid : public EntData, public KernelBodyHolder {
  public:
    ListSolid() { SetType(ENT_SOLID); }
    KernelObject& KernelField() override { return object; }
    FaceListClass* FacetList(bool) override { return &faces; }

    KernelObject object;
    FaceListClass faces;
};

void CountFacets(benchmark::State& state) {
    const int faces = static_cast<int>(state.range(0));
    ListSolid solid;
    BuildByPosition(solid.faces, faces);
    int32_t points = 0, facets = 0;
    for (auto _ : state) {
        Ent_CountFacets(&solid, &points, &facets);
        benchmark::DoNotOptimize(points);
        benchmark::DoNotOptimize(facets);
    }
    if (facets != faces * kTriangles || points != faces * kPoints)
        state.SkipWithError("the counts are not the list's");
    state.counters["faces"] = faces;
    state.SetComplexityN(faces);
}
BENCHMARK(CountFacets)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity(benchmark::oN);

// The list's merged arrays, copied out as the array stream writes them.
struct Arrays {
    std::vector<DPt3D> points, normals;
    std::vector<FacetRec> facets;
};
Arrays MergedArrays(FaceListClass& list) {
    int32_t np = 0, nf = 0, nn = 0;
    const DPt3D* p = nullptr;
    const DPt3D* n = nullptr;
    const FacetRec* f = nullptr;
    list.GetFacetMesh(&np, &nf, &nn, &p, &n, &f);
    return {{p, p + np}, {n, n + nn}, {f, f + nf}};
}

// Times a write of the file, then a read of it, in the binary encoding.
template <typename Write, typename Read>
double WriteThenRead(const std::string& path, Write write, Read read) {
    return bench::TimeOf([&] {
        FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
        write(out);
        FIO_Close(out, FIO_MODE_BINARY);
        FILE* in = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
        read(in);
        FIO_Close(in, FIO_MODE_BINARY);
    });
}

void RecordVsArrayStream(benchmark::State& state) {
    FaceListClass list;
    BuildByPosition(list, kFaces);
    const Arrays arrays = MergedArrays(list);
    const auto np = static_cast<int32_t>(arrays.points.size());
    const auto nn = static_cast<int32_t>(arrays.normals.size());
    const auto nf = static_cast<int32_t>(arrays.facets.size());
    const std::string recordPath = bench::TempPath("facelist_bench", ".record");
    const std::string arraysPath = bench::TempPath("facelist_bench", ".arrays");

    auto writeRecord = [&](FILE* out) { list.Write(out, FIO_MODE_BINARY); };
    auto writeArrays = [&](FILE* out) {
        facet_WriteArrays(out, FIO_MODE_BINARY, arrays.points, arrays.normals, arrays.facets);
    };
    {
        FaceListClass read;
        Arrays back;
        WriteThenRead(recordPath, writeRecord, [&](FILE* in) { read.Read(in, FIO_MODE_BINARY); });
        WriteThenRead(arraysPath, writeArrays, [&](FILE* in) {
            facet_ReadArrays(in, FIO_MODE_BINARY, np, nn, nf, INT64_MAX, &back.points, &back.normals,
                             &back.facets);
        });
        Arrays fromRecord = MergedArrays(read);
        bool same =
            fromRecord.facets.size() == arrays.facets.size() && back.facets.size() == arrays.facets.size();
        for (std::size_t i = 0; same && i < arrays.facets.size(); ++i)
            same = fromRecord.facets[i].point2 == arrays.facets[i].point2 &&
                   back.facets[i].point2 == arrays.facets[i].point2;
        for (std::size_t i = 0; same && i < arrays.points.size(); ++i)
            same = fromRecord.points[i].z == arrays.points[i].z && back.points[i].z == arrays.points[i].z;
        if (!bench::Agree(state, same, "what was read back differs from what was written"))
            return;
    }
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            FaceListClass read;
            const double s =
                WriteThenRead(recordPath, writeRecord, [&](FILE* in) { read.Read(in, FIO_MODE_BINARY); });
            benchmark::DoNotOptimize(read.GetCount());
            return s;
        },
        [&] {
            Arrays back;
            const double s = WriteThenRead(arraysPath, writeArrays, [&](FILE* in) {
                facet_ReadArrays(in, FIO_MODE_BINARY, np, nn, nf, INT64_MAX, &back.points, &back.normals,
                                 &back.facets);
            });
            benchmark::DoNotOptimize(back.facets.data());
            return s;
        });
    std::remove(recordPath.c_str());
    std::remove(arraysPath.c_str());
    state.counters["facets"] = nf;
    ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
}
BENCHMARK(RecordVsArrayStream)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
