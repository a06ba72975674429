// SpaceMouseManager: the 3D mouse, which zooms, pans and rotates the current
// view while the running tool goes on.
//
// The manager opens the device for the current drawing window through a
// 3D-mouse client (platform/mouse3d: the desktop's daemon). A socket notifier
// on the client's descriptor takes each device event into the manager's queue
// and posts SPACEMOUSE_MSG into the window layer's queue, so device events
// reach the program through the central event getter, in order with the rest
// of the input; the getter offers every message to HandleMessage first, and
// a device message goes no further. A motion zooms the view about the centre
// of its window, pans it and turns its camera about the model's rotation
// centre (or, with X, Y or Z held, about that world axis in 5-degree steps),
// drawing in the moving render mode until the device reports it is at rest
// (a motion of all zeros). Buttons only go to the debug log.
//
// Without a daemon the device is absent and nothing is said. Failures of a
// later step of the opening, and a lost connection, are shown in a message
// box (texts 5253 or 5255, 5256, 5257 with the step).
//
// What the motion touches of subsystems above the view (the trackball
// panel's rotation centre, the selection, the moving flag and redraws in the
// moving mode, drawing views, the OpenGL frame, the cursor, status line and
// edit bar) goes through SpaceMouseServices.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "modeling/math/pt3d.h"
#include "platform/mouse3d/mouse3d.h"
#include "platform/win/wintypes.h"

class QSocketNotifier;
class ViewClass;

// The message that carries a device event through the event getter.
inline constexpr UINT SPACEMOUSE_MSG = 0x803D;
// Texts of the message boxes.
inline constexpr uint32_t SPACEMOUSE_TEXT_START_FAILED = 5253;
inline constexpr uint32_t SPACEMOUSE_TEXT_EVENT_FAILED = 5255;
inline constexpr uint32_t SPACEMOUSE_TEXT_REASON = 5256;
inline constexpr uint32_t SPACEMOUSE_TEXT_STEP = 5257;

class SpaceMouseServices {
  public:
    virtual ~SpaceMouseServices() = default;
    // The moving-display preparation of the model; false when interrupted.
    virtual bool PrepareMovingDisplay() { return true; }
    // The trackball panel's model origin (world); false without one.
    virtual bool TrackballOrigin(Pt3D* /*origin*/) { return false; }
    // The render-mode settings' moving and normal modes, and the moving flag.
    virtual int MovingMode();
    virtual int NormalMode();
    virtual void SetMoving(bool /*moving*/) {}
    // Redraws a view in a mode.
    virtual void Redraw(ViewClass& view, int mode);
    // Deactivates the active drawing views (keeping the application's pointer)
    // and restores the pointer afterwards.
    virtual void DeactivateDrawingViews() {}
    virtual void RestoreActiveView() {}
    // OpenGL frame control: 4 before a motion step, 5 after it.
    virtual void FrameControl(int /*code*/) {}
    // The snap state's cursor option 0.
    virtual void CursorOption(bool /*on*/) {}
    // After a step that changed the view: the corner picture, the work-plane
    // menu and the trackball panel.
    virtual void AfterViewChange(bool /*full*/) {}
    // The end of a motion or the rest: the solid pen, the display caches of
    // solids and surfaces, the extents, the cursor, the status line and the
    // edit bar, and the Control-key hook removed.
    virtual void EndMotion() {}
    // Whether a key is held (the virtual key of a letter).
    virtual bool KeyHeld(int virtualKey);
    // The message boxes of failures.
    virtual void Message(const std::string& text);
    // The text of a string id.
    virtual std::string Text(uint32_t id);
};
SpaceMouseServices& spacemouse_Services();
// The caller keeps ownership; null restores the defaults.
void spacemouse_SetServices(SpaceMouseServices* services);

class SpaceMouseManager {
  public:
    // Closed, signs -1, sensitivities 0.5, with the client to open.
    explicit SpaceMouseManager(std::unique_ptr<Mouse3DClient> client);
    virtual ~SpaceMouseManager();
    SpaceMouseManager(const SpaceMouseManager&) = delete;
    SpaceMouseManager& operator=(const SpaceMouseManager&) = delete;

    // Opens the device for the current drawing window (see the file comment).
    void Start();
    // Closes the device.
    void Stop();
    // True when the message was a device event and has been handled.
    bool HandleMessage(const MSG& msg);
    // The window under the cursor, and rebinding to it while open.
    void NoteCursorWindow(HWND window);
    void RebindIfNeeded(HWND window);

    // Settings of the preferences (the Space Mouse group hands them on).
    void SetEnabled(bool on) { enabled_ = on; }
    void SetInvertRotation(bool on);
    void SetInvertZoom(bool on);
    void SetInvertXPan(bool on);
    void SetInvertYPan(bool on);
    void SetOrbitalSensitivity(double value) { orbitalSensitivity_ = value; }
    void SetPanSensitivity(double value) { panSensitivity_ = value; }
    void SetZoomSensitivity(double value) { zoomSensitivity_ = value; }

    bool IsEnabled() const { return enabled_; }
    bool IsOpen() const { return open_; }
    HWND BoundWindow() const { return boundWindow_; }
    int DeviceType() const { return info_.deviceType; }
    int ButtonCount() const { return info_.buttons; }
    int DegreesOfFreedom() const { return info_.degreesOfFreedom; }
    bool CanBeep() const { return info_.canBeep; }
    // TX, TY, TZ, RX, RY, RZ of the last motion, scaled.
    const double* LastMotion() const { return lastMotion_; }

    // One device event, as the getter's message brings it.
    void HandleEvent(const Mouse3DEvent& event);

  private:
    void TakeEvents();
    void Motion(const Mouse3DEvent& event);
    void AtRest();
    bool RotationCentre(ViewClass& view, Pt3D* centre);
    void RotateByAxisKey(ViewClass& view, int axis);
    void ShowFailure(uint32_t text, int step, const std::string& reason);

    std::unique_ptr<Mouse3DClient> client_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::deque<Mouse3DEvent> events_;
    bool enabled_ = false;
    bool invertRotation_ = false, invertZoom_ = false, invertXPan_ = false, invertYPan_ = false;
    bool boundHere_ = true;
    bool open_ = false;
    bool inMotion_ = false;
    bool refused_ = false;
    float rotationSign_ = -1.0f, zoomSign_ = -1.0f, xPanSign_ = -1.0f, yPanSign_ = -1.0f;
    double orbitalSensitivity_ = 0.5, panSensitivity_ = 0.5, zoomSensitivity_ = 0.5;
    HWND boundWindow_ = nullptr;
    Mouse3DInfo info_;
    double lastMotion_[6] = {0, 0, 0, 0, 0, 0};
    Pt3D modelOrigin_;
};

// The program's manager (null until made).
SpaceMouseManager* spacemouse_Manager();
void spacemouse_SetManager(SpaceMouseManager* manager);

// The rotation of a point about a unit axis through the origin by an angle in
// radians (right-handed).
Pt3D spacemouse_Rotate(const Pt3D& p, const Pt3D& axis, double angle);
// Turns the view's camera by the rotation vector r (axis r/|r|, angle |r|
// radians; the identity under 0.0001) about a centre in view coordinates.
void spacemouse_RotateView(ViewClass& view, const Pt3D& r, const Pt3D& centre);
