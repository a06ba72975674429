// The view commands: the dispatcher, zooms, fitting, scale, the old-view ring,
// scrolling, the view angle and the perspective switch.
#include "modeling/display/view/view_commands.h"

#include <algorithm>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/model/extents_view.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_mapping.h"
#include "modeling/display/view/view_text.h"
#include "modeling/ports/status_port.h"

namespace {

// Carries out view commands by computing a new window rectangle in view space and handing it to
// the view, then redrawing and marking the entity extents stale. DoCommand is the entry point: it
// picks the operation, then refreshes scroll bars, status area, title and trackball as the command
// requires. Zooms, fitting and scale all work from the window's centre and size and the screen's
// pixel size. Operations made of two steps copy the shown window first, so that the ring gets one
// entry. The remembered zoom declared here is shared by all views.
double g_rememberedZoom = 2.0;

int16_t CurrentDrawWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

void RedrawStatic(ViewClass& view) {
    ViewHost& host = view_Host();
    host.Redraw(view, host.StaticMode());
}

// The centre of the view window and its size.
struct WindowGeometry {
    double cx, cy, w, h, sw, sh;
};

WindowGeometry Geometry(const ViewData& d) {
    return {(d.viewMin.x + d.viewMax.x) / 2.0,
            (d.viewMin.y + d.viewMax.y) / 2.0,
            d.viewMax.x - d.viewMin.x,
            d.viewMax.y - d.viewMin.y,
            static_cast<double>(d.sMaxX) - d.sMinX,
            static_cast<double>(d.sMaxY) - d.sMinY};
}

// Pixels per inch of the screen, or of the output while an output pass runs.
double PixelsPerInch() {
    // During output a PrintScale of 2 gives 144, so scales come out in output units rather than
    // screen ones.
    if (globals != nullptr && globals->Printing != 0)
        return 72.0 * globals->PrintScale;
    return view_Host().ScreenPixelsPerInch();
}

// Zoom of a kind; with push false the window shown before is not pushed
// (the caller pushes it once for a change made of two steps).
void ZoomView(ViewClass& view, int16_t kind, double factor, bool push) {
    ViewHost& host = view_Host();
    const WindowGeometry g = Geometry(view.Data());
    double hx = 0.0;  // half sizes of the new window
    double hy = 0.0;
    switch (kind) {
        case 1: {
            status_Port().ui_ShowStatus(4, 0, view_Text(VIEW_STR_ZOOM_FACTOR_STATUS).c_str());
            double value = g_rememberedZoom;
            // The tool is asked to leave only once a value was accepted. Either refusal returns
            // before the window or the remembered zoom changes.
            if (!host.PromptValue(view_Text(VIEW_STR_ZOOM_FACTOR_PROMPT).c_str(), &value, 0.0, 1000.0) ||
                host.LeaveCurrentTool())
                return;
            // A typed 0 counts as 1, which keeps the division below valid.
            g_rememberedZoom = value <= 0.0 ? 1.0 : value;
            const double f = 1.0 / g_rememberedZoom;
            hx = g.w * f / 2.0;
            hy = g.h * f / 2.0;
            break;
        }
        case 2: {
            status_Port().ui_ShowStatus(4, 0, view_Text(VIEW_STR_ZOOM_SCALE_STATUS).c_str());
            double value = 1.0;
            if (!host.PromptValue(view_Text(VIEW_STR_ZOOM_SCALE_PROMPT).c_str(), &value, 0.0, 1000.0) ||
                host.LeaveCurrentTool())
                return;
            if (value <= 0.0)
                value = 1.0;
            // Here the remembered value is the reciprocal of the scale, while kind 1 stores the
            // typed factor itself. Scale 2 on 720 pixels at 72 per inch gives k = 0.5 / 72 and hx
            // = 2.5, a window 5 units wide.
            g_rememberedZoom = 1.0 / value;
            const double k = g_rememberedZoom / PixelsPerInch();
            hx = g.sw * k / 2.0;
            hy = g.sh * k / 2.0;
            break;
        }
        case 3:
        case 13: {
            // Factor 2 halves the window and so doubles the picture; factor 0 counts as 1. The
            // remembered zoom is not touched.
            const double f = 1.0 / (factor == 0.0 ? 1.0 : factor);
            hx = g.w * f / 2.0;
            hy = g.h * f / 2.0;
            break;
        }
        case 4:
        case 5: {
            g_rememberedZoom = 1.0 / (factor == 0.0 ? 1.0 : factor);
            const double p = PixelsPerInch();
            hx = g.sw * g_rememberedZoom / p / 2.0;
            hy = g.sh * g_rememberedZoom / p / 2.0;
            break;
        }
        default:
            return;
    }
    const double corners[6] = {g.cx - hx, g.cy - hy, 0.0, g.cx + hx, g.cy + hy, 0.0};
    // Copied before ShowWindow replaces the window; a null pointer instead means that nothing is
    // pushed.
    const ViewWindow shown = view.CurrentWindow();
    const bool changed = view.ShowWindow(corners, push ? &shown : nullptr);
    if (kind == 3 || kind == 4)
        view.DoCommand(VIEW_CMD_REDRAW);
    entlist_SetExtentsStale(1);
    if (changed && (kind == 1 || kind == 2))
        status_Port().ui_ShowStatus(5, 0, "");
}

bool Usable(const Pt3D& min, const Pt3D& max) {
    // The negated comparison also rejects NaN. Depth is not checked, because fitting depends on
    // width and height only.
    for (double v : {min.x, min.y, max.x, max.y})
        if (!(std::fabs(v) < ENT_FAR_LIMIT))
            return false;
    // One side with some size is enough: a vertical line of width 0 and height 5 can be fitted, a
    // single point cannot.
    return max.x - min.x > 0.001 || max.y - min.y > 0.001;
}

}  // namespace

