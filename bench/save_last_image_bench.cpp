// Save Last Image of a 1920 x 1080 window render into each picture type the
// program offers, through the renderer's save of its last picture, against
// img_Write of the same pixels to the same type in the same run.
//
// The renderer writes straight from the last picture's own pixels, so beside
// the picture library's encoding it does no work of its own: no copy and no
// second conversion of the pixels.
//
// What it shows, for each offered type (its extension in the name):
//   EngineSave/<ext>   ren_SaveLastImage(type, path): the last picture of
//                      the main render world written
//   ImgWrite/<ext>     img_Write(path, format, pixels) of the same pixels,
//                      held as an ImgPixels made outside the timing
//   SaveOverWrite/<ext> both timed in each iteration; the counter "ratio"
//                      is the save's time over the write's, which should
//                      stay at most 1.2
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/dialogs/render/tofile/SaveLastImage.h"
#include "modeling/photorender/scene/render_pipeline.h"
#include "modeling/photorender/scene/render_save.h"
#include "modeling/photorender/world/render_world.h"
#include "platform/render/image_files.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A render-like picture: smooth shading with edges, so the lossy and the
// palette codings have real work, rows from the bottom.
ImgPixels Rendered() {
    ImgPixels p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* q = &p.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            const bool inside = (x - 960) * (x - 960) + (y - 540) * (y - 540) < 400 * 400;
            q[0] = static_cast<uint8_t>(inside ? 200 - y / 8 : x / 8);
            q[1] = static_cast<uint8_t>(inside ? 80 + x / 16 : y / 5);
            q[2] = static_cast<uint8_t>(inside ? 60 : 255 - x / 8);
            q[3] = 255;
        }
    return p;
}

struct Scratch {
    Scratch() {
        char name[] = "/tmp/save-last-image-bench-XXXXXX";
        folder = mkdtemp(name) != nullptr ? name : "/tmp";
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

Scratch& Folder() {
    static Scratch scratch;
    return scratch;
}

const ImgPixels& Pixels() {
    static const ImgPixels pixels = Rendered();
    return pixels;
}

// The main render world with the picture as its last window render.
bool MakeLastRender() {
    if (!ren2_Init(true) || REN2_pRenderWorld == nullptr)
        return false;
    auto picture = std::make_shared<PictClass>();
    if (!picture->SetPixels(Pixels()))
        return false;
    REN2_pRenderWorld->SetLastPicture(std::move(picture));
    return true;
}

std::string PathFor(uint16_t type, const char* who) {
    const char* ext = FILETYPE_ExtById(static_cast<short>(type));
    return Folder().folder + "/" + who + "." + (ext != nullptr ? ext : "img");
}

void EngineSave(benchmark::State& state, uint16_t type) {
    const std::string path = PathFor(type, "engine");
    std::string message;
    for (auto _ : state)
        if (!ren_SaveLastImage(type, path, &message))
            state.SkipWithError(message.c_str());
}

void ImgWrite(benchmark::State& state, uint16_t type) {
    const std::string path = PathFor(type, "plain");
    const int format = ren_ImageFormatOfType(type);
    std::string message;
    for (auto _ : state)
        if (!img_Write(path, format, Pixels(), &message))
            state.SkipWithError(message.c_str());
}

void SaveOverWrite(benchmark::State& state, uint16_t type) {
    using Clock = std::chrono::steady_clock;
    const std::string engine = PathFor(type, "engine"), plain = PathFor(type, "plain");
    const int format = ren_ImageFormatOfType(type);
    double saved = 0, written = 0;
    std::string message;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool a = ren_SaveLastImage(type, engine, &message);
        const auto t1 = Clock::now();
        const bool b = img_Write(plain, format, Pixels(), &message);
        const auto t2 = Clock::now();
        if (!a || !b)
            state.SkipWithError(message.c_str());
        saved += std::chrono::duration<double>(t1 - t0).count();
        written += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = written > 0 ? saved / written : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!MakeLastRender())
        return 1;
    for (uint16_t type : SAVELAST_FORMATS) {
        if (!ren_CanWriteFileType(type))
            continue;
        const std::string ext = FILETYPE_ExtById(static_cast<short>(type));
        benchmark::RegisterBenchmark(("EngineSave/" + ext).c_str(), EngineSave, type)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ImgWrite/" + ext).c_str(), ImgWrite, type)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SaveOverWrite/" + ext).c_str(), SaveOverWrite, type)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ren2_Init(false);
    return 0;
}
