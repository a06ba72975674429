// View decorations: corner triad, world axes, sun compass and sheet outline
// (see decorations.h).
#include "modeling/display/redraw/decorations.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/shaded.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"

namespace {

// Palette colours of the arms and of the compass's quarters.
constexpr int16_t kColorZ = 4;
constexpr int16_t kColorX = 2;
constexpr int16_t kColorY = 3;
constexpr int16_t kColorBlack = 0;
constexpr int16_t kColorMarker = 6;
constexpr int16_t kLetterSize = 10;
// Greys of the printer pages and of the sheet and paper.
const Color8 kPageGrey(200, 200, 200);
const Color8 kSheetGrey(100, 100, 100);

bool OutputPass() {
    return globals != nullptr && globals->Printing != 0;
}

bool InFrame() {
    return globals != nullptr && globals->InGLFrame != 0;
}

// The clip planes that were on when a decoration began, switched off while
// it draws (decorations are never clipped) and on again at its end.
class ClipPlanesOff {
  public:
    // Outside an OpenGL frame nothing is queried and on_ stays all false, which makes the
    // destructor do nothing.
    ClipPlanesOff() {
        if (!InFrame() || !gl_IsOn())
            return;
        for (int i = 0; i < 6; ++i) {
            // Only planes found enabled are remembered, so a plane that was already off is not
            // switched on at the end.
            on_[static_cast<size_t>(i)] = gl_IsClipPlaneEnabled(i);
            if (on_[static_cast<size_t>(i)])
                gl_DisableClipPlane(i);
        }
    }
    ~ClipPlanesOff() {
        for (int i = 0; i < 6; ++i)
            if (on_[static_cast<size_t>(i)])
                gl_EnableClipPlane(i);
    }
    ClipPlanesOff(const ClipPlanesOff&) = delete;
    ClipPlanesOff& operator=(const ClipPlanesOff&) = delete;

  private:
    std::array<bool, 6> on_{};
};

Pt3D ScreenWorld(const ViewClass& view, double sx, double sy) {
    Pt3D p;
    view.ScreenToWorldD(sx, sy, &p.x, &p.y, &p.z);
    return p;
}

// A pixel polyline relative to the anchor, drawn as world points of the view plane.
void DrawGlyph(const ViewClass& view, int16_t a, int16_t b,
               std::initializer_list<std::array<int, 2>> pixels) {
    const ViewData& d = view.Data();
    // Only the anchor is tested against the screen rectangle, so a letter anchored just inside the
    // edge may still reach past it.
    if (a < d.sMinX || a > d.sMaxX || b < d.sMinY || b > d.sMaxY)
        return;
    Pt3D points[8];
    int n = 0;
    for (const auto& p : pixels) {
        // Points past the eighth are dropped to stay inside the fixed array. The longest letter,
        // E, uses seven, so a new glyph with more than eight has to be split into several strokes.
        if (n == 8)
            break;
        points[n++] = view.ScreenToWorld(p[0], p[1]);
    }
    draw_PolyLine3D(n, points, nullptr, 2);
}

void DrawSegment(const Pt3D& a, const Pt3D& b) {
    const Pt3D points[2] = {a, b};
    draw_PolyLine3D(2, points, nullptr, 2);
}

void SelectLetterFont() {
    win2d_SetFont(redraw_Services().StatusFontIndex(), kLetterSize, 0);
}

// A view-plane rectangle as a closed polyline of world points.
void DrawViewRectangle(const ViewClass& view, double x0, double y0, double x1, double y1) {
    // The first corner is given again as the fifth point, because the polyline is not closed by
    // itself.
    const Pt3D points[5] = {view.ViewToWorld(Pt3D(x0, y0, 0)), view.ViewToWorld(Pt3D(x1, y0, 0)),
                            view.ViewToWorld(Pt3D(x1, y1, 0)), view.ViewToWorld(Pt3D(x0, y1, 0)),
                            view.ViewToWorld(Pt3D(x0, y0, 0))};
    draw_PolyLine3D(5, points, nullptr, 2);
}

}  // namespace