double view_RememberedZoom() {
    return g_rememberedZoom;
}

void view_SetRememberedZoom(double value) {
    // Stored unchecked; the value is only what the next typed zoom offers as its default.
    g_rememberedZoom = value;
}

// ---- the dispatcher ----------------------------------------------------------------------

void ViewClass::DoCommand(int16_t command) {
    ViewHost& host = view_Host();
    const int16_t window = CurrentDrawWindow();
    if (window != -1)
        host.SetPort(window);
    switch (command) {
        case VIEW_CMD_REDRAW:
        case VIEW_CMD_REDRAW_STATIC:
            RedrawStatic(*this);
            break;
        case VIEW_CMD_LOOK_ALONG_PLANE:
            view_LookAlongWorkPlane();
            break;
        case VIEW_CMD_DEFINE_PLANE_AND_LOOK:
            view_DefineWorkPlaneAndLook();
            break;
        case VIEW_CMD_OPPOSITE:
            OppositeView();
            break;
        case VIEW_CMD_TURN_AROUND:
            TurnAround();
            break;
        case VIEW_CMD_ZOOM_IN:
            Zoom(3, 2.0);
            break;
        case VIEW_CMD_ZOOM_OUT:
            Zoom(3, 0.5);
            break;
        case VIEW_CMD_PREVIOUS:
            PreviousView(1);
            break;
        case VIEW_CMD_FIT:
            Fit(0, 1);
            break;
        case VIEW_CMD_ZOOM_RECTANGLE:
            ZoomWindow(2, 0, 0, 0, 0);
            break;
        case VIEW_CMD_START_SCALE:
            ZoomWindow(1, 0, 0, 0, 0);
            break;
        case VIEW_CMD_TYPED_FACTOR:
            // A typed zoom does not redraw by itself, so the redraw follows here, also when the
            // prompt was cancelled.
            Zoom(1, 0.0);
            RedrawStatic(*this);
            break;
        case VIEW_CMD_TYPED_SCALE:
            Zoom(2, 0.0);
            RedrawStatic(*this);
            break;
        case VIEW_CMD_FIT_SELECTION:
            Fit(1, 1);
            break;
        case VIEW_CMD_DYN_PAN:
        case VIEW_CMD_DYN_ZOOM:
        case VIEW_CMD_ZOOM_UP_IN:
        case VIEW_CMD_ZOOM_UP_OUT:
            host.RunViewTool(command);
            break;
        case VIEW_CMD_REFIT_ALL:
            view_RefitAllViews();
            break;
        case VIEW_CMD_PROPERTIES:
            host.RunViewProperties(1, nullptr);
            break;
        case VIEW_CMD_REDRAW_MENU:
            // Static mode 1 is replaced by 12 for this command; other modes pass through
            // unchanged.
            host.Redraw(*this, host.StaticMode() == 1 ? 12 : host.StaticMode());
            break;
        default:
            break;
    }
    // Commands listed here also refresh the scroll bars and the status area. A new command that
    // moves the window needs a case in both switches to get that.
    switch (command) {
        case VIEW_CMD_LOOK_ALONG_PLANE:
        case VIEW_CMD_DEFINE_PLANE_AND_LOOK:
        case VIEW_CMD_ZOOM_IN:
        case VIEW_CMD_ZOOM_OUT:
        case VIEW_CMD_FIT:
        case VIEW_CMD_ZOOM_RECTANGLE:
        case VIEW_CMD_START_SCALE:
        case VIEW_CMD_TYPED_FACTOR:
        case VIEW_CMD_TYPED_SCALE:
        case VIEW_CMD_DYN_PAN:
        case VIEW_CMD_DYN_ZOOM:
        case VIEW_CMD_ZOOM_UP_IN:
        case VIEW_CMD_ZOOM_UP_OUT:
        case VIEW_CMD_REFIT_ALL:
        case VIEW_CMD_PROPERTIES:
            view_UpdateScrollBars();
            host.DrawStatusArea();
            break;
        default:
            break;
    }
    // Plain redraws skip the title and trackball, which spares the nested redraw of a zoom that
    // work.
    if (command != VIEW_CMD_REDRAW && command != VIEW_CMD_REFIT_ALL && command != VIEW_CMD_REDRAW_MENU) {
        // The draw window is read again, since the command may have changed it.
        host.UpdateTitle(CurrentDrawWindow());
        host.RepaintTrackball();
    }
    entlist_SetExtentsStale(1);
}

