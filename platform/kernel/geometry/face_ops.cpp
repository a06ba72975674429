// Face questions and planar regions (see face_ops.h).
#include "platform/kernel/geometry/face_ops.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

Point3 toPoint(const gp_XYZ& p) {
    return {p.X(), p.Y(), p.Z()};
}

bool validFaceIndex(const Body& body, int face) {
    return face >= 0 && face < static_cast<int>(body.topology().faces.size());
}

// The plane of a face, false when its surface is not a plane.
bool facePlane(const TopoDS_Face& face, gp_Pln* plane) {
    BRepAdaptor_Surface surface(face, /*Restriction=*/Standard_False);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    *plane = surface.Plane();
    return true;
}

// The edges of a face's boundary as one compound (for distances between boundaries).
TopoDS_Compound boundaryOf(const TopoDS_Face& face) {
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
        builder.Add(all, e.Current());
    return all;
}

// A point on the boundary of a face (the middle of its first edge).
bool boundaryPoint(const TopoDS_Face& face, gp_Pnt* out) {
    TopExp_Explorer e(face, TopAbs_EDGE);
    if (!e.More())
        return false;
    // BRep_Tool::Curve fills a and b with the edge's own range, so the midpoint lies on the edge
    // and not merely somewhere on its curve. An edge without a 3D curve gives false and leaves the
    // output as it was.
    double a = 0.0, b = 0.0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(e.Current()), a, b);
    if (curve.IsNull())
        return false;
    *out = curve->Value(0.5 * (a + b));
    return true;
}

// Whether a point of the plane lies inside a planar face (its holes excluded).
bool insideFace(const TopoDS_Face& face, const gp_Pnt& p, double tolerance) {
    BRepClass_FaceClassifier classify(face, p, tolerance);
    // A point on the boundary classifies as TopAbs_ON and counts as not inside, so a loop or face
    // that only touches another does not pass for a nested one.
    return classify.State() == TopAbs_IN;
}

// The wire turned, when needed, so that it bounds a hole of a face on `plane`: a hole
// wire leaves the region at infinity inside.
TopoDS_Wire asHoleWire(const TopoDS_Wire& wire, const Handle(Geom_Plane) & plane) {
    BRepBuilderAPI_MakeFace trial(plane, wire, /*Inside=*/Standard_True);
    if (!trial.IsDone())
        return wire;
    BRepTopAdaptor_FClass2d classify(trial.Face(), Precision::Confusion());
    if (classify.PerformInfinitePoint() == TopAbs_IN)
        return wire;
    return TopoDS::Wire(wire.Reversed());
}

// |area| of a planar face.
double faceArea(const TopoDS_Face& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    // The sign of the integral can follow the way the wires run, so it is dropped:
    // coverPlanarEdges sorts and compares areas whichever way a loop was drawn.
    return std::abs(props.Mass());
}

}  // namespace

Outcome faceDerivatives(const Body& body, int face, double u, double v, Point3& point, Point3& du,
                        Point3& dv) {
    if (!validFaceIndex(body, face))
        return Outcome::failure(Code::invalidArgument, "surface derivatives: no such face");
    if (!std::isfinite(u) || !std::isfinite(v))
        return Outcome::failure(Code::invalidArgument, "surface derivatives: the parameters are not numbers");
    return guarded("surface derivatives", [&] {
        BRepAdaptor_Surface surface(faceAt(body, face));
        gp_Pnt p;
        gp_Vec d1u, d1v;
        // du and dv are plain derivatives, not unit vectors: on a cylinder of radius 5 with u as
        // the angle, du has length 5. The orientation of the face has no part in them.
        surface.D1(u, v, p, d1u, d1v);
        point = toPoint(p.XYZ());
        du = toPoint(d1u.XYZ());
        dv = toPoint(d1v.XYZ());
        return Outcome::success();
    });
}

