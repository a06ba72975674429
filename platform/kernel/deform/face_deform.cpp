// Deforming one face on the deformable-surface solver (see face_deform.h).
#include "platform/kernel/deform/face_deform.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/kernel/bodies/modification_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/deform/dm_solver.h"
#include "platform/kernel/geometry/spline_convert.h"

namespace tvk {
namespace {

constexpr int kMinDegree = 3;
constexpr double kKnotGap = 1e-9;
// Pins along a held edge that does not lie on the side of the parameter box: this many
// per span of the spline form, and at least this many per edge.
constexpr int kPinsPerSpan = 4;
constexpr int kMinPinsPerEdge = 16;
// A pull or a held boundary point counts as met this close.
constexpr double kPinTolerance = 1e-8;
// The pressure's load per unit of gain, as a share of the face's size: the deform tool's
// default (gain 500 on stiffness 2 and 2) raises a face by about a tenth of its width.
constexpr double kPressureShare = 0.1;

bool finite(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The face's surface as a B-spline with the face's own parameters, in model space; null
// when that needs a conversion that changes the parameters (the body's conversion does it).
Handle(Geom_BSplineSurface) ownSpline(const TopoDS_Face& face) {
    TopLoc_Location loc;
    Handle(Geom_Surface) s = BRep_Tool::Surface(face, loc);
    if (s.IsNull())
        return nullptr;
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
        s = trimmed->BasisSurface();
    Handle(Geom_BSplineSurface) out;
    if (auto spline = Handle(Geom_BSplineSurface)::DownCast(s)) {
        out = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
    } else if (auto bezier = Handle(Geom_BezierSurface)::DownCast(s)) {
        out = GeomConvert::SurfaceToBSplineSurface(bezier);
    } else if (Handle(Geom_Plane)::DownCast(s)) {
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        if (!(u1 > u0) || !(v1 > v0))
            return nullptr;
        out = GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1));
    } else {
        return nullptr;
    }
    if (!loc.IsIdentity())
        out->Transform(loc.Transformation());
    return out;
}

// The spline form a deform starts from: degree 3 at least, not periodic.
Handle(Geom_BSplineSurface) workingSpline(Handle(Geom_BSplineSurface) s) {
    if (s.IsNull())
        return s;
    // Raised first (a periodic surface keeps its knots consistent through the raise), then
    // opened out; each direction is raised on its own.
    const int du = std::max(kMinDegree, s->UDegree()), dv = std::max(kMinDegree, s->VDegree());
    if (du != s->UDegree())
        s->IncreaseDegree(du, s->VDegree());
    if (dv != s->VDegree())
        s->IncreaseDegree(s->UDegree(), dv);
    if (s->IsUPeriodic())
        s->SetUNotPeriodic();
    if (s->IsVPeriodic())
        s->SetVNotPeriodic();
    return s;
}

dm::SplineSurface toPlain(const Handle(Geom_BSplineSurface) & s) {
    dm::SplineSurface out;
    out.degreeU = s->UDegree();
    out.degreeV = s->VDegree();
    out.nu = s->NbUPoles();
    out.nv = s->NbVPoles();
    TColStd_Array1OfReal ku(1, s->NbUPoles() + s->UDegree() + 1), kv(1, s->NbVPoles() + s->VDegree() + 1);
    s->UKnotSequence(ku);
    s->VKnotSequence(kv);
    out.knotsU.assign(ku.begin(), ku.end());
    out.knotsV.assign(kv.begin(), kv.end());
    const bool rational = s->IsURational() || s->IsVRational();
    for (int i = 1; i <= out.nu; ++i)
        for (int j = 1; j <= out.nv; ++j) {
            out.poles.push_back(toPoint3(s->Pole(i, j).XYZ()));
            if (rational)
                out.weights.push_back(s->Weight(i, j));
        }
    return out;
}

// The spans of the spline form: its distinct knots (the bounds are the first and last).
int spansOf(const Handle(Geom_BSplineSurface) & s, bool alongU) {
    return (alongU ? s->NbUKnots() : s->NbVKnots()) - 1;
}

// Inserts knots at the unit-square parameters along one direction where there are none
// yet, all in one step (one rebuild of the poles).
void split(const Handle(Geom_BSplineSurface) & s, bool alongU, const std::vector<double>& at) {
    double a0, a1, b0, b1;
    s->Bounds(a0, a1, b0, b1);
    const double lo = alongU ? a0 : b0, hi = alongU ? a1 : b1;
    const int n = alongU ? s->NbUKnots() : s->NbVKnots();
    std::vector<double> knots;
    for (double t : at) {
        if (!(t > 0.0 && t < 1.0))
            continue;
        const double k = lo + (hi - lo) * t;
        bool there = false;
        for (int i = 1; i <= n && !there; ++i)
            there = std::abs((alongU ? s->UKnot(i) : s->VKnot(i)) - k) < kKnotGap * (hi - lo);
        for (double q : knots)
            there = there || std::abs(q - k) < kKnotGap * (hi - lo);
        if (!there)
            knots.push_back(k);
    }
    if (knots.empty())
        return;
    std::sort(knots.begin(), knots.end());
    TColStd_Array1OfReal values(1, static_cast<int>(knots.size()));
    TColStd_Array1OfInteger mults(1, static_cast<int>(knots.size()));
    for (size_t i = 0; i < knots.size(); ++i) {
        values(static_cast<int>(i) + 1) = knots[i];
        mults(static_cast<int>(i) + 1) = 1;
    }
    if (alongU)
        s->InsertUKnots(values, mults, 0.0, Standard_True);
    else
        s->InsertVKnots(values, mults, 0.0, Standard_True);
}

struct Working {
    BodyPtr body;  // the body whose face is deformed (the input, or its spline copy)
    Handle(Geom_BSplineSurface) spline;
};

// The body and the face's spline form; the body's conversion only when the face's own
// surface cannot be taken as a spline with its parameters.
bool prepare(const Body& body, int face, Working* w, Outcome* why) {
    w->spline = workingSpline(ownSpline(faceAt(body, face)));
    if (!w->spline.IsNull()) {
        w->body = body.shared_from_this();
        return true;
    }
    const OpResult splines = convertToSplines(body);
    if (!splines.ok()) {
        *why = splines.outcome;
        return false;
    }
    w->body = splines.body;
    w->spline = workingSpline(ownSpline(faceAt(*w->body, face)));
    if (w->spline.IsNull()) {
        *why = Outcome::failure(Code::failed, "deform: the face has no spline form");
        return false;
    }
    return true;
}

void unitParams(const Handle(Geom_BSplineSurface) & s, double u, double v, double* uu, double* vv) {
    double a0, a1, b0, b1;
    s->Bounds(a0, a1, b0, b1);
    *uu = (u - a0) / (a1 - a0);
    *vv = (v - b0) / (b1 - b0);
}

bool project(const Handle(Geom_BSplineSurface) & s, const Point3& p, double* uu, double* vv) {
    GeomAPI_ProjectPointOnSurf proj(toPnt(p), s);
    if (!proj.IsDone() || proj.NbPoints() == 0)
        return false;
    double u = 0, v = 0;
    proj.LowerDistanceParameters(u, v);
    unitParams(s, u, v, uu, vv);
    *uu = std::clamp(*uu, 0.0, 1.0);
    *vv = std::clamp(*vv, 0.0, 1.0);
    return true;
}

// Whether a unit-square point lies on a side of the unit box: 0 u = 0, 1 u = 1, 2 v = 0,
// 3 v = 1.
bool onSide(int side, double u, double v) {
    constexpr double kOn = 1e-7;
    switch (side) {
        case 0:
            return std::abs(u) < kOn;
        case 1:
            return std::abs(u - 1.0) < kOn;
        case 2:
            return std::abs(v) < kOn;
        default:
            return std::abs(v - 1.0) < kOn;
    }
}

// A face and the spline surface that replaces its own.
struct Swap {
    TopoDS_Face face;
    Handle(Geom_BSplineSurface) surface;
};

// Replaces the surfaces of faces; the edges that move (free edges of the first face, or
// edges it shares with another face that moves with it) get new curves built from their
// parameter curves afterwards, their vertices the first face's new points.
class FaceSurfaceSwap : public BRepTools_Modification {
  public:
    FaceSurfaceSwap(std::vector<Swap> swaps, TopTools_MapOfShape moving,
                    std::vector<std::pair<TopoDS_Edge, Handle(Geom_Curve)>> curves)
        : swaps_(std::move(swaps)), moving_(std::move(moving)), curves_(std::move(curves)) {
        for (TopExp_Explorer e(swaps_.front().face, TopAbs_EDGE); e.More(); e.Next())
            if (moving_.Contains(e.Current()))
                for (TopExp_Explorer x(e.Current(), TopAbs_VERTEX); x.More(); x.Next())
                    movingVertices_.Add(x.Current());
    }

    Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface) & S, TopLoc_Location& L,
                                Standard_Real& Tol, Standard_Boolean& RevWires,
                                Standard_Boolean& RevFace) override {
        const Swap* swap = find(F);
        if (swap == nullptr)
            return Standard_False;
        RevWires = Standard_False;
        RevFace = Standard_False;
        S = swap->surface;
        L = TopLoc_Location();
        Tol = BRep_Tool::Tolerance(F);
        return Standard_True;
    }

    Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve) & C, TopLoc_Location& L,
                              Standard_Real& Tol) override {
        if (!moving_.Contains(E))
            return Standard_False;
        // The curve made for it, else built again from the parameter curve on the new surface
        // (BRepLib::BuildCurves3d).
        C.Nullify();
        for (const auto& [edge, curve] : curves_)
            if (edge.IsSame(E))
                C = curve;
        L = TopLoc_Location();
        Tol = BRep_Tool::Tolerance(E);
        return Standard_True;
    }

    Standard_Boolean NewPoint(const TopoDS_Vertex& V, gp_Pnt& P, Standard_Real& Tol) override {
        if (!movingVertices_.Contains(V))
            return Standard_False;
        const Swap& first = swaps_.front();
        const gp_Pnt2d uv = BRep_Tool::Parameters(V, first.face);
        P = first.surface->Value(uv.X(), uv.Y());
        Tol = BRep_Tool::Tolerance(V);
        return Standard_True;
    }

    Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&,
                                const TopoDS_Face&, Handle(Geom2d_Curve) & C, Standard_Real& Tol) override {
        if (find(F) == nullptr)
            return Standard_False;
        if (!copyCurveOnSurface(E, F, C))
            return Standard_False;
        Tol = BRep_Tool::Tolerance(E);
        return Standard_True;
    }

    Standard_Boolean NewParameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, Standard_Real& P,
                                  Standard_Real& Tol) override {
        if (!moving_.Contains(E))
            return Standard_False;
        P = BRep_Tool::Parameter(V, E);
        Tol = BRep_Tool::Tolerance(V);
        return Standard_True;
    }

    GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2,
                             const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
        return BRep_Tool::Continuity(E, F1, F2);
    }

  private:
    const Swap* find(const TopoDS_Face& f) const {
        for (const Swap& s : swaps_)
            if (f.IsSame(s.face))
                return &s;
        return nullptr;
    }
    std::vector<Swap> swaps_;
    TopTools_MapOfShape moving_;
    std::vector<std::pair<TopoDS_Edge, Handle(Geom_Curve)>> curves_;
    TopTools_MapOfShape movingVertices_;
};

