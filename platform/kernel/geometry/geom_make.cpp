// Curve bodies from plain records: segments, polylines, points, B-splines (see geom.h).
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepLib.hxx>
#include <BRepLib_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <string>

#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/geometry/geom_occt.h"

namespace tvk::geom {
namespace {

// A point the kernel takes: finite and within the model's range.
bool finitePoint(const Point3& p) {
    return inModelRange(p);
}

bool coincide(const Point3& a, const Point3& b, double tolerance) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance &&
           std::abs(a.z - b.z) < tolerance;
}

double distance(const Point3& a, const Point3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A wire of one edge, closed when the edge starts and ends at one vertex. Built
// directly: the general wire maker's vertex maps cost more than the edge itself.
OpResult wireBody(const TopoDS_Edge& edge, const char* what) {
    if (edge.IsNull())
        return failedOp(Code::failed, std::string(what) + ": the edge makes no wire");
    OpResult r;
    r.body = makeOneEdgeWireBody(edge);
    return r;
}

// The edge of curve over [a, b], built with the plain builder: the same edge as
// the general edge maker gives (vertices of the kernel's precision at the ends,
// one vertex when the ends meet, the first forward and the last reversed, the
// curve's range), without its bookkeeping of generated shapes, which costs as
// much as the edge. Only for the ordinary case: an untrimmed curve, finite
// parameters within the curve's, a range of some length. Anything else, and
// every error, is left to the general maker (false, nothing made). The end
// points, when given, are the vertices' own (they lie on the curve at a and b).
bool plainEdge(const Handle(Geom_Curve) & curve, double a, double b, const gp_Pnt* start, const gp_Pnt* end,
               TopoDS_Edge* out) {
    if (curve.IsNull() || curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)) || Precision::IsInfinite(a) ||
        Precision::IsInfinite(b))
        return false;
    double first = curve->FirstParameter(), last = curve->LastParameter();
    const double epsilon = Precision::PConfusion();
    if (curve->IsPeriodic()) {
        if (start != nullptr || end != nullptr)
            return false;
        ElCLib::AdjustPeriodic(first, last, epsilon, a, b);
    } else if (!(a < b) || first - a > epsilon || b - last > epsilon || b - a <= gp::Resolution()) {
        return false;
    }
    const gp_Pnt p = curve->Value(a), q = curve->Value(b);
    const double precision = BRepLib::Precision();
    BRep_Builder builder;
    TopoDS_Vertex v1, v2;
    if (p.Distance(q) <= precision) {
        if (start != nullptr || end != nullptr)
            return false;
        builder.MakeVertex(v1, p, precision);
        v2 = v1;
    } else {
        if ((start != nullptr && p.Distance(*start) > precision) ||
            (end != nullptr && q.Distance(*end) > precision))
            return false;
        builder.MakeVertex(v1, start != nullptr ? *start : p, precision);
        builder.MakeVertex(v2, end != nullptr ? *end : q, precision);
    }
    v1.Orientation(TopAbs_FORWARD);
    v2.Orientation(TopAbs_REVERSED);
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, precision);
    builder.Add(edge, v1);
    builder.Add(edge, v2);
    builder.Range(edge, a, b);
    *out = edge;
    return true;
}

}  // namespace

OpResult edgeBody(const Handle(Geom_Curve) & curve, double a, double b, const char* what) {
    TopoDS_Edge plain;
    if (plainEdge(curve, a, b, nullptr, nullptr, &plain))
        return wireBody(plain, what);
    BRepLib_MakeEdge edge(curve, a, b);
    if (!edge.IsDone())
        return failedOp(Code::failed, std::string(what) + ": the kernel could not make the edge");
    return wireBody(edge.Edge(), what);
}

Handle(Geom_Curve) toBSpline(const Handle(Geom_Curve) & curve, double a, double b) {
    Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(curve, a, b);
    try {
        Handle(Geom_Curve) exact = GeomConvert::CurveToBSplineCurve(trimmed);
        if (!exact.IsNull())
            return exact;
    } catch (const Standard_Failure&) {
        // Kinds the converter refuses are approximated below.
    }
    GeomConvert_ApproxCurve approx(trimmed, 1e-6, GeomAbs_C2, 200, 12);
    if (!approx.HasResult())
        return nullptr;
    return approx.Curve();
}

OpResult makeSegment(const Point3& a, const Point3& b) {
    return guardedOp("segment", Fault::curve, [&] {
        if (!finitePoint(a) || !finitePoint(b))
            return failedOp(Code::invalidArgument,
                            "segment: a point is not a number within the model's range");
        if (coincide(a, b, kSegmentTolerance))
            return failedOp(Code::invalidArgument, "segment: the two points coincide");
        // The line from a towards b over [0, |ab|], made straight from its points: no
        // trimmed curve, and none of the parameter checks of the general maker. The end
        // vertex lies where the line puts |ab| (within rounding of b, not b itself), as
        // segments have always had it, so that stored shapes and their blocks stay the same.
        const gp_Pnt p(a.x, a.y, a.z), q(b.x, b.y, b.z);
        const double length = p.Distance(q);
        const gp_Lin line(p, gp_Dir(gp_Vec(p, q)));
        const Handle(Geom_Line) curve = new Geom_Line(line);
        const gp_Pnt end = ElCLib::Value(length, line);
        TopoDS_Edge plain;
        if (plainEdge(curve, 0.0, length, &p, &end, &plain))
            return wireBody(plain, "segment");
        BRepLib_MakeEdge edge(curve, p, end, 0.0, length);
        if (!edge.IsDone())
            return failedOp(Code::failed, "segment: the kernel could not make the line");
        return wireBody(edge.Edge(), "segment");
    });
}

