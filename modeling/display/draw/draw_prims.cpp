// The drawing primitives: marks, the arrow, boxes, the polyline with its pen,
// the dashed feedback line, polyline lists and etched lines.
#include "modeling/display/draw/draw_prims.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/draw/arrowheads.h"
#include "modeling/display/draw/dashes.h"
#include "modeling/display/draw/draw_clip.h"
#include "modeling/display/draw/draw_port.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/display/gl/drawview.h"
#include "modeling/display/gl/gl_geometry.h"
#include "modeling/display/gl/gl_layer.h"

namespace {

// Pixels on the rectangle's border count as outside. The mark primitives test only their centre
// with this, so a mark near the border may still reach across it.
bool StrictlyInside(const DrawView& view, int16_t h, int16_t v) {
    const DrawScreenRect r = view.ScreenRect();
    return r.minX < h && h < r.maxX && r.minY < v && v < r.maxY;
}

void SetDrewSomething() {
    if (globals != nullptr)
        globals->DrewSomething = 1;
}

// Points in view coordinates for the 2D path: a copy, so the caller's points
// stay as they were. Short polylines live on the stack; longer ones in a
// buffer that is reused (and grows) from call to call, or in one of their own
// when a polyline is drawn from inside another's drawing.
class ViewPoints {
  public:
    // Up to 64 points use the array inside the object, so data() is valid only while this object
    // lives.
    ViewPoints(const DrawView& view, const Pt3D* points, int n, bool transform) {
        Pt3D* target = small_.data();
        if (n > static_cast<int>(small_.size())) {
            // Both statics outlive the call: the vector keeps its capacity for the next long
            // polyline, and the flag tells whether another ViewPoints is using it now. The flag is
            // a plain bool, so this relies on drawing from one thread.
            static std::vector<Pt3D> shared;
            static bool sharedInUse = false;
            std::vector<Pt3D>& buffer = sharedInUse ? own_ : shared;
            // The first long polyline claims the shared buffer. One started before it is destroyed
            // falls back to own_, since resizing or overwriting the shared vector would destroy
            // points still being drawn.
            if (!sharedInUse) {
                sharedInUse = true;
                release_ = &sharedInUse;
            }
            buffer.resize(static_cast<size_t>(n));
            target = buffer.data();
        }
        std::copy_n(points, n, target);
        if (transform)
            view.WorldToViewPoints(target, n);
        data_ = target;
    }
    ~ViewPoints() {
        // Only the object that claimed the shared buffer has release_ set, so a nested one cannot
        // free it early.
        if (release_ != nullptr)
            *release_ = false;
    }
    // A copy would keep data_ pointing into the other object's array and would release the shared
    // buffer twice.
    ViewPoints(const ViewPoints&) = delete;
    ViewPoints& operator=(const ViewPoints&) = delete;
    const Pt3D* data() const { return data_; }

  private:
    std::array<Pt3D, 64> small_;
    std::vector<Pt3D> own_;
    bool* release_ = nullptr;
    const Pt3D* data_ = nullptr;
};

// Each head points outwards: the tip is the end point and the neighbouring point gives the
// direction. A polyline of one point has no neighbour, so the same point is passed for both. The
// caller guarantees n of at least 1.
void PolyLineArrows(const DrawView& view, int n, const Pt3D* points, const LineFont& pen) {
    const int16_t mode = globals != nullptr ? globals->DrawMode : 1;
    const Pt3D N = view.ViewNorm();
    if (pen.GetArrowStartShow())
        draw_Arrowhead(points[0], points[n > 1 ? 1 : 0], N, pen.GetArrowLength(), pen.GetArrowWidth(),
                       static_cast<int16_t>(pen.GetArrowStartStyle()), mode);
    if (pen.GetArrowEndShow())
        draw_Arrowhead(points[n - 1], points[n > 1 ? n - 2 : 0], N, pen.GetArrowLength(), pen.GetArrowWidth(),
                       static_cast<int16_t>(pen.GetArrowEndStyle()), mode);
}

int SelectSize() {
    return prefs_Port().SelectSize();
}

}  // namespace

bool draw_UsesGL() {
    return globals != nullptr && globals->InGLFrame == 1 && globals->Printing == 0;
}

// ---- marks ----

void draw_Point3D(const Pt3D& point) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    if (draw_UsesGL()) {
        gl_Point(4, point);
        return;
    }
    int16_t h = 0, v = 0;
    view->WorldToScreen(point, &h, &v);
    if (StrictlyInside(*view, h, v))
        draw_Port().CrossMark(h, v);
}

