// The primitive solids.
#include "platform/kernel/features/primitives.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/features/turned_solids_occt.h"

namespace tvk {
namespace {

double tol() {
    return std::max(sessionTolerances().linear, 1e-9);
}

// A size the kernel takes: above the tolerance and within the model's range.
bool positive(double v) {
    return inModelRange(v) && v > tol();
}

// The frame placed: its centre within the model's range and its axes neither zero
// nor parallel.
bool placed(const Frame& frame, gp_Ax2& ax) {
    return inModelRange(frame.origin) && toAx2(frame, ax);
}

// Why a frame could not be placed: its centre beyond the model's range, or its axes.
Fault PlacementFault(const Frame& frame) {
    return inModelRange(frame.origin) ? Fault::degenerateFrame : Fault::beyondModelRange;
}

// Scales a shape about `centre` by the factors along the three axes of `ax`, turning
// its surfaces into splines where the scaling is not uniform.
TopoDS_Shape scaleAlongAxes(const TopoDS_Shape& shape, const gp_Ax2& ax, double fx, double fy, double fz) {
    const gp_XYZ u[3] = {ax.XDirection().XYZ(), ax.YDirection().XYZ(), ax.Direction().XYZ()};
    const double f[3] = {fx, fy, fz};
    gp_Mat m(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j)
                m(i, j) += f[k] * u[k].Coord(i) * u[k].Coord(j);
        }
    }
    const gp_XYZ c = ax.Location().XYZ();
    gp_GTrsf g;
    g.SetVectorialPart(m);
    g.SetTranslationPart(c - m * c);
    BRepBuilderAPI_GTransform op(shape, g, Standard_True);
    return op.IsDone() ? op.Shape() : TopoDS_Shape();
}

// The corners of a polygon of `sides` corners on the ellipse of radii rx, ry in the
// plane of `ax` at height z, the first corner on the x axis.
std::vector<gp_Pnt> corners(const gp_Ax2& ax, int sides, double rx, double ry, double z) {
    std::vector<gp_Pnt> pts;
    for (int k = 0; k < sides; ++k) {
        const double a = 2.0 * std::numbers::pi * k / sides;
        pts.emplace_back(ax.Location().XYZ() + ax.XDirection().XYZ() * (rx * std::cos(a)) +
                         ax.YDirection().XYZ() * (ry * std::sin(a)) + ax.Direction().XYZ() * z);
    }
    return pts;
}

TopoDS_Wire polygon(const std::vector<gp_Pnt>& pts) {
    BRepBuilderAPI_MakePolygon poly;
    for (const gp_Pnt& p : pts)
        poly.Add(p);
    poly.Close();
    return poly.Wire();
}

// Newell's normal of a closed polygon (not unit length; zero for a degenerate one).
gp_Vec polygonNormal(const std::vector<gp_Pnt>& pts) {
    gp_Vec n(0, 0, 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        const gp_Pnt& a = pts[i];
        const gp_Pnt& b = pts[(i + 1) % pts.size()];
        n += gp_Vec((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()),
                    (a.X() - b.X()) * (a.Y() + b.Y()));
    }
    return n;
}

// A straight edge between two vertices.
TopoDS_Edge lineEdge(const TopoDS_Vertex& from, const TopoDS_Vertex& to) {
    return BRepBuilderAPI_MakeEdge(from, to).Edge();
}

// A planar face on the plane through `at` square to `normal`, bounded by the
// edges in turn (each oriented along the way round), with their curves on it.
TopoDS_Face planarFace(const std::vector<TopoDS_Edge>& way, const gp_Pnt& at, const gp_Dir& normal) {
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (const TopoDS_Edge& e : way)
        builder.Add(wire, e);
    wire.Closed(Standard_True);
    TopoDS_Face face;
    builder.MakeFace(face, new Geom_Plane(at, normal), Precision::Confusion());
    builder.Add(face, wire);
    for (const TopoDS_Edge& e : way)
        BRepLib::BuildPCurveForEdgeOnPlane(e, face);
    return face;
}

