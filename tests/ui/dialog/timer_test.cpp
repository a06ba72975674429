// Timers on a followed clock: the notification modes in order, one-shot and
// periodic re-arming, period 0, the period setters, slot reuse, removal during
// a pass, due times across 2^32 ms, and the 16 ms thread timer driving the
// manager through the event getter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/winmessages.h"
#include "tests/support/qt_app.h"

namespace {

std::vector<int32_t>& Modes() {
    static std::vector<int32_t> modes;
    return modes;
}

int32_t Record(int32_t mode) {
    Modes().push_back(mode);
    return mode + 100;
}

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        torvex::test::QtApp();
        qwin_Init();
        qwin_ClockFollow(1000);
        Modes().clear();
    }
    void TearDown() override { qwin_ClockLive(); }

    // Moves the followed clock to `ms` and runs one pass of the manager.
    void PollAt(int64_t ms) {
        qwin_ClockFollow(ms);
        gTimerMgr.Poll();
    }
};

using Modes_t = std::vector<int32_t>;

TEST_F(TimerTest, PeriodicTimerReportsEveryModeInOrder) {
    {
        kelTimer t(Record, 6);  // 6 ticks = 100 ms
        EXPECT_EQ(Modes(), Modes_t({0}));
        t.Enable(true);
        EXPECT_EQ(t.GetDueTick(), 60 + 6);
        t.Enable(true);  // already enabled: nothing, the due tick stays
        EXPECT_EQ(Modes(), Modes_t({0, 1}));
        PollAt(1099);  // tick 65
        EXPECT_EQ(Modes(), Modes_t({0, 1}));
        PollAt(1100);  // tick 66: fires, re-arms from the handling tick
        EXPECT_EQ(Modes(), Modes_t({0, 1, 3, 2, 1}));
        EXPECT_EQ(t.GetDueTick(), 66 + 6);
        PollAt(1250);  // tick 75, late: the next due counts from 75
        EXPECT_EQ(t.GetDueTick(), 75 + 6);
        Modes().clear();
    }
    // Destroying an enabled timer: disabled, then removed.
    EXPECT_EQ(Modes(), Modes_t({3, 4}));
}

TEST_F(TimerTest, OneShotFiresOnceAndCanBeArmedAgain) {
    kelTimer t(Record, 0);
    t.SetOneShot(true);
    t.Enable(true);
    Modes().clear();
    PollAt(1000);
    PollAt(1100);
    EXPECT_EQ(Modes(), Modes_t({3, 2}));
    EXPECT_FALSE(t.IsEnabled());
    t.Enable(true);
    PollAt(1200);
    EXPECT_EQ(Modes(), Modes_t({3, 2, 1, 3, 2}));
}

TEST_F(TimerTest, PeriodZeroFiresAtEveryPoll) {
    int fired = 0;
    struct Counting : kelTimer {
        int* n;
        explicit Counting(int* c) : kelTimer(nullptr, 0), n(c) {}
        int32_t Notify(int32_t mode) override {
            if (mode == kFired)
                ++*n;
            return kelTimer::Notify(mode);
        }
    } counting(&fired);
    counting.Enable(true);
    PollAt(1000);
    PollAt(1000);
    PollAt(1000);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(counting.IsEnabled());
}

TEST_F(TimerTest, PeriodSetters) {
    kelTimer t(nullptr, 1);
    struct Case {
        void (kelTimer::*set)(uint32_t);
        uint32_t n;
        uint64_t ticks;
    };
    const Case cases[] = {
        {&kelTimer::SetPeriodTenths, 5, 30},
        {&kelTimer::SetPeriodTenths, 1, 6},
        {&kelTimer::SetPeriodSeconds, 2, 120},
        {&kelTimer::SetPeriodSeconds, 4000000000u, 240000000000u},  // past 32 bits
        {&kelTimer::SetPeriodMinutes, 1, 3600},
        // Minutes are kept within a day, at least one.
        {&kelTimer::SetPeriodMinutes, 0, 3600},
        {&kelTimer::SetPeriodMinutes, 1440, 5184000},
        {&kelTimer::SetPeriodMinutes, 4000000000u, 5184000},
    };
    for (const Case& c : cases) {
        (t.*c.set)(c.n);
        EXPECT_EQ(t.GetPeriod(), c.ticks) << c.n;
    }
    // A new period takes effect at the next Enable.
    t.SetPeriodTenths(5);
    t.Enable(true);
    EXPECT_EQ(t.GetDueTick(), 60 + 30);
}