// ---- zooms -------------------------------------------------------------------------------

void ViewClass::Zoom(int16_t kind, double factor) {
    ZoomView(*this, kind, factor, true);
}

// Zooms about the centre, then shifts the window so that the point under the cursor is back under
// it. With a window of 0 to 10, the cursor at 8 and factor 2, the zoom gives 2.5 to 7.5 and the
// cursor then reads 6.5; shifting by 1.5 gives 4 to 9, where the same pixel reads 8 again.
void ViewClass::ZoomAboutPoint(int16_t x, int16_t y, double factor) {
    // An x of -1 asks for the cursor's position; when the host has none, the middle of the screen
    // stands in.
    if (x == -1 && !view_Host().CursorPosition(&x, &y)) {
        x = static_cast<int16_t>((data_.sMinX + data_.sMaxX) / 2);
        y = static_cast<int16_t>((data_.sMinY + data_.sMaxY) / 2);
    }
    // One wheel step is one change of window: the ring receives the window
    // shown before the step, once.
    const ViewWindow shown = CurrentWindow();
    Pt3D before[2];
    ScreenToWorld(x, y, &before[0].x, &before[0].y, &before[0].z);
    ZoomView(*this, 13, factor, false);
    ScreenToWorld(x, y, &before[1].x, &before[1].y, &before[1].z);
    // Both points are converted through the same camera, so their difference is a pure shift in
    // view space.
    WorldToViewPoints(2, before);
    const double dx = before[0].x - before[1].x;
    const double dy = before[0].y - before[1].y;
    const ViewData& v = data_;
    ShowExtents(v.viewMin.x + dx, v.viewMin.y + dy, v.viewMin.z, v.viewMax.x + dx, v.viewMax.y + dy,
                v.viewMax.z, 0, &shown);
    DoCommand(VIEW_CMD_REDRAW);
}

