// Skins through sections, along a guide, and lofts between faces (see skins.h).
#include "platform/kernel/sweeps/skins.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"
#include "platform/kernel/sweeps/sheet_check_occt.h"

namespace tvk {
namespace {

SkinFaultHook& faultHook() {
    static SkinFaultHook hook;
    return hook;
}

std::atomic<bool>& cornerMatching() {
    static std::atomic<bool> on{true};
    return on;
}

constexpr double kDefaultSkinTolerance = 1e-6;

std::atomic<double>& skinToleranceSetting() {
    static std::atomic<double> tolerance{kDefaultSkinTolerance};
    return tolerance;
}

// A wire of the body's edges; a null wire when they do not join into one chain.
TopoDS_Wire wireOf(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    if (shape.IsNull())
        return {};
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    TopExp_Explorer wires(shape, TopAbs_WIRE);
    if (wires.More()) {
        const TopoDS_Wire first = TopoDS::Wire(wires.Current());
        wires.Next();
        if (!wires.More())
            return first;
    }
    // Edges in any order (the curves of a group): the wire builder chains them itself.
    TopTools_ListOfShape edges;
    for (int e = 0; e < body.edgeCount(); ++e)
        edges.Append(edgeAt(body, e));
    BRepBuilderAPI_MakeWire make;
    make.Add(edges);
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

// The centre of a wire's edges (by length).
gp_Pnt centreOf(const TopoDS_Wire& wire) {
    GProp_GProps props;
    BRepGProp::LinearProperties(wire, props);
    return props.CentreOfMass();
}

// The face's normal pointing out of its solid, at the middle of its parameters.
bool outwardNormal(const TopoDS_Face& face, gp_Vec* normal) {
    BRepAdaptor_Surface surface(face);
    const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2.0;
    const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2.0;
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1(u, v, p, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < 1e-12)
        return false;
    n.Normalize();
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    *normal = n;
    return true;
}

// Why a face cannot be one end of a loft; empty when it can, and else with
// `fault` set to what the user reads. A face from a damaged document may lack
// its surface or an edge's curve, or have an outer wire that does not close,
// and the kernel does not check them itself; a curved face is the user's pick.
std::string loftEndProblem(const TopoDS_Face& face, Fault* fault) {
    *fault = Fault::blockDamaged;
    if (face.IsNull())
        return "a face is missing";
    TopLoc_Location location;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull())
        return "a face has no surface";
    if (!GeomLib_IsPlanarSurface(surface, 1e-7).IsPlanar()) {
        *fault = Fault::loftFaceNotPlanar;
        return "a face is not planar";
    }
    const TopoDS_Wire wire = BRepTools::OuterWire(face);
    if (wire.IsNull())
        return "a face has no boundary";
    int edges = 0;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        double first = 0.0, last = 0.0;
        if (!BRep_Tool::Degenerated(edge) && BRep_Tool::Curve(edge, first, last).IsNull())
            return "an edge of a face has no curve";
        ++edges;
    }
    if (edges == 0)
        return "a face has no boundary";
    if (!BRep_Tool::IsClosed(wire))
        return "the boundary of a face is not closed";
    *fault = Fault::none;
    return {};
}

TopoDS_Wire moved(const TopoDS_Wire& wire, const gp_Vec& by) {
    gp_Trsf shift;
    shift.SetTranslation(by);
    return TopoDS::Wire(BRepBuilderAPI_Transform(wire, shift, Standard_True).Shape());
}

bool sectionWires(std::span<const BodyPtr> sections, std::vector<TopoDS_Wire>& out, std::string& problem) {
    for (size_t i = 0; i < sections.size(); ++i) {
        const TopoDS_Wire w = sections[i] ? wireOf(*sections[i]) : TopoDS_Wire();
        if (w.IsNull()) {
            problem = "skin: section " + std::to_string(i + 1) + " is not one chain of curves";
            return false;
        }
        out.push_back(w);
    }
    return true;
}

// How a skin's solid comes to face outward: the skin through sections closes its solid
// facing outward itself (whichever way its sections run and turn: tested), as does the
// skin capped on its own end edges (turned by the sign of its volume); the pipe shell is
// asked at a point at infinity (not by measuring its volume, which costs as much as the
// skin).
enum class Facing { asMade, classify };

// The line or circle an edge runs along, or null for any other curve.
Handle(Geom_Curve) lineOrCircle(const TopoDS_Edge& edge) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
    if (curve.IsNull() ||
        !(curve->IsKind(STANDARD_TYPE(Geom_Line)) || curve->IsKind(STANDARD_TYPE(Geom_Circle))))
        return {};
    return curve;
}