// ---- letters ----

void view_DrawLetterX(const ViewClass& view, int16_t a, int16_t b) {
    DrawGlyph(view, a, b, {{a + 1, b}, {a + 5, b - 6}});
    DrawGlyph(view, a, b, {{a + 5, b}, {a + 1, b - 6}});
}

void view_DrawLetterY(const ViewClass& view, int16_t a, int16_t b) {
    // The tail of this letter goes two pixels below the anchor, while the other letters stand on
    // it.
    DrawGlyph(view, a, b, {{a + 1, b - 2}, {a + 1, b - 6}});
    DrawGlyph(view, a, b, {{a + 4, b - 2}, {a + 4, b - 6}});
    DrawGlyph(view, a, b, {{a + 2, b - 1}, {a + 4, b - 1}});
    DrawGlyph(view, a, b, {{a + 2, b}, {a + 2, b + 2}});
    DrawGlyph(view, a, b, {{a, b + 2}, {a + 2, b + 2}});
}

void view_DrawLetterZ(const ViewClass& view, int16_t a, int16_t b) {
    DrawGlyph(view, a, b, {{a + 5, b}, {a + 1, b}, {a + 5, b - 5}, {a + 1, b - 5}});
}

void view_DrawLetterN(const ViewClass& view, int16_t a, int16_t b) {
    DrawGlyph(view, a, b, {{a + 9, b - 10}, {a + 9, b}, {a + 1, b - 10}, {a + 1, b}});
}

void view_DrawLetterE(const ViewClass& view, int16_t a, int16_t b) {
    // The middle bar is traced out and back, which keeps the letter a single polyline of seven
    // points.
    DrawGlyph(view, a, b,
              {{a + 9, b - 10},
               {a + 1, b - 10},
               {a + 1, b - 5},
               {a + 9, b - 5},
               {a + 1, b - 5},
               {a + 1, b},
               {a + 9, b}});
}

void view_DrawLetterS(const ViewClass& view, int16_t a, int16_t b) {
    // The two bends sit 7.5 and 2.5 pixels above the anchor, truncated towards zero.
    const int t1 = static_cast<int>(b - 7.5);
    // For an anchor at b = 70 the bends fall on rows 62 (from 62.5) and 67 (from 67.5).
    const int t2 = static_cast<int>(b - 2.5);
    DrawGlyph(view, a, b, {{a + 9, t1}, {a + 5, b - 10}, {a + 1, t1}, {a + 9, t2}, {a + 5, b}, {a + 1, t2}});
}

void view_DrawLetterW(const ViewClass& view, int16_t a, int16_t b) {
    DrawGlyph(view, a, b, {{a + 9, b - 10}, {a + 7, b}, {a + 5, b - 10}, {a + 3, b}, {a + 1, b - 10}});
}

// ---- corner triad ----

double view_TriadGeometry(const ViewClass& view, int16_t x, int16_t y, Pt3D out[4]) {
    // The defaults are put in before anything is measured, because x also sets the arm length
    // below.
    if (x == -1)
        x = DECOR_ANCHOR_X;
    if (y == -1)
        y = DECOR_TRIAD_ANCHOR_Y;
    const Pt3D o = ScreenWorld(view, x, y);
    // The length is measured on screen and used in the world, so the triad keeps its size when the
    // view is zoomed. The default x of 45 gives the world distance covered by 40 pixels. An x of 5
    // gives arms of no length.
    const double length = (ScreenWorld(view, 0, 0) - ScreenWorld(view, x - 5, 0)).Length();
    out[0] = o;
    // The arms follow the world axes, not the screen, so they turn with the view and look shorter
    // as they point towards the eye.
    out[1] = o + Pt3D(length, 0, 0);
    out[2] = o + Pt3D(0, length, 0);
    out[3] = o + Pt3D(0, 0, length);
    return length;
}

