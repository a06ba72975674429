// The shared model import against plain appending: 100,000 entities read by a
// reader into the current model as one undo command (every entity recorded,
// the regeneration and the fit included) within 1.5 times the time of
// appending them without undo, in the same run. And the line-end rewrite of
// a 200 MB IGES text within 2 times a plain stream copy of its lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/filters/filefilter.h"
#include "modeling/files/filters/filter_merge.h"
#include "modeling/undo/undolist.h"

namespace {

constexpr int kEntities = 100000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// What a drawing reader makes of a file: one line per record.
void AppendAll() {
    for (int i = 0; i < kEntities; ++i) {
        const Pt3D pts[2] = {{static_cast<float>(i), 0, 0}, {static_cast<float>(i), 1, 0}};
        auto* line = new LineClass(pts, 2);
        line->Flags().shown = 1;
        ModelList->Append(line);
    }
}

// The current model and history of the runs.
struct Model {
    Model() {
        DOC_BindDocument(&document);
        undo_SetCurrent(&history);
        spec.SetPath("/tmp/merged.dxf");
    }
    ~Model() {
        undo_SetCurrent(nullptr);
        DOC_BindDocument(nullptr);
    }
    // Between rounds, not timed: the model and the history emptied.
    void Empty() {
        history.Clear();
        document.model->Clear(1);
    }
    DocModel document;
    UndoList history;
    FileSpec spec;
};

// The time of one plain append of the entities, which the merge is held to.
double gAppendSeconds = 0;

// Each run repeats its own work so that the memory allocator settles on it.
void AppendWithoutUndo(benchmark::State& state) {
    Model model;
    undo_SetCurrent(nullptr);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AppendAll();
        link_RegenerateDirty(0);
        total += Seconds(start);
        state.PauseTiming();
        model.Empty();
        state.ResumeTiming();
    }
    gAppendSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(AppendWithoutUndo)->Unit(benchmark::kMillisecond)->Iterations(10);

void MergeImport(benchmark::State& state) {
    Model model;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        filter_MergeImport(&model.spec, 1, [] {
            AppendAll();
            link_RegenerateDirty(0);
            return static_cast<int16_t>(1);
        });
        total += Seconds(start);
        state.PauseTiming();
        model.Empty();
        state.ResumeTiming();
    }
    // Target: at most 1.5 times the plain append of the run before.
    if (gAppendSeconds > 0)
        state.counters["ratio_to_append"] = total / static_cast<double>(state.iterations()) / gAppendSeconds;
}
BENCHMARK(MergeImport)->Unit(benchmark::kMillisecond)->Iterations(10);

// An IGES-like text of about 200 MB: 80-column records ended by LF.
std::string IgesText() {
    const std::string path = (std::filesystem::temp_directory_path() / "merge_import_bench.igs").string();
    std::ofstream out(path, std::ios::binary);
    const std::string record = std::string(72, 'X') + "P0000001\n";
    for (long written = 0; written < 200L * 1000 * 1000; written += static_cast<long>(record.size()))
        out << record;
    return path;
}

void RewriteAgainstLineCopy(benchmark::State& state) {
    const std::string path = IgesText();
    const std::string copy = path + ".copy";
    double rewrite = 0, lines = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            std::ifstream in(path, std::ios::binary);
            std::ofstream out(copy, std::ios::binary);
            std::string line;
            while (std::getline(in, line))
                out << line << "\r\n";
        }
        lines += Seconds(start);
        start = std::chrono::steady_clock::now();
        filter_RewriteLineEnds(path, "\r\n", true, true);
        rewrite += Seconds(start);
        // Back to LF ends for the next round (not timed).
        state.PauseTiming();
        filter_RewriteLineEnds(path, "\n", true, true);
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = lines * 1000 / static_cast<double>(state.iterations());
    state.counters["rewrite_ms"] = rewrite * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = rewrite / lines;  // target: at most 2
    std::remove(copy.c_str());
    std::remove(path.c_str());
}
BENCHMARK(RewriteAgainstLineCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
