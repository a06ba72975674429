// The solids turned about an axis, built face by face (see turned_solids_occt.h).
//
// Every turned face is a surface of revolution over u in [0, 2 pi], bounded by its
// seam (the meridian at u = 0, passed once on each side of the parameter square)
// and by its two parallels, each a circle or collapsed to a pole. The lists are
// filled in the makers' order: the face's wire runs top parallel (reversed), seam
// (on the u = 2 pi side), bottom parallel, seam (on the u = 0 side); a seam lists
// its top vertex before its bottom one; the shell holds the turned face, then the
// top cap, then the bottom cap.
#include "platform/kernel/features/turned_solids_occt.h"

#include <BRep_Builder.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <numbers>

namespace tvk {
namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// The 2D line through (u, v) along (du, dv).
Handle(Geom2d_Line) line2d(double u, double v, double du, double dv) {
    return new Geom2d_Line(gp_Pnt2d(u, v), gp_Dir2d(du, dv));
}

// One parallel of a turned face at parameter v: a circle edge, or a pole (a degenerate
// edge with no 3D curve) when `radius` is 0. Either way its one vertex at the seam.
struct Parallel {
    TopoDS_Vertex vertex;
    TopoDS_Edge edge;
};

Parallel parallel(BRep_Builder& builder, const TopoDS_Face& face, const gp_Ax2& ax, double v, double radius,
                  double height) {
    const double tol = Precision::Confusion();
    const gp_XYZ centre = ax.Location().XYZ() + ax.Direction().XYZ() * height;
    Parallel p;
    builder.MakeVertex(p.vertex, gp_Pnt(centre + ax.XDirection().XYZ() * radius), tol);
    if (radius > 0.0) {
        gp_Ax2 at = ax;
        at.SetLocation(gp_Pnt(centre));
        builder.MakeEdge(p.edge, new Geom_Circle(at, radius), tol);
    } else {
        builder.MakeEdge(p.edge);
    }
    builder.Add(p.edge, p.vertex.Oriented(TopAbs_FORWARD));
    builder.Add(p.edge, p.vertex.Oriented(TopAbs_REVERSED));
    builder.UpdateEdge(p.edge, line2d(0.0, v, 1.0, 0.0), face, tol);
    if (radius <= 0.0)
        builder.Degenerated(p.edge, Standard_True);
    builder.Range(p.edge, 0.0, kTurn);
    return p;
}

// The seam of a turned face: the meridian `curve` from the bottom vertex (at curve
// parameter t0, face parameter v0) to the top one, over [t0, t1].
TopoDS_Edge seam(BRep_Builder& builder, const TopoDS_Face& face, const Handle(Geom_Curve) & curve, double t0,
                 double t1, double v0, const TopoDS_Vertex& bottom, const TopoDS_Vertex& top) {
    const double tol = Precision::Confusion();
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, tol);
    builder.Add(edge, top.Oriented(TopAbs_REVERSED));
    builder.Add(edge, bottom.Oriented(TopAbs_FORWARD));
    const double shift = v0 - t0;
    builder.UpdateEdge(edge, line2d(kTurn, shift, 0.0, 1.0), line2d(0.0, shift, 0.0, 1.0), face, tol);
    builder.Range(edge, t0, t1);
    return edge;
}

// The wire of a turned face, in the makers' order.
TopoDS_Wire turnedWire(BRep_Builder& builder, const TopoDS_Edge& topEdge, const TopoDS_Edge& seamEdge,
                       const TopoDS_Edge& bottomEdge) {
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, topEdge.Reversed());
    builder.Add(wire, seamEdge.Oriented(TopAbs_FORWARD));
    builder.Add(wire, bottomEdge.Oriented(TopAbs_FORWARD));
    builder.Add(wire, seamEdge.Reversed());
    wire.Closed(Standard_True);
    return wire;
}

// A flat cap on the circle edge of `radius` at `height` along the axis. The top cap
// faces along the axis; the bottom one is the same face turned, its wire and its
// edge reversed, as the makers list it.
TopoDS_Face cap(BRep_Builder& builder, const gp_Ax2& ax, const TopoDS_Edge& edge, double radius,
                double height, bool top) {
    const double tol = Precision::Confusion();
    gp_Ax3 at(ax);
    at.SetLocation(gp_Pnt(ax.Location().XYZ() + ax.Direction().XYZ() * height));
    TopoDS_Face face;
    builder.MakeFace(face, new Geom_Plane(at), tol);
    builder.UpdateEdge(edge, new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), radius), face, tol);
    builder.Range(edge, 0.0, kTurn);
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, top ? edge : TopoDS::Edge(edge.Reversed()));
    wire.Closed(Standard_True);
    builder.Add(face, top ? wire : TopoDS::Wire(wire.Reversed()));
    return top ? face : TopoDS::Face(face.Reversed());
}

TopoDS_Shape solidOf(BRep_Builder& builder, std::initializer_list<TopoDS_Face> faces) {
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Face& face : faces)
        builder.Add(shell, face);
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

