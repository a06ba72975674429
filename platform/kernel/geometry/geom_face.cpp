// Curves on faces for the wireframe: isolines and silhouettes (see geom.h).
//
// Isolines are lines of constant u or v in the face's parameter plane, cut to the
// face by our 2D hatcher over the face's boundary curves in that plane (crossings
// found on samples of each curve and refined on the curve), so a trimmed face shows
// only the parts of its isolines that lie on it. Silhouettes of
// cones and cylinders are the isolines at the angles where the normal is square to
// the view; those of spheres and tori follow from the surface's equation and are cut
// to the face by classifying dense samples in the parameter plane; other curved
// faces take the outlines that the hidden-line kit computes for the face alone.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Surface.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Samples per full turn when a closed-form silhouette is cut to its face.
constexpr int kClassifySamples = 256;

EdgeCurveKind kindOf(GeomAbs_CurveType type) {
    switch (type) {
        case GeomAbs_Line:
            return EdgeCurveKind::straight;
        case GeomAbs_Circle:
        case GeomAbs_Ellipse:
            return EdgeCurveKind::ellipse;
        default:
            return EdgeCurveKind::spline;
    }
}

// One piece of an isoline: constant u (uIso) or v at `value`, the other parameter
// running from `from` to `to`.
struct IsoPiece {
    bool uIso = true;
    double value = 0.0;
    double from = 0.0, to = 0.0;
};

// The isoline values of one direction: n steps strictly inside [lo, hi], or, along a
// closed periodic direction spanning its period, n steps starting half a step past the
// seam (a line on the seam would lie on the face's boundary).
std::vector<double> isoValues(int n, double lo, double hi, bool wholePeriod) {
    std::vector<double> values;
    if (n <= 0 || !(hi > lo))
        return values;
    values.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        values.push_back(wholePeriod ? lo + (hi - lo) * (i + 0.5) / n : lo + (hi - lo) * (i + 1) / (n + 1));
    }
    return values;
}

// One boundary curve of a face in its parameter plane, with samples along it.
struct Boundary {
    Handle(Geom2d_Curve) curve;
    std::vector<double> params;
    std::vector<gp_Pnt2d> points;
};

// The face's boundary in its parameter plane, its box there, and whether the face
// fills that box: one wire whose boundary curves all run along the box's sides (a
// whole sphere, torus or cylinder side, or any face cut along isolines), so that
// nothing needs cutting.
struct FaceDomain {
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    bool rectangular = false;
    std::vector<Boundary> boundary;
};

// Samples enough to follow a boundary curve: its ends for a line, more for curved kinds.
int samplesFor(const Geom2dAdaptor_Curve& c) {
    switch (c.GetType()) {
        case GeomAbs_Line:
            return 2;
        case GeomAbs_Circle:
        case GeomAbs_Ellipse:
            return 33;
        case GeomAbs_BSplineCurve:
            return std::clamp(4 * c.NbKnots() * c.Degree(), 17, 400);
        default:
            return 65;
    }
}

