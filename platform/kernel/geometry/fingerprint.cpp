// Geometric fingerprints of edges and faces (see fingerprint.h).
#include "platform/kernel/geometry/fingerprint.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include <cmath>
#include <utility>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/query.h"

namespace tvk {
namespace {

// Reduces an edge or a face to a few model-space values that can be compared later. Both entry
// points reset the output, refuse a position out of range, and then work inside a guarded lambda
// that raises a local flag only once the values are complete. That flag, not the outcome of the
// guarded call, is what the caller gets. Faces branch on surface type: cylinders, cones, spheres
// and tori are read from their axis and position, while planes and other surfaces are evaluated at
// the middle of their parameter box.
Point3 toPoint3(const gp_Dir& d) {
    return {d.X(), d.Y(), d.Z()};
}

// The point and normal at the middle of the face's parameter box.
bool middleOfFace(const Body& body, int face, FaceFrame& out) {
    // The box only encloses the face, so on an L-shaped or pierced face its middle can lie outside
    // the trimmed area.
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    if (!faceParamRange(body, face, umin, umax, vmin, vmax).ok())
        return false;
    return evalFace(body, face, 0.5 * (umin + umax), 0.5 * (vmin + vmax), out.point, out.direction).ok();
}

}  // namespace

bool edgeEnds(const Body& body, int edge, EdgeEnds& out) {
    out = EdgeEnds{};
    if (edge < 0 || edge >= body.edgeCount())
        return false;
    bool ok = false;
    guarded("edge ends", [&] {
        const TopoDS_Edge& e = edgeAt(body, edge);
        // A degenerated edge, such as the one at a sphere's pole, has no curve in space to
        // evaluate.
        if (BRep_Tool::Degenerated(e) || !BRep_Tool::IsGeometric(e))
            return Outcome::failure(Code::invalidArgument, "the edge has no curve");
        BRepAdaptor_Curve curve(e);
        double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
        // An edge running against its curve starts at the curve's end.
        if (e.Orientation() == TopAbs_REVERSED)
            std::swap(t0, t1);
        gp_Pnt p;
        gp_Vec d;
        curve.D1(t0, p, d);
        out.start = toPoint3(p.XYZ());
        // The factor t1 - t0 converts to the 0 to 1 parameter and carries the sign. Over the range
        // 2 to 6 a derivative of 3 becomes 12; on a reversed edge t1 - t0 is -4, giving -12, which
        // points along the edge.
        out.startDerivative = toPoint3((d * (t1 - t0)).XYZ());
        curve.D1(t1, p, d);
        out.end = toPoint3(p.XYZ());
        out.endDerivative = toPoint3((d * (t1 - t0)).XYZ());
        out.length = edgeLength(body, edge);
        out.kind = edgeCurveKind(body, edge);
        ok = true;
        return Outcome::success();
    });
    return ok;
}

bool faceFrame(const Body& body, int face, FaceFrame& out) {
    out = FaceFrame{};
    if (face < 0 || face >= body.faceCount())
        return false;
    bool ok = false;
    guarded("face frame", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        BRepAdaptor_Surface surface(f, /*restriction=*/true);
        double umin = 0, umax = 0, vmin = 0, vmax = 0;
        BRepTools::UVBounds(f, umin, umax, vmin, vmax);
        switch (surface.GetType()) {
            case GeomAbs_Plane:
                out.kind = geom::SurfaceKind::plane;
                ok = middleOfFace(body, face, out);
                break;
            case GeomAbs_Cylinder: {
                // The base circle of the face: its lowest height along the axis.
                const gp_Cylinder c = surface.Cylinder();
                out.kind = geom::SurfaceKind::cone;
                // A cylinder's v is the distance along its axis, so vmin = 5 puts the point 5
                // units from the cylinder's location.
                out.point = toPoint3(c.Location().XYZ() + c.Axis().Direction().XYZ() * vmin);
                out.direction = toPoint3(c.Axis().Direction());
                ok = true;
                break;
            }
            case GeomAbs_Cone: {
                const gp_Cone c = surface.Cone();
                out.kind = geom::SurfaceKind::cone;
                // A cone's v runs along the slanted side, so the cosine turns it into height: vmin
                // = 10 at a half angle of 60 degrees gives 5 along the axis.
                out.point = toPoint3(c.Location().XYZ() +
                                     c.Axis().Direction().XYZ() * (vmin * std::cos(c.SemiAngle())));
                out.direction = toPoint3(c.Axis().Direction());
                ok = true;
                break;
            }
            case GeomAbs_Sphere: {
                const gp_Sphere s = surface.Sphere();
                out.kind = geom::SurfaceKind::sphere;
                out.point = toPoint3(s.Location().XYZ());
                out.direction = toPoint3(s.Position().Direction());
                ok = true;
                break;
            }
            case GeomAbs_Torus: {
                const gp_Torus t = surface.Torus();
                out.kind = geom::SurfaceKind::torus;
                out.point = toPoint3(t.Location().XYZ());
                out.direction = toPoint3(t.Axis().Direction());
                ok = true;
                break;
            }
            default:
                out.kind = geom::SurfaceKind::spline;
                ok = middleOfFace(body, face, out);
                break;
        }
        return Outcome::success();
    });
    // The kind is set before the middle is evaluated, so a failure there would otherwise leave a
    // half-filled frame.
    if (!ok)
        out = FaceFrame{};
    return ok;
}

}  // namespace tvk
