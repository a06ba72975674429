// The OpenGL drawing layer: one OpenGL context per drawing window, the frame
// protocol, and the small pieces of drawing state that entities change while
// they draw (colour and alpha, line width, stipple, smoothing, transparency,
// depth test, lighting by display mode, six user clip planes).
//
// Drawing goes through OpenGL only while the application's OpenGL-on flag
// (`globals->OpenGLAvailable`) is set; while it is clear, or before the state
// object exists, every operation that would touch OpenGL returns 0 at once
// ("inert"). Everything runs on the main thread.
//
// A frame: gl_Frame (1, view, mode) makes the window's context current,
// renders into the window's frame buffer with the view's exact mapping (an
// off-axis frustum for perspective, so pixels agree with the view's
// world-to-screen), clears the background and sets the per-frame state; the
// caller sets InGLFrame, draws, calls gl_Frame (2) and clears InGLFrame. The
// frame end reads the picture back and shows it in the window under the
// window's overlay image (see gl_surface.h).
//
// Display modes are the shared small numbers (1 Wireframe, 2 Flat, 3 Gouraud,
// 4 Gouraud w/Edges, 5 Phong, 6 Phong w/Edges, 7 Hidden, 8 Hidden w/Dimmed).
#pragma once

#include <cfenv>
#include <cstdint>
#include <memory>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DrawView;
class GLPresenter;
class QWidget;

// ---- start-up, contexts and frames ----

// Sets the OpenGL-on flag (globals->OpenGLAvailable) and empties the clip-plane
// table; returns the new flag (1), 0 when there is no state object.
int16_t gl_Startup();
// Whether the layer draws: the state object exists and OpenGL is on.
bool gl_IsOn();

// Gives the drawing window its surface and context (compatibility profile,
// RGBA8, depth 24, stencil 8, double-buffered) and sets the initial state; the
// window becomes the current GL window. A failure is reported and leaves the
// window without a context: its frames then draw nothing. Answers whether the
// window has a context now.
// A window that shows its own backing image passes a presenter
// (gl_surface.h), which receives every frame.
bool SYS_3DLibInit(QWidget* window, std::unique_ptr<GLPresenter> presenter = nullptr);
// Gives the drawing window its surface only: its context is made, with the
// initial state, by the first frame that draws in the window (a window drawn
// only in wireframe, through the 2D path, never pays for one). A context that
// cannot be made then is reported once, and the window's frames draw nothing.
// Answers whether the window has a surface.
bool gl_PrepareWindow(QWidget* window, std::unique_ptr<GLPresenter> presenter = nullptr);
// Starts making one drawing-window context on a thread of its own, for the
// first window whose frame needs one (it then only waits for the rest of it).
// On a platform that cannot make contexts off the application's thread the
// thread makes none, and each window makes its own. False without a GUI
// application. Until the context is taken, every context of the program must
// be made through the drawing windows' surfaces, which wait for the thread.
bool gl_StartContextAhead();
// Waits for the context started ahead and lets it go when no window took it.
void gl_DropContextAhead();
// Releases the window's context and surface.
void gl_DeleteContext(QWidget* window);
// The window whose context the next frame uses.
void gl_SetCurrentWindow(QWidget* window);
QWidget* gl_CurrentWindow();
// The serial of the current window's context (GLSurface::ContextSerial); 0
// without a current window or context. OpenGL objects kept across frames are
// keyed by it, since contexts are not shared between windows.
uint64_t gl_CurrentContextSerial();
// Releases the current context and forgets the current window; 1.
int16_t gl_ReleaseCurrent();

// Inert. 1: Init3DDraw; 2: frame end, 1; 3: nothing, 1; 4: fast swap on, 1;
// 5: fast swap off, 1; any other op: 1.
int16_t gl_Frame(int16_t op, DrawView* view, int16_t displayMode);
// The frame begin: 1 when the frame was set up, 0 when nothing may be drawn
// (no view, no window, start-up, minimised or disabled window, no context and
// none can be made). A window prepared without a context gets it here.
int Init3DDraw(DrawView* view, int16_t displayMode);
// The frame end: shows the frame in the window and re-activates the current
// drawing window.
void gl_EndFrame();
// left = -1 switches the sub-rectangle off; anything else stores the window
// pixels into which the following frames render the whole view window.
void gl_SetSubRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The part of the full view window the last sub-rectangle frame rendered, as
// fractions (left, right, bottom, top; the whole window is 0, 1, 0, 1).
void gl_GetBackgroundFractions(double* left, double* right, double* bottom, double* top);
void gl_SetBackgroundFractions(double left, double right, double bottom, double top);
// The view direction (Ref Pt − Eye Pt) of the current frame, and its near and
// far clipping distances.
Pt3D gl_ViewDirection();
void gl_GetNearFar(double* nearDistance, double* farDistance);
// Reports a failure of the layer: nothing when detail is empty, otherwise the
// error box with the title.
void gl_ReportError(const char* title, const char* detail);

// ---- drawing state ----