// The solid between two polygons of equal corner count whose sides are parallel in
// pairs (the top the bottom scaled about the axis), or a polygon and an apex when
// `top` holds one point: planar faces, the bottom, one per side and the top, whose
// edges and vertices are shared as they are made. The corners run counter-clockwise
// about the axis, from the bottom to the top, so that every face is made facing
// outward: each edge is passed one way by one face and the other way by the other,
// and the solid is valid and outward by construction. The faces, edges and vertices
// come in the order of sewing the polygons bottom, sides, top.
TopoDS_Shape polyhedron(const std::vector<gp_Pnt>& bottom, const std::vector<gp_Pnt>& top, const gp_Dir& up) {
    BRep_Builder builder;
    const size_t n = bottom.size();
    const bool apex = top.size() == 1;
    auto vertex = [&](const gp_Pnt& p) {
        TopoDS_Vertex v;
        builder.MakeVertex(v, p, Precision::Confusion());
        return v;
    };
    std::vector<TopoDS_Vertex> vb, vt;
    for (const gp_Pnt& p : bottom)
        vb.push_back(vertex(p));
    for (const gp_Pnt& p : top)
        vt.push_back(vertex(p));
    auto topVertex = [&](size_t i) -> const TopoDS_Vertex& { return apex ? vt[0] : vt[i]; };
    std::vector<TopoDS_Edge> eb(n), ev(n), et(apex ? 0 : n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        eb[i] = lineEdge(vb[i], vb[j]);
        ev[i] = lineEdge(vb[i], topVertex(i));
        if (!apex)
            et[i] = lineEdge(vt[i], vt[j]);
    }
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    // The bottom runs round counter-clockwise about the axis: made facing up, then turned.
    TopoDS_Face base = planarFace(eb, bottom[0], up);
    base.Reverse();
    builder.Add(shell, base);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        std::vector<gp_Pnt> corners{bottom[i], bottom[j]};
        std::vector<TopoDS_Edge> way{eb[i], ev[j]};
        if (!apex) {
            corners.push_back(top[j]);
            corners.push_back(top[i]);
            way.push_back(TopoDS::Edge(et[i].Reversed()));
        } else {
            corners.push_back(top[0]);
        }
        way.push_back(TopoDS::Edge(ev[i].Reversed()));
        builder.Add(shell, planarFace(way, bottom[i], gp_Dir(polygonNormal(corners))));
    }
    if (!apex)
        builder.Add(shell, planarFace(et, top[0], up));
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

// Whether a closed polygon, in the plane square to `normal`, is simple with room
// to spare: no two sides that do not follow each other come nearer than `gap`,
// and no side turns straight back on the one before it. The prism of such an
// outline is valid by construction; any other may cross itself.
bool clearlySimple(const std::vector<gp_Pnt>& pts, const gp_Dir& normal, double gap) {
    const gp_Dir u = std::abs(normal.X()) < 0.9 ? normal.Crossed(gp::DX()) : normal.Crossed(gp::DY());
    const gp_Dir v = normal.Crossed(u);
    struct P2 {
        double x, y;
    };
    std::vector<P2> q;
    q.reserve(pts.size());
    for (const gp_Pnt& p : pts)
        q.push_back({gp_Vec(p.XYZ()).Dot(gp_Vec(u)), gp_Vec(p.XYZ()).Dot(gp_Vec(v))});
    const size_t n = q.size();
    auto pointSegment = [](const P2& p, const P2& a, const P2& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    };
    auto cross = [](const P2& o, const P2& a, const P2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The sides by the left end of their extent, so that only sides whose extents
    // overlap across are compared.
    struct Side {
        double left, right;
        size_t i;
    };
    std::vector<Side> sides(n);
    for (size_t i = 0; i < n; ++i) {
        const P2& a = q[i];
        const P2& b = q[(i + 1) % n];
        sides[i] = {std::min(a.x, b.x) - gap, std::max(a.x, b.x) + gap, i};
        // A side that turns straight back on the one before it.
        const P2& before = q[(i + n - 1) % n];
        const double dx0 = a.x - before.x, dy0 = a.y - before.y, dx1 = b.x - a.x, dy1 = b.y - a.y;
        const double l0 = std::hypot(dx0, dy0), l1 = std::hypot(dx1, dy1);
        if (l0 <= gap || l1 <= gap)
            return false;
        if (std::abs(dx0 * dy1 - dy0 * dx1) <= 1e-9 * l0 * l1 && dx0 * dx1 + dy0 * dy1 < 0)
            return false;
    }
    std::sort(sides.begin(), sides.end(), [](const Side& a, const Side& b) { return a.left < b.left; });
    for (size_t s = 0; s < n; ++s) {
        const size_t i = sides[s].i;
        const P2& a = q[i];
        const P2& b = q[(i + 1) % n];
        for (size_t t = s + 1; t < n && sides[t].left <= sides[s].right; ++t) {
            const size_t j = sides[t].i;
            if (j == (i + 1) % n || i == (j + 1) % n)
                continue;  // sides that follow each other meet at their corner
            const P2& c = q[j];
            const P2& d = q[(j + 1) % n];
            const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
            if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)))
                return false;  // the two sides cross
            if (std::min({pointSegment(c, a, b), pointSegment(d, a, b), pointSegment(a, c, d),
                          pointSegment(b, c, d)}) <= gap)
                return false;
        }
    }
    return true;
}

