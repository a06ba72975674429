// Deformations by maps of space, on NURBS poles refined until they follow the map (see
// deform.h).
#include "platform/kernel/deform/deform.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/kernel/bodies/modification_occt.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/spline_convert.h"

namespace tvk {
namespace {

// Ten halvings cut one span into at most 1024 pieces; a map that is still not followed by then is
// given up.
constexpr int kMaxRefinements = 10;
// Four parts per span put the surface samples at 1/4, 1/2 and 3/4 of it; warpCurve takes twice as
// many steps.
constexpr int kSamplesPerSpan = 4;

gp_Pnt mapPoint(const SpaceMap& map, const gp_Pnt& p) {
    const Point3 q = map({p.X(), p.Y(), p.Z()});
    return gp_Pnt(q.x, q.y, q.z);
}

// Halves every span of the knot vector between first and last.
template <class InsertFn>
void halveSpans(const TColStd_Array1OfReal& knots, double first, double last, InsertFn&& insert) {
    // A span reaching outside the range is clipped before it is halved, and slivers of 1e-12 or
    // less are left alone. Knots 0, 1, 3 over [0, 3] give 0.5 and 2.
    std::vector<double> mids;
    for (int i = knots.Lower(); i < knots.Upper(); ++i) {
        const double a = std::max(knots(i), first), b = std::min(knots(i + 1), last);
        if (b - a > 1e-12)
            mids.push_back((a + b) / 2.0);
    }
    for (double m : mids)
        insert(m);
}

// The distinct knot values of a knot vector within [first, last].
std::vector<double> knotValues(const TColStd_Array1OfReal& knots, double first, double last) {
    // Both ends go in exactly once, whether or not they are knots; repeated knots and those within
    // 1e-12 of an end are skipped. Knots 0, 1, 2, 4 over [0.5, 4] give 0.5, 1, 2, 4.
    std::vector<double> out{first};
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        if (knots(i) > out.back() + 1e-12 && knots(i) < last - 1e-12)
            out.push_back(knots(i));
    out.push_back(last);
    return out;
}

// The surface with its poles mapped, refined until it follows the map over the parameter
// box within the tolerance; its deviation at the samples in *deviation. Each round halves
// the spans only in the directions along which the deviation shows, so that a face bent one
// way gains poles one way.
Handle(Geom_BSplineSurface)
    warpSurface(const Handle(Geom_BSplineSurface) & source, const SpaceMap& map, double u0, double u1,
                double v0, double v1, double tolerance, double* deviation) {
    // The base keeps the undeformed shape throughout, since inserting a knot adds poles without
    // moving the surface. Each round maps its poles afresh, so errors do not pile up from round to
    // round, and the source itself is not written to.
    Handle(Geom_BSplineSurface) base = Handle(Geom_BSplineSurface)::DownCast(source->Copy());
    for (int round = 0;; ++round) {
        Handle(Geom_BSplineSurface) warped = Handle(Geom_BSplineSurface)::DownCast(base->Copy());
        // Mapping the poles is exact only for affine maps. For others the gap closes as refinement
        // brings the poles nearer to the surface, which is why each round is measured. Weights
        // stay as they are.
        for (int i = 1; i <= warped->NbUPoles(); ++i)
            for (int j = 1; j <= warped->NbVPoles(); ++j)
                warped->SetPole(i, j, mapPoint(map, base->Pole(i, j)));
        TColStd_Array1OfReal uk(1, base->NbUKnots()), vk(1, base->NbVKnots());
        base->UKnots(uk);
        base->VKnots(vk);
        const std::vector<double> us = knotValues(uk, u0, u1), vs = knotValues(vk, v0, v1);
        // Compares points at the same parameters, not the nearest ones, so sliding within the
        // surface counts as deviation too. The curves on the face rely on that: they keep their
        // old u and v.
        auto devAt = [&](double u, double v) {
            return warped->Value(u, v).Distance(mapPoint(map, base->Value(u, v)));
        };
        // Along u: the middles of the u spans on the v knot lines; along v the same the
        // other way; and the middles of the cells.
        double alongU = 0.0, alongV = 0.0, inside = 0.0;
        for (size_t a = 0; a + 1 < us.size(); ++a) {
            for (int q = 1; q < kSamplesPerSpan; ++q) {
                const double u = us[a] + (us[a + 1] - us[a]) * q / kSamplesPerSpan;
                for (double v : vs)
                    alongU = std::max(alongU, devAt(u, v));
                for (size_t b = 0; b + 1 < vs.size(); ++b)
                    inside = std::max(inside, devAt(u, (vs[b] + vs[b + 1]) / 2));
            }
        }
        for (size_t b = 0; b + 1 < vs.size(); ++b)
            for (int q = 1; q < kSamplesPerSpan; ++q) {
                const double v = vs[b] + (vs[b + 1] - vs[b]) * q / kSamplesPerSpan;
                for (double u : us)
                    alongV = std::max(alongV, devAt(u, v));
            }
        const double worst = std::max({alongU, alongV, inside});
        *deviation = worst;
        // The limit is tested after measuring, so the tenth refinement still gets its trial:
        // eleven trials at most. The deviation is reported even when the result is null.
        if (worst <= tolerance || round >= kMaxRefinements)
            return worst <= tolerance ? warped : nullptr;
        // With a tolerance of 1e-4, deviations of 3e-4 along u and 0.4e-4 along v refine u alone.
        // When only the cell middles are off, neither direction shows it; both are then refined,
        // as the next round would otherwise repeat this one.
        bool refineU = alongU > tolerance / 2, refineV = alongV > tolerance / 2;
        if (!refineU && !refineV)
            refineU = refineV = true;
        // Both knot arrays were read before any insertion, and new u knots leave the v knots
        // alone, so the second pass can still use its array.
        if (refineU)
            halveSpans(uk, u0, u1, [&](double u) { base->InsertUKnot(u, 1, 1e-12); });
        if (refineV)
            halveSpans(vk, v0, v1, [&](double v) { base->InsertVKnot(v, 1, 1e-12); });
    }
}

Handle(Geom_BSplineCurve) warpCurve(const Handle(Geom_BSplineCurve) & source, const SpaceMap& map, double t0,
                                    double t1, double tolerance, double* deviation) {
    // The same scheme as warpSurface in one parameter: an undeformed base that gains knots, and a
    // mapped copy measured against it.
    Handle(Geom_BSplineCurve) base = Handle(Geom_BSplineCurve)::DownCast(source->Copy());
    for (int round = 0;; ++round) {
        Handle(Geom_BSplineCurve) warped = Handle(Geom_BSplineCurve)::DownCast(base->Copy());
        for (int i = 1; i <= warped->NbPoles(); ++i)
            warped->SetPole(i, mapPoint(map, base->Pole(i)));
        // Eight steps per knot span, spread evenly over the whole range with both ends included:
        // three spans give 24 steps and 25 samples.
        const int n = std::max(4, (warped->NbKnots() - 1) * kSamplesPerSpan * 2);
        double worst = 0.0;
        for (int a = 0; a <= n; ++a) {
            const double t = t0 + (t1 - t0) * a / n;
            worst = std::max(worst, warped->Value(t).Distance(mapPoint(map, base->Value(t))));
        }
        *deviation = worst;
        if (worst <= tolerance || round >= kMaxRefinements)
            return worst <= tolerance ? warped : nullptr;
        TColStd_Array1OfReal k(1, base->NbKnots());
        base->Knots(k);
        // Every span is halved, wherever along the curve the deviation was found.
        halveSpans(k, t0, t1, [&](double t) { base->InsertKnot(t, 1, 1e-12); });
    }
}

// A surface that is already a spline comes back as the same object, not a copy; warpSurface copies
// it before moving poles. A kernel failure during conversion becomes a null handle, which the
// caller must test.
Handle(Geom_BSplineSurface) asBSpline(const Handle(Geom_Surface) & s) {
    Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
    if (!b.IsNull())
        return b;
    try {
        return GeomConvert::SurfaceToBSplineSurface(s);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// Shares an existing spline and turns a kernel failure into null, as the surface version does.
Handle(Geom_BSplineCurve) asBSpline(const Handle(Geom_Curve) & c) {
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    if (!b.IsNull())
        return b;
    try {
        return GeomConvert::CurveToBSplineCurve(c);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// BRepTools_Modifier calls these methods for the new geometry of faces, edges and vertices.
// Tolerances grow in step so that a vertex still covers its edges and an edge its faces: at a
// tolerance of 1e-4 a face gains at most 1e-4, an edge at most 3e-4 and a vertex 3e-4.
class WarpModification : public BRepTools_Modification {
  public:
    WarpModification(SpaceMap map, double tolerance) : map_(std::move(map)), tolerance_(tolerance) {}

    // Returning false only tells the modifier to keep the old geometry, so a real failure is
    // recorded here; deformBody reads it once the modifier has run.
    bool failed = false;

    Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface) & S, TopLoc_Location& L,
                                Standard_Real& Tol, Standard_Boolean& RevWires,
                                Standard_Boolean& RevFace) override {
        RevWires = Standard_False;
        RevFace = Standard_False;
        TopLoc_Location loc;
        Handle(Geom_Surface) own = BRep_Tool::Surface(F, loc);
        if (own.IsNull())
            return Standard_False;
        // The map takes points of model space, so the face's location is worked into the surface
        // first. The returned location is then the identity; passing the old one on would apply it
        // twice.
        own = Handle(Geom_Surface)::DownCast(own->Transformed(loc.Transformation()));
        Handle(Geom_BSplineSurface) spline = asBSpline(own);
        if (spline.IsNull()) {
            failed = true;
            return Standard_False;
        }
        double u0, u1, v0, v1;
        // The whole surface is fitted, not just the part inside the face's wires, so its outer
        // areas must follow the map as well.
        spline->Bounds(u0, u1, v0, v1);
        double deviation = 0.0;
        Handle(Geom_BSplineSurface) warped =
            warpSurface(spline, map_, u0, u1, v0, v1, tolerance_, &deviation);
        if (warped.IsNull()) {
            failed = true;
            return Standard_False;
        }
        faceDeviation_ = std::max(faceDeviation_, deviation);
        S = warped;
        L = TopLoc_Location();
        // The measured deviation, not the full tolerance, is added: a face that follows the map
        // exactly keeps its old value.
        Tol = BRep_Tool::Tolerance(F) + deviation;
        return Standard_True;
    }

    Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve) & C, TopLoc_Location& L,
                              Standard_Real& Tol) override {
        TopLoc_Location loc;
        double f = 0, l = 0;
        Handle(Geom_Curve) own = BRep_Tool::Curve(E, loc, f, l);
        if (own.IsNull()) {
            // A degenerate edge has no curve of its own; it keeps none.
            Tol = BRep_Tool::Tolerance(E);
            C.Nullify();
            L = TopLoc_Location();
            return Standard_True;
        }
        // As with surfaces, the location is applied before the map and the result carries none.
        own = Handle(Geom_Curve)::DownCast(own->Transformed(loc.Transformation()));
        Handle(Geom_BSplineCurve) spline = asBSpline(own);
        if (spline.IsNull()) {
            failed = true;
            return Standard_False;
        }
        double deviation = 0.0;
        // Fitted over the spline's own range; the edge's limits f and l are not used for it.
        Handle(Geom_BSplineCurve) warped = warpCurve(spline, map_, spline->FirstParameter(),
                                                     spline->LastParameter(), tolerance_, &deviation);
        if (warped.IsNull()) {
            failed = true;
            return Standard_False;
        }
        C = warped;
        L = TopLoc_Location();
        // The edge lies on its faces' warped surfaces within both deviations.
        Tol = BRep_Tool::Tolerance(E) + deviation + 2.0 * tolerance_;
        return Standard_True;
    }

    Standard_Boolean NewPoint(const TopoDS_Vertex& V, gp_Pnt& P, Standard_Real& Tol) override {
        P = mapPoint(map_, BRep_Tool::Pnt(V));
        // Three tolerances match the most NewCurve can add to an edge: a deviation of up to one,
        // plus two.
        Tol = BRep_Tool::Tolerance(V) + 3.0 * tolerance_;
        return Standard_True;
    }

    Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&,
                                const TopoDS_Face&, Handle(Geom2d_Curve) & C, Standard_Real& Tol) override {
        // Moving poles leaves the surface's parameters alone, so the old curve in u and v still
        // traces this edge and a copy of it will do.
        if (!copyCurveOnSurface(E, F, C))
            return Standard_False;
        Tol = BRep_Tool::Tolerance(E) + 2.0 * tolerance_;
        return Standard_True;
    }

