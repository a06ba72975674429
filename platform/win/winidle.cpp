// The answer to another program that waits for this one to be idle (see
// winidle.h).
#include "platform/win/winidle.h"

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/win_internal.h"
#include "platform/win/win_xfilter.h"

namespace qwin {
namespace {

constexpr char kAtomName[] = "_TORVEX_IDLE";

struct Asker {
    uint32_t token = 0;
    xcb_window_t window = XCB_WINDOW_NONE;
};

class IdleAnswer : public QAbstractNativeEventFilter {
  public:
    explicit IdleAnswer(xcb_connection_t* connection) : connection_(connection) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof kAtomName - 1, kAtomName), nullptr);
        if (reply != nullptr) {
            atom_ = reply->atom;
            std::free(reply);
        }
    }

    bool Usable() const { return atom_ != XCB_ATOM_NONE; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_MAP_NOTIFY) {
            // Each window of ours that shows says that it answers.
            const auto* mapped = static_cast<const xcb_map_notify_event_t*>(message);
            if (mapped->event == mapped->window) {
                const uint32_t one = 1;
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, mapped->window, atom_,
                                    XCB_ATOM_CARDINAL, 32, 1, &one);
            }
            return false;
        }
        if (kind != XCB_CLIENT_MESSAGE)
            return false;
        const auto* asked = static_cast<const xcb_client_message_event_t*>(message);
        if (asked->type != atom_ || asked->format != 32)
            return false;
        askers_.push_back({asked->data.data32[0], asked->data.data32[1]});
        return true;
    }

    void Answer() {
        if (askers_.empty())
            return;
        for (const Asker& asker : askers_) {
            xcb_client_message_event_t answer;
            std::memset(&answer, 0, sizeof answer);
            answer.response_type = XCB_CLIENT_MESSAGE;
            answer.format = 32;
            answer.window = asker.window;
            answer.type = atom_;
            answer.data.data32[0] = asker.token;
            // No event mask: the message goes to the program that made the window.
            xcb_send_event(connection_, 0, asker.window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&answer));
        }
        askers_.clear();
        xcb_flush(connection_);
    }

  private:
    xcb_connection_t* connection_;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    std::vector<Asker> askers_;
};

IdleAnswer* gAnswer = nullptr;

}  // namespace
}  // namespace qwin

using namespace qwin;

void qwin_InstallIdleAnswer() {
    // Only on X: the offscreen platform of the tests has no other program to answer.
    QGuiApplication* application = InstallXFilter(gAnswer);
    if (application == nullptr)
        return;
    // Qt is about to wait: the events it had are handled and what they posted
    // (a window's repaint among them) is done. In GetMessage's wait the
    // program is idle when the queue holds nothing for it either. Any other
    // wait (a popup menu's, one for another program as the file picker's)
    // takes nothing from the queue until it ends, a window's paint included:
    // what shows stays as it is until new input comes, so it is idle too.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, application, [] {
            if (!QueueWaiting() || !QueueHoldsWork())
                qwin_AnswerIdle();
        });
}

void qwin_AnswerIdle() {
    if (gAnswer != nullptr)
        gAnswer->Answer();
}
