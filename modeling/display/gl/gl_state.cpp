// The drawing state of the OpenGL layer: start-up, capabilities, colour and
// alphas, line width, stipple, smoothing, transparency, lighting by display
// mode, the clip-plane table, the gradient background and the floating-point
// guard; and the default services.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/log.h"
#include "modeling/display/gl/gl_internal.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/gl/gl_services.h"

using gl_detail::State;

namespace gl_detail {

// One state for the whole layer, made on first use, so it can be asked for during the start-up of
// other static objects.
LayerState& State() {
    static LayerState state;
    return state;
}

// The flag spares a repeated OpenGL call. It is right only while the vertex array is switched
// through this pair; a direct glEnableClientState elsewhere would leave it stale.
void VertexArrayOn() {
    LayerState& s = State();
    if (!s.vertexArrayOn) {
        glEnableClientState(GL_VERTEX_ARRAY);
        s.vertexArrayOn = true;
    }
}

void VertexArrayOff() {
    LayerState& s = State();
    if (s.vertexArrayOn) {
        glDisableClientState(GL_VERTEX_ARRAY);
        s.vertexArrayOn = false;
    }
}

}  // namespace gl_detail

// ---- services ----

namespace {

// Not owned: the installed object must outlive its use here. Null means the default services.
GLServices* gInstalled = nullptr;

GLServices& DefaultServices() {
    static GLServices defaults;
    return defaults;
}

void ResetClipTable() {
    // Changes the table alone and makes no OpenGL calls, so gl_Startup can use it before there is
    // a context.
    for (auto& entry : State().clipPlanes)
        entry = gl_detail::ClipPlaneEntry();
}

}  // namespace

GLServices& gl_Services() {
    return gInstalled != nullptr ? *gInstalled : DefaultServices();
}

void gl_SetServices(GLServices* services) {
    gInstalled = services;
}

// Remembers what was installed, null included, so scopes can be nested as long as they end in
// reverse order.
GLServicesScope::GLServicesScope(GLServices* services) : previous_(gInstalled) {
    gInstalled = services;
}

GLServicesScope::~GLServicesScope() {
    gInstalled = previous_;
}

void GLServices::CollectLights() {
    // Must come first: it frees the slots, so the head light lands in GL_LIGHT0.
    gl_LightsOff();
    GLLight head;
    head.kind = 0;
    // From the origin to the view direction, which gl_LightSlots turns into a direction. The array
    // is local; that is enough because gl_AddLight hands the values to OpenGL before it returns
    // and keeps no pointer.
    const Pt3D points[2] = {Pt3D(), gl_ViewDirection()};
    head.points = points;
    head.pointCount = 2;
    gl_AddLight(head);
}

void GLServices::ShowError(const char* title, const char* detail) {
    Log::Error(std::string(title != nullptr ? title : "") + (detail != nullptr ? detail : ""));
}

void gl_ReportError(const char* title, const char* detail) {
    // An empty detail means there is nothing to report, so callers can pass on a result without
    // testing it first.
    if (detail == nullptr || detail[0] == '\0')
        return;
    gl_Services().ShowError(title, detail);
}

// ---- start-up ----

bool gl_IsOn() {
    return globals != nullptr && globals->OpenGLAvailable != 0;
}

int16_t gl_Startup() {
    if (globals == nullptr)
        return 0;
    // From here on gl_IsOn is true, and the functions that test it begin to make OpenGL calls.
    globals->OpenGLAvailable = 1;
    ResetClipTable();
    return 1;
}

// ---- capabilities and matrices ----

uint8_t gl_EnableCap(unsigned int capability) {
    // The earlier state is returned so that a caller can put it back afterwards.
    const bool was = glIsEnabled(capability) != GL_FALSE;
    if (!was)
        glEnable(capability);
    return was ? 1 : 0;
}

uint8_t gl_DisableCap(unsigned int capability) {
    const bool was = glIsEnabled(capability) != GL_FALSE;
    if (was)
        glDisable(capability);
    return was ? 1 : 0;
}