// Whether the kernel can make nothing invalid from these sections, so that the
// validity check of the result may be left out: an open sheet between two
// sections of one line or circle edge each, apart from each other (no end point
// of one within ten tolerances of an end point of the other): two segments not
// on one line, or two circles in parallel planes apart, is one ruled face whose
// boundary is the two edges and the straight lines between their ends. Anything
// else (solids, rings, more sections, chains, other curves, a segment with a
// circle, sections that touch or lie in one line or plane) is checked.
bool cannotBeInvalid(const std::vector<TopoDS_Wire>& wires, const SkinOptions& options, double tolerance) {
    if (options.solid || options.closed || wires.size() != 2)
        return false;
    TopoDS_Edge edges[2];
    Handle(Geom_Curve) curves[2];
    for (int i = 0; i < 2; ++i) {
        int count = 0;
        for (TopExp_Explorer e(wires[i], TopAbs_EDGE); e.More(); e.Next()) {
            edges[i] = TopoDS::Edge(e.Current());
            ++count;
        }
        if (count != 1 || BRep_Tool::Degenerated(edges[i]) || BRep_Tool::Tolerance(edges[i]) > tolerance)
            return false;
        curves[i] = lineOrCircle(edges[i]);
        if (curves[i].IsNull())
            return false;
    }
    const double apart = 10.0 * std::max(tolerance, Precision::Confusion());
    std::vector<gp_Pnt> ends[2];
    for (int i = 0; i < 2; ++i)
        for (TopExp_Explorer v(edges[i], TopAbs_VERTEX); v.More(); v.Next())
            ends[i].push_back(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
    for (const gp_Pnt& a : ends[0])
        for (const gp_Pnt& b : ends[1])
            if (a.Distance(b) <= apart)
                return false;
    const bool circles = curves[0]->IsKind(STANDARD_TYPE(Geom_Circle));
    if (circles != curves[1]->IsKind(STANDARD_TYPE(Geom_Circle)))
        return false;
    if (circles) {
        // Circles in parallel planes apart from each other.
        const gp_Circ a = Handle(Geom_Circle)::DownCast(curves[0])->Circ();
        const gp_Circ b = Handle(Geom_Circle)::DownCast(curves[1])->Circ();
        if (!a.Axis().IsParallel(b.Axis(), Precision::Angular()))
            return false;
        const gp_Vec between(a.Location(), b.Location());
        if (std::abs(between.Dot(gp_Vec(a.Axis().Direction()))) <= apart)
            return false;
    } else {
        // Segments not on one line.
        const gp_Lin line = Handle(Geom_Line)::DownCast(curves[0])->Lin();
        if (std::all_of(ends[1].begin(), ends[1].end(),
                        [&](const gp_Pnt& p) { return line.Distance(p) <= apart; }))
            return false;
    }
    return true;
}

// Whether every section is one straight segment. Such sections are always matched
// by direction before they are joined: joined as they run, two segments drawn
// against each other would give a sheet that crosses itself.
bool straightSegments(const std::vector<TopoDS_Wire>& wires) {
    for (const TopoDS_Wire& w : wires) {
        int count = 0;
        TopoDS_Edge edge;
        for (TopExp_Explorer e(w, TopAbs_EDGE); e.More(); e.Next()) {
            edge = TopoDS::Edge(e.Current());
            ++count;
        }
        if (count != 1 || BRep_Tool::Degenerated(edge))
            return false;
        const Handle(Geom_Curve) curve = lineOrCircle(edge);
        if (curve.IsNull() || !curve->IsKind(STANDARD_TYPE(Geom_Line)))
            return false;
    }
    return !wires.empty();
}

// The edges of the sheet that bound one face only (its seams and degenerate edges
// left out), in the sheet's order.
std::vector<TopoDS_Edge> freeEdges(const TopoDS_Shape& sheet) {
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(sheet, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    std::vector<TopoDS_Edge> free;
    for (int i = 1; i <= edgeFaces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edgeFaces.FindKey(i));
        const TopTools_ListOfShape& faces = edgeFaces(i);
        if (faces.Extent() != 1 || BRep_Tool::Degenerated(edge) ||
            BRep_Tool::IsClosed(edge, TopoDS::Face(faces.First())))
            continue;
        free.push_back(edge);
    }
    return free;
}

// The edges chained into closed loops through their shared vertices, each loop a wire
// of the edges themselves (no copies) running one way round. False when some edge
// does not close a loop or a vertex joins other than two of them.
bool closedLoops(const std::vector<TopoDS_Edge>& edges, std::vector<TopoDS_Wire>& loops) {
    std::vector<TopoDS_Vertex> starts(edges.size()), ends(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        TopExp::Vertices(edges[i], starts[i], ends[i], Standard_True);
        if (starts[i].IsNull() || ends[i].IsNull())
            return false;
    }
    std::vector<bool> used(edges.size(), false);
    BRep_Builder builder;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        used[first] = true;
        builder.Add(wire, edges[first]);
        const TopoDS_Vertex& origin = starts[first];
        TopoDS_Vertex at = ends[first];
        while (!at.IsSame(origin)) {
            size_t next = edges.size();
            bool forward = true;
            for (size_t j = 0; j < edges.size(); ++j) {
                if (used[j])
                    continue;
                if (starts[j].IsSame(at) || ends[j].IsSame(at)) {
                    // A vertex where three or more edges meet: not a simple loop.
                    if (next != edges.size())
                        return false;
                    next = j;
                    forward = starts[j].IsSame(at);
                }
            }
            if (next == edges.size())
                return false;
            used[next] = true;
            builder.Add(wire, forward ? edges[next] : TopoDS::Edge(edges[next].Reversed()));
            at = forward ? ends[next] : starts[next];
        }
        wire.Closed(Standard_True);
        loops.push_back(wire);
    }
    return true;
}

