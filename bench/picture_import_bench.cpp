// The raster import and the quad mesh export.
//
// PictureImport16k: a 16,384 x 16,384 TIFF imported as a picture (decode,
// fitting into 2,048 a side, the placement's corners) against FreeImage's own
// FreeImage_Load plus FreeImage_Rescale of the same file, in the same run.
// Counters:
//   ratio        our time over the reference's (target: 1.3 or less)
//   peak_ratio   the most memory our import held beyond what the process held
//                before it (peak resident set, reset before each import),
//                divided by the decoded image, 16,384 x 16,384 x 3 bytes
//                (target: under 2)
// QuadMeshExport: 1,000 grid meshes of 100 x 100 points written as a ".qm"
// file (target: under 1 s a run).
#include <benchmark/benchmark.h>

#include <FreeImage.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/temp_path.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/files/qm/qmfile.h"

namespace {

constexpr int kSide = 16384;

// Writes the TIFF in a child process, so that the image it builds never
// counts towards this process's memory; its path, or "" when it failed.
std::string MakeTiff() {
    const std::string path = bench::TempPath("picture_import", ".tif");
    const pid_t child = fork();
    if (child == 0) {
        FIBITMAP* dib = FreeImage_Allocate(kSide, kSide, 24);
        for (int y = 0; dib != nullptr && y < kSide; ++y) {
            BYTE* row = FreeImage_GetScanLine(dib, y);
            for (int x = 0; x < kSide; ++x) {
                row[3 * x] = static_cast<BYTE>(x / 64);
                row[3 * x + 1] = static_cast<BYTE>(y / 64);
                row[3 * x + 2] = static_cast<BYTE>((x + y) / 128);
            }
        }
        const bool ok = dib != nullptr && FreeImage_Save(FIF_TIFF, dib, path.c_str(), TIFF_LZW);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? path : std::string();
}

// The process's peak resident set in bytes since the last reset.
std::size_t PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::size_t kb = 0;
        if (key == "VmHWM:" && status >> kb)
            return kb * 1024;
    }
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
std::size_t Resident() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::size_t kb = 0;
        if (key == "VmRSS:" && status >> kb)
            return kb * 1024;
    }
    return 0;
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PictureImport16k(benchmark::State& state) {
    const std::string path = MakeTiff();
    if (path.empty()) {
        state.SkipWithError("the TIFF could not be written");
        return;
    }
    double ours = 0, reference = 0, peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const std::size_t base = Resident();
        auto start = std::chrono::steady_clock::now();
        {
            PictClass picture(path);
            if (picture.ImageMissing()) {
                std::remove(path.c_str());
                state.SkipWithError("the TIFF could not be read");
                return;
            }
            Pt3D corners[4];
            bmp_PictureCorners(picture.Width(), picture.Height(), 96.0, PicturePlacement(), corners);
            picture.AssignPts(corners, 4);
            benchmark::DoNotOptimize(picture.PixelBuffer().data());
        }
        ours += Seconds(start);
        peak = std::max(peak, static_cast<double>(PeakResident() - base));

        start = std::chrono::steady_clock::now();
        FIBITMAP* dib = FreeImage_Load(FIF_TIFF, path.c_str(), 0);
        FIBITMAP* scaled = dib != nullptr ? FreeImage_Rescale(dib, 2048, 2048, FILTER_CATMULLROM) : nullptr;
        benchmark::DoNotOptimize(scaled);
        FreeImage_Unload(scaled);
        FreeImage_Unload(dib);
        reference += Seconds(start);
    }
    std::remove(path.c_str());
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
    state.counters["peak_ratio"] = peak / (static_cast<double>(kSide) * kSide * 3);
}
BENCHMARK(PictureImport16k)->Iterations(2)->Unit(benchmark::kMillisecond);

void QuadMeshExport(benchmark::State& state) {
    EntListClass model(EntListOwnership::Owning);
    for (int m = 0; m < 1000; ++m) {
        auto* mesh = new MeshClass();
        std::vector<DPt3D> points;
        points.reserve(10000);
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 100; ++c)
                points.emplace_back(0.25f * c + m, 0.5f * r, 0.001f * static_cast<float>(r * c));
        mesh->TakeArrays(std::move(points), {}, {});
        mesh->Flags().subType = MESH_FROZEN_GRID;
        mesh->Fields().curveCount = 100;
        mesh->Fields().pointsPerCurve = 100;
        mesh->Flags().shown = 1;
        model.Append(mesh);
    }
    EntListClass* previous = ModelList;
    ModelList = &model;
    const std::string path = bench::TempPath("quad_mesh", ".qm");
    QuadMeshOptions options;
    for (auto _ : state)
        if (qm_WriteFile(path, options) != 1)
            state.SkipWithError("the file was not written");
    ModelList = previous;
    std::remove(path.c_str());
    state.counters["points_per_second"] =
        benchmark::Counter(1e7 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(QuadMeshExport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
