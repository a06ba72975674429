// Progress, the busy cursor and the bar's signal (see status_progress.h).
#include "modeling/status/status_progress.h"

#include <QCoreApplication>
#include <cstring>
#include <memory>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/input/input_cursor.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/status_line.h"
#include "modeling/ui/msgbox/progress.h"
#include "modeling/windows/winevents.h"

namespace {

// The busy cursor's frames.
constexpr uint8_t kFirstFrame = 15;
constexpr uint8_t kLastFrame = 18;
// More ticks than this between two frames.
constexpr uint32_t kFrameTicks = 2;
// Below this total no dialog is shown.
constexpr int32_t kLeastTotal = 5;

int16_t gBusyEnabled = 1;
uint8_t gFrame = kFirstFrame;
uint32_t gLastFrameTicks = 0;

std::unique_ptr<kelProgressDlgC> gProgress;
// The title last handed to the dialog, so an unchanged one costs a comparison.
std::string gTitle;
// The tick of the last time the dialog was shown, and the bar's pixel then.
int64_t gShownTick = -1;
int32_t gShownPixel = -1;

uint32_t Ticks() {
    return static_cast<uint32_t>(win_GetTicks());
}

bool BusyAllowed() {
    if (app_IsHidden() || gBusyEnabled == 0)
        return false;
    return globals == nullptr || globals->BusyIndicator != 0;
}

bool Printing() {
    return globals != nullptr && globals->Printing != 0;
}

// Shows what changed in the dialog: the window layer has already painted it
// into the dialog's image; Qt puts it on the screen. User input stays queued
// for the event getter, so no click or key (nor a journal record) is taken.
void ShowDialog() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The pixel the dialog's bar reaches at a fraction, as the dialog computes it.
int32_t BarPixel(double fraction) {
    static const int32_t width = kelProgressDlgC::Bar1Area().Width();
    if (!(fraction >= 0.0))
        fraction = 0.0;
    else if (fraction > 1.0)
        fraction = 1.0;
    return static_cast<int32_t>(width * fraction);
}

void Progress(const char* title, int32_t total, int32_t current) {
    if (gDataEntryBar == nullptr || Printing() || total < kLeastTotal)
        return;
    if (!gProgress) {
        gProgress = std::make_unique<kelProgressDlgC>(0u, 0, 0u);
        if (gProgress->GetHwnd() == nullptr) {
            gProgress.reset();  // tried again on the next call
            return;
        }
        gTitle.clear();
        gShownTick = -1;
        gShownPixel = -1;
    }
    const double fraction = static_cast<double>(current) / total;
    const int32_t pixel = BarPixel(fraction);
    const bool last = current >= total;
    // Most calls change no pixel of an open dialog: they cost this comparison.
    // A new title shows with the next pixel the bar gains.
    if (pixel == gShownPixel && !last && gProgress->IsOpen())
        return;
    gShownPixel = pixel;
    if (title != nullptr && gTitle != title) {
        gTitle = title;
        gProgress->SetLabel1(title, 0);
    }
    gProgress->SetBar1(fraction);
    if (!gProgress->IsOpen())
        gProgress->DoModal();
    // Shown at most once a tick, and always at the last position.
    const int64_t tick = win_GetTicks();
    if (tick == gShownTick && !last)
        return;
    gShownTick = tick;
    ShowDialog();
}

}  // namespace

void ui_SpinBusy(int16_t mode, const char* title, int32_t total, int32_t, int32_t current) {
    if (!BusyAllowed())
        return;
    if (mode == 3) {
        if (Ticks() - gLastFrameTicks <= kFrameTicks)
            return;
        input_SetCursorMode(INPUT_CURSOR_APPLY, gFrame, -1);
        gFrame = gFrame >= kLastFrame ? kFirstFrame : static_cast<uint8_t>(gFrame + 1);
        gLastFrameTicks = Ticks();
    } else if (mode == 1) {
        Progress(title, total, current);
    }
}

void ui_EndProgress(int16_t mode) {
    if (mode != 1 || Printing() || !gProgress)
        return;
    if (gProgress->IsOpen())
        gProgress->Close();
    gTitle.clear();
}

void ui_SetBusyEnabled(int16_t flag) {
    gBusyEnabled = flag;
}

kelProgressDlgC* ui_ProgressDialog() {
    return gProgress.get();
}

void ui_DeleteProgressDialog() {
    gProgress.reset();
    gTitle.clear();
}

uint8_t input_CheckCancel() {
    const uint8_t value = gLeaveTool;
    if (value == 2)
        gLeaveTool = 0;
    return value;
}

void ui_ResetBusyState() {
    gBusyEnabled = 1;
    gFrame = kFirstFrame;
    gLastFrameTicks = 0;
}