TopoDS_Wire segmentChainWire(std::span<const Point3> starts, std::span<const Point3> ends, Fault* fault,
                             const char** problem) {
    *fault = Fault::none;
    const size_t n = starts.size();
    if (n < 2 || ends.size() != n) {
        *problem = "segment chain: fewer than two segments";
        return {};
    }
    for (size_t i = 0; i < n; ++i)
        if (!finitePoint(starts[i]) || !finitePoint(ends[i]) ||
            coincide(starts[i], ends[i], kSegmentTolerance)) {
            *problem = "segment chain: a segment would not be made";
            return {};
        }
    // Each line as makeSegment makes it: from its start towards its end over
    // [0, length], its end vertex where the line puts the length. A later segment
    // starts on the vertex the one before ends on, as joining their wires gives.
    const double precision = BRepLib::Precision();
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    TopoDS_Vertex first, at;
    for (size_t i = 0; i < n; ++i) {
        const gp_Pnt p(starts[i].x, starts[i].y, starts[i].z), q(ends[i].x, ends[i].y, ends[i].z);
        const double length = p.Distance(q);
        if (length <= gp::Resolution()) {
            *problem = "segment chain: a segment would not be made";
            return {};
        }
        const gp_Lin line(p, gp_Dir(gp_Vec(p, q)));
        const gp_Pnt end = ElCLib::Value(length, line);
        if (i == 0) {
            builder.MakeVertex(first, p, precision);
            at = first;
        } else if (BRep_Tool::Pnt(at).Distance(p) > precision) {
            *fault = Fault::pathNotJoined;
            *problem = "segment chain: the segments do not join end to end";
            return {};
        }
        TopoDS_Vertex next;
        if (i + 1 == n && BRep_Tool::Pnt(first).Distance(end) <= precision)
            next = first;
        else
            builder.MakeVertex(next, end, precision);
        TopoDS_Edge edge;
        builder.MakeEdge(edge, new Geom_Line(line), precision);
        // The vertices are made forward: the end is added reversed and turned back,
        // without a copy of either.
        builder.Add(edge, at);
        next.Orientation(TopAbs_REVERSED);
        builder.Add(edge, next);
        next.Orientation(TopAbs_FORWARD);
        builder.Range(edge, 0.0, length);
        builder.Add(wire, edge);
        at = std::move(next);
    }
    wire.Closed(at.IsSame(first));
    return wire;
}

OpResult makeSegmentChain(std::span<const Point3> starts, std::span<const Point3> ends) {
    return guardedOp("segment chain", Fault::curve, [&] {
        Fault fault = Fault::none;
        const char* problem = "";
        const TopoDS_Wire wire = segmentChainWire(starts, ends, &fault, &problem);
        if (wire.IsNull())
            return fault == Fault::none ? failedOp(Code::invalidArgument, problem)
                                        : failedOp(Code::failed, fault, problem);
        OpResult r;
        r.body = makeBody(wire);
        return r;
    });
}

OpResult makePointBody(const Point3& point) {
    return guardedOp("point", Fault::curve, [&] {
        if (!finitePoint(point))
            return failedOp(Code::invalidArgument,
                            "point: a coordinate is not a number within the model's range");
        OpResult r;
        r.body = makeBody(BRepBuilderAPI_MakeVertex(gp_Pnt(point.x, point.y, point.z)).Vertex());
        return r;
    });
}

OpResult makePolylineWire(std::span<const Point3> points, bool closed) {
    return guardedOp("polyline", Fault::curve, [&] {
        if (points.empty())
            return failedOp(Code::invalidArgument, "polyline: no points");
        for (const Point3& p : points) {
            if (!finitePoint(p))
                return failedOp(Code::invalidArgument,
                                "polyline: a point is not a number within the model's range");
        }
        // Consecutive input points are compared, as the record's readers expect.
        std::vector<Point3> kept{points[0]};
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            if (distance(points[i], points[i + 1]) > kPolylineMergeDistance)
                kept.push_back(points[i + 1]);
        }
        // The caller passes the closing point itself; the closed polygon ends on the first
        // point exactly instead.
        if (closed && kept.size() > 1)
            kept.pop_back();
        if (kept.size() == 1)
            return makePointBody(kept.front());
        BRepBuilderAPI_MakePolygon polygon;
        for (const Point3& p : kept)
            polygon.Add(gp_Pnt(p.x, p.y, p.z));
        if (closed && kept.size() > 2)
            polygon.Close();
        if (!polygon.IsDone())
            return failedOp(Code::failed, "polyline: the kernel could not make the wire");
        OpResult r;
        r.body = makeBody(polygon.Wire());
        return r;
    });
}