// Works on the stack of whichever matrix mode is current, unlike gl_MultMatrix, which selects the
// modelview matrix and leaves it selected.
void gl_PushMatrix() {
    glPushMatrix();
}

void gl_PopMatrix() {
    glPopMatrix();
}

// OpenGL's column-major storage of a row-vector matrix is its column-vector form.
void gl_MultMatrix(const Matrix3D& m) {
    glMatrixMode(GL_MODELVIEW);
    glMultMatrixd(&m.m[0][0]);
}

bool gl_IsClipPlaneEnabled(int plane) {
    GLboolean on = GL_FALSE;
    glGetBooleanv(GL_CLIP_PLANE0 + plane, &on);
    return on != GL_FALSE;
}

void gl_EnableClipPlane(int plane) {
    glEnable(GL_CLIP_PLANE0 + plane);
}

void gl_DisableClipPlane(int plane) {
    glDisable(GL_CLIP_PLANE0 + plane);
}

int gl_MaxClipPlanes() {
    GLint count = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &count);
    return count;
}

// With flag set, stores and loads one plane but does not enable it; that is left to
// gl_EnableClipPlane. With flag clear, plane and equation are ignored and all six planes are reset
// and disabled.
void gl_SetClipPlane(int plane, const double equation[4], bool flag) {
    auto& table = State().clipPlanes;
    if (flag) {
        if (plane < 0 || plane > 5)
            return;
        for (int k = 0; k < 4; ++k)
            table[plane].equation[k] = equation[k];
        // Marker 0 is what gl_ClipPlaneInUse takes as in use.
        table[plane].marker = 0;
        // OpenGL transforms the equation by the modelview matrix current now, so the same numbers
        // give another plane under another matrix. The table keeps them untransformed.
        glClipPlane(GL_CLIP_PLANE0 + plane, table[plane].equation);
        return;
    }
    ResetClipTable();
    const double zero[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        glClipPlane(GL_CLIP_PLANE0 + i, zero);
        glDisable(GL_CLIP_PLANE0 + i);
    }
}

bool gl_ClipPlaneInUse(int plane, double equation[4]) {
    if (plane < 0 || plane > 5)
        return false;
    const auto& entry = State().clipPlanes[plane];
    // The equation is copied out even when the plane is not in use; the result tells whether it
    // counts. Null skips the copy.
    if (equation != nullptr)
        for (int k = 0; k < 4; ++k)
            equation[k] = entry.equation[k];
    return entry.marker == 0;
}

// ---- colour, width, stipple, smoothing ----

int16_t gl_SetColor(const Color8& color) {
    if (!gl_IsOn())
        return 0;
    auto& s = State();
    s.color = color;
    // The current alpha goes out with the colour, so after a change of alpha the new value reaches
    // OpenGL here at the next colour set.
    glColor4ub(color.red, color.green, color.blue, s.alpha);
    return 1;
}

Color8 gl_GetColor() {
    return State().color;
}

void gl_SmoothLines(int16_t on) {
    GLRenderOptions options;
    if (!gl_Services().RenderOptions(&options) || !options.antiAlias)
        return;
    const auto& s = State();
    if (on) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        // Smoothing writes the edge coverage into alpha, so the line is drawn at full alpha. The
        // stored alpha is untouched, and switching off sends it again.
        glColor4ub(s.color.red, s.color.green, s.color.blue, 255);
    } else {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
        glColor4ub(s.color.red, s.color.green, s.color.blue, s.alpha);
    }
}

int16_t gl_SetLineWidth(int16_t width) {
    auto& s = State();
    const int16_t previous = s.lineWidth;
    // Stored before the test, so the width is remembered even while OpenGL is off; the result is
    // then 0, not the previous width.
    s.lineWidth = width;
    if (!gl_IsOn())
        return 0;
    glLineWidth(static_cast<GLfloat>(width));
    return previous;
}

int16_t gl_LineStipple(int16_t on) {
    if (!gl_IsOn())
        return 0;
    if (on == 1)
        glEnable(GL_LINE_STIPPLE);
    else
        glDisable(GL_LINE_STIPPLE);
    return 1;
}