// glEnable / glDisable only when the capability is off / on; each answers
// whether it was enabled before. Not inert: call with a current context.
uint8_t gl_EnableCap(unsigned int capability);
uint8_t gl_DisableCap(unsigned int capability);
void gl_PushMatrix();
void gl_PopMatrix();
// Multiplies the model-view matrix by a row-vector transform, which then acts
// on the points before the matrix already there.
void gl_MultMatrix(const Matrix3D& m);
bool gl_IsClipPlaneEnabled(int plane);
void gl_EnableClipPlane(int plane);
void gl_DisableClipPlane(int plane);
int gl_MaxClipPlanes();
// Flag set and plane 0..5: stores the equation (a, b, c, d) and marks the plane
// in use; the next frame begin enables it when the render options ask for clip
// planes. Flag set and plane outside 0..5: nothing. Flag clear: all six planes
// are emptied and disabled.
void gl_SetClipPlane(int plane, const double equation[4], bool flag);
// Whether the table's entry is in use, and its equation.
bool gl_ClipPlaneInUse(int plane, double equation[4]);

// glColor4ub (colour, current alpha); remembers the colour. 1, or 0 when inert.
int16_t gl_SetColor(const Color8& color);
Color8 gl_GetColor();
// Line smoothing by the render options' AntiAlias (nothing without them).
void gl_SmoothLines(int16_t on);
// Remembers the width even when inert; answers the previous remembered width,
// or 0 when inert.
int16_t gl_SetLineWidth(int16_t width);
// 1 enables the line stipple (pattern 0x0F0F), any other value disables it.
int16_t gl_LineStipple(int16_t on);
void gl_DepthTest(int16_t on);
// Modes 1, 7, 8, 9 switch lighting off, 2 to 6 on; 1 for modes 1 to 9.
int16_t gl_LightingByMode(int16_t displayMode);
// Inside a frame: 0 blends (depth writes off), 1 draws opaque again.
void gl_SetTransparency(uint8_t opaque);

// Alphas from percentages: (1 − p/100) × 255 truncated, p held to 0..100.
uint8_t gl_AlphaFromPercent(double percent);
void gl_SetTransparencyPercent(float percent);
void gl_UseTransparencyAlpha();
float gl_GetSelectAlpha();
void gl_SetSelectTransparencyPercent(float percent);
void gl_UseSelectAlpha();
void gl_SetClipPlaneTransparencyPercent(float percent);
void gl_UseClipPlaneAlpha();
uint8_t gl_GetCurrentAlpha();
// Makes an alpha the current one (the alpha of every colour set afterwards).
void gl_SetCurrentAlpha(uint8_t alpha);

// A vertical gradient over the whole frame, top colour at the top. Not inert;
// call inside a frame.
void gl_DrawGradientBackground(const Color8& top, const Color8& bottom);

// ---- the floating-point guard of the driver calls ----

// Masks every floating-point exception for its lifetime and restores the
// saved environment (gl_RestoreFPU) when it ends.
class GLFPGuard {
  public:
    GLFPGuard();
    ~GLFPGuard();
    GLFPGuard(const GLFPGuard&) = delete;
    GLFPGuard& operator=(const GLFPGuard&) = delete;

  private:
    std::fenv_t saved_;
};
// Clears the raised flags and restores the saved environment.
void gl_RestoreFPU(const std::fenv_t& saved);

// ---- lights ----

// A light as gl_AddLight reads a light entity. Kinds: 0 distant, 1 point,
// 2 spot, 4 ambient, 5 line, 6 area. points: the definition points (a
// direction runs from the first to the second; a line light uses the first
// and last; an area light points 0 and 2).
struct GLLight {
    int kind = 0;
    Color8 color{255, 255, 255};
    double intensity = 1.0;
    int16_t falloff = 1;
    double coneAngle = 0.0;
    double spotExponent = 0.0;
    Pt3D areaNormal;
    const Pt3D* points = nullptr;
    int pointCount = 0;
};

// GL_MAX_LIGHTS, asked once; 0 when inert.
int gl_MaxLights();
// Every light off, the count 0, the global ambient (0, 0, 0, 0). Inert.
void gl_LightsOff();
// 1 when a light was set (an ambient light always), 0 otherwise.
int16_t gl_AddLight(const GLLight& light);
// The attenuation of a falloff code: 1 constant, 2 and 4 linear, 3 and 5
// quadratic; any other code constant (1, 0, 0).
void gl_LightAttenuation(int16_t falloff, float* constant, float* linear, float* quadratic);
// The number of lights set in the current frame.
int gl_LightCount();

// The parameters gl_AddLight gives one light slot.
struct GLLightSlot {
    float position[4] = {0, 0, 0, 1};
    float spotDirection[3] = {0, 0, -1};
    float spotCutoff = 180.0f;
    float spotExponent = 0.0f;
    bool attenuated = false;
    float attenuation[3] = {1, 0, 0};
};
// The lightSlots of a light (none for ambient or an unknown kind; two for a line
// light); answers the count written, at most 2.
int gl_LightSlots(const GLLight& light, GLLightSlot lightSlots[2]);
