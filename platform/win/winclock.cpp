// The window layer's monotonic clock (see winclock.h).
#include "platform/win/winclock.h"

#include <chrono>

namespace {
using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point Epoch() {
    static const SteadyClock::time_point epoch = SteadyClock::now();
    return epoch;
}

bool gFollowing = false;
int64_t gFollowed = 0;
}  // namespace

int64_t qwin_ClockNow() {
    if (gFollowing)
        return gFollowed;
    // The first reading is 1, never 0: callers use 0 as "no time".
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - Epoch()).count() + 1;
}

void qwin_ClockFollow(int64_t ms) {
    gFollowing = true;
    gFollowed = ms;
}

void qwin_ClockLive() {
    gFollowing = false;
}

bool qwin_ClockIsFollowing() {
    return gFollowing;
}
