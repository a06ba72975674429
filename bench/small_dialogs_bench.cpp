// The verify windows' cost of opening: Verify XYZ and Verify Area each
// opened (built, placed from the dialog settings, shown, started) and closed
// (placement stored, destroyed) 200 times, against the "Input String"
// dialog opened and closed as many times in the same run. Target: each
// ratio (xyz_ratio, area_ratio) at most 1.5, so that no verify window
// rescans a settings file per opening that the value prompt does not.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <functional>
#include <memory>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/VerifyArea.h"
#include "modeling/dialogs/VerifyXYZ.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/win/winmessages.h"

namespace {

constexpr int kOpenings = 200;

std::unique_ptr<bench::ProgramWindow> gProgram;

// One opening and closing of the dialog made by `make`, as its modal run
// does it: shown, started, ended, destroyed, and the events it posted
// served as the main loop's next pass would (left queued, they would slow
// every later opening, whichever dialog it is).
template <typename Make>
void OpenAndClose(Make make) {
    std::unique_ptr<kelDialog> dialog = make();
    ShowWindow(dialog->GetHwnd(), SW_SHOW);
    kelEventDlg start(KEL_DLG_INIT);
    kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
    dialog->EndDialog(1);
    dialog.reset();
    QCoreApplication::sendPostedEvents();
    qwin_FlushDeletes();
}

template <typename Make>
double Openings(Make make) {
    return bench::TimeOf([&] {
        for (int i = 0; i < kOpenings; ++i)
            OpenAndClose(make);
    });
}

void BM_VerifyWindowsAgainstInputString(benchmark::State& state) {
    char text[32] = "1.5";
    Pt3D point(1, 2, 3);
    const double areas[3] = {645.16, 6.4516, 0.00064516};
    const char* const units[3] = {"mm2", "cm2", "m2"};
    const std::function<double()> sides[3] = {
        [&] {
            return Openings(
                [&] { return std::make_unique<kelVerifyXYZDlgC>(&point, "Point", 0, DLG_MODAL); });
        },
        [&] {
            return Openings(
                [&] { return std::make_unique<kelInputStrDlgC>(nullptr, "Value", text, 32, 0, DLG_MODAL); });
        },
        [&] {
            return Openings(
                [&] { return std::make_unique<kelVerifyAreaDlgC>("Area", units, areas, 0, DLG_MODAL); });
        },
    };
    const std::array<double, 3> seconds = bench::InTurn(state, sides);
    bench::ReportRatio(state, seconds[0], seconds[1]);
    state.counters["xyz_ratio"] = state.counters["ratio"];
    state.counters["area_ms"] = 1000.0 * seconds[2];
    state.counters["area_ratio"] = seconds[1] > 0.0 ? seconds[2] / seconds[1] : 0.0;
}
BENCHMARK(BM_VerifyWindowsAgainstInputString)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("small_dialogs_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
        },
        [] {
            gProgram->Close();
            gProgram.reset();
        });
}
