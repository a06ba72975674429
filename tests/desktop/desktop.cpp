// The desktop of a test's own: Xvfb, openbox, window and pixel reading over
// xcb, and XTest input through xdotool.
#include "tests/desktop/desktop.h"

#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace torvex::desktop {

Rect Rect::Intersected(const Rect& o) const {
    const int left = std::max(x, o.x), top = std::max(y, o.y);
    const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

Desktop::Desktop(int width, int height) : width_(width), height_(height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ =
        StartXvfb({"-screen", "0", screen, "-nolisten", "tcp", "-noreset", "+extension", "GLX"}, &display_);
    if (display_.empty())
        return;
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    char pattern[] = "/tmp/torvex-desktop-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    home_ = pattern;
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("HOME=" + home_);
    env.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
    env.push_back("XDG_CACHE_HOME=" + home_ + "/cache");
    env.push_back("DISPLAY=" + display_);
    openbox_ = Spawn({"openbox", "--sm-disable"}, env, false, home_ + "/openbox.out");
    // openbox names itself on the root window once it manages the screen.
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    managed_ = openbox_ > 0 && WaitUntil([&] { return !Property(root_, check).empty(); }, 10000);
}

Desktop::~Desktop() {
    if (held_)
        HoldWindowManager(false);
    if (connection_)
        xcb_disconnect(connection_);
    Stop(openbox_);
    Stop(xvfb_);
    if (!home_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
}

xcb_atom_t Desktop::Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(r);
    return atom;
}

std::string Desktop::Property(xcb_window_t w, xcb_atom_t atom) {
    std::string out;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (p && p->type != XCB_ATOM_NONE)
        out.assign(static_cast<const char*>(xcb_get_property_value(p)),
                   static_cast<size_t>(xcb_get_property_value_length(p)));
    free(p);
    return out;
}

std::string Desktop::WindowType(xcb_window_t w) {
    const std::string value = Property(w, Atom("_NET_WM_WINDOW_TYPE"));
    if (value.size() < 4)
        return "";
    uint32_t atom = 0;
    std::memcpy(&atom, value.data(), 4);
    xcb_get_atom_name_reply_t* r =
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
    std::string name;
    if (r)
        name.assign(xcb_get_atom_name_name(r), static_cast<size_t>(xcb_get_atom_name_name_length(r)));
    free(r);
    return name;
}

std::vector<xcb_window_t> Desktop::Children(xcb_window_t w) {
    std::vector<xcb_window_t> out;
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr);
    if (t) {
        const xcb_window_t* c = xcb_query_tree_children(t);
        out.assign(c, c + xcb_query_tree_children_length(t));
    }
    free(t);
    return out;
}

Rect Desktop::ScreenRect(xcb_window_t w) {
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, w), nullptr);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, w, root_, 0, 0), nullptr);
    Rect r;
    if (g && t)
        r = {t->dst_x, t->dst_y, g->width, g->height};
    free(g);
    free(t);
    return r;
}

Rect Desktop::FramedRect(const WindowInfo& w) {
    const std::string value = connection_ ? Property(w.id, Atom("_NET_FRAME_EXTENTS")) : std::string();
    if (value.size() < 16)
        return w.rect;
    uint32_t e[4] = {0, 0, 0, 0};  // left, right, top, bottom
    std::memcpy(e, value.data(), sizeof e);
    const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]), top = static_cast<int>(e[2]),
              bottom = static_cast<int>(e[3]);
    return Rect{w.rect.x - left, w.rect.y - top, w.rect.w + left + right, w.rect.h + top + bottom};
}

bool Desktop::HasFocus(xcb_window_t w) {
    if (!connection_)
        return false;
    xcb_get_input_focus_reply_t* f =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    xcb_window_t focus = f ? f->focus : XCB_WINDOW_NONE;
    free(f);
    // The focus may rest on a window the client made inside its top level.
    for (int up = 0; up < 8 && focus != XCB_WINDOW_NONE && focus != root_; ++up) {
        if (focus == w)
            return true;
        xcb_query_tree_reply_t* t =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, focus), nullptr);
        focus = t ? t->parent : XCB_WINDOW_NONE;
        free(t);
    }
    return false;
}