void ViewClass::ZoomWindow(int16_t kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    entlist_SetExtentsStale(1);
    // Each axis is ordered on its own, so the first corner is the left one with the smaller screen
    // y, whichever way the rectangle was dragged.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    ViewHost& host = view_Host();
    auto viewPoint = [this](int16_t sx, int16_t sy) {
        Pt3D p;
        ScreenToView(sx, sy, &p.x, &p.y, &p.z);
        return p;
    };
    switch (kind) {
        case 2: {
            // Both settings are changed only while the rectangle is tracked. The old values are
            // put back below on the cancelled path too, so nothing in between may return early.
            const int16_t drawn = host.SetDrawingViewsDrawn(0);
            const int16_t cursor = host.SetCursorMode(0);
            status_Port().ui_ShowStatus(4, 0, view_Text(VIEW_STR_ZOOM_RECTANGLE).c_str());
            if (host.TrackRectangle(&x0, &y0, &x1, &y1) && !host.LeaveCurrentTool()) {
                const Pt3D a = viewPoint(x0, y0);
                const Pt3D b = viewPoint(x1, y1);
                SetViewWindow(a.x, a.y, 0.0, b.x, b.y, 0.0);
                RedrawStatic(*this);
            }
            status_Port().ui_ShowStatus(5, 0, "");
            host.SetCursorMode(cursor);
            host.SetDrawingViewsDrawn(drawn);
            break;
        }
        case 3: {
            const Pt3D a = viewPoint(x0, y0);
            const Pt3D b = viewPoint(x1, y1);
            SetViewWindow(a.x, a.y, 0.0, b.x, b.y, 0.0);
            RedrawStatic(*this);
            break;
        }
        case 5: {
            // Each corner is mirrored at the nearest edge of the window shown:
            // the window grows by as much as the rectangle lies inside it.
            const Pt3D a = viewPoint(x0, y0);
            const Pt3D b = viewPoint(x1, y1);
            const ViewData& v = data_;
            // The first corner has the upper y, the second the lower. With a window of 0 to 10
            // both ways and a rectangle of x 2 to 7, y 8 to 3, the new window is x -2 to 13 and y
            // 12 to -3.
            SetViewWindow(2.0 * v.viewMin.x - a.x, 2.0 * v.viewMax.y - a.y, 0.0, 2.0 * v.viewMax.x - b.x,
                          2.0 * v.viewMin.y - b.y, 0.0);
            RedrawStatic(*this);
            break;
        }
        case 1:
            SetScale(host.ModelStartScale());
            RedrawStatic(*this);
            break;
        default:
            break;
    }
    entlist_SetExtentsStale(1);
}

// ---- fitting and scale -----------------------------------------------------------------

void ViewClass::Fit(int16_t selectedOnly, int16_t redraw) {
    ViewHost& host = view_Host();
    bool found = false;
    const bool perspective = IsPerspective();
    // A perspective view fits twice, first with perspective off; the ring
    // receives the window the user saw once, not the one between the passes.
    const ViewWindow shown = CurrentWindow();
    for (int pass = 0; pass < (perspective ? 2 : 1); ++pass) {
        // The first pass runs with perspective off, and the second, run only for a perspective
        // view, turns it back on.
        SetPerspective(pass == 1 ? 1 : 0);
        entlist_SetExtentsStale(1);
        Pt3D min;
        Pt3D max;
        {
            // The box is wanted in this view's space.
            ModelViewScope scope(this);
            entlist_GetExtents(selectedOnly != 0 ? EXTENTS_MARKED_VIEW : EXTENTS_VIEW, &min.x, &min.y, &min.z,
                               &max.x, &max.y, &max.z, 0);
        }
        Pt3D sheetMin;
        Pt3D sheetMax;
        if (host.SheetBox(&sheetMin, &sheetMax)) {
            // Both sheet corners are compared on both sides, so they may come in either order.
            min.x = std::min({min.x, sheetMin.x, sheetMax.x});
            min.y = std::min({min.y, sheetMin.y, sheetMax.y});
            max.x = std::max({max.x, sheetMin.x, sheetMax.x});
            max.y = std::max({max.y, sheetMin.y, sheetMax.y});
        }
        // Skips the pass but not the loop: the second pass must still run to restore perspective.
        if (!Usable(min, max))
            continue;
        const Pt3D size = max - min;
        // A margin of 5 percent on each side: a width of 100 becomes 110.
        const double corners[6] = {min.x - 0.05 * size.x, min.y - 0.05 * size.y, min.z - 0.05 * size.z,
                                   max.x + 0.05 * size.x, max.y + 0.05 * size.y, max.z + 0.05 * size.z};
        // Only the first pass that really shows a window passes the old one on, so a failed first
        // pass leaves that to the second.
        if (ShowWindow(corners, found ? nullptr : &shown))
            found = true;
    }
    // Without redraw, a view with nothing to fit keeps its window; the fallback to the start scale
    // below applies only with redraw.
    if (redraw == 0)
        return;
    if (!found)
        SetScale(host.ModelStartScale());
    entlist_SetExtentsStale(1);
    host.DrawStatusArea();
    if (CurrentDrawWindow() != -1)
        host.SetPort(CurrentDrawWindow());
    RedrawStatic(*this);
}

