// The kinds of the section sampler (see section_sampler.h): a profile swept along
// a path (subtype 31), a profile revolved about an axis curve (24) and a profile
// between two rails (23).
#include <cmath>

#include "modeling/acis/curves/curves.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/section_sampler.h"
#include "modeling/cad_entities/surfaces/geometry/section_texts.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/message_port.h"

namespace {

// How near a profile must come to a rail, and to a rail's far end to run back.
constexpr double kRailTouch = 0.001;
constexpr double kRailEnd = 0.0001;
constexpr double kRailFarEnd = 0.999;
// How near the turned section must end to rail B.
constexpr double kRailBReach = 0.01;
// Vectors shorter than this have no usable direction and lengths below it cannot serve as a
// divisor, so the section functions test against it before they take a unit vector or a scale from
// a chord.
constexpr double kDegenerate = 1e-6;

// Answers null for a null entity, for a category other than 1 and for an entity that is not a
// CurveClass, so a caller needs only one test per input.
CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->Category() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr;
}

// Counts as a success only when Evaluate answers exactly 1. The tangent is passed on as Evaluate
// gives it, so callers make it a unit vector before they compare or turn by it.
bool At(CurveClass* c, double t, Pt3D* p, Pt3D* tangent = nullptr) {
    Pt3D scratch;
    return c->Evaluate(2, t, p, tangent != nullptr ? tangent : &scratch) == 1;
}

Matrix3D Move(const Pt3D& by) {
    Matrix3D m;
    m.Translate(by.x, by.y, by.z);
    return m;
}

Matrix3D Turn(const Pt3D& from, const Pt3D& to) {
    Matrix3D m;
    return m.RotationBetween(from, to);
}

Matrix3D Scale(double s) {
    Matrix3D m;
    m.ScaleUniform(s);
    return m;
}

// The copy belongs to the caller, who hands it on as the section or deletes it; the input curve
// itself is never transformed.
CurveClass* CopyOf(CurveClass* c) {
    return dynamic_cast<CurveClass*>(c->Clone(Matrix3D()));
}

// The z direction stands unless curve_GetPlane writes another normal. The sign carries no meaning
// for the sweep, so callers flip the normal to agree with a rail or path tangent.
Pt3D PlaneNormal(CurveClass* c) {
    Pt3D n(0, 0, 1), p;
    curve_GetPlane(c, &n, &p);
    return Pt3D_Unit(n);
}

// The sweep must be exactly 360, so an arc of 359.9 degrees is handled as an open profile.
bool FullCircle(EntData* e) {
    auto* circle = dynamic_cast<CircleClass*>(e);
    return circle != nullptr && circle->GetSweepAngle() == 360.0;
}

// The circle has a and b at the ends of a diameter and starts at a. Points that coincide give a
// point entity in place of a circle of radius zero. The result belongs to the caller.
CurveClass* CircleAcross(const Pt3D& a, const Pt3D& b, const Pt3D& along) {
    if ((a - b).Length() < kDegenerate)
        return new PointClass(a);
    const Pt3D chord = b - a;
    CircleArcRecord arc;
    arc.center = (a + b) * 0.5;
    // The double cross product keeps the part of `along` that is square to the chord, so the
    // circle's plane holds the chord even when the rail runs at a slant. With chord (2,0,0) and
    // along (1,1,0) the products are (0,0,2) and then (0,4,0), which gives the normal (0,1,0).
    arc.normal = Pt3D_Unit((chord ^ along) ^ chord);
    arc.xAxis = Pt3D_Unit(a - arc.center);
    arc.radius = chord.Length() / 2;
    arc.startAngle = 0;
    arc.endAngle = 360;
    return new CircleClass(arc);
}

EntData* Parent(ASurfClass& surface, uint8_t link, int n) {
    EntData* parent = nullptr;
    return link_FindParent(surface.LinkHead(), link, n, &parent) ? parent : nullptr;
}

// Link numbers start at 1 and inputs at 0, so link n lands in inputs[n - 1]. One absent parent
// makes the whole lookup fail.
bool Lookup(ASurfClass& surface, uint8_t link, int count, SectionContext* c) {
    for (int i = 0; i < count; ++i)
        if ((c->inputs[i] = Parent(surface, link, i + 1)) == nullptr)
            return false;
    return true;
}

