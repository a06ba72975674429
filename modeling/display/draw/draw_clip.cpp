// The clipper of the 2D path and the plain 2D polyline.
#include <algorithm>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/draw/draw_clip.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/ports/status_port.h"

namespace {

// The status message of a segment the clipper could not settle.
constexpr uint32_t kUnsettledSegmentText = 555;

// One bit per border, so a point beyond two or three borders carries their sum: left of and above
// the window gives 1 + 8 = 9.
enum : int { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8, kNear = 16, kFar = 32 };

int OutCode(const ClipWindow& w, const Pt3D& p) {
    int code = 0;
    if (p.x > w.max.x)
        code |= kRight;
    else if (!(p.x >= w.min.x))  // a value that does not compare sets the lower bit
        code |= kLeft;
    if (p.y > w.max.y)
        code |= kTop;
    else if (!(p.y >= w.min.y))
        code |= kBottom;
    // Without depth clipping z sets no bit, so the clip loop never reaches its near/far branch.
    if (w.depth) {
        if (p.z > w.max.z)
            code |= kFar;
        else if (!(p.z >= w.min.z))
            code |= kNear;
    }
    return code;
}

}  // namespace

ClipWindow draw_ClipWindowOf(const DrawView& view) {
    ClipWindow w;
    w.min = view.ViewMin();
    w.max = view.ViewMax();
    // The view window's depth runs from the eye (the larger z) to behind the
    // target; the test needs it in order.
    if (w.min.z > w.max.z)
        std::swap(w.min.z, w.max.z);
    w.depth = draw_Services().DepthClip();
    return w;
}

// Cohen-Sutherland clipping: each pass moves one outside end onto a border it lies beyond and
// recomputes that end's code. On a false return the points may already have been moved.
bool draw_ClipSegmentIn(const ClipWindow& w, Pt3D* p, Pt3D* q, bool* changed) {
    *changed = false;
    int c1 = OutCode(w, *p);
    int c2 = OutCode(w, *q);
    for (int moves = 0;; ++moves) {
        if ((c1 | c2) == 0)
            return true;
        // A shared bit puts both ends beyond the same border, so no part can be visible.
        if ((c1 & c2) != 0)
            return false;
        // Tested after accept and reject, so a segment settled by the eighth move still counts.
        // With NaN in x and y of one end and the other inside, the moves alternate between the
        // bottom and left borders and would never finish.
        if (moves == 8) {
            const char* text = IString_GetString(kUnsettledSegmentText);
            status_Port().ui_ShowStatus(1, 0, text != nullptr ? text : "");
            IString_ReleaseString(kUnsettledSegmentText);
            return false;
        }
        const int c = c1 != 0 ? c1 : c2;
        const Pt3D d = *q - *p;
        Pt3D r;
        // The other end is not beyond this border, or the shared-bit test would have returned, so
        // finite ends differ in y and the division holds. With border 10, p.y 20 and q.y 0, t is
        // -10 / -20 = 0.5. Storing the border itself, not a computed y, clears the bit without
        // rounding trouble.
        if (c & (kTop | kBottom)) {
            const double border = (c & kTop) ? w.max.y : w.min.y;
            const double t = (border - p->y) / d.y;
            r.Set(p->x + d.x * t, border, p->z + d.z * t);
        } else if (c & (kRight | kLeft)) {
            const double border = (c & kRight) ? w.max.x : w.min.x;
            const double t = (border - p->x) / d.x;
            r.Set(border, p->y + d.y * t, p->z + d.z * t);
        } else {
            const double border = (c & kFar) ? w.max.z : w.min.z;
            const double t = (border - p->z) / d.z;
            r.Set(p->x + d.x * t, p->y + d.y * t, border);
        }
        if (c == c1) {
            *p = r;
            c1 = OutCode(w, *p);
        } else {
            *q = r;
            c2 = OutCode(w, *q);
        }
        *changed = true;
    }
}

bool draw_ClipSegment(Pt3D* p, Pt3D* q, bool* changed) {
    *changed = false;
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return false;
    return draw_ClipSegmentIn(draw_ClipWindowOf(*view), p, q, changed);
}

int draw_PolyLineWinIn(const DrawView& view, const ClipWindow& w, int n, const Pt3D* points) {
    if (n < 1)
        return n - 1;
    DrawServices& services = draw_Services();
    // The plotter receives the points unclipped, and DrewSomething stays as it was.
    if (services.PlotCapturing()) {
        services.plot_PolyLine(n, points);
        return n - 1;
    }
    Draw2DPort& port = draw_Port();
    int16_t h = 0, v = 0;
    view.ViewToScreen(points[0], &h, &v);
    port.MoveTo(h, v);
    for (int i = 0; i + 1 < n; ++i) {
        Pt3D p = points[i];
        Pt3D q = points[i + 1];
        bool changed = false;
        if (!draw_ClipSegmentIn(w, &p, &q, &changed))
            continue;
        if (globals != nullptr)
            globals->DrewSomething = 1;
        // An unchanged segment starts where the previous one ended, so the pen is already there. A
        // clipped one may start elsewhere and needs its own move.
        if (changed) {
            view.ViewToScreen(p, &h, &v);
            port.MoveTo(h, v);
        }
        view.ViewToScreen(q, &h, &v);
        port.LineTo(h, v);
    }
    return n - 1;
}

int draw_PolyLineWin(int n, const Pt3D* viewPoints) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return 0;
    return draw_PolyLineWinIn(*view, draw_ClipWindowOf(*view), n, viewPoints);
}
