// Journal playback into point tracking: a journal of N mouse moves (and a
// closing click) is played by the program's journal file with no delay,
// through the central getter and the input layer's event wait, into
// input_TrackPoints on a one-point record without feedback, in an offscreen
// drawing window whose view maps every move to the model. The reference is
// as many bare QCoreApplication::processEvents() calls, each with a push and
// a pop of a queue.
//
// What it shows:
//   PlaybackIntoTracking/N    the journal of N moves played into tracking
//   ProcessEventsReference/N  N processEvents calls with a queue push and pop
//   PlaybackVsReference/N     both in turn in one loop: microseconds per record of
//                             each, their ratio (target: within 3x) and the records
//                             played per second (target: at least 100,000); the
//                             playback is checked first to hand out every record
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "bench/drawing_window.h"
#include "bench/journal_player.h"
#include "bench/ours_vs_reference.h"
#include "bench/qt_main.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_lines.h"
#include "modeling/journal/journal_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/journal.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/winprocs.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winapp.h"
#include "platform/win/winconst.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// A drawing window of 640 x 480 with a record and a view, in the program's
// frame; the journal file behind the journal calls. Made once.
struct World {
    World() {
        view.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        view.SetScreenExtents(0, 0, 639, 479);
        view.SetViewWindow(0, 0, -1000, 64, 48, 1000);
        view_SetCurrent(&view);
        char pattern[] = "/tmp/journal-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~World() { view_SetCurrent(nullptr); }

    // The journal of n moves and a click, written once per n.
    std::string JournalOf(int n) {
        const std::string path = folder + "/moves" + std::to_string(n) + ".jrn";
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return path;
        }
        bench::JournalWriter journal(path);
        for (int i = 0; i < n; ++i)
            journal.Mouse(WM_MOUSEMOVE, 10 + i % 600, 10 + (i / 600) % 440, 0);
        journal.Mouse(WM_LBUTTONDOWN, 320, 240, MK_LBUTTON);
        journal.Mouse(WM_LBUTTONUP, 320, 240, 0);
        return path;
    }

    bench::DrawingWindow window{640, 480};
    ViewClass view;
    bench::QuietJournal quiet;
    std::string folder;
};

std::unique_ptr<World> gWorld;

World& TheWorld() {
    if (!gWorld)
        gWorld = std::make_unique<World>();
    return *gWorld;
}

// The journal played into a one-point tracking; false when it did not take
// the closing click. `played` receives the records the journal handed out.
[[gnu::noinline]] bool RunPlayback(const std::string& journal, int32_t* played = nullptr) {
    if (!bench::StartPlayback(journal))
        return false;
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (played != nullptr)
        *played = journal_File().EventCounter();
    journal_File().Stop();
    return record.NumPts == 1;
}

int gSink = 0;

[[gnu::noinline]] void RunReference(int n) {
    std::deque<int> queue;
    for (int i = 0; i < n; ++i) {
        queue.push_back(i);
        QCoreApplication::processEvents();
        gSink += queue.front();
        queue.pop_front();
    }
}

void PlaybackIntoTracking(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string journal = TheWorld().JournalOf(n);
    for (auto _ : state)
        if (!RunPlayback(journal))
            state.SkipWithError("the playback did not end in a point");
    state.SetItemsProcessed(state.iterations() * (n + 2));
}
BENCHMARK(PlaybackIntoTracking)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ProcessEventsReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TheWorld();
    for (auto _ : state)
        RunReference(n + 2);
    state.SetItemsProcessed(state.iterations() * (n + 2));
}
BENCHMARK(ProcessEventsReference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What each side does with the N + 2 records: ours takes every one from the
// journal and delivers it through the getter to the tracking, which ends in a
// point; the reference (a floor) passes as many items through a queue with one
// processEvents call each. Before timing, the playback must hand out all N + 2
// records and end in a point.
void PlaybackVsReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string journal = TheWorld().JournalOf(n);
    int32_t played = 0;
    const bool point = RunPlayback(journal, &played);
    if (!bench::Agree(state, point && played == n + 2,
                      "the playback handed out " + std::to_string(played) + " of " + std::to_string(n + 2) +
                          " records" + (point ? "" : " and did not end in a point")))
        return;
    bool ended = true;
    const bench::Totals t = bench::Interleaved(
        state, [&] { return bench::TimeOf([&] { ended = RunPlayback(journal) && ended; }); },
        [&] { return bench::TimeOf([&] { RunReference(n + 2); }); });
    if (!ended)
        state.SkipWithError("the playback did not end in a point");
    const double ours = t.ours, reference = t.reference;
    const double records = double(state.iterations()) * (n + 2);
    state.counters["ours_us"] = ours * 1e6 / records;
    state.counters["ref_us"] = reference * 1e6 / records;
    state.counters["ratio"] = ours / reference;
    state.counters["records_per_s"] = records / ours;
}
BENCHMARK(PlaybackVsReference)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The world's windows go before the application.
    return bench::RunWithQt<QApplication>(argc, argv, {}, [] { gWorld.reset(); });
}
