// The solid tools' box input (see prim_box.h).
#include "modeling/tools/primitives/prim_box.h"

#include <cmath>

#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_event.h"
#include "modeling/math/lines.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/primitives/prim_frame.h"

namespace {

// The preview on screen, shared by the running input and its menu hook.
struct Preview {
    Pt3D corners[8];
    bool onScreen = false;
    // Taken away already (by a menu command), though still the one to follow.
    bool erased = false;
};

Preview& State() {
    static Preview preview;
    return preview;
}

// Draws the box's twelve edges (each once) in the rubber-band pen on the
// overlay: black, solid, one pixel, not-xor. The normal pen (copy, solid, one
// pixel) is restored after.
void DrawBox(const Pt3D corners[8]) {
    EntServices& s = ent_Services();
    if (!s.HasDrawWindow())
        return;
    s.ActivateDrawWindow();
    s.win2d_SetOverlay(true);
    s.win2d_SetColor(Color8(0, 0, 0));
    s.win2d_SetPenStyle(2, 1, 1);
    draw_BoxEdges3D(corners);
    s.win2d_SetPenStyle(1, 1, 1);
    s.win2d_SetOverlay(false);
}

// Takes the preview on screen away (unless a menu command did), keeping it
// as the one the next step follows.
void Erase() {
    Preview& p = State();
    if (p.onScreen && !p.erased)
        DrawBox(p.corners);
    p.erased = true;
}

void Show(const Pt3D corners[8]) {
    Erase();
    Preview& p = State();
    for (int i = 0; i < 8; ++i)
        p.corners[i] = corners[i];
    DrawBox(p.corners);
    p.onScreen = true;
    p.erased = false;
}

// The views were redrawn, which took the preview away: it is drawn again.
void ShowAgain() {
    Preview& p = State();
    if (!p.onScreen)
        return;
    DrawBox(p.corners);
    p.erased = false;
}

// The input's start and end: no preview, nothing taken away.
void Reset() {
    State() = Preview();
}

bool ShiftHeld() {
    return app_State() != nullptr && drawtool_IsPressStamp(app_State()->KeyState(KEY_SHIFT_STATE));
}

void ShowPrompt(const std::string& text) {
    status_Port().ui_ShowStatus(1, 0, text.c_str());
}

Pt3D ViewDirection() {
    if (gCurView != nullptr) {
        Pt3D d = gCurView->ViewDirection();
        if (d.Normalize())
            return d;
    }
    return {0, 0, -1};
}

// The point tracking of the two dragging steps: each cursor move (and each
// redraw of the views) shows the box the cursor gives.
class BoxInput : public InputEvent {
  public:
    enum Step { kOpposite, kHeight };
    BoxInput(Step step, const Pt3D& first, const Pt3D frame[3], Pt3D corners[8], double height)
        : InputEvent(1, 1), step_(step), first_(first), frame_(frame), corners_(corners), height_(height) {
        ShowMarkers = 0;
        Feedback = Follow;
    }
    // The opposite corner of a cursor point: in the base plane (seen along
    // the line of sight), squared while Shift is held.
    Pt3D Opposite(const Pt3D& cursor) const {
        Pt3D onPlane;
        if (!GEOM_LinePlaneIntersect(&onPlane, cursor, ViewDirection(), frame_[2], first_))
            onPlane = cursor - frame_[2] * ((cursor - first_) * frame_[2]);
        return ShiftHeld() ? soltool_SquareBase(first_, onPlane, frame_) : onPlane;
    }
    // The box of a cursor point; the height point for the height step.
    void Place(const Pt3D& cursor) {
        if (step_ == kOpposite) {
            opposite_ = Opposite(cursor);
            soltool_BoxCorners(first_, opposite_, frame_, height_, corners_);
        } else {
            soltool_BoxCornersFromCursor(cursor, ViewDirection(), frame_[2], corners_, &heightPoint_);
        }
    }
    const Pt3D& OppositeCorner() const { return opposite_; }
    const Pt3D& HeightPoint() const { return heightPoint_; }
    const Pt3D* Corners() const { return corners_; }

  private:
    static int16_t Follow(InputEvent* record, Pt3D point, int16_t phase) {
        auto* input = static_cast<BoxInput*>(record);
        if (phase == INPUT_PHASE_REDRAW) {
            ShowAgain();
            return 1;
        }
        if (phase != INPUT_PHASE_HOVER && phase != INPUT_PHASE_PRESS && phase != INPUT_PHASE_DRAG)
            return 1;
        // Moves under a millionth leave the preview as it is.
        const Pt3D d = point - input->last_;
        if (std::fabs(d.x) < PRIM_TINY && std::fabs(d.y) < PRIM_TINY && std::fabs(d.z) < PRIM_TINY &&
            ShiftHeld() == input->lastShift_)
            return 1;
        input->last_ = point;
        input->lastShift_ = ShiftHeld();
        input->Place(point);
        Show(input->corners_);
        return 1;
    }

    Step step_;
    Pt3D first_;
    const Pt3D* frame_;
    Pt3D* corners_;
    double height_;
    Pt3D opposite_;
    Pt3D heightPoint_;
    Pt3D last_{PRIM_TINY, PRIM_TINY, PRIM_TINY};
    bool lastShift_ = false;
};

// One click of a dragging step; false when the user left the tool or ended
// the input without a point.
bool TrackClick(BoxInput& input) {
    input.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || input.NumPts < 1)
        return false;
    input.Place(input.Pts[0]);
    Show(input.Corners());
    return true;
}

}  // namespace