void gl_DepthTest(int16_t on) {
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

int16_t gl_LightingByMode(int16_t displayMode) {
    if (!gl_IsOn())
        return 0;
    switch (displayMode) {
        case 1:
        case 7:
        case 8:
        case 9:
            glDisable(GL_LIGHTING);
            return 1;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            glEnable(GL_LIGHTING);
            return 1;
        // An unknown mode leaves lighting as it was, and 0 tells the caller so.
        default:
            return 0;
    }
}

void gl_SetTransparency(uint8_t opaque) {
    // gl_IsOn has to be tested first: it also makes sure that globals is not null.
    if (!gl_IsOn() || globals->InGLFrame == 0)
        return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (opaque == 0) {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        // Transparent faces are still depth-tested but write no depth, so they do not hide what is
        // drawn behind them later.
        glDepthMask(GL_FALSE);
    } else if (opaque == 1) {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDepthMask(GL_TRUE);
    }
}

// ---- alphas ----

uint8_t gl_AlphaFromPercent(double percent) {
    // Held to 0..100: outside it the byte would wrap (−20 % gave 50, not 255).
    if (!(percent >= 0.0))
        percent = 0.0;
    // NaN is already 0 here, since the negated test above catches it too.
    if (percent > 100.0)
        percent = 100.0;
    // Percent counts transparency, alpha opacity: 0 gives 255, 100 gives 0, and 25 gives 191.25,
    // cut to 191.
    return static_cast<uint8_t>(static_cast<int>((1.0 - percent / 100.0) * 255.0));
}

void gl_SetTransparencyPercent(float percent) {
    auto& s = State();
    s.transparencyAlpha = gl_AlphaFromPercent(percent);
    // Takes effect at once as the current alpha, whereas the select and clip-plane setters just
    // store theirs until the matching gl_Use call.
    s.alpha = s.transparencyAlpha;
}

void gl_UseTransparencyAlpha() {
    State().alpha = State().transparencyAlpha;
}

float gl_GetSelectAlpha() {
    return State().selectAlpha;
}

void gl_SetSelectTransparencyPercent(float percent) {
    State().selectAlpha = gl_AlphaFromPercent(percent);
}

void gl_UseSelectAlpha() {
    State().alpha = State().selectAlpha;
}

void gl_SetClipPlaneTransparencyPercent(float percent) {
    State().clipPlaneAlpha = gl_AlphaFromPercent(percent);
}

void gl_UseClipPlaneAlpha() {
    State().alpha = State().clipPlaneAlpha;
}

uint8_t gl_GetCurrentAlpha() {
    return State().alpha;
}

void gl_SetCurrentAlpha(uint8_t alpha) {
    State().alpha = alpha;
}

// ---- gradient background ----

void gl_DrawGradientBackground(const Color8& top, const Color8& bottom) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Saves the matrix mode as well, so each glPopAttrib below brings back the mode whose stack is
    // popped next. The pops must mirror the pushes exactly.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glLoadIdentity();
    // Maps the unit square onto the whole viewport, so the corners below need no window size.
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Without this the quad would leave its own depth behind and could hide parts of the model
    // drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3f(bottom.red / 255.0f, bottom.green / 255.0f, bottom.blue / 255.0f);
    glVertex2d(0, 0);
    glVertex2d(1, 0);
    glColor3f(top.red / 255.0f, top.green / 255.0f, top.blue / 255.0f);
    glVertex2d(1, 1);
    glVertex2d(0, 1);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glPopMatrix();
}

// ---- floating-point guard ----

GLFPGuard::GLFPGuard() {
    // Saves the floating-point environment, clears the exception flags and stops exceptions from
    // trapping until the destructor restores it.
    std::feholdexcept(&saved_);
}

GLFPGuard::~GLFPGuard() {
    gl_RestoreFPU(saved_);
}

void gl_RestoreFPU(const std::fenv_t& saved) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // Brings back the saved flags and trap settings without raising anything, so exceptions
    // flagged in between are forgotten.
    std::fesetenv(&saved);
}