void ViewClass::SetScale(double scale) {
    // k is view units per pixel. Scale 1 on 720 pixels gives a window 10 units wide; a scale of
    // practically zero falls back to one unit per pixel.
    const double k = std::fabs(scale) > 1e-6 ? 1.0 / scale / 72.0 : 1.0;
    Pt3D origin(0, 0, 0);
    // The window is centred on the world origin as this camera sees it, not on the centre shown
    // before.
    WorldToViewPoints(1, &origin);
    const WindowGeometry g = Geometry(data_);
    SetViewWindow(origin.x - g.sw * k / 2.0, origin.y - g.sh * k / 2.0, 0.0, origin.x + g.sw * k / 2.0,
                  origin.y + g.sh * k / 2.0, 0.0);
    entlist_SetExtentsStale(1);
}

double ViewClass::GetZoomPercent() const {
    const WindowGeometry g = Geometry(data_);
    // A screen without width would mean dividing by zero, so it answers 0. Otherwise 720 pixels at
    // 72 per inch showing 10 units give 100 percent, and showing 5 units 200.
    if (g.sw < 1e-6)
        return 0.0;
    return 100.0 / (view_Host().ScreenPixelsPerInch() * g.w / g.sw);
}

// ---- the old-view ring ----------------------------------------------------------------

void ViewClass::PreviousView(int16_t redraw) {
    ViewData& v = data_;
    const uint8_t start = v.ringIndex;
    // Steps back one slot and wraps from 0 to the last one.
    uint8_t i = start == 0 ? VIEW_RING_SIZE - 1 : start - 1;
    v.ringIndex = i;
    // Taken before SetViewWindow replaces the window; it goes into the ring at the end.
    const double saved[6] = {v.viewMin.x, v.viewMin.y, v.viewMin.z, v.viewMax.x, v.viewMax.y, v.viewMax.z};
    // Refused (a screen too small to show anything): the ring stays as it was.
    if (!SetViewWindow(v.ring[0][i], v.ring[1][i], v.ring[2][i], v.ring[3][i], v.ring[4][i], v.ring[5][i])) {
        v.ringIndex = start;
        return;
    }
    // The index is worked out again from its value after SetViewWindow, not from the slot read
    // above, and the window just left is written there.
    i = v.ringIndex == 0 ? VIEW_RING_SIZE - 1 : v.ringIndex - 1;
    v.ringIndex = i;
    if (redraw != 0)
        RedrawStatic(*this);
    for (int c = 0; c < 6; ++c)
        v.ring[static_cast<std::size_t>(c)][i] = saved[c];
    entlist_SetExtentsStale(1);
}

// ---- scrolling ---------------------------------------------------------------------------