void draw_Marker3D(const Pt3D& point, int16_t mode) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    if (draw_UsesGL()) {
        // With a SelectSize of 3 the highlighted point is 2 × 3 + 4 = 10 pixels, against 4 in
        // other modes.
        gl_Point(static_cast<int16_t>(mode == 10 ? 2 * SelectSize() + 4 : 4), point);
        return;
    }
    int16_t h = 0, v = 0;
    view->WorldToScreen(point, &h, &v);
    if (!StrictlyInside(*view, h, v))
        return;
    if (mode == 10) {
        // The highlighted mark is as large on the 2D path as on OpenGL:
        // 2 × SelectSize + 4 pixels, centred like the small one.
        const int half = SelectSize() + 2;
        // The corners run around the square in order, as a polygon fill needs. A SelectSize of 3
        // gives a half width of 5.
        const int16_t hs[4] = {static_cast<int16_t>(h - half), static_cast<int16_t>(h + half),
                               static_cast<int16_t>(h + half), static_cast<int16_t>(h - half)};
        const int16_t vs[4] = {static_cast<int16_t>(v - half), static_cast<int16_t>(v - half),
                               static_cast<int16_t>(v + half), static_cast<int16_t>(v + half)};
        draw_Port().FillPolygon(1, 4, hs, vs, 10);
        return;
    }
    draw_Port().SquareMark(h, v, mode);
}

void draw_Diamond3D(const Pt3D& point, int16_t mode) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    const int extra = mode == 10 ? 2 * SelectSize() : 0;
    if (draw_UsesGL()) {
        gl_Point(static_cast<int16_t>(extra + 4), point);
        return;
    }
    int half = 3;
    // The print scale applies to the basic half width only: a scale of 4 gives 3 × 4 × 0.75 = 9.
    // The highlight's extra is added afterwards, unscaled.
    if (globals != nullptr && globals->Printing)
        half = static_cast<int>(std::lround(3.0 * globals->PrintScale * 0.75));
    int16_t h = 0, v = 0;
    view->WorldToScreen(point, &h, &v);
    if (!StrictlyInside(*view, h, v))
        return;
    half += extra;
    const int16_t hs[4] = {static_cast<int16_t>(h - half), h, static_cast<int16_t>(h + half), h};
    const int16_t vs[4] = {v, static_cast<int16_t>(v - half), v, static_cast<int16_t>(v + half)};
    draw_Port().FillPolygon(1, 4, hs, vs, mode);
}

// There is no OpenGL branch here: the mark goes to the 2D port even inside a frame.
void draw_SymbolMark3D(int16_t mode, const Pt3D& point) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    int16_t h = 0, v = 0;
    view->WorldToScreen(point, &h, &v);
    if (!StrictlyInside(*view, h, v))
        return;
    Draw2DPort& port = draw_Port();
    // The sum is made in int, and one cast brings it back to the port's 16 bits.
    auto at = [](int16_t base, int offset) { return static_cast<int16_t>(base + offset); };
    if (mode == 1 || mode == 2 || mode == 10) {
        port.DrawEllipse(5, at(h, -8), at(v, -8), at(h, 8), at(v, 8));
        const Color8 black(0, 0, 0);
        // The first and third triangles meet at the centre like an hourglass. The second and
        // fourth share their bases but point outwards, to the top and bottom of the circle.
        port.FillTriangle(black, at(h, -5), at(v, -5), at(h, 5), at(v, -5), h, v);
        port.FillTriangle(black, at(h, -5), at(v, -5), at(h, 5), at(v, -5), h, at(v, -8));
        port.FillTriangle(black, at(h, -5), at(v, 5), at(h, 5), at(v, 5), h, v);
        port.FillTriangle(black, at(h, -5), at(v, 5), at(h, 5), at(v, 5), h, at(v, 8));
        SetDrewSomething();
    } else if (mode == 0 || mode == -2 || mode == -10) {
        // Erasing fills the same 16-pixel circle with the background, which covers the triangles
        // too because they stay within it.
        port.DrawEllipse(1, at(h, -8), at(v, -8), at(h, 8), at(v, 8));
    }
}

// ---- arrow and boxes ----