void view_DrawCornerTriad(ViewClass* view, int16_t mode, int16_t x, int16_t y) {
    if (view == nullptr || OutputPass())
        return;
    RedrawServices& s = redraw_Services();
    const bool frame = InFrame();
    ClipPlanesOff clipOff;
    Pt3D arm[4];
    const double length = view_TriadGeometry(*view, x, y, arm);
    const Color8 background = prefs_Port().GetBackgroundColor();
    // When erasing, this one colour has to last through the arms, the letters and the triangle, so
    // the palette and foreground colours further down are set only in mode 1.
    if (mode != 1)
        win2d_SetColor(background);
    if (frame) {
        gl_SetLineWidth(1);
        // With the depth test off the triad shows over model geometry that lies nearer to the eye.
        // It is switched on again at the end.
        gl_DepthTest(0);
    } else {
        win2d_SetPenStyle(1, 1, 1);
    }
    SelectLetterFont();
    struct Arm {
        int end;
        int16_t color;
        void (*letter)(const ViewClass&, int16_t, int16_t);
    };
    // The end numbers index the array filled by view_TriadGeometry, where 0 is the origin and 1, 2
    // and 3 are the X, Y and Z ends.
    for (const Arm& a : {Arm{3, kColorZ, view_DrawLetterZ}, Arm{1, kColorX, view_DrawLetterX},
                         Arm{2, kColorY, view_DrawLetterY}}) {
        int16_t sx = 0, sy = 0;
        view->PointToScreen(arm[a.end], &sx, &sy);
        if (mode == 1)
            win2d_SetPaletteColor(a.color);
        a.letter(*view, sx, sy);
        DrawSegment(arm[0], arm[a.end]);
    }
    // The work plane's orientation: a triangle along its X and Y axes.
    const Pt3D planeX = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
    const Pt3D planeY = ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
    Pt3D p, q;
    // The sides differ, three quarters of an arm along X and half an arm along Y, so the two plane
    // axes can be told apart. Arms of length 40 give sides of 30 and 20.
    Pt3D_WithLength(&p, planeX, 0.75 * length);
    Pt3D_WithLength(&q, planeY, 0.5 * length);
    if (mode == 1)
        win2d_SetColor(s.ForegroundColor());
    const Pt3D triangle[4] = {arm[0], arm[0] + p, arm[0] + q, arm[0]};
    draw_PolyLine3D(4, triangle, nullptr, 2);
    // The marker stays at its box whatever the anchor. Erasing paints it in
    // the background colour, so that an erased triad leaves nothing behind.
    const uint8_t pass = gRenderOptions != nullptr ? gRenderOptions->passMode : RENDER_WIREFRAME;
    // In pass modes 1 and 12 this marker is replaced by the other ellipse call below, which is
    // made only outside a frame. Inside a frame those modes show no marker.
    if (pass != 1 && pass != 12) {
        if (mode == 1)
            win2d_SetPaletteColor(kColorMarker);
        else
            win2d_SetColor(background);
        win2d_DrawEllipse(2, DECOR_MARKER_LEFT, DECOR_MARKER_TOP, DECOR_MARKER_RIGHT, DECOR_MARKER_BOTTOM, 0);
        win2d_SetPaletteColor(kColorBlack);
    } else if (!frame) {
        win2d_SetColor(mode == 1 ? s.ForegroundColor() : background);
        win2d_DrawEllipse(5, DECOR_MARKER_LEFT, DECOR_MARKER_TOP, DECOR_MARKER_RIGHT, DECOR_MARKER_BOTTOM, 0);
    }
    if (frame)
        gl_DepthTest(1);
}

// ---- world axes ----

double view_AxisLength() {
    if (gCurView == nullptr)
        return 0.0;
    const ViewData& d = gCurView->Data();
    // The smaller side decides, so the axes fit windows of any shape: a window of 100 by 60 gives
    // arms of 12.
    return 0.2 * std::min(d.viewMax.x - d.viewMin.x, d.viewMax.y - d.viewMin.y);
}