// The set keeps only a pointer to the context, which is a local of the calling function, so the
// sampling must finish before that function returns. The answer 1 means that the sampler ran;
// set.count tells whether it found any sections.
int16_t Run(SectionSet& set, const SectionContext& c, SectionFn fn, int16_t mode, int16_t fixedCount) {
    set.context = &c;
    set.sectionFn = fn;
    set.mode = mode;
    set.fixedCount = fixedCount;
    sect_Sample(set);
    set.rail0.reset();
    set.rail1.reset();
    return 1;
}

// With byLength, v is a share of the rail's length and not its parameter: on a rail 200 long, v =
// 0.25 gives the point 50 along it. Equal steps of v are then equal distances, however unevenly
// the curve is parametrised.
bool RailPoint(CurveClass* rail, bool byLength, double v, Pt3D* p, Pt3D* tangent) {
    if (!byLength)
        return At(rail, v, p, tangent);
    double t = 0;
    return rail->ParamAtLength(v * rail->Length(0, 1), p, tangent, &t) == 1;
}

}  // namespace

// ---- sweep and revolution --------------------------------------------------------

// The profile turned so that its plane faces along the path at v and carried with
// the path: the profile keeps where it stands against the path's start, so that a
// profile drawn about the path (a circle centred on it) stays about it, and one that
// starts on the path's start stays on the path.
CurveClass* sect_SweepSection(double v, const SectionContext& c) {
    CurveClass* profile = AsCurve(c.inputs[0]);
    CurveClass* path = AsCurve(c.inputs[1]);
    if (profile == nullptr || path == nullptr)
        return nullptr;
    Pt3D p, tangent, p0, t0;
    if (!At(path, v, &p, &tangent) || !At(path, 0, &p0, &t0))
        return nullptr;
    CurveClass* s = CopyOf(profile);
    if (s == nullptr)
        return nullptr;
    // Without the flip, a normal drawn against the path would turn the profile over, even at v = 0
    // where it should stay as drawn.
    Pt3D n = PlaneNormal(profile);
    if (n * t0 < 0)
        n = -n;
    // The turn works about the origin, so the path's start is moved there first and the section is
    // carried to p last. For a straight path along x from (10,0,0), a profile point (10,2,0) goes
    // to (0,2,0) and, at p = (15,0,0), ends at (15,2,0). Every section starts from the original
    // profile, so errors do not add up along the path.
    Matrix3D m = Matrix3D_Multiply(Move(-p0), Turn(n, Pt3D_Unit(tangent)));
    m.Translate(p.x, p.y, p.z);
    s->Transform(2, m);
    return s;
}

// Here v runs along the profile, and the section is the arc that the profile's point at v
// describes about the axis. The sections therefore lie across the profile and are not turned
// copies of it.
CurveClass* sect_RevolutionSection(double v, const SectionContext& c) {
    CurveClass* profile = AsCurve(c.inputs[0]);
    CurveClass* axis = AsCurve(c.inputs[1]);
    if (profile == nullptr || axis == nullptr)
        return nullptr;
    Pt3D q;
    if (!At(profile, v, &q))
        return nullptr;
    Pt3D centre, direction;
    double t = CURVE_UNCLAMPED;
    axis->ClosestPoint(1, q, &centre, &direction, &t);
    direction = Pt3D_Unit(direction);
    const double r = (centre - q).Length();
    // A point on the axis describes no circle. The null answer makes SectionAt try a nearby v for
    // a start section, and makes sect_Refine pass over this v.
    if (r <= c.tolerance)
        return nullptr;
    // The arc always runs from 0 up to a positive angle, so a negative angle is expressed by
    // reversing the axis: -90 about +z becomes 90 about -z.
    double angle = c.value1;
    if (angle < 0) {
        direction = -direction;
        angle = -angle;
    }
    CircleArcRecord arc;
    arc.center = centre;
    arc.normal = direction;
    // Measuring the angle from q makes the arc start on the profile itself.
    arc.xAxis = Pt3D_Unit(q - centre);
    arc.radius = r;
    arc.startAngle = 0;
    arc.endAngle = angle;
    auto* circle = new CircleClass(arc);
    if (circle->GetRadius() < CIRCLE_MIN_SIZE) {
        delete circle;
        return nullptr;
    }
    return circle;
}

