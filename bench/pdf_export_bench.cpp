// A mesh of 100,000 quadrilateral faces written as one PDF page: the facets
// are drawn straight from the mesh's arrays (target: under 1 s).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/files/pdf/pdf_document.h"

namespace {

class FlatView : public ModelView {
  public:
    void WorldToViewPoints(int32_t /*count*/, Pt3D* /*points*/, int /*mode*/) const override {}
    void GetViewWindow(double* left, double* right, double* top, double* bottom) const override {
        *left = *bottom = -1000;
        *right = *top = 1000;
    }
};

std::vector<DPt3D> gPoints;
std::vector<FacetRec> gFaces;

bool GridSource(EntData* /*entity*/, FacetMeshView* out) {
    out->pointCount = static_cast<int32_t>(gPoints.size());
    out->points = gPoints.data();
    out->facetCount = static_cast<int32_t>(gFaces.size());
    out->facets = gFaces.data();
    return true;
}

// A gently waved grid of side x side quadrilaterals.
void MakeGrid(int side) {
    gPoints.clear();
    gFaces.clear();
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            gPoints.push_back({static_cast<float>(i) * 0.02f, static_cast<float>(j) * 0.02f,
                               static_cast<float>(((i + j) % 3) * 0.001)});
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            FacetRec f;
            f.point0 = j * (side + 1) + i;
            f.point1 = f.point0 + 1;
            f.point2 = f.point1 + side + 1;
            f.point3 = f.point0 + side + 1;
            gFaces.push_back(f);
        }
}

void BM_MeshPage(benchmark::State& state) {
    MakeGrid(317);  // 100,489 faces
    const FacetMeshSource previous = Ent_SetFacetMeshSource(3, &GridSource);
    const std::string path = (std::filesystem::temp_directory_path() / "pdf_export_bench.pdf").string();
    FlatView view;
    EntData mesh;
    mesh.SetType(3);
    for (auto _ : state) {
        kelPDFDocument document(&view);
        document.BeginDocument(path);
        document.BeginPage(1000, 1000, 1, 0, 0, 0, 0, 0, 0);
        document.DrawEntity(&mesh);
        document.EndPage();
        benchmark::DoNotOptimize(document.EndDocument());
    }
    std::remove(path.c_str());
    Ent_SetFacetMeshSource(3, previous);
    state.counters["faces"] = static_cast<double>(gFaces.size());
}
BENCHMARK(BM_MeshPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