// How the edge is used by the face, its orientation composed with the face's and the
// wire's; external when the face does not hold it.
TopAbs_Orientation usedBy(const TopoDS_Shape& face, const TopoDS_Edge& edge) {
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next())
        if (ex.Current().IsSame(edge))
            return ex.Current().Orientation();
    return TopAbs_EXTERNAL;
}

// Points along the loop's edges in its running order: each edge's start and
// `perEdge - 1` points inside it. Empty when an edge has no curve.
std::vector<gp_Pnt> loopSamples(const TopoDS_Wire& loop, int perEdge) {
    std::vector<gp_Pnt> points;
    for (TopExp_Explorer ex(loop, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (curve.IsNull())
            return {};
        const bool reversed = edge.Orientation() == TopAbs_REVERSED;
        for (int k = 0; k < perEdge; ++k) {
            const double s = static_cast<double>(k) / perEdge;
            points.push_back(curve->Value(reversed ? last - s * (last - first) : first + s * (last - first)));
        }
    }
    return points;
}

// A planar end of a skin: the plane's point and the loop's area vector (its normal
// by the right-hand rule along the loop's run, as long as the area it encloses).
struct EndPlane {
    gp_Pnt point;
    gp_Vec area;
};

// The plane of a closed loop from points along it; false when the loop encloses no
// area or leaves the plane by more than its edges' tolerance.
bool endPlane(const TopoDS_Wire& loop, EndPlane* plane) {
    constexpr int kSamplesPerEdge = 8;
    const std::vector<gp_Pnt> points = loopSamples(loop, kSamplesPerEdge);
    if (points.size() < 3)
        return false;
    gp_XYZ centre(0, 0, 0);
    for (const gp_Pnt& p : points)
        centre += p.XYZ();
    centre /= static_cast<double>(points.size());
    gp_XYZ area(0, 0, 0);
    for (size_t i = 0; i < points.size(); ++i)
        area += (points[i].XYZ() - centre).Crossed(points[(i + 1) % points.size()].XYZ() - centre);
    area *= 0.5;
    if (area.Modulus() <= Precision::Confusion() * Precision::Confusion())
        return false;
    double tolerance = Precision::Confusion();
    for (TopExp_Explorer ex(loop, TopAbs_EDGE); ex.More(); ex.Next())
        tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
    const gp_XYZ normal = area.Normalized();
    for (const gp_Pnt& p : points)
        if (std::abs((p.XYZ() - centre).Dot(normal)) > tolerance)
            return false;
    plane->point = gp_Pnt(centre);
    plane->area = gp_Vec(area);
    return true;
}

// Four-point Gauss-Legendre rule on [-1, 1].
constexpr double kGaussNodes[4] = {-0.861136311594052575, -0.339981043584856265, 0.339981043584856265,
                                   0.861136311594052575};
constexpr double kGaussWeights[4] = {0.347854845137453857, 0.652145154862546143, 0.652145154862546143,
                                     0.347854845137453857};

// The breaks of a surface's parameter between `from` and `to`: its knots for a
// B-spline, else four equal spans.
std::vector<double> parameterBreaks(const Handle(Geom_Surface) & surface, bool alongU, double from,
                                    double to) {
    std::vector<double> breaks{from};
    const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
    if (!spline.IsNull()) {
        const int count = alongU ? spline->NbUKnots() : spline->NbVKnots();
        for (int i = 1; i <= count; ++i) {
            const double k = alongU ? spline->UKnot(i) : spline->VKnot(i);
            if (k > breaks.back() + Precision::PConfusion() && k < to - Precision::PConfusion())
                breaks.push_back(k);
        }
    } else {
        for (int i = 1; i < 4; ++i)
            breaks.push_back(from + (to - from) * i / 4.0);
    }
    breaks.push_back(to);
    return breaks;
}

// Whether the face is its surface's whole parameter rectangle: every edge runs along
// one side of it (an iso line at a bound).
bool wholeRectangle(const TopoDS_Face& face, double u0, double u1, double v0, double v1) {
    const double near = Precision::PConfusion();
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
        double first = 0.0, last = 0.0;
        Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
        while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
            curve = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
        const Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(curve);
        if (line.IsNull())
            return false;
        const gp_Pnt2d at = line->Location();
        const gp_Dir2d along = line->Direction();
        const bool isoU = std::abs(along.X()) <= near, isoV = std::abs(along.Y()) <= near;
        const bool onSide = (isoU && (std::abs(at.X() - u0) <= near || std::abs(at.X() - u1) <= near)) ||
                            (isoV && (std::abs(at.Y() - v0) <= near || std::abs(at.Y() - v1) <= near));
        if (!onSide)
            return false;
    }
    return true;
}

