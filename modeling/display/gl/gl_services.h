// What the OpenGL layer needs of the subsystems built above it: the render
// options, the colour preferences and the background picture, the light table,
// the application's start-up flag, the active drawing window, the window
// activation at the end of a frame, the error box and the environment texture
// of the current drawing window.
//
// The layer calls these through one installable interface. Every method has a
// harmless default (no render options, no colour preferences: white background,
// no lights beyond a head light, never starting up, errors written to the log),
// so the layer runs and is testable on its own. The program installs the real
// one at start-up; tests install fakes.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

class QWidget;

// The render options the layer reads (section "RenderOptions").
struct GLRenderOptions {
    bool antiAlias = false;
    bool useClipPlanes = false;
};

// The colour preferences the frame begin reads.
struct GLColorPrefs {
    Color8 background{255, 255, 255};
    Color8 background2{255, 255, 255};
    bool gradient = false;
    bool backgroundImage = false;
};

// State of the background picture of the colour preferences.
enum class GLBackgroundPicture { None, Prepared, NeedsDrawing };

class GLServices {
  public:
    virtual ~GLServices() = default;

    // The render options record; false when there is none (the layer then
    // skips anti-aliasing and clip planes).
    virtual bool RenderOptions(GLRenderOptions* /*out*/) const { return false; }
    // The colour preferences group; false when there is none (white background).
    virtual bool ColorPrefs(GLColorPrefs* /*out*/) const { return false; }
    // The background picture and its drawing in display mode 7 (the picture
    // clears its own two flag bytes before it draws).
    virtual GLBackgroundPicture BackgroundPicture() const { return GLBackgroundPicture::None; }
    virtual void DrawBackgroundPicture() {}
    // light_CollectLights (1): gl_LightsOff, then gl_AddLight for every light
    // of the model. The default, with no light table, sets one white distant
    // light shining along the viewing direction.
    virtual void CollectLights();
    // The start-up flag of the application main: frames are refused while set.
    virtual bool StartingUp() const { return false; }
    // The active drawing window (the frame's fallback when the current GL
    // window is unknown); null when there is none.
    virtual QWidget* ActiveDrawingWindow() const { return nullptr; }
    // win_ActivateWindow (CurDrawWindow, 0) at the end of a frame.
    virtual void ActivateCurrentDrawWindow() {}
    // Shows a failure of the layer: title is the layer's text, detail what
    // the platform reported. The default writes both to the log.
    virtual void ShowError(const char* title, const char* detail);
    // The OpenGL texture of the current drawing window's picture, bound for
    // sphere mapping; false when the window has none.
    virtual bool BindWindowEnvironmentTexture() { return false; }
};

// The installed services (a default instance when none is installed). The
// caller keeps ownership; null restores the default.
GLServices& gl_Services();
void gl_SetServices(GLServices* services);

class GLServicesScope {
  public:
    explicit GLServicesScope(GLServices* services);
    ~GLServicesScope();
    GLServicesScope(const GLServicesScope&) = delete;
    GLServicesScope& operator=(const GLServicesScope&) = delete;

  private:
    GLServices* previous_;
};