Handle(Geom_BSplineCurve) toGeomBSpline(const BSplineRecord& record, std::string* why) {
    auto refuse = [&](const char* text) {
        if (why != nullptr)
            *why = text;
        return Handle(Geom_BSplineCurve)();
    };
    const int degree = record.degree;
    const int poles = static_cast<int>(record.poles.size());
    if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree())
        return refuse("the degree is out of range");
    if (poles < degree + 1)
        return refuse("too few control points for the degree");
    if (static_cast<int>(record.knots.size()) != poles + degree + 1)
        return refuse("the knot count does not match");
    if (record.rational && static_cast<int>(record.weights.size()) != poles)
        return refuse("the weight count does not match");
    for (std::size_t i = 0; i < record.knots.size(); ++i) {
        if (!inModelRange(record.knots[i]))
            return refuse("a knot is not a number within the model's range");
        if (i + 1 < record.knots.size() && record.knots[i + 1] < record.knots[i])
            return refuse("the knots are not in order");
    }
    const double lo = record.knots[static_cast<std::size_t>(degree)];
    const double hi = record.knots[static_cast<std::size_t>(poles)];
    if (!(hi > lo))
        return refuse("the knots span no range");

    TColgp_Array1OfPnt p(1, poles);
    TColStd_Array1OfReal w(1, poles);
    for (int i = 0; i < poles; ++i) {
        const Point3& q = record.poles[static_cast<std::size_t>(i)];
        if (!finitePoint(q))
            return refuse("a control point is not a number within the model's range");
        p.SetValue(i + 1, gp_Pnt(q.x, q.y, q.z));
        const double weight = record.rational ? record.weights[static_cast<std::size_t>(i)] : 1.0;
        if (!(weight > 0.0) || !inModelRange(weight))
            return refuse("a weight is not positive or beyond the model's range");
        w.SetValue(i + 1, weight);
    }
    // Distinct knots with their multiplicities; a knot deeper than the degree + 1 is
    // not a B-spline the kernel accepts, and the kernel's check reports it.
    std::vector<double> distinct;
    std::vector<int> mults;
    for (double k : record.knots) {
        if (!distinct.empty() && k == distinct.back()) {
            ++mults.back();
        } else {
            distinct.push_back(k);
            mults.push_back(1);
        }
    }
    TColStd_Array1OfReal knots(1, static_cast<int>(distinct.size()));
    TColStd_Array1OfInteger m(1, static_cast<int>(mults.size()));
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        knots.SetValue(static_cast<int>(i) + 1, distinct[i]);
        m.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    return record.rational ? new Geom_BSplineCurve(p, w, knots, m, degree)
                           : new Geom_BSplineCurve(p, knots, m, degree);
}

void toRecord(const Handle(Geom_BSplineCurve) & curve, BSplineRecord& out) {
    Handle(Geom_BSplineCurve) b = curve;
    if (b->IsPeriodic()) {
        b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
        b->SetNotPeriodic();
    }
    out = BSplineRecord{};
    out.degree = b->Degree();
    out.rational = b->IsRational();
    for (int i = 1; i <= b->NbPoles(); ++i) {
        out.poles.push_back(toPoint3(b->Pole(i)));
        out.weights.push_back(b->Weight(i));
    }
    TColStd_Array1OfReal flat(1, b->NbPoles() + b->Degree() + 1);
    b->KnotSequence(flat);
    out.knots.assign(flat.begin(), flat.end());
}

OpResult makeBSplineEdge(const BSplineRecord& record) {
    return guardedOp("B-spline", Fault::curve, [&] {
        std::string why;
        const Handle(Geom_BSplineCurve) curve = toGeomBSpline(record, &why);
        if (curve.IsNull())
            return failedOp(Code::invalidArgument, "B-spline: " + why);
        return edgeBody(curve, curve->FirstParameter(), curve->LastParameter(), "B-spline");
    });
}

OpResult combineWires(std::span<const BodyPtr> wires) {
    return guardedOp("combined wire", Fault::curve, [&] {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        int added = 0;
        for (const BodyPtr& wire : wires) {
            if (!wire || wire->edgeCount() == 0)
                continue;
            builder.Add(compound, shapeOf(*wire));
            ++added;
        }
        if (added == 0)
            return failedOp(Code::invalidArgument, "combined wire: no wire with an edge");
        OpResult r;
        r.body = makeBody(compound);
        return r;
    });
}

OpResult edgeWire(const Body& body, int edge) {
    if (edge < 0 || edge >= body.edgeCount())
        return failedOp(Code::invalidArgument, "edge wire: no edge at that position");
    return guardedOp("edge wire", Fault::curve, [&] { return wireBody(edgeAt(body, edge), "edge wire"); });
}

}  // namespace tvk::geom
