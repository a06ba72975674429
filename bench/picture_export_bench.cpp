// The picture export of the current view under Mesa (run under xvfb-run): a
// 1920 x 1080 drawing window showing 200 shaded solids (a bumpy face of
// 800 triangles each, drawn in Gouraud mode), exported as a PNG file.
//
// What it shows:
//   ExportVsDrawAndSave  ours: the picture filter's export of the view as it
//                        stands (the view redrawn, its pixels taken from the
//                        window's picture, a temporary picture written through
//                        FreeImage); the reference: the same view drawn on
//                        screen and the window's pixels saved by FreeImage
//                        straight away, in turn in one loop; "ratio" = ours /
//                        reference (target: at most 1.5), "draws_per_export"
//                        the frames one export draws (must be 1). Before
//                        timing, both files must read back at the window's
//                        size with the same pixels, a quarter of them or more
//                        not the background's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/files/filters/ffltrpicture.h"
#include "platform/render/image_files.h"

#include "bench/faceted_solid.h"
#include "bench/ours_vs_reference.h"
#include "bench/shaded_window.h"
#include "bench/temp_path.h"

namespace {

using bench::FacetedSolid;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSolids = 200;
constexpr double kCell = 50.0;

// The views' host redraws shaded through the dispatcher.
class ShadedHost : public ViewHost {
  public:
    void Redraw(ViewClass& view, int) override { view_Redraw(&view, RENDER_GOURAUD, 0, 1, nullptr); }
};

struct Scene : bench::ShadedWindow {
    std::unique_ptr<AppSettingsScope> state;
    ShadedHost host;
};

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    scene.Open(kWidth, kHeight);
    // 20 x 10 solids seen from above.
    const Pt3D centre(10 * kCell, 5 * kCell, 0);
    scene.view.SetEyeAndTarget(centre + Pt3D(0, 0, 1000), centre, Pt3D(0, 1, 0));
    scene.view.SetScreenExtents(0, 0, kWidth - 1, kHeight - 1);
    scene.view.SetViewWindow(-540, -304, -3000, 540, 304, 3000);
    view_SetCurrent(&scene.view);
    view_SetHost(&scene.host);
    for (int s = 0; s < kSolids; ++s) {
        FacetedSolid* solid = bench::BumpySolid((s % 20) * kCell, (s / 20) * kCell, kCell, 8.0, s);
        solid->Pen().SetColor(Color8(static_cast<uint8_t>(40 + s), 120, static_cast<uint8_t>(240 - s)));
        scene.model.Append(solid);
    }
    return scene;
}

// Ends the scene while the application still exists.
void DropScene() {
    Scene& scene = TheScene();
    scene.Close();
    scene.state.reset();
}

double Export(Scene& scene, const std::string& path) {
    kelPictureFilterC filter(nullptr, 0, nullptr);
    filter.SetFormatName("PNG");
    filter.SetViewAreaOnly(true);
    FileSpec spec;
    spec.SetPath(path);
    return bench::TimeOf([&] {
        if (filter.Export(spec) != 1)
            scene.ok = false;
    });
}

// The view drawn on screen, then the window's pixels (bottom row first, as
// the image library takes them) written by FreeImage.
double DrawAndSave(Scene& scene, const std::string& path) {
    return bench::TimeOf([&] {
        gCurView->DoCommand(1);
        const QImage rgba = scene.window->image.convertToFormat(QImage::Format_RGBA8888);
        ImgPixels pixels;
        pixels.width = rgba.width();
        pixels.height = rgba.height();
        pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) *
                           4);
        const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(pixels.height - 1 - y) * row,
                        rgba.constScanLine(y), row);
        std::string message;
        if (!img_Write(path, IMG_PNG, pixels, &message))
            scene.ok = false;
    });
}

// The share of the pixels that differ from the corner's (the background).
double DrawnShare(const ImgPixels& pixels) {
    if (pixels.rgba.size() < 4)
        return 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        drawn += std::memcmp(&pixels.rgba[i], pixels.rgba.data(), 3) != 0 ? 1 : 0;
    return static_cast<double>(drawn) / static_cast<double>(pixels.rgba.size() / 4);
}

void ExportVsDrawAndSave(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no OpenGL context for the drawing window");
        return;
    }
    const std::string ours = bench::TempPath("picture_export", "_ours.png");
    const std::string reference = bench::TempPath("picture_export", "_reference.png");
    const int before = scene.window->frames;
    Export(scene, ours);
    const int draws = scene.window->frames - before;
    DrawAndSave(scene, reference);
    ImgPixels oursPixels, referencePixels;
    std::string message;
    const bool read = img_Read(ours, img_FileFormat(ours), &oursPixels, &message) &&
                      img_Read(reference, img_FileFormat(reference), &referencePixels, &message);
    if (!bench::Agree(state, scene.ok && read, "a file was not written or cannot be read: " + message) ||
        !bench::Agree(state, oursPixels.width == kWidth && oursPixels.height == kHeight,
                      "the export is " + std::to_string(oursPixels.width) + " x " +
                          std::to_string(oursPixels.height)) ||
        !bench::Agree(state, oursPixels.rgba == referencePixels.rgba, "the pictures' pixels differ") ||
        !bench::Agree(
            state, DrawnShare(oursPixels) > 0.25,
            "the picture shows almost nothing but background: " + std::to_string(DrawnShare(oursPixels))))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return Export(scene, ours); }, [&] { return DrawAndSave(scene, reference); });
    bench::ReportRatio(state, totals.ours / static_cast<double>(state.iterations()),
                       totals.reference / static_cast<double>(state.iterations()));
    state.counters["draws_per_export"] = draws;
    std::filesystem::remove(ours);
    std::filesystem::remove(reference);
}

BENCHMARK(ExportVsDrawAndSave)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropScene();
    return 0;
}