    Standard_Boolean NewParameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, Standard_Real& P,
                                  Standard_Real& Tol) override {
        // The warped curve keeps its parameter range, so the vertex sits at the same parameter as
        // before.
        P = BRep_Tool::Parameter(V, E);
        Tol = BRep_Tool::Tolerance(V) + 3.0 * tolerance_;
        return Standard_True;
    }

    GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2,
                             const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
        // Taken over from the old edge and faces, not measured on the warped surfaces.
        return BRep_Tool::Continuity(E, F1, F2);
    }

  private:
    SpaceMap map_;
    double tolerance_;
    double faceDeviation_ = 0.0;
};

Point3 add(const Point3& a, const gp_Vec& v) {
    return {a.x + v.X(), a.y + v.Y(), a.z + v.Z()};
}

}  // namespace

double easedFraction(double t, int continuity) {
    // Outside the range the end values hold. twistMap and stretchMap pass unclamped positions and
    // rely on this for the parts beyond their ends.
    t = std::clamp(t, 0.0, 1.0);
    if (continuity <= 0)
        return t;
    // At t = 0.25 the linear law gives 0.25, this cubic 0.0625 * 2.5 = 0.156 and the quintic below
    // 0.0156 * 6.625 = 0.104; all three give 0.5 halfway. A continuity above 2 also takes the
    // quintic.
    if (continuity == 1)
        return t * t * (3.0 - 2.0 * t);
    return t * t * t * (t * (6.0 * t - 15.0) + 10.0);
}