// Three times the volume a face adds to its solid by the divergence theorem about
// `origin`: the integral of (x - origin) . n over the face, n facing as the face is
// used. False when the face is not a whole surface rectangle.
bool faceVolumeTerm(const TopoDS_Face& face, const gp_Pnt& origin, double* term) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    surface->Bounds(u0, u1, v0, v1);
    if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
        Precision::IsInfinite(v1) || !wholeRectangle(face, u0, u1, v0, v1))
        return false;
    const std::vector<double> us = parameterBreaks(surface, true, u0, u1);
    const std::vector<double> vs = parameterBreaks(surface, false, v0, v1);
    double sum = 0.0;
    for (size_t i = 0; i + 1 < us.size(); ++i) {
        const double uMid = (us[i] + us[i + 1]) / 2.0, uHalf = (us[i + 1] - us[i]) / 2.0;
        for (size_t j = 0; j + 1 < vs.size(); ++j) {
            const double vMid = (vs[j] + vs[j + 1]) / 2.0, vHalf = (vs[j + 1] - vs[j]) / 2.0;
            for (int a = 0; a < 4; ++a) {
                for (int b = 0; b < 4; ++b) {
                    gp_Pnt p;
                    gp_Vec du, dv;
                    surface->D1(uMid + uHalf * kGaussNodes[a], vMid + vHalf * kGaussNodes[b], p, du, dv);
                    sum += kGaussWeights[a] * kGaussWeights[b] * uHalf * vHalf *
                           gp_Vec(origin, p).Dot(du.Crossed(dv));
                }
            }
        }
    }
    *term = face.Orientation() == TopAbs_REVERSED ? -sum : sum;
    return true;
}

