// The constraint's symbol: a small figure at its anchor (an H for
// horizontal, an equals sign for equal, two circles for concentric, a ground
// mark for fixed) that keeps its size on the screen at every zoom. It is
// built around the anchor in pixels or in fractions of the view's width,
// kept in the display points, and built again when its screen box leaves
// the 8 to 25 pixel band (after a zoom), when the screen boxes are stale, or
// when the subtype changed since it was built.
#include <cmath>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/math/lines.h"
#include "modeling/selection/pick_result.h"

namespace {

constexpr int kStrokes = 6;
constexpr int kPolyline = 2;
constexpr int kCirclePoints = 15;
constexpr int16_t kBandMin = 8;
constexpr int16_t kBandMax = 25;

// The points of the symbol being built: one buffer for every symbol, so
// that a redraw of many symbols after a zoom allocates nothing.
std::vector<Pt3D>& SymbolBuffer() {
    static std::vector<Pt3D> buffer;
    buffer.clear();
    return buffer;
}

struct Builder {
    EntServices& s = ent_Services();
    Pt3D anchor;
    double size = 0.0;
    std::vector<Pt3D>& out = SymbolBuffer();
    bool screenKnown = false;
    int32_t screenX = 0, screenY = 0;

    // The anchor's screen point moved by (dx, dy) pixels (y down), back on the view plane.
    Pt3D Px(double dx, double dy) {
        if (!screenKnown) {
            s.ViewToScreen(s.WorldToView(anchor), &screenX, &screenY);
            screenKnown = true;
        }
        return s.ScreenToWorld(static_cast<int>(std::lround(screenX + dx)),
                               static_cast<int>(std::lround(screenY + dy)));
    }
    // A point moved by (dx, dy) in view units (y up).
    Pt3D View(const Pt3D& at, double dx, double dy) const {
        Pt3D v = s.WorldToView(at);
        v.x += dx;
        v.y += dy;
        Pt3D w;
        if (!s.ViewToWorld(v, &w))
            w = Pt3D(at.x + dx, at.y + dy, at.z);
        return w;
    }
    Pt3D Vs(double dx, double dy) const { return View(anchor, dx * size, dy * size); }
    void Stroke(const Pt3D& a, const Pt3D& b) {
        out.push_back(a);
        out.push_back(b);
    }
    void PxStroke(double x1, double y1, double x2, double y2) { Stroke(Px(x1, y1), Px(x2, y2)); }
    // The five corners of a square (or four of a triangle) of half-side h about p.
    void Square(const Pt3D& p, double h, bool strokes) {
        const Pt3D c[5] = {View(p, -h, -h), View(p, -h, h), View(p, h, h), View(p, h, -h), View(p, -h, -h)};
        for (int i = 0; i < 4; ++i)
            if (strokes)
                Stroke(c[i], c[i + 1]);
            else
                out.push_back(c[i]);
        if (!strokes)
            out.push_back(c[4]);
    }
    void Triangle(const Pt3D& p, double h) {
        out.push_back(View(p, -h, -h));
        out.push_back(View(p, 0, h));
        out.push_back(View(p, h, -h));
        out.push_back(View(p, -h, -h));
    }
    // 15 points about p at steps of 360/14 degrees in the plane of the view.
    std::vector<Pt3D> Circle(const Pt3D& p, double r) const {
        Pt3D a, b;
        Pt3D_MakeFrameAxes(s.ViewNormal(), &a, &b);
        std::vector<Pt3D> pts;
        for (int i = 0; i < kCirclePoints; ++i) {
            const double angle = 2.0 * M_PI * (i % (kCirclePoints - 1)) / (kCirclePoints - 1);
            const double c = std::cos(angle) * r, d = std::sin(angle) * r;
            pts.emplace_back(p.x + a.x * c + b.x * d, p.y + a.y * c + b.y * d, p.z + a.z * c + b.z * d);
        }
        return pts;
    }
};

Pt3D Lerp(const Pt3D& a, const Pt3D& b, double u) {
    return Pt3D(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u);
}

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double ViewSymbolSize() {
    return 0.005 * ent_Services().ViewWidth();
}

bool NeedsRebuild(const DCMClass& c, double size) {
    const ExtentsCache* e = c.Extents();
    if (e != nullptr && size != c.SymbolSize) {
        // Out of the band after a zoom. A window so wide that the box never
        // fits the band does not rebuild at every draw: only once the view's
        // width changed since the symbol was built.
        const int width = e->right - e->left;
        if (width < kBandMin || width > kBandMax)
            return true;
    }
    if (globals != nullptr && globals->ExtentsStale != 0)
        return true;
    return c.NumDPoints() == 0 || c.SymbolSubType != c.IsSubType();
}

}  // namespace