void draw_Vector3D(Pt3D origin, const Pt3D& direction, double length, int16_t mode) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    Pt3D step = direction;
    const double d = direction.Length();
    // A direction shorter than 1e-14 is left unscaled, which avoids dividing by zero; the tip then
    // practically coincides with the origin.
    if (d >= 1e-14)
        step = direction * (length / d);
    const Pt3D tip = origin + step;
    draw_Arrowhead(tip, origin, view->ViewNorm(), 0.2 * length, 0.1 * length, ARROW_OPEN_TRIANGLE, mode);
    const Pt3D shaft[2] = {origin, tip};
    draw_PolyLine3D(2, shaft, nullptr, 2);
}

void draw_BoxEdges3D(const Pt3D corners[8]) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    // Edges 0 to 3 go round one face, 4 to 7 round the opposite face, and the last four join
    // corner i to corner i + 4. Callers must number the corners to match.
    static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                      {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    int16_t h[8], v[8];
    for (int i = 0; i < 8; ++i)
        view->WorldToScreen(corners[i], &h[i], &v[i]);
    for (int e = 0; e < 12; ++e) {
        const int a = kEdges[e][0], b = kEdges[e][1];
        bool repeated = false;
        // Edges are compared by whole pixels, in the same direction only. Looking straight along
        // the joining edges, edges 4 to 7 fall on edges 0 to 3 and are skipped, leaving eight of
        // twelve. Under an inverting raster operation a second pass over the same pixels would
        // undo the first.
        for (int k = 0; k < e && !repeated; ++k) {
            const int c = kEdges[k][0], d = kEdges[k][1];
            repeated = h[a] == h[c] && v[a] == v[c] && h[b] == h[d] && v[b] == v[d];
        }
        if (repeated)
            continue;
        const Pt3D edge[2] = {corners[a], corners[b]};
        draw_PolyLine3D(2, edge, nullptr, 2);
    }
}

namespace {

// Corners 0 to 3 lie at a.y and 4 to 7 at b.y, with corner i + 4 differing from corner i only in
// y. Both draw_Box3D's posts and its closed outlines depend on this order. a and b may be any two
// opposite corners.
void BoxCorners(const Pt3D& a, const Pt3D& b, Pt3D c[8]) {
    c[0] = a;
    c[1] = Pt3D(b.x, a.y, a.z);
    c[2] = Pt3D(b.x, a.y, b.z);
    c[3] = Pt3D(a.x, a.y, b.z);
    c[4] = Pt3D(a.x, b.y, a.z);
    c[5] = Pt3D(b.x, b.y, a.z);
    c[6] = b;
    c[7] = Pt3D(a.x, b.y, b.z);
}

}  // namespace

void draw_Box3D(const Pt3D& a, const Pt3D& b) {
    Pt3D c[8];
    BoxCorners(a, b, c);
    const Pt3D bottom[5] = {c[0], c[1], c[2], c[3], c[0]};
    const Pt3D top[5] = {c[4], c[5], c[6], c[7], c[4]};
    draw_PolyLine3D(5, bottom, nullptr, 2);
    draw_PolyLine3D(5, top, nullptr, 2);
    for (int i = 0; i < 4; ++i) {
        const Pt3D post[2] = {c[i], c[i + 4]};
        draw_PolyLine3D(2, post, nullptr, 2);
    }
}

bool draw_BoxViewExtents(const Pt3D& a, const Pt3D& b, Pt3D* minimum, Pt3D* maximum) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return false;
    Pt3D c[8];
    BoxCorners(a, b, c);
    // All eight corners are transformed, because after a rotation the extremes in the view can
    // come from corners other than a and b.
    view->WorldToViewPoints(c, 8);
    // The start values are reversed so that the first corner replaces them; this assumes view
    // coordinates within ±1e12.
    minimum->Set(1e12, 1e12, 1e12);
    maximum->Set(-1e12, -1e12, -1e12);
    for (const Pt3D& p : c) {
        minimum->Set(std::min(minimum->x, p.x), std::min(minimum->y, p.y), std::min(minimum->z, p.z));
        maximum->Set(std::max(maximum->x, p.x), std::max(maximum->y, p.y), std::max(maximum->z, p.z));
    }
    return true;
}

// ---- polylines ----

