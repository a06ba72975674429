// Opening the Render Library window on six libraries of 200 items each, every
// item's 64 x 64 preview picture present on disk: the window object made
// (every library loaded, every listed item's preview read), shown and
// painted once, against reading the same 1,000 preview pictures (the five
// listed libraries'; the post effects are loaded but show no pictures) alone
// in the same run.
// Target: ratio at most 1.5, so that neither the libraries' loading nor the
// first paint does more than read each picture once (no preview is rendered
// while the grid paints).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "platform/render/image_files.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 200;
// The libraries' folders: materials, backgrounds, foregrounds, decals, post
// effects and environment maps, with each one's section and extension.
struct LibraryFolder {
    int16_t id;
    const char* section;
    const char* extension;
};
constexpr LibraryFolder kFolders[] = {{11, "Material", "tsm"}, {13, "Info", "tsb"}, {14, "Info", "tsf"},
                                      {15, "Info", "tsd"},     {16, "Info", "tse"}, {30, "Info", "tse"}};

std::unique_ptr<bench::ProgramWindow> gProgram;
std::vector<std::string> gPreviews;

void MakeLibraries() {
    ImgPixels picture;
    picture.width = picture.height = 64;
    picture.rgba.assign(64 * 64 * 4, 0);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = static_cast<uint8_t>(i * 7);
    for (const LibraryFolder& f : kFolders) {
        const std::string folder = FILE_GetFolderPathEx(f.id, "");
        fs::create_directories(folder + "tsi");
        for (int i = 0; i < kItems; ++i) {
            const std::string category = "Set" + std::to_string(i % 10);
            const std::string name = "Item" + std::to_string(i);
            std::ofstream(folder + category + name + "." + f.extension)
                << "[" << f.section << "]\nCategory=" << category << "\nName=" << name << "\n";
            const std::string preview = folder + "tsi/" + category + name + ".bmp";
            std::string message;
            // The post effects are loaded but never listed: the window reads
            // no picture of theirs, so the reference reads none either.
            if (img_Write(preview, IMG_BMP, picture, &message) && f.id != 16)
                gPreviews.push_back(preview);
        }
    }
    FILE_ClearFolderListCache();
}

double OpenWindow() {
    return bench::TimeOf([] {
        FILE_ClearFolderListCache();
        renderlib_Show(0, false);
        if (kelRenderLibraryDlgC* w = renderlib_Window()) {
            SetWindowPos(w->GetHwnd(), nullptr, 0, 0, 760, 320, SWP_NOZORDER | SWP_NOMOVE);
            UpdateWindow(w->GetHwnd());
        }
        QCoreApplication::processEvents();
        renderlib_CloseOnExit(0);
        QCoreApplication::sendPostedEvents();
        qwin_FlushDeletes();
    });
}

double ReadPreviews() {
    return bench::TimeOf([] {
        FILE_ClearFolderListCache();
        for (const std::string& path : gPreviews) {
            ImgPixels pixels;
            img_Read(path, img_FileFormat(path), &pixels, nullptr);
            benchmark::DoNotOptimize(pixels.rgba.data());
        }
    });
}

void BM_RenderLibraryOpen(benchmark::State& state) {
    if (gPreviews.empty())
        MakeLibraries();
    renderlib_Show(0, true);
    kelRenderLibraryDlgC* w = renderlib_Window();
    int loaded = 0;
    if (w != nullptr)
        for (kelRenderSpecDB* library : {&w->Materials(), &w->Backgrounds(), &w->Foregrounds(), &w->Decals(),
                                         &w->PostEffects(), &w->EnvironmentMaps()})
            for (int i = 0; i < library->GetCount(); ++i)
                loaded += library->GetAt(i)->PreviewImage().width == 64 ? 1 : 0;
    renderlib_CloseOnExit(0);
    if (!bench::Agree(state, loaded == 5 * kItems && gPreviews.size() == 5 * kItems,
                      "previews read " + std::to_string(loaded)))
        return;
    const bench::Totals totals = bench::Interleaved(state, OpenWindow, ReadPreviews);
    bench::ReportRatio(state, totals.ours / state.iterations(), totals.reference / state.iterations());
}

}  // namespace

BENCHMARK(BM_RenderLibraryOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("render_library_window_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            renderlib_CloseOnExit(0);
            gProgram->Close();
            gProgram.reset();
        });
}