// Whether a polygon turns the same way at every corner (counter-clockwise about `up`).
bool convexAbout(const std::vector<gp_Pnt>& pts, const gp_Vec& up) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const gp_Vec d0(pts[(i + n - 1) % n], pts[i]);
        const gp_Vec d1(pts[i], pts[(i + 1) % n]);
        if (d0.Crossed(d1).Dot(up) <= 1e-12 * d0.Magnitude() * d1.Magnitude())
            return false;
    }
    return true;
}

// What keeps a prism or pyramid base from being built (null when nothing does); fills `ax`.
const char* polygonBaseProblem(const Frame& centre, double h, double radiusX, double radiusY, int sides,
                               gp_Ax2& ax, Fault* fault) {
    if (!placed(centre, ax)) {
        *fault = PlacementFault(centre);
        return "the axes are degenerate or the centre lies beyond the model's range";
    }
    if (sides < 3) {
        *fault = Fault::tooFewSides;
        return "it needs at least three sides";
    }
    if (sides > kMaxPolygonSides) {
        *fault = Fault::tooManySides;
        static const std::string tooMany = "it has more than " + std::to_string(kMaxPolygonSides) + " sides";
        return tooMany.c_str();
    }
    if (!positive(h) || !positive(radiusX) || !positive(radiusY)) {
        *fault = Fault::sizeNotPositive;
        return "the height and radii must be positive";
    }
    return nullptr;
}

}  // namespace

OpResult makeSphere(const Point3& centre, double radius) {
    return guardedOp("sphere", Fault::sphere, [&] {
        if (!inModelRange(centre))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "sphere: the centre lies beyond the model's range");
        if (!positive(radius))
            return failedOp(Code::invalidArgument, Fault::radiusNotPositive,
                            "sphere: the radius must be positive");
        return finishExactPrimitive(turnedSphere(gp_Ax2(toPnt(centre), gp::DZ(), gp::DX()), radius),
                                    "sphere");
    });
}

OpResult makeBlock(const Frame& centre, double sizeX, double sizeY, double sizeZ) {
    return guardedOp("block", Fault::block, [&] {
        gp_Ax2 ax;
        if (!placed(centre, ax))
            return failedOp(Code::invalidArgument, PlacementFault(centre),
                            "block: the axes are degenerate or the centre lies beyond the model's range");
        const double dx = std::abs(sizeX), dy = std::abs(sizeY), dz = std::abs(sizeZ);
        if (!positive(dx) || !positive(dy) || !positive(dz))
            return failedOp(Code::invalidArgument, Fault::sizeNotPositive,
                            "block: every size must be non-zero");
        const gp_XYZ corner = ax.Location().XYZ() - ax.XDirection().XYZ() * (dx / 2) -
                              ax.YDirection().XYZ() * (dy / 2) - ax.Direction().XYZ() * (dz / 2);
        gp_Ax2 cornerAx(gp_Pnt(corner), ax.Direction(), ax.XDirection());
        return finishExactPrimitive(BRepPrimAPI_MakeBox(cornerAx, dx, dy, dz).Shape(), "block");
    });
}

