// Where a top-level window is once the window manager has mapped it (see
// winplace.h).
#include "platform/win/winplace.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>

#include "platform/win/win_internal.h"
#include "platform/win/win_xfilter.h"

namespace qwin {
namespace {

class MapWatch : public QAbstractNativeEventFilter {
  public:
    explicit MapWatch(xcb_connection_t* connection) : connection_(connection) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
    }
    bool Usable() const { return root_ != XCB_WINDOW_NONE; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        const auto* mapped = static_cast<const xcb_map_notify_event_t*>(message);
        if (mapped->event == mapped->window)
            Mapped(mapped->window);
        return false;
    }

  private:
    // The window is on the screen, framed and placed. Qt learnt its place
    // while the window manager framed it, from a question it asked the server
    // when it took the window's configure event: when the manager had made
    // the new frame (at the screen's corner) and put the window in it but not
    // yet moved the frame to its place, that answer was the corner, and the
    // manager tells nothing more of a window it placed where the window asked
    // to be. The server's answer now is the window's place: Qt hears it as a
    // window manager tells it (a configure event sent to the window), and the
    // place held back while the window waited is reported.
    void Mapped(xcb_window_t window) {
        for (EntryPtr& e : AllEntries()) {
            QWidget* outer = e->outer;
            if (!outer->isWindow() || !outer->testAttribute(Qt::WA_WState_Created) ||
                outer->internalWinId() != window)
                continue;
            // Only a window the layer kept waiting (a palette) is seen to.
            if (!e->awaitingMap)
                return;
            e->awaitingMap = false;
            xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
            if (reply == nullptr)
                return;
            const QPoint place(reply->dst_x, reply->dst_y);
            std::free(reply);
            const QRect known = outer->geometry();
            if (place != known.topLeft()) {
                xcb_configure_notify_event_t told{};
                told.response_type = XCB_CONFIGURE_NOTIFY;
                told.event = window;
                told.window = window;
                told.above_sibling = XCB_WINDOW_NONE;
                told.x = static_cast<int16_t>(place.x());
                told.y = static_cast<int16_t>(place.y());
                told.width = static_cast<uint16_t>(known.width());
                told.height = static_cast<uint16_t>(known.height());
                xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                               reinterpret_cast<const char*>(&told));
                xcb_flush(connection_);
                return;
            }
            // Qt knows the place already: what was held back goes now, after
            // the map's own handling.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [h = HandleOf(*e)] { ReportGeometry(h); },
                Qt::QueuedConnection);
            return;
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

MapWatch* gWatch = nullptr;

}  // namespace

bool WatchesMaps() {
    return gWatch != nullptr;
}

}  // namespace qwin

using namespace qwin;

void qwin_InstallMapWatch() {
    InstallXFilter(gWatch);
}
