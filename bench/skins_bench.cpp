// The skinned palette pictures made again after a change of skin: 40
// horizontal palettes of 30 items (1,200 pictures of 26 x 20 read from the
// program's bitmap resources), the skin switched between two skins that
// compose every item over a solid colour.
//
// What it shows:
//   RefreshVsPlain  a skin change (the cache emptied, RefreshSkinnedPalettes
//                   building every item) against building the same 1,200
//                   plain pictures into the emptied cache alone, in turn in
//                   one loop; "ratio" = ours / reference (the target: 2 or
//                   less); "rebuilt" the pictures a second refresh with
//                   nothing changed built (the target: 0); "built" the
//                   pictures one change builds (1,200)
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "modeling/base/filemgr.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/preferences/prefs_skins.h"
#include "modeling/win2d/win2d_skin.h"
#include "modeling/win2d/win2d_skin_items.h"

namespace {

constexpr int kPalettes = 40;
constexpr int kItems = 30;
constexpr int kFirstId = 20000;

void OwnFolders() {
    char pattern[] = "/tmp/skins_bench.XXXXXX";
    const std::string root = mkdtemp(pattern) != nullptr ? pattern : "/tmp/skins_bench";
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                 "XDG_CACHE_HOME", "TORVEX_DATA_DIR", "TORVEX_ALLUSERS_DIR"})
        setenv(variable, (root + "/" + variable).c_str(), 1);
}

void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct Scene {
    std::vector<SkinPaletteView> palettes;
    long builds = 0;
    bool ok = false;
};

Scene& TheScene() {
    static Scene scene;
    if (scene.ok)
        return scene;
    // The items: a button face with grey strokes, white and dark edges, as
    // the palettes' own pictures have.
    for (int p = 0; p < kPalettes; ++p) {
        SkinPaletteView palette;
        palette.buttonWidth = 26;
        palette.buttonHeight = 20;
        palette.paletteKind = p % 4;
        for (int i = 0; i < kItems; ++i) {
            const int id = kFirstId + p * kItems + i;
            palette.itemIds.push_back(id);
            QImage image(26, 20, QImage::Format_RGB888);
            image.fill(qRgb(212, 208, 200));
            for (int x = 0; x < 26; ++x) {
                image.setPixel(x, 0, qRgb(255, 255, 255));
                image.setPixel(x, 19, qRgb(64, 64, 64));
                image.setPixel(x, 5 + (x + i) % 10, qRgb(128, 128, 128));
            }
            const std::string path =
                FILE_GetFolderPathEx(FOLDERID_DATAROOT, "Bitmaps/" + std::to_string(id) + ".bmp");
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            image.save(QString::fromStdString(path), "BMP");
        }
        scene.palettes.push_back(std::move(palette));
    }
    const std::string skin =
        "[Main options]\nTLB_ITEM_HORZ.Enable=TRUE\n[Default]\nSkinType=1\nVertSeparate=FALSE\n"
        "FgCoefficientR=0.9\nFgCoefficientG=0.5\nFgCoefficientB=2.2\n";
    Write(FILE_GetFolderPathEx(FOLDERID_SKINS, "Lilac.ini"), skin + "SkinRGB=232,232,250\n");
    Write(FILE_GetFolderPathEx(FOLDERID_SKINS, "Slate.ini"), skin + "SkinRGB=176,196,192\n");
    SkinPrefsHooks hooks;
    hooks.windowPalette = [](int slot, SkinPaletteView* out) {
        if (slot >= kPalettes)
            return false;
        *out = TheScene().palettes[static_cast<std::size_t>(slot)];
        return true;
    };
    hooks.hasPicture = SKIN_HasPicture;
    hooks.makePicture = [](int32_t id, int32_t variant, int element, int flag, int width, int height,
                           int kind) {
        ++TheScene().builds;
        return SKIN_MakeItemPicture(id, variant, element, flag, width, height, kind);
    };
    hooks.clearPictureCache = SKIN_ClearPictureCache;
    PREFS_SetSkinHooks(std::move(hooks));
    PREFS_Init();
    scene.ok =
        gPrefsMgr != nullptr && gPrefsMgr->skins != nullptr && gPrefsMgr->skins->SkinList().size() == 2;
    return scene;
}

void RefreshVsPlain(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("the skins or the manager could not be made");
        return;
    }
    kelSkinPrefsGroup& skins = *gPrefsMgr->skins;
    const char* names[2] = {"Lilac", "Slate"};
    int turn = 0;
    const auto change = [&] {
        std::string name = names[turn++ % 2];
        return bench::TimeOf([&] { skins.SetSkinName(name, true); });
    };
    const auto plain = [&] {
        ClearSkinPicts();
        return bench::TimeOf([&] {
            for (const SkinPaletteView& palette : scene.palettes)
                for (const int32_t id : palette.itemIds)
                    StoreSkinPict(id, 0, 1);
        });
    };
    change();
    const long before = scene.builds;
    change();
    const long built = scene.builds - before;
    RefreshSkinnedPalettes();
    const long rebuilt = scene.builds - before - built;
    if (!bench::Agree(state, built == kPalettes * kItems && SKIN_HasPicture(kFirstId, 0),
                      std::to_string(built) + " pictures built of " + std::to_string(kPalettes * kItems)))
        return;
    const bench::Totals totals = bench::Interleaved(state, change, plain);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["built"] = static_cast<double>(built);
    state.counters["rebuilt"] = static_cast<double>(rebuilt);
}
BENCHMARK(RefreshVsPlain)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    OwnFolders();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PREFS_Shutdown();
    PREFS_SetSkinHooks(SkinPrefsHooks{});
    return 0;
}
