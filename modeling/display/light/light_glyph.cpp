// The light's glyph: its drawing, its box and its picking.
//
// Glyph sizes are fractions of the width W of the current view's window, so a
// glyph keeps its size on the screen: R = 0.025 W is the glyph unit. Draw and
// GetExtents build the same points through one walk (GlyphWalk), which either
// draws them or adds them to a box, so the box always matches the picture.
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/mesh/mesh_services.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/light/light.h"
#include "modeling/display/light/light_glyph.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/math/num.h"

namespace {

// Turns a light's kind, points and direction into lines, arrows and circles, and uses the same
// geometry for measuring and picking. Draw and GetExtents switch on the kind and hand a DrawWalk
// or a BoxWalk to the matching Walk function; area lights differ, as their box comes straight from
// the mesh vertices. Pick tries the light's points first, then compares the pick rectangle with
// the GetExtents box for line and area lights, or with a small square for the others. Sizes are
// read from gCurView during the call, so a result holds only for the view current at that moment.
constexpr int kCirclePoints = 13;

// A closed ring: indices 0, 3, 6 and 9 are a quarter turn apart, and i and i + 6 lie opposite each
// other. The walks rely on this when they pick single points.
struct Circle {
    Pt3D p[kCirclePoints];
};

// Every point is first set to the centre, so the array holds defined values before PolarPoints
// fills it. The axis need not have unit length: WalkLine passes plain differences of points.
Circle MakeCircle(const Pt3D& centre, const Pt3D& axis, double radius) {
    Circle c;
    for (Pt3D& p : c.p)
        p = centre;
    // The magnitude gives the size; a negative radius starts on the other side.
    CircleClass::PolarPoints(centre, axis, radius, kCirclePoints, c.p);
    return c;
}

// Direction of v with length 1. WalkPoint passes differences between a circle point and its
// centre, which have length R.
Pt3D Unit(const Pt3D& v) {
    Pt3D u;
    Pt3D_WithLength(&u, v, 1.0);
    return u;
}

// What a walk does with the glyph's pieces: draws them, or adds their points
// to a box.
class GlyphWalk {
  public:
    virtual ~GlyphWalk() = default;
    virtual void Line(const Pt3D& a, const Pt3D& b) = 0;
    virtual void Arrow(const Pt3D& a, const Pt3D& b) = 0;
    // 12 points; the 13th repeats the first.
    virtual void CircleShape(const Circle& c) = 0;
    // These two have empty defaults because the marks are not glyph geometry: BoxWalk leaves them
    // out, and a box grows only through lines, arrows and circles.
    virtual void DefPoints() {}
    virtual void PositionMark(const Pt3D&) {}
};

// Sends each piece to the polyline call. Arrows carry pen_, while lines and circles pass a null
// pen. The points go into local arrays because the call changes them, and the walk still needs its
// own values.
class DrawWalk : public GlyphWalk {
  public:
    DrawWalk(LightClass& light, int mode, const LineFont& arrowPen)
        : light_(light), mode_(mode), pen_(arrowPen) {}
    // Draw gives the start of the pen style 4 and the end style 1. This sets the start to 1 as
    // well, so that both ends of a point light's arrows look alike.
    void SetDoubleArrows() { pen_.SetArrowStartStyle(1); }
    void Line(const Pt3D& a, const Pt3D& b) override {
        Pt3D p[2] = {a, b};
        draw_PolyLine3D(2, p, nullptr, 2);
    }
    void Arrow(const Pt3D& a, const Pt3D& b) override {
        Pt3D p[2] = {a, b};
        draw_PolyLine3D(2, p, &pen_, 2);
    }
    void CircleShape(const Circle& c) override {
        Circle copy = c;  // the drawing call transforms its points in place
        draw_PolyLine3D(kCirclePoints, copy.p, nullptr, 2);
    }
    void DefPoints() override { light_.DrawDefPoints(2, mode_); }
    void PositionMark(const Pt3D& p) override { draw_Diamond3D(p, static_cast<int16_t>(mode_)); }
    LineFont& Pen() { return pen_; }

