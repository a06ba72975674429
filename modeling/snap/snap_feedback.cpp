// The snap feedback: markers, hint texts and alignment lines drawn with
// self-erasing pens into the current drawing window, and the records of what
// is on screen (see scdata.h and snap_feedback.h).
//
// Every drawing path here records what it drew and every erase repeats the
// record, so drawing and erasing always come in pairs. One-pixel lines are
// drawn without their end pixel (the layer's line-with-end-pixel sets that
// pixel in copy mode, which a second drawing would not undo), and dotted lines
// leave their gaps alone, so a second drawing gives every pixel back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/gl/gl_surface.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_feedback.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winwindow.h"

namespace {

// Pen modes and styles of the 2D layer.
constexpr int16_t kPenCopy = 1;
constexpr int16_t kPenNotXor = 2;
constexpr int16_t kStyleSolid = 1;
constexpr int16_t kStyleDotted = 26;

struct HintEntry {
    SnapKind kind;
    uint32_t hintTextId;
    bool bold;
};

constexpr HintEntry kHints[] = {
    {SNAP_MIDPOINT, 3122, true},        {SNAP_ENDPOINT, 3124, true},
    {SNAP_ON_CURVE, 3129, false},       {SNAP_INTERSECTION, 3121, true},
    {SNAP_ON_FACE, 3130, false},        {SNAP_TRACKED, 3128, true},
    {SNAP_CENTER, 3123, true},          {SNAP_GRID, 3126, true},
    {SNAP_QUADRANT, 3125, true},        {SNAP_TANGENT, 3132, false},
    {SNAP_PERPENDICULAR, 3133, false},  {SNAP_KEY_POINT, 3120, true},
    {SNAP_DIVISION, 3127, true},        {SNAP_ORIGIN, 3119, true},
    {ALIGN_NORMAL, 3142, false},        {ALIGN_TANGENT, 3132, false},
    {ALIGN_PERPENDICULAR, 3133, false},
};

struct AngleEntry {
    double angle;
    uint32_t hintTextId;
};

// Compared exactly, as the alignment code stores these very values.
constexpr AngleEntry kAngles[] = {
    {0, 3134},   {180, 3134}, {30, 3135},  {210, 3135}, {150, 3136}, {330, 3136}, {-30, 3136},
    {45, 3137},  {225, 3137}, {135, 3138}, {315, 3138}, {-45, 3138}, {60, 3139},  {240, 3139},
    {120, 3140}, {300, 3140}, {-60, 3140}, {90, 3141},  {-90, 3141},
};

int16_t CurrentWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

// The OpenGL surface shown over the current drawing window, when it has one
// that shows itself (a surface whose frames go to the window's image stays hidden).
GLSurface* ShownSurface() {
    const int16_t window = CurrentWindow();
    if (window == -1 || !win_IsValidWindow(window))
        return nullptr;
    QWidget* widget = qwin_Widget(win_TableWindow(window));
    GLSurface* gl = widget != nullptr ? gl_SurfaceOf(widget) : nullptr;
    return gl != nullptr && !gl->isHidden() ? gl : nullptr;
}

// Where the feedback of one drawing goes while the object lives: the current
// drawing window made the port, or the XOR overlay of its OpenGL surface when
// that surface shows itself over the window (drawing into the overlay with
// the not-XOR pen in black flips its bits, and the window shows the frame XOR
// the overlay). The background mix is transparent meanwhile, so dotted lines
// leave their gaps; both are given back at the end.
class FeedbackTarget {
  public:
    FeedbackTarget() {
        const int16_t window = CurrentWindow();
        if (window == -1 || !win_IsValidWindow(window))
            return;
        win_ActivateWindow(window, 0);
        if (GLSurface* gl = ShownSurface()) {
            surface_ = gl;
            overlay_ = std::make_unique<Win2dImageDC>(&gl->Overlay());
            guard_ = std::make_unique<win2d_PortGuard>(overlay_.get());
        }
        dc_ = win2d_GetCurrentDC();
        if (dc_ != nullptr) {
            bkMode_ = dc_->bkMode;
            dc_->bkMode = BK_TRANSPARENT;
        }
    }
    ~FeedbackTarget() {
        if (dc_ != nullptr)
            dc_->bkMode = bkMode_;
        guard_.reset();
        if (surface_ != nullptr)
            surface_->update();
    }
    FeedbackTarget(const FeedbackTarget&) = delete;
    FeedbackTarget& operator=(const FeedbackTarget&) = delete;

