// The sheets of every drawing window after a printer change: 100 drawing
// windows refreshed from one reading of the printer's metrics (target: under
// 1 ms for the whole refresh).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_table.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/windows/wintable.h"

namespace {

class FixedPrinter : public PrinterMetricsSource {
  public:
    bool Read(PrinterMetrics* out) override {
        *out = print_VirtualPageMetrics(0);
        return true;
    }
};

void BM_RefreshAllWindows(benchmark::State& state) {
    AppSettingsScope app;
    FixedPrinter printer;
    drawsize_SetMetricsSource(&printer);
    std::vector<std::unique_ptr<TableWindowRecord>> windows;
    for (int16_t i = 0; i < WIN_MAX_WINDOWS; ++i) {
        auto record = std::make_unique<TableWindowRecord>();
        record->kind = WIN_KIND_DRAWING;
        record->pageSetup.layoutNumber = i % 4;
        record->pageSetup.margin = 0.25;
        record->pageSetup.SetWidth(i % 2 == 0 ? -20.0 : 30.0);
        gWindows.records[static_cast<std::size_t>(i)] = record.get();
        windows.push_back(std::move(record));
    }
    gWindows.count = WIN_MAX_WINDOWS;
    for (auto _ : state)
        DrawSize_RefreshAllWindows();
    gWindows = WindowTable();
    drawsize_SetMetricsSource(nullptr);
}
BENCHMARK(BM_RefreshAllWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
