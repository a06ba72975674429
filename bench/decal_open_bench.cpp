// Reading 1,000 decal records whose stencil and logo pictures are missing
// from a textures folder of 5,000 pictures (every missing picture asked about
// and skipped, the answers kept per document), against reading the same
// records with every picture present, in the same run. Each iteration starts
// a new document, so each side lists the folder once.
//
// What it shows: ours_ms (missing pictures), ref_ms (present pictures) and
// their ratio, which should stay within 1.5, and ours_ms under 1,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/photorender/texture_check.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDecals = 1000;
constexpr int kPictures = 5000;

// Every question is answered "skip".
class SkipEach : public TextureQuestionPort {
  public:
    int Ask(const std::string&) override {
        ++asked;
        return TEXCHECK_SKIP;
    }
    int asked = 0;
};

struct Fixture {
    Fixture() : base(bench::TempPath("decal_open_bench")) {
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
        setenv("TORVEX_ALLUSERS_DIR", (base + "/allusers").c_str(), 1);
        FILE_ResetFolderRoots();
        FILE_ClearFolderListCache();
        const std::string textures = FILE_GetFolderPathEx(DECAL_TEXTURE_FOLDER, "");
        fs::create_directories(textures);
        for (int i = 0; i < kPictures; ++i)
            std::ofstream(textures + "pic" + std::to_string(i) + ".png", std::ios::binary) << "PNG";
        FILE_ClearFolderListCache();
        present = Records("pic");
        missing = Records("gone");
        texcheck_SetQuestionPort(&questions);
        rendmat_SetTextureCheckPort(&checker);
    }
    ~Fixture() {
        rendmat_SetTextureCheckPort(nullptr);
        texcheck_SetQuestionPort(nullptr);
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // The records of 1,000 decals naming pictures <prefix>N.png.
    static std::string Records(const std::string& prefix) {
        FILE* out = std::tmpfile();
        for (int i = 0; i < kDecals; ++i) {
            kelRenderDecal decal;
            decal.SetMaskStencil((prefix + std::to_string(2 * i) + ".png").c_str());
            decal.SetLogoImage((prefix + std::to_string(2 * i + 1) + ".png").c_str());
            decal.WriteData(out, FIO_MODE_BINARY_DOC, 10);
        }
        std::string bytes(static_cast<std::size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        std::fread(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        return bytes;
    }
    // The seconds reading the records as one document takes.
    double Read(const std::string& bytes) {
        FILE* in = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), in);
        std::rewind(in);
        std::vector<std::unique_ptr<kelRenderDecal>> decals(kDecals);
        for (auto& d : decals)
            d = std::make_unique<kelRenderDecal>();
        const double seconds = bench::TimeOf([&] {
            texcheck_ResetForDocument();
            FILE_ClearFolderListCache();
            for (auto& d : decals)
                d->ReadData(in, FIO_MODE_BINARY_DOC);
        });
        std::fclose(in);
        return seconds;
    }
    std::string base, present, missing;
    SkipEach questions;
    TextureFileChecker checker;
};

void BM_DecalOpen(benchmark::State& state) {
    Fixture fixture;
    fixture.Read(fixture.missing);
    if (!bench::Agree(state, fixture.questions.asked == 2 * kDecals,
                      "asked " + std::to_string(fixture.questions.asked) + " questions"))
        return;
    const bench::Totals totals = bench::Interleaved(
        state, [&] { return fixture.Read(fixture.missing); }, [&] { return fixture.Read(fixture.present); });
    bench::ReportRatio(state, totals.ours / state.iterations(), totals.reference / state.iterations());
}

}  // namespace

BENCHMARK(BM_DecalOpen)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_MAIN();