void DCMClass::Tessellate(int /*kind*/, double /*a*/, double /*b*/) {
    SymbolSubType = IsSubType();
    if (!HasPoints()) {
        ClearDPoints();
        return;
    }
    Builder b;
    b.anchor = RefPts(0);
    b.size = ViewSymbolSize();
    SymbolSize = b.size;
    const double s = b.size;
    int16_t display = kStrokes;
    switch (kind_) {
        case dcmkind::midpoint: {
            b.PxStroke(-10, -10, 10, -10);
            b.Square(Lerp(b.out[0], b.out[1], 0.5), s / 2, true);
            break;
        }
        case dcmkind::tangent: {
            b.out = b.Circle(b.anchor, 2 * s);
            b.out.push_back(b.out.front());
            display = kPolyline;
            break;
        }
        case dcmkind::fixed: {
            b.PxStroke(-5, 0, 5, 0);
            for (int i = 0; i <= 5; ++i)
                b.PxStroke(-5 + 2 * i, 0, -3 + 2 * i, 8);
            break;
        }
        case dcmkind::coincident: {
            display = kPolyline;
            if (PointSelectors[0] == DCM_SEL_FREE || PointSelectors[1] == DCM_SEL_FREE)
                b.Triangle(b.anchor, s);
            else
                b.Square(b.anchor, s, false);
            break;
        }
        case dcmkind::parallel:
            b.PxStroke(-10, 0, 10, -10);
            b.PxStroke(-5, 0, 15, -10);
            break;
        case dcmkind::perpendicular:
        case dcmkind::normal:
            b.PxStroke(-10, 0, 10, 0);
            b.PxStroke(0, 0, 0, -10);
            break;
        case dcmkind::offset:
            if (AllocatedPts() < 2)
                return ClearDPoints();
            b.Stroke(RefPts(0), RefPts(1));
            break;
        case dcmkind::concentric: {
            const Pt3D right = b.Px(8, 0);
            Pt3D va = b.s.WorldToView(b.anchor), vr = b.s.WorldToView(right);
            va.z = vr.z = 0.0;
            const double r = Length(vr - va);
            std::vector<Pt3D> ring = b.Circle(b.anchor, r);
            std::vector<Pt3D> inner = b.Circle(b.anchor, 0.75 * r);
            ring.insert(ring.end(), inner.begin(), inner.end());
            ring.push_back(inner.front());
            for (std::size_t i = 0; i + 1 < ring.size(); ++i)
                b.Stroke(ring[i], ring[i + 1]);
            break;
        }
        case dcmkind::horizontal:
        case dcmkind::horizontalPoints:
            b.Stroke(b.Vs(-1, 2), b.Vs(1, 2));
            b.Stroke(b.Vs(-1, 3), b.Vs(-1, 0.75));
            b.Stroke(b.Vs(1, 3), b.Vs(1, 0.75));
            break;
        case dcmkind::vertical:
        case dcmkind::verticalPoints:
            b.out = {b.Vs(-3, 2), b.Vs(-2, 0), b.Vs(-1, 2)};
            display = kPolyline;
            break;
        case dcmkind::symmetric: {
            const double t = 1.5 * s;
            const Pt3D c = b.View(b.anchor, 1.5 * t, 1.5 * t);
            const Pt3D e1 = b.View(c, 0, 1.3 * t), e2 = b.View(c, 0, -1.3 * t);
            b.Stroke(e1, Lerp(e1, e2, 0.2));
            b.Stroke(Lerp(e1, e2, 0.4), Lerp(e1, e2, 0.6));
            b.Stroke(Lerp(e1, e2, 0.8), e2);
            break;
        }
        case dcmkind::equalLength:
        case dcmkind::equalRadius:
            b.PxStroke(-10, -10, 10, -10);
            b.PxStroke(-10, -4, 10, -4);
            // The same sign by the second geometry.
            if (AllocatedPts() >= 2) {
                b.anchor = RefPts(1);
                b.screenKnown = false;
                b.PxStroke(-10, -10, 10, -10);
                b.PxStroke(-10, -4, 10, -4);
            }
            break;
        case dcmkind::colinear: {
            b.PxStroke(-10, -10, 10, -10);
            const Pt3D a = b.out[0], e = b.out[1];
            b.Square(Lerp(a, e, 0.3), s / 4, true);
            b.Square(Lerp(a, e, 0.6), s / 4, true);
            break;
        }
        default:
            ClearDPoints();
            return;
    }
    AssignDPoints(b.out.data(), display, static_cast<int32_t>(b.out.size()));
}

