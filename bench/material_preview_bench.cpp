// The render material dialog's preview (Qt offscreen):
//
//   PreviewAgainstKit  ours: one preview of the dialog on a default material,
//                      the sphere shape in the photorealistic quality with
//                      shadows, rendered into the dialog's preview image
//                      (the world reset and built, backdrop, lights, camera);
//                      the reference: the same sphere, material, three
//                      shadowed distant lights, ambient light, camera and
//                      background given to the kit straight and rendered
//                      into an image of the same size, in the same run.
//                      Target: the counter "ratio" at most 1.2.
//   TenChangesOneRender ten argument changes a tenth of a second apart,
//                      each inside the countdown of the one before, then the
//                      countdown's end: the counter "renders" is 1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/native/dlgproc.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/render/kit_ops.h"
#include "platform/render/kit_photoreal.h"
#include "platform/render/kit_shaders.h"
#include "platform/render/ren_image.h"
#include "platform/win/winapp.h"
#include "platform/win/winwindow.h"

namespace {

constexpr uint32_t kFlags = 0x8000001;
// The photorealistic quality of the preview list.
constexpr int32_t kPhotorealistic = 3;
constexpr int32_t kSphere = 4;

void Choose(kelDialog& d, int32_t id, int32_t index) {
    auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
    if (list == nullptr || !list->SetCurSel(index))
        return;
    kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
    kelDialog::SendEvent(&d, id, &chosen);
}

// A default material in a dark red of its own, on which the dialog opens
// with the sphere in the photorealistic quality.
kelRenderMaterial& Material() {
    static kelRenderMaterial material("");
    material.SetUseEntityColor(0);
    if (material.ColorShader() != nullptr)
        material.ColorShader()->SetArgColor("colour", Color8(120, 30, 30));
    return material;
}

struct Preview {
    Preview() : material(Material()), dialog(&material, nullptr, nullptr, 0, kFlags) {
        ShowWindow(dialog.GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&dialog, dialog.GetId(), &start);
        Choose(dialog, MATDLG_SHAPE, kSphere);
        Choose(dialog, MATDLG_QUALITY, kPhotorealistic);
        dialog.Countdown().Stop();
    }
    kelRenderMaterial material;
    kelRenderMaterialDlgC dialog;
};

void Set(LiShader shader, const char* name, float x, float y, float z) {
    KitArgValue v;
    v.Clear();
    v.type = KIT_POINT;
    v.v.f3[0] = x, v.v.f3[1] = y, v.v.f3[2] = z;
    LiShaderSetArg(shader, name, &v);
}
void SetColour(LiShader shader) {
    KitArgValue v;
    v.Clear();
    v.type = KIT_COLOR;
    v.v.f3[0] = v.v.f3[1] = v.v.f3[2] = 1.0f;
    LiShaderSetArg(shader, "colour", &v);
}
void SetNumber(LiShader shader, const char* name, float value) {
    KitArgValue v;
    v.Clear();
    v.type = KIT_SFLOAT;
    v.v.f = value;
    LiShaderSetArg(shader, name, &v);
}
void SetFlag(LiShader shader, const char* name, bool on) {
    KitArgValue v;
    v.Clear();
    v.type = KIT_BOOLEAN;
    v.v.i32 = on ? 1 : 0;
    LiShaderSetArg(shader, name, &v);
}

// The preview's scene given to the kit straight; the pixels that differ
// from the corner's.
int RenderStraight(const kelRenderMaterial& material, int width, int height) {
    const float centre[3] = {0.7f, 0.7f, 0.77f};
    const LiHandle sphere = LiPrimitiveCreateSphere(centre, 0.7f);
    LiPrimitiveSetMaterial(sphere, material.KitMaterial());
    const LiHandle list = LiPrimitiveListCreate(1, &sphere);
    LiShader lights[4];
    const float from[3][3] = {{9, 0.5f, 9}, {0.5f, 9, 9}, {5, 5, 0}};
    const float to[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        lights[i] = LiShaderCreate(0x50008, "distant");
        SetNumber(lights[i], "intensity", 0.4f);
        SetColour(lights[i]);
        Set(lights[i], "location", from[i][0], from[i][1], from[i][2]);
        Set(lights[i], "to", to[i][0], to[i][1], to[i][2]);
        SetFlag(lights[i], "shadows", true);
    }
    lights[3] = LiShaderCreate(0x50008, "ambient");
    SetNumber(lights[3], "intensity", 0.2f);
    const LiShaderReference lightList = LiShaderListCreate(4, lights);
    const LiShader background = LiShaderCreate(0x50007, "plain");
    const float eye[3] = {10, 10, 7}, target[3] = {0, 0, 0.15f}, up[3] = {0, 0, 10};
    LiViewSetPinhole(0, eye, target, up, LI_PROJECTION_ORTHOGRAPHIC, 1.6f);
    LiViewSetResolution(0, width, height, 1.0f);
    const LiHandle image = LiImageCreate(width, height);
    LiImageAllocateData(image);
    const LiHandle driver = LiDriverFindFromName("lidrvimg");
    KitArgValue into;
    into.Clear();
    into.type = KIT_UINT32;
    into.v.u32 = image;
    LiDriverSetControl(driver, LI_CONTROL_IMAGE, &into);
    LiDriverSet(driver);
    const LiShader style = LiInterfaceCreate("photorealistic");
    LiPrimitiveListSet(list);
    LiViewAutoClipping(0);
    LiLightListSet(lightList);
    LiBackgroundSet(background);
    LiRenderStyleExecute(style);
    LiPrimitiveListSet(0);
    LiLightListSet(nullptr);
    const std::vector<uint8_t>& px = LiImagePixels(image)->Pixels();
    int covered = 0;
    for (size_t k = 0; k + 3 < px.size(); k += 4)
        covered += px[k] != px[0] || px[k + 1] != px[1] || px[k + 2] != px[2] ? 1 : 0;
    LiShaderDestroy(style);
    LiShaderDestroy(background);
    LiShaderReferenceDestroy(lightList, 0);
    for (LiShader light : lights)
        LiShaderDestroy(light);
    LiPrimitiveReferenceDestroy(list, 1);
    LiImageDestroy(image);
    return covered;
}

int Covered(const RenderImage& image) {
    Color8 corner, p;
    image.GetPixel(0, 0, &corner);
    int covered = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            covered += image.GetPixel(x, y, &p) && p.NotEqual(corner) ? 1 : 0;
    return covered;
}

void PreviewAgainstKit(benchmark::State& state) {
    Preview preview;
    const RenderImage* image = preview.dialog.PreviewImage();
    preview.dialog.RenderPreview();
    const int ours = image ? Covered(*image) : 0;
    const int width = image ? image->GetWidth() : 0, height = image ? image->GetHeight() : 0;
    // The kit is given the material as a render's scene gives it: the
    // world's copy, whose transparency colour carries the kit's meaning.
    RenderWorld scratch(RenderWorld::Kind::preview);
    const kelRenderMaterial& straight =
        *scratch.KeepMaterial(std::make_unique<kelRenderMaterial>(preview.material));
    const int reference = RenderStraight(straight, width, height);
    // Both pictures are made at the preview's size; how much of each the
    // sphere covers is reported beside the times.
    if (!bench::Agree(state, width > 0 && height > 0 && ours > 0 && reference > 0,
                      "both pictures show the sphere"))
        return;
    state.counters["ours_covered"] = ours;
    state.counters["ref_covered"] = reference;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { preview.dialog.RenderPreview(); }); },
        [&] { return bench::TimeOf([&] { RenderStraight(straight, width, height); }); });
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(PreviewAgainstKit)->Unit(benchmark::kMillisecond)->Iterations(20);

void TenChangesOneRender(benchmark::State& state) {
    Preview preview;
    int renders = 0;
    for (auto _ : state) {
        const int before = preview.dialog.PreviewCount();
        for (int change = 0; change < 10; ++change) {
            preview.dialog.MarkChanged();
            preview.dialog.Countdown().Notify(kelTimer::kFired);
        }
        for (int tick = 0; tick < 10; ++tick)
            preview.dialog.Countdown().Notify(kelTimer::kFired);
        renders = preview.dialog.PreviewCount() - before;
    }
    state.counters["renders"] = renders;
}
BENCHMARK(TenChangesOneRender)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The dialog keeps its placement in the settings: they go to a folder of this run.
    const std::string folder = bench::TempPath("material_preview_bench");
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR, 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    {
        AppSettingsScope settings;
        qwin_Init();
        IString_Init();
        win_RegisterWindowClasses();
        const HWND frame = win_CreateFrame();
        win_RegisterDialogClasses();
        win_InstallDialogProcedures();
        // A world for the run keeps the kit started for the materials made before a dialog.
        RenderWorld kit(RenderWorld::Kind::preview);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (IsWindow(frame))
            DestroyWindow(frame);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