OpResult deformBody(const Body& body, const SpaceMap& map, double tolerance) {
    return guardedOp("deform", Fault::deform, [&]() -> OpResult {
        // The map builders below return an empty function for degenerate input; it is refused
        // here, before anything calls it.
        if (!map)
            return failedOp(Code::invalidArgument, "deform: the deformation is not defined");
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(tolerance > 0.0))
            return failedOp(Code::invalidArgument, "deform: the tolerance must be positive");
        const OpResult splines = convertToSplines(body);
        if (!splines.ok())
            return splines;
        Handle(WarpModification) warp = new WarpModification(map, tolerance);
        // The constructor runs the whole modification, so both the flag and IsDone are final right
        // after it. From here on the spline body is the source: the modifier knows its faces and
        // edges, not those of the body passed in.
        BRepTools_Modifier modifier(shapeOf(*splines.body), warp);
        if (warp->failed || !modifier.IsDone())
            return failedOp(Code::failed,
                            "deform: the deformed surfaces do not follow the deformation closely enough");
        TopoDS_Shape shape = modifier.ModifiedShape(shapeOf(*splines.body));
        if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid()) {
            // Edge curves and surfaces were fitted separately, so an edge may no longer agree with
            // its curves on the faces. Forcing SameParameter brings them back into agreement, and
            // validity is then judged once more.
            BRepLib::SameParameter(shape, tolerance, Standard_True);
            if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid())
                return failedOp(Code::invalidResult, "deform: the deformed body is not valid");
        }
        return modifierResult(*splines.body, modifier, shape);
    });
}