void DCMClass::GetExtents(int /*flags*/, Pt3D* min, Pt3D* max) {
    if (!HasPoints() || min == nullptr || max == nullptr)
        return;
    if (kind_ == dcmkind::offset && AllocatedPts() >= 2) {
        const Pt3D a = RefPts(0), b = RefPts(1);
        *min = Pt3D(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z));
        *max = Pt3D(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z));
        return;
    }
    // The box of a circle of radius 2m in the view's plane about the anchor:
    // along each axis the radius times the sine of the axis's angle to the
    // view's normal.
    const double r = 2 * 0.01 * ent_Services().ViewWidth();
    Pt3D n = ent_Services().ViewNormal();
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (l > 0.0)
        n = Pt3D(n.x / l, n.y / l, n.z / l);
    const Pt3D a = RefPts(0);
    const Pt3D half(r * std::sqrt(std::fmax(0.0, 1 - n.x * n.x)),
                    r * std::sqrt(std::fmax(0.0, 1 - n.y * n.y)),
                    r * std::sqrt(std::fmax(0.0, 1 - n.z * n.z)));
    *min = Pt3D(a.x - half.x, a.y - half.y, a.z - half.z);
    *max = Pt3D(a.x + half.x, a.y + half.y, a.z + half.z);
    // An equal sign also stands by its second geometry.
    if ((kind_ == dcmkind::equalLength || kind_ == dcmkind::equalRadius) && AllocatedPts() >= 2) {
        const Pt3D b = RefPts(1);
        *min = Pt3D(std::fmin(min->x, b.x - half.x), std::fmin(min->y, b.y - half.y),
                    std::fmin(min->z, b.z - half.z));
        *max = Pt3D(std::fmax(max->x, b.x + half.x), std::fmax(max->y, b.y + half.y),
                    std::fmax(max->z, b.z + half.z));
    }
}

void DCMClass::Draw(int mode) {
    if (!HasPoints())
        return;
    EntServices& s = ent_Services();
    const double size = ViewSymbolSize();
    if (mode == 4)
        mode = 0;
    if (NeedsRebuild(*this, size)) {
        Tessellate(0, 0, 0);
        ComputeExtents(17);
    }
    if (mode == 1 && Flags().IsSelected() != 0)
        mode = 10;
    const int32_t n = NumDPoints();
    if (n == 0)
        return;
    SetupPen(this, mode, nullptr);
    const DPt3D* d = DPoints();
    auto at = [d](int i) { return Pt3D(d[i].x, d[i].y, d[i].z); };
    if (DisplayKind() == kPolyline) {
        std::vector<Pt3D> line(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        s.draw_PolyLine3D(line.data(), n, Pen());
    } else {
        for (int i = 0; i + 1 < n; i += 2) {
            const Pt3D seg[2] = {at(i), at(i + 1)};
            s.draw_PolyLine3D(seg, 2, Pen());
        }
    }
    if (kind_ == dcmkind::offset && AllocatedPts() >= 2) {
        // An arrowhead at each end, pointing outwards along the stroke.
        Pt3D u, v;
        Pt3D_MakeFrameAxes(s.ViewNormal(), &u, &v);
        const Pt3D normal = s.ViewNormal();
        for (int end = 0; end < 2; ++end) {
            const Pt3D tip = RefPts(end), from = RefPts(1 - end);
            Pt3D dir = tip - from;
            const double l = Length(dir);
            if (l <= 0.0)
                continue;
            dir = Pt3D(dir.x / l, dir.y / l, dir.z / l);
            // The side direction in the view plane.
            const Pt3D side(dir.y * normal.z - dir.z * normal.y, dir.z * normal.x - dir.x * normal.z,
                            dir.x * normal.y - dir.y * normal.x);
            const Pt3D back(tip.x - dir.x * size, tip.y - dir.y * size, tip.z - dir.z * size);
            const Pt3D head[3] = {
                Pt3D(back.x + side.x * size / 2, back.y + side.y * size / 2, back.z + side.z * size / 2), tip,
                Pt3D(back.x - side.x * size / 2, back.y - side.y * size / 2, back.z - side.z * size / 2)};
            s.draw_PolyLine3D(head, 3, Pen());
        }
    }
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
}

int DCMClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& s = hittest_Port();
    int result = 0;
    if (NumDPoints() > 0 && s.PickWantsDisplayPoints(request))
        result = s.Selection_HitTestPolyline(*this, request, hit, hitData);
    if (result == 0 && HasPoints()) {
        // Only the anchor counts: the other definition point of an offset is
        // set aside for the test and put back.
        std::vector<Pt3D> points(static_cast<std::size_t>(AllocatedPts()));
        for (int32_t i = 0; i < AllocatedPts(); ++i)
            points[static_cast<std::size_t>(i)] = RefPts(i);
        if (points.size() > 1)
            AssignPts(points.data(), 1);
        result = s.Selection_HitTestEntity(*this, request, hit, hitData);
        if (points.size() > 1)
            AssignPts(points.data(), static_cast<int32_t>(points.size()));
    }
    if (result != 0 && hit != nullptr)
        hit->kind = PICK_KIND_IN_BOX;
    return result != 0 ? 1 : 0;
}