void draw_PolyLine3D(int n, const Pt3D* points, const LineFont* pen, int16_t kind) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr || n < 1 || points == nullptr)
        return;
    // Counted before a path is chosen, so segments that are later clipped away are included. A
    // single point adds 0.
    if (globals != nullptr)
        globals->SegmentCount += n - 1;
    const bool printing = globals != nullptr && globals->Printing != 0;
    const bool inFrame = globals != nullptr && globals->InGLFrame == 1;
    // While printing, a pen with pattern 0 also takes the pen routine; on screen such a pen is
    // drawn as a plain polyline.
    const bool special = pen != nullptr && (pen->GetPattern() != 0 || printing);
    const bool glPath = inFrame && !printing;

    DrawServices& services = draw_Services();
    // Capture is tested first, so a capturing writer replaces both drawing paths. Only the
    // arrowheads below still follow.
    if (services.EPSCapturing()) {
        // The EPS writer maps world points itself, whichever path the redraw takes.
        services.eps_PolyLine(n, points);
    } else if (glPath) {
        if (special) {
            draw_PenPolyLineGL(*pen, points, n);
        } else {
            gl_PolyLine(points, n);
            SetDrewSomething();
        }
    } else {
        // The 2D path works on view points, kept apart from the caller's.
        const ViewPoints viewPoints(*view, points, n, kind == 2);
        if (special)
            draw_PenPolyLineWin(*pen, viewPoints.data(), n);
        else
            draw_PolyLineWinIn(*view, draw_ClipWindowOf(*view), n, viewPoints.data());
    }
    // Arrowheads come after the line on all three paths and get the caller's points, not the view
    // copy.
    if (pen != nullptr && (pen->GetArrowStartShow() || pen->GetArrowEndShow()))
        PolyLineArrows(*view, n, points, *pen);
}

// The line is cut into k equal pieces and every second one is drawn. With a length of 32 and 3
// pixels measuring 3 units, k is 10: five dashes of 3.2 units, the last piece being a gap. An odd
// k ends with a dash at b.
void draw_DashedLine3D(Pt3D a, Pt3D b) {
    DrawView* view = draw_CurrentView();
    if (view == nullptr)
        return;
    const int16_t previous = gl_SetLineWidth(1);
    // The world length of three pixels, measured in the current view, so the dashes keep their
    // screen size at any zoom.
    const double d3 = (view->ScreenToWorld(3, 0) - view->ScreenToWorld(0, 0)).Length();
    const double L = (b - a).Length();
    // Beyond this many dashes the line is far longer than the window shows;
    // it is drawn whole rather than cut into pieces no one can see.
    constexpr double kMaxDashes = 200000.0;
    // The first test prevents a division by zero. A line shorter than one dash, or a length that
    // is NaN, goes to the whole-line branch.
    if (d3 > 0.0 && L >= d3 && L / d3 <= kMaxDashes) {
        const int k = static_cast<int>(L / d3);
        for (int i = 0; i < k; i += 2) {
            const Pt3D piece[2] = {a + (b - a) * (double(i) / k), a + (b - a) * (double(i + 1) / k)};
            draw_PolyLine3D(2, piece, nullptr, 2);
        }
    } else {
        const Pt3D whole[2] = {a, b};
        draw_PolyLine3D(2, whole, nullptr, 2);
    }
    // The width found on entry is put back, so later drawing is not left at width 1.
    gl_SetLineWidth(previous);
}

bool draw_GuideLineEnds(const DrawView& view, const Pt3D& a, const Pt3D& b, bool extend, Pt3D ends[2],
                        int16_t* lineType) {
    Pt3D p[2] = {a, b};
    view.WorldToViewPoints(p, 2);
    Pt3D along = p[1] - p[0];
    const double length = along.Length();
    // Written as a negation so that a NaN length is refused as well. Returning here also protects
    // the division by length below.
    if (!(length > 1e-6))
        return false;
    if (extend) {
        const Pt3D extent = view.ViewMax() - view.ViewMin();
        const double reach = std::max(std::fabs(extent.x), std::fabs(extent.y));
        // The vector is scaled to the reach itself. In a window of 100 by 60 a segment of length
        // 20 grows by 100 at each end, to 220.
        along = along * (reach / length);
        p[0] = p[0] - along;
        p[1] = p[1] + along;
    }
    // The direction on screen: view y grows upwards as screen y shrinks,
    // which the slope's magnitude does not see.
    const double dx = std::fabs((p[1].x - p[0].x) * view.XScale());
    const double dy = std::fabs((p[1].y - p[0].y) * view.YScale());
    // The near-zero tests come before the slope comparison, so exact verticals and horizontals get
    // their own types. A direction of exactly 45 degrees gives 1002.
    if (dx < 1e-9)
        *lineType = 1000;
    else if (dy < 1e-9)
        *lineType = 1001;
    else
        *lineType = dy <= dx ? 1002 : 1003;
    ends[0] = p[0];
    ends[1] = p[1];
    return true;
}

