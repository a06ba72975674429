// The 3D-mouse client: a connection to the desktop's 3D-mouse daemon
// (spacenavd, through libspnav) that delivers the device's motions and button
// presses as events.
//
// A connection is optional: without a daemon the open fails at its first
// step, which callers treat as "no device" and say nothing about. Events are
// read without waiting (Poll); the descriptor tells a socket notifier when
// some are pending. Tests use their own client in place of the daemon's.
#pragma once

#include <memory>
#include <string>

struct Mouse3DEvent {
    enum Kind { Motion, Button };
    Kind kind = Motion;
    // TX, TY, TZ, RX, RY, RZ as the device reports them.
    int axis[6] = {0, 0, 0, 0, 0, 0};
    unsigned period = 0;  // milliseconds since the previous motion
    int button = -1;
    bool pressed = false;
};

struct Mouse3DInfo {
    int deviceType = 0;
    int buttons = 0;
    int degreesOfFreedom = 0;
    bool canBeep = false;
};

// Why an open failed: the step that failed (0: no daemon, or no device) and a text.
struct Mouse3DFailure {
    int step = 0;
    std::string text;
};

class Mouse3DClient {
  public:
    virtual ~Mouse3DClient() = default;
    // Connects; false with the failing step and its reason.
    virtual bool Open(Mouse3DFailure* failure) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The connection's descriptor (-1 while closed).
    virtual int Descriptor() const = 0;
    // The next pending event; false when none is pending. A connection the
    // daemon closed answers false and sets lost.
    virtual bool Poll(Mouse3DEvent* event, bool* lost) = 0;
    virtual Mouse3DInfo Info() const = 0;
};

// The client of the desktop's daemon over libspnav.
std::unique_ptr<Mouse3DClient> mouse3d_NewSpnavClient();