WindowInfo Desktop::Describe(xcb_window_t w) {
    WindowInfo info;
    info.id = w;
    info.name = Property(w, XCB_ATOM_WM_NAME);
    info.type = WindowType(w);
    info.rect = ScreenRect(w);
    return info;
}

std::vector<WindowInfo> Desktop::Windows() {
    std::vector<WindowInfo> out;
    if (!connection_)
        return out;
    const xcb_atom_t wmState = Atom("WM_STATE");
    // Looks for the client windows inside one of the root's children: the
    // window manager's frame holds them one or two levels down.
    std::function<void(xcb_window_t, int)> visit = [&](xcb_window_t w, int depth) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        const bool bypass = a && a->override_redirect;
        free(a);
        if (!viewable)
            return;
        const bool client = !Property(w, wmState).empty();
        if (client || (depth == 0 && bypass)) {
            WindowInfo info = Describe(w);
            info.overrideRedirect = !client;
            if (!info.rect.Intersected({0, 0, width_, height_}).Empty() && info.rect.w > 4 && info.rect.h > 4)
                out.push_back(info);
            return;
        }
        if (depth < 3)
            for (xcb_window_t c : Children(w))
                visit(c, depth + 1);
    };
    for (xcb_window_t top : Children(root_))
        visit(top, 0);
    return out;
}

bool Desktop::FindWindow(const std::string& name, bool prefix, WindowInfo* out) {
    for (const WindowInfo& w : Windows())
        if (prefix ? w.name.rfind(name, 0) == 0 : w.name == name) {
            if (out)
                *out = w;
            return true;
        }
    return false;
}

QImage Desktop::Capture() {
    return Capture({0, 0, width_, height_});
}

QImage Desktop::Capture(const Rect& wanted) {
    const Rect r = wanted.Intersected({0, 0, width_, height_});
    if (r.Empty() || !connection_)
        return {};
    QImage image(r.w, r.h, QImage::Format_RGB32);
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(r.x),
                      static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w), static_cast<uint16_t>(r.h), ~0u),
        nullptr);
    if (!img || xcb_get_image_data_length(img) < r.w * r.h * 4) {
        free(img);
        return {};
    }
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(img));
    for (int y = 0; y < r.h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < r.w; ++x)
            line[x] = 0xFF000000u | (data[y * r.w + x] & 0xFFFFFFu);
    }
    free(img);
    return image;
}

// One question of WaitIdle: the window asked, whether it is the program's own
// question (else the window manager's ping), and the token of the answer.
struct Desktop::IdleAsk {
    xcb_window_t window = XCB_WINDOW_NONE;
    bool ours = false;
    uint32_t token = 0;
    bool answered = false;
};