int16_t sect_Sweep(ASurfClass& surface, SectionSet& set) {
    SectionContext c;
    if (!Lookup(surface, LINK_SWEEP_SURF, 2, &c))
        return 0;
    c.tolerance = SECT_TOLERANCE;
    return Run(set, c, sect_SweepSection, SECT_ADAPTIVE, 0);
}

int16_t sect_Revolution(ASurfClass& surface, SectionSet& set) {
    SectionContext c;
    if (!Lookup(surface, LINK_SOR_SURF, 2, &c))
        return 0;
    // The angle is in degrees, and its sign gives the direction of the turn.
    c.value1 = surface.fields.Param[0];
    c.tolerance = SECT_TOLERANCE;
    return Run(set, c, sect_RevolutionSection, SECT_ADAPTIVE, 0);
}

// ---- two rails ---------------------------------------------------------------------

bool sect_Rail2Check(EntData* a, EntData* b, EntData* c, int16_t* flagA, int16_t* flagB) {
    *flagA = 0;
    *flagB = 0;
    // A full circle need not touch the rails, because its sections are built from the rail points
    // alone; both flags stay 0.
    if (FullCircle(c))
        return true;
    CurveClass* ra = AsCurve(a);
    CurveClass* rb = AsCurve(b);
    CurveClass* profile = AsCurve(c);
    if (ra == nullptr || rb == nullptr || profile == nullptr)
        return false;
    Pt3D p, q;
    double dA = 0, dB = 0;
    // A distance that cannot be computed counts as not touching.
    if (GEI_EntityDistance(c, a, &p, &q, &dA) == 0 || GEI_EntityDistance(c, b, &p, &q, &dB) == 0 ||
        dA > kRailTouch || dB > kRailTouch)
        return false;
    Pt3D cs, ce;
    if (!At(profile, 0, &cs) || !At(profile, 1, &ce))
        return false;
    auto foot = [](CurveClass* rail, const Pt3D& from, double* t) {
        Pt3D at;
        *t = 0;
        rail->ClosestPoint(0, from, &at, nullptr, t);
        return (at - from).Length();
    };
    double t = 0;
    // The profile may be drawn from A to B or from B to A. Its start is taken as the end on rail A
    // when it lies within kRailTouch of that rail, otherwise its other end is.
    const bool startOnA = foot(ra, cs, &t) <= kRailTouch;
    const Pt3D onA = startOnA ? cs : ce;
    const Pt3D onB = startOnA ? ce : cs;
    // A flag is set when the profile stands at the far end of that rail, for example at t = 1.
    // sect_Rail2ArcSection then reads the rail backwards, so that v = 0 is where the profile was
    // drawn.
    if (foot(ra, onA, &t) <= kRailEnd && t > kRailFarEnd)
        *flagA = 1;
    if (foot(rb, onB, &t) <= kRailEnd && t > kRailFarEnd)
        *flagB = 1;
    return true;
}

// The circle spans from rail A's point at v to the nearest point of rail B; B's own point at v
// serves only when no nearest point is found. Both rails must already be known to be curves, as
// sect_Rail2Section checks.
CurveClass* sect_Rail2CircleSection(double v, const SectionContext& c) {
    CurveClass* a = AsCurve(c.inputs[0]);
    CurveClass* b = AsCurve(c.inputs[1]);
    Pt3D av, ta;
    if (!At(a, v, &av, &ta))
        return nullptr;
    Pt3D p;
    double t = 0;
    if (!b->ClosestPoint(0, av, &p, nullptr, &t) && !At(b, v, &p))
        return nullptr;
    return CircleAcross(av, p, ta);
}