// Two tests in turn for each face: the classifier throws out points beyond the boundary, then the
// distance to the trimmed face is measured. The loop stops at the first face that passes both, and
// a body without faces gives offFace.
PointFaceRelation pointFaceRelation(const Body& body, const Point3& point, double tolerance) {
    PointFaceRelation relation = PointFaceRelation::offFace;
    guarded("point on faces", [&]() -> Outcome {
        const gp_Pnt p(point.x, point.y, point.z);
        for (int f = 0; f < body.faceCount() && relation == PointFaceRelation::offFace; ++f) {
            const TopoDS_Face& face = faceAt(body, f);
            BRepClass_FaceClassifier classify(face, p, tolerance);
            if (classify.State() == TopAbs_OUT)
                continue;
            // The classifier projects the point onto the surface: it must lie there too.
            BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(p).Vertex(), face);
            if (distance.IsDone() && distance.Value() <= tolerance)
                relation = PointFaceRelation::onFace;
        }
        return Outcome{};
    });
    return relation;
}

// Samples the iso line at 65 parameters, classes each as on or off the trimmed face, and refines
// each change between neighbours by bisection. Each run on the face becomes an edge of its own, so
// a line across a hole gives two edges.
OpResult faceIsoCurve(const Body& body, int face, bool constantU, double fraction) {
    if (!validFaceIndex(body, face))
        return failedOp(Code::invalidArgument, "iso curve: no such face");
    return guardedOp("iso curve", Fault::curve, [&]() -> OpResult {
        const TopoDS_Face& f = faceAt(body, face);
        double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
        BRepTools::UVBounds(f, umin, umax, vmin, vmax);
        Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        // The fraction runs over the range of this face, not of the whole surface: with u from 2
        // to 6, a fraction of 0.25 fixes u at 3.
        const double fixed = constantU ? umin + fraction * (umax - umin) : vmin + fraction * (vmax - vmin);
        Handle(Geom_Curve) iso = constantU ? surface->UIso(fixed) : surface->VIso(fixed);
        const double lo = constantU ? vmin : umin;
        const double hi = constantU ? vmax : umax;
        BRepTopAdaptor_FClass2d classify(f, Precision::PConfusion());
        auto inside = [&](double s) {
            const gp_Pnt2d uv = constantU ? gp_Pnt2d(fixed, s) : gp_Pnt2d(s, fixed);
            // TopAbs_ON counts as inside, so an iso line at fraction 0 or 1, which may run along
            // the face's border, is not lost.
            return classify.Perform(uv) != TopAbs_OUT;
        };
        // Runs of samples on the face, their ends found by bisection.
        constexpr int kSamples = 64;
        // Expects inside(a) to equal `in` and inside(b) to differ, and keeps that true while
        // halving. Forty halvings shrink the bracket by a factor of about 1e12, so its middle
        // serves as the crossing.
        auto edgeOf = [&](bool in, double a, double b) {
            for (int k = 0; k < 40; ++k) {
                const double m = 0.5 * (a + b);
                (inside(m) == in ? a : b) = m;
            }
            return 0.5 * (a + b);
        };
        TopoDS_Compound pieces;
        BRep_Builder builder;
        builder.MakeCompound(pieces);
        int count = 0;
        double runStart = lo;
        bool prevIn = inside(lo);
        for (int i = 1; i <= kSamples; ++i) {
            const double s = lo + (hi - lo) * i / kSamples;
            const bool in = inside(s);
            const double sPrev = lo + (hi - lo) * (i - 1) / kSamples;
            if (in && !prevIn)
                runStart = edgeOf(false, sPrev, s);
            // A run closes when the line leaves the face or, if still inside, at the last sample,
            // where it ends at hi exactly. With lo 0, hi 64 and a face from 10.3 to 20.6, sample
            // 11 sets runStart to 10.3 by searching 10 to 11, and sample 21 closes the run at
            // 20.6.
            if ((!in && prevIn) || (in && i == kSamples)) {
                const double runEnd = in ? hi : edgeOf(true, sPrev, s);
                if (runEnd - runStart > 1e-9 * std::max(1.0, hi - lo)) {
                    BRepBuilderAPI_MakeEdge edge(iso, runStart, runEnd);
                    if (edge.IsDone()) {
                        builder.Add(pieces, edge.Edge());
                        ++count;
                    }
                }
            }
            prevIn = in;
        }
        if (count == 0)
            return failedOp(Code::failed, "iso curve: the iso line misses the face");
        OpResult r;
        r.body = makeBody(pieces);
        return r;
    });
}

