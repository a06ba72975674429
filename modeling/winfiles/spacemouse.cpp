// The 3D mouse (see spacemouse.h).
#include "modeling/winfiles/spacemouse.h"

#include <QSocketNotifier>
#include <cmath>
#include <cstdio>
#include <exception>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/window/window_document.h"
#include "modeling/math/matrix3d.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/wintable.h"
#include "platform/win/wininput.h"
#include "platform/win/winmessages.h"

namespace {

constexpr const char* kSource = "SpaceMouse";
// Below this angle (radians) a motion does not turn the view.
constexpr double kLeastAngle = 0.0001;
// The step of a turn about a world axis, degrees.
constexpr double kAxisStep = 5.0;

// Null means the built-in services. Neither this pointer nor gManager owns its object; whoever
// sets one must keep the object alive until it is replaced or set to null.
SpaceMouseServices* gServices = nullptr;
SpaceMouseManager* gManager = nullptr;

void Trace(const char* text) {
    LOGGER_Trace(kSource, text, __FILE__, __LINE__);
}

// The menu-command hook of a motion in progress: the view stays current, the
// extents follow it and a finished command stores the view state.
int16_t MotionMenuHook(int16_t, int16_t, int16_t flag) {
    entlist_RefreshExtents(1);
    // Flag 0 is the finished command; for other values only the extents are refreshed. Returns 1
    // in every case.
    if (flag == 0 && globals != nullptr) {
        win_WindowCommand(globals->CurDrawWindow, 2);
        win_UpdateTitle(globals->CurDrawWindow);
    }
    return 1;
}

}  // namespace

// ---- services ------------------------------------------------------------------------

int SpaceMouseServices::MovingMode() {
    // Without render options both modes are wireframe. They then compare equal, and the extra
    // redraws in AtRest and Motion fall away.
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->dynamicMode) : RENDER_WIREFRAME;
}

int SpaceMouseServices::NormalMode() {
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : RENDER_WIREFRAME;
}

void SpaceMouseServices::Redraw(ViewClass& view, int mode) {
    view_Host().Redraw(view, mode);
}

