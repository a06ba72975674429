// The OpenCASCADE side of a curve edge, for the kernel's own sources only.
//
// A CurveEdge keeps its edge's curve in model space (the edge's location applied once,
// when it has one), a GeomAdaptor on it, and the point projector, prepared the first
// time a closest point is asked for. The adaptor and the projector live at fixed
// addresses inside the Impl, which the projector needs: it keeps a pointer to the adaptor.
#pragma once

#include <Extrema_ExtPC.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/geometry/geom.h"

#include <span>
#include <string>

namespace tvk::geom {

struct CurveEdge::Impl {
    BodyPtr body;
    int edgeIndex = 0;
    TopoDS_Edge edge;
    Handle(Geom_Curve) curve;  // in model space
    double first = 0.0;
    double last = 0.0;
    CurveKind kind = CurveKind::other;
    bool periodic = false;
    gp_Pnt startPoint, endPoint;
    GeomAdaptor_Curve adaptor;

    // Prepared on first use (queries are answered on the main thread only).
    mutable Extrema_ExtPC projector;
    mutable bool projectorReady = false;
    mutable double totalLength = -1.0;
};

// A wire body of one edge on `curve` between the parameters a and b.
OpResult edgeBody(const Handle(Geom_Curve) & curve, double a, double b, const char* what);

// The wire of makeSegmentChain (geom.h) without a body: null when it would fail,
// with the reason in *problem and, for segments that do not join, *fault set to
// Fault::pathNotJoined (Fault::none otherwise).
TopoDS_Wire segmentChainWire(std::span<const Point3> starts, std::span<const Point3> ends, Fault* fault,
                             const char** problem);

// The curve restricted to [a, b] as a B-spline in model space (exact when the kernel can
// convert it, approximated within 1e-6 otherwise); null when neither works.
Handle(Geom_Curve) toBSpline(const Handle(Geom_Curve) & curve, double a, double b);

// The record as a kernel B-spline; null (with the reason in *why) for a record that is
// not a valid B-spline.
Handle(Geom_BSplineCurve) toGeomBSpline(const BSplineRecord& record, std::string* why);
// The kernel B-spline as a record (a periodic one opened at its first knot).
void toRecord(const Handle(Geom_BSplineCurve) & curve, BSplineRecord& out);

// The plane in which the curves (sampled along their ranges) and the extra points lie,
// with the size of the largest coordinate met; false when they do not span exactly a
// plane (curves in space, or all on one line) or a curve cannot be evaluated.
bool curvesPlane(std::span<const CurveEdge* const> curves, std::span<const gp_Pnt> extra, gp_Pln& out,
                 double* size);

inline Point3 toPoint3(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}
inline Point3 toPoint3(const gp_Vec& v) {
    return {v.X(), v.Y(), v.Z()};
}

}  // namespace tvk::geom