// The new 3D curve of an edge whose parameter curve on the face is a line along a side of
// the surface's parameter box: that side's iso-curve of the new surface, parametrised as the
// edge (so the edge lies on the surface exactly); null for any other edge.
Handle(Geom_Curve)
    sideCurve(const TopoDS_Edge& edge, const TopoDS_Face& face, const Handle(Geom_BSplineSurface) & surface) {
    double f = 0, l = 0;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, f, l);
    while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(pc))
        pc = trimmed->BasisCurve();
    auto line = Handle(Geom2d_Line)::DownCast(pc);
    if (line.IsNull())
        return nullptr;
    const gp_Pnt2d o = line->Location();
    const gp_Dir2d dir = line->Direction();
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    const double tolU = 1e-12 * (u1 - u0), tolV = 1e-12 * (v1 - v0);
    constexpr double kAlong = 1e-14;
    Handle(Geom_Curve) iso;
    double origin = 0.0, sign = 1.0;
    if (std::abs(dir.X()) < kAlong && (std::abs(o.X() - u0) < tolU || std::abs(o.X() - u1) < tolU)) {
        iso = surface->UIso(std::abs(o.X() - u0) < tolU ? u0 : u1);
        origin = o.Y();
        sign = dir.Y();
    } else if (std::abs(dir.Y()) < kAlong && (std::abs(o.Y() - v0) < tolV || std::abs(o.Y() - v1) < tolV)) {
        iso = surface->VIso(std::abs(o.Y() - v0) < tolV ? v0 : v1);
        origin = o.X();
        sign = dir.X();
    } else {
        return nullptr;
    }
    auto c = Handle(Geom_BSplineCurve)::DownCast(iso);
    if (c.IsNull() || c->IsPeriodic())
        return nullptr;
    // The edge's point at t is the iso-curve's at origin + t (or origin - t): the curve,
    // turned round when it runs the other way, has its knots shifted to match.
    double shift = -origin;
    if (sign < 0) {
        shift = origin - (c->FirstParameter() + c->LastParameter());
        c->Reverse();
    }
    TColStd_Array1OfReal knots(1, c->NbKnots());
    c->Knots(knots);
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        knots(i) += shift;
    c->SetKnots(knots);
    return c;
}

