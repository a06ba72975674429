// Arrowhead styles: names, point sets, drawing on both paths, export polygons.
#include "modeling/display/draw/arrowheads.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/gl/drawview.h"

namespace {

// The code turns a line's tip, the point behind it and a plane normal into arrowhead geometry,
// then draws or exports it. draw_ArrowheadPoints is the shared source of shapes: draw_Arrowhead
// strokes or fills its points, and draw_ArrowPolygon hands them to the exports. Circles have no
// point set and go through their own helper. Drawing needs a current view, and the InGLFrame flag
// in globals decides whether fills go to the 2D port. The table below is indexed by style code, so
// its order must match the ArrowStyle values 1 to 8; slot 0 is a null placeholder.
const char* const kNames[] = {nullptr,       "Filled Chevron", "Filled Triangle", "Frame Chevron", "{none}",
                              "Slash Right", "Slash Left",     "Filled Circle",   "Frame Circle"};

struct HeadFrame {
    Pt3D u, n, B;
};

// With T (10,0,0), S at the origin, N (0,0,1) and L 4, u is (1,0,0), n is (0,1,0) and B is
// (6,0,0). A normal parallel to the line makes the cross product zero, so the head loses its
// width.
HeadFrame Frame(const Pt3D& T, const Pt3D& S, const Pt3D& N, double L) {
    HeadFrame f;
    f.u = T - S;
    f.u.Normalize();
    f.n = N ^ f.u;
    f.n.Normalize();
    f.B = T - f.u * L;
    return f;
}

// The comparisons are strict, so a point on the border of the rectangle counts as outside.
bool StrictlyInside(const DrawView& view, int16_t h, int16_t v) {
    const DrawScreenRect r = view.ScreenRect();
    return r.minX < h && h < r.maxX && r.minY < v && v < r.maxY;
}

void Project(const DrawView& view, const Pt3D* points, int count, int16_t* h, int16_t* v) {
    for (int i = 0; i < count; ++i)
        view.WorldToScreen(points[i], &h[i], &v[i]);
}

void Outline(const Pt3D* points, int count) {
    draw_PolyLine3D(count, points, nullptr, 2);
}

// The buffers hold six points, the most that draw_ArrowheadPoints produces, so count must not
// exceed 6. The mode may arrive negative; the fill takes its magnitude.
void FillScreen(const DrawView& view, const Pt3D* points, int count, int16_t mode) {
    int16_t h[6], v[6];
    Project(view, points, count, h, v);
    draw_Port().FillPolygon(1, count, h, v, std::abs(mode));
}

void Circle(const DrawView& view, const Pt3D& T, double L, int style, int16_t mode) {
    int16_t h = 0, v = 0;
    view.WorldToScreen(T, &h, &v);
    if (!StrictlyInside(view, h, v))
        return;
    // The pixel radius is half the horizontal distance between the projections of (L,L,L) and the
    // origin: columns 120 and 100 give r = 10. It therefore follows the current view as well as L.
    int16_t h1 = 0, v1 = 0, h0 = 0, v0 = 0;
    view.WorldToScreen(Pt3D(L, L, L), &h1, &v1);
    view.WorldToScreen(Pt3D(0, 0, 0), &h0, &v0);
    const int r = std::abs(h1 - h0) / 2;
    int kind = 5;
    if (style == ARROW_FILLED_CIRCLE)
        kind = mode == 2 ? 3 : 2;
    draw_Port().DrawEllipse(kind, static_cast<int16_t>(h - r), static_cast<int16_t>(v - r),
                            static_cast<int16_t>(h + r), static_cast<int16_t>(v + r));
}

}  // namespace