  private:
    LightClass& light_;
    int mode_;
    LineFont pen_;
};

// Grows the caller's min and max in place, so both must hold an inverted box (min above max)
// before the first Add.
class BoxWalk : public GlyphWalk {
  public:
    BoxWalk(Pt3D* min, Pt3D* max, bool view) : min_(min), max_(max), view_(view) {}
    // Takes the point by value because the view conversion overwrites it. Converting each point
    // before comparing gives a tight box in view coordinates; turning the corners of a world box
    // would give a looser one. Without a current view the point stays in world coordinates.
    void Add(Pt3D p) {
        if (view_ && gCurView != nullptr)
            gCurView->WorldToViewPoints(1, &p);
        min_->x = std::min(min_->x, p.x);
        min_->y = std::min(min_->y, p.y);
        min_->z = std::min(min_->z, p.z);
        max_->x = std::max(max_->x, p.x);
        max_->y = std::max(max_->y, p.y);
        max_->z = std::max(max_->z, p.z);
    }
    void Line(const Pt3D& a, const Pt3D& b) override {
        Add(a);
        Add(b);
    }
    void Arrow(const Pt3D& a, const Pt3D& b) override { Line(a, b); }
    void CircleShape(const Circle& c) override {
        // Stops before the closing point, which would only add the first one again.
        for (int i = 0; i < kCirclePoints - 1; ++i)
            Add(c.p[i]);
    }

