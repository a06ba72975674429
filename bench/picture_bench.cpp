// Pictures redrawn under OpenGL (Mesa, run under xvfb-run): twenty pictures of
// 2048 x 2048 pixels laid out in a 512 x 512 window, glFinish after every frame.
//
// What it shows:
//   Redraw           one frame of the twenty pictures with their textures kept:
//                    "frame_ms" per frame (the target: under 16 ms), "uploads"
//                    during the timed frames (must be 0) and "uploads_total"
//                    since the pictures were made (20: each uploaded once)
//   RedrawVsUpload   ours (textures kept) against the reference that uploads
//                    every picture again for each frame, in turn in one loop;
//                    "ratio" = ours / reference; before timing, both frames
//                    must have the same pixels
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "tests/display/fixed_view.h"

#include "bench/ours_vs_reference.h"

namespace {

using torvex::test::FixedView;
constexpr int kSize = 512;
constexpr int kSide = 2048;
constexpr int kPictures = 20;

struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    FixedView view = FixedView::Plan(0, 0, 5, 4, kSize, kSize);
    std::unique_ptr<DrawViewScope> current;
    std::vector<std::unique_ptr<PictClass>> pictures;
    bool ok = false;
};

// A picture of its own colours: a gradient tinted by its index.
std::unique_ptr<PictClass> MakePicture(int index) {
    ImgPixels pixels;
    pixels.width = pixels.height = kSide;
    pixels.rgba.resize(static_cast<std::size_t>(kSide) * kSide * 4);
    uint8_t* p = pixels.rgba.data();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x >> 3);
            p[1] = static_cast<uint8_t>(y >> 3);
            p[2] = static_cast<uint8_t>(index * 12);
            p[3] = 255;
        }
    auto picture = std::make_unique<PictClass>();
    picture->SetPixels(std::move(pixels));
    // Cell (column, row) of a 5 x 4 grid of unit squares.
    const double x = index % 5, y = index / 5;
    const Pt3D corners[4] = {Pt3D(x, y + 1, 0), Pt3D(x + 1, y, 0), Pt3D(x, y, 0), Pt3D(x + 1, y + 1, 0)};
    picture->AssignPts(corners, 4);
    return picture;
}

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(kSize, kSize);
    gl_Startup();
    scene.ok = SYS_3DLibInit(scene.window.get());
    scene.current = std::make_unique<DrawViewScope>(&scene.view);
    for (int i = 0; i < kPictures; ++i)
        scene.pictures.push_back(MakePicture(i));
    return scene;
}

void DropScene() {
    Scene& scene = TheScene();
    for (auto& picture : scene.pictures)
        picture->DeleteTexture();
    scene.pictures.clear();
    if (scene.window)
        gl_DeleteContext(scene.window.get());
    scene.current.reset();
    scene.window.reset();
    scene.state.reset();
}

// One frame of every picture; the reference deletes each texture first, so
// that every picture is uploaded again. The frame read back when asked.
QImage Frame(bool reupload, bool readBack) {
    Scene& scene = TheScene();
    if (gl_Frame(1, &scene.view, 1) == 0)
        return QImage();
    globals->InGLFrame = 1;
    for (auto& picture : scene.pictures) {
        if (reupload)
            picture->DeleteTexture();
        picture->Draw(1);
    }
    glFinish();
    gl_Frame(2, &scene.view, 1);
    globals->InGLFrame = 0;
    return readBack ? gl_SurfaceOf(scene.window.get())->Frame() : QImage(1, 1, QImage::Format_RGB32);
}

bool Ready(benchmark::State& state) {
    if (!TheScene().ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return false;
    }
    return true;
}

void Redraw(benchmark::State& state) {
    if (!Ready(state))
        return;
    Frame(false, false);  // the first frame uploads what is not uploaded yet
    const uint64_t before = pict_TextureUploads();
    double seconds = 0.0;
    for (auto _ : state)
        seconds += bench::TimeOf([] { Frame(false, false); });
    state.counters["frame_ms"] = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["uploads"] = static_cast<double>(pict_TextureUploads() - before);
    state.counters["uploads_total"] = static_cast<double>(pict_TextureUploads());
}

void RedrawVsUpload(benchmark::State& state) {
    if (!Ready(state))
        return;
    const QImage kept = Frame(false, true);
    const QImage uploaded = Frame(true, true);
    if (!bench::Agree(state, !kept.isNull() && kept == uploaded, "the frames differ"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [] { return bench::TimeOf([] { Frame(false, false); }); },
        [] { return bench::TimeOf([] { Frame(true, false); }); });
    bench::ReportRatio(state, totals.ours / static_cast<double>(state.iterations()),
                       totals.reference / static_cast<double>(state.iterations()));
}

BENCHMARK(Redraw)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawVsUpload)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropScene();
    return 0;
}