int draw_ArrowheadPoints(int style, const Pt3D& T, const Pt3D& S, const Pt3D& N, double L, double W,
                         Pt3D out[6]) {
    const HeadFrame f = Frame(T, S, N, L);
    const Pt3D halfW = f.n * (W / 2.0);
    switch (style) {
        case ARROW_FILLED_CHEVRON:
        case ARROW_FRAME_CHEVRON:
            // The notch lies on the axis 0.8·L behind the tip, ahead of the base corners. With L
            // 10, W 4, the tip at (10,0,0) and u along x, the corners are (0,-2,0) and (0,2,0) and
            // the notch is (2,0,0). Repeating T closes the outline.
            out[0] = T;
            out[1] = f.B - halfW;
            out[2] = T - f.u * (0.8 * L);
            out[3] = f.B + halfW;
            out[4] = T;
            return 5;
        case ARROW_FILLED_TRIANGLE:
        case ARROW_OPEN_TRIANGLE:
            // S comes first so the shaft leads into the head; callers wanting just the closed
            // triangle start at out + 1.
            out[0] = S;
            out[1] = T;
            out[2] = f.B + halfW;
            out[3] = f.B - halfW;
            out[4] = T;
            return 5;
        case ARROW_SLASH_RIGHT:
        case ARROW_SLASH_LEFT: {
            // The sign picks which way the slash leans. With T at the origin, u along x, n along y
            // and L 4, the right slash runs from (-2,2) to (2,-2). The second end is P mirrored
            // through T, which keeps the slash centred on the tip.
            const double along = style == ARROW_SLASH_RIGHT ? -L / 2.0 : L / 2.0;
            const Pt3D P = T + f.u * along + f.n * (L / 2.0);
            out[0] = P;
            out[1] = T * 2.0 - P;
            out[2] = T;
            out[3] = T;
            return 4;
        }
        case ARROW_FILLED_REVERSE:
        case ARROW_FRAME_REVERSE:
            // Here the base sits at T and the apex lies L behind it. The base is L wide; W plays
            // no part.
            out[0] = T - f.n * (L / 2.0);
            out[1] = T - f.u * L;
            out[2] = T + f.n * (L / 2.0);
            out[3] = T - f.n * (L / 2.0);
            return 4;
        case ARROW_CROSS: {
            const Pt3D a = f.n * (L / 2.0);
            const Pt3D b = f.u * (L / 2.0);
            // The order lets one continuous stroke draw both diagonals, passing through T between
            // them.
            out[0] = T;
            out[1] = T + a + b;
            out[2] = T - a - b;
            out[3] = T;
            out[4] = T + a - b;
            out[5] = T - a + b;
            return 6;
        }
        default:
            return 0;
    }
}

void draw_Arrowhead(const Pt3D& T, const Pt3D& S, const Pt3D& N, double L, double W, int16_t style,
                    int16_t mode) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    // Without globals the 2D path is assumed.
    const bool gdi = globals == nullptr || globals->InGLFrame == 0;
    Pt3D p[6];
    const int count = draw_ArrowheadPoints(style, T, S, N, L, W, p);
    switch (style) {
        case ARROW_FILLED_CHEVRON:
            // Globals are required because DrewSomething is how the outline reports back; without
            // them the chevron is only outlined.
            if (gdi && globals != nullptr) {
                // Filled only when its outline showed: the fill is not clipped.
                globals->DrewSomething = 0;
                // The flag was cleared just before, so a value left by earlier drawing cannot
                // trigger the fill.
                Outline(p, count);
                if (globals->DrewSomething)
                    FillScreen(*view, p, count, mode);
            } else {
                Outline(p, count);
            }
            break;
        case ARROW_FILLED_TRIANGLE:
            if (gdi)
                FillScreen(*view, p + 1, 4, mode);
            else
                Outline(p + 1, 4);
            break;
        case ARROW_OPEN_TRIANGLE:
            Outline(p + 1, 4);
            break;
        case ARROW_FRAME_CHEVRON:
            Outline(p, count);
            break;
        case ARROW_SLASH_RIGHT:
        case ARROW_SLASH_LEFT:
            // The four points are two separate pairs: the slash itself, then T to T, a zero-length
            // stroke at the tip.
            Outline(p, 2);
            Outline(p + 2, 2);
            break;
        case ARROW_FILLED_CIRCLE:
        case ARROW_FRAME_CIRCLE:
            Circle(*view, T, L, style, mode);
            break;
        case ARROW_FILLED_REVERSE:
            if (gdi) {
                int16_t h[4], v[4];
                Project(*view, p, 4, h, v);
                Draw2DPort& port = draw_Port();
                port.MoveTo(h[0], v[0]);
                port.LineTo(h[1], v[1]);
                port.LineTo(h[2], v[2]);
                port.LineTo(h[3], v[3]);
                port.FillPolygon(1, 4, h, v, std::abs(mode));
            }
            Outline(p, 4);
            break;
        case ARROW_FRAME_REVERSE:
            Outline(p, 4);
            break;
        case ARROW_CROSS: {
            int16_t h[6], v[6];
            Project(*view, p, 6, h, v);
            Draw2DPort& port = draw_Port();
            port.MoveTo(h[1], v[1]);
            port.LineTo(h[2], v[2]);
            port.MoveTo(h[4], v[4]);
            port.LineTo(h[5], v[5]);
            port.MoveTo(h[0], v[0]);
            port.LineTo(h[4], v[4]);
            port.LineTo(h[5], v[5]);
            Outline(p, 6);
            break;
        }
        default:
            break;
    }
}