void view_DrawWorldAxes(ViewClass* view, int16_t mode) {
    if (view == nullptr || OutputPass())
        return;
    RedrawServices& s = redraw_Services();
    ClipPlanesOff clipOff;
    // The axes are drawn like curves on top of the shaded picture.
    bool keptDepthCurves = false;
    if (gRenderOptions != nullptr) {
        // The option is shared by all drawing, so the old value is kept and put back at the end. A
        // return added between the two would leave it changed.
        keptDepthCurves = gRenderOptions->depthBufferedCurves;
        gRenderOptions->depthBufferedCurves = true;
    }
    gl_EdgeOffset(0, RENDER_GOURAUD);
    win2d_SetColor(mode == 1 ? s.ForegroundColor() : prefs_Port().GetBackgroundColor());
    win2d_SetPenStyle(1, 1, 1);
    SelectLetterFont();
    const double length = view_AxisLength();
    const Pt3D origin(0, 0, 0);
    struct Arm {
        Pt3D end;
        int16_t color;
        void (*letter)(const ViewClass&, int16_t, int16_t);
    };
    for (const Arm& a : {Arm{Pt3D(0, 0, length), kColorZ, view_DrawLetterZ},
                         Arm{Pt3D(length, 0, 0), kColorX, view_DrawLetterX},
                         Arm{Pt3D(0, length, 0), kColorY, view_DrawLetterY}}) {
        int16_t sx = 0, sy = 0;
        view->PointToScreen(a.end, &sx, &sy);
        if (mode == 1)
            win2d_SetPaletteColor(a.color);
        a.letter(*view, sx, sy);
        DrawSegment(origin, a.end);
    }
    // This call ends the offset begun with phase 0 above. Without it, whatever is drawn next would
    // be shifted as well.
    gl_EdgeOffset(1, RENDER_GOURAUD);
    if (gRenderOptions != nullptr)
        gRenderOptions->depthBufferedCurves = keptDepthCurves;
}

// ---- sun compass ----

double view_CompassGeometry(const ViewClass& view, int16_t x, int16_t y, const RedrawSun& sun, Pt3D out[10]) {
    if (x == -1)
        x = DECOR_ANCHOR_X;
    // The default is measured up from the bottom of the screen, so it follows the window size: a
    // sMaxY of 800 puts the anchor at 730.
    if (y == -1)
        y = static_cast<int16_t>((gCurView != nullptr ? gCurView->Data().sMaxY : view.Data().sMaxY) -
                                 DECOR_COMPASS_MARGIN_Y);
    const Pt3D o = ScreenWorld(view, x, y);
    // The length is taken as for the triad but with a margin of 10, so the default x of 45 gives
    // the world distance covered by 35 pixels.
    const double length = (ScreenWorld(view, 0, 0) - ScreenWorld(view, x - 10, 0)).Length();
    const Pt3D north = Pt3D_Unit(sun.north);
    // East is the cross product of north and up, and the order matters. North along +Y with up
    // along +Z gives +X, while swapping them would mirror the compass.
    const Pt3D east = Pt3D_Unit(sun.north ^ sun.up);
    const double l = length / 4;
    out[0] = o;
    // Even points from 2 to 8 are the tips, a full arm from the centre. Odd points are the notches
    // between them, a quarter arm along both directions.
    out[1] = o + north * l - east * l;
    out[2] = o + north * length;
    out[3] = o + north * l + east * l;
    out[4] = o + east * length;
    out[5] = o - north * l + east * l;
    out[6] = o - north * length;
    out[7] = o - north * l - east * l;
    out[8] = o - east * length;
    // The first notch is repeated as point 9 because the west quarter, which starts at 6, reads
    // points 7, 8 and 9.
    out[9] = out[1];
    return length;
}