// Puts the new surfaces into the faces: their edges kept (held) or built on the new
// surfaces (moving), tolerances brought to them, the faces checked, and ids carried over.
OpResult commit(const Body& body, const std::vector<Swap>& swaps, const TopTools_MapOfShape& moving,
                bool heldExact) {
    // A single face's free edges along the sides of its parameter box take the new surface's
    // side curves; the others are built from their parameter curves afterwards.
    std::vector<std::pair<TopoDS_Edge, Handle(Geom_Curve)>> curves;
    bool allCurves = true;
    for (TopExp_Explorer e(swaps.front().face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (!moving.Contains(edge))
            continue;
        Handle(Geom_Curve) c = swaps.size() == 1 ? sideCurve(edge, swaps.front().face, swaps.front().surface)
                                                 : Handle(Geom_Curve)();
        if (c.IsNull())
            allCurves = false;
        else
            curves.emplace_back(edge, c);
    }
    const bool edgesExact = heldExact && allCurves;
    Handle(FaceSurfaceSwap) swap = new FaceSurfaceSwap(swaps, moving, std::move(curves));
    BRepTools_Modifier modifier(shapeOf(body), swap);
    if (!modifier.IsDone())
        return failedOp(Code::failed, "deform: the new surface cannot replace the face's");
    TopoDS_Shape out = modifier.ModifiedShape(shapeOf(body));
    if (out.IsNull())
        return failedOp(Code::failed, "deform: the new surface cannot replace the face's");
    // Only these faces changed: their edges are brought to the new surfaces and they alone
    // are checked (the rest of the body is the input's, which was valid).
    std::vector<TopoDS_Shape> changed;
    for (const Swap& s : swaps)
        changed.push_back(modifier.ModifiedShape(s.face));
    if (!allCurves)
        BRepLib::BuildCurves3d(changed.front());
    // With every held edge held by its row of poles on a side of the parameter box and every
    // moving one on the new surface's side curve, the new surface runs through the face's
    // boundary exactly: its parameter curves and wires are the input's, its edges lie on it
    // as they lay on the old one, so the face is as valid as it was and is not checked
    // again. Otherwise the edges are brought to the new surfaces and the faces checked.
    if (!edgesExact) {
        for (const TopoDS_Shape& f : changed)
            BRepLib::SameParameter(f, 1e-7, Standard_True);
        for (const TopoDS_Shape& f : changed)
            if (!BRepCheck_Analyzer(f).IsValid())
                return failedOp(Code::invalidResult, "deform: the deformed body is not valid");
    }
    return modifierResult(body, modifier, out);
}

// The pole indices of a side of the unit box (0 u = 0, 1 u = 1, 2 v = 0, 3 v = 1) in
// order along it; `inset` rows further in.
std::vector<int> sideRow(const dm::SplineSurface& s, int side, int inset) {
    std::vector<int> row;
    if (side <= 1) {
        const int i = side == 0 ? inset : s.nu - 1 - inset;
        for (int j = 0; j < s.nv; ++j)
            row.push_back(i * s.nv + j);
    } else {
        const int j = side == 2 ? inset : s.nv - 1 - inset;
        for (int i = 0; i < s.nu; ++i)
            row.push_back(i * s.nv + j);
    }
    return row;
}

// The knots along a side in the unit square's parameters.
std::vector<double> sideKnots(const dm::SplineSurface& s, int side) {
    const std::vector<double>& k = side <= 1 ? s.knotsV : s.knotsU;
    const int degree = side <= 1 ? s.degreeV : s.degreeU;
    const int count = side <= 1 ? s.nv : s.nu;
    const double a = k[degree], b = k[count];
    std::vector<double> out;
    for (double t : k)
        out.push_back((t - a) / (b - a));
    return out;
}

// Samples of the edge's parameter curve on the face in the unit square of the face's
// spline form, and the side of the box they all lie on (-1 when none). False when the
// edge has no parameter curve there.
bool edgeSamples(const TopoDS_Edge& edge, const TopoDS_Face& face, const Handle(Geom_BSplineSurface) & spline,
                 int count, std::vector<std::array<double, 2>>* samples, int* side) {
    double f = 0, l = 0;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, f, l);
    if (pc.IsNull())
        return false;
    samples->clear();
    for (int k = 0; k <= count; ++k) {
        const gp_Pnt2d p = pc->Value(f + (l - f) * k / count);
        double uu, vv;
        unitParams(spline, p.X(), p.Y(), &uu, &vv);
        samples->push_back({uu, vv});
    }
    *side = -1;
    for (int candidate = 0; candidate < 4 && *side < 0; ++candidate)
        if (std::all_of(samples->begin(), samples->end(),
                        [&](const auto& q) { return onSide(candidate, q[0], q[1]); }))
            *side = candidate;
    return true;
}