SpaceMap twistMap(const Point3& start, const Point3& end, double startRadians, double endRadians,
                  int continuity) {
    const gp_Pnt o = toPnt(start);
    const gp_Vec axis(o, toPnt(end));
    const double length = axis.Magnitude();
    // Points this close together give no direction for the axis; the empty map makes deformBody
    // refuse.
    if (length < 1e-9)
        return nullptr;
    const gp_Dir dir(axis);
    // Captures by value, so the map can outlive the arguments it was built from.
    return [=](const Point3& p) {
        const gp_Pnt q = toPnt(p);
        // The position along the axis as a fraction, 0 at the start and 1 at the end. Turning from
        // 0 to 90 degrees with continuity 1, a point at 0.25 turns by 0.156 * 90, about 14
        // degrees. Its height along the axis and distance from it do not change.
        const double t = gp_Vec(o, q).Dot(gp_Vec(dir)) / length;
        const double angle = startRadians + (endRadians - startRadians) * easedFraction(t, continuity);
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(o, dir), angle);
        return toPoint3(q.Transformed(turn).XYZ());
    };
}

SpaceMap stretchMap(const Point3& first, const Point3& second, double firstDistance, double secondDistance,
                    int continuity) {
    const gp_Pnt o = toPnt(first);
    const gp_Vec axis(o, toPnt(second));
    const double length = axis.Magnitude();
    if (length < 1e-9)
        return nullptr;
    const gp_Vec dir = axis / length;
    return [=](const Point3& p) {
        // With a length of 10, distances 0 and 5 and the linear law, a point at 4 moves by 2 to 6,
        // and a point at 12 moves by the full 5 to 17.
        const double t = gp_Vec(o, toPnt(p)).Dot(dir) / length;
        const double d = firstDistance + (secondDistance - firstDistance) * easedFraction(t, continuity);
        return add(p, dir * d);
    };
}

