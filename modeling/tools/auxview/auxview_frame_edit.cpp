// Activation and frame editing of drawing views (see auxview_frame_edit.h).
#include "modeling/tools/auxview/auxview_frame_edit.h"

#include <cmath>
#include <memory>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/cad_entities/views/auxview_move.h"
#include "modeling/display/view/view.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/auxview/auxview_auxiliary_tool.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Fallback while no port is installed. Its NextDrag answers false at once, so the drag loops below
// then run no step.
AuxViewInputPort g_defaultInput;
// Not owned: auxview_SetInput only swaps this pointer, so an installed port must outlive its use
// here.
AuxViewInputPort* g_input = nullptr;

// A limit on the cosine between two unit directions: 0.99999 allows a tilt of about 0.26 degrees.
constexpr double kParallel = 0.99999;
// How far from the world origin, along the turned sight axis, the eye of a projected view is
// placed.
constexpr double kProjectedEyeDistance = 500;
// Size of the tab in window pixels, measured right and down from the frame's top left corner.
constexpr int16_t kTabWidth = 20;
constexpr int16_t kTabHeight = 10;
constexpr uint32_t kMoveFrameText = 6292;
constexpr uint32_t kProjectedViewText = 6293;
// The operations menu: its base and the texts of its eight items.
constexpr int32_t kViewMenuBase = 33;
// Paired by index with the fallbacks below. Menu item n is entry n - 1, and auxview_RunMenuItem
// switches on the same numbers, so a reordering has to change all three together.
constexpr uint32_t kViewMenuTexts[8] = {6294, 6295, 6296, 6297, 6298, 6299, 6300, 6301};
constexpr const char* kViewMenuFallbacks[8] = {"Properties...",
                                               "Delete View and Contents",
                                               "Align With View...",
                                               "Centre Contents",
                                               "Change Orientation...",
                                               "Fit Frame",
                                               "Explode",
                                               "Scale To Fit"};

// Reads globals afresh on each call. A pointer taken earlier can be out of date once something has
// cleared ActiveDrawingView.
AuxViewClass* Active() {
    return globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
}

// Without a window view the answer is false, which auxview_HandleClick treats like a view seen at
// an angle.
bool Parallel(const AuxViewClass& view) {
    return gWindowView != nullptr && view.SeenFaceOn(gWindowView->Data().normal);
}

// v turned by degrees about the unit axis through the origin.
Pt3D Rotate(const Pt3D& v, const Pt3D& axis, double degrees) {
    // Rodrigues' formula: v cos t + (k x v) sin t + k (k . v)(1 - cos t), which needs k as a unit
    // vector. Turning (1, 0, 0) by 90 degrees about (0, 1, 0) leaves only the middle term, (0, 0,
    // -1).
    const double t = degrees * M_PI / 180, c = std::cos(t), s = std::sin(t);
    const Pt3D k = Pt3D_Unit(axis);
    const Pt3D kxv = k ^ v;
    const double kv = k * v;
    return Pt3D(v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
                v.z * c + kxv.z * s + k.z * kv * (1 - c));
}

// World direction of the view-space direction (x, y). Subtracting the mapped origin cancels the
// camera's position, and normalising removes its scale.
Pt3D CameraAxis(const ViewClass& camera, double x, double y) {
    double ox, oy, oz, ax, ay, az;
    camera.ViewToWorld(0, 0, 0, &ox, &oy, &oz);
    camera.ViewToWorld(x, y, 0, &ax, &ay, &az);
    return Pt3D_Unit(Pt3D(ax - ox, ay - oy, az - oz));
}

// A press that moves less than this many pixels either way is a click.
constexpr int16_t kDragPixels = 3;

