// A reader's loop of 1,000,000 records that reports its progress on every
// record through ui_SpinBusy (1) with the progress dialog shown (offscreen),
// against the same loop without progress, in one run.
//
// A record is a vertex line of a text mesh file, "vertex x y z", read with the
// C library's number reader into a bounding box: the kind of work that
// readers report progress for.
//
// What it shows:
//   ReadWithProgress   the loop calling ui_SpinBusy (1, title, total, 1, i) per record
//   ReadWithout        the same loop without it
//   SpinBusyAlone      the progress calls without the records (items/s)
//   ProgressVsWithout  both in turn in one loop: ours_ms, ref_ms and their
//                      ratio (target: at most 1.10); "bar_at_end" is the
//                      dialog's bar after the last record (1: the last
//                      position was shown)
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winprocs.h"
#include "platform/win/winapp.h"

namespace {

constexpr int kRecords = 1000000;

// The file's lines, made once.
const std::vector<std::string>& Records() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        out.reserve(kRecords);
        char line[96];
        for (int i = 0; i < kRecords; ++i) {
            std::snprintf(line, sizeof line, "vertex %.6f %.6f %.6f", 0.001 * i, 12.5 - 0.0003 * i,
                          1.0 / (1 + i % 97));
            out.emplace_back(line);
        }
        return out;
    }();
    return lines;
}

struct Box {
    double min[3] = {1e300, 1e300, 1e300};
    double max[3] = {-1e300, -1e300, -1e300};
};

// One record into the box.
inline void ReadRecord(const std::string& line, Box* box) {
    const char* p = line.c_str() + 7;  // after "vertex "
    for (int k = 0; k < 3; ++k) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        p = end;
        if (v < box->min[k])
            box->min[k] = v;
        if (v > box->max[k])
            box->max[k] = v;
    }
}

double ReadAll(bool progress) {
    const std::vector<std::string>& lines = Records();
    Box box;
    return bench::TimeOf([&] {
        for (int i = 0; i < kRecords; ++i) {
            ReadRecord(lines[static_cast<std::size_t>(i)], &box);
            if (progress)
                ui_SpinBusy(1, "Reading vertices", kRecords, 1, i + 1);
        }
        if (progress)
            ui_EndProgress(1);
        benchmark::DoNotOptimize(box);
    });
}

void ReadWithProgress(benchmark::State& state) {
    for (auto _ : state)
        ReadAll(true);
}
BENCHMARK(ReadWithProgress)->Unit(benchmark::kMillisecond);

void ReadWithout(benchmark::State& state) {
    for (auto _ : state)
        ReadAll(false);
}
BENCHMARK(ReadWithout)->Unit(benchmark::kMillisecond);

// The calls alone, per record.
void SpinBusyAlone(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i)
            ui_SpinBusy(1, "Reading vertices", kRecords, 1, i + 1);
        ui_EndProgress(1);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SpinBusyAlone)->Unit(benchmark::kMillisecond);

void ProgressVsWithout(benchmark::State& state) {
    const bench::Totals t = bench::Interleaved(
        state, [] { return ReadAll(true); }, [] { return ReadAll(false); });
    bench::ReportRatio(state, t.ours / state.iterations(), t.reference / state.iterations());
    kelProgressDlgC* dialog = ui_ProgressDialog();
    state.counters["bar_at_end"] = dialog != nullptr ? dialog->GetBar1() : -1.0;
}
BENCHMARK(ProgressVsWithout)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            qwin_Init();
            AppSettings::CreateGlobals();
            win_CreateFrame();
            win_RegisterDialogClasses();
            // The bar's existence is what lets progress show.
            ui_CreateDataEntryBar();
            Records();
        },
        [] {
            ui_DestroyDataEntryBar();
            win_UnregisterDialogClasses();
        });
}
