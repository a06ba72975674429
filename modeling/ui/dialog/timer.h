// Timers of the dialog toolkit: periodic or delayed callbacks without a
// window of their own (autosave, live dialog refresh, animations, previews,
// tool-tip delay, in-place editing).
//
// A kelTimer (usually a subclass overriding Notify) has a period in ticks of
// 1/60 s and registers itself with the one manager, gTimerMgr, for its whole
// life. One 16 ms thread timer of the window layer polls the manager, so
// timers fire only on the main thread and only while some loop takes
// messages through the event getter.
//
// Ticks come from the window layer's 64-bit monotonic clock (win_GetTicks),
// which never wraps; tests make it follow given times (qwin_ClockFollow).
#pragma once

#include <cstdint>

#include "modeling/base/kellist.h"

class kelTimer {
  public:
    // Receives the notification mode and answers a value that Notify passes on.
    using Callback = int32_t (*)(int32_t mode);

    // Notification modes passed to Notify and to the callback.
    static constexpr int32_t kAdded = 0;
    static constexpr int32_t kEnabled = 1;
    static constexpr int32_t kFired = 2;
    static constexpr int32_t kDisabled = 3;
    static constexpr int32_t kRemoved = 4;

    // Starts disabled and not one-shot; adds itself to gTimerMgr (mode 0).
    kelTimer(Callback callback, uint32_t period);
    // Removes itself from gTimerMgr (modes 3 when enabled, then 4).
    virtual ~kelTimer();
    kelTimer(const kelTimer&) = delete;
    kelTimer& operator=(const kelTimer&) = delete;

    // Nothing when the enabled flag already equals on; otherwise stores it,
    // arms the due tick (now + period) when enabling, and notifies mode 1 or 3.
    virtual void Enable(bool on);
    virtual void Disable() { Enable(false); }
    // Every mode but 2: the callback's answer (0 without one). Mode 2: the
    // timer is disabled, the callback hears 2, and unless one-shot the timer
    // is enabled again, counting its next due tick from now.
    virtual int32_t Notify(int32_t mode);

    // Period changes take effect at the next Enable. Ticks are counted in 64
    // bits, so no period overflows; minutes are kept within 1 to 1440 (a day).
    void SetPeriod(uint32_t ticks) { period_ = ticks; }
    void SetPeriodTenths(uint32_t n) { period_ = uint64_t{n} * 60u / 10u; }
    void SetPeriodSeconds(uint32_t n) { period_ = uint64_t{n} * 60u; }
    void SetPeriodMinutes(uint32_t n) { period_ = uint64_t{n < 1u ? 1u : n > 1440u ? 1440u : n} * 3600u; }
    uint64_t GetPeriod() const { return period_; }

    bool IsEnabled() const { return enabled_ != 0; }
    int64_t GetDueTick() const { return due_; }
    void SetOneShot(bool oneShot) { oneShot_ = oneShot ? 1 : 0; }
    bool IsOneShot() const { return oneShot_ != 0; }

  private:
    int16_t enabled_ = 0;
    uint64_t period_ = 0;
    int64_t due_ = 0;
    Callback callback_ = nullptr;
    int16_t oneShot_ = 0;
};

// The registry of timers: a pointer list that does not own them. A removed
// timer leaves a null slot, which the next added timer takes, so a pass in
// progress stays valid whatever the callbacks add or remove.
class kelTimerMgr : public kelList {
  public:
    kelTimerMgr() = default;
    // Stops the thread timer when this manager started it.
    ~kelTimerMgr() override;

    // False for null or when the list cannot grow. Otherwise the timer takes
    // the first null slot (or is appended), hears mode 0, and the 16 ms
    // thread timer is started when it is not running.
    bool Add(kelTimer* timer);
    // False for null or an unregistered timer. Otherwise the slot becomes
    // null, the timer is disabled (mode 3 when it was enabled) and hears mode 4.
    bool Remove(kelTimer* timer);
    // One pass: the slot count and the tick are taken once; every enabled
    // timer whose due tick has come is disabled and then notified with 2.
    void Poll();
    // The current tick, also stored through out when given.
    int64_t Now(int64_t* out = nullptr) const;
    // Whether this manager's poll runs on the thread timer.
    bool IsPolling() const { return polling_; }

  private:
    bool polling_ = false;
};

// The program's one timer manager, built before main runs and destroyed at exit.
extern kelTimerMgr gTimerMgr;
