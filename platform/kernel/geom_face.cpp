// Curves on faces for the wireframe: isolines and silhouettes (see geom.h).
//
// Isolines are lines of constant u or v in the face's parameter plane, cut to the
// face by a 2D hatcher run over the face's boundary curves in that plane, so a
// trimmed face shows only the parts of its isolines that lie on it. Silhouettes of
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
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Surface.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <HatchGen_Domain.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>
#include <numbers>

#include "platform/kernel/geom_occt.h"
#include "platform/kernel/ops_occt.h"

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

// Cuts lines of constant u (and of constant v) to the face with a 2D hatcher over
// its boundary curves.
std::vector<IsoPiece> hatch(const TopoDS_Face& face, const std::vector<double>& us, const std::vector<double>& vs) {
    std::vector<IsoPiece> pieces;
    if (us.empty() && vs.empty())
        return pieces;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    double umin, umax, vmin, vmax;
    BRepTools::UVBounds(forward, umin, umax, vmin, vmax);
    const double span = std::max(umax - umin, vmax - vmin);
    const double tol2d = std::max(1e-9, 1e-9 * span);
    Geom2dHatch_Intersector intersector(1e-10, 1e-10);
    Geom2dHatch_Hatcher hatcher(intersector, tol2d, 1e-7, Standard_True, Standard_False);
    int elements = 0;
    for (TopExp_Explorer ex(forward, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        double f, l;
        const Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, forward, f, l);
        if (pc.IsNull() || !(l > f))
            continue;
        TopAbs_Orientation orientation = edge.Orientation();
        if (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED)
            continue;
        hatcher.AddElement(Geom2dAdaptor_Curve(pc, f, l), orientation);
        ++elements;
    }
    if (elements == 0)
        return pieces;
    std::vector<std::pair<int, IsoPiece>> lines;
    for (double u : us) {
        const Handle(Geom2d_Line) l = new Geom2d_Line(gp_Pnt2d(u, 0.0), gp_Dir2d(0.0, 1.0));
        lines.push_back({hatcher.AddHatching(Geom2dAdaptor_Curve(l)), IsoPiece{true, u, vmin, vmax}});
    }
    for (double v : vs) {
        const Handle(Geom2d_Line) l = new Geom2d_Line(gp_Pnt2d(0.0, v), gp_Dir2d(1.0, 0.0));
        lines.push_back({hatcher.AddHatching(Geom2dAdaptor_Curve(l)), IsoPiece{false, v, umin, umax}});
    }
    hatcher.Trim();
    for (const auto& [index, line] : lines) {
        hatcher.ComputeDomains(index);
        if (!hatcher.IsDone(index))
            continue;
        for (int d = 1; d <= hatcher.NbDomains(index); ++d) {
            const HatchGen_Domain& domain = hatcher.Domain(index, d);
            IsoPiece piece = line;
            // The line's parameter is the running coordinate itself (origin 0, unit direction).
            if (domain.HasFirstPoint())
                piece.from = domain.FirstPoint().Parameter();
            if (domain.HasSecondPoint())
                piece.to = domain.SecondPoint().Parameter();
            if (piece.to - piece.from > tol2d)
                pieces.push_back(piece);
        }
    }
    return pieces;
}

struct IsoSetup {
    std::vector<double> us, vs;
};

IsoSetup isoSetup(const TopoDS_Face& face, int nu, int nv) {
    IsoSetup s;
    double umin, umax, vmin, vmax;
    BRepTools::UVBounds(TopoDS::Face(face.Oriented(TopAbs_FORWARD)), umin, umax, vmin, vmax);
    BRepAdaptor_Surface surface(face, /*restriction=*/false);
    const bool uWhole = surface.IsUPeriodic() && umax - umin >= surface.UPeriod() - 1e-9;
    const bool vWhole = surface.IsVPeriodic() && vmax - vmin >= surface.VPeriod() - 1e-9;
    s.us = isoValues(nu, umin, umax, uWhole);
    s.vs = isoValues(nv, vmin, vmax, vWhole);
    return s;
}

