// The array point pickers and their one-point read (see input_track.h).
#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/lines.h"
#include "modeling/shell/app_state.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"

namespace {

// Survives between calls: input_PickPoints seeds each read with it, so a read that yields no point
// repeats the previous one.
Pt3D gLastPicked;

int16_t CurrentWindow() {
    return globals ? globals->CurDrawWindow : -1;
}

void DrawPointMark(const Pt3D& point) {
    int16_t h = 0, v = 0;
    input_ModelToPixel(point, &h, &v);
    win2d_DrawCrossMark(h, v);
}

// Whether a pixel lies left of or above the current view's screen area.
bool BeforeViewArea(int16_t h, int16_t v) {
    // With no current view no pixel is rejected here.
    if (gCurView == nullptr)
        return false;
    return h < gCurView->Data().sMinX || v < gCurView->Data().sMinY;
}

}  // namespace

Pt3D input_LastPickedPoint() {
    return gLastPicked;
}

// Clears the ended flag as well as the remembered point, because a flag left set would stop the
// next input_PickPoints at its first read.
void input_ResetTrackState() {
    gLastPicked = Pt3D();
    input_SetInputEnded(0);
}

// Reads one event. *key is written on every path, but *button stays 0 and *point keeps the
// caller's value when the event is ignored or is Enter, so callers must initialise *point.
void input_GetOnePoint(int16_t mode, int16_t* button, uint8_t* key, Pt3D* point) {
    InputServices& s = input_Services();
    int16_t h = 0, v = 0, b = 0, window = -1;
    uint8_t k = INPUT_KEY_NONE;
    input_GetEvent(&h, &v, &k, &b, mode, &window);
    *key = k;
    *button = 0;
    if (window < 0 || window != CurrentWindow() || BeforeViewArea(h, v))
        return;
    if (k == INPUT_KEY_ENTER)
        return;
    *button = b;
    // In mode 1 a primary press is held here until release, so one press gives one point. The
    // pixel h, v stays that of the press.
    if (mode == 1 && b == 1) {
        while (input_StillDown() != 0 && !gLeaveTool) {
        }
    }
    // With snapping on, the cursor state has already worked out the point. Otherwise the pixel is
    // converted here, and grid snapping applies only if filter 9 is on and a work plane is active.
    if (s.SnapOption() != 0) {
        *point = s.CursorPoint();
        return;
    }
    Pt3D p = input_PointerToModel(h, v);
    if (s.SnapFilter(9) && ActivePlane != nullptr)
        ActivePlane->SnapToGrid(&p);
    *point = p;
}

// On entry *count is the number of new points wanted; on return it is the total, including the
// first start points. With start 2 and 3 wanted, picking stops at n = 5 and *count becomes 5.
void input_PickPoints(int32_t* count, std::vector<Pt3D>& points, int16_t markMode, int16_t* button,
                      int16_t start, InputPointCountProc onPoint) {
    InputServices& s = input_Services();
    const int32_t wanted = count ? *count : 0;
    if (markMode == 1)
        input_SetSignal(INPUT_SIGNAL_FINISH, 0);
    const int32_t first = start > 0 ? start : 0;
    if (static_cast<int32_t>(points.size()) < first)
        points.resize(static_cast<std::size_t>(first));
    s.SetTrackedPoints(points.data(), first);
    int32_t n = first;
    int16_t b = 0;
    bool more = true;
    while (more) {
        // In marking modes other than 1 the loop runs once, so a caller polls for one point at a
        // time.
        if (markMode != 1)
            more = false;
        uint8_t key = INPUT_KEY_NONE;
        Pt3D p = gLastPicked;
        input_GetOnePoint(markMode == 1 ? 1 : 0, &b, &key, &p);
        if (gLeaveTool)
            break;
        // The button is waited out first, then Enter is posted as the pending key, and the flag is
        // cleared so that the next input does not end at once.
        if (input_InputEnded()) {
            while (input_StillDown() != 0) {
            }
            input_SetSignal(INPUT_SIGNAL_KEY, INPUT_PENDING_ENTER);
            input_SetInputEnded(0);
            break;
        }
        if (key == INPUT_KEY_ENTER || input_Signal(INPUT_SIGNAL_FINISH) != 0) {
            input_SetSignal(INPUT_SIGNAL_KEY, INPUT_PENDING_ENTER);
            break;
        }
        // Slot n is written on hover too, while n advances only on a press. The vector can
        // therefore hold one element more than *count reports.
        if (static_cast<int32_t>(points.size()) <= n)
            points.resize(static_cast<std::size_t>(n) + 1);
        points[static_cast<std::size_t>(n)] = p;
        gLastPicked = p;
        if (b != 0) {
            DrawPointMark(p);
            ++n;
            if (onPoint)
                onPoint(static_cast<int16_t>(n));
            // Only a positive request stops the loop by number; zero or a negative one goes on
            // until the input is ended.
            if (wanted > 0 && n - first >= wanted)
                break;
            if (globals)
                globals->PointInputWord = 2;
            s.SetTrackedPoints(points.data(), n);
        }
    }
    // b belongs to the last read, so ending with Enter, which leaves b at 0, does not count as
    // completed.
    const bool completed = markMode == 1 && b != 0 && std::abs(wanted) <= n - first;
    if (gLeaveTool || input_TestSignal(INPUT_SIGNAL_FINISH) || completed)
        s.ResetTracking(1);
    if (count)
        *count = n;
    if (button)
        *button = b;
    if (markMode == 1) {
        if (gLeaveTool)
            s.ActivateWindow(CurrentWindow());
        for (int32_t i = 0; i < n; ++i)
            DrawPointMark(points[static_cast<std::size_t>(i)]);
    }
}

void input_PickPointsInPlane(int32_t* count, std::vector<Pt3D>& points, int16_t markMode, int16_t* button,
                             int16_t start, InputPointCountProc onPoint) {
    // Read before the call, because input_PickPoints overwrites *count with the total.
    const int32_t wanted = count ? *count : 0;
    input_PickPoints(count, points, markMode, button, start, onPoint);
    if (gLeaveTool || points.empty() || ActivePlane == nullptr)
        return;
    const Pt3D normal = ActivePlane->GetNormal();
    const Pt3D origin = points[0];
    const bool snapped = input_Services().SnapKind() != 0;
    // For 3 wanted points and start 1, last is 4 and indices 1 to 3 are moved; point 0 stays,
    // since the plane passes through it.
    const int32_t last = std::abs(wanted) + (start > 0 ? start : 0);
    for (int32_t i = 1; i < last && i < static_cast<int32_t>(points.size()); ++i) {
        Pt3D& p = points[static_cast<std::size_t>(i)];
        // An unsnapped point slides along the view direction onto the plane; if there is no
        // intersection it stays where it was.
        if (!snapped && gCurView != nullptr) {
            Pt3D onPlane;
            if (GEOM_LinePlaneIntersect(&onPlane, p, gCurView->ViewDirection(), normal, origin))
                p = onPlane;
        } else {
            // Perpendicular projection, which needs a normal of length 1. With normal (0, 0, 1),
            // origin z = 2 and p.z = 5, t is 3 and p.z becomes 2.
            const double t = (p - origin) * normal;
            p = p - normal * t;
        }
    }
}