OpResult makeCylinderCone(const Point3& base, const Point3& top, double radiusX, double radiusY,
                          double topRadius, const Point3& xDirection) {
    return guardedOp("cylinder-cone", Fault::cylinderCone, [&] {
        if (!inModelRange(base) || !inModelRange(top) || !finite({xDirection.x, xDirection.y, xDirection.z}))
            return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                            "cylinder-cone: a point is not a number within the model's range");
        const gp_Vec axis(toPnt(base), toPnt(top));
        const double h = axis.Magnitude();
        if (!positive(h))
            return failedOp(Code::invalidArgument, Fault::heightNotPositive,
                            "cylinder-cone: the base and top coincide");
        if (!positive(radiusX) || !positive(radiusY))
            return failedOp(Code::invalidArgument, Fault::radiusNotPositive,
                            "cylinder-cone: the base radii must be positive");
        if (!inModelRange(topRadius) || topRadius < 0.0)
            return failedOp(Code::invalidArgument, Fault::topRadiusNegative,
                            "cylinder-cone: the top radius must not be negative");
        const gp_Dir z(axis);
        gp_Vec x = toVec(xDirection);
        x -= gp_Vec(z) * x.Dot(gp_Vec(z));
        gp_Ax2 ax = x.Magnitude() > 1e-9 ? gp_Ax2(toPnt(base), z, gp_Dir(x)) : gp_Ax2(toPnt(base), z);
        const double upper = std::abs(topRadius - radiusX) <= tol() ? radiusX
                             : topRadius <= tol()                   ? 0.0
                                                                    : topRadius;
        TopoDS_Shape shape = turnedCylinderCone(ax, radiusX, upper, h);
        if (std::abs(radiusY - radiusX) <= tol())
            return finishExactPrimitive(shape, "cylinder-cone");
        // An elliptical section: the circular solid stretched across its axis. A
        // stretch by positive factors along orthogonal axes keeps a valid solid valid
        // and outward (it turns nothing inside out), so the result needs no check.
        shape = scaleAlongAxes(shape, ax, 1.0, radiusY / radiusX, 1.0);
        return finishExactPrimitive(shape, "cylinder-cone");
    });
}

OpResult makePrism(const Frame& centre, double height, double radiusX, double radiusY, int sides) {
    return guardedOp("prism", Fault::prism, [&] {
        gp_Ax2 ax;
        const double h = std::abs(height);
        Fault fault = Fault::prism;
        if (const char* problem = polygonBaseProblem(centre, h, radiusX, radiusY, sides, ax, &fault))
            return failedOp(Code::invalidArgument, fault, std::string("prism: ") + problem);
        const TopoDS_Wire base = polygon(corners(ax, sides, radiusX, radiusY, -h / 2));
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(base, Standard_True).Face();
        const gp_Vec along = gp_Vec(ax.Direction()) * h;
        // A convex polygon (its corners on an ellipse, counter-clockwise about the
        // sweep) swept along its normal: valid and outward by construction.
        return finishExactPrimitive(BRepPrimAPI_MakePrism(face, along).Shape(), "prism");
    });
}

OpResult makePyramid(const Frame& centre, double height, double radiusX, double radiusY, double topRadius,
                     int sides) {
    return guardedOp("pyramid", Fault::pyramid, [&] {
        gp_Ax2 ax;
        const double h = std::abs(height);
        Fault fault = Fault::pyramid;
        if (const char* problem = polygonBaseProblem(centre, h, radiusX, radiusY, sides, ax, &fault))
            return failedOp(Code::invalidArgument, fault, std::string("pyramid: ") + problem);
        if (!inModelRange(topRadius) || topRadius < 0.0)
            return failedOp(Code::invalidArgument, Fault::topRadiusNegative,
                            "pyramid: the top radius must not be negative");
        if (std::abs(topRadius - radiusX) <= tol())
            return makePrism(centre, height, radiusX, radiusY, sides);
        const std::vector<gp_Pnt> bottom = corners(ax, sides, radiusX, radiusY, -h / 2);
        const double k = topRadius <= tol() ? 0.0 : topRadius / radiusX;
        const std::vector<gp_Pnt> top =
            k == 0.0 ? std::vector<gp_Pnt>{gp_Pnt(ax.Location().XYZ() + ax.Direction().XYZ() * (h / 2))}
                     : corners(ax, sides, radiusX * k, radiusY * k, h / 2);
        return finishExactPrimitive(polyhedron(bottom, top, ax.Direction()), "pyramid");
    });
}

