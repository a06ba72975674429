// The finite-geometry check of imported bodies (see geometry_range.h).
#include "platform/kernel/bodies/geometry_range.h"

#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cstdio>
#include <string>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/model_range.h"

namespace tvk {
namespace {

// The first fault found, in words; empty while none is.
class RangeWalk {
  public:
    // Doubles as the stop signal: checks record nothing once it is true, and the loops over poles,
    // vertices, edges and faces end on it.
    bool failed() const { return !fault_.empty(); }
    const std::string& fault() const { return fault_; }

    // Keeps the first fault only, so later calls leave the message alone. `what` is a phrase that
    // the value completes: "a curve with a knot" and infinity give "a curve with a knot of inf".
    void number(double v, const char* what) {
        if (!failed() && !inModelRange(v))
            fault_ = std::string(what) + " of " + text(v);
    }
    // One coordinate out of range is enough to fail the point, and the message then shows all
    // three so that the bad one can be seen in its place.
    void point(const gp_XYZ& p, const char* what) {
        if (!failed() && !(inModelRange(p.X()) && inModelRange(p.Y()) && inModelRange(p.Z())))
            fault_ =
                std::string(what) + " at (" + text(p.X()) + ", " + text(p.Y()) + ", " + text(p.Z()) + ")";
    }
    // Tests the origin alone, because the directions of a gp_Ax3 are unit vectors and carry no
    // size.
    void axes(const gp_Ax3& a, const char* what) { point(a.Location().XYZ(), what); }

    // Goes through wrapping curves down to the one that holds the numbers. `depth` counts the
    // wrappers passed and bounds the recursion: depths 0 to 8 are read. DownCast gives a null
    // handle for another type, so exactly one branch runs for a known curve type.
    void curve(const Handle(Geom_Curve) & c, int depth = 0) {
        if (c.IsNull() || failed() || depth > 8)
            return;
        if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) {
            number(t->FirstParameter(), "a curve trimmed at a parameter");
            number(t->LastParameter(), "a curve trimmed at a parameter");
            curve(t->BasisCurve(), depth + 1);
        } else if (auto o = Handle(Geom_OffsetCurve)::DownCast(c)) {
            number(o->Offset(), "an offset curve at a distance");
            curve(o->BasisCurve(), depth + 1);
        } else if (auto b = Handle(Geom_BSplineCurve)::DownCast(c)) {
            // Poles count from 1 in OpenCASCADE. The loop ends at the first fault, so a large
            // curve is not read to its end for nothing.
            for (int i = 1; i <= b->NbPoles() && !failed(); ++i) {
                point(b->Pole(i).XYZ(), "a curve with a control point");
                number(b->Weight(i), "a curve with a weight");
            }
            // Needs no stop of its own, since number() does nothing after a fault.
            for (int i = 1; i <= b->NbKnots(); ++i)
                number(b->Knot(i), "a curve with a knot");
        } else if (auto z = Handle(Geom_BezierCurve)::DownCast(c)) {
            for (int i = 1; i <= z->NbPoles() && !failed(); ++i) {
                point(z->Pole(i).XYZ(), "a curve with a control point");
                number(z->Weight(i), "a curve with a weight");
            }
        } else if (auto l = Handle(Geom_Line)::DownCast(c)) {
            // A line has no length of its own, so only its origin can be tested here; how far an
            // edge runs along it is tested in checkGeometryRange, on the edge's own range.
            point(l->Position().Location().XYZ(), "a line through a point");
        } else if (auto k = Handle(Geom_Conic)::DownCast(c)) {
            // Geom_Conic is the common base of the four curves below, so the location is tested
            // once and the size then by type.
            point(k->Location().XYZ(), "a conic centred");
            if (auto ci = Handle(Geom_Circle)::DownCast(c))
                number(ci->Radius(), "a circle of radius");
            else if (auto el = Handle(Geom_Ellipse)::DownCast(c))
                number(el->MajorRadius(), "an ellipse of radius");
            else if (auto hy = Handle(Geom_Hyperbola)::DownCast(c))
                number(hy->MajorRadius(), "a hyperbola of radius");
            else if (auto pa = Handle(Geom_Parabola)::DownCast(c))
                number(pa->Focal(), "a parabola of focal length");
        }
    }

