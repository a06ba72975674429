// The 3D-mouse client over libspnav (see mouse3d.h).
#include <spnav.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/mouse3d/mouse3d.h"

namespace {

// libspnav keeps one connection per process.
class SpnavClient final : public Mouse3DClient {
  public:
    ~SpnavClient() override { Close(); }

    // An open client answers true at once and keeps its connection. The steps run in a fixed
    // order, so the step number in a failure tells how far the connection got.
    bool Open(Mouse3DFailure* failure) override {
        if (open_)
            return true;
        // Step 0: the daemon's socket. Without a daemon there is no device.
        if (spnav_open() == -1) {
            *failure = {0, "no 3D-mouse daemon"};
            return false;
        }
        // Set before the remaining steps, because Fail goes through Close, which calls spnav_close
        // only while this is true. Set later, a failed step would leave the connection open.
        open_ = true;
        if (spnav_fd() < 0)
            return Fail(failure, 1, "the daemon's connection has no descriptor");
        if (spnav_client_name("Torvex") == -1)
            return Fail(failure, 2, "the daemon refused the program's name");
        if (spnav_evmask(SPNAV_EVMASK_MOTION | SPNAV_EVMASK_BUTTON) == -1)
            return Fail(failure, 3, "the daemon refused the events asked for");
        // Daemons of the first protocol answer no device information; the
        // device still works.
        info_ = Mouse3DInfo();
        // A negative answer to this or the next two questions becomes 0, so Info never reports a
        // negative type or count.
        const int type = spnav_dev_type();
        info_.deviceType = type > 0 ? type : 0;
        const int buttons = spnav_dev_buttons();
        info_.buttons = buttons > 0 ? buttons : 0;
        const int axes = spnav_dev_axes();
        info_.degreesOfFreedom = axes > 0 ? axes : 0;
        return true;
    }
    void Close() override {
        if (open_)
            spnav_close();
        open_ = false;
    }
    bool IsOpen() const override { return open_; }
    int Descriptor() const override { return open_ ? spnav_fd() : -1; }
    bool Poll(Mouse3DEvent* event, bool* lost) override {
        *lost = false;
        if (!open_)
            return false;
        spnav_event e;
        // Loops past events of other types, so one of those at the head of the queue does not hide
        // a motion or button behind it.
        for (;;) {
            const int type = spnav_poll_event(&e);
            if (type == 0)
                break;
            if (type == SPNAV_EVENT_MOTION) {
                *event = Mouse3DEvent();
                event->kind = Mouse3DEvent::Motion;
                const int axes[6] = {e.motion.x,  e.motion.y,  e.motion.z,
                                     e.motion.rx, e.motion.ry, e.motion.rz};
                std::memcpy(event->axis, axes, sizeof axes);
                event->period = e.motion.period;
                return true;
            }
            if (type == SPNAV_EVENT_BUTTON) {
                *event = Mouse3DEvent();
                event->kind = Mouse3DEvent::Button;
                event->button = e.button.bnum;
                event->pressed = e.button.press != 0;
                return true;
            }
            // Device and configuration events are not the program's.
        }
        // Nothing pending: a readable socket with nothing to read was closed.
        char probe;
        const int fd = spnav_fd();
        // The peek takes no byte from the stream and does not wait. A result of 0 means the daemon
        // closed its end; an idle connection gives -1 and is not lost.
        if (fd >= 0 && ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            *lost = true;
        return false;
    }
    // Close leaves this as it was; the next successful connection fills it afresh.
    Mouse3DInfo Info() const override { return info_; }

  private:
    // The text is built before Close, since closing may change errno.
    bool Fail(Mouse3DFailure* failure, int step, const char* text) {
        *failure = {step, std::string(text) + (errno != 0 ? std::string(": ") + std::strerror(errno) : "")};
        Close();
        return false;
    }
    bool open_ = false;
    Mouse3DInfo info_;
};

}  // namespace

std::unique_ptr<Mouse3DClient> mouse3d_NewSpnavClient() {
    return std::make_unique<SpnavClient>();
}
