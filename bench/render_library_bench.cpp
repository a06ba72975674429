// Render libraries and shaders in documents.
//
// Library: loading a folder of 2,000 material files into a library against
// reading the same files with the INI reader alone (no items made), in one
// loop. Targets: ratio within 1.5, ours_ms under 500.
//
// Document: writing and reading 1,000 materials of five shaders each (the
// colour shader with a texture-space sub-shader) as class-wrapper records,
// against writing and reading the same values as plain typed fields, in text
// and in binary. Targets: ratio within 2; ours_ms under 1000 (text) and 300
// (binary).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/temp_path.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/fio.h"
#include "modeling/base/ini_document.h"
#include "modeling/base/ini_reader.h"
#include "modeling/photorender/kelshadercolor.h"
#include "modeling/photorender/render_library.h"

namespace fs = std::filesystem;

namespace {

// Times the program's own code against a simpler reference, once for a folder of material files
// and once for shader records. Each benchmark prepares its input, then wraps both sides in
// closures that return their elapsed time and leave a count in a captured variable. Both closures
// run once with their times discarded, and the interleaved measurement starts only if the counts
// are as expected. The library case needs its temporary folder tree in place before anything is
// loaded. In the document case the plain writer and reader share one record layout, so they must
// change together.
constexpr int kFiles = 2000;
constexpr int kMaterials = 1000;

struct Library {
    Library() : base(bench::TempPath("render_library_bench")) {
        // The variables have to be set before the folder roots are reset and folder 11 is looked
        // up, so that the files land under the temporary base.
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
        setenv("TORVEX_ALLUSERS_DIR", (base + "/allusers").c_str(), 1);
        FILE_ResetFolderRoots();
        folder = FILE_GetFolderPathEx(11, "");
        fs::create_directories(folder);
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = folder + "m" + std::to_string(i) + ".tsm";
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement. Item 85 gets category Family5, as 85 % 40 is 5.
            std::ofstream(path) << "[Material]\nCategory=Family" << (i % 40) << "\nName=Item" << i
                                << "\n[Color]\nClass=Color\nType=plain\ncolour=200,100,50\n"
                                << "[Reflectance]\nClass=Reflectance\nType=mirror\nroughness=0.2\n";
            paths.push_back(path);
        }
        // A folder listing cached before the files were written would miss them.
        FILE_ClearFolderListCache();
    }
    ~Library() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string base, folder;
    std::vector<std::string> paths;
};

class Materials : public kelRenderSpecDB {
  public:
    // The 11 is the folder id that Library fills. It has to match the one in NewSpec and the one
    // passed to Load.
    Materials() : kelRenderSpecDB(11, "Materials", 3, 0) {}
    kelRenderSpec* NewSpec(const char* path) override { return new kelRenderSpec(11, path, "Material"); }
};