    bool Ok() const { return dc_ != nullptr; }

  private:
    GLSurface* surface_ = nullptr;
    std::unique_ptr<Win2dDC> overlay_;
    std::unique_ptr<win2d_PortGuard> guard_;
    Win2dDC* dc_ = nullptr;
    int bkMode_ = BK_OPAQUE;
};

bool ToPixel(const Pt3D& point, int16_t* x, int16_t* y) {
    if (gCurView == nullptr)
        return false;
    gCurView->PointToScreen(point, x, y);
    return true;
}

// A one-pixel line without its end pixel.
void Segment(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    win2d_MoveTo(x1, y1);
    win2d_LineTo(x2, y2);
}

void DrawMarker(const Pt3D& point, SnapKind kind) {
    if (kind == SNAP_NONE || gCurView == nullptr)
        return;
    int16_t x = 0, y = 0;
    ToPixel(point, &x, &y);
    const EntRect view = gCurView->ScreenRect();
    if (!(x > view.left && x < view.right && y > view.top && y < view.bottom))
        return;
    win2d_SetPenStyle(kPenNotXor, 1, kStyleSolid);
    if (kind == SNAP_ALIGNMENT) {
        // The diamond through (x, y - 4), (x - 4, y), (x, y + 4), (x + 4, y):
        // each side stops short of the next corner, so every corner is drawn once.
        Segment(x, static_cast<int16_t>(y - 4), static_cast<int16_t>(x - 4), y);
        Segment(static_cast<int16_t>(x - 4), y, x, static_cast<int16_t>(y + 4));
        Segment(x, static_cast<int16_t>(y + 4), static_cast<int16_t>(x + 4), y);
        Segment(static_cast<int16_t>(x + 4), y, x, static_cast<int16_t>(y - 4));
    } else {
        // The two diagonals from (x - 3, y - 3) to (x + 3, y + 3) and from
        // (x - 3, y + 3) to (x + 3, y - 3), end pixels included.
        Segment(static_cast<int16_t>(x - 3), static_cast<int16_t>(y - 3), static_cast<int16_t>(x + 4),
                static_cast<int16_t>(y + 4));
        Segment(static_cast<int16_t>(x - 3), static_cast<int16_t>(y + 3), static_cast<int16_t>(x + 4),
                static_cast<int16_t>(y - 4));
    }
    win2d_SetPenStyle(kPenCopy, 1, kStyleSolid);
}

void DrawHint(const Pt3D& point, SnapKind kind, double angle, int16_t onFace) {
    bool bold = false;
    const std::string text = snap_HintText(kind, angle, &bold);
    if (text.empty() && onFace == 0)
        return;
    int16_t x = 0, y = 0;
    if (!ToPixel(point, &x, &y))
        return;
    const int16_t tx = static_cast<int16_t>(x + 5);
    const int16_t ty = static_cast<int16_t>(y - 5);
    if (text.empty()) {
        win2d_DrawLabel(tx, ty, IString_Text(SNAP_TEXT_ON_FACE).c_str(), 0);
        return;
    }
    win2d_DrawLabel(tx, ty, text.c_str(), bold ? 1 : 0);
    if (onFace != 0)
        win2d_DrawLabel(static_cast<int16_t>(tx + 10 * static_cast<int>(text.size())), ty,
                        IString_Text(SNAP_TEXT_ON_FACE).c_str(), 0);
}

// Clips the segment to the rectangle (Liang-Barsky); false when nothing is inside.
bool Clip(double* x0, double* y0, double* x1, double* y1, double left, double top, double right,
          double bottom) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = *x1 - *x0, dy = *y1 - *y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x0 - left, right - *x0, *y0 - top, bottom - *y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double ax = *x0 + t0 * dx, ay = *y0 + t0 * dy;
    *x1 = *x0 + t1 * dx;
    *y1 = *y0 + t1 * dy;
    *x0 = ax;
    *y0 = ay;
    return true;
}