    // The counterpart of curve() for surfaces, with the same limit on depth. Surfaces swept from a
    // curve hand that curve to curve(), passing the depth on so that mixed nesting counts as one
    // chain.
    void surface(const Handle(Geom_Surface) & s, int depth = 0) {
        if (s.IsNull() || failed() || depth > 8)
            return;
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) {
            // The trimming parameters are not read here; checkGeometryRange tests the parameter
            // bounds of the face itself.
            surface(t->BasisSurface(), depth + 1);
        } else if (auto o = Handle(Geom_OffsetSurface)::DownCast(s)) {
            number(o->Offset(), "an offset surface at a distance");
            surface(o->BasisSurface(), depth + 1);
        } else if (auto b = Handle(Geom_BSplineSurface)::DownCast(s)) {
            for (int i = 1; i <= b->NbUPoles() && !failed(); ++i)
                for (int j = 1; j <= b->NbVPoles() && !failed(); ++j) {
                    point(b->Pole(i, j).XYZ(), "a surface with a control point");
                    number(b->Weight(i, j), "a surface with a weight");
                }
            for (int i = 1; i <= b->NbUKnots(); ++i)
                number(b->UKnot(i), "a surface with a knot");
            for (int i = 1; i <= b->NbVKnots(); ++i)
                number(b->VKnot(i), "a surface with a knot");
        } else if (auto z = Handle(Geom_BezierSurface)::DownCast(s)) {
            for (int i = 1; i <= z->NbUPoles() && !failed(); ++i)
                for (int j = 1; j <= z->NbVPoles() && !failed(); ++j) {
                    point(z->Pole(i, j).XYZ(), "a surface with a control point");
                    number(z->Weight(i, j), "a surface with a weight");
                }
        } else if (auto r = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) {
            point(r->Location().XYZ(), "a surface of revolution about a point");
            curve(r->BasisCurve(), depth + 1);
        } else if (auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) {
            // An extrusion holds only its curve and a unit direction. Its length comes from the
            // face's bounds, so the points sampled in checkGeometryRange cover it.
            curve(e->BasisCurve(), depth + 1);
        } else if (auto p = Handle(Geom_Plane)::DownCast(s)) {
            axes(p->Position(), "a plane through a point");
        } else if (auto cy = Handle(Geom_CylindricalSurface)::DownCast(s)) {
            axes(cy->Position(), "a cylinder about a point");
            number(cy->Radius(), "a cylinder of radius");
        } else if (auto co = Handle(Geom_ConicalSurface)::DownCast(s)) {
            axes(co->Position(), "a cone about a point");
            // This is the radius at the cone's reference plane; it changes along the axis, so a
            // cone in range here can still be too wide at the far end of a face, which the sampled
            // points find.
            number(co->RefRadius(), "a cone of radius");
        } else if (auto sp = Handle(Geom_SphericalSurface)::DownCast(s)) {
            axes(sp->Position(), "a sphere centred");
            number(sp->Radius(), "a sphere of radius");
        } else if (auto to = Handle(Geom_ToroidalSurface)::DownCast(s)) {
            axes(to->Position(), "a torus centred");
            number(to->MajorRadius(), "a torus of radius");
            number(to->MinorRadius(), "a torus of radius");
        }
    }

  private:
    static std::string text(double v) {
        // Enough room for any double: %g writes six significant digits, so the longest texts are
        // like "-1.79769e+308", 13 characters.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    // Written only by number() and point(), and only while it is empty.
    std::string fault_;
};

}  // namespace