// Links the rows of poles of patches a and b along the sides they share an edge on, when
// the two rows are one curve (the same degree, knots and poles, either way round); with
// `tangents` the rows next to them move with them too. False when they do not match.
bool linkRows(const std::vector<dm::SplineSurface>& plains, int a, int sideA, int b, int sideB, bool tangents,
              std::vector<dm::PoleLink>* links) {
    const dm::SplineSurface& sa = plains[a];
    const dm::SplineSurface& sb = plains[b];
    const std::vector<int> ra = sideRow(sa, sideA, 0), rb = sideRow(sb, sideB, 0);
    const int degreeA = sideA <= 1 ? sa.degreeV : sa.degreeU, degreeB = sideB <= 1 ? sb.degreeV : sb.degreeU;
    if (ra.size() != rb.size() || degreeA != degreeB)
        return false;
    const size_t n = ra.size();
    double size = 0.0;
    for (int i : ra)
        size = std::max({size, std::abs(sa.poles[i].x), std::abs(sa.poles[i].y), std::abs(sa.poles[i].z)});
    const double tol = 1e-9 * std::max(1.0, size);
    auto same = [&](size_t k, size_t m) {
        const Point3& p = sa.poles[ra[k]];
        const Point3& q = sb.poles[rb[m]];
        const double wa = sa.weights.empty() ? 1.0 : sa.weights[ra[k]];
        const double wb = sb.weights.empty() ? 1.0 : sb.weights[rb[m]];
        return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) < tol && std::abs(wa - wb) < 1e-12;
    };
    bool forward = true, backward = true;
    for (size_t k = 0; k < n; ++k) {
        forward = forward && same(k, k);
        backward = backward && same(k, n - 1 - k);
    }
    if (!forward && !backward)
        return false;
    const std::vector<double> ka = sideKnots(sa, sideA), kb = sideKnots(sb, sideB);
    if (ka.size() != kb.size())
        return false;
    for (size_t k = 0; k < ka.size(); ++k)
        if (std::abs(ka[k] - (forward ? kb[k] : 1.0 - kb[kb.size() - 1 - k])) > 1e-9)
            return false;
    for (size_t k = 0; k < n; ++k)
        links->push_back({a, ra[k], b, rb[forward ? k : n - 1 - k]});
    if (tangents) {
        const std::vector<int> ia = sideRow(sa, sideA, 1), ib = sideRow(sb, sideB, 1);
        for (size_t k = 0; k < n; ++k) {
            links->push_back({a, ia[k], a, ra[k]});
            links->push_back({b, ib[k], b, rb[k]});
        }
    }
    return true;
}

