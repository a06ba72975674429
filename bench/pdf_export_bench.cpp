// PDF pages of solids and meshes.
//
//   BM_MeshPage        a mesh of 100,000 quadrilateral faces written as one page: the
//                      facets are drawn straight from the mesh's arrays (target: under 1 s).
//   BM_HiddenLinePage  20 drilled blocks drawn as one page in the hidden-line mode, each
//                      solid's visible pieces made line entities and written, against
//                      HLRBRep_PolyAlgo used directly on the same shapes, one at a time as
//                      the page takes them, meshed alike (both mesh before timing). The two
//                      run in turn in one loop; "ratio" is the page over the reference
//                      (target: at most 1.3).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/drilled_blocks.h"
#include "bench/hidden_line_reference.h"
#include "bench/ours_vs_reference.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/files/pdf/pdf_document.h"
#include "platform/kernel/hlr/hlr.h"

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

// The benchmarks' isometric view, which also maps the page.
class PageIsoView : public bench::IsoView, public ModelView {
  public:
    void WorldToViewPoints(int32_t count, Pt3D* points, int mode) const override {
        bench::IsoView::WorldToViewPoints(count, points, mode);
    }
    void GetViewWindow(double* left, double* right, double* top, double* bottom) const override {
        bench::IsoView::GetViewWindow(left, right, top, bottom);
    }
};

void BM_HiddenLinePage(benchmark::State& state) {
    constexpr int kSolids = 20;
    const tvk::BodyPtr block = bench::DrilledBlock(bench::kTwentyHoles);
    const std::vector<tvk::BodyPtr> bodies = bench::DrilledBlocks(*block, bench::kTwentyHoles, kSolids);
    std::vector<std::unique_ptr<bench::BenchSolid>> solids;
    std::vector<bench::RawInput> raw;
    for (const tvk::BodyPtr& body : bodies) {
        solids.push_back(std::make_unique<bench::BenchSolid>());
        GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(body), false);
        raw.push_back(bench::meshedCopies({body}));
    }
    RenderOptions options;
    options.staticMode = RENDER_HIDDEN;
    RenderOptions* const saved = gRenderOptions;
    gRenderOptions = &options;
    const PageIsoView view;
    Pt3D eye, target;
    double nearDistance = 0, farDistance = 0;
    view.GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
    const gp_Dir toEye(eye.x - target.x, eye.y - target.y, eye.z - target.z);
    const std::string path = (std::filesystem::temp_directory_path() / "pdf_hidden_line_bench.pdf").string();
    tvk::setHlrCacheBudget(size_t(1) << 31);
    tvk::clearHlrCache();

    auto page = [&] {
        return bench::TimeOf([&] {
            kelPDFDocument document(&view);
            document.BeginDocument(path);
            document.BeginPage(1000, 1000, 1, 500, 500, 0, 0, 0, 0);
            for (const auto& solid : solids)
                document.DrawEntity(solid.get());
            document.EndPage();
            benchmark::DoNotOptimize(document.EndDocument());
        });
    };
    std::size_t pieces = 0;
    auto reference = [&] {
        return bench::TimeOf([&] {
            std::vector<bench::Piece> out;
            pieces = 0;
            for (const bench::RawInput& in : raw) {
                bench::rawHiddenLines(in, toEye, out);
                pieces += out.size();
            }
        });
    };
    // Both mesh before timing: the page into the kernel layer's cache.
    page();
    reference();
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("the page was not written");
            gRenderOptions = saved;
            return;
        }
        std::fclose(file);
    }
    const bench::Totals totals = bench::Interleaved(state, page, reference);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
    state.counters["solids"] = kSolids;
    state.counters["reference_pieces"] = static_cast<double>(pieces);
    // One meshed copy a solid: the page meshed nothing again while timed.
    state.counters["cached_bodies"] = tvk::hlrCacheEntries();
    std::remove(path.c_str());
    gRenderOptions = saved;
}
BENCHMARK(BM_HiddenLinePage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
