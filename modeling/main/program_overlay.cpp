// The 2D overlay of OpenGL drawing windows (see program_overlay.h).
#include "modeling/main/program_overlay.h"

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winwindow.h"

namespace {

struct OverlayState {
    int depth = 0;
    GLSurface* surface = nullptr;
    bool inFrame = false;
    std::unique_ptr<Win2dImageDC> dc;
    std::unique_ptr<win2d_PortGuard> guard;
};

OverlayState& State() {
    static OverlayState state;
    return state;
}

bool InFrame() {
    return globals != nullptr && globals->InGLFrame != 0;
}

// The surface the overlay draws on now, or null.
GLSurface* TargetSurface() {
    if (InFrame()) {
        // The frame's window: its picture is being made, so the marks go with it.
        QWidget* window = gl_CurrentWindow();
        GLSurface* gl = window != nullptr ? gl_SurfaceOf(window) : nullptr;
        return gl != nullptr && gl->HasContext() ? gl : nullptr;
    }
    if (globals == nullptr)
        return nullptr;
    const int16_t window = globals->CurDrawWindow;
    if (window == -1 || !win_IsValidWindow(window))
        return nullptr;
    QWidget* widget = qwin_Widget(win_TableWindow(window));
    GLSurface* gl = widget != nullptr ? gl_SurfaceOf(widget) : nullptr;
    // A surface whose frames are copied into the window's image stays hidden:
    // between frames the port draws onto that image, which the window shows.
    return gl != nullptr && gl->HasContext() && !gl->isHidden() ? gl : nullptr;
}

}  // namespace

void program_SetGLOverlay(bool on) {
    OverlayState& s = State();
    if (on) {
        if (s.depth++ != 0)
            return;
        s.surface = TargetSurface();
        if (s.surface == nullptr)
            return;
        s.inFrame = InFrame();
        s.dc = std::make_unique<Win2dImageDC>(&s.surface->Marks());
        s.dc->bkColor = 0;
        s.guard = std::make_unique<win2d_PortGuard>(s.dc.get());
        return;
    }
    if (s.depth == 0 || --s.depth != 0)
        return;
    s.guard.reset();
    s.dc.reset();
    // Outside a frame the surface shows the new marks at once; a frame shows
    // them when it ends.
    if (s.surface != nullptr && !s.inFrame)
        s.surface->update();
    s.surface = nullptr;
}

bool program_GLOverlayOn() {
    return State().dc != nullptr;
}

uint64_t program_GLOverlayGeneration() {
    const OverlayState& s = State();
    if (s.dc != nullptr && s.surface != nullptr)
        return s.surface->MarksGeneration();
    // A surface that copies its frames into the window's image: the port
    // draws onto that image, which every frame replaces.
    if (globals == nullptr || globals->CurDrawWindow == -1 || !win_IsValidWindow(globals->CurDrawWindow))
        return 0;
    QWidget* widget = qwin_Widget(win_TableWindow(globals->CurDrawWindow));
    GLSurface* gl = widget != nullptr ? gl_SurfaceOf(widget) : nullptr;
    return gl != nullptr && gl->HasContext() && gl->isHidden() ? gl->FramesFinished() : 0;
}