const char* dim_GetArrowTypeName(int16_t code, char* buffer, int size) {
    // This range guards the table access. Styles 9 to 11 can be drawn but have no name here.
    if (code < 1 || code > 8)
        return nullptr;
    const char* name = kNames[code];
    if (buffer == nullptr || size < 1)
        return name;
    // One byte is kept for the terminator: a size of 8 turns "Filled Chevron" into "Filled " with
    // its trailing space.
    const size_t n = std::min(std::strlen(name), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name, n);
    buffer[n] = '\0';
    return buffer;
}

int16_t dim_GetArrowTypeCode(const char* name) {
    if (name == nullptr)
        return ARROW_NONE;
    // The search starts at 1 because slot 0 is null and must not reach strcasecmp.
    for (int16_t code = 1; code <= 8; ++code)
        if (strcasecmp(name, kNames[code]) == 0)
            return code;
    return ARROW_NONE;
}

void draw_ArrowPolygon(int* count, Pt3D* points, const LineFont& pen, int16_t* fill) {
    const bool start = pen.GetArrowStartShow();
    const bool end = pen.GetArrowEndShow();
    DrawView* view = draw_CurrentView();
    if ((!start && !end) || view == nullptr || *count < 2) {
        *count = 0;
        return;
    }
    // The ends are copied first because the polygon is written over the same array. With two input
    // points, p1 equals q0 and q1 equals p0, so each arrow still points outwards.
    const Pt3D p0 = points[0], p1 = points[1], q1 = points[*count - 2], q0 = points[*count - 1];
    const Pt3D N = view->ViewNorm();
    *count = 0;
    // Each call overwrites points and count from the start, so with both arrows shown the end
    // arrow's result is what remains, even when its count is 0.
    auto polygon = [&](int style, const Pt3D& T, const Pt3D& S) {
        Pt3D p[6];
        int n = 0;
        if (style == ARROW_FILLED_CHEVRON || style == ARROW_FRAME_CHEVRON || style == ARROW_FILLED_TRIANGLE ||
            style == ARROW_SLASH_RIGHT || style == ARROW_SLASH_LEFT || style == ARROW_CROSS)
            n = draw_ArrowheadPoints(style, T, S, N, pen.GetArrowLength(), pen.GetArrowWidth(), p);
        std::copy_n(p, n, points);
        *count = n;
        // A slash is an open stroke with no area. The flag is only ever cleared here, so the
        // caller must set its default beforehand.
        if (style == ARROW_SLASH_RIGHT || style == ARROW_SLASH_LEFT)
            *fill = 0;
    };
    if (start)
        polygon(pen.GetArrowStartStyle(), p0, p1);
    if (end)
        polygon(pen.GetArrowEndStyle(), q0, q1);
}