// The face deformed together with its linked faces in one system (see FaceDeform).
OpResult deformLinked(const Body& body, const FaceDeform& d, FaceDeformResult* result) {
    std::vector<int> faces{d.face};
    for (int f : d.linkedFaces) {
        if (f < 0 || f >= body.faceCount())
            return failedOp(Code::invalidArgument, "deform: a face to deform with it is not in the body");
        if (std::find(faces.begin(), faces.end(), f) == faces.end())
            faces.push_back(f);
    }
    BodyPtr work = body.shared_from_this();
    std::vector<Handle(Geom_BSplineSurface)> splines;
    auto take = [&]() {
        splines.clear();
        for (int f : faces) {
            Handle(Geom_BSplineSurface) s = workingSpline(ownSpline(faceAt(*work, f)));
            if (s.IsNull())
                return false;
            splines.push_back(s);
        }
        return true;
    };
    if (!take()) {
        const OpResult converted = convertToSplines(body);
        if (!converted.ok())
            return OpResult{converted.outcome, nullptr, {}};
        work = converted.body;
        if (!take())
            return failedOp(Code::failed, "deform: a face has no spline form");
    }
    const int patches = static_cast<int>(faces.size());
    for (int p = 0; p < patches; ++p) {
        std::vector<double> atU, atV;
        for (const auto& sp : p == 0 ? d.splits : d.linkedSplits) {
            atU.push_back(sp[0]);
            atV.push_back(sp[1]);
        }
        split(splines[p], true, atU);
        split(splines[p], false, atV);
    }
    result->spansU = spansOf(splines[0], true);
    result->spansV = spansOf(splines[0], false);
    const TopoDS_Shape& shape = shapeOf(*work);
    std::vector<TopoDS_Face> topo;
    std::vector<dm::SplineSurface> plains;
    std::vector<dm::Problem> problems(patches);
    for (int p = 0; p < patches; ++p) {
        topo.push_back(faceAt(*work, faces[p]));
        plains.push_back(toPlain(splines[p]));
        problems[p].alpha = d.alpha;
        problems[p].beta = d.beta;
        problems[p].flipNormal = topo[p].Orientation() == TopAbs_REVERSED;
    }
    // The load acts on the face itself; its linked faces follow through their edges.
    problems[0].pressure = d.pressure;
    Bnd_Box box;
    BRepBndLib::Add(topo[0], box);
    problems[0].scale = kPressureShare * (box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent()));
    auto patchOf = [&](const TopoDS_Shape& f) {
        for (int p = 0; p < patches; ++p)
            if (f.IsSame(topo[p]))
                return p;
        return -1;
    };

    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<std::set<int>> held(patches);
    std::vector<dm::PoleLink> links;
    TopTools_MapOfShape moving, linked;
    bool pinned = false;
    // An edge held on patch p: its row of poles when it runs along a side, else pins.
    auto hold = [&](int p, const TopoDS_Edge& edge) {
        const int spans = std::max(spansOf(splines[p], true), spansOf(splines[p], false));
        std::vector<TopoDS_Edge> curves{edge};
        if (BRep_Tool::IsClosed(edge, topo[p]))
            curves.push_back(TopoDS::Edge(edge.Reversed()));
        for (const TopoDS_Edge& e : curves) {
            std::vector<std::array<double, 2>> samples;
            int side = -1;
            if (!edgeSamples(e, topo[p], splines[p], std::max(kMinPinsPerEdge, kPinsPerSpan * spans),
                             &samples, &side))
                return false;
            if (side >= 0) {
                for (int i : sideRow(plains[p], side, 0))
                    held[p].insert(i);
                continue;
            }
            pinned = true;
            for (const auto& q : samples)
                problems[p].pins.push_back({q[0], q[1], dm::evaluate(plains[p], q[0], q[1]).point, 1.0});
        }
        return true;
    };
    for (int p = 0; p < patches; ++p) {
        for (TopExp_Explorer x(topo[p], TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
            pinned = pinned || BRep_Tool::Degenerated(edge);
            if (BRep_Tool::Degenerated(edge) || linked.Contains(edge))
                continue;
            std::vector<TopoDS_Shape> others;
            if (edgeFaces.Contains(edge))
                for (const TopoDS_Shape& f : edgeFaces.FindFromKey(edge))
                    if (!f.IsSame(topo[p]))
                        others.push_back(f);
            const bool seam = BRep_Tool::IsClosed(edge, topo[p]);
            if (p == 0 && !seam && others.size() == 1) {
                const int q = patchOf(others[0]);
                std::vector<std::array<double, 2>> samples;
                int sideA = -1, sideB = -1;
                if (q > 0 && edgeSamples(edge, topo[0], splines[0], kMinPinsPerEdge, &samples, &sideA) &&
                    edgeSamples(edge, topo[q], splines[q], kMinPinsPerEdge, &samples, &sideB) && sideA >= 0 &&
                    sideB >= 0 && linkRows(plains, 0, sideA, q, sideB, d.linkTangents, &links)) {
                    linked.Add(edge);
                    moving.Add(edge);
                    ++result->linkedEdges;
                    continue;
                }
            }
            // Free edges of the face follow it unless its boundary is fixed; every other
            // edge is held where it is.
            if (p == 0 && others.empty() && !seam && !d.holdBoundary) {
                moving.Add(edge);
                continue;
            }
            if (!hold(p, edge))
                return failedOp(Code::failed, "deform: an edge of the face has no parameter curve");
        }
    }
    for (int p = 0; p < patches; ++p)
        problems[p].heldPoles.assign(held[p].begin(), held[p].end());
    const dm::JointResult solved = dm::solveJoint(plains, problems, links, kPinTolerance);
    if (!solved.ok)
        return failedOp(Code::failed, "deform: " + solved.message);
    std::vector<Swap> swaps;
    for (int p = 0; p < patches; ++p) {
        for (int i = 0; i < plains[p].nu; ++i)
            for (int j = 0; j < plains[p].nv; ++j)
                splines[p]->SetPole(i + 1, j + 1, toPnt(solved.poles[p][i * plains[p].nv + j]));
        swaps.push_back({topo[p], splines[p]});
    }
    // Pins, degenerated edges and linked edges leave the boundary only nearly where it was.
    return commit(*work, swaps, moving, moving.IsEmpty() && !pinned);
}

}  // namespace