// ---- polyline lists ----

const DPt3D* draw_AppendPolyLineList(DrawPolyLineList* list, const Pt3D* points, int m) {
    if (list == nullptr || list->cells.empty() || m < 0 || (m > 0 && points == nullptr))
        return nullptr;
    std::vector<DPt3D>& cells = list->cells;
    // One cell for the header plus m for the points; m may be 0, which appends a header alone.
    const size_t needed = cells.size() + static_cast<size_t>(m) + 1;
    try {
        // All the room is reserved before anything is written, so the pushes below cannot
        // reallocate or fail halfway and leave the count in cell 0 wrong. The 500 spare cells save
        // reallocations on later appends.
        if (cells.capacity() < needed)
            cells.reserve(needed + 500);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the list stays as it was
    }
    cells[0].x += 1.0f;
    DPt3D header;
    header.x = static_cast<float>(m);
    header.y = header.z = 0.0f;
    cells.push_back(header);
    for (int i = 0; i < m; ++i) {
        DPt3D p;
        p.FromPt3D(points[i]);
        cells.push_back(p);
    }
    // The pointer holds only until the vector next reallocates, which a later append may cause.
    return cells.data();
}

void draw_PolyLineList(int16_t kind, const DrawPolyLineList& list) {
    // The kind tested is the argument, not the list's own kind field.
    if (kind != 5 || list.cells.empty())
        return;
    const std::vector<DPt3D>& cells = list.cells;
    const int polylines = static_cast<int>(cells[0].x);
    size_t at = 1;
    // Each polyline is widened and drawn in chunks that share their end
    // points, so no polyline needs a buffer as long as itself.
    std::array<Pt3D, 256> chunk;
    // The count in cell 0 is not trusted alone: the walk also stops when the cells run out.
    for (int k = 0; k < polylines && at < cells.size(); ++k) {
        const float count = cells[at].x;
        ++at;
        // The negated test also catches NaN. At this point at is past the header, so the size
        // minus at is the number of cells left for points.
        if (!(count >= 0.0f) || count > static_cast<float>(cells.size() - at))
            return;  // a header that runs past the cells: the rest is not a polyline
        const size_t m = static_cast<size_t>(count);
        size_t done = 0;
        while (done < m) {
            // Each later chunk starts on the last point of the one before, so no segment is lost.
            // For 300 points the first chunk takes 0 to 255 and the second 255 to 299, which is
            // 255 + 44 = 299 segments, as for one whole polyline.
            const size_t start = done == 0 ? 0 : done - 1;
            const size_t take = std::min(chunk.size(), m - start);
            for (size_t i = 0; i < take; ++i)
                chunk[i].FromFloat(cells[at + start + i]);
            draw_PolyLine3D(static_cast<int>(take), chunk.data(), nullptr, 2);
            done = start + take;
        }
        at += m;
    }
}

// ---- etched lines ----

namespace {

// Two parallel lines of one pixel: the first in the button-highlight colour
// and the second in the button-shadow colour when raised, the reverse when sunk.
void EtchedPair(int16_t raised, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t dx, int16_t dy) {
    // The port's colour is left at that of the second line; a caller that needs its own colour
    // must set it again.
    Draw2DPort& port = draw_Port();
    const Color8 highlight = port.GetSystemColor(7);
    const Color8 shadow = port.GetSystemColor(5);
    port.SetColor(raised != 0 ? highlight : shadow);
    port.DrawLine(x1, y1, x2, y2);
    port.SetColor(raised != 0 ? shadow : highlight);
    port.DrawLine(static_cast<int16_t>(x1 + dx), static_cast<int16_t>(y1 + dy), static_cast<int16_t>(x2 + dx),
                  static_cast<int16_t>(y2 + dy));
}

}  // namespace

// The ends may come in either order; the lines always run left to right, on rows v and v + 1.
void draw_EtchedLineH(int16_t h1, int16_t v, int16_t h2, int16_t raised) {
    if (h1 > h2)
        std::swap(h1, h2);
    EtchedPair(raised, h1, v, h2, v, 0, 1);
}

// The lines run from the smaller to the larger v, on columns h and h + 1.
void draw_EtchedLineV(int16_t h, int16_t va, int16_t vb, int16_t raised) {
    if (va > vb)
        std::swap(va, vb);
    EtchedPair(raised, h, va, h, vb, 1, 0);
}