OpResult planarSection(const Body& body, const Point3& point, const Point3& normal) {
    const gp_Vec n(normal.x, normal.y, normal.z);
    // gp_Dir raises an exception for a vector without length, so a zero normal is refused here
    // with its own message.
    if (n.Magnitude() < 1e-14)
        return failedOp(Code::invalidArgument, "planar section: the normal is zero");
    return guardedOp("planar section", Fault::curve, [&]() -> OpResult {
        BRepAlgoAPI_Section section(shapeOf(body), gp_Pln(gp_Pnt(point.x, point.y, point.z), gp_Dir(n)));
        section.Build();
        if (!section.IsDone())
            return failedOp(Code::failed, "planar section: the kernel could not cut the body");
        TopoDS_Compound edges;
        BRep_Builder builder;
        builder.MakeCompound(edges);
        int count = 0;
        // The edges go in loose, not joined into wires. A plane at mid-height of a box gives four
        // edges; one above the box gives none, and the zero count turns into a failure.
        for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next(), ++count)
            builder.Add(edges, e.Current());
        if (count == 0)
            return failedOp(Code::failed, "planar section: the plane misses the body");
        OpResult r;
        r.body = makeBody(edges);
        return r;
    });
}

// The tests run from same plane to bounding boxes, to the distance between boundaries, and last to
// one point of each face against the other. The order matters, since a single point decides
// nesting only once the boundaries are known to keep apart.
PlanarRelation planarFaceRelation(const Body& a, const Body& b, double tolerance) {
    if (a.topology().faces.empty() || b.topology().faces.empty())
        return PlanarRelation::notCoplanar;
    try {
        const TopoDS_Face& fa = faceAt(a, 0);
        const TopoDS_Face& fb = faceAt(b, 0);
        gp_Pln pa, pb;
        if (!facePlane(fa, &pa) || !facePlane(fb, &pb))
            return PlanarRelation::notCoplanar;
        // The absolute value lets faces with opposite normals count as coplanar. The limit of 1 -
        // 1e-9 on the cosine allows a tilt of about 4.5e-5 radians; the second test measures how
        // far the origin of b's plane lies from a's plane.
        if (std::abs(pa.Axis().Direction().Dot(pb.Axis().Direction())) < 1.0 - 1e-9 ||
            pa.Distance(pb.Location()) > tolerance)
            return PlanarRelation::notCoplanar;
        Bnd_Box ba, bb;
        BRepBndLib::Add(fa, ba);
        BRepBndLib::Add(fb, bb);
        ba.Enlarge(tolerance);
        if (ba.IsOut(bb))
            return PlanarRelation::apart;
        // Boundaries are compared and not the faces, since nested faces share points and would be
        // at distance zero. A square b of side 2 centred in a square a of side 10 has its boundary
        // 4 away, goes past the overlap test and comes out as bInsideA.
        BRepExtrema_DistShapeShape distance(boundaryOf(fa), boundaryOf(fb));
        if (!distance.IsDone())
            return PlanarRelation::notCoplanar;
        if (distance.Value() <= tolerance)
            return PlanarRelation::overlap;
        gp_Pnt p;
        if (boundaryPoint(fb, &p) && insideFace(fa, p, tolerance))
            return PlanarRelation::bInsideA;
        if (boundaryPoint(fa, &p) && insideFace(fb, p, tolerance))
            return PlanarRelation::aInsideB;
        return PlanarRelation::apart;
    } catch (const Standard_Failure&) {
        return PlanarRelation::notCoplanar;
    }
}