bool SpaceMouseServices::KeyHeld(int virtualKey) {
    // The high bit says that the key is down now; the low bit, which can tell of an earlier press,
    // is masked out.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

void SpaceMouseServices::Message(const std::string& text) {
    MessageBox(nullptr, text.c_str(), "", MB_OK);
}

std::string SpaceMouseServices::Text(uint32_t id) {
    const char* text = IString_GetString(id);
    return text != nullptr ? text : std::string();
}

// The manager's methods ask for the services anew on each call, so a replacement takes effect from
// the next event on.
SpaceMouseServices& spacemouse_Services() {
    static SpaceMouseServices defaults;
    return gServices != nullptr ? *gServices : defaults;
}

void spacemouse_SetServices(SpaceMouseServices* services) {
    gServices = services;
}

SpaceMouseManager* spacemouse_Manager() {
    return gManager;
}

void spacemouse_SetManager(SpaceMouseManager* manager) {
    gManager = manager;
}

// ---- geometry ------------------------------------------------------------------------

Pt3D spacemouse_Rotate(const Pt3D& p, const Pt3D& axis, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rodrigues' formula, with ^ as the cross product and * between points as the dot product. The
    // axis must have length 1, or the result is scaled as well. Turning (1, 0, 0) by 90 degrees
    // about (0, 0, 1) leaves only the middle term and gives (0, 1, 0).
    return p * c + (axis ^ p) * s + axis * ((axis * p) * (1.0 - c));
}

// r packs a turn into one vector: its direction is the axis and its length the angle in radians,
// both in view coordinates. centre must be in view coordinates too, as RotationCentre delivers it.
void spacemouse_RotateView(ViewClass& view, const Pt3D& r, const Pt3D& centre) {
    const double angle = r.Length();
    Pt3D axis(0.0, 0.0, 1.0);
    const bool turns = angle >= kLeastAngle;
    // Dividing only above the least angle keeps a zero vector from causing a division by zero.
    if (turns)
        axis = r * (1.0 / angle);
    const ViewData& v = view.Data();
    // Into view coordinates, about the centre there, and back.
    auto turnPoint = [&](const Pt3D& world) {
        Pt3D inView;
        Matrix3D_TransformPoint(&inView, world, v.matrix);
        if (turns)
            inView = centre + spacemouse_Rotate(inView - centre, axis, angle);
        Pt3D back;
        Matrix3D_TransformPoint(&back, inView, v.inverse);
        return back;
    };
    const Pt3D eye = turnPoint(v.eye);
    const Pt3D target = turnPoint(v.reference);
    // The up vector is a direction, so it is turned without the centre; subtracting a point from
    // it would bend it.
    Pt3D up = v.up;
    Pt3D_TransformDirections(1, &up, v.matrix);
    if (turns)
        up = spacemouse_Rotate(up, axis, angle);
    Pt3D_TransformDirections(1, &up, v.inverse);
    // Eye, target and up are all worked out before any is handed over, so all three use the same
    // matrix and inverse.
    view.SetEyeAndTarget(eye, target, up);
}

// ---- the manager ---------------------------------------------------------------------

SpaceMouseManager::SpaceMouseManager(std::unique_ptr<Mouse3DClient> client) : client_(std::move(client)) {}

SpaceMouseManager::~SpaceMouseManager() {
    Stop();
}

void SpaceMouseManager::SetInvertRotation(bool on) {
    invertRotation_ = on;
    // On gives +1 and off gives -1, as in the three setters below. In Motion this sign reaches
    // only the Z part of the turn.
    rotationSign_ = on ? 1.0f : -1.0f;
}
void SpaceMouseManager::SetInvertZoom(bool on) {
    invertZoom_ = on;
    zoomSign_ = on ? 1.0f : -1.0f;
}
void SpaceMouseManager::SetInvertXPan(bool on) {
    invertXPan_ = on;
    xPanSign_ = on ? 1.0f : -1.0f;
}
void SpaceMouseManager::SetInvertYPan(bool on) {
    invertYPan_ = on;
    yPanSign_ = on ? 1.0f : -1.0f;
}

void SpaceMouseManager::ShowFailure(uint32_t text, int step, const std::string& reason) {
    SpaceMouseServices& s = spacemouse_Services();
    s.Message(s.Text(text) + ".\n" + s.Text(SPACEMOUSE_TEXT_REASON) + " " + reason + "\n" +
              s.Text(SPACEMOUSE_TEXT_STEP) + " " + std::to_string(step));
}

void SpaceMouseManager::Start() {
    // Does nothing when already open, so repeated calls are harmless. After an exception refused_
    // stays set and blocks every later start, whereas an ordinary failed Open may be tried again.
    if (refused_ || open_ || !client_)
        return;
    const HWND window = globals != nullptr ? win_TableWindow(globals->CurDrawWindow) : nullptr;
    try {
        Mouse3DFailure failure;
        if (!client_->Open(&failure)) {
            boundWindow_ = nullptr;
            open_ = false;
            // Without a daemon or a device the 3D mouse is simply absent.
            if (failure.step >= 1)
                ShowFailure(SPACEMOUSE_TEXT_START_FAILED, failure.step, failure.text);
            if (gCurView != nullptr)
                spacemouse_Services().Redraw(*gCurView, spacemouse_Services().MovingMode());
            return;
        }
        info_ = client_->Info();
        boundWindow_ = window;
        open_ = true;
        // The descriptor exists only after a successful Open. The notifier belongs to the manager,
        // and Stop, which the destructor calls, removes it, so the captured this does not outlive
        // the object.
        notifier_ = std::make_unique<QSocketNotifier>(client_->Descriptor(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this]() { TakeEvents(); });
    } catch (const std::exception& e) {
        // An unexpected failure: no start is tried again while the program runs.
        LOGGER_Error((std::string("SpaceMouse start: ") + e.what()).c_str(), __FILE__, __LINE__);
        refused_ = true;
        boundWindow_ = nullptr;
        open_ = false;
        client_->Close();
    }
}

void SpaceMouseManager::Stop() {
    if (!open_)
        return;
    // The notifier goes first because it watches the client's descriptor, which must not be closed
    // under it.
    notifier_.reset();
    client_->Close();
    // Messages already posted for these events may still arrive. HandleMessage passes them on
    // while closed, and after a new start it finds the queue empty and just consumes them.
    events_.clear();
    boundWindow_ = nullptr;
    open_ = false;
}

void SpaceMouseManager::NoteCursorWindow(HWND window) {
    // While no window is bound, any window counts as the bound one.
    boundHere_ = boundWindow_ == nullptr || window == boundWindow_;
}

void SpaceMouseManager::RebindIfNeeded(HWND window) {
    if (!open_ || !enabled_ || !boundHere_)
        return;
    if ((boundWindow_ != nullptr || window != nullptr) && window != boundWindow_) {
        // Stopping and starting again is how the window is changed. Start binds the current
        // drawing window from globals, not the window passed here, and events still waiting are
        // dropped.
        Stop();
        Start();
    }
}

// Device events wait in the queue, each announced by one message.
void SpaceMouseManager::TakeEvents() {
    if (!open_)
        return;
    Mouse3DEvent event;
    bool lost = false;
    // Drains everything the client has ready, since one wake-up can stand for several events. Each
    // event gets its own message, so HandleMessage can take exactly one per message.
    while (client_->Poll(&event, &lost)) {
        events_.push_back(event);
        // With a null window the message goes to the thread's queue and to no window procedure, so
        // the message loop must offer it to HandleMessage.
        PostMessage(nullptr, SPACEMOUSE_MSG, 0, 0);
    }
    if (lost) {
        // The daemon went away: a closed socket would wake the notifier
        // forever, so the device is closed and the user told.
        Stop();
        ShowFailure(SPACEMOUSE_TEXT_EVENT_FAILED, 1, "the 3D-mouse daemon closed the connection");
    }
}

bool SpaceMouseManager::HandleMessage(const MSG& msg) {
    if (!open_ || msg.message != SPACEMOUSE_MSG)
        return false;
    if (!events_.empty()) {
        // The event is copied and removed before it is handled, so a Stop during the handling,
        // which clears the queue, cannot take it away.
        const Mouse3DEvent event = events_.front();
        events_.pop_front();
        HandleEvent(event);
    }
    // An SPACEMOUSE_MSG is consumed even when its event is gone, so nothing else gets to process
    // it.
    return true;
}

void SpaceMouseManager::HandleEvent(const Mouse3DEvent& event) {
    if (event.kind == Mouse3DEvent::Button) {
        char line[64];
        std::snprintf(line, sizeof line,
                      event.pressed ? "SpaceMouse button pressed <%x>" : "SpaceMouse button released <%x>",
                      static_cast<unsigned>(event.button));
        Trace(line);
        return;
    }
    // Six zeros mean that the cap was let go, which ends the motion; a single nonzero axis is
    // enough to count as movement. Buttons are only traced.
    const int* a = event.axis;
    if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0 && a[4] == 0 && a[5] == 0)
        AtRest();
    else
        Motion(event);
}