FaceDomain domainOf(const TopoDS_Face& face) {
    FaceDomain d;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    int wires = 0;
    d.umin = d.vmin = 1e300;
    d.umax = d.vmax = -1e300;
    for (TopExp_Explorer w(forward, TopAbs_WIRE); w.More(); w.Next())
        ++wires;
    for (TopExp_Explorer ex(forward, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        Boundary b;
        double f, l;
        b.curve = BRep_Tool::CurveOnSurface(edge, forward, f, l);
        if (b.curve.IsNull() || !(l > f))
            continue;
        const int n = samplesFor(Geom2dAdaptor_Curve(b.curve, f, l));
        b.params.resize(static_cast<size_t>(n));
        b.points.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            const double t = k == n - 1 ? l : f + (l - f) * k / (n - 1);
            b.params[static_cast<size_t>(k)] = t;
            b.points[static_cast<size_t>(k)] = b.curve->Value(t);
        }
        d.boundary.push_back(std::move(b));
    }
    // Where edges meet, their end samples become the very same point, so the rings
    // close without a gap that a line could slip through (or cross twice).
    std::vector<gp_Pnt2d> corners;
    const double snap = 1e-7;
    auto snapped = [&](gp_Pnt2d& p) {
        for (const gp_Pnt2d& c : corners) {
            if (std::abs(c.X() - p.X()) <= snap && std::abs(c.Y() - p.Y()) <= snap) {
                p = c;
                return;
            }
        }
        corners.push_back(p);
    };
    for (Boundary& b : d.boundary) {
        snapped(b.points.front());
        snapped(b.points.back());
    }
    for (const Boundary& b : d.boundary) {
        for (const gp_Pnt2d& p : b.points) {
            d.umin = std::min(d.umin, p.X());
            d.umax = std::max(d.umax, p.X());
            d.vmin = std::min(d.vmin, p.Y());
            d.vmax = std::max(d.vmax, p.Y());
        }
    }
    if (d.boundary.empty()) {
        d = FaceDomain{};
        BRepTools::UVBounds(forward, d.umin, d.umax, d.vmin, d.vmax);
        return d;
    }
    const double tol = 1e-9 * std::max({1.0, d.umax - d.umin, d.vmax - d.vmin});
    if (wires != 1)
        return d;
    // Along a side of the box: every sample at the side's u (or v).
    for (const Boundary& b : d.boundary) {
        for (const gp_Pnt2d& p : b.points) {
            const gp_Pnt2d& a = b.points.front();
            const bool alongU = std::abs(p.Y() - a.Y()) <= tol &&
                                (std::abs(a.Y() - d.vmin) <= tol || std::abs(a.Y() - d.vmax) <= tol);
            const bool alongV = std::abs(p.X() - a.X()) <= tol &&
                                (std::abs(a.X() - d.umin) <= tol || std::abs(a.X() - d.umax) <= tol);
            if (!alongU && !alongV)
                return d;
        }
    }
    d.rectangular = true;
    return d;
}