// A press on a view that is not the active one: once the pointer moves off the press
// the view follows it on the sheet (with the views projected from it, along its own line
// when it was projected from another), shown at every step, as one undo step. False when
// the button went up where it went down (a click).
bool DragView(AuxViewClass& view, int16_t x, int16_t y) {
    AuxViewInputPort& input = auxview_Input();
    ViewClass* window = gWindowView;
    if (window == nullptr)
        return false;
    // Each step measures the whole offset from this point, not from the previous step, so rounding
    // does not add up and the limit on the offset applies to the whole drag.
    const Pt3D start = window->ScreenToWorld(x, y);
    UndoList* history = nullptr;
    bool dragging = false;
    // The offset already applied. Only the difference is passed on: with allowed totals of 5 and
    // then 8, the second step moves the view by 3.
    Pt3D taken(0, 0, 0);
    int16_t nx = x, ny = y;
    while (input.NextDrag(&nx, &ny)) {
        if (!dragging) {
            // A pointer at (2, 2) from the press is still a click, one at (3, 0) starts the drag.
            // Once dragging, the threshold is not asked again, so the view can be brought back to
            // where it started.
            if (std::abs(nx - x) < kDragPixels && std::abs(ny - y) < kDragPixels)
                continue;
            dragging = true;
            history = undo_GetCurrent();
            // The undo command opens only when the drag really starts, so a click leaves no step.
            // Points and settings are recorded before the first move changes them.
            if (history != nullptr)
                history->InitList(IString_Text(kMoveFrameText).c_str(), 1);
            view.Undo(UNDO_PTS, 0);
            view.Undo(UNDO_MISC_DATA, 0);
        }
        Pt3D total = window->ScreenToWorld(nx, ny) - start;
        // The sheet is the xy plane: without this the view could change its depth as it moves.
        total.z = 0;
        const Pt3D allowed = auxview_AllowedOffset(view, total);
        auxview_MoveOnSheet(view, allowed - taken, false, true);
        taken = allowed;
        input.RedrawWindow();
    }
    // Still null when the drag never started, so a click closes no list it did not open.
    if (history != nullptr)
        history->CloseList();
    return dragging;
}

// Keeps the larger component of the drag and resets the other to the press. From (100, 100), the
// pointer at (130, 110) becomes (130, 100); on a tie such as (110, 110) the vertical one stays,
// giving (100, 110).
void Lock(int16_t sx, int16_t sy, int16_t* ex, int16_t* ey) {
    if (std::abs(*ey - sy) < std::abs(*ex - sx))
        *ey = sy;
    else
        *ex = sx;
}

}  // namespace

AuxViewInputPort& auxview_Input() {
    return g_input != nullptr ? *g_input : g_defaultInput;
}

// The answer is null when the default was in use; passing it back later restores that state.
AuxViewInputPort* auxview_SetInput(AuxViewInputPort* port) {
    AuxViewInputPort* previous = g_input;
    g_input = port;
    return previous;
}

// Handles 1 to 4 are the corners clockwise from the top left, 5 to 8 the edge middles clockwise
// from the top, 9 to 12 the edges. Opposite handles share a cursor; handle 13 and unknown numbers
// give 0.
int16_t auxview_HandleCursor(int16_t handle, bool controlDrag) {
    if (controlDrag)
        return 20;
    switch (handle) {
        case 1:
        case 3:
            return 117;
        case 2:
        case 4:
            return 120;
        case 5:
        case 7:
            return 118;
        case 6:
        case 8:
            return 119;
        case 9:
        case 11:
            return 115;
        case 10:
        case 12:
            return 116;
        default:
            return 0;
    }
}

// The sign of the window's normal is ignored, so a window looking along z from either side passes.
bool auxview_HitFrame(AuxViewClass& view, int16_t x, int16_t y) {
    // Only a window looking straight along z sees frames as rectangles (within rounding).
    if (gWindowView == nullptr || std::abs(Pt3D_Unit(gWindowView->Data().normal).z) < kParallel)
        return false;
    AuxScreenRect r;
    if (!auxview_FrameScreenRect(view, *gWindowView, &r))
        return false;
    // The bounds are inclusive: a point exactly on the frame line counts as inside.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

AuxViewClass* auxview_FindViewAt(int16_t x, int16_t y) {
    AuxViewClass* found = nullptr;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        AuxViewClass* v = auxview_Of(el->GetEntity());
        if (v != nullptr && v->IsVisible() && auxview_HitFrame(*v, x, y))
            found = v;
    }
    return found;
}

