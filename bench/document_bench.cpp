// Save and open of the native document with 100,000 and 1,000,000 line-like
// entities (two def points and a weight block each), in the binary and the
// text encoding.
//
// What it shows (per run, as counters):
//   entities_per_second  entities saved or opened per second (targets: binary
//                        1,000,000/s or more, text 200,000/s or more)
//   heap_ratio           open only: the most heap the open held at any moment
//                        beyond the empty document (every allocation counted,
//                        the peak kept), divided by the model's own heap size
//                        (target: 2 or less; the staging model is the whole of it)
// The entity count is the complexity argument, so Google Benchmark fits how
// the time grows with it (target: linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/temp_path.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "tests/files/test_line.h"
#include "tests/support/heap_peak.h"

namespace {

using torvex::test::TestLine;

std::string TempPath(short type) {
    return bench::TempPath("document_bench", type == FILETYPE_NATIVE ? ".tx" : ".asc");
}

// Fills the bound document with n lines; gives the heap the model took.
std::size_t BuildModel(DocModel& document, int64_t n) {
    const std::size_t before = torvex::test::gHeapLive.load();
    for (int64_t i = 0; i < n; ++i) {
        auto* line = new TestLine();
        const double x = static_cast<double>(i);
        const Pt3D pts[2] = {{x, 0.5, 0}, {x + 1, 2.25, 1}};
        line->AssignPts(pts, 2);
        document.model->Append(line);
    }
    return torvex::test::gHeapLive.load() - before;
}

struct Setup {
    Setup() {
        DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<TestLine>(); }, {}});
        document = std::make_unique<DocModel>();
        DOC_BindDocument(document.get());
    }
    ~Setup() { DOC_BindDocument(nullptr); }
    std::unique_ptr<DocModel> document;
};

void BM_Save(benchmark::State& state, short type) {
    Setup setup;
    const int64_t n = state.range(0);
    BuildModel(*setup.document, n);
    FileSpec spec;
    spec.SetPath(TempPath(type));
    for (auto _ : state) {
        if (DOC_SaveNative(spec, type, DOC_SAVE_AS) != 1)
            state.SkipWithError("save failed");
    }
    std::remove(spec.FullPath().c_str());
    state.counters["entities_per_second"] =
        benchmark::Counter(static_cast<double>(n * state.iterations()), benchmark::Counter::kIsRate);
    state.SetComplexityN(n);
}

void BM_Open(benchmark::State& state, short type) {
    Setup setup;
    const int64_t n = state.range(0);
    const std::size_t modelBytes = BuildModel(*setup.document, n);
    FileSpec spec;
    spec.SetPath(TempPath(type));
    if (DOC_SaveNative(spec, type, DOC_SAVE_AS) != 1) {
        state.SkipWithError("save failed");
        return;
    }
    double ratio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setup.document->model->Clear(1);
        const torvex::test::HeapPeak heap;
        state.ResumeTiming();
        if (DOC_ImportNative(spec, type, DOC_READ_OPEN) != 1)
            state.SkipWithError("open failed");
        state.PauseTiming();
        ratio = std::max(ratio, static_cast<double>(heap.Bytes()) / static_cast<double>(modelBytes));
        state.ResumeTiming();
    }
    std::remove(spec.FullPath().c_str());
    state.counters["entities_per_second"] =
        benchmark::Counter(static_cast<double>(n * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["heap_ratio"] = ratio;
    state.SetComplexityN(n);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(2);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Save, binary, FILETYPE_NATIVE)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Open, binary, FILETYPE_NATIVE)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, text, FILETYPE_NATIVE_TEXT)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Open, text, FILETYPE_NATIVE_TEXT)->Apply(Sizes);
BENCHMARK_MAIN();
