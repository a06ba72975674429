// The window layer's clock: milliseconds of a 64-bit monotonic clock counted
// from the first use in the process. Message times, press times and the 1/60 s
// ticks of the program all come from it, so waiting never stalls it (as a CPU
// time would) and it never wraps.
//
// The clock can be told to follow given times instead of the real clock. Journal
// playback does this with each record's time, so that tools measuring drags or
// double clicks see the same times they saw while the journal was recorded;
// tests use it as an injectable clock.
#pragma once

#include <cstdint>

// The current time in ms: the real monotonic clock, or the followed time.
int64_t qwin_ClockNow();

// Follows the given time: qwin_ClockNow answers it until the next call or
// until qwin_ClockLive. Used by journal playback and by tests.
void qwin_ClockFollow(int64_t ms);
// Returns to the real clock.
void qwin_ClockLive();
// Whether the clock follows given times.
bool qwin_ClockIsFollowing();