// The meridian circle of radius r about `centre` in the plane of the axis and the x
// direction, its parameter the angle from the x direction towards the axis.
Handle(Geom_Circle) meridian(const gp_Ax2& ax, const gp_XYZ& centre, double r) {
    return new Geom_Circle(gp_Ax2(gp_Pnt(centre), -ax.YDirection(), ax.XDirection()), r);
}

}  // namespace

TopoDS_Shape turnedSphere(const gp_Ax2& ax, double radius) {
    BRep_Builder builder;
    const double half = std::numbers::pi / 2;
    TopoDS_Face face;
    builder.MakeFace(face, new Geom_SphericalSurface(gp_Ax3(ax), radius), Precision::Confusion());
    const Parallel north = parallel(builder, face, ax, half, 0.0, radius);
    const Parallel south = parallel(builder, face, ax, -half, 0.0, -radius);
    // The makers' meridian runs over [3 pi / 2, 5 pi / 2]: its angle a full turn on
    // from the face's v.
    const TopoDS_Edge seamEdge = seam(builder, face, meridian(ax, ax.Location().XYZ(), radius), kTurn - half,
                                      kTurn + half, -half, south.vertex, north.vertex);
    builder.Add(face, turnedWire(builder, north.edge, seamEdge, south.edge));
    return solidOf(builder, {face});
}

TopoDS_Shape turnedTorus(const gp_Ax2& ax, double major, double minor) {
    BRep_Builder builder;
    const double tol = Precision::Confusion();
    TopoDS_Face face;
    builder.MakeFace(face, new Geom_ToroidalSurface(gp_Ax3(ax), major, minor), tol);
    TopoDS_Vertex vertex;
    builder.MakeVertex(vertex, gp_Pnt(ax.Location().XYZ() + ax.XDirection().XYZ() * (major + minor)), tol);
    // The ring's outer circle (v = 0 and v = 2 pi) and the tube's circle at u = 0
    // (u = 0 and u = 2 pi): both closed on the face, both through the one vertex.
    TopoDS_Edge ring;
    builder.MakeEdge(ring, new Geom_Circle(ax, major + minor), tol);
    TopoDS_Edge tube;
    builder.MakeEdge(tube, meridian(ax, ax.Location().XYZ() + ax.XDirection().XYZ() * major, minor), tol);
    for (TopoDS_Edge* edge : {&ring, &tube}) {
        builder.Add(*edge, vertex.Oriented(TopAbs_FORWARD));
        builder.Add(*edge, vertex.Oriented(TopAbs_REVERSED));
    }
    builder.UpdateEdge(ring, line2d(0.0, 0.0, 1.0, 0.0), line2d(0.0, kTurn, 1.0, 0.0), face, tol);
    builder.UpdateEdge(tube, line2d(kTurn, 0.0, 0.0, 1.0), line2d(0.0, 0.0, 0.0, 1.0), face, tol);
    builder.Range(ring, 0.0, kTurn);
    builder.Range(tube, 0.0, kTurn);
    builder.Add(face, turnedWire(builder, ring, tube, ring));
    return solidOf(builder, {face});
}

TopoDS_Shape turnedCylinderCone(const gp_Ax2& ax, double baseRadius, double topRadius, double height) {
    BRep_Builder builder;
    const gp_XYZ x = ax.XDirection().XYZ();
    const gp_XYZ z = ax.Direction().XYZ();
    const gp_XYZ foot = ax.Location().XYZ() + x * baseRadius;
    TopoDS_Face face;
    Handle(Geom_Line) generatrix;
    double length = height;
    if (topRadius == baseRadius) {
        builder.MakeFace(face, new Geom_CylindricalSurface(gp_Ax3(ax), baseRadius), Precision::Confusion());
        generatrix = new Geom_Line(gp_Pnt(foot), ax.Direction());
    } else {
        // The cone's parameter v runs along its generatrix from the base circle.
        const double angle = std::atan((topRadius - baseRadius) / height);
        length = height / std::cos(angle);
        builder.MakeFace(face, new Geom_ConicalSurface(gp_Ax3(ax), angle, baseRadius),
                         Precision::Confusion());
        generatrix = new Geom_Line(gp_Pnt(foot), gp_Dir(x * std::sin(angle) + z * std::cos(angle)));
    }
    const Parallel top = parallel(builder, face, ax, length, topRadius, height);
    const Parallel bottom = parallel(builder, face, ax, 0.0, baseRadius, 0.0);
    const TopoDS_Edge seamEdge = seam(builder, face, generatrix, 0.0, length, 0.0, bottom.vertex, top.vertex);
    builder.Add(face, turnedWire(builder, top.edge, seamEdge, bottom.edge));
    const TopoDS_Face bottomCap = cap(builder, ax, bottom.edge, baseRadius, 0.0, false);
    if (topRadius <= 0.0)
        return solidOf(builder, {face, bottomCap});
    return solidOf(builder, {face, cap(builder, ax, top.edge, topRadius, height, true), bottomCap});
}

}  // namespace tvk