CurveClass* sect_Rail2EllipseSection(double v, const SectionContext& c) {
    CurveClass* a = AsCurve(c.inputs[0]);
    CurveClass* b = AsCurve(c.inputs[1]);
    auto* profile = dynamic_cast<EllipseClass*>(c.inputs[2]);
    Pt3D av, ta;
    if (a == nullptr || b == nullptr || profile == nullptr || !At(a, v, &av, &ta))
        return nullptr;
    Pt3D p;
    double t = 0;
    if (!b->ClosestPoint(0, av, &p, nullptr, &t) && !At(b, v, &p))
        return nullptr;
    if ((av - p).Length() < kDegenerate)
        return new PointClass(av);
    // One semi-axis spans half the chord between the rails; the other keeps the
    // profile's proportion, in the plane that holds rail A's tangent.
    const Pt3D chord = p - av;
    const Pt3D half = chord * 0.5;
    const Pt3D normal = Pt3D_Unit((chord ^ ta) ^ chord);
    // A profile with radii 4 and 2 has the ratio 0.5, so rails 10 apart give semi-axes of 5 and
    // 2.5. An X radius of zero falls back to a circle.
    const double ratio = profile->GetXRadius() > 0 ? profile->GetYRadius() / profile->GetXRadius() : 1.0;
    return new EllipseClass((av + p) * 0.5, half, normal, 0.0, 360.0, ratio, 2);
}

CurveClass* sect_Rail2Section(double v, const SectionContext& c) {
    CurveClass* a = AsCurve(c.inputs[0]);
    CurveClass* b = AsCurve(c.inputs[1]);
    CurveClass* profile = AsCurve(c.inputs[2]);
    if (a == nullptr || b == nullptr || profile == nullptr)
        return nullptr;
    if (FullCircle(profile))
        return sect_Rail2CircleSection(v, c);
    if (auto* ellipse = dynamic_cast<EllipseClass*>(profile); ellipse != nullptr && ellipse->IsFull())
        return sect_Rail2EllipseSection(v, c);
    Pt3D n = PlaneNormal(profile);
    Pt3D a0, ta0, b0, av, tav, bv;
    if (!At(a, 0, &a0, &ta0) || !At(b, 0, &b0))
        return nullptr;
    if ((a0 - b0).Length() < kDegenerate)
        return new PointClass(a0);
    if (!At(a, v, &av, &tav) || !At(b, v, &bv))
        return nullptr;
    ta0 = Pt3D_Unit(ta0);
    tav = Pt3D_Unit(tav);
    CurveClass* s = CopyOf(profile);
    if (s == nullptr)
        return nullptr;
    // Scaling and turning work about the origin, so the start of rail A is moved there first and
    // stays the fixed point of both. Rails 10 apart at the start and 15 apart at v give the factor
    // 1.5, so a profile 4 high becomes 6 high.
    s->Transform(2, Move(-a0));
    s->Transform(2, Scale((av - bv).Length() / (a0 - b0).Length()));
    if (n * ta0 < 0)
        n = -n;
    s->Transform(2, Turn(n, tav));
    Pt3D foot;
    double tc = 0;
    // The parameter of the profile's point nearest to rail B's start is found on the original and
    // then used on the copy, to find the point that has to face rail B.
    profile->ClosestPoint(0, b0, &foot, nullptr, &tc);
    s->Transform(2, Move(av));
    Pt3D q;
    // The first turn only aligns the plane with rail A's tangent. This second one, made about av,
    // swings the section until its rail B point lies in the direction of bv; it is left out when
    // either direction is too short to define.
    if (At(s, tc, &q) && (q - av).Length() > kDegenerate && (bv - av).Length() > kDegenerate) {
        s->Transform(2, Move(-av));
        s->Transform(2, Turn(Pt3D_Unit(q - av), Pt3D_Unit(bv - av)));
        s->Transform(2, Move(av));
    }
    Pt3D end, start;
    // Either end may be the one on rail B, depending on which way the profile was drawn. A section
    // that misses rail B is deleted, and the sampler sees a null for this v.
    if ((At(s, 1, &end) && (end - bv).Length() <= kRailBReach) ||
        (At(s, 0, &start) && (start - bv).Length() <= kRailBReach))
        return s;
    delete s;
    return nullptr;
}

