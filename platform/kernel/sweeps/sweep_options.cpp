// The options-driven sweep (see sweep_options.h).
#include "platform/kernel/sweeps/sweep_options.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Law_Linear.hxx>
#include <Precision.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/sweeps/sweeps.h"

namespace tvk {
namespace {

// Sweeps a profile along a path, with optional twist, draft, rigid section, path portion and end
// body, and offers small helpers that build or test wires. A profile of several faces is swept
// face by face with the same options and the results are united; any other profile goes straight
// to the single sweep. That sweep reduces both inputs to wires, trims the path and carries the
// profile along, then takes either a drafted prism or a pipe shell, and cuts the result at the end
// body last. The order matters, because start point, tangent, length and straightness are all
// measured on the trimmed path, and the final cut looks for the carried profile. The validity
// check and the outward turning of solids come at the very end.
constexpr double kTiny = 1e-12;
// Points of the auxiliary spine a twist winds along: enough that the section's turn
// follows the path within a small fraction of a degree.
constexpr int kTwistSamples = 65;

// The body's first wire, or a wire chained from its edges; null when they do not chain.
TopoDS_Wire wireOfBody(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    if (shape.IsNull())
        return {};
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    // Only a body without faces hands over its first wire as it stands; with faces, all edges of
    // the body go into the chain below.
    if (body.faceCount() == 0) {
        TopExp_Explorer wires(shape, TopAbs_WIRE);
        if (wires.More())
            return TopoDS::Wire(wires.Current());
    }
    if (body.edgeCount() == 0)
        return {};
    TopTools_ListOfShape edges;
    for (int e = 0; e < body.edgeCount(); ++e)
        edges.Append(edgeAt(body, e));
    // The list form of Add accepts edges in any order and joins them where their ends meet in
    // space, so the body's edge order need not follow the path.
    BRepBuilderAPI_MakeWire make;
    make.Add(edges);
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

// The ordered edges of a wire with their run: each edge's curve and the parameters it
// starts and ends at in the wire's direction.
struct PathPiece {
    // Kept next to the curve because the straightness test reads the curve type from the edge
    // itself.
    TopoDS_Edge edge;
    Handle(Geom_Curve) curve;
    double from = 0.0, to = 0.0;  // in the wire's direction (from > to for a reversed edge)
};
// Walks the wire in connection order, so consecutive pieces share an end and the index of a piece
// is its rank along the path. Degenerated edges and edges without a 3D curve are left out, so the
// list can be empty for a wire that is not null; callers have to handle that.
std::vector<PathPiece> piecesOf(const TopoDS_Wire& wire) {
    std::vector<PathPiece> out;
    for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = ex.Current();
        if (BRep_Tool::Degenerated(e))
            continue;
        double a = 0.0, b = 0.0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
        if (c.IsNull())
            continue;
        TopLoc_Location loc;
        BRep_Tool::Curve(e, loc, a, b);
        if (!loc.IsIdentity())
            c = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
        PathPiece p{e, c, a, b};
        // The curve's own range always rises, so the wire's direction is recorded by swapping the
        // ends: a reversed edge over 0 to 10 becomes from 10, to 0. The rest of the code
        // recognises a reversed piece by from being greater than to.
        if (e.Orientation() == TopAbs_REVERSED)
            std::swap(p.from, p.to);
        out.push_back(p);
    }
    return out;
}

// The point and unit tangent of the wire at the start of its piece `i`, at the
// piece's parameter t, in the wire's direction.
void pointAndTangent(const PathPiece& p, double t, gp_Pnt& point, gp_Vec& tangent) {
    // D1 differentiates along the rising parameter, which is against the wire on a reversed piece,
    // so the tangent is flipped there. A vanishing derivative is left unnormalised, and the
    // tangent is then not of unit length.
    p.curve->D1(t, point, tangent);
    if (p.from > p.to)
        tangent.Reverse();
    if (tangent.Magnitude() > kTiny)
        tangent.Normalize();
}

// The piece and parameter of the wire nearest to a point.
bool nearestOnPath(const std::vector<PathPiece>& pieces, const gp_Pnt& point, size_t& piece, double& t) {
    // Returns the closest point over all pieces. The comparison is strict, so at a joint shared by
    // two pieces the earlier one normally wins. With no pieces it returns false and leaves the two
    // output arguments untouched.
    double best = Precision::Infinite();
    bool found = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PathPiece& p = pieces[i];
        const double lo = std::min(p.from, p.to), hi = std::max(p.from, p.to);
        // The projection finds only feet of perpendiculars within the range. A point lying beyond
        // the end of a segment has none, which leaves the distance infinite until the ends are
        // tried.
        GeomAPI_ProjectPointOnCurve project(point, p.curve, lo, hi);
        double d = Precision::Infinite(), at = lo;
        if (project.NbPoints() > 0) {
            d = project.LowerDistance();
            at = project.LowerDistanceParameter();
        }
        // The ends, which the projection may miss.
        for (double end : {lo, hi}) {
            const double de = p.curve->Value(end).Distance(point);
            if (de < d)
                d = de, at = end;
        }
        if (d < best) {
            best = d, piece = i, t = at, found = true;
        }
    }
    return found;
}

// The part of the path between the points nearest to `a` and `b` (in the path's own
// direction, whichever point comes first).
TopoDS_Wire trimmedPath(const TopoDS_Wire& wire, const gp_Pnt& a, const gp_Pnt& b) {
    const std::vector<PathPiece> pieces = piecesOf(wire);
    size_t ia = 0, ib = 0;
    double ta = 0.0, tb = 0.0;
    if (!nearestOnPath(pieces, a, ia, ta) || !nearestOnPath(pieces, b, ib, tb))
        return {};
    // Order the two along the path.
    auto along = [&](size_t i, double t) {
        // Position as piece index plus the fraction travelled within the piece, in the wire's
        // direction. On the second piece, reversed from 10 to 0, parameter 4 gives (4 - 10) / (0 -
        // 10) = 0.6, so 1.6. Dividing by the signed span makes reversed pieces rise as well; a
        // span of nearly zero counts as fraction 0.
        const PathPiece& p = pieces[i];
        const double f = std::abs(p.to - p.from) < kTiny ? 0.0 : (t - p.from) / (p.to - p.from);
        return static_cast<double>(i) + f;
    };
    if (along(ia, ta) > along(ib, tb)) {
        std::swap(ia, ib);
        std::swap(ta, tb);
    }
    BRepBuilderAPI_MakeWire make;
    // Pieces strictly between the two points are taken whole, the first from its found parameter
    // and the last up to its own; when both points fall on one piece, both limits apply to it.
    for (size_t i = ia; i <= ib; ++i) {
        const PathPiece& p = pieces[i];
        const double s = i == ia ? ta : p.from;
        const double e = i == ib ? tb : p.to;
        // A point that falls on a joint leaves an empty remainder of its piece, which could not
        // become an edge. When both points land on the same spot nothing is added at all, and the
        // result is a null wire.
        if (std::abs(e - s) < 1e-9)
            continue;
        // An edge has to be built over a rising range, so a reversed piece is built from its
        // smaller to its larger parameter and then turned round. Without the turn it would run
        // against the rest of the path.
        BRepBuilderAPI_MakeEdge edge(p.curve, std::min(s, e), std::max(s, e));
        if (!edge.IsDone())
            return {};
        TopoDS_Edge made = edge.Edge();
        if (s > e)
            made.Reverse();
        make.Add(made);
        if (!make.IsDone())
            return {};
    }
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

// Start point and direction of travel of a wire. If the wire yields no pieces the answer is the
// origin and +Z, not a failure. The tangent pointer may be null.
gp_Pnt pathStart(const TopoDS_Wire& wire, gp_Vec* tangent) {
    const std::vector<PathPiece> pieces = piecesOf(wire);
    gp_Pnt p;
    gp_Vec t(0, 0, 1);
    if (!pieces.empty())
        pointAndTangent(pieces.front(), pieces.front().from, p, t);
    if (tangent != nullptr)
        *tangent = t;
    return p;
}

// The rotation that turns unit `from` onto unit `to` (the shortest turn).
gp_Trsf turnOnto(const gp_Vec& from, const gp_Vec& to, const gp_Pnt& about) {
    gp_Trsf t;
    const gp_Quaternion q(from, to);
    t.SetRotation(q);
    gp_Trsf back, there;
    // The product is applied from right to left: the pivot is moved to the origin, the turn is
    // made, and the pivot is moved back. This leaves the point `about` fixed.
    back.SetTranslation(gp_Vec(about.XYZ()).Reversed());
    there.SetTranslation(gp_Vec(about.XYZ()));
    return there * t * back;
}

// A rotation-minimising frame's normal along the path (double reflection), and the
// auxiliary spine that winds about the path by the twist: the section's normal axis
// points from the path to it, so the section turns with it.
TopoDS_Wire twistSpine(const TopoDS_Wire& wire, double twist, double radius) {
    BRepAdaptor_CompCurve path(wire, Standard_True);
    // Samples at equal distances along the path, so that a twist growing evenly with the sample
    // number also grows evenly with length. The parameters are numbered from 1.
    GCPnts_UniformAbscissa uniform(path, kTwistSamples, path.FirstParameter(), path.LastParameter());
    if (!uniform.IsDone() || uniform.NbPoints() < 2)
        return {};
    const int n = uniform.NbPoints();
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n);
    gp_Pnt p0;
    gp_Vec t0;
    path.D1(uniform.Parameter(1), p0, t0);
    t0.Normalize();
    // A first normal square to the start tangent.
    gp_Vec r0 = std::abs(t0.Z()) < 0.9 ? t0.Crossed(gp_Vec(0, 0, 1)) : t0.Crossed(gp_Vec(1, 0, 0));
    r0.Normalize();
    gp_Pnt prevP = p0;
    gp_Vec prevT = t0, prevR = r0;
    for (int i = 1; i <= n; ++i) {
        gp_Pnt p;
        gp_Vec t;
        path.D1(uniform.Parameter(i), p, t);
        // Where the path's derivative vanishes, the previous tangent stands in, since normalising
        // a null vector would throw.
        if (t.Magnitude() < kTiny)
            t = prevT;
        t.Normalize();
        gp_Vec r = prevR;
        if (i > 1) {
            const gp_Vec v1(prevP, p);
            const double c1 = v1.SquareMagnitude();
            if (c1 > kTiny) {
                // First reflection, in the plane midway between the two samples; it carries the
                // old normal and the old tangent over to the new point. The second reflection,
                // below, takes the reflected tangent onto the true one. Together they move the
                // normal along without turning it about the path, so the twist added later is the
                // only turn.
                const gp_Vec rL = prevR - v1 * (2.0 / c1 * v1.Dot(prevR));
                const gp_Vec tL = prevT - v1 * (2.0 / c1 * v1.Dot(prevT));
                const gp_Vec v2 = t - tL;
                const double c2 = v2.SquareMagnitude();
                r = c2 > kTiny ? rL - v2 * (2.0 / c2 * v2.Dot(rL)) : rL;
            }
            // Kept square to the tangent against drift.
            r = r - t * r.Dot(t);
            if (r.Magnitude() < kTiny)
                r = prevR;
            r.Normalize();
        }
        const gp_Vec s = t.Crossed(r);
        // The turn grows linearly from 0 at the first sample to the full twist at the last. With
        // 65 samples and a quarter turn, sample 33 stands at 32/64 of it, 45 degrees. The angle
        // goes only into the placed point; the frame carried to the next sample stays untwisted.
        const double angle = twist * static_cast<double>(i - 1) / static_cast<double>(n - 1);
        points->SetValue(i, p.Translated((r * std::cos(angle) + s * std::sin(angle)) * radius));
        prevP = p, prevT = t, prevR = r;
    }
    // Interpolated as an open curve, not a periodic one: on a closed path the twist may leave the
    // last point away from the first.
    GeomAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    if (!interpolate.IsDone())
        return {};
    BRepBuilderAPI_MakeEdge edge(interpolate.Curve());
    if (!edge.IsDone())
        return {};
    return BRepBuilderAPI_MakeWire(edge.Edge()).Wire();
}

// The circle of a section that is one whole circle, or null.
Handle(Geom_Circle) circleOf(const TopoDS_Wire& section) {
    Handle(Geom_Circle) found;
    int edges = 0;
    for (TopExp_Explorer ex(section, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
        if (BRep_Tool::Degenerated(e))
            continue;
        // Counts edges so that a section with a second full circle is refused at the end. A circle
        // split into arcs is refused as well, because no single arc spans the full turn.
        ++edges;
        BRepAdaptor_Curve c(e);
        if (c.GetType() != GeomAbs_Circle ||
            std::abs(c.LastParameter() - c.FirstParameter()) < 2.0 * std::numbers::pi - 1e-9)
            return {};
        found = new Geom_Circle(c.Circle());
    }
    return edges == 1 ? found : Handle(Geom_Circle)();
}

// The mass of linear properties is the plain length of the edges.
double wireLength(const TopoDS_Wire& wire) {
    GProp_GProps props;
    BRepGProp::LinearProperties(wire, props);
    return props.Mass();
}

// Whether a closed planar wire crosses itself: a face on it does not check valid.
bool crossesItself(const TopoDS_Wire& section) {
    BRepBuilderAPI_MakeFace face(section, Standard_True);
    if (!face.IsDone())
        return false;  // not planar: nothing to say here
    BRepCheck_Wire check(section);
    TopoDS_Edge first, second;
    return check.SelfIntersect(face.Face(), first, second, Standard_False) == BRepCheck_SelfIntersectingWire;
}

// The sub-shapes (solids, or faces of a sheet) of the split sweep that touch the profile.
TopoDS_Shape piecesTouching(const TopoDS_Shape& split, const TopoDS_Shape& profile, bool solid,
                            double tolerance) {
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    int count = 0;
    for (TopExp_Explorer ex(split, solid ? TopAbs_SOLID : TopAbs_FACE); ex.More(); ex.Next()) {
        // The true shortest distance is measured, so a piece counts if the profile lies in it, on
        // it or within the tolerance of it. Several pieces may qualify.
        BRepExtrema_DistShapeShape distance(ex.Current(), profile);
        if (distance.IsDone() && distance.Value() <= tolerance) {
            builder.Add(kept, ex.Current());
            ++count;
        }
    }
    if (count == 0)
        return {};
    // A lone solid is handed back bare. Several stay together in a compound.
    if (solid && count == 1) {
        TopExp_Explorer one(kept, TopAbs_SOLID);
        return one.Current();
    }
    if (!solid) {
        // The faces are collected one by one, so sewing is what joins neighbours along their
        // common edges into a shell. If sewing yields nothing, the loose compound is returned.
        BRepBuilderAPI_Sewing sew(tolerance);
        for (TopExp_Explorer ex(kept, TopAbs_FACE); ex.More(); ex.Next())
            sew.Add(ex.Current());
        sew.Perform();
        if (!sew.SewedShape().IsNull())
            return sew.SewedShape();
    }
    return kept;
}

// Checks the made shape and wraps it into a body without ids; a solid turned outward.
OpResult finishSweep(const TopoDS_Shape& made, bool solid, const char* what) {
    if (made.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    // The check runs over the sub-shapes in parallel: it decides nothing about order.
    if (!BRepCheck_Analyzer(made, Standard_True, Standard_True).IsValid())
        return failedOp(Code::invalidResult, std::string(what) + ": the swept body is not valid");
    TopoDS_Shape shape = made;
    if (solid) {
        // The signed volume is negative when the faces of a solid point inward; reversing the
        // shape turns them outward. Sheets skip this, having no inside.
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        if (props.Mass() < 0.0)
            shape.Reverse();
    }
    OpResult r;
    r.body = makeBody(shape);
    return r;
}

}  // namespace

// Answers true when every edge is a line on the one axis through the path's two ends, and then
// gives the vector from start to end, length included. On false the vector is left as it was. A
// closed path has no distance between its ends and so is not straight.
bool straightPath(const Body& path, Point3& vector) {
    const TopoDS_Wire wire = wireOfBody(path);
    if (wire.IsNull())
        return false;
    const std::vector<PathPiece> pieces = piecesOf(wire);
    if (pieces.empty())
        return false;
    const gp_Pnt start = pieces.front().curve->Value(pieces.front().from);
    const gp_Pnt end = pieces.back().curve->Value(pieces.back().to);
    const gp_Vec along(start, end);
    if (along.Magnitude() < kTiny)
        return false;
    const gp_Dir dir(along);
    for (const PathPiece& p : pieces) {
        BRepAdaptor_Curve c(p.edge);
        if (c.GetType() != GeomAbs_Line || !c.Line().Direction().IsParallel(dir, 1e-9))
            return false;
        // Being parallel is not enough: a piece running alongside at an offset has to be refused
        // too, so each line must also lie on the axis.
        if (gp_Lin(start, dir).Distance(c.Line().Location()) > 1e-7)
            return false;
    }
    vector = toPoint3(along.XYZ());
    return true;
}

// Chains copies of the first `maxEdges` edges into one wire. A negative limit counts as zero, and
// zero edges is reported as an invalid argument, not as an empty wire.
OpResult wireFromEdges(const Body& body, int maxEdges) {
    return guardedOp("wire of edges", [&]() -> OpResult {
        const int n = std::min(body.edgeCount(), std::max(maxEdges, 0));
        if (n == 0)
            return failedOp(Code::invalidArgument, "wire of edges: the body has no edges");
        TopTools_ListOfShape copies;
        for (int e = 0; e < n; ++e)
            copies.Append(BRepBuilderAPI_Copy(edgeAt(body, e)).Shape());
        BRepBuilderAPI_MakeWire make;
        make.Add(copies);
        if (!make.IsDone())
            return failedOp(Code::failed, "wire of edges: the edges do not chain into one wire");
        // Every copy must have joined the one wire.
        int joined = 0;
        // The list form of Add can report success for the part that did connect, leaving out edges
        // that touch nothing. Counting the edges of the result catches this: three edges of which
        // only two meet give 2, not 3, and the call fails.
        for (TopExp_Explorer ex(make.Wire(), TopAbs_EDGE); ex.More(); ex.Next())
            ++joined;
        if (joined != n)
            return failedOp(Code::failed, "wire of edges: the edges do not chain into one wire");
        OpResult r;
        r.body = makeBody(make.Wire());
        return r;
    });
}

// Reduces a body to the first edge, in connection order, of its first wire; further edges and
// wires are ignored. Bare edges that belong to no wire do not help here.
OpResult wireFromFirstEdge(const Body& body) {
    return guardedOp("wire of the first edge", [&]() -> OpResult {
        TopExp_Explorer wires(shapeOf(body), TopAbs_WIRE);
        if (!wires.More())
            return failedOp(Code::failed, "wire of the first edge: the body has no wire");
        BRepTools_WireExplorer first(TopoDS::Wire(wires.Current()));
        if (!first.More())
            return failedOp(Code::failed, "wire of the first edge: the wire has no edge");
        const TopoDS_Edge copy = TopoDS::Edge(BRepBuilderAPI_Copy(first.Current()).Shape());
        BRepBuilderAPI_MakeWire make(copy);
        if (!make.IsDone())
            return failedOp(Code::failed, "wire of the first edge: no wire could be made");
        OpResult r;
        r.body = makeBody(make.Wire());
        return r;
    });
}

// Keeps the faces of a sweep that lie within 1e-6 of the profile, sewn together. They are copied
// before wrapping, so the new body shares no geometry with the swept one.
OpResult facesTouchingProfile(const Body& swept, const Body& profile) {
    return guardedOp("faces at the profile", [&]() -> OpResult {
        const TopoDS_Shape kept = piecesTouching(shapeOf(swept), shapeOf(profile), false, 1e-6);
        if (kept.IsNull())
            return failedOp(Code::failed, "faces at the profile: no face touches the profile");
        return finishSweep(BRepBuilderAPI_Copy(kept).Shape(), false, "faces at the profile");
    });
}

namespace {

// The sweep of a wire profile or of a sheet's first face.
OpResult sweepOneProfile(const Body& profileBody, const Body& pathBody, const SweepOptions& options) {
    return guardedOp("sweep with options", Fault::sweepAlongPath, [&]() -> OpResult {
        // Checked first, because every comparison with a NaN is false: such an angle would pass
        // the range tests below as no draft and no twist.
        if (!finite({options.twistRadians, options.draftRadians}))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "sweep with options: an angle is not a number");
        TopoDS_Wire path = pathBody.edgeCount() > 0 ? wireOfBody(pathBody) : TopoDS_Wire();
        if (path.IsNull())
            return failedOp(Code::invalidArgument,
                            "sweep with options: the path has no edges to sweep along");
        // The section: the profile face's outer boundary (its holes swept apart and cut
        // out), or the profile wire.
        TopoDS_Wire section;
        std::vector<TopoDS_Wire> holes;
        gp_Dir faceNormal;
        bool haveFace = false;
        if (profileBody.faceCount() > 0) {
            const TopoDS_Face& face = faceAt(profileBody, 0);
            section = BRepTools::OuterWire(face);
            // IsSame ignores orientation, so the outer wire is recognised even if the explorer
            // hands it over turned the other way; every other wire is a hole.
            for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next())
                if (!ex.Current().IsSame(section))
                    holes.push_back(TopoDS::Wire(ex.Current()));
            haveFace = true;
        } else {
            section = wireOfBody(profileBody);
        }
        if (section.IsNull())
            return failedOp(Code::invalidArgument, "sweep with options: the profile has no edges to sweep");
        // Read before the profile is moved. This stays valid because the carrying is only a
        // translation and a rotation.
        const bool closed = BRep_Tool::IsClosed(section);
        if (closed && crossesItself(section))
            return failedOp(Code::invalidArgument, Fault::outlineDegenerate,
                            "sweep with options: the profile crosses itself");
        // An open wire cannot bound a solid, so a solid request quietly becomes a sheet for it. A
        // face with an open boundary is an error instead.
        const bool solid = options.solid && closed;
        if (options.solid && !closed && haveFace)
            return failedOp(Code::invalidArgument,
                            "sweep with options: the profile face has no closed boundary");

        // Only the portion between the two points: the path trimmed, the profile carried
        // from the path's start to the portion's start.
        gp_Trsf carry;
        if (options.portion) {
            gp_Vec t0;
            const gp_Pnt p0 = pathStart(path, &t0);
            const TopoDS_Wire part =
                trimmedPath(path, toPnt(options.portionStart), toPnt(options.portionEnd));
            if (part.IsNull())
                return failedOp(Code::failed,
                                "sweep with options: the portion of the path could not be made");
            gp_Vec t1;
            const gp_Pnt p1 = pathStart(part, &t1);
            gp_Trsf move;
            move.SetTranslation(gp_Vec(p0, p1));
            // The turn is applied first, about the old start, and the move then takes that start
            // to the new one. The profile thus keeps its position and angle relative to the path.
            // A rigid section is only moved.
            carry = options.rigid ? move : move * turnOnto(t0, t1, p0);
            path = part;
        }
        auto placed = [&](const TopoDS_Wire& w) {
            return carry.Form() == gp_Identity
                       ? w
                       : TopoDS::Wire(BRepBuilderAPI_Transform(w, carry, Standard_True).Shape());
        };
        // Holes have to travel with the outline by the same transform, or they would be cut in the
        // wrong place.
        section = placed(section);
        for (TopoDS_Wire& h : holes)
            h = placed(h);

        gp_Vec startTangent;
        // Taken after the path may have been replaced by its portion, so the fixed frame of a
        // rigid sweep stands at the portion's start.
        const gp_Pnt start = pathStart(path, &startTangent);
        Bnd_Box box;
        BRepBndLib::Add(section, box);
        // The diagonal of the section's box, about 5 for a 3 by 4 rectangle. It sets how far the
        // twist spine stands off the path; the lower bound keeps the spine from collapsing onto
        // the path for a tiny section.
        const double size = box.IsVoid() ? 1.0 : std::max(std::sqrt(box.SquareExtent()), 1e-3);
        const double length = wireLength(path);

        Point3 straight;
        const bool isStraight = [&] {
            TopoDS_Shape p = path;
            return straightPath(*makeBody(p), straight);
        }();
        const bool drafted = std::abs(options.draftRadians) > 1e-12;
        const bool twisted = std::abs(options.twistRadians) > 1e-12;
        if (drafted && std::abs(options.draftRadians) >= std::numbers::pi / 2.0 - 1e-9)
            return failedOp(Code::invalidArgument, Fault::draftAngleOutOfRange,
                            "sweep with options: the draft angle must lie between -90 and 90 degrees");
        // Along a straight path the section never turns: rigid changes nothing there.
        const bool rigid = options.rigid && !isStraight;
        // Tests the reduced flag, so a rigid request with a twist is refused only on a path that
        // bends; on a straight one the twist is carried out.
        if (twisted && rigid)
            return failedOp(Code::invalidArgument, Fault::sweepOptionUnbuilt,
                            "sweep with options: a rigid section cannot twist");
        const Handle(Geom_Circle) circle = circleOf(section);

        TopoDS_Shape made;
        // This branch takes any closed planar outline. Everything else goes to the pipe shell:
        // curved paths, twists, open profiles and sweeps without draft. There a draft is possible
        // only as a scaling, hence the demand for a circle.
        if (drafted && !twisted && isStraight && closed) {
            // The drafted prism: the covered section swept straight, its walls leaning.
            BRepBuilderAPI_MakeFace cover(section, Standard_True);
            for (const TopoDS_Wire& h : holes)
                cover.Add(TopoDS::Wire(h.Reversed()));
            if (!cover.IsDone())
                return failedOp(Code::invalidArgument,
                                "sweep with options: the drafted profile is not planar");
            OpResult prism = sweepFaceAlongVector(*makeBody(cover.Face()), 0, straight, options.draftRadians);
            if (!prism.ok())
                return prism;
            made = shapeOf(*prism.body);
            if (!solid) {
                // The walls alone: every face but the two caps.
                BRepBuilderAPI_Sewing sew(1e-6);
                const gp_Dir along(toVec(straight));
                for (TopExp_Explorer ex(made, TopAbs_FACE); ex.More(); ex.Next()) {
                    BRepAdaptor_Surface s(TopoDS::Face(ex.Current()), Standard_False);
                    if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(along, 1e-9))
                        continue;
                    sew.Add(ex.Current());
                }
                sew.Perform();
                made = sew.SewedShape();
            }
        } else {
            if (drafted && circle.IsNull())
                return failedOp(Code::invalidArgument, Fault::sweepOptionUnbuilt,
                                "sweep with options: a draft along a curved path needs a circular profile");
            if (drafted && !holes.empty())
                return failedOp(
                    Code::invalidArgument, Fault::sweepOptionUnbuilt,
                    "sweep with options: a drafted profile along a curved path cannot have holes");
            TopoDS_Wire spine;
            if (twisted) {
                spine = twistSpine(path, options.twistRadians, size);
                if (spine.IsNull())
                    return failedOp(Code::failed,
                                    "sweep with options: the twist could not be laid along the path");
            }
            // Sweeps one wire with the settings chosen above. A null shape stands for every way
            // this can fail: a draft that closes the circle before the end, a shell that cannot be
            // built, or one that cannot be capped into a solid.
            auto sweepOne = [&](const TopoDS_Wire& w, bool withLaw) -> TopoDS_Shape {
                BRepOffsetAPI_MakePipeShell shell(path);
                // At a corner of the path the neighbouring walls are extended until they meet,
                // which gives a sharp mitre.
                shell.SetTransitionMode(BRepBuilderAPI_RightCorner);
                if (rigid) {
                    gp_Dir x = std::abs(startTangent.Z()) < 0.9
                                   ? gp_Dir(startTangent.Crossed(gp_Vec(0, 0, 1)))
                                   : gp_Dir(startTangent.Crossed(gp_Vec(1, 0, 0)));
                    // A fixed frame for the whole sweep: each section stays parallel to the first,
                    // however the path bends.
                    shell.SetMode(gp_Ax2(start, gp_Dir(startTangent), x));
                } else if (twisted) {
                    // The second argument pairs points of path and spine by equal fractions of
                    // their lengths. The spine winds and is usually longer than the path, so equal
                    // absolute distances would not match.
                    shell.SetMode(spine, Standard_True, BRepFill_NoContact);
                } else {
                    shell.SetMode(Standard_False);  // corrected Frenet: no turning about the path
                }
                if (withLaw) {
                    // The circle grows (or shrinks) linearly with the distance along the path.
                    const double r = circle->Radius();
                    // Radius at the end over radius at the start. With radius 5, length 20 and
                    // draft -0.1, the end radius is 5 - 2.007 = 2.993 and the scale about 0.599.
                    // With draft -0.3 it would be 5 - 6.187, below zero: the cone closes before
                    // the path ends, so the sweep is given up.
                    const double endScale = (r + length * std::tan(options.draftRadians)) / r;
                    if (endScale <= 1e-6)
                        return {};
                    Handle(Law_Linear) law = new Law_Linear();
                    law->Set(0.0, 1.0, 1.0, endScale);
                    shell.SetLaw(w, law, Standard_False, Standard_False);
                } else {
                    // Both flags are off, so the section is neither moved to touch the path nor
                    // turned square to it; it is swept from where it lies. This is why a portion
                    // needs the profile carried beforehand.
                    shell.Add(w, Standard_False, Standard_False);
                }
                shell.Build();
                if (!shell.IsDone())
                    return {};
                if (solid && !shell.MakeSolid())
                    return {};
                return shell.Shape();
            };
            made = sweepOne(section, drafted);
            if (made.IsNull())
                return failedOp(Code::failed, "sweep with options: the profile could not be swept");
            if (solid && !holes.empty()) {
                for (const TopoDS_Wire& h : holes) {
                    // No scaling is needed for a tunnel: profiles with both draft and holes were
                    // turned away at the head of this branch. Each cut works on the result of the
                    // one before.
                    const TopoDS_Shape tunnel = sweepOne(TopoDS::Wire(h.Reversed()), false);
                    if (tunnel.IsNull())
                        return failedOp(Code::failed,
                                        "sweep with options: a hole of the profile could not be swept");
                    BRepAlgoAPI_Cut cut(made, tunnel);
                    if (!cut.IsDone())
                        return failedOp(Code::failed,
                                        "sweep with options: a hole of the profile could not be cut");
                    made = cut.Shape();
                }
            }
        }

        if (options.upTo != nullptr) {
            const TopoDS_Shape& target = shapeOf(*options.upTo);
            if (target.IsNull())
                return failedOp(Code::invalidArgument, Fault::bodyEmpty,
                                "sweep with options: the body to sweep up to is empty");
            // The sweep is the only argument and the target only a tool, so the result holds
            // pieces of the sweep and nothing of the target.
            BRepAlgoAPI_Splitter splitter;
            TopTools_ListOfShape arguments, tools;
            arguments.Append(made);
            tools.Append(target);
            splitter.SetArguments(arguments);
            splitter.SetTools(tools);
            splitter.SetRunParallel(Standard_False);
            splitter.Build();
            if (!splitter.IsDone())
                return failedOp(Code::failed, "sweep with options: the sweep could not be cut at the body");
            // Compared with the carried section, not the profile as given, so for a portion the
            // piece at the portion's start is found.
            const TopoDS_Shape kept = piecesTouching(splitter.Shape(), section, solid, 1e-6);
            if (kept.IsNull())
                return failedOp(Code::failed, "sweep with options: nothing of the sweep lies at the profile");
            // Whether the target cut anything is read from the number of pieces. One solid split
            // by a wall gives 2 against 1, and the piece at the profile replaces the sweep. Equal
            // counts mean that nothing was divided, and the sweep stays whole.
            int pieces = 0;
            for (TopExp_Explorer ex(splitter.Shape(), solid ? TopAbs_SOLID : TopAbs_FACE); ex.More();
                 ex.Next())
                ++pieces;
            int before = 0;
            for (TopExp_Explorer ex(made, solid ? TopAbs_SOLID : TopAbs_FACE); ex.More(); ex.Next())
                ++before;
            // A body the sweep never reaches leaves the whole sweep.
            if (pieces != before)
                made = kept;
        }
        return finishSweep(made, solid, "sweep with options");
    });
}

}  // namespace