// Asks one window of each program that can answer: the program's own question
// where a window of its process carries the property that says it answers,
// else the ping of a Qt window. False when no program can be asked.
bool Desktop::SendIdleAsks(std::vector<IdleAsk>* asks) {
    const xcb_atom_t idle = Atom("_TORVEX_IDLE");
    const xcb_atom_t pid = Atom("_NET_WM_PID");
    const xcb_atom_t protocols = Atom("WM_PROTOCOLS");
    const xcb_atom_t ping = Atom("_NET_WM_PING");
    std::map<uint64_t, std::pair<int, IdleAsk>> byProcess;
    for (const WindowInfo& w : Windows()) {
        IdleAsk ask;
        ask.window = w.id;
        ask.ours = !Property(w.id, idle).empty();
        bool pings = false;
        const std::string listed = Property(w.id, protocols);
        for (size_t at = 0; at + 4 <= listed.size() && !pings; at += 4) {
            uint32_t atom = 0;
            std::memcpy(&atom, listed.data() + at, 4);
            pings = atom == ping;
        }
        if (!ask.ours && !pings)
            continue;
        // A window without a process number is a process of its own.
        const std::string number = Property(w.id, pid);
        uint64_t key = (uint64_t{1} << 32) | w.id;
        if (number.size() >= 4) {
            uint32_t value = 0;
            std::memcpy(&value, number.data(), 4);
            key = value;
        }
        // The process's own question first, to its normal window (its frame)
        // when it shows one: a dialog asked may close before it answers.
        const int rank = (ask.ours ? 2 : 0) + (w.type == "_NET_WM_WINDOW_TYPE_NORMAL" ? 1 : 0);
        auto found = byProcess.find(key);
        if (found == byProcess.end() || rank > found->second.first)
            byProcess[key] = {rank, ask};
    }
    for (auto& [key, ranked] : byProcess) {
        IdleAsk& ask = ranked.second;
        ask.token = ++lastToken_;
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = ask.window;
        if (ask.ours) {
            message.type = idle;
            message.data.data32[0] = ask.token;
            message.data.data32[1] = asker_;
        } else {
            message.type = protocols;
            message.data.data32[0] = ping;
            message.data.data32[1] = ask.token;
            message.data.data32[2] = ask.window;
        }
        // No event mask: the message goes to the program that made the window.
        xcb_send_event(connection_, 0, ask.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        asks->push_back(ask);
    }
    xcb_flush(connection_);
    return !asks->empty();
}

void Desktop::MakeAsker() {
    if (asker_ == XCB_WINDOW_NONE) {
        asker_ = xcb_generate_id(connection_);
        // The window manager answers on the window's properties.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, 0, asker_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        // Pings are answered to the root window, for its structure (Qt) or
        // its substructure (as EWMH has it).
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    }
}

bool Desktop::WaitProgramsIdle(int ms) {
    if (!connection_)
        return false;
    MakeAsker();
    return AskPrograms(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

bool Desktop::WaitWindowManagerIdle(int ms) {
    if (!connection_ || held_)
        return false;
    MakeAsker();
    return AskWindowManager(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

bool Desktop::WaitIdle(int ms) {
    if (!connection_)
        return false;
    // A held window manager answers nothing.
    if (held_)
        return WaitProgramsIdle(ms);
    MakeAsker();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The programs take the input and do what it asked (a window mapped
    // among it); the window manager then handles what they asked of it (it
    // maps the window), and the programs what that brought them (they paint
    // the window): each answers after everything it was sent before.
    return AskPrograms(end) && AskWindowManager(end) && AskPrograms(end);
}

namespace {

// Blocks until the X connection has something to read or `until` comes. The
// caller has taken every event already queued, so what wakes it is the next one.
void WaitForTheConnection(xcb_connection_t* connection, std::chrono::steady_clock::time_point until) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
            .count();
    if (left <= 0)
        return;
    pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    ::poll(&readable, 1, static_cast<int>(std::min<long long>(left, 1000)));
}

}  // namespace

bool Desktop::AskPrograms(std::chrono::steady_clock::time_point end) {
    // Answers of earlier questions that came too late, and the root's other
    // events, are dropped before the new questions go.
    while (xcb_generic_event_t* e = xcb_poll_for_event(connection_))
        free(e);
    std::vector<IdleAsk> asks;
    if (!SendIdleAsks(&asks))
        return true;
    const xcb_atom_t idle = Atom("_TORVEX_IDLE");
    const xcb_atom_t protocols = Atom("WM_PROTOCOLS");
    const xcb_atom_t ping = Atom("_NET_WM_PING");
    auto nextLook = std::chrono::steady_clock::now();
    for (;;) {
        // A window gone or hidden meanwhile answers no more. The replies may
        // queue events, which the drain below takes before any wait.
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextLook) {
            nextLook = now + std::chrono::milliseconds(200);
            for (IdleAsk& ask : asks) {
                if (ask.answered)
                    continue;
                xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
                    connection_, xcb_get_window_attributes(connection_, ask.window), nullptr);
                ask.answered = a == nullptr || a->map_state != XCB_MAP_STATE_VIEWABLE;
                free(a);
            }
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                for (IdleAsk& ask : asks) {
                    if (ask.ours && m->type == idle && m->data.data32[0] == ask.token)
                        ask.answered = true;
                    if (!ask.ours && m->type == protocols && m->data.data32[0] == ping &&
                        m->data.data32[1] == ask.token)
                        ask.answered = true;
                }
            }
            free(e);
        }
        if (std::all_of(asks.begin(), asks.end(), [](const IdleAsk& a) { return a.answered; }))
            return true;
        if (now >= end)
            return false;
        // The answer arrives on this connection; a window's state is looked at
        // again by nextLook.
        WaitForTheConnection(connection_, std::min(end, nextLook));
    }
}

bool Desktop::AskWindowManager(std::chrono::steady_clock::time_point end) {
    if (!managed_)
        return true;
    // The window manager sets the frame extents of a window that asks for
    // them, after the requests it had before.
    const xcb_atom_t request = Atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
    xcb_delete_property(connection_, asker_, extents);
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = asker_;
    message.type = request;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
            bool answered = false;
            if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                answered = p->window == asker_ && p->atom == extents && p->state == XCB_PROPERTY_NEW_VALUE;
            }
            free(e);
            if (answered)
                return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        WaitForTheConnection(connection_, end);
    }
}