// Joins the edges into closed wires, makes a face of each wire alone, nests the wires by area and
// containment, and builds a face for each wire at even depth with its direct children as holes.
// Areas 100, 50 and 10 nested in one another get depths 0, 1 and 2 and give two faces, of 50 and
// 10.
OpResult coverPlanarEdges(std::span<const BodyPtr> edges, const Point3& normal, double tolerance) {
    const gp_Vec n(normal.x, normal.y, normal.z);
    const bool turn = n.Magnitude() >= 1e-14;
    return guardedOp("planar cover", Fault::sheetMaking, [&]() -> OpResult {
        Handle(TopTools_HSequenceOfShape) loose = new TopTools_HSequenceOfShape;
        for (const BodyPtr& body : edges) {
            if (body == nullptr)
                continue;
            for (const TopoDS_Edge& e : body->topology().edges)
                loose->Append(e);
        }
        if (loose->IsEmpty())
            return failedOp(Code::invalidArgument, "planar cover: there are no edges");
        Handle(TopTools_HSequenceOfShape) wires;
        // Standard_False joins edges by the distance between their ends; edges from separate
        // bodies need not share vertices, so joining by shared vertices could leave them apart.
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(loose, tolerance, Standard_False, wires);
        struct Loop {
            TopoDS_Wire wire;
            TopoDS_Face face;  // the face of the wire alone
            double area = 0.0;
            int parent = -1;
            int depth = 0;
        };
        std::vector<Loop> loops;
        for (int i = 1; i <= wires->Length(); ++i) {
            TopoDS_Wire w = TopoDS::Wire(wires->Value(i));
            if (!BRep_Tool::IsClosed(w))
                return failedOp(Code::failed, "planar cover: the edges do not close");
            BRepBuilderAPI_MakeFace face(w, /*OnlyPlane=*/Standard_True);
            if (!face.IsDone())
                return failedOp(Code::failed, "planar cover: a wire does not lie in a plane");
            loops.push_back({w, face.Face(), faceArea(face.Face())});
        }
        std::vector<int> order(loops.size());
        std::iota(order.begin(), order.end(), 0);
        // Largest first: a loop can only lie inside a larger one, so when a loop is reached its
        // encloser already has its final depth.
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return loops[x].area > loops[y].area; });
        // Each loop's parent: the smallest larger loop whose face holds a point of it.
        for (size_t k = 0; k < order.size(); ++k) {
            Loop& loop = loops[order[k]];
            gp_Pnt p;
            if (!boundaryPoint(loop.face, &p))
                continue;
            // Going back from k - 1 meets the smallest of the larger loops first, so the first hit
            // is the direct encloser. The test uses each loop's face without holes, so a point
            // inside a hole still counts as inside the outer loop.
            for (size_t m = k; m-- > 0;) {
                if (insideFace(loops[order[m]].face, p, tolerance)) {
                    loop.parent = order[m];
                    loop.depth = loops[order[m]].depth + 1;
                    break;
                }
            }
        }
        TopoDS_Compound faces;
        BRep_Builder builder;
        builder.MakeCompound(faces);
        for (size_t i = 0; i < loops.size(); ++i) {
            if (loops[i].depth % 2 != 0)
                continue;
            Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(loops[i].face));
            // A face builder loaded with a face is done only once a wire is added.
            TopoDS_Face f = loops[i].face;
            double holesArea = 0.0;
            // The holes' wires turned as holes of the plane; `flip` turns them all
            // the other way, for an outer face that lies reversed on its plane (an
            // outer loop running clockwise, as the outlines of TrueType letters do).
            const auto withHoles = [&](bool flip) {
                BRepBuilderAPI_MakeFace made(loops[i].face);
                for (const Loop& hole : loops) {
                    if (hole.parent != static_cast<int>(i) || hole.depth % 2 == 0)
                        continue;
                    TopoDS_Wire w = plane.IsNull() ? hole.wire : asHoleWire(hole.wire, plane);
                    made.Add(flip ? TopoDS::Wire(w.Reversed()) : w);
                }
                return made;
            };
            bool holes = false;
            for (const Loop& hole : loops)
                if (hole.parent == static_cast<int>(i) && hole.depth % 2 != 0) {
                    holes = true;
                    holesArea += hole.area;
                }
            if (holes) {
                BRepBuilderAPI_MakeFace made = withHoles(false);
                if (!made.IsDone())
                    return failedOp(Code::failed, "planar cover: the kernel could not make a face");
                f = made.Face();
                // A hole that adds to the face instead of taking from it was turned
                // the wrong way for this face.
                const double expected = loops[i].area - holesArea;
                // An outer loop of 100 with a hole of 20 has an expected area of 80; a result of
                // 120 shows that the hole was added, and the wires are tried the other way. The
                // flipped face is taken only if its area comes closer to the expected one.
                if (std::abs(faceArea(f) - expected) > 1e-6 * loops[i].area) {
                    BRepBuilderAPI_MakeFace other = withHoles(true);
                    if (other.IsDone() &&
                        std::abs(faceArea(other.Face()) - expected) < std::abs(faceArea(f) - expected))
                        f = other.Face();
                }
            }
            gp_Pln pln;
            if (turn && facePlane(f, &pln)) {
                gp_Dir dir = pln.Axis().Direction();
                // The plane's axis does not carry the face's orientation, so it is turned for a
                // reversed face before comparing. With normal (0, 0, 1) and a face looking along
                // (0, 0, -1) the product is -1 and the face is reversed; a product of 0 leaves it
                // as it is.
                if (f.Orientation() == TopAbs_REVERSED)
                    dir.Reverse();
                if (gp_Vec(dir).Dot(n) < 0.0)
                    f.Reverse();
            }
            builder.Add(faces, f);
        }
        OpResult r;
        r.body = makeBody(faces);
        return r;
    });
}