// The current view is switched off first, also when null is passed; the window's own view given
// twice means drawing and picking no longer go through a view's camera.
void auxview_Activate(AuxViewClass* view) {
    if (AuxViewClass* active = Active()) {
        auxview_SetActive(*active, false);
        view_SetViews(gWindowView, gWindowView);
    }
    if (view == nullptr)
        return;
    // The camera is brought in line with the frame before view_SetViews installs it below.
    view->SyncCamera();
    auxview_SetActive(*view, true);
    // A view without a camera is still activated, but drawing then stays with the window's own
    // view.
    view_SetViews(gWindowView, view->Camera() != nullptr ? view->Camera() : gWindowView);
    // auxview_HandleClick clears the active view while ViewsDrawn is false, so without this the
    // next click could undo the activation.
    auxview_Input().SetViewsDrawn();
}

// Handles from 9 up shift the frame, 1 to 8 resize it. A step is relative to the frame as it
// stands now, so a caller that repeats steps must advance (a, b) after each accepted one, as
// auxview_EditFrame does.
bool auxview_MoveFrame(AuxViewClass& view, int16_t a, int16_t b, int16_t c, int16_t d, int16_t handle) {
    ViewClass* window = gWindowView;
    ViewClass* camera = view.Camera();
    AuxScreenRect r;
    if (window == nullptr || camera == nullptr || view.NumDefPts() < 2 ||
        !auxview_FrameScreenRect(view, *window, &r))
        return false;
    // Held as int because the difference of two 16-bit positions can exceed 16 bits.
    int dx = c - a, dy = d - b;
    Pt3D* pts = view.AccessPts(ENT_PTS_START);
    if (handle >= 9) {
        // The top and bottom edges move the view only up or down, the right and left ones only
        // sideways; handle 13 keeps both components.
        if (handle == 9 || handle == 11)
            dx = 0;
        else if (handle == 10 || handle == 12)
            dy = 0;
        // The pixel step becomes a world step as the difference of two converted points, so the
        // window's position drops out.
        const Pt3D from = window->ScreenToWorld(a, b);
        const Pt3D to = window->ScreenToWorld(a + dx, b + dy);
        const Pt3D shift = to - from;
        // Only this view's own corners shift here; auxview_MoveOnSheet is not called, so related
        // views stay put. auxview_DragProjectedView relies on that to place its copy.
        if (handle == AUXVIEW_HANDLE_MOVE) {
            pts[0] += shift;
            pts[1] += shift;
            view.SyncCamera();
            return true;
        }
        // Dragged by an edge, the view keeps lined up with the views it was projected from
        // and to.
        Pt3D step = shift;
        step.z = 0;
        auxview_MoveOnSheet(view, step, true, true);
        return true;
    }
    // Window pixels, with y growing downwards. A frame spanning 100..200 by 50..90, dragged at
    // handle 3 by (10, 5), becomes 100..210 by 50..95.
    int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    switch (handle) {
        case 1:
            left += dx, top += dy;
            break;
        case 2:
            right += dx, top += dy;
            break;
        case 3:
            right += dx, bottom += dy;
            break;
        case 4:
            left += dx, bottom += dy;
            break;
        case 5:
            top += dy;
            break;
        case 6:
            right += dx;
            break;
        case 7:
            bottom += dy;
            break;
        case 8:
            left += dx;
            break;
        default:
            return false;
    }
    // A frame without width or height shows nothing and cannot be caught again.
    if (right - left < 1 || bottom - top < 1)
        return false;
    // The new corners are converted twice: through the view's camera for the limits of what it
    // shows, and through the window for the corner points on the sheet. Both conversions use the
    // state before this step, so SyncCamera comes last.
    Pt3D v0, v1;
    camera->ScreenToViewD(left, top, &v0.x, &v0.y, &v0.z);
    camera->ScreenToViewD(right, bottom, &v1.x, &v1.y, &v1.z);
    pts[0] = window->ScreenToWorld(left, top);
    pts[1] = window->ScreenToWorld(right, bottom);
    AuxViewSettings& s = view.Settings();
    // The top left pixel supplies the smallest x but the largest y, because pixel y runs down and
    // view y runs up.
    s.frameMinX = v0.x;
    s.frameMaxY = v0.y;
    s.frameMaxX = v1.x;
    s.frameMinY = v1.y;
    // The limits are widened or narrowed about their centre by the scale. With x limits 0..100 and
    // scale 2 the centre is 50 and the half width 100, giving -50..150.
    if (s.scale != 1.0) {
        const double cx = (s.frameMinX + s.frameMaxX) / 2, cy = (s.frameMinY + s.frameMaxY) / 2;
        const double hw = (s.frameMaxX - s.frameMinX) / 2 * s.scale,
                     hh = (s.frameMaxY - s.frameMinY) / 2 * s.scale;
        s.frameMinX = cx - hw;
        s.frameMaxX = cx + hw;
        s.frameMinY = cy - hh;
        s.frameMaxY = cy + hh;
    }
    view.SyncCamera();
    return true;
}