  private:
    Pt3D* min_;
    Pt3D* max_;
    bool view_;
};

// Bit 0 of the display options decides whether the defining points show. It also changes the shape
// of a spot and how many points Pick offers.
bool ShowsDefPoints(const LightClass& light) {
    return (light.Flags().displayOptions & 1) != 0;
}

// The pieces of each kind, in drawing order.
void WalkDistant(const LightClass& light, GlyphWalk& walk, bool withDefPoints) {
    // A cylinder from p to p + 2R along the direction, with an arrow reaching 3.5R. With W = 80, R
    // is 2, so the second ring sits 4 units away and the arrow ends at 7.
    const double r = light_GlyphUnit();
    const Pt3D p = light.RefPts(0);
    const Pt3D d = light.GetDirection();
    const Circle a = MakeCircle(p, d, r);
    const Circle b = MakeCircle(p + 2 * r * d, d, r);
    walk.Arrow(p, p + 3.5 * r * d);
    for (int k : {0, 3, 6, 9})
        walk.Line(a.p[k], b.p[k]);
    walk.CircleShape(a);
    walk.CircleShape(b);
    if (withDefPoints && ShowsDefPoints(light)) {
        // The line to the second point also carries that point into the box, since DefPoints adds
        // nothing there.
        walk.Line(p, light.RefPts(1));
        walk.DefPoints();
    }
}

void WalkPoint(const LightClass& light, GlyphWalk& walk) {
    const double r = light_GlyphUnit();
    const Pt3D p = light.RefPts(0);
    // Draws one arrow through the centre between two opposite ring points. Each end is pushed out
    // to 2.5R, so the arrow is 5R long and stands out from the rings on both sides.
    auto through = [&](const Circle& c, int i, int j) {
        walk.Arrow(p + 2.5 * r * Unit(c.p[i] - p), p + 2.5 * r * Unit(c.p[j] - p));
    };
    const Circle x = MakeCircle(p, Pt3D(1, 0, 0), r);
    through(x, 0, 6);
    through(x, 3, 9);
    walk.CircleShape(x);
    const Circle y = MakeCircle(p, Pt3D(0, 1, 0), r);
    // Only one pair is taken from this ring: the X ring has already given two of the three arrows.
    through(y, 0, 6);
    walk.CircleShape(y);
    walk.CircleShape(MakeCircle(p, Pt3D(0, 0, 1), r));
    if (ShowsDefPoints(light))
        walk.PositionMark(p);
}

void WalkSpot(const LightClass& light, GlyphWalk& walk, bool forBox) {
    const double r = light_GlyphUnit();
    const LightData& data = light.Data();
    const Pt3D p = light.RefPts(0);
    const Pt3D d = light.GetDirection();
    const bool defPoints = ShowsDefPoints(light);
    // Without visible defining points the cone has a fixed screen size of 2R. With them it reaches
    // as far as the second point, so its length is then a model distance and grows on the screen
    // when zooming in.
    double length = 2 * r;
    if (defPoints) {
        length = Pt3D_Distance(p, light.RefPts(1));
        walk.Line(p, light.RefPts(1));
        walk.DefPoints();
    }
    const Pt3D base = p + length * d;
    // The box leaves the inner circle out. With a cone angle of 60 and a delta of 10, the inner
    // half angle is (60 - 20) / 2 = 20 degrees against 30 for the outer one, so the circle lies
    // inside and could not widen the box.
    if (data.coneDeltaAngle > 0.0001 && !forBox) {
        const double inner =
            length * NUM_SafeTan((data.coneAngle - 2 * data.coneDeltaAngle) * M_PI / 180 / 2);
        walk.CircleShape(MakeCircle(base, d, inner));
    }
    // Half the full cone angle gives the radius: at length 10 and angle 60 it is 10 * tan(30°),
    // about 5.77.
    const Circle outer = MakeCircle(base, d, length * NUM_SafeTan(data.coneAngle * M_PI / 180 / 2));
    walk.Arrow(p, p + 3.5 * r * d);
    // The index 12 * i / n spreads the cone's lines evenly over the ring: n = 4 takes points 0, 3,
    // 6 and 9, and n = 12 takes each of the 12 once.
    const int n = defPoints ? 12 : 4;
    for (int i = 0; i < n; ++i)
        walk.Line(p, outer.p[(12 * i) / n]);
    walk.CircleShape(outer);
}

void WalkLine(const LightClass& light, GlyphWalk& walk) {
    const int32_t n = light.NumDefPts();
    // A tube needs at least one segment. The code below reads pts[0], pts[1] and pts[n - 2], so
    // this check must stay ahead of it.
    if (n < 2)
        return;
    const double w = light_ViewWidth();
    // The tube's thickness follows the polyline's length, but within limits: 50 gives 0.05 W,
    // anything under 5 gives 0.005 W, and anything over 100 gives 0.1 W.
    const double length = std::clamp(light.PolylineLength(), 5.0, 100.0);
    const double radius = length / 1000.0 * w;
    const Pt3D* pts = light.AccessPts(ENT_PTS_START);
    const Circle c = MakeCircle(pts[0], pts[1] - pts[0], radius);
    // The arrows point away from the axis at the four quarter points and are 0.05 W long, which
    // equals 2R.
    for (int k : {0, 3, 6, 9})
        walk.Arrow(c.p[k], c.p[k] + light_ViewScaledVector(c.p[k] - pts[0], 0.05));
    walk.CircleShape(c);
    Circle last = c;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Circle a = MakeCircle(pts[i], pts[i + 1] - pts[i], radius);
        // The far ring of a segment is turned to the next segment's axis, so its points match the
        // near ring from which the next segment starts and the tube's lines meet at the bend. The
        // last segment has no successor and uses its own axis.
        const Pt3D nextAxis = i + 2 < n ? pts[i + 2] - pts[i + 1] : pts[i + 1] - pts[i];
        last = MakeCircle(pts[i + 1], nextAxis, radius);
        for (int k : {0, 3, 6, 9})
            walk.Line(a.p[k], last.p[k]);
    }
    last = MakeCircle(pts[n - 1], pts[n - 1] - pts[n - 2], radius);
    walk.CircleShape(last);
    for (int k : {0, 3, 6, 9})
        walk.Arrow(last.p[k], last.p[k] + light_ViewScaledVector(last.p[k] - pts[n - 1], 0.05));
    // Since n is at least 2 here, the marks appear only for a line of exactly two points.
    if (ShowsDefPoints(light) && n <= 2)
        walk.DefPoints();
}