// Whether the closed shell of side faces and two planar caps faces inward, from the
// sign of its volume: the caps' share from their planes, the side faces' by
// quadrature. Unknown (nullopt) when a side face is not a whole surface rectangle or
// the volume is too small against its terms to trust its sign.
std::optional<bool> facesInward(const TopoDS_Shell& shell, const TopoDS_Face caps[2],
                                const EndPlane ends[2]) {
    // About a point of the first cap's plane, where that cap adds nothing.
    const gp_Pnt& origin = ends[0].point;
    double total = 0.0, magnitude = 0.0;
    const double sign = caps[1].Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
    const double capTerm = sign * gp_Vec(origin, ends[1].point).Dot(ends[1].area);
    total += capTerm;
    magnitude += std::abs(capTerm);
    for (TopExp_Explorer ex(shell, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        if (face.IsSame(caps[0]) || face.IsSame(caps[1]))
            continue;
        double term = 0.0;
        if (!faceVolumeTerm(face, origin, &term))
            return std::nullopt;
        total += term;
        magnitude += std::abs(term);
    }
    constexpr double kTrusted = 1e-3;
    if (std::abs(total) <= kTrusted * magnitude)
        return std::nullopt;
    return total < 0.0;
}

// The open sheet of a skin closed into a solid by a planar face on each of its two end
// loops, built on the sheet's own boundary edges so that nothing needs sewing. Each cap
// is turned against the side face it meets, so that the shell runs one way round, and
// the solid is turned outward by the sign of its volume (or, when that cannot be
// trusted, by classifying a point at infinity). The cap on the loop through the first
// section's start `origin` comes after the side faces, the other last. Null when the
// free edges are not two closed loops, or a loop is not planar.
TopoDS_Shape capOwnEnds(const TopoDS_Shape& sheet, const gp_Pnt& origin) {
    std::vector<TopoDS_Wire> loops;
    if (!closedLoops(freeEdges(sheet), loops) || loops.size() != 2)
        return {};
    // The loop through the first section's start first.
    double nearest[2] = {Precision::Infinite(), Precision::Infinite()};
    for (size_t i = 0; i < 2; ++i)
        for (TopExp_Explorer v(loops[i], TopAbs_VERTEX); v.More(); v.Next())
            nearest[i] = std::min(nearest[i], origin.Distance(BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))));
    if (nearest[1] < nearest[0])
        std::swap(loops[0], loops[1]);
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(sheet, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    BRep_Builder builder;
    TopoDS_Face caps[2];
    EndPlane ends[2];
    for (size_t i = 0; i < 2; ++i) {
        if (!endPlane(loops[i], &ends[i]))
            return {};
        // The plane's normal along the loop's area vector: the loop runs round it
        // counter-clockwise and bounds the face from outside.
        double tolerance = Precision::Confusion();
        for (TopExp_Explorer ex(loops[i], TopAbs_EDGE); ex.More(); ex.Next())
            tolerance = std::max(tolerance, BRep_Tool::Tolerance(TopoDS::Edge(ex.Current())));
        const Handle(Geom_Plane) plane = new Geom_Plane(ends[i].point, gp_Dir(ends[i].area));
        builder.MakeFace(caps[i], plane, tolerance);
        builder.Add(caps[i], loops[i]);
        // Each edge's curve on the plane, its own curve projected (exact for a curve in
        // the plane, and on the same parameter): else every later use of the face
        // approximates the projection again.
        for (TopExp_Explorer ex(loops[i], TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
            double first = 0.0, last = 0.0;
            const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
            if (curve.IsNull() || !edge.Location().IsIdentity())
                continue;
            const Handle(Geom2d_Curve) onPlane = GeomAPI::To2d(curve, plane->Pln());
            if (!onPlane.IsNull())
                builder.UpdateEdge(edge, onPlane, caps[i], BRep_Tool::Tolerance(edge));
        }
        const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(loops[i], TopAbs_EDGE).Current());
        const TopTools_ListOfShape* sides = edgeFaces.Seek(edge);
        if (sides == nullptr || sides->IsEmpty())
            return {};
        // A closed shell uses each edge once each way.
        if (usedBy(caps[i], edge) == usedBy(sides->First(), edge))
            caps[i].Reverse();
    }
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (TopExp_Explorer f(sheet, TopAbs_FACE); f.More(); f.Next())
        builder.Add(shell, f.Current());
    builder.Add(shell, caps[0]);
    builder.Add(shell, caps[1]);
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    std::optional<bool> inward = facesInward(shell, caps, ends);
    if (!inward) {
        BRepClass3d_SolidClassifier classifier(solid);
        classifier.PerformInfinitePoint(Precision::Confusion());
        inward = classifier.State() == TopAbs_IN;
    }
    if (*inward)
        solid.Reverse();
    return solid;
}

