// Wires the drawing layer to the view model and to the 2D drawing layer.
#include "modeling/main/program_drawing.h"

#include <QGuiApplication>
#include <QScreen>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/window/window_table.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// The 2D path draws through the 2D drawing layer's current port.
class Win2dDrawPort final : public Draw2DPort {
  public:
    void MoveTo(int16_t h, int16_t v) override { win2d_MoveTo(h, v); }
    void LineTo(int16_t h, int16_t v) override { win2d_LineTo(h, v); }
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override { win2d_DrawLine(h1, v1, h2, v2); }
    void CrossMark(int16_t h, int16_t v) override { win2d_DrawCrossMark(h, v); }
    void SquareMark(int16_t h, int16_t v, int mode) override {
        win2d_DrawSquareMark(h, v, static_cast<int16_t>(mode));
    }
    void FillPolygon(int pattern, int count, const int16_t* h, const int16_t* v, int mode) override {
        win2d_FillPolygon(static_cast<int16_t>(pattern), static_cast<int16_t>(count), h, v,
                          static_cast<int16_t>(mode));
    }
    void FillTriangle(const Color8& color, int16_t h0, int16_t v0, int16_t h1, int16_t v1, int16_t h2,
                      int16_t v2) override {
        win2d_FillTriangle(color, h0, v0, h1, v1, h2, v2);
    }
    void DrawEllipse(int kind, int16_t left, int16_t top, int16_t right, int16_t bottom) override {
        win2d_DrawEllipse(static_cast<int16_t>(kind), left, top, right, bottom, 1);
    }
    void SetColor(const Color8& color) override { win2d_SetColor(color); }
    Color8 GetSystemColor(int code) const override { return win2d_GetSystemColor(code, nullptr); }
    int SetPenWidth(int width) override { return win2d_SetPenWidth(static_cast<int16_t>(width)); }
    // The screen's pixels per logical inch; 96 without a screen.
    float GetLogPixelsX() const override {
        const QScreen* screen =
            QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
        return screen != nullptr ? static_cast<float>(screen->logicalDotsPerInchX()) : 96.0f;
    }
};

Win2dDrawPort g_port;

// While an OpenGL frame draws, the 2D layer's colour requests set the OpenGL colour.
class DrawingGLServices final : public Win2dGLServices {
  public:
    bool Drawing() const override { return gl_IsOn() && draw_UsesGL(); }
    void gl_SetColor(const Color8& color) override { ::gl_SetColor(color); }
};

DrawingGLServices g_glServices;

// A drawing window shows its backing image; the frames go there.
class WindowPresenter final : public GLPresenter {
  public:
    explicit WindowPresenter(HWND hwnd) : hwnd_(hwnd) {}
    QImage* Target() override { return qwin_WindowImage(hwnd_); }
    void Changed(const QRect& rect) override { qwin_DCChanged(GetDC(hwnd_), rect); }

  private:
    HWND hwnd_;
};

}  // namespace

// A drawing window's context is made by its first OpenGL frame: a window that
// only ever shows wireframe (the start-up drawing among them) costs no context.
void program_Init3D(HWND hwnd) {
    if (gl_IsOn())
        gl_PrepareWindow(qwin_Widget(hwnd), std::make_unique<WindowPresenter>(hwnd));
}

void program_Release3D(HWND hwnd) {
    gl_DeleteContext(qwin_Widget(hwnd));
}

void program_SetGLWindow(HWND hwnd) {
    gl_SetCurrentWindow(hwnd != nullptr ? qwin_Widget(hwnd) : nullptr);
}

int16_t program_StartGL() {
    const int16_t started = gl_Startup();
    if (started == 0 || !gl_IsOn())
        return started;
    for (int16_t i = 0; i < gWindows.count; ++i) {
        const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
        if (record == nullptr || !record->IsDrawingWindow())
            continue;
        QWidget* widget = qwin_Widget(win_TableWindow(record->Id()));
        if (widget != nullptr && gl_SurfaceOf(widget) == nullptr)
            gl_PrepareWindow(widget, std::make_unique<WindowPresenter>(win_TableWindow(record->Id())));
    }
    return started;
}

void program_InstallDrawing() {
    draw_SetViewSource(redraw_CurrentDrawView);
    draw_SetPort(&g_port);
    win2d_SetGLServices(&g_glServices);
}

void program_RemoveDrawing() {
    win2d_SetGLServices(nullptr);
    draw_SetPort(nullptr);
    draw_SetViewSource(nullptr);
}
