// Opening the Short Cut Manager on a shortcut set whose palettes offer 1,500
// commands (the set keeps the first 512 rows), against rebuilding the same
// set's catalogue alone, in the same run. An opening builds the dialog, fills
// its set, category and command lists and shows the first command; closing
// puts the snapshot back and destroys it. Target: ratio at most 2, so that
// filling the lists never looks each row up by scanning the whole table.
//
// The splash window shown (made, started and painted) against loading its
// picture and logo strip and painting them into an image of the window's
// size, in the same run. Target: splash_ratio at most 1.2, so that showing
// the splash waits on nothing the picture does not (the kernel least of all).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <memory>
#include <string>

#include "bench/ours_vs_reference.h"
#include "bench/program_window.h"
#include "bench/qt_main.h"
#include "modeling/dialogs/ShortCutMgr.h"
#include "modeling/dialogs/Splash.h"
#include "modeling/keys/key_catalogue.h"
#include "modeling/keys/key_services.h"
#include "modeling/keys/keyset.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_qt.h"
#include "platform/win/winmessages.h"

namespace {

constexpr int kPalettes = 15;
constexpr int kItemsEach = 100;

std::unique_ptr<bench::ProgramWindow> gProgram;

// Fifteen open palettes of a hundred tools each.
class ManyPalettes : public KeyServices {
  public:
    std::vector<KeyPalette> OpenPalettes() override {
        std::vector<KeyPalette> palettes;
        for (int p = 0; p < kPalettes; ++p) {
            KeyPalette palette;
            palette.menuId = static_cast<int16_t>(300 + p);
            palette.title = "Palette " + std::to_string(p) + ":";
            palette.key = palette.title;
            for (int i = 0; i < kItemsEach; ++i)
                palette.items.push_back({"Tool " + std::to_string(i), "", "The tool's hint"});
            palettes.push_back(std::move(palette));
        }
        return palettes;
    }
};

ManyPalettes gPalettes;

double OpenAndClose() {
    return bench::TimeOf([] {
        auto dialog = std::make_unique<kelShortCutMgrDlgC>(0, DLG_MODAL);
        ShowWindow(dialog->GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(dialog.get(), dialog->GetId(), &start);
        kelEventPushBtn cancel(KEL_BTN_PRESSED);
        kelDialog::SendEvent(dialog.get(), KEL_ID_CANCEL, &cancel);
        dialog.reset();
        QCoreApplication::sendPostedEvents();
        qwin_FlushDeletes();
    });
}

double Rebuild() {
    return bench::TimeOf([] { KEY_BuildCatalogue(true); });
}

void BM_ShortcutManagerAgainstCatalogue(benchmark::State& state) {
    const int16_t rows = KEY_CurrentSet() != nullptr ? KEY_CurrentSet()->Count() : 0;
    if (!bench::Agree(state, rows == KEY_MAX_ROWS, "the set holds " + std::to_string(rows) + " rows"))
        return;
    const bench::Totals totals = bench::Interleaved(state, OpenAndClose, Rebuild);
    bench::ReportRatio(state, totals.ours, totals.reference);
}
BENCHMARK(BM_ShortcutManagerAgainstCatalogue)->Unit(benchmark::kMillisecond)->Iterations(20);

double ShowSplash() {
    const double seconds = bench::TimeOf([] { Splash_Show(SPLASH_MODE_SPLASH); });
    Splash_Close();
    QCoreApplication::sendPostedEvents();
    qwin_FlushDeletes();
    return seconds;
}

double PaintPicture() {
    return bench::TimeOf([] {
        const SplashLayout layout = Splash_ReadLayout();
        QImage window(layout.width, layout.height + 73, QImage::Format_RGB32);
        window.fill(Qt::lightGray);
        Win2dImage picture = win_LoadBitmapResource(layout.pictureId);
        Win2dImage strip = win_LoadBitmapResource(SPLASH_STRIP_PICTURE);
        QPainter painter(&window);
        painter.drawImage(QRect(0, 35, layout.width, layout.height), win2d_QImage(picture));
        painter.drawImage(QRect(0, layout.height + 36, layout.width, 36), win2d_QImage(strip));
    });
}

void BM_SplashAgainstItsPicture(benchmark::State& state) {
    if (!bench::Agree(state, !win_LoadBitmapResource(Splash_ReadLayout().pictureId).IsNull(),
                      "the splash picture cannot be read"))
        return;
    const bench::Totals totals = bench::Interleaved(state, ShowSplash, PaintPicture);
    bench::ReportRatio(state, totals.ours, totals.reference);
    state.counters["splash_ratio"] = state.counters["ratio"];
}
BENCHMARK(BM_SplashAgainstItsPicture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithQt<QApplication>(
        argc, argv,
        [] {
            gProgram = std::make_unique<bench::ProgramWindow>("shortcut_manager_bench", 320, 240,
                                                              [] { win_RegisterDialogClasses(); });
            key_SetServices(&gPalettes);
            KEY_Init();
        },
        [] {
            KEY_Exit();
            key_SetServices(nullptr);
            gProgram->Close();
            gProgram.reset();
        });
}