void view_DrawSunIndicator(ViewClass* view, int16_t mode, int16_t x, int16_t y) {
    if (view == nullptr || OutputPass())
        return;
    RedrawServices& s = redraw_Services();
    RedrawSun sun;
    // A model without sun settings leaves here, before any colour, pen or depth state has been
    // touched.
    if (!s.ModelSun(&sun))
        return;
    Pt3D p[10];
    view_CompassGeometry(*view, x, y, sun, p);
    if (mode != 1)
        win2d_SetColor(prefs_Port().GetBackgroundColor());
    const bool frame = InFrame();
    if (frame) {
        gl_SetLineWidth(1);
        gl_DepthTest(0);
    } else {
        win2d_SetPenStyle(1, 1, 1);
    }
    SelectLetterFont();
    const int16_t penMode = globals != nullptr ? globals->DrawMode : 1;
    ViewClass* current = gCurView != nullptr ? gCurView : view;
    struct Quarter {
        int first;
        int16_t color;
        void (*letter)(const ViewClass&, int16_t, int16_t);
    };
    for (const Quarter& q :
         {Quarter{0, 3, view_DrawLetterN}, Quarter{2, kColorBlack, view_DrawLetterE},
          Quarter{4, kColorX, view_DrawLetterS}, Quarter{6, kColorBlack, view_DrawLetterW}}) {
        int16_t xs[4], ys[4];
        // Each quarter is a kite of centre, notch, tip and notch. The east quarter, with first =
        // 2, takes points 0, 3, 4 and 5.
        const Pt3D corners[4] = {p[0], p[q.first + 1], p[q.first + 2], p[q.first + 3]};
        for (int i = 0; i < 4; ++i)
            current->PointToScreen(corners[i], &xs[i], &ys[i]);
        win2d_SetPaletteColor(q.color);
        win2d_FillPolygon(1, 4, xs, ys, penMode);
        // Corner 2 is the tip of the quarter, so the letter is anchored at the end of its arm.
        q.letter(*view, xs[2], ys[2]);
    }
    // The compass leaves the depth test as the frame had it.
    if (frame)
        gl_DepthTest(1);
}

// ---- sheet outline ----

void view_DrawPageOutline(ViewClass* view, int16_t mode) {
    if (view == nullptr || globals == nullptr || OutputPass())
        return;
    const PageSetup* setup = globals->CurrentPageSetup;
    if (setup == nullptr || view->Data().drawingViewFlag != 0)
        return;
    RedrawServices& s = redraw_Services();
    win2d_SetColor(kPageGrey);
    const double ox = setup->origin.x;
    const double oy = setup->origin.y;
    double height = 0.0, width = 0.0;
    // The height comes first in this call and the width second, so swapping the arguments would
    // turn the sheet on its side.
    setup->GetSheetSize(&height, &width, 0.0);
    RedrawPageTiling tiling;
    if (s.PageTiling(*setup, &tiling)) {
        // Pages are laid from the sheet's origin towards larger x and y. With pages 210 wide, the
        // second column starts at ox + 210.
        for (int i = 0; i < tiling.across; ++i)
            for (int j = 0; j < tiling.down; ++j) {
                const double x0 = ox + i * tiling.pageWidth, y0 = oy + j * tiling.pageHeight;
                DrawViewRectangle(*view, x0, y0, x0 + tiling.pageWidth, y0 + tiling.pageHeight);
            }
    }
    // Modes 2 and -2 set no new colour here.
    if (std::abs(mode) != 2)
        win2d_SetColor(kSheetGrey);
    draw_Diamond3D(view->ViewToWorld(Pt3D(ox, oy, 0)), mode);
    DrawViewRectangle(*view, ox, oy, ox + width, oy + height);
    double m[4] = {0, 0, 0, 0};
    if (!s.PrinterMargins(*setup, m))
        return;
    // The outer rectangle is the sheet widened by the margins: m[1] on the low x side, m[2] on low
    // y, m[3] on high x and m[0] on high y. Without known margins it is left out.
    DrawViewRectangle(*view, ox - m[1], oy - m[2], ox + width + m[3], oy + height + m[0]);
}