// The lines of the slots with the diamond and hint of each, then, once, the
// on-curve hint at the snap point while it is not on a face (a hint drawn once
// per line would show only for an odd number of lines, each drawing erasing
// the one before), then the crossing hint.
void DrawLines(SCData& s, int16_t count, const std::array<Pt3D, SNAP_LINE_SLOTS>& bases,
               const std::array<Pt3D, SNAP_LINE_SLOTS>& points,
               const std::array<SnapKind, SNAP_LINE_SLOTS>& kinds,
               const std::array<double, SNAP_LINE_SLOTS>& angles, const SnapInfo& at, bool crossing) {
    const int n = std::clamp<int>(count, 0, SNAP_LINE_SLOTS);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        s.DrawAlignmentLine(bases[k], points[k], 1, kPenNotXor);
        DrawMarker(bases[k], SNAP_ALIGNMENT);
        DrawHint(bases[k], kinds[k], angles[k], 0);
    }
    if (n > 0 && at.onFace == 0)
        DrawHint(at.point, SNAP_ON_CURVE, 0.0, 0);
    if (crossing)
        DrawHint(at.point, SNAP_INTERSECTION, 0.0, 0);
}

}  // namespace

uint32_t snap_HintTextId(SnapKind kind, double angle, bool* bold) {
    if (bold != nullptr)
        *bold = false;
    if (kind == ALIGN_ANGLE) {
        for (const AngleEntry& a : kAngles)
            if (a.angle == angle)
                return a.hintTextId;
        return 0;
    }
    for (const HintEntry& h : kHints) {
        if (h.kind == kind) {
            if (bold != nullptr)
                *bold = h.bold;
            return h.hintTextId;
        }
    }
    return 0;
}

std::string snap_HintText(SnapKind kind, double angle, bool* bold) {
    const uint32_t id = snap_HintTextId(kind, angle, bold);
    if (id != 0)
        return IString_Text(id);
    if (kind != ALIGN_ANGLE)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "align %*.*lf", 3, 0, angle);
    return text;
}

bool snap_FeedbackPersists() {
    return ShownSurface() != nullptr;
}

int16_t snap_LineStyle(double ux, double uy) {
    if (ux == 0.0)
        return 1000;
    if (uy == 0.0)
        return 1001;
    return std::fabs(ux) > std::fabs(uy) ? 1002 : 1003;
}

void SCData::DrawAlignmentLine(const Pt3D& a, const Pt3D& b, int16_t extend, int16_t penMode) {
    if (gCurView == nullptr)
        return;
    Pt3D ends[2] = {a, b};
    gCurView->WorldToViewPoints(2, ends);
    double ux = ends[1].x - ends[0].x, uy = ends[1].y - ends[0].y;
    const double length = std::hypot(ux, uy);
    if (length < 1e-6)
        return;
    ux /= length;
    uy /= length;
    if (extend != 0) {
        const ViewData& v = gCurView->Data();
        const double e = std::max(v.viewMax.x - v.viewMin.x, v.viewMax.y - v.viewMin.y);
        ends[0].x -= ux * e;
        ends[0].y -= uy * e;
        ends[1].x += ux * e;
        ends[1].y += uy * e;
    }
    win2d_SetPenStyle(penMode, 1, snap_LineStyle(ux, uy));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    gCurView->ViewToScreenD(ends[0].x, ends[0].y, ends[0].z, &x0, &y0);
    gCurView->ViewToScreenD(ends[1].x, ends[1].y, ends[1].z, &x1, &y1);
    // Only the part over the view's pixels is drawn: an extended line reaches
    // far past the window on both sides.
    const EntRect r = gCurView->ScreenRect();
    if (!Clip(&x0, &y0, &x1, &y1, r.left - 1.0, r.top - 1.0, r.right + 1.0, r.bottom + 1.0))
        return;
    Segment(static_cast<int16_t>(std::lround(x0)), static_cast<int16_t>(std::lround(y0)),
            static_cast<int16_t>(std::lround(x1)), static_cast<int16_t>(std::lround(y1)));
}