// The facets of the emitter mesh with an arrow along each corner's normal.
void WalkAreaMesh(const FaceListClass& mesh, GlyphWalk& walk) {
    for (int32_t i = 0; i < mesh.GetCount(); ++i) {
        const DPt3D* v = mesh.GetVerticesAt(i);
        const DPt3D* nrm = mesh.GetNormalsAt(i);
        const FacetRec* f = mesh.GetFacetsAt(i);
        const int32_t nv = mesh.GetVertexCountAt(i);
        const int32_t nn = mesh.GetNormalCountAt(i);
        // A face needs vertices, normals and facets to be drawn; one that lacks any of these
        // arrays is passed over and the others still appear.
        if (v == nullptr || nrm == nullptr || f == nullptr)
            continue;
        for (int32_t k = 0; k < mesh.GetFacetCountAt(i); ++k) {
            const int32_t p[4] = {f[k].point0, f[k].point1, f[k].point2, f[k].point3};
            const int32_t n[4] = {f[k].normal0, f[k].normal1, f[k].normal2, f[k].normal3};
            // A fourth index of -1 marks a triangle; otherwise the facet has four corners.
            const int corners = p[3] == -1 ? 3 : 4;
            Pt3D corner[4];
            bool valid = true;
            // All corners are checked and gathered before anything is drawn, so a facet with a
            // vertex index out of range is dropped whole.
            for (int c = 0; c < corners; ++c) {
                if (p[c] < 0 || p[c] >= nv) {
                    valid = false;
                    break;
                }
                corner[c] = Pt3D(v[p[c]].x, v[p[c]].y, v[p[c]].z);
            }
            if (!valid)
                continue;
            for (int c = 0; c < corners; ++c) {
                // A bad normal index costs only that corner's arrow; the facet's outline is still
                // drawn.
                if (n[c] < 0 || n[c] >= nn)
                    continue;
                const Pt3D normal(nrm[n[c]].x, nrm[n[c]].y, nrm[n[c]].z);
                walk.Arrow(corner[c], corner[c] + light_ViewScaledVector(normal, 0.05));
            }
            for (int c = 0; c < corners; ++c)
                walk.Line(corner[c], corner[(c + 1) % corners]);
        }
    }
}

// Draws the area light's stored curves, each list being optional. In the flat, Gouraud and Phong
// passes only a selected light shows its outlines; in other passes they are drawn either way.
void DrawOutlines(LightClass& light, int mode) {
    const uint8_t pass = gRenderOptions != nullptr ? gRenderOptions->passMode : RENDER_WIREFRAME;
    const bool shaded = pass == RENDER_FLAT || pass == RENDER_GOURAUD || pass == RENDER_PHONG;
    const Color8 foreground = redraw_Services().ForegroundColor();
    for (LightOutlineList* list : {light.Edges(), light.IsoCurves(), light.Silhouettes()}) {
        if (list == nullptr)
            continue;
        for (auto& curve : *list) {
            if (!curve)
                continue;
            // The curves are entities with flags of their own, so selection, layer, colour and
            // weight are copied from the light or the foreground on each draw. Otherwise they
            // would keep the state of an earlier draw. The cleared bit is the one ShowsDefPoints
            // tests.
            FlagData& f = curve->Flags();
            f.selected = light.Flags().selected;
            f.displayOptions = static_cast<uint8_t>(f.displayOptions & ~1);
            f.pen.SetColor(foreground);
            f.pen.SetWeight(light.Pen().GetWeight());
            f.layer = light.Flags().layer;
            if (shaded && f.selected == 0)
                continue;
            // A selected outline is drawn over the shaded faces.
            const bool lift = f.selected != 0;
            // The two gl_EdgeOffset calls, 0 before and 1 after, form a pair around the drawing.
            // An exit between them would leave the offset unpaired.
            if (lift)
                mesh_Services().gl_EdgeOffset(0, pass);
            curve->Draw(mode);
            if (lift)
                mesh_Services().gl_EdgeOffset(1, pass);
        }
    }
}

}  // namespace