void SpaceMouseManager::AtRest() {
    Trace("SI_ZERO_EVENT received");
    SpaceMouseServices& s = spacemouse_Services();
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    s.CursorOption(true);
    s.SetMoving(false);
    s.EndMotion();
    // Motion leaves the picture in the moving mode, so the view is drawn once more in the normal
    // mode, unless the two are the same.
    if (gCurView != nullptr && s.MovingMode() != s.NormalMode())
        s.Redraw(*gCurView, s.NormalMode());
}

// Delivers the centre in view coordinates. False means that the moving display could not be
// prepared, and Motion then gives up without touching the view.
bool SpaceMouseManager::RotationCentre(ViewClass& view, Pt3D* centre) {
    SpaceMouseServices& s = spacemouse_Services();
    s.CursorOption(false);
    if (s.MovingMode() != RENDER_WIREFRAME && !s.PrepareMovingDisplay())
        return false;
    if (s.TrackballOrigin(&modelOrigin_)) {
        Trace("TBALL_GetModelOrigin true");
        // The trackball's origin is a model point and is kept as such in modelOrigin_ for
        // RotateByAxisKey; only the copy for the caller is brought into view coordinates.
        Matrix3D_TransformPoint(centre, modelOrigin_, view.Data().matrix);
        return true;
    }
    Trace("SpaceMouseManager -- TBALL_GetModelOrigin false");
    // The boxes are taken without perspective.
    const bool perspective = view.IsPerspective();
    if (perspective)
        view.SetPerspective(0);
    Pt3D min, max;
    // With a selection the centre comes from the marked entities, otherwise from what lies in the
    // window.
    entlist_GetModelBox(selection_Port().CountSelected(false) > 0 ? MODELBOX_MARKED_VIEW : MODELBOX_IN_WINDOW,
                        centre, &min, &max);
    if (perspective)
        view.SetPerspective(1);
    return true;
}