bool auxview_EditFrame(AuxViewClass& view, int16_t x, int16_t y, int16_t handle) {
    AuxViewInputPort& input = auxview_Input();
    // With Control a model view starts a projected copy. For other kinds the press is used up
    // without a change, and true keeps the caller from treating it as a click.
    if (input.ControlDown()) {
        if (view.Flags().subType != AUXVIEW_MODEL)
            return true;
        return auxview_DragProjectedView(view, x, y) != 0;
    }
    UndoList* history = undo_GetCurrent();
    // Counted before the command opens, so that the check after the drag can tell whether a step
    // was really added.
    const int16_t stepsBefore = history != nullptr ? history->CountUndo() : 0;
    if (history != nullptr)
        history->InitList(IString_Text(kMoveFrameText).c_str(), 1);
    // Points and settings are both recorded because a resize writes both.
    view.Undo(UNDO_PTS, 0);
    view.Undo(UNDO_MISC_DATA, 0);
    bool changed = false;
    int16_t px = x, py = y, nx = x, ny = y;
    // The command stays open while the frame moves: the views moved with it are recorded
    // in it too.
    while (input.NextDrag(&nx, &ny)) {
        if (nx == px && ny == py)
            continue;
        if (auxview_MoveFrame(view, px, py, nx, ny, handle)) {
            changed = true;
            // The reference position advances only on accepted steps. If the drag goes from 100 to
            // a refused 60 and then to 95, the next step is -5 from 100, not +35 from 60, so the
            // frame catches up with the pointer.
            px = nx;
            py = ny;
        }
    }
    if (history != nullptr)
        history->CloseList();
    if (!changed) {
        // Nothing moved: the recorded step goes again.
        if (history != nullptr && history->CountUndo() > stepsBefore)
            history->DropTop();
        return false;
    }
    // For these draw modes the picture is regenerated once after the drag, not at every step.
    const int16_t m = view.Settings().drawMode;
    if (m >= 17 && m <= 19)
        view.Update();
    view.ComputeExtents(17);
    input.RedrawWindow();
    return true;
}