std::array<int, 2> faceSplineSpans(const Body& body, int face) {
    std::array<int, 2> out{0, 0};
    if (face < 0 || face >= body.faceCount())
        return out;
    try {
        Working w;
        Outcome why;
        if (!prepare(body, face, &w, &why))
            return out;
        out = {spansOf(w.spline, true), spansOf(w.spline, false)};
    } catch (const Standard_Failure&) {
    }
    return out;
}

bool faceUnitParams(const Body& body, int face, const Point3& p, double* u, double* v) {
    if (face < 0 || face >= body.faceCount() || !finite(p))
        return false;
    try {
        Working w;
        Outcome why;
        return prepare(body, face, &w, &why) && project(w.spline, p, u, v);
    } catch (const Standard_Failure&) {
        return false;
    }
}

Outcome sampleCurveForLoad(const Body& curve, double chordTolerance, std::vector<Point3>* points) {
    points->clear();
    try {
        if (curve.edgeCount() == 0)
            return Outcome::failure(Code::invalidArgument, "deform: the load curve has no edge");
        for (int e = 0; e < curve.edgeCount(); ++e) {
            const TopoDS_Edge& edge = edgeAt(curve, e);
            double f = 0, l = 0;
            Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
            if (c.IsNull())
                continue;
            // The load follows the curve's spline form; a curve without one adds no load.
            Handle(Geom_BSplineCurve) spline =
                GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, f, l));
            if (spline.IsNull())
                return Outcome::failure(Code::failed, "deform: the load curve has no spline form");
            BRepAdaptor_Curve adaptor(edge);
            GCPnts_QuasiUniformDeflection sampler(adaptor, chordTolerance);
            if (!sampler.IsDone())
                return Outcome::failure(Code::failed, "deform: the load curve cannot be sampled");
            for (int i = 1; i <= sampler.NbPoints(); ++i)
                points->push_back(toPoint3(sampler.Value(i).XYZ()));
        }
    } catch (const Standard_Failure& f) {
        points->clear();
        return Outcome::failure(
            Code::failed, std::string("deform: the load curve has no spline form: ") + f.GetMessageString());
    }
    if (points->empty())
        return Outcome::failure(Code::failed, "deform: the load curve has no points");
    return Outcome();
}