OpResult makeTorus(const Frame& centre, double majorRadius, double minorRadius) {
    return guardedOp("torus", Fault::torus, [&] {
        gp_Ax2 ax;
        if (!placed(centre, ax))
            return failedOp(Code::invalidArgument, PlacementFault(centre),
                            "torus: the axes are degenerate or the centre lies beyond the model's range");
        // The tube radius is a size, as a block's sizes are: its sign does not matter.
        minorRadius = std::abs(minorRadius);
        if (!positive(majorRadius) || !positive(minorRadius))
            return failedOp(Code::invalidArgument, Fault::radiusNotPositive,
                            "torus: the radii must be positive");
        if (minorRadius >= majorRadius - tol())
            return failedOp(Code::invalidArgument, Fault::torusTubeTooWide,
                            "torus: the tube radius must be smaller than the ring radius");
        return finishExactPrimitive(turnedTorus(ax, majorRadius, minorRadius), "torus");
    });
}

OpResult makeEllipsoid(const Frame& centre, double radiusX, double radiusY, double radiusZ) {
    return guardedOp("ellipsoid", Fault::ellipsoid, [&] {
        gp_Ax2 ax;
        if (!placed(centre, ax))
            return failedOp(Code::invalidArgument, PlacementFault(centre),
                            "ellipsoid: the axes are degenerate or the centre lies beyond the model's range");
        if (!positive(radiusX) || !positive(radiusY) || !positive(radiusZ))
            return failedOp(Code::invalidArgument, Fault::radiusNotPositive,
                            "ellipsoid: the radii must be positive");
        // A sphere about the centre, oriented by the frame so that its poles lie on the
        // third axis, then scaled along the frame's axes.
        TopoDS_Shape shape = turnedSphere(ax, radiusX);
        if (std::abs(radiusY - radiusX) <= tol() && std::abs(radiusZ - radiusX) <= tol())
            return finishExactPrimitive(shape, "ellipsoid");
        // Stretched by positive factors along the frame's axes: valid and outward like
        // the sphere it comes from.
        shape = scaleAlongAxes(shape, ax, 1.0, radiusY / radiusX, radiusZ / radiusX);
        return finishExactPrimitive(shape, "ellipsoid");
    });
}