// Turns the view by a fixed step about a world axis through modelOrigin_. The motion decides only
// the direction, not the amount, so a light and a strong push both give 5 degrees.
void SpaceMouseManager::RotateByAxisKey(ViewClass& view, int axis) {
    Pt3D direction(axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0);
    double degrees = 0.0;
    switch (axis) {
        case 0:
            // World Y reads component 5 and world Z component 4, the latter with the opposite
            // sense. Zero counts as positive, so an axis without movement still turns: +5 degrees
            // for X and Y, -5 for Z. The values were stored before rotationSign_ was applied, so
            // inverting the rotation does not affect these turns.
            degrees = lastMotion_[3] >= 0.0 ? kAxisStep : -kAxisStep;
            break;
        case 1:
            degrees = lastMotion_[5] >= 0.0 ? kAxisStep : -kAxisStep;
            break;
        default:
            degrees = lastMotion_[4] >= 0.0 ? -kAxisStep : kAxisStep;
            break;
    }
    Matrix3D turn;
    Matrix3D::AxisRotation(&turn, modelOrigin_, direction, degrees);
    const ViewData& v = view.Data();
    Pt3D eye, target, up = v.up;
    // The turn is already in world coordinates, so the points need no detour through the view as
    // in spacemouse_RotateView.
    Matrix3D_TransformPoint(&eye, v.eye, turn);
    Matrix3D_TransformPoint(&target, v.reference, turn);
    Pt3D_TransformDirections(1, &up, turn);
    view.SetEyeAndTarget(eye, target, up);
    SpaceMouseServices& s = spacemouse_Services();
    s.Redraw(view, s.MovingMode());
}