const Pt3D* soltool_PreviewOnScreen() {
    return State().onScreen ? State().corners : nullptr;
}

bool soltool_PreviewErased() {
    return State().erased;
}

int16_t soltool_PlaceBoxMenuHook(int16_t, int16_t, int16_t flag) {
    Preview& p = State();
    if (flag != 1 || !p.onScreen || p.erased)
        return 0;
    Erase();
    return 1;
}

std::string soltool_BoxPrompt(const std::string& prefix, uint32_t text) {
    std::string prompt = prefix + IString_Text(text);
    if (prompt.size() > PRIMBOX_PROMPT_CHARS)
        prompt.resize(PRIMBOX_PROMPT_CHARS);
    return prompt;
}

void soltool_BoxCorners(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3], double height,
                        Pt3D corners[8]) {
    const Pt3D d = opposite - first;
    corners[0] = first;
    corners[1] = first + frame[0] * (d * frame[0]);
    corners[2] = opposite;
    corners[3] = first + frame[1] * (d * frame[1]);
    const Pt3D up = frame[2] * height;
    for (int i = 0; i < 4; ++i)
        corners[i + 4] = corners[i] + up;
}

Pt3D soltool_SquareBase(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3]) {
    const Pt3D d = opposite - first;
    Pt3D xSide = frame[0] * (d * frame[0]);
    Pt3D ySide = frame[1] * (d * frame[1]);
    const double a = xSide.Length(), b = ySide.Length();
    if (a < b) {
        if (b > 0)
            ySide = ySide * (a / b);
    } else if (a > 0) {
        xSide = xSide * (b / a);
    }
    return first + xSide + ySide;
}

bool soltool_BoxCornersFromCursor(const Pt3D& cursor, const Pt3D& viewDirection, const Pt3D& normal,
                                  Pt3D corners[8], Pt3D* heightPoint) {
    Pt3D w = (corners[1] - corners[2]) ^ normal;
    w.Normalize();
    double best = 1e12;
    Pt3D lift, foot = cursor;
    for (int i = 0; i < 4; ++i) {
        Pt3D hit = cursor;
        if (!GEOM_LinePlaneIntersect(&hit, cursor, viewDirection, w, corners[i]))
            hit = cursor;
        const Pt3D f = corners[i] + normal * ((hit - corners[i]) * normal);
        const double distance = (hit - f).Length();
        if (distance < best) {
            best = distance;
            lift = f - corners[i];
            foot = f;
        }
    }
    *heightPoint = foot;
    if (lift.Length() <= 0.001)
        return false;
    for (int i = 0; i < 4; ++i)
        corners[i + 4] = corners[i] + lift;
    return true;
}

void soltool_OrientBoxFrame(const Pt3D& first, const Pt3D& heightPoint, Pt3D frame[3]) {
    if ((heightPoint - first) * frame[2] < 0) {
        frame[0] = -frame[0];
        frame[2] = -frame[2];
    }
}

int16_t soltool_PlaceBox(const std::string& prefix, Pt3D points[3], double* height, Pt3D frame[3]) {
    AppState* app = app_State();
    const AppState::MenuCommandHook before = app != nullptr ? app->GetMenuCommandHook() : nullptr;
    if (app != nullptr)
        app->SetMenuCommandHook(soltool_PlaceBoxMenuHook);
    Reset();
    int16_t result = 0;
    [&] {
        // The base step: the first corner and the base plane.
        ShowPrompt(soltool_BoxPrompt(prefix, PRIMBOX_TEXT_FIRST));
        PrimRun first;
        first.wanted = 1;
        first.picked[0] = points[0];
        if (primtool_PickPoints(first) < 1 || gLeaveTool != 0)
            return;
        points[0] = first.picked[0];
        if (!primtool_SnapPlane(frame)) {
            frame[0] = primtool_PlaneX();
            frame[1] = primtool_PlaneY();
            frame[2] = primtool_PlaneNormal();
        }
        // The opposite corner: the box follows the cursor at the entry height.
        ShowPrompt(soltool_BoxPrompt(prefix, PRIMBOX_TEXT_OPPOSITE));
        State().erased = true;
        Pt3D corners[8];
        soltool_BoxCorners(points[0], points[0], frame, *height, corners);
        BoxInput opposite(BoxInput::kOpposite, points[0], frame, corners, *height);
        if (!TrackClick(opposite))
            return;
        points[1] = opposite.OppositeCorner();
        // The height: the top follows the cursor's line of sight.
        ShowPrompt(soltool_BoxPrompt(prefix, PRIMBOX_TEXT_HEIGHT));
        BoxInput lift(BoxInput::kHeight, points[0], frame, corners, *height);
        if (!TrackClick(lift))
            return;
        points[2] = lift.HeightPoint();
        soltool_OrientBoxFrame(points[0], points[2], frame);
        *height = (points[2] - points[0]) * frame[2];
        result = 1;
    }();
    // The last preview is taken off the overlay, on success and when the user left.
    Erase();
    Reset();
    if (app != nullptr)
        app->SetMenuCommandHook(before);
    return result;
}