Outcome checkGeometryRange(const Body& body) {
    const TopoDS_Shape& shape = shapeOf(body);
    // A body without a shape has no number that could be out of range, so it passes.
    if (shape.IsNull())
        return Outcome::success();
    return guarded("geometry range check", [&]() -> Outcome {
        RangeWalk walk;
        // The maps hold each sub-shape once even when several faces share it: a box gives 8
        // vertices, 12 edges and 6 faces, where a plain walk over its faces would meet each edge
        // twice.
        TopTools_IndexedMapOfShape vertices, edges, faces;
        TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        // Vertices come first, then edges, then faces, and the first fault is the one reported. A
        // bad corner is therefore named as a vertex and not as one of the curves that end there.
        // The indexed maps count from 1.
        for (int i = 1; i <= vertices.Extent() && !walk.failed(); ++i) {
            const TopoDS_Vertex& v = TopoDS::Vertex(vertices(i));
            walk.point(BRep_Tool::Pnt(v).XYZ(), "a vertex");
            walk.number(BRep_Tool::Tolerance(v), "a vertex of tolerance");
        }
        for (int i = 1; i <= edges.Extent() && !walk.failed(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(edges(i));
            // Tested before the skips below, since an edge without a curve in space still has a
            // tolerance.
            walk.number(BRep_Tool::Tolerance(e), "an edge of tolerance");
            // A degenerated edge, such as the pole of a sphere, is a single point in space and has
            // no curve to walk.
            if (BRep_Tool::Degenerated(e))
                continue;
            double first = 0, last = 0;
            // BRep_Tool applies the edge's location to the curve, so the numbers tested are those
            // of the edge as it lies in the body. `first` and `last` receive the edge's range on
            // that curve.
            const Handle(Geom_Curve) c = BRep_Tool::Curve(e, first, last);
            if (c.IsNull())
                continue;
            // The range is tested before the curve is evaluated at it. With a range of 0 to 10 the
            // points taken below are those at 0, 5 and 10.
            walk.number(first, "an edge ending at a parameter");
            walk.number(last, "an edge ending at a parameter");
            walk.curve(c);
            // Leaves before Value() is called on a curve or range already known to be bad; the
            // fault is reported after the loops.
            if (walk.failed())
                break;
            // The points of the edge's range: an edge along a line without end
            // lies at infinity.
            for (const double t : {first, 0.5 * (first + last), last})
                walk.point(c->Value(t).XYZ(), "an edge through a point");
        }
        for (int i = 1; i <= faces.Extent() && !walk.failed(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(faces(i));
            const Handle(Geom_Surface) s = BRep_Tool::Surface(f);
            // Walked before the bounds are taken and the surface is evaluated, so that neither
            // works on numbers that have already failed.
            walk.surface(s);
            if (walk.failed() || s.IsNull())
                break;
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            // The bounds are those of the face's loops in the surface's parameters, not the extent
            // of the whole surface.
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            // A face without loops on an unbounded surface (a plane whose one
            // loop was dropped) reaches OpenCASCADE's infinite bounds.
            if (!(inModelRange(u0) && inModelRange(u1) && inModelRange(v0) && inModelRange(v1))) {
                // Returns at once with its own wording, because this phrase names the face and not
                // a value. The number counts from 1, unlike the face positions taken by
                // sheetFromFace, which start at 0.
                return Outcome::failure(Code::badData,
                                        "has a face without bounds (face " + std::to_string(i) + ")");
            }
            // Nine points, the corners, mid-sides and middle of the bounds: u from 0 to 2 and v
            // from 0 to 4 give u = 0, 1, 2 with v = 0, 2, 4. They catch a face whose origin,
            // radius and bounds are each in range but which together reach beyond it.
            for (const double u : {u0, 0.5 * (u0 + u1), u1})
                for (const double v : {v0, 0.5 * (v0 + v1), v1})
                    walk.point(s->Value(u, v).XYZ(), "a face through a point");
        }
        // The faults found by the walk begin with an article, so "has " makes them the phrase that
        // follows the body's name.
        if (walk.failed())
            return Outcome::failure(Code::badData, "has " + walk.fault());
        return Outcome::success();
    });
}

}  // namespace tvk