FaceDeformResult deformFace(const Body& body, const FaceDeform& d) {
    FaceDeformResult result;
    const OpResult r = guardedOp("deform face", Fault::deform, [&]() -> OpResult {
        if (d.face < 0 || d.face >= body.faceCount())
            return failedOp(Code::invalidArgument, "deform: the face is not in the body");
        if (!std::isfinite(d.pressure) || !std::isfinite(d.alpha) || !std::isfinite(d.beta) || d.alpha < 0 ||
            d.beta < 0)
            return failedOp(Code::invalidArgument,
                            "deform: the load or the stiffness is not a finite number");
        for (const FacePull& p : d.pulls)
            if (!finite(p.from) || !finite(p.target))
                return failedOp(Code::invalidArgument, "deform: a target point is not finite");
        for (const FaceCurveLoad& c : d.curveLoads)
            for (const Point3& p : c.points)
                if (!finite(p) || !std::isfinite(c.gain))
                    return failedOp(Code::invalidArgument, "deform: a load curve is not finite");
        if (!d.linkedFaces.empty()) {
            if (d.refineOnly || !d.pulls.empty() || !d.curveLoads.empty())
                return failedOp(Code::invalidArgument,
                                "deform: faces deformed together take a pressure only");
            return deformLinked(body, d, &result);
        }
        Working w;
        Outcome why;
        if (!prepare(body, d.face, &w, &why))
            return OpResult{why, nullptr, {}};
        std::vector<double> atU, atV;
        for (const auto& s : d.splits) {
            atU.push_back(s[0]);
            atV.push_back(s[1]);
        }
        split(w.spline, true, atU);
        split(w.spline, false, atV);
        result.spansU = spansOf(w.spline, true);
        result.spansV = spansOf(w.spline, false);
        const TopoDS_Shape& shape = shapeOf(*w.body);
        const TopoDS_Face& face = faceAt(*w.body, d.face);

        // Edges held: those shared with another face, and all of them when the boundary is
        // fixed; the others move with the surface.
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
        TopTools_MapOfShape moving;
        std::vector<TopoDS_Edge> held;
        // A degenerated edge's row of poles is not held: the face is checked afterwards.
        bool degenerate = false;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge)) {
                degenerate = true;
                continue;
            }
            TopTools_MapOfShape others;
            if (edgeFaces.Contains(edge))
                for (const TopoDS_Shape& f : edgeFaces.FindFromKey(edge))
                    if (!f.IsSame(face))
                        others.Add(f);
            // A seam (the face on both sides) is held like a shared edge.
            const bool shared = !others.IsEmpty() || BRep_Tool::IsClosed(edge, face);
            if (shared || d.holdBoundary)
                held.push_back(edge);
            else
                moving.Add(edge);
        }

        if (d.refineOnly)
            return commit(*w.body, {{face, w.spline}}, moving, true);
        const dm::SplineSurface plain = toPlain(w.spline);
        dm::Problem problem;
        problem.alpha = d.alpha;
        problem.beta = d.beta;
        problem.pressure = d.pressure;
        problem.flipNormal = face.Orientation() == TopAbs_REVERSED;
        Bnd_Box box;
        BRepBndLib::Add(face, box);
        problem.scale = kPressureShare * (box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent()));
        // Held edges: on a side of the parameter box its whole row of poles is held; off
        // the sides, pins along the edge keep it where it is.
        std::set<int> heldPoles;
        const int spans = std::max(result.spansU, result.spansV);
        // A seam lies on the face twice: both of its parameter curves are held.
        std::vector<TopoDS_Edge> heldCurves;
        for (const TopoDS_Edge& edge : held) {
            heldCurves.push_back(edge);
            if (BRep_Tool::IsClosed(edge, face))
                heldCurves.push_back(TopoDS::Edge(edge.Reversed()));
        }
        for (const TopoDS_Edge& edge : heldCurves) {
            double f = 0, l = 0;
            Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, f, l);
            if (pc.IsNull())
                return failedOp(Code::failed, "deform: an edge of the face has no parameter curve");
            const int count = std::max(kMinPinsPerEdge, kPinsPerSpan * spans);
            std::vector<std::array<double, 2>> samples;
            for (int k = 0; k <= count; ++k) {
                const gp_Pnt2d p = pc->Value(f + (l - f) * k / count);
                double uu, vv;
                unitParams(w.spline, p.X(), p.Y(), &uu, &vv);
                samples.push_back({uu, vv});
            }
            int side = -1;
            for (int candidate = 0; candidate < 4 && side < 0; ++candidate)
                if (std::all_of(samples.begin(), samples.end(),
                                [&](const auto& q) { return onSide(candidate, q[0], q[1]); }))
                    side = candidate;
            if (side >= 0) {
                for (int inset = 0; inset <= (d.holdSlopes ? 1 : 0); ++inset)
                    for (int i : sideRow(plain, side, inset))
                        heldPoles.insert(i);
                continue;
            }
            for (const auto& s : samples) {
                const dm::SurfacePoint at = dm::evaluate(plain, s[0], s[1]);
                problem.pins.push_back({s[0], s[1], at.point, 1.0});
            }
        }
        problem.heldPoles.assign(heldPoles.begin(), heldPoles.end());
        const size_t boundaryPins = problem.pins.size();
        // A pulled point on a held edge could not move: it is taken half a span inside.
        const double marginU = held.empty() ? 0.0 : 0.5 / std::max(1, result.spansU);
        const double marginV = held.empty() ? 0.0 : 0.5 / std::max(1, result.spansV);
        for (const FacePull& p : d.pulls) {
            double uu, vv;
            if (!project(w.spline, p.from, &uu, &vv))
                return failedOp(Code::failed, "deform: the pulled point is not on the face");
            uu = std::clamp(uu, marginU, 1.0 - marginU);
            vv = std::clamp(vv, marginV, 1.0 - marginV);
            problem.pins.push_back({uu, vv, p.target, 1.0});
        }
        for (const FaceCurveLoad& c : d.curveLoads) {
            // Springs of the curve's gain spread over its samples.
            const double each = c.points.empty() ? 0.0 : std::abs(c.gain) * 100.0 / c.points.size();
            for (const Point3& p : c.points) {
                double uu, vv;
                if (project(w.spline, p, &uu, &vv))
                    problem.springs.push_back({uu, vv, p, each});
            }
        }
        if (!d.refineOnly) {
            const dm::Result solved = dm::solve(plain, problem, kPinTolerance);
            if (!solved.ok)
                return failedOp(Code::failed, "deform: " + solved.message);
            double worst = 0.0;
            for (size_t k = boundaryPins; k < problem.pins.size(); ++k) {
                dm::SplineSurface moved = plain;
                moved.poles = solved.poles;
                const dm::SurfacePoint at = dm::evaluate(moved, problem.pins[k].u, problem.pins[k].v);
                worst = std::max(worst, std::hypot(at.point.x - problem.pins[k].target.x,
                                                   at.point.y - problem.pins[k].target.y,
                                                   at.point.z - problem.pins[k].target.z));
            }
            result.pinError = worst;
            for (int i = 0; i < plain.nu; ++i)
                for (int j = 0; j < plain.nv; ++j)
                    w.spline->SetPole(i + 1, j + 1, toPnt(solved.poles[i * plain.nv + j]));
        }

        return commit(*w.body, {{face, w.spline}}, moving,
                      moving.IsEmpty() && boundaryPins == 0 && !degenerate);
    });
    result.outcome = r.outcome;
    result.body = r.body;
    result.history = r.history;
    return result;
}

}  // namespace tvk