// The skin's shape checked valid unless `check` is false (the construction can
// make nothing invalid), a solid turned outward when it came out inside out. A
// sheet's faces run between the sections along the builder's own surfaces, and the
// builder ends by making every edge same-parameter: when its records say so, the
// short check of such sheets (sheet_check_occt.h) stands for the analyzer's, whose
// geometric edge checks would repeat that work. Solids (whose caps are made from the
// sections themselves) and sheets without the records get the full analyzer.
OpResult finishSkin(const TopoDS_Shape& made, bool solid, Facing facing, const char* what,
                    bool check = true) {
    if (made.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the kernel made nothing");
    if (check) {
        const bool valid = !solid && geometryRecorded(made, kRecordedSheetTolerance)
                               ? topologySound(made)
                               : BRepCheck_Analyzer(made).IsValid();
        if (!valid)
            return failedOp(Code::invalidResult, std::string(what) + ": the skin is not valid");
    }
    TopoDS_Shape shape = made;
    if (solid) {
        bool any = false;
        for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
            any = true;
        if (!any)
            return failedOp(Code::failed, std::string(what) + ": the skin did not close into a solid");
        if (facing == Facing::classify) {
            BRepClass3d_SolidClassifier classifier(shape);
            classifier.PerformInfinitePoint(Precision::Confusion());
            if (classifier.State() == TopAbs_IN)
                shape.Reverse();
        }
    }
    std::shared_ptr<const Body::Topology> topology = makeTopology(shape);
    if (solid) {
        // Nobody else holds the new topology yet.
        std::const_pointer_cast<Body::Topology>(topology)->outward = true;
    }
    OpResult r;
    r.body = std::make_shared<const Body>(std::move(topology), std::vector<Id>{}, std::vector<Id>{}, kNoId,
                                          Attributes{});
    return r;
}

// The skin through the section wires, which skinWires and skinSegmentChains make.
OpResult skinSectionWires(const std::vector<TopoDS_Wire>& wires, const SkinOptions& options) {
    const double tolerance = options.tolerance > 0.0 ? options.tolerance : skinTolerance();
    const bool ownCaps = options.solid && options.capOwnEnds && !options.closed;
    BRepOffsetAPI_ThruSections skin(options.solid && !ownCaps ? Standard_True : Standard_False,
                                    options.ruled ? Standard_True : Standard_False, tolerance);
    // Without the compatibility step the sections are joined as they start and run;
    // with it the kernel matches their starts, directions and corners first: asked
    // for by the no-twist switch, by the kernel-wide corner matching, and always
    // for straight segments.
    const bool match = options.noTwist || skinCornerMatching() || straightSegments(wires);
    skin.CheckCompatibility(match ? Standard_True : Standard_False);
    for (const TopoDS_Wire& w : wires)
        skin.AddWire(w);
    if (options.closed)
        skin.AddWire(wires.front());
    skin.Build();
    if (interruptRequested())
        return failedOp(Code::interrupted, "skin: interrupted");
    if (!skin.IsDone())
        return failedOp(Code::failed, "skin: the sections could not be skinned");
    if (ownCaps) {
        TopoDS_Vertex start, end;
        TopExp::Vertices(wires.front(), start, end);
        const TopoDS_Shape capped =
            start.IsNull() ? TopoDS_Shape() : capOwnEnds(skin.Shape(), BRep_Tool::Pnt(start));
        if (capped.IsNull())
            return failedOp(Code::failed, "skin: the skin did not close into a solid");
        return finishSkin(capped, true, Facing::asMade, "skin");
    }
    return finishSkin(skin.Shape(), options.solid, Facing::asMade, "skin",
                      !cannotBeInvalid(wires, options, tolerance));
}

}  // namespace