// The direction is read from where the two frames lie on the window, so the copy must already have
// been moved off the source. With no offset, or without a camera or frame rectangle, nothing is
// turned.
void auxview_OrientProjectedView(AuxViewClass& source, AuxViewClass& copy) {
    ViewClass* from = source.Camera();
    ViewClass* to = copy.Camera();
    AuxScreenRect rs, rc;
    if (from == nullptr || to == nullptr || gWindowView == nullptr ||
        !auxview_FrameScreenRect(source, *gWindowView, &rs) ||
        !auxview_FrameScreenRect(copy, *gWindowView, &rc))
        return;
    const double dx = rc.left - rs.left, dy = rc.top - rs.top;
    if (dx == 0 && dy == 0)
        return;
    // dy is negated because pixel y grows downwards: a copy 50 pixels straight above gives
    // atan2(50, 0), which is 90 degrees. Negative results are then brought into 0..360.
    double angle = std::atan2(-dy, dx) * 180 / M_PI;
    if (angle < 0)
        angle += 360;
    // The source camera's right and up directions in world space. Both are taken from the source,
    // so the turn does not depend on how the copy was turned before.
    const Pt3D X = CameraAxis(*from, 1, 0), Y = CameraAxis(*from, 0, 1);
    Pt3D axis;
    double degrees = 0;
    if (angle <= 30 || angle >= 330)
        axis = Y, degrees = 90;
    else if (angle >= 150 && angle <= 210)
        axis = Y, degrees = -90;
    else if (angle >= 60 && angle <= 120)
        axis = X, degrees = -90;
    else if (angle >= 240 && angle <= 310)
        axis = X, degrees = 90;
    else
        return;
    // Example for a copy to the right, with X = (1, 0, 0) and Y = (0, 1, 0): turning by 90 degrees
    // about Y gives rx = (0, 0, -1), ry = (0, 1, 0) and z = (1, 0, 0). The eye goes to (500, 0, 0)
    // and looks back at the origin with Y still up.
    const Pt3D rx = Rotate(X, axis, degrees), ry = Rotate(Y, axis, degrees);
    const Pt3D z = Pt3D_Unit(rx ^ ry);
    to->SetEyeAndTarget(
        Pt3D(z.x * kProjectedEyeDistance, z.y * kProjectedEyeDistance, z.z * kProjectedEyeDistance),
        Pt3D(0, 0, 0), ry);
    AuxViewSettings& s = copy.Settings();
    // The flag is cleared for this one regeneration only; its earlier value comes back below.
    const uint8_t keep = s.updateFlag;
    s.updateFlag = 0;
    copy.Update();
    s.updateFlag = keep;
}

int16_t auxview_DragProjectedView(AuxViewClass& source, int16_t sx, int16_t sy) {
    // The copy is made once the drag leaves the press and follows the pointer, shown in the
    // model at every step, turned away from the source whenever the drag's direction
    // changes; it is taken out again when the tool is left during the drag.
    AuxViewInputPort& input = auxview_Input();
    AuxViewClass* copy = nullptr;
    // Taken by value, so the frame limits can be given back to the copy each time it turns.
    const AuxViewSettings frame = source.Settings();
    std::vector<Pt3D> corners;
    // The source's corners as the drag starts. Each step places the copy from these, so steps do
    // not accumulate.
    if (source.NumDefPts() >= 2)
        corners.assign(source.AccessPts(ENT_PTS_START), source.AccessPts(ENT_PTS_START) + source.NumDefPts());
    int direction = 0;
    int16_t ex = sx, ey = sy;
    const auto follow = [&](int16_t x, int16_t y) {
        // x and y are the lambda's own copies, so locking them leaves the pointer position of the
        // outer loop alone.
        Lock(sx, sy, &x, &y);
        if (x == sx && y == sy)
            return;
        if (copy == nullptr) {
            // The unique_ptr owns the clone until the model list has accepted it. On failure the
            // clone is freed and copy goes back to null, so the next step tries again.
            std::unique_ptr<EntData> made(source.Clone(Matrix3D()));
            copy = auxview_Of(made.get());
            if (copy == nullptr || ModelList == nullptr || !ModelList->Append(copy)) {
                copy = nullptr;
                return;
            }
            made.release();
        }
        // Back to the starting corners first, because the move below covers the whole distance
        // from the press.
        copy->SetPtsArray(std::vector<Pt3D>(corners));
        auxview_MoveFrame(*copy, sx, sy, x, y, AUXVIEW_HANDLE_MOVE);
        // 1 right, 2 left, 3 down, 4 up. After the lock one coordinate equals that of the press,
        // so a single comparison decides.
        const int now = x > sx ? 1 : x < sx ? 2 : y > sy ? 3 : 4;
        // Turning regenerates the view, so it runs only when the direction changes. The move above
        // has to come first, since the direction is read from the two frames, and the limits are
        // restored because the fit for the previous direction worked on them.
        if (now != direction) {
            AuxViewSettings& s = copy->Settings();
            s.frameMinX = frame.frameMinX, s.frameMaxX = frame.frameMaxX;
            s.frameMinY = frame.frameMinY, s.frameMaxY = frame.frameMaxY;
            copy->SyncCamera();
            auxview_OrientProjectedView(source, *copy);
            copy->FitFrame(false);
            direction = now;
        }
        // Needed at every step, as the corners were reset above and the earlier alignment went
        // with them.
        copy->AlignWithParent(source);
        copy->SyncCamera();
        copy->ComputeExtents(17);
        input.RedrawWindow();
    };
    while (input.NextDrag(&ex, &ey)) {
        if (gLeaveTool != 0)
            break;
        follow(ex, ey);
    }
    if (gLeaveTool != 0) {
        auxview_DiscardView(copy);
        input.RedrawWindow();
        return 0;
    }
    if (copy == nullptr)
        return 0;
    // Activating the copy also deactivates whichever view was active until now.
    auxview_Activate(copy);
    copy->ComputeExtents(17);
    copy->SyncCamera();
    // Recorded only now that the drag has ended, so a drag given up on the way leaves no undo
    // step.
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(IString_Text(kProjectedViewText).c_str(), 1);
    copy->Undo(UNDO_REMOVE, 0);
    if (history != nullptr)
        history->CloseList();
    input.RedrawWindow();
    return 1;
}