void SpaceMouseManager::Motion(const Mouse3DEvent& event) {
    SpaceMouseServices& s = spacemouse_Services();
    const Pt3D t(event.axis[0] * 0.5f, event.axis[1] * 0.5f, event.axis[2] * 0.5f);
    // The turn is in radians: an axis value of 100 with sensitivity 1 gives 100 * 0.5 * 0.01 =
    // 0.5, about 29 degrees. The sensitivity does not act on the shifts here; zoom and pan have
    // their own below.
    Pt3D r(event.axis[3] * 0.5 * 0.01 * orbitalSensitivity_, event.axis[4] * 0.5 * 0.01 * orbitalSensitivity_,
           event.axis[5] * 0.5 * 0.01 * orbitalSensitivity_);
    const double scaled[6] = {t.x, t.y, t.z, r.x, r.y, r.z};
    std::copy(scaled, scaled + 6, lastMotion_);
    r.z *= rotationSign_;

    ViewClass* view = gCurView;
    // Leaving here is possible without any clean-up because no hook has been set yet.
    if (view == nullptr || globals == nullptr)
        return;
    inMotion_ = true;
    // From here on each way out must remove the hook and reset inMotion_, as the failure branch
    // below and the end of the method do.
    globals->SetMenuCommandHook(MotionMenuHook);
    Pt3D centre;
    if (!RotationCentre(*view, &centre)) {
        globals->SetMenuCommandHook(nullptr);
        inMotion_ = false;
        return;
    }
    win_WindowCommand(globals->CurDrawWindow, 2);
    win_UpdateTitle(globals->CurDrawWindow);
    s.SetMoving(true);
    s.DeactivateDrawingViews();
    s.FrameControl(4);

    // A nonzero gLeaveTool skips the view change, but the closing steps further down still run, so
    // the FrameControl calls stay paired.
    const bool leaving = gLeaveTool != 0;
    if (!leaving) {
        // Z, then Y, then X: the last held key wins.
        int axisKey = -1;
        if (s.KeyHeld('Z'))
            axisKey = 2;
        if (s.KeyHeld('Y'))
            axisKey = 1;
        if (s.KeyHeld('X'))
            axisKey = 0;
        // A held axis key replaces the zoom, the pan and the free turn for this event.
        if (axisKey >= 0) {
            RotateByAxisKey(*view, axisKey);
        } else {
            // The shift becomes a factor around 1: with t.z 20, sensitivity 1 and sign -1 it is
            // (-20 + 100) / 100 = 0.8, with sign +1 it is 1.2, and without movement exactly 1.
            const double zoom = (zoomSign_ * t.z * zoomSensitivity_ + 100.0) / 100.0;
            view->Zoom(13, zoom);
            s.SetMoving(true);
            const ViewData& v = view->Data();
            // A value of 1 moves the window by half its width. With x from -100 to 100, t.x 3,
            // sensitivity 1 and sign -1, u is -0.1 and dx is 200 * -0.1 / 2 = -10, so the window
            // becomes -110 to 90. Both corners move alike, which keeps the size that the zoom has
            // set.
            const double u = xPanSign_ * t.x / 30.0 * panSensitivity_;
            const double w = yPanSign_ * t.y / 30.0 * panSensitivity_;
            if (u != 0.0 || w != 0.0) {
                const double dx = std::fabs(v.viewMax.x - v.viewMin.x) * u / 2.0;
                const double dy = std::fabs(v.viewMax.y - v.viewMin.y) * w / 2.0;
                const double corners[6] = {v.viewMin.x + dx, v.viewMin.y + dy, v.viewMin.z,
                                           v.viewMax.x + dx, v.viewMax.y + dy, v.viewMax.z};
                view->ShowWindow(corners, nullptr);
            }
            spacemouse_RotateView(*view, r, centre);
            s.Redraw(*view, s.MovingMode());
        }
    }
    s.FrameControl(5);
    s.RestoreActiveView();
    s.AfterViewChange(!leaving);
    // Still the moving mode: the change to the normal mode waits for the all-zero event, which
    // leads to AtRest.
    if (!leaving && s.MovingMode() != s.NormalMode())
        s.Redraw(*view, s.MovingMode());

    globals->SetControlKeyHook(nullptr);
    s.CursorOption(true);
    s.SetMoving(true);
    s.EndMotion();
    entlist_RefreshExtents(1);
    // The menu hook is removed only after the closing steps, so a command that runs during them
    // still goes through MotionMenuHook.
    globals->SetMenuCommandHook(nullptr);
    inMotion_ = false;
}
