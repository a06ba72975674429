// A desktop of a test's own: an Xvfb server on a free display number with
// openbox managing it, a connection that reads its windows and pixels as any
// X client can, and input sent as a user sends it (XTest, through xdotool).
// Everything the desktop starts ends with it.
#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <chrono>
#include <string>
#include <vector>

#include "tests/desktop/processes.h"

namespace torvex::desktop {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
    Rect Intersected(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// One window of a program as the X server knows it.
struct WindowInfo {
    xcb_window_t id = XCB_WINDOW_NONE;
    std::string name;               // WM_NAME
    std::string type;               // the first _NET_WM_WINDOW_TYPE, e.g. "_NET_WM_WINDOW_TYPE_DIALOG"
    Rect rect;                      // on the screen
    bool overrideRedirect = false;  // menus and tooltips
};

class Desktop {
  public:
    Desktop(int width, int height);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Whether the server runs and openbox manages it.
    bool Managed() const { return managed_; }
    const std::string& Display() const { return display_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The viewable windows that carry a name or bypass the window manager,
    // bottom of the stack first (the window manager's own frames left out).
    std::vector<WindowInfo> Windows();
    // The window with the window manager's frame around it: its title bar and borders as
    // the manager tells them (_NET_FRAME_EXTENTS); the window's own rectangle when it
    // tells none.
    Rect FramedRect(const WindowInfo& w);
    // The first viewable named window whose name is, or starts with, the text.
    bool FindWindow(const std::string& name, bool prefix, WindowInfo* out);
    // Whether the window, or a window inside it, has the keyboard focus.
    bool HasFocus(xcb_window_t w);
    // The root's pixels, whole or in a rectangle clipped to the screen.
    QImage Capture();
    QImage Capture(const Rect& r);
    // Waits until every program on the desktop that can tell has taken the
    // input sent so far and done what it made it do, as the programs say
    // themselves: the program answers its idle question (platform/win/winidle.h)
    // once its queue is empty, any other Qt program (the file picker) answers
    // the window manager's ping once it has handled the events before it; then
    // the window manager answers a request for frame extents once it has
    // handled what they asked of it (a window to map), and the programs are
    // asked again for what that brought them (a window to paint). A program
    // that ends or hides its window meanwhile counts as answered. False when
    // one did not answer within ms.
    bool WaitIdle(int ms = kIdleWaitMs);
    static constexpr int kIdleWaitMs = 30000;
    // Waits until the programs are idle (WaitIdle), then until the screen has
    // not changed for 400 ms (or ms pass; what no program announces, the
    // window manager's frames and work a program's timer starts, shows by
    // then), and returns the last capture.
    QImage Settle(int ms = 3000);

    // Input through XTest, as a user gives it.
    void Move(int x, int y);
    void Click(int x, int y, int button = 1);
    // Quick clicks of the first button at one point, as a user double-clicks (2)
    // or triple-clicks (3).
    void MultiClick(int x, int y, int count);
    void Drag(int x0, int y0, int x1, int y1, int button = 1);
    // A drag that waits after the press until the screen is still, as a user
    // holds a palette button until its flyout shows before dragging it off.
    void HeldDrag(int x0, int y0, int x1, int y1, int button = 1);
    // A button pressed at a point and held (Move drags it), and let go at a point.
    void Press(int x, int y, int button = 1);
    void Release(int x, int y, int button = 1);
    void Key(const std::string& keys);  // xdotool key names: "Escape", "ctrl+o"
    // A key held down (clicks meanwhile carry it, as Shift-clicks do), and let go.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Type(const std::string& text);
    // Raises a client window through the window manager (arranging the desktop, not input).
    void Raise(xcb_window_t w);

    // The window manager stopped (SIGSTOP) and let go on again (SIGCONT): a
    // window a program shows meanwhile waits to be framed and mapped. While
    // it is held, WaitProgramsIdle waits for the programs alone.
    void HoldWindowManager(bool held);
    // Waits until every program on the desktop that can tell has taken the
    // input sent so far and done what it made it do (the programs' part of
    // WaitIdle, without the window manager's).
    bool WaitProgramsIdle(int ms = kIdleWaitMs);
    // Waits until the window manager has handled what came before (its part
    // of WaitIdle): while a program is stopped, a press it grabs first for
    // a window it manages has been handed on to the program.
    bool WaitWindowManagerIdle(int ms = kIdleWaitMs);
    // The windows named `name` that a program asked to show and that wait
    // for the window manager (the root's unmapped children that do not
    // bypass it), as the program made them.
    std::vector<WindowInfo> WaitingWindows(const std::string& name);
    // The first steps of a window manager that takes a window to manage: a
    // frame of its own made at the screen's corner, 1 by 1 pixel, and the
    // window put in it and configured there. Returns the frame.
    xcb_window_t StartFraming(xcb_window_t w);
    // The last steps: the frame moved to (x, y) and sized to the window, the
    // window and the frame mapped. The window is marked as one the window
    // manager leaves alone, so that the manager, let go, leaves it in the
    // frame it has (the program hears nothing of the mark).
    void FinishFraming(xcb_window_t frame, xcb_window_t w, int x, int y);
    // The frame gone, whatever window it still holds put back on the root first.
    void DropFrame(xcb_window_t frame);

  private:
    void Xdotool(const std::vector<std::string>& args);
    std::vector<std::string> MoveArgs(int x, int y);
    xcb_atom_t Atom(const char* name);
    std::string Property(xcb_window_t w, xcb_atom_t atom);
    std::string WindowType(xcb_window_t w);
    std::vector<xcb_window_t> Children(xcb_window_t w);
    Rect ScreenRect(xcb_window_t w);
    // A window's id, name, type and place on the screen.
    WindowInfo Describe(xcb_window_t w);

    struct IdleAsk;
    void MakeAsker();
    bool SendIdleAsks(std::vector<IdleAsk>* asks);
    bool AskPrograms(std::chrono::steady_clock::time_point end);
    bool AskWindowManager(std::chrono::steady_clock::time_point end);

    int width_, height_;
    std::string display_;
    std::string home_;
    pid_t xvfb_ = -1, openbox_ = -1;
    bool held_ = false;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    bool managed_ = false;
    int pointerX_ = -1, pointerY_ = -1;
    // The window the programs' idle answers come to, made at the first question.
    xcb_window_t asker_ = XCB_WINDOW_NONE;
    uint32_t lastToken_ = 0;
};

}  // namespace torvex::desktop