SkinFaultHook setSkinFaultHook(SkinFaultHook hook) {
    SkinFaultHook previous = std::move(faultHook());
    faultHook() = std::move(hook);
    return previous;
}

bool setSkinCornerMatching(bool on) {
    return cornerMatching().exchange(on);
}

bool skinCornerMatching() {
    return cornerMatching().load();
}

double setSkinTolerance(double tolerance) {
    return skinToleranceSetting().exchange(tolerance > 0.0 ? tolerance : kDefaultSkinTolerance);
}

double skinTolerance() {
    return skinToleranceSetting().load();
}

OpResult skinWires(std::span<const BodyPtr> sections, const SkinOptions& options) {
    return guardedOp("skin", Fault::skin, [&]() -> OpResult {
        if (sections.size() < 2)
            return failedOp(Code::invalidArgument, Fault::tooFewSections,
                            "skin: a skin needs two sections or more");
        if (faultHook() && faultHook()(options))
            return failedOp(Code::failed, "skin: the sections could not be skinned");
        std::vector<TopoDS_Wire> wires;
        std::string problem;
        if (!sectionWires(sections, wires, problem))
            return failedOp(Code::invalidArgument, Fault::sectionNotChained, problem);
        return skinSectionWires(wires, options);
    });
}

OpResult skinSegmentChains(size_t sections, size_t perSection, const SegmentChainSection& section,
                           const SkinOptions& options) {
    return guardedOp("skin", Fault::skin, [&]() -> OpResult {
        if (perSection == 0 || sections < 2)
            return failedOp(Code::invalidArgument, Fault::tooFewSections,
                            "skin: a skin needs two sections or more");
        if (faultHook() && faultHook()(options))
            return failedOp(Code::failed, "skin: the sections could not be skinned");
        std::vector<TopoDS_Wire> wires;
        wires.reserve(sections);
        std::vector<Point3> starts(perSection), ends(perSection);
        for (size_t at = 0; at < sections; ++at) {
            if (!section(at, starts, ends))
                return failedOp(Code::invalidArgument,
                                "skin: section " + std::to_string(at + 1) + " was not given");
            Fault fault = Fault::none;
            const char* problem = "";
            TopoDS_Wire wire = geom::segmentChainWire(starts, ends, &fault, &problem);
            if (wire.IsNull())
                return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                                "skin: section " + std::to_string(at + 1) + " is not one chain of curves");
            wires.push_back(std::move(wire));
        }
        return skinSectionWires(wires, options);
    });
}