int16_t auxview_ViewMenu(AuxViewClass&, int16_t x, int16_t y) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < 8; ++i)
        items.push_back(IString_Text(kViewMenuTexts[i], kViewMenuFallbacks[i]));
    const int32_t item = auxview_Input().TrackMenu(kViewMenuBase, items, x, y);
    // An answer outside 1..8 becomes 0, which auxview_RunMenuItem ignores.
    return item >= 1 && item <= 8 ? static_cast<int16_t>(item) : 0;
}

bool auxview_TitleClick(AuxViewClass& view, int16_t x, int16_t y) {
    AuxViewInputPort& input = auxview_Input();
    AuxScreenRect r;
    if (gWindowView == nullptr || !auxview_FrameScreenRect(view, *gWindowView, &r))
        return false;
    // A context click arrives as a negated screen point: (-300, -200) stands for (300, 200) on the
    // screen, which is then converted to window pixels before it is compared with the frame.
    if (x < -1) {
        x = static_cast<int16_t>(-x);
        y = static_cast<int16_t>(-y);
        input.ScreenToWindow(&x, &y);
        if (!(r.left < x && x < r.right && r.top < y && y < r.bottom))
            return false;
    } else if (!(r.left <= x && x <= r.left + kTabWidth && r.top <= y && y <= r.top + kTabHeight)) {
        return false;
    }
    // The click counts as used even when the menu is dismissed. The chosen item may delete the
    // view, so callers should not go on working with it afterwards.
    const int16_t item = auxview_ViewMenu(view, x, y);
    auxview_RunMenuItem(view, item);
    return true;
}

// With no button down this blocks in the hover loop until the pointer leaves the handles, a button
// goes down or the port ends the loop. The arguments are written only when the primary button goes
// down on a handle.
int16_t auxview_TrackHandles(int16_t* button, int16_t* x, int16_t* y) {
    AuxViewClass* active = Active();
    if (active == nullptr || button == nullptr || x == nullptr || y == nullptr)
        return 0;
    AuxViewInputPort& input = auxview_Input();
    int16_t shown = active->HitFrameHandle(*x, *y);
    if (shown == 0)
        return 0;
    input.SetCursor(auxview_HandleCursor(shown, *button == 1 && input.ControlDown()));
    // The button was already down: the press position is the one passed in, so there is nothing to
    // wait for.
    if (*button == 1)
        return shown;
    int16_t hx = *x, hy = *y, pressed = 0;
    // A middle or secondary button also ends the loop; the cursor is then restored and the answer
    // is 0.
    while (input.NextHover(&hx, &hy, &pressed) && (pressed == 0 || pressed == 1)) {
        const int16_t under = active->HitFrameHandle(hx, hy);
        if (under == 0)
            break;
        // The cursor is set only when the handle changes, not for each pointer event.
        if (under != shown) {
            shown = under;
            input.SetCursor(auxview_HandleCursor(shown, pressed == 1 && input.ControlDown()));
        }
        if (pressed == 1) {
            *x = hx, *y = hy, *button = 1;
            return shown;
        }
    }
    input.RestoreCursor();
    return 0;
}

