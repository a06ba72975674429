// One file per selected object against the writer called per file: 1,000
// selected lines of a 10,000-entity model written as 1,000 DXF files through
// the DXF row (the selection walked once, names made one path component and
// kept distinct), within 3 times of writing the same 1,000 files by calling
// the DXF row's writer for each line directly, in the same run. The ratio is
// reported as "ratio".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/dialogs/iofiles/importexport.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/main/program_services.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 10000;
constexpr int kSelected = 1000;

struct Model {
    Model() {
        program_InstallServices();
        DOC_BindDocument(&document);
        for (int i = 0; i < kEntities; ++i) {
            const Pt3D a(i * 0.5, 0, 0), b(i * 0.5 + 1, 2, 0);
            auto* line = new LineClass(&a, &b);
            line->Flags().layer = document.layers->GetCurrentIndex();
            line->Flags().shown = 1;
            line->Flags().SetSelected(i % (kEntities / kSelected) == 0 ? 1 : 0);
            document.model->Append(line);
            if (line->Flags().IsSelected())
                selected.push_back(line);
        }
        folder = fs::temp_directory_path() / ("torvex-export-each-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~Model() {
        DOC_BindDocument(nullptr);
        program_RemoveServices();
        std::error_code error;
        fs::remove_all(folder, error);
    }
    AppSettingsScope state;
    DocModel document;
    std::vector<EntData*> selected;
    fs::path folder;
};

// Each selected line written by the DXF row's writer with only it selected.
void Direct(Model& model, kelFileFilterC& row) {
    for (EntData* line : model.selected)
        line->Flags().SetSelected(0);
    int n = 0;
    for (EntData* line : model.selected) {
        line->Flags().SetSelected(1);
        FileSpec spec;
        spec.SetPath((model.folder / ("direct_" + std::to_string(n++) + ".dxf")).string());
        spec.untitled = 0;
        row.Export(spec);
        line->Flags().SetSelected(0);
    }
    for (EntData* line : model.selected)
        line->Flags().SetSelected(1);
}

int32_t EachSelected(Model& model, kelFileFilterC& row) {
    FileSpec chosen;
    chosen.SetPath((model.folder / "each.dxf").string());
    return impexp_ExportEachSelected(&row, chosen, "\n");
}

void EachOverDirect(benchmark::State& state) {
    Model model;
    kelDXFFilterC row(nullptr, 0, nullptr, "*.DXF");
    row.scopeFlag = 1;
    ImportExportServices services;
    services.askReplace = [](const std::string&) { return true; };
    impexp_SetServices(services);
    using Clock = std::chrono::steady_clock;
    double each = 0, direct = 0;
    int32_t written = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        written = EachSelected(model, row);
        const auto t1 = Clock::now();
        Direct(model, row);
        const auto t2 = Clock::now();
        each += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["files"] = written;
    state.counters["ratio"] = direct > 0 ? each / direct : 0;
    if (written != kSelected || each > 3 * direct)
        state.SkipWithError("one file per object is not within 3 times of the writer");
}
BENCHMARK(EachOverDirect)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
