// Contexts of the drawing windows and the frame protocol: frame begin with the
// view's projection, lights, background and per-frame state; frame end;
// sub-rectangle frames.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include <QOpenGLContext>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_internal.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"
#include "modeling/display/gl/gl_surface.h"

using gl_detail::State;

namespace {

// The state every new context starts with.
void InitialState(const QSize& size) {
    glViewport(0, 0, size.width(), size.height());
    glDepthFunc(GL_LEQUAL);
    gl_EnableCap(GL_DEPTH_TEST);
    gl_EnableCap(GL_COLOR_MATERIAL);
    // Normals stay unit length under any view matrix, so lighting does not
    // depend on the scale of the view transform.
    gl_EnableCap(GL_NORMALIZE);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat ambient[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat specular[4] = {1, 1, 1, 1};
    const GLfloat diffuse[4] = {0.2f, 0.2f, 0.2f, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialf(GL_FRONT, GL_SHININESS, 25.0f);
    glLineStipple(1, 0x0F0F);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    State().vertexArrayOn = false;
}

// The view window rectangle (view-plane coordinates) that the GL viewport
// shows, and the viewport itself.
struct FrameWindow {
    double xmin, xmax, ymin, ymax;
    int vx, vy, vw, vh;
};

// The whole client. The view mapping rounds pixel coordinates so that column
// k covers the continuous h of [k − 0.5, k + 0.5), while v = SMaxY minus the
// rounded height above the window's bottom, so row r covers the continuous v
// of (r + 0.5, r + 1.5]. OpenGL's column k and row r cover [k, k + 1) and
// [r, r + 1) of window coordinates: the window's edges therefore lie at h =
// −0.5 and width − 0.5, and at v = 0.5 and height + 0.5.
FrameWindow WholeWindow(const DrawView& view, int width, int height) {
    const Pt3D topLeft = view.ScreenToViewD(-0.5, 0.5);
    const Pt3D bottomRight = view.ScreenToViewD(width - 0.5, height + 0.5);
    return {topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, 0, 0, width, height};
}

// A sub-rectangle of the window showing the whole view window; the part that
// hangs out of the client is cut off, and the background fractions record
// which part of the view window was drawn.
FrameWindow SubRectWindow(const DrawView& view, int width, int height) {
    auto& s = State();
    const Pt3D lo = view.ViewMin();
    const Pt3D hi = view.ViewMax();
    FrameWindow w{lo.x, hi.x, lo.y, hi.y, 0, 0, 1, 1};
    const int L0 = s.subLeft, T0 = s.subTop, R0 = s.subRight, B0 = s.subBottom;
    const int L = std::max(L0, 0);
    const int T = std::max(T0, 0);
    // A rectangle of zero width or height has no fractions (they would divide
    // by zero): it is refused like one outside the client.
    const bool usable =
        L <= width && T <= height && R0 >= 0 && R0 >= L && B0 >= 0 && B0 >= T && R0 != L0 && B0 != T0;
    if (!usable)
        return w;
    const int R = R0 >= width ? width - 1 : R0;
    const int B = B0 >= height ? height - 1 : B0;
    const double fl = double(L - L0) / (R0 - L0);
    const double fr = double(R0 - R) / (R0 - L0);
    const double ft = double(T - T0) / (B0 - T0);
    const double fb = double(B0 - B) / (B0 - T0);
    s.bgLeft = fl;
    s.bgRight = 1.0 - fr;
    s.bgBottom = fb;
    s.bgTop = 1.0 - ft;
    const double dx = w.xmax - w.xmin;
    const double dy = w.ymax - w.ymin;
    w.xmin += fl * dx;
    w.xmax -= fr * dx;
    w.ymax -= ft * dy;
    w.ymin += fb * dy;
    w.vx = L;
    w.vy = height - B;
    w.vw = R - L;
    w.vh = B - T;
    return w;
}

// The view-space depths of the near and far clipping distances (view z grows
// toward the viewer, so near > far).
void DepthRange(const DrawView& view, double* zNear, double* zFar) {
    Pt3D eye, target;
    double nearD = 0, farD = 0;
    view.GetEyeAndTarget(&eye, &target, &nearD, &farD);
    State().nearDistance = nearD;
    State().farDistance = farD;
    Pt3D dir = target - eye;
    Pt3D points[2];
    if (dir.Normalize() && std::isfinite(nearD) && std::isfinite(farD) && nearD != farD) {
        points[0] = eye + dir * nearD;
        points[1] = eye + dir * farD;
        Pt3D_TransformArrayH(2, points, view.ViewMatrix());
        *zNear = std::max(points[0].z, points[1].z);
        *zFar = std::min(points[0].z, points[1].z);
    } else {
        *zNear = std::max(view.ViewMin().z, view.ViewMax().z);
        *zFar = std::min(view.ViewMin().z, view.ViewMax().z);
    }
    if (!(*zNear > *zFar)) {
        *zNear += 1.0;
        *zFar -= 1.0;
    }
}

// Projection = window mapping x perspective divide, in OpenGL's column-major
// order. The divide is the view's own: x' = cx + (x − cx)·d/(d − z), written
// homogeneously as x − (cx/d)·z over w = 1 − z/d, so OpenGL's pixels agree
// with the view's world-to-screen for every point, off-axis windows included.
void LoadProjection(const DrawView& view, const FrameWindow& w) {
    double zNear = 0, zFar = 0;
    DepthRange(view, &zNear, &zFar);
    const double d = view.PerspectiveDistance();
    const Pt3D lo = view.ViewMin();
    const Pt3D hi = view.ViewMax();
    const double cx = (hi.x + lo.x) / 2.0;
    const double cy = (hi.y + lo.y) / 2.0;

    // D: rows are the outputs (x', y', z', w'), columns the inputs (x, y, z, w).
    double D[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    if (d > 0.0) {
        // Keep the near plane in front of the eye, where the divide is defined.
        const double limit = d - std::max(1e-3, 1e-6 * (d - zFar));
        if (zNear > limit)
            zNear = limit;
        if (!(zFar < zNear))
            zFar = zNear - 1.0;
        D[0][2] = -cx / d;
        D[1][2] = -cy / d;
        D[3][2] = -1.0 / d;
        // z_ndc = (a·z + b) / (1 − z/d): −1 at zNear, +1 at zFar.
        const double a = (-2.0 + (zNear + zFar) / d) / (zNear - zFar);
        D[2][2] = a;
        D[2][3] = -(1.0 - zNear / d) - a * zNear;
    } else {
        const double a = -2.0 / (zNear - zFar);
        D[2][2] = a;
        D[2][3] = -1.0 - a * zNear;
    }
    const double sx = 2.0 / (w.xmax - w.xmin);
    const double sy = 2.0 / (w.ymax - w.ymin);
    const double tx = -(w.xmax + w.xmin) / (w.xmax - w.xmin);
    const double ty = -(w.ymax + w.ymin) / (w.ymax - w.ymin);
    const double O[4][4] = {{sx, 0, 0, tx}, {0, sy, 0, ty}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    double column[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += O[r][k] * D[k][c];
            column[c * 4 + r] = sum;
        }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(column);
}

// The view matrix maps world points to view coordinates with row vectors;
// OpenGL's column-major storage of the same sixteen numbers is its transpose,
// which is exactly the column-vector form.
void LoadViewMatrix(const DrawView& view) {
    const Matrix3D m = view.ViewMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(&m.m[0][0]);
}

void Background(const DrawView& view) {
    if (view.IsDrawingView())
        return;
    GLServices& services = gl_Services();
    GLColorPrefs prefs;
    const bool hasPrefs = services.ColorPrefs(&prefs);
    if (hasPrefs)
        glClearColor(prefs.background.red / 255.0f, prefs.background.green / 255.0f,
                     prefs.background.blue / 255.0f, 1.0f);
    else
        glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!hasPrefs)
        return;
    const GLBackgroundPicture picture =
        prefs.backgroundImage ? services.BackgroundPicture() : GLBackgroundPicture::None;
    if (picture == GLBackgroundPicture::NeedsDrawing) {
        double l, r, b, t;
        gl_GetBackgroundFractions(&l, &r, &b, &t);
        gl_SetBackgroundFractions(0, 1, 0, 1);
        services.DrawBackgroundPicture();
        gl_SetBackgroundFractions(l, r, b, t);
    } else if (picture == GLBackgroundPicture::None && prefs.gradient) {
        gl_DrawGradientBackground(prefs.background, prefs.background2);
    }
}

void LookUpLockArrays(QOpenGLContext* context) {
    auto& s = State();
    if (s.lockArrays != nullptr && s.unlockArrays != nullptr)
        return;
    s.lockArrays = reinterpret_cast<gl_detail::LockArraysFn>(context->getProcAddress("glLockArraysEXT"));
    s.unlockArrays =
        reinterpret_cast<gl_detail::UnlockArraysFn>(context->getProcAddress("glUnlockArraysEXT"));
}

// Makes the surface's context current with the initial state, making the
// context first; a failure is reported, and false leaves the surface without one.
bool MakeContext(GLSurface* surface) {
    QString error;
    if (!surface->Create(&error)) {
        gl_ReportError("SYS_3DLibInit: CreateContext Failed: ", error.toLocal8Bit().constData());
        return false;
    }
    if (!surface->MakeCurrent()) {
        gl_ReportError("SYS_3DLibInit: wglMakeCurrent Failed: ", "The context cannot be made current.");
        return false;
    }
    InitialState(surface->ClientSize());
    return true;
}

}  // namespace

// ---- contexts ----

bool SYS_3DLibInit(QWidget* window, std::unique_ptr<GLPresenter> presenter) {
    if (window == nullptr)
        return false;
    GLSurface* surface = gl_SurfaceOf(window);
    if (surface == nullptr)
        surface = new GLSurface(window, std::move(presenter));
    if (!surface->HasContext()) {
        if (!MakeContext(surface))
            return false;
    } else if (!surface->MakeCurrent()) {
        gl_ReportError("SYS_3DLibInit: wglMakeCurrent Failed: ", "The context cannot be made current.");
        return false;
    } else {
        InitialState(surface->ClientSize());
    }
    State().currentWindow = window;
    return true;
}

bool gl_PrepareWindow(QWidget* window, std::unique_ptr<GLPresenter> presenter) {
    if (window == nullptr)
        return false;
    if (gl_SurfaceOf(window) == nullptr)
        new GLSurface(window, std::move(presenter));
    return true;
}

void gl_DeleteContext(QWidget* window) {
    GLSurface* surface = gl_SurfaceOf(window);
    if (surface == nullptr)
        return;
    if (State().currentWindow == window)
        State().currentWindow = nullptr;
    delete surface;
}

void gl_SetCurrentWindow(QWidget* window) {
    State().currentWindow = window;
}

QWidget* gl_CurrentWindow() {
    return State().currentWindow.data();
}

uint64_t gl_CurrentContextSerial() {
    QWidget* window = State().currentWindow.data();
    const GLSurface* surface = window != nullptr ? gl_SurfaceOf(window) : nullptr;
    return surface != nullptr && surface->HasContext() ? surface->ContextSerial() : 0;
}

int16_t gl_ReleaseCurrent() {
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->doneCurrent();
    State().currentWindow = nullptr;
    return 1;
}

// ---- frames ----

int16_t gl_Frame(int16_t op, DrawView* view, int16_t displayMode) {
    if (!gl_IsOn())
        return 0;
    switch (op) {
        case 1:
            return static_cast<int16_t>(Init3DDraw(view, displayMode));
        case 2:
            gl_EndFrame();
            return 1;
        case 4:
            State().fastSwap = 1;
            return 1;
        case 5:
            State().fastSwap = 0;
            return 1;
        default:
            return 1;
    }
}

int Init3DDraw(DrawView* view, int16_t displayMode) {
    auto& s = State();
    if (view == nullptr)
        return 0;
    if (s.currentWindow.isNull())
        s.currentWindow = gl_Services().ActiveDrawingWindow();
    QWidget* window = s.currentWindow.data();
    if (window == nullptr || gl_Services().StartingUp())
        return 0;
    GLSurface* surface = gl_SurfaceOf(window);
    if (surface == nullptr)
        return 0;
    // A window disabled itself draws nothing; one whose frame a modal dialog
    // disabled still draws, so that the dialog's live changes show in it.
    if (surface->WindowMinimized() || window->testAttribute(Qt::WA_ForceDisabled))
        return 0;
    // The window's first OpenGL frame makes its context; once the platform has
    // refused one, the frames do not ask again.
    if (!surface->HasContext() && (surface->CreateFailed() || !MakeContext(surface)))
        return 0;
    // Without a current context no OpenGL call may be made: the frame stops
    // here instead of drawing into whatever is current.
    if (!surface->MakeCurrent()) {
        gl_ReportError("Init3DDraw::wglMakeCurrent", "The context cannot be made current.");
        return 0;
    }
    // A whole frame redraws the picture, and with it the marks drawn over it.
    if (!s.subRectOn)
        surface->ClearMarks();
    const QSize size = surface->ClientSize();
    const int width = size.width();
    const int height = size.height();
    LookUpLockArrays(surface->Context());
    s.viewDirection = view->RefPt() - view->EyePt();

    const FrameWindow w =
        s.subRectOn ? SubRectWindow(*view, width, height) : WholeWindow(*view, width, height);
    glViewport(w.vx, w.vy, w.vw, w.vh);
    LoadProjection(*view, w);
    LoadViewMatrix(*view);

    if (displayMode != 7 && displayMode != 9)
        gl_Services().CollectLights();
    glShadeModel(displayMode == 2 || displayMode == 7 ? GL_FLAT : GL_SMOOTH);
    if (displayMode == 5 || displayMode == 6) {
        const GLfloat specular[4] = {1, 1, 1, 1};
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, 25.0f);
    } else {
        const GLfloat specular[4] = {0, 0, 0, 0};
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);
    }
    Background(*view);
    glPointSize(3);
    glLineWidth(1);
    gl_DisableCap(GL_LINE_STIPPLE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_SmoothLines(0);

    GLRenderOptions options;
    const bool useClipPlanes = gl_Services().RenderOptions(&options) && options.useClipPlanes;
    for (int i = 0; i < 6; ++i) {
        const auto& entry = s.clipPlanes[i];
        if (useClipPlanes && entry.marker == 0) {
            glClipPlane(GL_CLIP_PLANE0 + i, entry.equation);
            gl_EnableCap(GL_CLIP_PLANE0 + i);
        } else {
            gl_DisableCap(GL_CLIP_PLANE0 + i);
        }
    }
    return 1;
}

void gl_EndFrame() {
    QWidget* window = State().currentWindow.data();
    if (GLSurface* surface = window != nullptr ? gl_SurfaceOf(window) : nullptr;
        surface != nullptr && surface->HasContext() &&
        QOpenGLContext::currentContext() == surface->Context()) {
        // The frame leaves no client array behind.
        gl_detail::VertexArrayOff();
        surface->FinishFrame();
    }
    State().vertexArrayOn = false;
    gl_Services().ActivateCurrentDrawWindow();
}

void gl_SetSubRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    auto& s = State();
    if (left == -1) {
        s.subRectOn = false;
        return;
    }
    s.subRectOn = true;
    s.subLeft = left;
    s.subTop = top;
    s.subRight = right;
    s.subBottom = bottom;
}

void gl_GetBackgroundFractions(double* left, double* right, double* bottom, double* top) {
    const auto& s = State();
    *left = s.bgLeft;
    *right = s.bgRight;
    *bottom = s.bgBottom;
    *top = s.bgTop;
}

void gl_SetBackgroundFractions(double left, double right, double bottom, double top) {
    auto& s = State();
    s.bgLeft = left;
    s.bgRight = right;
    s.bgBottom = bottom;
    s.bgTop = top;
}

Pt3D gl_ViewDirection() {
    return State().viewDirection;
}

void gl_GetNearFar(double* nearDistance, double* farDistance) {
    *nearDistance = State().nearDistance;
    *farDistance = State().farDistance;
}