SpaceMap bendMap(const BendParams& params) {
    gp_Vec a = toVec(params.neutralAxis);
    gp_Vec b = toVec(params.bendDirection);
    // The lengths are tested before normalizing, which fails on a zero vector; the negated
    // comparison also refuses a NaN radius.
    if (a.Magnitude() < 1e-12 || b.Magnitude() < 1e-12 || !(params.radius > 0.0))
        return nullptr;
    a.Normalize();
    // The bend direction made square to the neutral axis.
    b -= a * b.Dot(a);
    if (b.Magnitude() < 1e-9)
        return nullptr;
    b.Normalize();
    const gp_Pnt root = toPnt(params.root);
    // Turning the axis round puts the region point on the bent side. A point exactly level with
    // the root leaves it as it is, and b stays square to it either way.
    if (params.hasRegionPoint && gp_Vec(root, toPnt(params.regionPoint)).Dot(a) < 0.0)
        a.Reverse();
    const double r = params.radius;
    const double theta = params.angleRadians;
    // Positions along the axis from `lo` to `hi` are bent; a centre bend bends the length
    // centred on the root.
    const double span = r * std::abs(theta);
    const double lo = params.centreBend ? -span / 2.0 : 0.0;
    const double hi = lo + span;
    const double sign = theta < 0 ? -1.0 : 1.0;
    return [=](const Point3& p) {
        // The offset from the root splits into s along the neutral axis, h along the bend
        // direction and w along the axis of the bend. Only s and h enter the bend; w is added back
        // unchanged.
        const gp_Vec d(root, toPnt(p));
        const double s = d.Dot(a);
        const double h = d.Dot(b);
        const gp_Vec w = d - a * s - b * h;
        // The bend turns about the centre line at distance r along b from the start of
        // the bent length; a negative angle bends the other way.
        auto at = [&](double along) {
            const double phi = sign * (along - lo) / r;
            // Height towards the centre shortens the radius: with r = 2, a point at h = 0.5 runs
            // on 1.5. At h = 2 it lands on the centre line, so material has to stay below r on
            // that side.
            const double rr = r - sign * h;
            const gp_Vec off = a * (rr * std::sin(phi) * sign) + b * (sign * (r - rr * std::cos(phi)));
            return off;
        };
        gp_Vec out;
        if (s <= lo) {
            out = a * s + b * h;
        } else if (s <= hi) {
            // With r = 2, a quarter turn and no centre bend, the point at s = 3.14 and h = 0 ends
            // up 2 along a and 2 along b from the root.
            out = a * lo + at(s);
        } else {
            const double phi = theta;
            // The direction of the arc at its end, so the rigid part continues without a kink. The
            // height is already contained in at(hi).
            const gp_Vec tangent = a * std::cos(phi) + b * std::sin(phi);
            out = a * lo + at(hi) + tangent * (s - hi);
        }
        if (params.centreBend) {
            // Both halves turn: the whole bend is turned back by half the angle about the root.
            gp_Trsf back;
            back.SetRotation(gp_Ax1(root, gp_Dir(a.Crossed(b))), -theta / 2.0);
            const gp_Pnt q = root.Translated(out + w);
            gp_Trsf shift;
            // The middle of the bent length is where the root was.
            const gp_Vec mid = a * lo + at((lo + hi) / 2.0);
            shift.SetTranslation(-mid);
            return toPoint3(q.Transformed(shift).Transformed(back).XYZ());
        }
        return toPoint3(root.Translated(out + w).XYZ());
    };
}