// The checks run from the state of the window to the active view and then to other views, and the
// first match decides. False leaves the click to the caller.
bool auxview_HandleClick(int16_t x, int16_t y, int16_t window, int16_t button, bool dragMoves) {
    AuxViewInputPort& input = auxview_Input();
    if (!input.ViewsDrawn()) {
        if (globals != nullptr)
            globals->ActiveDrawingView = nullptr;
        return false;
    }
    AuxViewClass* active = Active();
    // Once the window no longer faces the active view, its frame cannot be edited, so the view is
    // dropped and the click passed on.
    if (active != nullptr && !Parallel(*active)) {
        active->Settings().active = 0;
        view_SetViews(gWindowView, gWindowView);
        globals->ActiveDrawingView = nullptr;
        input.ResetSnap();
        return false;
    }
    if (window != input.CurrentWindow())
        return false;
    // A view deleted while active must not stay in globals.
    if (active != nullptr && active->Flags().deleteState != 0) {
        globals->ActiveDrawingView = nullptr;
        return false;
    }
    const int16_t handle = active != nullptr ? auxview_TrackHandles(&button, &x, &y) : 0;
    // Read after auxview_TrackHandles, which can turn a mere hover into a press and move x and y
    // to it.
    const bool down = button == 1;
    if (down && active != nullptr) {
        // The tab lies over the frame's top left corner, so it is tested before the handles there.
        if (auxview_TitleClick(*active, x, y)) {
            if (handle != 0)
                input.RestoreCursor();
            return true;
        }
        if (handle != 0) {
            const bool edited = auxview_EditFrame(*active, x, y, handle);
            input.RestoreCursor();
            // A press on a handle that changed nothing is not used up; it goes on to the tests
            // below.
            if (edited)
                return true;
        }
    }
    // Reached for hovering as well as for presses, so the active view's camera becomes current
    // again if another view had taken its place.
    if (active != nullptr && active->Camera() != nullptr && gCurView != active->Camera())
        view_SetViews(gWindowView, active->Camera());
    if (!down)
        return false;
    AuxViewClass* hit = nullptr;
    // The active view is tested first, so a view overlapping it cannot take a click inside its
    // frame.
    if (active != nullptr && auxview_HitFrame(*active, x, y))
        hit = active;
    else if (input.PicksViews())
        hit = auxview_FindViewAt(x, y);
    // Nothing changes hands: either no view is involved, or the click falls inside the active one.
    if ((hit == nullptr && active == nullptr) || (hit != nullptr && hit == active))
        return false;
    // A finished drag leaves the activation as it was. When the button went up without a drag,
    // DragView answers false and the press goes on to activate the view.
    if (dragMoves && hit != nullptr && Parallel(*hit) && DragView(*hit, x, y))
        return true;
    selection_Port().DeselectAll(true);
    input.WaitButtonUp();
    if (active != nullptr) {
        // The old view's mark goes and the view is switched off before another one is activated.
        active->DrawAxisMark(0);
        auxview_SetActive(*active, false);
    }
    // A view seen face on is activated, a click on the empty sheet leaves none active, and a view
    // seen at an angle is not activated.
    if (hit != nullptr && Parallel(*hit)) {
        auxview_Activate(hit);
        hit->DrawAxisMark(1);
    } else if (hit == nullptr) {
        view_SetViews(gWindowView, gWindowView);
        if (globals != nullptr)
            globals->ActiveDrawingView = nullptr;
        input.ResetSnap();
    } else {
        view_SetViews(gWindowView, gWindowView);
    }
    input.RedrawWindow();
    return true;
}