// Where a line of constant u (uIso) or v at `value` crosses the face's boundary: the
// other coordinate at every crossing. A sample on the line counts with the half-open
// rule (as lying above it), so a line through a corner of the boundary counts it once
// or twice, never wrongly; each crossing is refined on the curve itself.
std::vector<double> crossings(const FaceDomain& domain, bool uIso, double value) {
    std::vector<double> out;
    auto along = [uIso](const gp_Pnt2d& p) { return uIso ? p.X() : p.Y(); };
    auto across = [uIso](const gp_Pnt2d& p) { return uIso ? p.Y() : p.X(); };
    for (const Boundary& b : domain.boundary) {
        for (size_t k = 0; k + 1 < b.points.size(); ++k) {
            const bool above0 = along(b.points[k]) >= value, above1 = along(b.points[k + 1]) >= value;
            if (above0 == above1)
                continue;
            // From the chord's crossing, Newton steps on the curve; bisection when a step
            // leaves the samples' interval.
            double t0 = b.params[k], t1 = b.params[k + 1];
            const double a0 = along(b.points[k]) - value, a1 = along(b.points[k + 1]) - value;
            double t = t0 + (t1 - t0) * (a0 / (a0 - a1));
            gp_Pnt2d p;
            gp_Vec2d dp;
            for (int it = 0; it < 60; ++it) {
                b.curve->D1(t, p, dp);
                const double g = along(p) - value;
                if (std::abs(g) <= 1e-13 * std::max(1.0, std::abs(value)))
                    break;
                if ((g >= 0.0) == above0)
                    t0 = t;
                else
                    t1 = t;
                const double slope = uIso ? dp.X() : dp.Y();
                double next = slope != 0.0 ? t - g / slope : 0.5 * (t0 + t1);
                if (!(std::min(t0, t1) < next && next < std::max(t0, t1)))
                    next = 0.5 * (t0 + t1);
                if (next == t)
                    break;
                t = next;
            }
            out.push_back(across(b.curve->Value(t)));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Cuts lines of constant u (and of constant v) to the face: between the first and
// second crossing of the boundary, the third and fourth, and so on. A face that fills
// its parameter box needs no cutting.
std::vector<IsoPiece> hatch(const FaceDomain& domain, const std::vector<double>& us,
                            const std::vector<double>& vs) {
    std::vector<IsoPiece> pieces;
    const double umin = domain.umin, umax = domain.umax, vmin = domain.vmin, vmax = domain.vmax;
    const double tol = 1e-9 * std::max({1.0, umax - umin, vmax - vmin});
    auto add = [&](bool uIso, double value, double lo, double hi) {
        if (!(value > (uIso ? umin : vmin) && value < (uIso ? umax : vmax)))
            return;
        if (domain.rectangular) {
            pieces.push_back(IsoPiece{uIso, value, lo, hi});
            return;
        }
        const std::vector<double> x = crossings(domain, uIso, value);
        for (size_t k = 0; k + 1 < x.size(); k += 2) {
            if (x[k + 1] - x[k] > tol)
                pieces.push_back(IsoPiece{uIso, value, x[k], x[k + 1]});
        }
    };
    for (double u : us)
        add(true, u, vmin, vmax);
    for (double v : vs)
        add(false, v, umin, umax);
    return pieces;
}

struct IsoSetup {
    FaceDomain domain;
    std::vector<double> us, vs;
};

IsoSetup isoSetup(const TopoDS_Face& face, int nu, int nv) {
    IsoSetup s;
    s.domain = domainOf(face);
    const FaceDomain& d = s.domain;
    BRepAdaptor_Surface surface(face, /*restriction=*/false);
    const bool uWhole = surface.IsUPeriodic() && d.umax - d.umin >= surface.UPeriod() - 1e-9;
    const bool vWhole = surface.IsVPeriodic() && d.vmax - d.vmin >= surface.VPeriod() - 1e-9;
    s.us = isoValues(nu, d.umin, d.umax, uWhole);
    s.vs = isoValues(nv, d.vmin, d.vmax, vWhole);
    return s;
}

// The kind of an isoline's curve and its points.
EdgeCurveKind isoKind(const Handle(Geom_Surface) & surface, const IsoPiece& p) {
    const Handle(Geom_Curve) curve = p.uIso ? surface->UIso(p.value) : surface->VIso(p.value);
    return curve.IsNull() ? EdgeCurveKind::spline : kindOf(GeomAdaptor_Curve(curve).GetType());
}

void sampleIso(const BRepAdaptor_Surface& surface, const IsoPiece& p, int n, std::vector<Point3>& out) {
    out.resize(static_cast<size_t>(n));
    for (int m = 0; m < n; ++m) {
        const double t = m == n - 1 ? p.to : p.from + (p.to - p.from) * m / (n - 1);
        const gp_Pnt q = p.uIso ? surface.Value(p.value, t) : surface.Value(t, p.value);
        out[static_cast<size_t>(m)] = tvk::toPoint3(q.XYZ());
    }
}

bool validFace(const Body& body, int face) {
    return face >= 0 && face < body.faceCount();
}

// Appends isoline pieces, sampled.
void appendPieces(const TopoDS_Face& face, const std::vector<IsoPiece>& pieces, const SampleCounts& counts,
                  std::vector<FaceCurve>& out) {
    if (pieces.empty())
        return;
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    const BRepAdaptor_Surface adaptor(face, /*restriction=*/false);
    for (const IsoPiece& p : pieces) {
        FaceCurve c;
        c.kind = isoKind(surface, p);
        sampleIso(adaptor, p, counts.of(c.kind), c.points);
        out.push_back(std::move(c));
    }
}

// ---- silhouettes ----

// Cones and cylinders: the generators where the normal is square to the direction.
// Along a generator at angle u the normal is cos a (cos u X + sin u Y) - sin a Z (a the
// half angle, 0 for a cylinder; the opposite sign in a left-handed frame), so the
// angles solve cos a (X.d cos u + Y.d sin u) = sin a Z.d.
void coneSilhouettes(const TopoDS_Face& face, const gp_Dir& d, const SampleCounts& counts,
                     std::vector<FaceCurve>& out) {
    const FaceDomain domain = domainOf(face);
    const double umin = domain.umin, umax = domain.umax;
    const BRepAdaptor_Surface s(face, /*restriction=*/false);
    gp_Ax3 frame;
    double halfAngle = 0.0;
    if (s.GetType() == GeomAbs_Cylinder) {
        frame = s.Cylinder().Position();
    } else {
        frame = s.Cone().Position();
        halfAngle = s.Cone().SemiAngle();
    }
    const double a = gp_Vec(frame.XDirection()).Dot(gp_Vec(d)), b = gp_Vec(frame.YDirection()).Dot(gp_Vec(d));
    const double c = gp_Vec(frame.Direction()).Dot(gp_Vec(d));
    const double r = std::hypot(a, b) * std::cos(halfAngle);
    if (r < 1e-12)
        return;  // seen along the axis: no generator is square to the view
    const double k = std::sin(halfAngle) * c / r;
    if (std::abs(k) > 1.0)
        return;  // the view looks into the cone: no outline
    const double phi = std::atan2(b, a), spread = std::acos(k);
    std::vector<double> exact;
    for (double u : {phi - spread, phi + spread}) {
        // Into the face's turn.
        while (u < umin)
            u += kTwoPi;
        while (u >= umin + kTwoPi)
            u -= kTwoPi;
        if (exact.empty() || std::abs(u - exact.back()) > 1e-12)
            exact.push_back(u);
    }
    // A generator on the face's boundary is cut a hair inside it (the hatcher finds
    // nothing on a boundary line) and drawn where it really lies.
    const double nudge = 1e-7 * kTwoPi;
    std::vector<double> us;
    for (double u : exact) {
        if (std::abs(u - umin) < nudge)
            u = umin + nudge;
        else if (std::abs(u - umax) < nudge || std::abs(u - (umin + kTwoPi)) < nudge)
            u = umax - nudge;
        us.push_back(u);
    }
    std::vector<IsoPiece> pieces = hatch(domain, us, {});
    for (IsoPiece& p : pieces) {
        for (size_t i = 0; i < us.size(); ++i) {
            if (p.value == us[i])
                p.value = exact[i];
        }
    }
    appendPieces(face, pieces, counts, out);
}

// Whether x lies in [lo, hi], for a periodic parameter in any of its turns.
bool inRange(double x, double lo, double hi, double period) {
    const double tol = 1e-9 * std::max(1.0, hi - lo);
    if (period > 0.0) {
        x = lo + std::fmod(x - lo, period);
        if (x < lo)
            x += period;
        if (x > hi + tol && x - period >= lo - tol)
            x -= period;
    }
    return x >= lo - tol && x <= hi + tol;
}

// A closed-form curve t -> (u, v) on the face, cut to the face by classifying samples
// in the parameter plane; each run of samples on the face becomes one curve. A face
// that fills its parameter box classifies by the box alone.
template <typename Curve>
void cutToFace(const TopoDS_Face& face, Curve curve, EdgeCurveKind kind, const SampleCounts& counts,
               std::vector<FaceCurve>& out) {
    const FaceDomain domain = domainOf(face);
    const BRepAdaptor_Surface surface(face, /*restriction=*/false);
    const double uPeriod = surface.IsUPeriodic() ? surface.UPeriod() : 0.0;
    const double vPeriod = surface.IsVPeriodic() ? surface.VPeriod() : 0.0;
    // A face over the whole surface (a whole sphere or torus) holds every point of it.
    auto covers = [](double lo, double hi, double first, double last, double period) {
        const double eps = 1e-9 * std::max(1.0, last - first);
        return period > 0.0 ? hi - lo >= period - eps : lo <= first + eps && hi >= last - eps;
    };
    const bool whole =
        domain.rectangular &&
        covers(domain.umin, domain.umax, surface.FirstUParameter(), surface.LastUParameter(), uPeriod) &&
        covers(domain.vmin, domain.vmax, surface.FirstVParameter(), surface.LastVParameter(), vPeriod);
    std::optional<BRepTopAdaptor_FClass2d> classifier;
    if (!domain.rectangular)
        classifier.emplace(face, 1e-7);
    const int n = kClassifySamples;
    auto inside = [&](double t) {
        if (whole)
            return true;
        double u, v;
        if (!curve.uv(t, u, v))
            return false;
        if (domain.rectangular)
            return inRange(u, domain.umin, domain.umax, uPeriod) &&
                   inRange(v, domain.vmin, domain.vmax, vPeriod);
        const TopAbs_State st = classifier->Perform(gp_Pnt2d(u, v), Standard_True);
        return st == TopAbs_IN || st == TopAbs_ON;
    };
    // A transition between two samples, refined by bisection.
    auto edgeOf = [&](double a, double b, bool aInside) {
        for (int k = 0; k < 40; ++k) {
            const double m = 0.5 * (a + b);
            if (inside(m) == aInside)
                a = m;
            else
                b = m;
        }
        return 0.5 * (a + b);
    };
    std::vector<char> in(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        in[static_cast<size_t>(i)] = inside(kTwoPi * i / n);
    std::vector<std::pair<double, double>> runs;
    int i = 0;
    while (i <= n) {
        if (!in[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        // A run starts where the curve enters the face, or at a sample after a break.
        const bool entered = i > 0 && !in[static_cast<size_t>(i) - 1];
        const double start = entered ? edgeOf(kTwoPi * (i - 1) / n, kTwoPi * i / n, false) : kTwoPi * i / n;
        int j = i;
        bool broken = false;
        while (j + 1 <= n && in[static_cast<size_t>(j) + 1]) {
            if (curve.breaksBetween(kTwoPi * j / n, kTwoPi * (j + 1) / n)) {
                broken = true;
                break;
            }
            ++j;
        }
        const double end =
            j == n || broken ? kTwoPi * j / n : edgeOf(kTwoPi * j / n, kTwoPi * (j + 1) / n, true);
        runs.push_back({start, end});
        i = j + 1;
    }
    // A run through the end of the turn continues at its start: join them.
    if (runs.size() >= 2 && runs.front().first == 0.0 && runs.back().second == kTwoPi &&
        !curve.breaksBetween(kTwoPi - 1e-9, kTwoPi)) {
        runs.front().first = runs.back().first - kTwoPi;
        runs.pop_back();
    }
    const int samples = counts.of(kind);
    for (const auto& [a, b] : runs) {
        if (b - a < 1e-9)
            continue;
        FaceCurve c;
        c.kind = kind;
        c.points.resize(static_cast<size_t>(samples));
        for (int m = 0; m < samples; ++m) {
            const double t = m == samples - 1 ? b : a + (b - a) * m / (samples - 1);
            c.points[static_cast<size_t>(m)] = curve.point(t);
        }
        out.push_back(std::move(c));
    }
}

// The outline of a sphere in a parallel view: the great circle square to the direction.
struct SphereOutline {
    gp_Sphere sphere;
    gp_Pnt centre;
    gp_Vec a, b;
    bool uv(double t, double& u, double& v) const {
        ElSLib::Parameters(sphere, centre.Translated(a * std::cos(t) + b * std::sin(t)), u, v);
        return true;
    }
    Point3 point(double t) const {
        return tvk::toPoint3(centre.Translated(a * std::cos(t) + b * std::sin(t)).XYZ());
    }
    bool breaksBetween(double, double) const { return false; }
};

// One branch of a torus's outline in a parallel view: around the main axis (t = u),
// the tube angle v where the normal is square to the direction.
struct TorusOutline {
    gp_Torus torus;
    gp_Dir d;
    int branch = 0;
    double tubeAngle(double u) const {
        const gp_Ax3& ax = torus.Position();
        const gp_Vec er = gp_Vec(ax.XDirection()) * std::cos(u) + gp_Vec(ax.YDirection()) * std::sin(u);
        const double a = er.Dot(gp_Vec(d));
        const double c = gp_Vec(ax.Direction()).Dot(gp_Vec(d));
        return std::atan2(-a, c) + branch * std::numbers::pi;
    }
    bool uv(double t, double& u, double& v) const {
        u = t;
        v = tubeAngle(t);
        if (v < 0.0)
            v += kTwoPi;
        return true;
    }
    Point3 point(double t) const {
        return tvk::toPoint3(
            ElSLib::TorusValue(t, tubeAngle(t), torus.Position(), torus.MajorRadius(), torus.MinorRadius())
                .XYZ());
    }
    // The tube angle jumps where the view lies in the torus's plane.
    bool breaksBetween(double t0, double t1) const {
        double dv = std::abs(tubeAngle(t1) - tubeAngle(t0));
        dv = std::min(dv, kTwoPi - dv);
        return dv > std::numbers::pi / 2;
    }
};

// Other faces: the outlines (visible and hidden) of the hidden-line kit, for this face alone.
void outlineSilhouettes(const TopoDS_Face& face, const gp_Dir& d, const SampleCounts& counts,
                        std::vector<FaceCurve>& out) {
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(face);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), d)));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    for (bool visible : {true, false}) {
        const TopoDS_Shape outlines =
            shapes.CompoundOfEdges(HLRBRep_OutLine, visible, /*In3d=*/Standard_True);
        if (outlines.IsNull())
            continue;
        for (TopExp_Explorer ex(outlines, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
            if (!BRep_Tool::IsGeometric(e))
                continue;
            BRepAdaptor_Curve c(e);
            FaceCurve fc;
            fc.kind = kindOf(c.GetType());
            const int n = counts.of(fc.kind);
            const double t0 = c.FirstParameter(), t1 = c.LastParameter();
            fc.points.resize(static_cast<size_t>(n));
            for (int m = 0; m < n; ++m)
                fc.points[static_cast<size_t>(m)] =
                    tvk::toPoint3(c.Value(m == n - 1 ? t1 : t0 + (t1 - t0) * m / (n - 1)).XYZ());
            out.push_back(std::move(fc));
        }
    }
}

}  // namespace

int SampleCounts::of(EdgeCurveKind kind) const {
    int n = spline;
    if (kind == EdgeCurveKind::straight)
        n = straight;
    else if (kind == EdgeCurveKind::ellipse)
        n = ellipse;
    return std::max(n, 2);
}

SurfaceKind faceSurfaceKind(const Body& body, int face) {
    if (!validFace(body, face))
        return SurfaceKind::none;
    SurfaceKind kind = SurfaceKind::none;
    guarded("surface kind", [&] {
        switch (BRepAdaptor_Surface(faceAt(body, face), /*restriction=*/false).GetType()) {
            case GeomAbs_Plane:
                kind = SurfaceKind::plane;
                break;
            case GeomAbs_Cylinder:
            case GeomAbs_Cone:
                kind = SurfaceKind::cone;
                break;
            case GeomAbs_Sphere:
                kind = SurfaceKind::sphere;
                break;
            case GeomAbs_Torus:
                kind = SurfaceKind::torus;
                break;
            default:
                kind = SurfaceKind::spline;
                break;
        }
        return Outcome::success();
    });
    return kind;
}

Outcome faceIsolines(const Body& body, int face, int nu, int nv, const SampleCounts& counts,
                     std::vector<FaceCurve>& out) {
    out.clear();
    if (!validFace(body, face))
        return Outcome::failure(Code::invalidArgument, "no face at that position");
    return guarded("isolines", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const IsoSetup setup = isoSetup(f, nu, nv);
        appendPieces(f, hatch(setup.domain, setup.us, setup.vs), counts, out);
        return Outcome::success();
    });
}

OpResult faceIsolineEdges(const Body& body, int face, int nu, int nv) {
    if (!validFace(body, face))
        return failedOp(Code::invalidArgument, "isolines: no face at that position");
    return guardedOp("isolines", Fault::curve, [&]() -> OpResult {
        const TopoDS_Face& f = faceAt(body, face);
        const IsoSetup setup = isoSetup(f, nu, nv);
        const std::vector<IsoPiece> pieces = hatch(setup.domain, setup.us, setup.vs);
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(f, location);
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const IsoPiece& p : pieces) {
            const Handle(Geom_Curve) curve = p.uIso ? surface->UIso(p.value) : surface->VIso(p.value);
            if (curve.IsNull())
                continue;
            BRepBuilderAPI_MakeEdge edge(curve, p.from, p.to);
            if (!edge.IsDone())
                continue;
            builder.Add(compound, edge.Edge().Moved(location));
        }
        OpResult r;
        r.body = makeBody(compound);
        return r;
    });
}