// Wires and single faces go straight to the single sweep. For several faces, each goes through all
// the options separately, including the cut at the end body, and the first face that fails ends
// the whole call with its own error.
OpResult sweepWithOptions(const Body& profileBody, const Body& pathBody, const SweepOptions& options) {
    if (profileBody.faceCount() <= 1)
        return sweepOneProfile(profileBody, pathBody, options);
    // A sheet of several faces: each face swept by itself with the same options and
    // the pieces united, so that separate faces give separate lumps and faces side by
    // side one body.
    return guardedOp("sweep with options", Fault::sweepAlongPath, [&]() -> OpResult {
        std::vector<BodyPtr> pieces;
        for (int face = 0; face < profileBody.faceCount(); ++face) {
            const OpResult sheet = sheetFromFace(profileBody, face);
            if (!sheet.ok())
                return sheet;
            OpResult piece = sweepOneProfile(*sheet.body, pathBody, options);
            if (!piece.ok())
                return piece;
            pieces.push_back(piece.body);
        }
        std::vector<const Body*> others;
        // The first piece is the base of the union and the rest are added to it. These are plain
        // pointers; `pieces` owns the bodies and has to outlive the union.
        for (size_t i = 1; i < pieces.size(); ++i)
            others.push_back(pieces[i].get());
        const OpResult all = booleanOp(BooleanKind::unite, *pieces.front(), others);
        if (!all.ok())
            return all;
        // The faces are new: the united body carries no ids, as a single sweep does.
        OpResult r;
        r.body = makeBody(shapeOf(*all.body));
        return r;
    });
}

}  // namespace tvk