OpResult subtractInnerFaces(const Body& body, std::span<const Body* const> holes) {
    if (body.topology().faces.empty())
        return failedOp(Code::invalidArgument, "holes: the body has no face");
    return guardedOp("holes", Fault::holes, [&]() -> OpResult {
        const TopoDS_Face& face = faceAt(body, 0);
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        if (plane.IsNull())
            return failedOp(Code::invalidArgument, "holes: the face is not planar");
        if (holes.empty())
            return failedOp(Code::invalidArgument, "holes: there are no holes");
        BRepBuilderAPI_MakeFace made(face);
        for (const Body* hole : holes) {
            if (hole == nullptr || hole->topology().faces.empty())
                return failedOp(Code::invalidArgument, "holes: a hole has no face");
            // Only the outer wire is taken, so a hole face with holes of its own still stands for
            // its whole outline.
            made.Add(asHoleWire(BRepTools::OuterWire(faceAt(*hole, 0)), plane));
        }
        if (!made.IsDone())
            return failedOp(Code::failed, "holes: the kernel could not make the face");
        OpResult r;
        r.body = makeBody(made.Face());
        return r;
    });
}

// The face gives only its surface: its old wires are not used, and the new loop alone bounds the
// result, even where it reaches past the old boundary.
OpResult trimFaceByWire(const Body& body, int face, const Body& wire, double tolerance) {
    if (!validFaceIndex(body, face))
        return failedOp(Code::invalidArgument, "trim: no such face");
    return guardedOp("trim", Fault::trim, [&]() -> OpResult {
        Handle(TopTools_HSequenceOfShape) loose = new TopTools_HSequenceOfShape;
        for (const TopoDS_Edge& e : wire.topology().edges)
            loose->Append(e);
        Handle(TopTools_HSequenceOfShape) wires;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(loose, tolerance, Standard_False, wires);
        // The count is tested first, so Value(1) is read only when there is exactly one wire. Two
        // separate closed loops fail here just as an open one does.
        if (wires->Length() != 1 || !BRep_Tool::IsClosed(TopoDS::Wire(wires->Value(1))))
            return failedOp(Code::failed, "trim: the curves do not make one closed loop");
        Handle(Geom_Surface) surface = BRep_Tool::Surface(faceAt(body, face));
        BRepBuilderAPI_MakeFace made(surface, TopoDS::Wire(wires->Value(1)), /*Inside=*/Standard_True);
        if (!made.IsDone())
            return failedOp(Code::failed, "trim: the kernel could not make the face");
        ShapeFix_Face fix(made.Face());
        // The edges need only lie on the surface within the tolerance, so the repair of the new
        // face works to that same precision.
        fix.SetPrecision(tolerance);
        fix.Perform();
        OpResult r;
        r.body = makeBody(fix.Face());
        return r;
    });
}

}  // namespace tvk
