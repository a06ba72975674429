// The update-timer dialog base (see update_timer.h).
#include "modeling/dialogs/modeling/falsecolor/update_timer.h"

#include "modeling/ui/native/kelevent.h"

// Keeps an open dialog refreshed: the initialise event enables the timer, each firing calls the
// owner's Update before the base class re-arms, and destruction disables it.
DlgUpdateTimer::DlgUpdateTimer(kelUpdateTimerDlgC* owner) : kelTimer(nullptr, 0), owner_(owner) {}

int32_t DlgUpdateTimer::Notify(int32_t mode) {
    if (mode != kFired)
        return 0;
    if (owner_ != nullptr)
        owner_->Update(true);
    // Re-armed from now: the next period starts after the update.
    return kelTimer::Notify(kFired);
}

kelUpdateTimerDlgC::kelUpdateTimerDlgC(int32_t dialogId, const char* title, const kelRect& rect,
                                       uint32_t periodSeconds, const char* name, int32_t helpValue,
                                       uint32_t flags)
    : kelDialog(dialogId, title, rect, flags, helpValue, name), timer_(this) {
    timer_.SetPeriodSeconds(periodSeconds);
}

// By now the derived part of the dialog is already destroyed and Update is pure virtual in this
// class, so a firing from here on must not reach the owner.
kelUpdateTimerDlgC::~kelUpdateTimerDlgC() {
    timer_.Disable();
}

void kelUpdateTimerDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr || controlId != 1 || event->group != KEL_GROUP_DIALOG || event->code != KEL_DLG_INIT)
        return;
    timer_.Enable(true);
    event->result = 1;
}