CurveClass* sect_Rail2ArcSection(double v, const SectionContext& c) {
    CurveClass* a = AsCurve(c.inputs[0]);
    CurveClass* b = AsCurve(c.inputs[1]);
    CurveClass* profile = AsCurve(c.inputs[2]);
    if (a == nullptr || b == nullptr || profile == nullptr)
        return nullptr;
    const bool backA = c.value1 > 0.1, backB = c.value2 > 0.1;
    // A rail that runs back is read from its far end: v = 0.25 gives 0.75.
    const double vA = backA ? 1 - v : v, vB = backB ? 1 - v : v;
    Pt3D pa, ta, pb, tb;
    if (FullCircle(profile)) {
        if (!RailPoint(a, true, v, &pa, &ta) || !RailPoint(b, true, v, &pb, &tb))
            return nullptr;
        return CircleAcross(pa, pb, ta);
    }
    Pt3D n = PlaneNormal(profile);
    Pt3D ab, tab, bb, tbb;
    // ab and bb are the rail ends where the profile was drawn. They and the tangent at ab are the
    // reference for size and orientation, as the rail starts are in sect_Rail2Section.
    if (!RailPoint(a, true, vA, &pa, &ta) || !RailPoint(b, true, vB, &pb, &tb) ||
        !RailPoint(a, true, backA ? 1 : 0, &ab, &tab) || !RailPoint(b, true, backB ? 1 : 0, &bb, &tbb))
        return nullptr;
    Pt3D ca, cb;
    double t = 0, tb0 = 0;
    profile->ClosestPoint(0, ab, &ca, nullptr, &t);
    profile->ClosestPoint(0, bb, &cb, nullptr, &tb0);
    if ((pa - pb).Length() < kDegenerate)
        return new PointClass(pa);
    // With both rail ends nearest to the same profile point there is no width to scale from.
    if ((ca - cb).Length() < kDegenerate)
        return nullptr;
    ta = Pt3D_Unit(ta);
    if (n * Pt3D_Unit(tab) < 0)
        n = -n;
    CurveClass* s = CopyOf(profile);
    if (s == nullptr)
        return nullptr;
    s->Transform(2, Move(-ca));
    s->Transform(2, Scale((pa - pb).Length() / (ca - cb).Length()));
    const Pt3D u = Pt3D_Unit(pa - pb);
    // The target normal is rail A's tangent with its part along the chord removed, so the plane of
    // the section holds the line between the two rail points.
    s->Transform(2, Turn(n, Pt3D_Unit((u ^ ta) ^ u)));
    s->Transform(2, Move(pa));
    Pt3D q;
    if (At(s, tb0, &q) && (q - pa).Length() > kDegenerate) {
        s->Transform(2, Move(-pa));
        s->Transform(2, Turn(Pt3D_Unit(q - pa), Pt3D_Unit(pb - pa)));
        s->Transform(2, Move(pa));
    }
    Pt3D p1, p2;
    double d = 0;
    // The section is dropped only when a measured distance exceeds kRailTouch; if the distance
    // cannot be computed, the section is kept.
    if (GEI_EntityDistance(b, s, &p1, &p2, &d) != 0 && d > kRailTouch) {
        delete s;
        return nullptr;
    }
    return s;
}

int16_t sect_Rail2(ASurfClass& surface, SectionSet& set) {
    SectionContext c;
    if (!Lookup(surface, LINK_SWEEP_SURF, 3, &c))
        return 0;
    int16_t flagA = 0, flagB = 0;
    if (!sect_Rail2Check(c.inputs[0], c.inputs[1], c.inputs[2], &flagA, &flagB)) {
        // Shown once when the surface first fails, not on every later rebuild (a
        // drag of a parent or a document open rebuilds it again and again).
        const std::string text =
            IString_Text(SECT_TEXT_PROFILE_OFF_RAILS, "The profile does not touch both rails.");
        if (surface.fields.FailureState != ASURF_FAILED) {
            LOGGER_Warning(text.c_str(), __FILE__, __LINE__);
            message_Port().MessageBox(1, text, IString_Text(SECT_TEXT_TWO_RAIL_CAPTION, "Two-Rail Sweep"));
        }
        return 0;
    }
    c.value1 = flagA;
    c.value2 = flagB;
    c.tolerance = SECT_TOLERANCE;
    // Unlike the sweep and the revolution, this kind takes its mode and fixed count from the set,
    // so the caller must fill them in beforehand. ShortParam1 of 1 pairs the rails by length, any
    // other value by parameter.
    return Run(set, c, surface.fields.ShortParam1 == 1 ? sect_Rail2ArcSection : sect_Rail2Section, set.mode,
               set.fixedCount);
}
