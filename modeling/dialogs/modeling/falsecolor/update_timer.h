// The base of the analysis windows that bring themselves up to date while
// they stay open beside the drawing: once the dialog has had its initialise
// event, its timer calls Update (true) once per period, counted from the end
// of the last update, until the dialog is destroyed. The timer runs on the
// toolkit's timer manager, so updates happen on the main thread between two
// events; a stalled loop catches up with one update, not one per period.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/timer.h"

class kelUpdateTimerDlgC;

// The dialog's own timer: fired, it updates its owner and re-arms.
class DlgUpdateTimer : public kelTimer {
  public:
    explicit DlgUpdateTimer(kelUpdateTimerDlgC* owner);
    int32_t Notify(int32_t mode) override;

  private:
    kelUpdateTimerDlgC* owner_;
};

class kelUpdateTimerDlgC : public kelDialog {
  public:
    // The dialog has no parent window; the period is in whole seconds.
    kelUpdateTimerDlgC(int32_t dialogId, const char* title, const kelRect& rect, uint32_t periodSeconds,
                       const char* name, int32_t helpValue, uint32_t flags);
    // The timer stops and leaves the manager before the window goes.
    ~kelUpdateTimerDlgC() override;

    // Control id 1 with the initialise event starts the timer; nothing else
    // is handled, and nothing is passed on.
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // Brings the dialog up to date; redraw false keeps the drawing as it is.
    virtual void Update(bool redraw) = 0;

    DlgUpdateTimer& Timer() { return timer_; }

  private:
    DlgUpdateTimer timer_;
};