QImage Desktop::Settle(int ms) {
    // The programs first say that they have taken what was sent and done
    // what it asked; a loaded machine may keep them from it for seconds.
    WaitIdle();
    // Then the screen counts as still once it has not changed for 400 ms; a
    // change meanwhile (a timer's work, a window the window manager framed
    // late) is waited out as the programs' idleness again.
    constexpr int kStillCaptures = 4;
    QImage last = Capture();
    int still = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QImage next = Capture();
        still = next == last ? still + 1 : 0;
        if (still == 0) {
            WaitIdle();
            next = Capture();
        }
        last = std::move(next);
        if (still >= kStillCaptures)
            break;
    }
    return last;
}

void Desktop::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("DISPLAY=" + display_);
    pid_t pid = Spawn(argv, env);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
}

// xdotool's --sync waits for the pointer to move, so a move to where it
// already is would wait for nothing: such a move is left out.
std::vector<std::string> Desktop::MoveArgs(int x, int y) {
    if (x == pointerX_ && y == pointerY_)
        return {};
    pointerX_ = x;
    pointerY_ = y;
    return {"mousemove", "--sync", std::to_string(x), std::to_string(y)};
}

void Desktop::Move(int x, int y) {
    const std::vector<std::string> args = MoveArgs(x, y);
    if (!args.empty())
        Xdotool(args);
}

void Desktop::Click(int x, int y, int button) {
    std::vector<std::string> args = MoveArgs(x, y);
    args.insert(args.end(), {"click", std::to_string(button)});
    Xdotool(args);
}

void Desktop::MultiClick(int x, int y, int count) {
    std::vector<std::string> args = MoveArgs(x, y);
    args.insert(args.end(), {"click", "--repeat", std::to_string(count), "--delay", "60", "1"});
    Xdotool(args);
}

void Desktop::Drag(int x0, int y0, int x1, int y1, int button) {
    std::vector<std::string> args = MoveArgs(x0, y0);
    args.insert(args.end(), {"mousedown", std::to_string(button)});
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const std::vector<std::string> step =
            MoveArgs(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
        args.insert(args.end(), {"sleep", "0.03"});
        args.insert(args.end(), step.begin(), step.end());
    }
    args.insert(args.end(), {"sleep", "0.05", "mouseup", std::to_string(button)});
    Xdotool(args);
}