OpResult makeSlab(const std::vector<Point3>& outline, const Point3& sweep, double draftDegrees) {
    return guardedOp("slab", Fault::slab, [&] {
        std::vector<gp_Pnt> pts;
        for (const Point3& p : outline) {
            if (!inModelRange(p))
                return failedOp(Code::invalidArgument, Fault::beyondModelRange,
                                "slab: a point is not a number within the model's range");
            if (!pts.empty() && pts.back().Distance(toPnt(p)) <= tol())
                continue;
            pts.push_back(toPnt(p));
        }
        if (pts.size() > 1 && pts.front().Distance(pts.back()) <= tol())
            pts.pop_back();
        if (pts.size() < 3)
            return failedOp(Code::invalidArgument, Fault::outlineDegenerate,
                            "slab: the outline needs three points");
        const gp_Vec along = toVec(sweep);
        const double thickness = along.Magnitude();
        if (!inModelRange(sweep) || !std::isfinite(draftDegrees) || !positive(thickness))
            return failedOp(Code::invalidArgument, Fault::thicknessNotPositive,
                            "slab: the thickness must be positive");
        const gp_Vec n = polygonNormal(pts);
        if (n.Magnitude() < 1e-12)
            return failedOp(Code::invalidArgument, Fault::outlineDegenerate,
                            "slab: the outline encloses no area");
        if (std::abs(n.Normalized().Dot(along.Normalized())) < 1e-9)
            return failedOp(Code::invalidArgument, Fault::sweepInProfilePlane,
                            "slab: the sweep lies in the outline's plane");
        // The face's normal points along the sweep, so that the draft and the solid's
        // orientation follow the sweep direction.
        const gp_Dir faceNormal = n.Dot(along) > 0 ? gp_Dir(n) : gp_Dir(n.Reversed());
        BRepBuilderAPI_MakePolygon poly;
        for (const gp_Pnt& p : pts)
            poly.Add(p);
        poly.Close();
        if (!poly.IsDone())
            return failedOp(Code::invalidArgument, Fault::outlineDegenerate,
                            "slab: the outline is degenerate");
        BRepBuilderAPI_MakeFace faceMaker(gp_Pln(pts.front(), faceNormal), poly.Wire(), Standard_True);
        if (!faceMaker.IsDone())
            return failedOp(Code::invalidArgument, Fault::outlineDegenerate,
                            "slab: the outline is not planar");
        const TopoDS_Face face = faceMaker.Face();
        // A simple outline, swept off its plane with the face facing along the sweep,
        // makes a valid, outward prism; only an outline that may cross itself is checked.
        const bool simple = clearlySimple(pts, faceNormal, 10.0 * tol());
        if (std::abs(draftDegrees) < 1e-12) {
            const TopoDS_Shape prism = BRepPrimAPI_MakePrism(face, along).Shape();
            return simple ? finishExactPrimitive(prism, "slab") : finishPrimitive(prism, "slab");
        }
        if (std::abs(draftDegrees) >= 90.0)
            return failedOp(Code::invalidArgument, Fault::draftAngleOutOfRange,
                            "slab: the draft angle must lie between -90 and 90 degrees");
        if (!(along.Normalized().IsParallel(gp_Vec(faceNormal), 1e-9)))
            return failedOp(Code::invalidArgument, Fault::draftNotSquare,
                            "slab: a drafted sweep must be square to the outline");
        // The far outline is the near one offset in its plane by thickness * tan(draft),
        // each corner moved to where the offset lines of its two sides meet, so that every
        // side stays one planar face.
        std::vector<gp_Pnt> ordered = pts;
        if (n.Dot(along) < 0)
            std::reverse(ordered.begin(), ordered.end());  // counter-clockwise about the sweep
        const double offset = thickness * std::tan(draftDegrees * std::numbers::pi / 180.0);
        const gp_Vec up(faceNormal);
        std::vector<gp_Pnt> far;
        const size_t count = ordered.size();
        for (size_t i = 0; i < count; ++i) {
            const gp_Pnt& prev = ordered[(i + count - 1) % count];
            const gp_Pnt& here = ordered[i];
            const gp_Pnt& next = ordered[(i + 1) % count];
            const gp_Vec d0 = gp_Vec(prev, here).Normalized();
            const gp_Vec d1 = gp_Vec(here, next).Normalized();
            const gp_Vec n0 = d0.Crossed(up);  // outward normals of the two sides
            const gp_Vec n1 = d1.Crossed(up);
            const double c = 1.0 + n0.Dot(n1);
            if (c < 1e-6)
                return failedOp(Code::invalidArgument, Fault::outlineDegenerate,
                                "slab: the outline turns back on itself");
            far.emplace_back(here.XYZ() + ((n0 + n1) * (offset / c)).XYZ() + along.XYZ());
        }
        // The far outline of a convex one that still turns the same way at every
        // corner bounds, with it, a convex solid: valid by construction. Any other
        // (a concave outline, or one drafted until a side vanishes) is checked.
        const TopoDS_Shape drafted = polyhedron(ordered, far, faceNormal);
        if (simple && convexAbout(ordered, up) && convexAbout(far, up))
            return finishExactPrimitive(drafted, "slab");
        return finishPrimitive(drafted, "slab");
    });
}

}  // namespace tvk