// The kind of an isoline's curve and its points.
EdgeCurveKind isoKind(const Handle(Geom_Surface)& surface, const IsoPiece& p) {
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

// The parameter values u where f(u) changes sign over [lo, hi], refined by bisection.
template <typename F>
std::vector<double> roots(F f, double lo, double hi, int samples) {
    std::vector<double> out;
    double a = lo, fa = f(a);
    for (int i = 1; i <= samples; ++i) {
        const double b = lo + (hi - lo) * i / samples;
        const double fb = f(b);
        if (fa == 0.0) {
            out.push_back(a);
        } else if (fa * fb < 0.0) {
            double x0 = a, x1 = b, f0 = fa;
            for (int k = 0; k < 60; ++k) {
                const double m = 0.5 * (x0 + x1);
                const double fm = f(m);
                if ((fm < 0.0) == (f0 < 0.0)) {
                    x0 = m;
                    f0 = fm;
                } else {
                    x1 = m;
                }
            }
            out.push_back(0.5 * (x0 + x1));
        }
        a = b;
        fa = fb;
    }
    return out;
}

// Cones and cylinders: the generators where the normal is square to the direction.
void coneSilhouettes(const TopoDS_Face& face, const gp_Dir& d, const SampleCounts& counts,
                     std::vector<FaceCurve>& out) {
    double umin, umax, vmin, vmax;
    BRepTools::UVBounds(TopoDS::Face(face.Oriented(TopAbs_FORWARD)), umin, umax, vmin, vmax);
    const BRepAdaptor_Surface s(face, /*restriction=*/false);
    // The normal does not change along a generator: take it half way up the face.
    const double v = 0.5 * (vmin + vmax);
    auto f = [&](double u) {
        gp_Pnt p;
        gp_Vec du, dv;
        s.D1(u, v, p, du, dv);
        return du.Crossed(dv).Dot(gp_Vec(d));
    };
    // Along the whole turn, so that a root at the seam is found once. A generator on
    // the face's boundary is cut a hair inside it (the hatcher finds nothing on a
    // boundary line) and drawn where it really lies.
    const std::vector<double> exact = roots(f, umin, umin + kTwoPi, 360);
    const double nudge = 1e-7 * kTwoPi;
    std::vector<double> us;
    for (double u : exact) {
        if (u > umax + 1e-12)
            u -= kTwoPi;
        if (std::abs(u - umin) < nudge)
            u = umin + nudge;
        else if (std::abs(u - umax) < nudge)
            u = umax - nudge;
        us.push_back(u);
    }
    std::vector<IsoPiece> pieces = hatch(face, us, {});
    for (IsoPiece& p : pieces) {
        for (size_t i = 0; i < us.size(); ++i) {
            if (p.value == us[i])
                p.value = exact[i] > umax + 1e-12 ? exact[i] - kTwoPi : exact[i];
        }
    }
    appendPieces(face, pieces, counts, out);
}

// A closed-form curve t -> (u, v) on the face, cut to the face by classifying samples
// in the parameter plane; each run of samples on the face becomes one curve.
template <typename Curve>
void cutToFace(const TopoDS_Face& face, Curve curve, EdgeCurveKind kind, const SampleCounts& counts,
               std::vector<FaceCurve>& out) {
    BRepTopAdaptor_FClass2d classifier(face, 1e-7);
    const int n = kClassifySamples;
    auto inside = [&](double t) {
        double u, v;
        if (!curve.uv(t, u, v))
            return false;
        const TopAbs_State st = classifier.Perform(gp_Pnt2d(u, v), Standard_True);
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
        const double start = i == 0 ? 0.0 : edgeOf(kTwoPi * (i - 1) / n, kTwoPi * i / n, false);
        int j = i;
        while (j + 1 <= n && in[static_cast<size_t>(j) + 1] && !curve.breaksBetween(kTwoPi * j / n, kTwoPi * (j + 1) / n))
            ++j;
        const double end = j == n ? kTwoPi : edgeOf(kTwoPi * j / n, kTwoPi * (j + 1) / n, true);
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
    Point3 point(double t) const { return tvk::toPoint3(centre.Translated(a * std::cos(t) + b * std::sin(t)).XYZ()); }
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
        return tvk::toPoint3(ElSLib::TorusValue(t, tubeAngle(t), torus.Position(), torus.MajorRadius(),
                                           torus.MinorRadius())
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
        const TopoDS_Shape outlines = shapes.CompoundOfEdges(HLRBRep_OutLine, visible, /*In3d=*/Standard_True);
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
                fc.points[static_cast<size_t>(m)] = tvk::toPoint3(c.Value(m == n - 1 ? t1 : t0 + (t1 - t0) * m / (n - 1)).XYZ());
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
        appendPieces(f, hatch(f, setup.us, setup.vs), counts, out);
        return Outcome::success();
    });
}

OpResult faceIsolineEdges(const Body& body, int face, int nu, int nv) {
    if (!validFace(body, face))
        return failedOp(Code::invalidArgument, "isolines: no face at that position");
    return guardedOp("isolines", [&]() -> OpResult {
        const TopoDS_Face& f = faceAt(body, face);
        const IsoSetup setup = isoSetup(f, nu, nv);
        const std::vector<IsoPiece> pieces = hatch(f, setup.us, setup.vs);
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
                gp_Dir a = d.IsParallel(sphere.Position().Direction(), 1e-9) ? sphere.Position().XDirection()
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