Outcome faceSilhouettes(const Body& body, int face, const Point3& direction, const SampleCounts& counts,
                        std::vector<FaceCurve>& out) {
    out.clear();
    if (!validFace(body, face))
        return Outcome::failure(Code::invalidArgument, "no face at that position");
    if (toVec(direction).Magnitude() < 1e-14)
        return Outcome::failure(Code::invalidArgument, "the view direction is zero");
    return guarded("silhouettes", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const gp_Dir d(toVec(direction));
        const BRepAdaptor_Surface s(f, /*restriction=*/false);
        switch (s.GetType()) {
            case GeomAbs_Plane:
                break;
            case GeomAbs_Cylinder:
            case GeomAbs_Cone:
                coneSilhouettes(f, d, counts, out);
                break;
            case GeomAbs_Sphere: {
                const gp_Sphere sphere = s.Sphere();
                gp_Dir a = d.IsParallel(sphere.Position().Direction(), 1e-9)
                               ? sphere.Position().XDirection()
                               : d.Crossed(sphere.Position().Direction());
                const gp_Dir b = d.Crossed(a);
                SphereOutline outline{sphere, sphere.Location(), gp_Vec(a) * sphere.Radius(),
                                      gp_Vec(b) * sphere.Radius()};
                cutToFace(f, outline, EdgeCurveKind::ellipse, counts, out);
                break;
            }
            case GeomAbs_Torus: {
                for (int branch : {0, 1})
                    cutToFace(f, TorusOutline{s.Torus(), d, branch}, EdgeCurveKind::spline, counts, out);
                break;
            }
            default:
                outlineSilhouettes(f, d, counts, out);
                break;
        }
        return Outcome::success();
    });
}

}  // namespace tvk::geom