void BM_LoadLibrary(benchmark::State& state) {
    // Static, so the 2,000 files are written once, outside the timed closures, and removed at
    // program exit.
    static Library library;
    int oursCount = 0;
    std::size_t referenceCount = 0;
    auto ours = [&] {
        return bench::TimeOf([&] {
            // Clearing the cache inside the timing makes every run list the folder again instead
            // of reusing the previous run's listing.
            FILE_ClearFolderListCache();
            Materials materials;
            materials.Load(0, 11);
            oursCount = materials.GetCount();
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            // Reset on each run because it is incremented per file; without this a second run
            // would end at 4,000.
            referenceCount = 0;
            for (const std::string& path : library.paths) {
                IniDocument document;
                IniReader(path).Read(document);
                ++referenceCount;
            }
        });
    };
    ours();
    reference();
    if (!bench::Agree(
            state, oursCount == kFiles && referenceCount == kFiles,
            std::to_string(oursCount) + " items against " + std::to_string(referenceCount) + " files"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
}

struct Slots {
    kelShaderColor colour{"wrapped image"};
    kelShaderRefl refl{"mirror"};
    kelShaderTrans trans{"wrapped square"};
    kelShaderDispl displ{"rough"};
    kelShaderTxSpace space{"cylindrical"};

    explicit Slots(int m) {
        kelShaderTxSpace uv("uv");
        colour.SetArgShader("texture", uv);
        // Values vary with m so that the records differ: m = 3 gives a scale of 4.0 here and a
        // roughness of 0.003. The largest m, 999, keeps roughness just below 1.
        colour.SetArgDouble("texture.u scale", 1.0 + m);
        refl.SetArgDouble("roughness", 0.001 * m);
    }
};

// The same values as plain typed fields: per argument its type, name and value.
void WritePlain(FILE* f, signed char mode, const kelShader& shader) {
    char name[64];
    // The position of the walk lives in this variable, which starts at -1 and is handed to both
    // FirstArg and NextArg.
    int32_t cursor = -1;
    auto& walker = const_cast<kelShader&>(shader);
    FIO_WriteShort(f, mode, 1);
    FIO_WriteLong(f, mode, shader.GetClassId());
    FIO_WriteString(f, mode, shader.GetTypeName().c_str());
    for (bool more = walker.FirstArg(name, sizeof name, &cursor); more;
         more = walker.NextArg(name, sizeof name, &cursor)) {
        // Starts at 0 for each argument, so no value carries over from the previous one. Every
        // argument is written as a double whatever its own type.
        double value = 0;
        shader.GetArgDouble(name, &value);
        FIO_WriteLong(f, mode, 4);
        FIO_WriteString(f, mode, name);
        FIO_WriteDouble(f, mode, value);
    }
    // A zero tag ends the record. Arguments carry the non-zero tag 4, so the reader's loop cannot
    // take one for the end.
    FIO_WriteLong(f, mode, 0);
}

double ReadPlain(FILE* f, signed char mode) {
    double sum = FIO_ReadShort(f, mode) + FIO_ReadLong(f, mode);
    char name[64];
    FIO_ReadString(f, mode, name, sizeof name);
    // The tag is read first and the stream checked after it, so a failed read ends the loop even
    // if no zero tag arrives.
    while (FIO_ReadLong(f, mode) != 0 && !FIO_Failed(f)) {
        FIO_ReadString(f, mode, name, sizeof name);
        sum += FIO_ReadDouble(f, mode);
    }
    return sum;
}

void BM_DocumentShaders(benchmark::State& state) {
    const signed char mode = state.range(0) ? FIO_MODE_TEXT : FIO_MODE_BINARY;
    std::vector<Slots> materials;
    // Reserving up front keeps the vector from moving shaders already built as it grows.
    materials.reserve(kMaterials);
    for (int m = 0; m < kMaterials; ++m)
        materials.emplace_back(m);
    const std::string path = bench::TempPath("render_document_bench");
    int oursRead = 0;
    int referenceRead = 0;
    auto ours = [&] {
        return bench::TimeOf([&] {
            // Mode w+ empties the file on each run and allows reading back through the same
            // stream.
            FILE* f = std::fopen(path.c_str(), "w+b");
            for (const Slots& s : materials) {
                s.colour.Write(f, mode);
                s.refl.Write(f, mode);
                s.trans.Write(f, mode);
                s.displ.Write(f, mode);
                s.space.Write(f, mode);
            }
            // C requires a repositioning or flush between writing and reading on an update stream;
            // this also returns to the first record.
            std::rewind(f);
            oursRead = 0;
            for (int m = 0; m < kMaterials; ++m) {
                Slots back(0);
                // Each comparison adds 1 when it holds, so a complete pass over 1,000 materials
                // gives 5,000. Reads must follow the order of the writes above.
                oursRead += back.colour.Read(f, mode) == 101;
                oursRead += back.refl.Read(f, mode) == 101;
                oursRead += back.trans.Read(f, mode) == 101;
                oursRead += back.displ.Read(f, mode) == 101;
                oursRead += back.space.Read(f, mode) == 101;
            }
            FIO_ForgetStream(f);
            std::fclose(f);
        });
    };
    auto reference = [&] {
        return bench::TimeOf([&] {
            FILE* f = std::fopen(path.c_str(), "w+b");
            for (const Slots& s : materials) {
                for (const kelShader* shader :
                     {static_cast<const kelShader*>(&s.colour), static_cast<const kelShader*>(&s.refl),
                      static_cast<const kelShader*>(&s.trans), static_cast<const kelShader*>(&s.displ),
                      static_cast<const kelShader*>(&s.space)}) {
                    // This short comes in addition to the one WritePlain writes itself. The loop
                    // below reads it before calling ReadPlain.
                    FIO_WriteShort(f, mode, 1);
                    WritePlain(f, mode, *shader);
                }
            }
            std::rewind(f);
            referenceRead = 0;
            double sum = 0;
            for (int m = 0; m < kMaterials * 5; ++m) {
                sum += FIO_ReadShort(f, mode);
                sum += ReadPlain(f, mode);
                ++referenceRead;
            }
            // Keeps the compiler from discarding the sum, whose value is otherwise unused.
            benchmark::DoNotOptimize(sum);
            FIO_ForgetStream(f);
            std::fclose(f);
        });
    };
    ours();
    reference();
    if (!bench::Agree(state, oursRead == kMaterials * 5 && referenceRead == kMaterials * 5,
                      std::to_string(oursRead) + " shaders read against " + std::to_string(referenceRead)))
        return;
    const bench::Totals totals = bench::Interleaved(state, ours, reference);
    // The totals cover all iterations, so they are divided by the iteration count to report one
    // run.
    const double runs = static_cast<double>(state.iterations());
    bench::ReportRatio(state, totals.ours / runs, totals.reference / runs);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);
// Argument 1 selects text mode and 0 binary, so text is measured first.
BENCHMARK(BM_DocumentShaders)->Arg(1)->Arg(0)->ArgName("text")->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