double light_ViewWidth() {
    // A width of 1 keeps the sizes nonzero when there is no view.
    if (gCurView == nullptr)
        return 1.0;
    const ViewWindow w = gCurView->CurrentWindow();
    return w.max.x - w.min.x;
}

double light_GlyphUnit() {
    return 0.025 * light_ViewWidth();
}

Pt3D light_ViewScaledVector(const Pt3D& v, double fraction) {
    // A zero vector has no direction to scale, so it must not reach Pt3D_WithLength. Callers then
    // get an arrow of zero length.
    if (v.Length() == 0.0)
        return v;
    Pt3D out;
    Pt3D_WithLength(&out, v, fraction * light_ViewWidth());
    return out;
}

void LightClass::Draw(int mode) {
    // Only mode 1 is replaced for a selected light; any other mode passes through. The highlight
    // test further down looks for 10, so this must come first.
    if (Flags().selected != 0 && mode == 1)
        mode = 10;
    LineFont arrowPen;
    arrowPen.SetArrowStartStyle(4);
    arrowPen.SetArrowStartShow(true);
    arrowPen.SetArrowEndStyle(1);
    arrowPen.SetArrowEndShow(true);
    // The heads are sized from the glyph unit so that they keep their proportion to the shafts at
    // any zoom.
    arrowPen.SetArrowLength(static_cast<float>(light_GlyphUnit()));
    arrowPen.SetArrowWidth(static_cast<float>(light_GlyphUnit() / 2));
    const Color8 foreground = redraw_Services().ForegroundColor();
    SetupPen(this, mode, &foreground);
    DrawWalk walk(*this, mode, arrowPen);
    // Distant and spot lights need a second point, while a point light needs only its position.
    // WalkLine makes its own check.
    const bool twoPoints = NumDefPts() >= 2;
    switch (Kind()) {
        case LIGHT_DISTANT:
            if (twoPoints)
                WalkDistant(*this, walk, true);
            break;
        case LIGHT_POINT:
            if (HasPoints()) {
                walk.SetDoubleArrows();
                WalkPoint(*this, walk);
            }
            break;
        case LIGHT_SPOT:
            if (twoPoints)
                WalkSpot(*this, walk, false);
            break;
        case LIGHT_LINE:
            WalkLine(*this, walk);
            break;
        case LIGHT_AREA:
            DrawOutlines(*this, mode);
            if (mesh_)
                WalkAreaMesh(*mesh_, walk);
            break;
        default:
            break;
    }
    EntServices& s = ent_Services();
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10))
        selection_Port().HighlightEntity(*this, mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
}

void LightClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    const uint8_t kind = Kind();
    // These returns leave min and max as the caller set them, so a caller must fill in its own
    // values first, as Pick does.
    if (kind == LIGHT_AMBIENT || kind == 3 || (kind == LIGHT_AREA && !mesh_))
        return;
    // Line and area lights pass because WalkLine counts its own points and the area case reads the
    // mesh.
    if (kind != LIGHT_AREA && kind != LIGHT_LINE && !HasPoints())
        return;
    *min = Pt3D(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT);
    *max = Pt3D(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    // The box starts inverted, so the first point sets both corners. If the walk adds nothing, for
    // example for a line with one point, it stays inverted and overlaps no rectangle in Pick.
    BoxWalk box(min, max, (flags & EXT_VIEW) != 0);
    switch (kind) {
        case LIGHT_DISTANT:
            if (NumDefPts() >= 2)
                WalkDistant(*this, box, true);
            break;
        case LIGHT_POINT:
            WalkPoint(*this, box);
            break;
        case LIGHT_SPOT:
            if (NumDefPts() >= 2)
                WalkSpot(*this, box, true);
            break;
        case LIGHT_LINE:
            WalkLine(*this, box);
            break;
        case LIGHT_AREA:
            // Only mesh vertices count here, so the normal arrows drawn by WalkAreaMesh do not
            // widen the box.
            for (int32_t i = 0; i < mesh_->GetCount(); ++i) {
                const DPt3D* v = mesh_->GetVerticesAt(i);
                for (int32_t k = 0; k < mesh_->GetVertexCountAt(i); ++k)
                    box.Add(Pt3D(v[k].x, v[k].y, v[k].z));
            }
            break;
        default:
            break;
    }
}

void LightClass::ComputeExtents(int flags) {
    EntData::ComputeExtents(flags);
}

int LightClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    const uint8_t kind = Kind();
    if (kind == LIGHT_AMBIENT)
        return 0;
    // The base test sees only the points that stand for the glyph.
    std::vector<Pt3D> all(AccessPts(ENT_PTS_START), AccessPts(ENT_PTS_START) + AllocatedPts());
    int32_t offered = 0;
    // These kinds offer their position, and the second point only while it is shown, so a hidden
    // point cannot be picked. The minimum with AllocatedPts keeps the count within the copied
    // points.
    if (kind == LIGHT_DISTANT || kind == LIGHT_POINT || kind == LIGHT_SPOT || kind == 3)
        offered = std::min<int32_t>(ShowsDefPoints(*this) ? 2 : 1, AllocatedPts());
    else if (kind == LIGHT_LINE && AllocatedPts() <= 2)
        offered = AllocatedPts();
    HitTestPort& s = hittest_Port();
    if (offered > 0 && s.Selection_HitTestPoints(*this, all.data(), offered, request, hit, hitData) != 0)
        return 1;

    // The box the pick hands over, else the request's own rectangle.
    double rect[4];
    // The rectangle is ordered left, bottom, right, top in view coordinates, as the comparisons
    // below show: rect[0] and rect[1] are the low side, rect[2] and rect[3] the high side.
    if (hitData != nullptr)
        std::copy_n(static_cast<const double*>(hitData), 4, rect);
    else if (!s.PickRectangle(request, rect))
        return 0;
    const double r = light_GlyphUnit();
    bool hitGlyph = false;
    if (kind == LIGHT_LINE || kind == LIGHT_AREA) {
        if (kind == LIGHT_AREA && !mesh_)
            return 0;
        Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        if (kind == LIGHT_LINE)
            lo = hi = Pt3D();
        GetExtents(EXT_VIEW, &lo, &hi);
        hitGlyph = rect[2] >= lo.x && rect[0] <= hi.x && rect[3] >= lo.y && rect[1] <= hi.y;
    } else if (HasPoints()) {
        // The other glyphs are tested as a square with half side R around the point R along the
        // direction. For a distant light that is the middle of its 2R cylinder. The point is moved
        // in world coordinates and only then converted to the view.
        Pt3D q = RefPts(0) + r * GetDirection();
        if (gCurView != nullptr)
            gCurView->WorldToViewPoints(1, &q);
        // Two intervals overlap when each starts before the other ends. With q.x = 10 and R = 2, a
        // rectangle from 11 to 20 hits in x because 8 <= 20 and 12 >= 11; touching edges count as
        // a hit.
        hitGlyph = q.x - r <= rect[2] && q.x + r >= rect[0] && q.y - r <= rect[3] && q.y + r >= rect[1];
    }
    if (!hitGlyph)
        return 0;
    s.Selection_StoreEntityHit(hit, *this, 2, HasPoints() ? RefPts(0) : Pt3D());
    return 1;
}
