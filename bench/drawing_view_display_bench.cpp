// Redrawing a sheet of drawing views against regenerating them, in one run.
//
//   RedrawSheet  a sheet seen from above with four model-to-sheet views (front, top,
//                right, isometric) of 420 drilled blocks (10,080 model edges), their curves
//                made once by regeneration. Each iteration is one window redraw of the
//                drawing views: both passes (30 and 31) of every view, each view's frame,
//                label and scale text, and every generated curve drawn through the view's
//                camera (its points carried to the screen, which is what the window layer
//                is handed). "regen_ms" is regenerating the four views once in the same
//                run; "ratio" is regen_ms over the redraw (target: at least 20);
//                "regenerations" counts the projections built during the timed redraws
//                (target: 0 across all of them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/drilled_blocks.h"
#include "bench/view_link_services.h"
#include "modeling/acis/session/link.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_view.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace {

constexpr int kBlocks = 420;

using bench::BenchSolid;

using bench::ViewLinkServices;

// What the window layer is handed: every curve's points carried to the screen through
// the view everything draws through.
class ScreenPort : public AuxViewDrawPort {
  public:
    bool HasPort() const override { return true; }
    void WindowSize(int16_t* w, int16_t* h) const override {
        *w = 1600;
        *h = 1000;
    }
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t) override { sum += x1 + y1 + x2 + y2; }
    void Text(int16_t x, int16_t y, const std::string& t) override {
        sum += x + y + static_cast<double>(t.size());
    }
    void DrawEntity(EntData& e, int) override {
        const int32_t n = e.NumDefPts();
        const Pt3D* p = e.AccessPts(ENT_PTS_START);
        for (int32_t i = 0; i < n && p != nullptr; ++i) {
            double sx = 0, sy = 0;
            gCurView->WorldToScreenD(p[i].x, p[i].y, p[i].z, &sx, &sy);
            sum += sx + sy;
        }
        ++drawn;
    }
    double sum = 0;
    int64_t drawn = 0;
};

std::unique_ptr<ViewClass> Camera(const Pt3D& eye, const Pt3D& up) {
    auto camera = std::make_unique<ViewClass>();
    camera->SetEyeAndTarget(eye, Pt3D(0, 0, 0), up);
    return camera;
}

void RedrawSheet(benchmark::State& state) {
    EntListClass model;
    EntListClass* previousModel = ModelList;
    ModelList = &model;
    ViewLinkServices links;
    LinkServicesScope linkScope(&links);
    ScreenPort port;
    AuxViewDrawPort* previousPort = auxview_SetDrawPort(&port);
    ViewClass window;
    window.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    window.Data().viewMin = Pt3D(0, 0, -1000);
    window.Data().viewMax = Pt3D(400, 250, 1000);
    window.SetScreenExtents(0, 0, 1600, 1000);
    window.Data().xScale = window.Data().yScale = 4;
    ViewClass* savedWindow = gWindowView;
    ViewClass* savedCurrent = gCurView;
    view_SetViews(&window, &window);
    {
        std::vector<std::unique_ptr<BenchSolid>> solids;
        // Blocks of 24 edges.
        const tvk::BodyPtr block = bench::DrilledBlock(bench::kFourHoles);
        for (tvk::BodyPtr& body : bench::DrilledBlocks(*block, bench::kFourHoles, kBlocks)) {
            solids.push_back(std::make_unique<BenchSolid>());
            GEI_ReplaceBody(solids.back().get(), KernelObject::OfBody(std::move(body)), false);
            model.Append(solids.back().get());
        }
        const Pt3D eyes[4][2] = {{Pt3D(60, -500, 40), Pt3D(0, 0, 1)},
                                 {Pt3D(60, 50, 500), Pt3D(0, 1, 0)},
                                 {Pt3D(500, 50, 40), Pt3D(0, 0, 1)},
                                 {Pt3D(400, -400, 400), Pt3D(0, 0, 1)}};
        std::vector<std::unique_ptr<AuxViewClass>> views;
        for (int k = 0; k < 4; ++k) {
            auto view = std::make_unique<AuxViewClass>();
            view->Flags().entityId = 1000 + k;
            view->SetSubType(AUXVIEW_MODEL);
            view->SetCamera(Camera(eyes[k][0], eyes[k][1]));
            const double x0 = 10 + 200 * (k % 2), y0 = 240 - 120 * (k / 2);
            view->SetPtsArray({Pt3D(x0, y0, 0), Pt3D(x0 + 180, y0 - 110, 0)});
            AuxViewSettings& s = view->Settings();
            s.frameMinX = -90, s.frameMaxX = 90, s.frameMinY = -55, s.frameMaxY = 55;
            s.scale = 0.5;
            s.shadeMode = 7;
            s.hiddenLineMode = 0;
            s.showFrame = 1;
            s.showLabel = 1;
            s.showScale = 1;
            s.edgePens = {255, 255, 0, 0, 0};
            view->SetName("View");
            model.Append(view.get());
            for (auto& solid : solids)
                link_Add(solid.get(), view.get(), LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
            views.push_back(std::move(view));
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto& view : views)
            view->Regenerate(true);
        const double regenMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        int64_t curves = 0;
        for (auto& view : views) {
            kelList children;
            view->CollectChildren(LINK_AUXVIEW_CHILD, &children);
            curves += children.GetCount();
        }
        const int64_t projectionsBefore = auxview_ProjectionCount();
        for (auto _ : state) {
            auxview_DrawAll(30);
            auxview_DrawAll(31);
            benchmark::DoNotOptimize(port.sum);
        }
        state.counters["regen_ms"] = regenMs;
        state.counters["curves"] = static_cast<double>(curves);
        state.counters["edges"] = static_cast<double>(kBlocks) * 24;
        state.counters["regenerations"] = static_cast<double>(auxview_ProjectionCount() - projectionsBefore);
        state.counters["redraw_ms"] =
            benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["ratio"] = benchmark::Counter(
            regenMs * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
        // The generated curves are the views' own: they go with the model list.
        std::vector<EntData*> owned;
        for (EntListElement* at = model.GetHead(); at != nullptr; at = EntListClass::Next(at)) {
            EntData* e = at->GetEntity();
            if (e->Type() != ENT_SOLID && e->Type() != ENT_AUXVIEW)
                owned.push_back(e);
        }
        model.Reset();
        for (EntData* e : owned) {
            link_RemoveAll(e, 0, 0);
            delete e;
        }
        for (auto& view : views)
            link_RemoveAll(view.get(), 0, 0);
    }
    view_SetViews(savedWindow, savedCurrent);
    auxview_SetDrawPort(previousPort);
    ModelList = previousModel;
}

}  // namespace

BENCHMARK(RedrawSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
