// Drawing-window frames with the Colors group's background picture, under
// OpenGL (Mesa, run under xvfb-run): a 1920 x 1080 picture of the pictures
// folder behind a 960 x 540 window, glFinish after every frame.
//
// What it shows:
//   PictureVsPlain   frames with the background picture (ours) against frames
//                    with a plain background (the reference), in turn in one
//                    loop; "ratio" = ours / reference (the target: 1.3 or
//                    less); "decodes" the picture files read during the timed
//                    frames and "uploads" its textures made then (both 0: the
//                    picture is decoded once per change of the settings and
//                    its texture made on the first frame)
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/preferences/prefs_colors.h"
#include "tests/display/fixed_view.h"

namespace {

using torvex::test::FixedView;
constexpr int kWidth = 960, kHeight = 540;
constexpr const char* kPicture = "bench_background.png";

// The picture as the program decodes it: a picture entity drawn over the window.
class WindowPicture : public PrefsPicture {
  public:
    explicit WindowPicture(std::unique_ptr<PictClass> picture) : picture(std::move(picture)) {
        this->picture->SetInModel(0);
        this->picture->SetOverlayOrigin(0.0, 0.0);
    }
    void DrawInRect(int16_t, int16_t, int16_t, int16_t) const override {}
    std::unique_ptr<PictClass> picture;
};

// What the frame begin reads, from the group, as the program answers it.
class GroupServices : public GLServices {
  public:
    explicit GroupServices(kelColorPrefsGroup& group) : group_(group) {}
    bool ColorPrefs(GLColorPrefs* out) const override {
        const PrefsColor& b = *group_.GetBackgroundColor();
        out->background = Color8(b.red, b.green, b.blue);
        out->background2 = out->background;
        out->gradient = false;
        out->backgroundImage = group_.IsBackgroundImageEnabled() != 0;
        return true;
    }
    GLBackgroundPicture BackgroundPicture() const override {
        return group_.GetBackgroundPicture() != nullptr ? GLBackgroundPicture::NeedsDrawing
                                                        : GLBackgroundPicture::None;
    }
    void DrawBackgroundPicture() override {
        if (const auto* p = dynamic_cast<const WindowPicture*>(group_.GetBackgroundPicture()))
            p->picture->Draw(1);
    }

  private:
    kelColorPrefsGroup& group_;
};

struct Scene {
    std::unique_ptr<AppSettingsScope> state;
    std::unique_ptr<QWidget> window;
    FixedView view = FixedView::Plan(0, 0, 16, 9, kWidth, kHeight);
    std::unique_ptr<DrawViewScope> current;
    std::unique_ptr<kelColorPrefsGroup> group;
    std::unique_ptr<GroupServices> services;
    bool ok = false;
};

// The settings and the pictures folder in a folder of the run's own (the
// pictures folder lies in the data folder, never the tree's own).
std::string g_root;

void OwnFolders() {
    std::string& root = g_root;
    if (!root.empty())
        return;
    char pattern[] = "/tmp/colour_prefs_bench.XXXXXX";
    root = mkdtemp(pattern) != nullptr ? pattern : "/tmp/colour_prefs_bench";
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                 "XDG_CACHE_HOME", "TORVEX_DATA_DIR", "TORVEX_ALLUSERS_DIR"})
        setenv(variable, (root + "/" + variable).c_str(), 1);
}

Scene& TheScene() {
    static Scene scene;
    if (scene.window)
        return scene;
    scene.state = std::make_unique<AppSettingsScope>();
    const std::string path = FILE_GetFolderPathEx(PREFS_PICTURE_FOLDER, kPicture);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x >> 3, y >> 2, 128));
    image.save(QString::fromStdString(path), "PNG");
    ColorPrefsHooks hooks;
    hooks.decodePicture = [](const std::string& file) -> std::unique_ptr<PrefsPicture> {
        auto picture = std::make_unique<PictClass>(file);
        if (picture->ImageMissing())
            return nullptr;
        return std::make_unique<WindowPicture>(std::move(picture));
    };
    PREFS_SetColorHooks(std::move(hooks));
    scene.group = std::make_unique<kelColorPrefsGroup>();
    scene.services = std::make_unique<GroupServices>(*scene.group);
    gl_SetServices(scene.services.get());
    scene.window = std::make_unique<QWidget>();
    scene.window->resize(kWidth, kHeight);
    gl_Startup();
    scene.ok = SYS_3DLibInit(scene.window.get());
    scene.current = std::make_unique<DrawViewScope>(&scene.view);
    return scene;
}

// The picture on or off, as the Colors page's OK sets it.
void UsePicture(bool on) {
    Scene& scene = TheScene();
    scene.group->SetBackgroundImage(kPicture);
    scene.group->SetBackgroundImageEnabled(on ? 1 : 0);
    scene.group->Save();
}

double Frame() {
    Scene& scene = TheScene();
    return bench::TimeOf([&] {
        if (gl_Frame(1, &scene.view, 1) == 0)
            return;
        glFinish();
        gl_Frame(2, &scene.view, 1);
    });
}

void PictureVsPlain(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no OpenGL context: run under xvfb-run");
        return;
    }
    UsePicture(true);
    if (!bench::Agree(state, scene.group->GetBackgroundPicture() != nullptr, "the picture was not decoded"))
        return;
    Frame();  // the texture is made on the first frame
    const uint32_t decodes = scene.group->PictureLoads();
    const uint64_t uploads = pict_TextureUploads();
    // Both sides share the window: the picture is switched by the flag the
    // frame begin reads, never decoded again while it stays chosen.
    const bench::Totals totals = bench::Interleaved(
        state,
        [&] {
            scene.group->SetBackgroundImageEnabled(1);
            return Frame();
        },
        [&] {
            scene.group->SetBackgroundImageEnabled(0);
            return Frame();
        });
    bench::ReportRatio(state, totals.ours / static_cast<double>(state.iterations()),
                       totals.reference / static_cast<double>(state.iterations()));
    state.counters["decodes"] = static_cast<double>(scene.group->PictureLoads() - decodes);
    state.counters["uploads"] = static_cast<double>(pict_TextureUploads() - uploads);
}

BENCHMARK(PictureVsPlain)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    OwnFolders();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheScene().window.reset();
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
    return 0;
}
