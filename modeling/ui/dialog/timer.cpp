// Timers and the timer manager (see timer.h).
#include "modeling/ui/dialog/timer.h"

#include "modeling/windows/winevents.h"

// Runs timer callbacks from one shared poll. Constructing a timer registers it with gTimerMgr and
// destroying it clears its slot; enabling sets a due tick, and the first poll at or after that
// tick fires it. Timers reach the manager through this global, so it must be constructed before
// them and outlive them.
kelTimerMgr gTimerMgr;

namespace {

// What the window layer's 16 ms thread timer calls.
void PollTimers() {
    gTimerMgr.Poll();
}

}  // namespace

kelTimer::kelTimer(Callback callback, uint32_t period) : period_(period), callback_(callback) {
    // During construction virtual calls stay in kelTimer, so a subclass override of Notify does
    // not see kAdded.
    gTimerMgr.Add(this);
}

kelTimer::~kelTimer() {
    gTimerMgr.Remove(this);
}

void kelTimer::Enable(bool on) {
    int16_t flag = on ? 1 : 0;
    if (flag == enabled_)
        return;
    enabled_ = flag;
    if (on)
        due_ = gTimerMgr.Now() + static_cast<int64_t>(period_);
    Notify(on ? kEnabled : kDisabled);
}

int32_t kelTimer::Notify(int32_t mode) {
    if (mode != kFired)
        return callback_ ? callback_(mode) : 0;
    Disable();
    int32_t result = callback_ ? callback_(kFired) : 0;
    // Enable ignores a flag already set, so a callback that enabled the timer itself keeps the due
    // tick it got then.
    if (!oneShot_)
        Enable(true);
    return result;
}

kelTimerMgr::~kelTimerMgr() {
    if (polling_)
        win_SetTimerCallback(nullptr);
}

bool kelTimerMgr::Add(kelTimer* timer) {
    if (!timer)
        return false;
    int32_t slot = -1;
    if (kelList::Find(nullptr, &slot))
        kelList::SetAt(slot, timer);
    else if (!kelList::Add(timer))
        return false;
    timer->Notify(kelTimer::kAdded);
    if (!polling_ || !win_ThreadTimerId()) {
        win_SetTimerCallback(PollTimers);
        polling_ = true;
    }
    return true;
}

bool kelTimerMgr::Remove(kelTimer* timer) {
    int32_t slot = -1;
    if (!timer || !kelList::Find(timer, &slot))
        return false;
    kelList::SetAt(slot, nullptr);
    timer->Disable();
    timer->Notify(kelTimer::kRemoved);
    return true;
}

void kelTimerMgr::Poll() {
    const int32_t count = GetCount();
    const int64_t now = Now();
    for (int32_t i = 0; i < count; ++i) {
        // Read afresh each time: a callback may have removed or added timers.
        auto* timer = static_cast<kelTimer*>(GetAt(i));
        if (timer && timer->IsEnabled() && now >= timer->GetDueTick()) {
            // This sends kDisabled ahead of kFired; the Disable inside Notify then finds the flag
            // clear and sends nothing more.
            timer->Disable();
            timer->Notify(kelTimer::kFired);
        }
    }
}

int64_t kelTimerMgr::Now(int64_t* out) const {
    return win_GetTicks(out);
}