void Desktop::HeldDrag(int x0, int y0, int x1, int y1, int button) {
    const QImage before = Capture();
    Press(x0, y0, button);
    // A loaded machine shows the flyout late; moving on before it shows would
    // let the button go up over a palette that never opened.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (Capture() == before && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Settle(1500);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        Move(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    Release(x1, y1, button);
}

void Desktop::Press(int x, int y, int button) {
    std::vector<std::string> args = MoveArgs(x, y);
    args.insert(args.end(), {"mousedown", std::to_string(button)});
    Xdotool(args);
}

void Desktop::Release(int x, int y, int button) {
    std::vector<std::string> args = MoveArgs(x, y);
    args.insert(args.end(), {"mouseup", std::to_string(button)});
    Xdotool(args);
}

void Desktop::Key(const std::string& keys) {
    Xdotool({"key", "--delay", "30", keys});
}

void Desktop::KeyDown(const std::string& key) {
    Xdotool({"keydown", key});
}

void Desktop::KeyUp(const std::string& key) {
    Xdotool({"keyup", key});
}

void Desktop::Type(const std::string& text) {
    Xdotool({"type", "--delay", "8", text});
}

void Desktop::Raise(xcb_window_t w) {
    Xdotool({"windowraise", std::to_string(w)});
}

void Desktop::HoldWindowManager(bool held) {
    if (openbox_ <= 0 || held == held_)
        return;
    if (connection_)
        xcb_flush(connection_);
    kill(openbox_, held ? SIGSTOP : SIGCONT);
    held_ = held;
}

std::vector<WindowInfo> Desktop::WaitingWindows(const std::string& name) {
    std::vector<WindowInfo> out;
    if (!connection_)
        return out;
    for (xcb_window_t w : Children(root_)) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr);
        const bool waiting = a && a->map_state == XCB_MAP_STATE_UNMAPPED && !a->override_redirect &&
                             a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(a);
        if (!waiting)
            continue;
        WindowInfo info = Describe(w);
        if (info.name == name)
            out.push_back(info);
    }
    return out;
}

xcb_window_t Desktop::StartFraming(xcb_window_t w) {
    if (!connection_)
        return XCB_WINDOW_NONE;
    const xcb_window_t frame = xcb_generate_id(connection_);
    // The window manager's own window: it bypasses the window manager.
    const uint32_t bypass = 1;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &bypass);
    // In the frame a pixel off its corner first, then at the corner: the
    // window hears of its configuration inside the frame.
    xcb_reparent_window(connection_, w, frame, 1, 1);
    const uint32_t corner[] = {0, 0, 0};
    xcb_configure_window(connection_, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_BORDER_WIDTH, corner);
    xcb_flush(connection_);
    return frame;
}

void Desktop::FinishFraming(xcb_window_t frame, xcb_window_t w, int x, int y) {
    if (!connection_)
        return;
    const Rect inside = ScreenRect(w);
    const uint32_t place[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                              static_cast<uint32_t>(std::max(1, inside.w)),
                              static_cast<uint32_t>(std::max(1, inside.h))};
    xcb_configure_window(
        connection_, frame,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        place);
    xcb_map_window(connection_, w);
    xcb_map_window(connection_, frame);
    const uint32_t bypass = 1;
    xcb_change_window_attributes(connection_, w, XCB_CW_OVERRIDE_REDIRECT, &bypass);
    xcb_flush(connection_);
}

void Desktop::DropFrame(xcb_window_t frame) {
    if (!connection_ || frame == XCB_WINDOW_NONE)
        return;
    for (xcb_window_t c : Children(frame)) {
        const Rect r = ScreenRect(c);
        xcb_reparent_window(connection_, c, root_, static_cast<int16_t>(r.x), static_cast<int16_t>(r.y));
    }
    xcb_destroy_window(connection_, frame);
    xcb_flush(connection_);
}

}  // namespace torvex::desktop