TEST_F(TimerTest, NotifyAnswersTheCallbackAndNullsAreRefused) {
    kelTimer t(Record, 1);
    EXPECT_EQ(t.Notify(kelTimer::kEnabled), 101);
    EXPECT_FALSE(gTimerMgr.Add(nullptr));
    EXPECT_FALSE(gTimerMgr.Remove(nullptr));
    EXPECT_TRUE(gTimerMgr.Remove(&t));
    EXPECT_FALSE(gTimerMgr.Remove(&t));  // no longer registered
    EXPECT_TRUE(gTimerMgr.Add(&t));
}

TEST_F(TimerTest, RemovedSlotsAreReusedAndRemovalDuringAPassIsSafe) {
    auto* a = new kelTimer(nullptr, 0);
    int32_t slotA = -1;
    ASSERT_TRUE(gTimerMgr.Find(a, &slotA));
    delete a;
    kelTimer b(nullptr, 0);
    int32_t slotB = -1;
    ASSERT_TRUE(gTimerMgr.Find(&b, &slotB));
    EXPECT_EQ(slotB, slotA);

    // A timer whose callback removes the timer polled after it in the pass.
    static kelTimer* victim = nullptr;
    static int victimFired = 0;
    struct Remover : kelTimer {
        Remover() : kelTimer(nullptr, 0) {}
        int32_t Notify(int32_t mode) override {
            if (mode == kFired && victim)
                gTimerMgr.Remove(victim);
            return kelTimer::Notify(mode);
        }
    };
    struct Victim : kelTimer {
        Victim() : kelTimer(nullptr, 0) {}
        int32_t Notify(int32_t mode) override {
            if (mode == kFired)
                ++victimFired;
            return kelTimer::Notify(mode);
        }
    };
    Remover remover;
    Victim v;
    victim = &v;
    remover.Enable(true);
    v.Enable(true);
    PollAt(1000);
    EXPECT_EQ(victimFired, 0);
    EXPECT_FALSE(v.IsEnabled());
    victim = nullptr;
}

TEST_F(TimerTest, DueTimesHoldAcrossTwoToThe32Milliseconds) {
    // 2^32 ms is where a 32-bit millisecond count wraps (60 x ms far earlier).
    const int64_t wrap = int64_t(1) << 32;
    const int64_t start = wrap - 496;  // on a tick boundary (every 50 ms is 3 ticks)
    qwin_ClockFollow(start);
    kelTimer t(Record, 60);  // one second
    t.Enable(true);
    Modes().clear();
    PollAt(wrap);
    PollAt(start + 999);
    EXPECT_TRUE(Modes().empty());
    PollAt(start + 1000);
    EXPECT_EQ(Modes(), Modes_t({3, 2, 1}));
    EXPECT_EQ(t.GetDueTick(), (start + 1000) * 60 / 1000 + 60);
}

TEST_F(TimerTest, TheThreadTimerPollsWhileTheGetterWaits) {
    qwin_ClockLive();
    AppSettingsScope state;
    static int fired = 0;
    fired = 0;
    struct Counting : kelTimer {
        Counting() : kelTimer(nullptr, 0) {}
        int32_t Notify(int32_t mode) override {
            if (mode == kFired && ++fired == 3)
                PostMessage(nullptr, WM_NULL, 0, 0);
            return kelTimer::Notify(mode);
        }
    } t;
    EXPECT_TRUE(gTimerMgr.IsPolling());
    EXPECT_NE(win_ThreadTimerId(), 0u);
    t.Enable(true);
    // Nothing else is posted: only the 16 ms thread timer can end these waits.
    for (int guard = 0; guard < 200 && fired < 3; ++guard)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
    EXPECT_GE(fired, 3);
}

}  // namespace