OpResult skinAlongGuide(std::span<const BodyPtr> sections, const Body& guide, const SkinOptions& options) {
    return guardedOp("guided skin", Fault::guidedSkin, [&]() -> OpResult {
        if (sections.empty())
            return failedOp(Code::invalidArgument, Fault::tooFewSections, "guided skin: no section given");
        if (faultHook() && faultHook()(options))
            return failedOp(Code::failed, "guided skin: the sections could not be skinned");
        const TopoDS_Wire spine = wireOf(guide);
        if (spine.IsNull())
            return failedOp(Code::invalidArgument, Fault::sectionNotChained,
                            "guided skin: the guide is not one chain of curves");
        std::vector<TopoDS_Wire> wires;
        std::string problem;
        if (!sectionWires(sections, wires, problem))
            return failedOp(Code::invalidArgument, Fault::sectionNotChained, problem);
        BRepOffsetAPI_MakePipeShell pipe(spine);
        if (options.tolerance > 0.0)
            pipe.SetTolerance(options.tolerance, options.tolerance);
        for (const TopoDS_Wire& w : wires)
            pipe.Add(w, Standard_False, Standard_False);
        pipe.Build();
        if (interruptRequested())
            return failedOp(Code::interrupted, "guided skin: interrupted");
        if (!pipe.IsDone())
            return failedOp(Code::failed, "guided skin: the sections could not be swept along the guide");
        if (options.solid && !pipe.MakeSolid())
            return failedOp(Code::failed, "guided skin: the skin could not be closed into a solid");
        return finishSkin(pipe.Shape(), options.solid, Facing::classify, "guided skin");
    });
}

OpResult loftFaces(const Body& first, int firstFace, const Body& second, int secondFace, double firstTakeOff,
                   double secondTakeOff) {
    return guardedOp("loft", Fault::loft, [&]() -> OpResult {
        if (firstFace < 0 || firstFace >= first.faceCount() || secondFace < 0 ||
            secondFace >= second.faceCount())
            return failedOp(Code::invalidArgument, "loft: a face is missing");
        if (!std::isfinite(firstTakeOff) || !std::isfinite(secondTakeOff))
            return failedOp(Code::invalidArgument, "loft: a take-off magnitude is no number");
        const TopoDS_Face faceA = faceAt(first, firstFace);
        const TopoDS_Face faceB = faceAt(second, secondFace);
        for (const TopoDS_Face* face : {&faceA, &faceB}) {
            Fault fault = Fault::none;
            const std::string problem = loftEndProblem(*face, &fault);
            if (!problem.empty())
                return failedOp(Code::invalidArgument, fault, "loft: " + problem);
        }
        const TopoDS_Wire a = BRepTools::OuterWire(faceA);
        const TopoDS_Wire b = BRepTools::OuterWire(faceB);
        const bool takeOff = firstTakeOff != 0.0 || secondTakeOff != 0.0;
        BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-6);
        loft.AddWire(a);
        if (takeOff) {
            const gp_Pnt ca = centreOf(a), cb = centreOf(b);
            const double third = ca.Distance(cb) / 3.0;
            if (third < 1e-9)
                return failedOp(Code::invalidArgument, Fault::loftFacesTouch,
                                "loft: the faces lie on each other");
            gp_Vec na, nb;
            if (!outwardNormal(faceA, &na) || !outwardNormal(faceB, &nb))
                return failedOp(Code::failed, "loft: a face has no normal at its centre");
            if (firstTakeOff != 0.0)
                loft.AddWire(moved(a, na * (firstTakeOff * third)));
            if (secondTakeOff != 0.0)
                loft.AddWire(moved(b, nb * (secondTakeOff * third)));
        }
        loft.AddWire(b);
        loft.Build();
        if (!loft.IsDone())
            return failedOp(Code::failed, "loft: the faces could not be joined");
        return finishSkin(loft.Shape(), true, Facing::asMade, "loft");
    });
}

}  // namespace tvk