void SCData::DrawHintAt(const Pt3D& point, SnapKind kind) {
    FeedbackTarget target;
    if (!target.Ok())
        return;
    DrawHint(point, kind, 0.0, 0);
}

void SCData::DrawAcquiredMarker(const Pt3D& point) {
    FeedbackTarget target;
    if (!target.Ok())
        return;
    win2d_SetPaletteColor(0);
    DrawMarker(point, SNAP_ACQUIRED);
}

void SCData::DrawAcquiredMarkers() {
    if (acquiredCount <= 0)
        return;
    FeedbackTarget target;
    if (!target.Ok())
        return;
    win2d_SetPaletteColor(0);
    const int n = std::min<int>(acquiredCount, SNAP_ACQUIRED_SLOTS);
    for (int i = 0; i < n; ++i)
        DrawMarker(acquiredPoints[static_cast<std::size_t>(i)], SNAP_ACQUIRED);
}

void SCData::EraseOrDrawFeedback(int16_t mode) {
    FeedbackTarget target;
    if (!target.Ok())
        return;
    win2d_SetPaletteColor(0);
    if (mode == 0) {
        if (drawnSnap.screenX != -1) {
            if (drawMarkers != 0)
                DrawMarker(drawnSnap.point, drawnSnap.kind);
            DrawHint(drawnSnap.point, drawnSnap.kind, 0.0, drawnSnap.onFace);
        }
        if (drawnLineCount != 0) {
            win2d_SetPenStyle(kPenNotXor, 1, kStyleDotted);
            DrawLines(*this, drawnLineCount, drawnLineBase, drawnLinePoint, drawnLineKind, drawnLineAngle,
                      drawnSnap, crossingHintShown != 0);
            crossingHintShown = 0;
            drawnLineCount = 0;
            win2d_SetPenStyle(kPenCopy, 1, kStyleSolid);
        }
        drawnSnap.screenX = -1;
        return;
    }
    if (snap.screenX != -1) {
        if (drawMarkers != 0)
            DrawMarker(snap.point, snap.kind);
        DrawHint(snap.point, snap.kind, 0.0, snap.onFace);
    }
    if (lineCount != 0) {
        win2d_SetPenStyle(mode == 10 ? kPenCopy : kPenNotXor, 1, kStyleDotted);
        const int n = std::clamp<int>(lineCount, 0, SNAP_LINE_SLOTS);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            drawnLineBase[k] = lineBase[k];
            drawnLinePoint[k] = linePoint[k];
            drawnLineKind[k] = lineKind[k];
            drawnLineAngle[k] = lineAngle[k];
        }
        const bool crossing = lineCrossing != 0 || crossingHintShown != 0;
        DrawLines(*this, lineCount, lineBase, linePoint, lineKind, lineAngle, snap, crossing);
        if (crossing) {
            crossingHintShown = 1;
            lineCrossing = 0;
        }
        drawnLineCount = lineCount;
        win2d_SetPenStyle(kPenCopy, 1, kStyleSolid);
    }
    drawnSnap = snap;
}
