// The live message log's cost per record. 100,000 records appended through
// the message-log appender with its window open (Qt offscreen), at an item
// limit of 100 and with no limit, against the same records through the
// application log's file appender alone, in the same run (target: ratio at
// most 3). And a storm: 10,000 records logged through the log manager, which
// also holds a file appender, in one event-loop pass, with the window open
// against the same pass with it closed (target: storm_ratio at most 2).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "bench/temp_path.h"
#include "modeling/base/log.h"
#include "modeling/dialogs/logs/dlglog.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kStorm = 10000;

std::unique_ptr<bench::ProgramWindow> gProgram;

std::vector<Log::Message> Records(int count) {
    std::vector<Log::Message> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        records.emplace_back(Log::kWarning, "Record " + std::to_string(i) + "\tof a long operation\r\n");
    return records;
}

// The records appended through the entry, and the event loop's next pass
// (the view's scroll and paint) inside the time.
double AppendAll(Log::AppenderEntry& entry, const std::vector<Log::Message>& records) {
    return bench::TimeOf([&] {
        for (const Log::Message& m : records)
            entry.Append(m);
        QCoreApplication::processEvents();
    });
}

void BM_MessageLogAgainstFileAppender(benchmark::State& state) {
    const auto maxItems = static_cast<uint32_t>(state.range(0));
    const std::vector<Log::Message> records = Records(kRecords);
    Log::AppenderEntry window(std::make_unique<kelMsgLogAppender>(Log::kTrace),
                              std::make_unique<Log::LineLayout>());
    kelMsgLogDlgC* dialog = static_cast<kelMsgLogAppender&>(window.Appender()).Window();
    dialog->SetMaxItems(maxItems);
    dlglog_ShowMessageLog();
    const std::string path = bench::TempPath("msglog_bench", ".log");
    Log::AppenderEntry file(std::make_unique<Log::FileAppender>(path, Log::kTrace),
                            std::make_unique<Log::LineLayout>());
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            const double s = AppendAll(window, records);
            dialog->Clear();
            return s;
        },
        [&] { return AppendAll(file, records); });
    // What both sides did: every record taken, the window keeping its limit.
    dialog->SetMaxItems(maxItems);
    AppendAll(window, records);
    const int32_t kept = dialog->LineCount();
    if (!bench::Agree(state, kept == static_cast<int32_t>(maxItems == 0 ? kRecords : maxItems),
                      "the window kept " + std::to_string(kept) + " lines"))
        return;
    bench::ReportRatio(state, t.ours, t.reference);
    dialog->Close();
    std::remove(path.c_str());
}
BENCHMARK(BM_MessageLogAgainstFileAppender)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(4);

// One pass: the storm logged, then the event loop's pass.
double StormPass() {
    return bench::TimeOf([] {
        for (int i = 0; i < kStorm; ++i)
            Log::Warning("Storm record " + std::to_string(i));
        QCoreApplication::processEvents();
    });
}

void BM_StormWithTheWindowOpenAgainstClosed(benchmark::State& state) {
    const std::string path = bench::TempPath("msglog_storm", ".log");
    auto fileEntry = std::make_unique<Log::AppenderEntry>(
        std::make_unique<Log::FileAppender>(path, Log::kTrace), std::make_unique<Log::LineLayout>());
    auto logEntry = std::make_unique<Log::AppenderEntry>(std::make_unique<kelMsgLogAppender>(Log::kWarning),
                                                         std::make_unique<Log::LineLayout>());
    const Log::AppenderEntry* file = fileEntry.get();
    const Log::AppenderEntry* log = logEntry.get();
    Log::Manager::Instance().AddAppender(std::move(fileEntry));
    Log::Manager::Instance().AddAppender(std::move(logEntry));
    kelMsgLogDlgC* dialog = dlglog_MessageLogWindow();
    const bench::Totals t = bench::Interleaved(
        state,
        [&] {
            // The window open and drawn before the storm, as a user has it.
            dlglog_ShowMessageLog();
            QCoreApplication::processEvents();
            const double s = StormPass();
            dialog->Close();
            QCoreApplication::processEvents();
            return s;
        },
        [&] { return StormPass(); });
    state.counters["open_ms"] = 1000.0 * t.ours;
    state.counters["closed_ms"] = 1000.0 * t.reference;
    state.counters["storm_ratio"] = t.reference > 0.0 ? t.ours / t.reference : 0.0;
    Log::Manager::Instance().RemoveAppender(log);
    Log::Manager::Instance().RemoveAppender(file);
    std::remove(path.c_str());
}
BENCHMARK(BM_StormWithTheWindowOpenAgainstClosed)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("msglog_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            gProgram->Close();
            gProgram.reset();
        });
}