SpaceMap bendToCurveMap(const Body& curve, const Point3& start, const Point3& end, const Point3& up) {
    gp_Vec line(toPnt(start), toPnt(end));
    if (line.Magnitude() < 1e-9)
        return nullptr;
    line.Normalize();
    gp_Vec u = toVec(up);
    // Only the part of the up direction square to the line is used; an up direction along the line
    // leaves nothing and gives an empty map.
    u -= line * u.Dot(line);
    if (u.Magnitude() < 1e-9)
        return nullptr;
    u.Normalize();
    const gp_Vec side = line.Crossed(u);
    // Shared, as is the length table, so copies of the returned map use one adaptor and one table.
    // The map keeps no reference to the curve body.
    std::shared_ptr<Adaptor3d_Curve> adaptor;
    const TopoDS_Shape& shape = shapeOf(curve);
    // A single edge is taken as it is, whatever shape holds it. Several edges must form a wire,
    // since otherwise there is no single run from a start to an end.
    if (curve.edgeCount() == 1) {
        adaptor = std::make_shared<BRepAdaptor_Curve>(edgeAt(curve, 0));
    } else if (curve.edgeCount() > 1 && shape.ShapeType() == TopAbs_WIRE) {
        adaptor = std::make_shared<BRepAdaptor_CompCurve>(TopoDS::Wire(shape));
    } else {
        return nullptr;
    }
    const double t0 = adaptor->FirstParameter(), t1 = adaptor->LastParameter();
    // Arc length against parameter, tabled once: every mapped point looks its place up
    // instead of measuring the curve again.
    constexpr int kTable = 4096;
    // Entry i holds the summed chords up to step i of the parameter. The entries never decrease,
    // as the binary search below requires.
    auto lengths = std::make_shared<std::vector<double>>(kTable + 1, 0.0);
    gp_Pnt previous = adaptor->Value(t0);
    for (int i = 1; i <= kTable; ++i) {
        const gp_Pnt p = adaptor->Value(t0 + (t1 - t0) * i / kTable);
        (*lengths)[i] = (*lengths)[i - 1] + p.Distance(previous);
        previous = p;
    }
    const double total = lengths->back();
    if (total < 1e-9)
        return nullptr;
    const gp_Pnt o = toPnt(start);
    return [=](const Point3& p) {
        const gp_Vec d(o, toPnt(p));
        const double s = d.Dot(line), h = d.Dot(u), w = d.Dot(side);
        // The part of s that falls on the curve. What is left over, s - along, is laid off along
        // the end tangent further down.
        const double along = std::clamp(s, 0.0, total);
        const auto at = std::lower_bound(lengths->begin(), lengths->end(), along);
        // Keeps i - 1 inside the table: at the very start the search returns entry 0, which
        // becomes interval 1 with f = 0. If entries 10 and 11 hold 2.0 and 2.5, a length of 2.1
        // gives i = 11, f = 0.2 and step 10.2 of the parameter. Equal neighbours give f = 0
        // instead of a division by zero.
        const int i = std::clamp(static_cast<int>(at - lengths->begin()), 1, kTable);
        const double a = (*lengths)[i - 1], b = (*lengths)[i];
        const double f = b > a ? (along - a) / (b - a) : 0.0;
        const double t = t0 + (t1 - t0) * (i - 1 + f) / kTable;
        gp_Pnt c;
        gp_Vec tangent;
        adaptor->D1(t, c, tangent);
        // A curve point where the derivative vanishes has no tangent to offer; the straight line's
        // direction stands in.
        if (tangent.Magnitude() < 1e-12)
            tangent = line;
        tangent.Normalize();
        // The up direction square to the curve: `up` with its part along the tangent taken out.
        gp_Vec n = u - tangent * u.Dot(tangent);
        // Where the curve runs along the up direction nothing is left of it. This product is the
        // direction n has on a curve climbing in the plane of line and up, so n does not jump
        // there.
        if (n.Magnitude() < 1e-9)
            n = side.Crossed(tangent);
        n.Normalize();
        const gp_Vec bn = tangent.Crossed(n);
        // Within the curve's length the first term is zero. On a curve of length 10, a point at s
        // = 12 goes 2 beyond the end along the tangent, and one at s = -3 goes 3 back from the
        // start.
        const gp_Pnt q = c.Translated(tangent * (s - along) + n * h + bn * w);
        return toPoint3(q.XYZ());
    };
}

}  // namespace tvk