double ViewClass::Scroll(int16_t vertical, double value) {
    // Converting NaN or a value too large for int is undefined, so such values become code 0 and
    // are treated as a position below.
    const int code = std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int>(value) : 0;
    double step = 0.0;
    switch (code) {
        case 200:
            step = 0.1;
            break;
        case -200:
            step = -0.1;
            break;
        case 202:
            step = 0.02;
            break;
        case -202:
            step = -0.02;
            break;
        default:
            if (code >= 1000)
                return (value - 1000.0) / 100.0;  // the thumb is being dragged
            break;
    }
    ViewData& v = data_;
    const double w = v.viewMax.x - v.viewMin.x;
    const double h = v.viewMax.y - v.viewMin.y;
    double x0 = v.viewMin.x, x1 = v.viewMax.x, y0 = v.viewMin.y, y1 = v.viewMax.y;
    double answer = code;
    if (step != 0.0) {
        if (vertical != 0) {
            // A positive step moves the window up or to the left. Code 200 on a window 10 wide
            // shifts it by 1 and is answered as 200.
            y0 += step * h;
            y1 += step * h;
        } else {
            x0 -= step * w;
            x1 -= step * w;
        }
    } else {
        // The value is now a position from 0 to 1; NaN counts as 0 and larger numbers as 1.
        const double f = std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0);
        answer = f;
        Pt3D min;
        Pt3D max;
        view_GetModelExtentsXY(&min, &max);
        const double mw = max.x - min.x;
        const double mh = max.y - min.y;
        if (vertical != 0) {
            // The flip makes a growing f move the window down, whether it is smaller or larger
            // than the model. With height 20 on a model from 0 to 100, f = 0 gives y0 = 80, the
            // top, and f = 1 gives 0.
            const double t = h < mh ? 1.0 - f : f;
            y0 = min.y - (h - mh) * t;
            y1 = y0 + h;
        } else {
            // Here a growing f moves the window right: width 20 on a model from 0 to 100 gives x0
            // = 20 at f = 0.25 and 80 at f = 1.
            const double t = w > mw ? 1.0 - f : f;
            x0 = min.x - (w - mw) * t;
            x1 = x0 + w;
        }
    }
    SetViewWindow(x0, y0, 0.0, x1, y1, 0.0);
    ViewHost& host = view_Host();
    if (CurrentDrawWindow() != -1)
        host.SetPort(CurrentDrawWindow());
    RedrawStatic(*this);
    view_UpdateScrollBars();
    entlist_SetExtentsStale(1);
    return answer;
}

// ---- view angle and perspective ---------------------------------------------------------

void ViewClass::SetViewAngle(double radians) {
    // e is half the side of a square window around the present centre: 90 degrees at distance 100
    // gives e = 100, a window 200 wide. The angle has to stay below pi, where the tangent grows
    // without limit.
    const double e = std::tan(radians / 2.0) * Pt3D_Distance(data_.reference, data_.eye);
    const WindowGeometry g = Geometry(data_);
    SetViewWindow(g.cx - e, g.cy - e, 0.0, g.cx + e, g.cy + e, 0.0);
}

double ViewClass::GetViewAngle(int16_t smaller) {
    const double d = IsPerspective() ? GetPerspectiveDistance() : Pt3D_Distance(data_.eye, data_.reference);
    const WindowGeometry g = Geometry(data_);
    const double horizontal = 2.0 * std::atan(g.w / 2.0 / d);
    const double vertical = 2.0 * std::atan(g.h / 2.0 / d);
    // With smaller set this is the lesser of the two angles, otherwise the vertical one.
    return smaller != 0 && horizontal < vertical ? horizontal : vertical;
}

void view_SetScreenRect(int16_t left, int16_t right, int16_t top, int16_t bottom) {
    if (gWindowView == nullptr)
        return;
    ViewData& v = gWindowView->Data();
    v.sMinX = left;
    v.sMaxX = right;
    v.sMinY = top;
    v.sMaxY = bottom;
    // The same window is set again so that it is fitted to the new screen rectangle, which must
    // already be stored.
    gWindowView->SetViewWindow(v.viewMin.x, v.viewMin.y, 0.0, v.viewMax.x, v.viewMax.y, 0.0);
}

int16_t view_SetCurrentPerspective(int16_t on) {
    if (gCurView == nullptr)
        return 1;
    gCurView->SetPerspective(on);
    // Extents are refreshed both before the window is set again and after it. The answer is 1 even
    // when there is no current view.
    entlist_RefreshExtents(1);
    if (globals != nullptr && globals->ModelBoxValid == 0)
        view_RefreshWorldExtents();
    const ViewData& v = gCurView->Data();
    gCurView->SetViewWindow(v.viewMin.x, v.viewMin.y, 0.0, v.viewMax.x, v.viewMax.y, 0.0);
    entlist_RefreshExtents(1);
    return 1;
}
