// Bodies built from facets (see facet_body.h).
#include "platform/kernel/mesh/facet_body.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <ElSLib.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/kernel/bodies/history_occt.h"
#include "platform/kernel/bodies/ops_occt.h"

namespace tvk {
namespace {

// The tolerance of the vertices, edges and faces made here (OpenCASCADE's confusion
// distance): the corners are exact.
constexpr double kTolerance = 1e-7;

// True when the corners coincide or lie on a line within the linear tolerance: the
// triangle's height over its longest side is no more than the tolerance.
bool degenerate(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c) {
    const double tol = sessionTolerances().linear;
    const gp_Vec ab(a, b), ac(a, c), bc(b, c);
    const double longest = std::max({ab.Magnitude(), ac.Magnitude(), bc.Magnitude()});
    // Also keeps the division below from dividing by zero when all three corners coincide.
    if (longest <= tol)
        return true;
    // The cross product's length is twice the area, so dividing by the longest side gives the
    // height over it. For (0,0,0), (4,0,0), (0,3,0) that is 12 / 5 = 2.4.
    return ab.Crossed(ac).Magnitude() / longest <= tol;
}

// The plane through p0 whose normal follows the right-hand rule over p0, p1, p2, with its
// x axis along p0 -> p1.
Handle(Geom_Plane) facetPlane(const gp_Pnt& p0, const gp_Pnt& p1, const gp_Pnt& p2) {
    // The corners must have passed degenerate() first, because a zero vector cannot be normalised
    // and a zero normal makes no direction. Both sides are normalised before the cross product, so
    // the normal's length depends on the angle alone and not on how small the facet is.
    const gp_Vec u = gp_Vec(p0, p1).Normalized();
    const gp_Vec n = u.Crossed(gp_Vec(p0, p2).Normalized());
    return new Geom_Plane(gp_Ax3(p0, gp_Dir(n), gp_Dir(u)));
}

// A straight edge from a to b, parametrised by length from a.
TopoDS_Edge straightEdge(BRep_Builder& builder, const TopoDS_Vertex& a, const TopoDS_Vertex& b,
                         const gp_Pnt& pa, const gp_Pnt& pb) {
    TopoDS_Edge edge;
    builder.MakeEdge(edge, new Geom_Line(pa, gp_Dir(gp_Vec(pa, pb))), kTolerance);
    // The FORWARD vertex marks the start of the edge and the REVERSED one its end; swapped, they
    // would contradict the range set below.
    builder.Add(edge, a.Oriented(TopAbs_FORWARD));
    builder.Add(edge, b.Oriented(TopAbs_REVERSED));
    // gp_Dir has unit length, so the line's parameter is a distance: from (0,0,0) to (3,4,0) the
    // range is 0 to 5.
    builder.Range(edge, 0.0, pa.Distance(pb));
    return edge;
}

// The edge's line in the plane's parameters, with the same parameter as in space (a
// plane's parameters measure length).
void addPlaneCurve(BRep_Builder& builder, const TopoDS_Edge& edge, const TopoDS_Face& face,
                   const gp_Pln& plane, const gp_Pnt& pa, const gp_Pnt& pb) {
    double ua = 0, va = 0, ub = 0, vb = 0;
    ElSLib::Parameters(plane, pa, ua, va);
    ElSLib::Parameters(plane, pb, ub, vb);
    const gp_Pnt2d a(ua, va);
    // Adds a curve for this face and keeps those of other faces, so a shared edge gets one call
    // per face. pa and pb must be given in the edge's own direction, not the wire's, or the two
    // curves would run against each other.
    builder.UpdateEdge(edge, new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, gp_Pnt2d(ub, vb)))), face, kTolerance);
}

// A planar face bounded by the closed polygon of the corners, in order.
OpResult polygonSheet(const std::vector<gp_Pnt>& corners, const char* what) {
    BRep_Builder builder;
    // The first three corners alone fix the plane. The callers must already have made sure that
    // they span one and that a fourth corner lies on it.
    const Handle(Geom_Plane) surface = facetPlane(corners[0], corners[1], corners[2]);
    const gp_Pln plane = surface->Pln();
    TopoDS_Face face;
    builder.MakeFace(face, surface, kTolerance);
    std::vector<TopoDS_Vertex> vertices(corners.size());
    // Each corner gets a single vertex that both neighbouring edges use; this is what joins the
    // wire.
    for (size_t i = 0; i < corners.size(); ++i)
        builder.MakeVertex(vertices[i], corners[i], kTolerance);
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (size_t i = 0; i < corners.size(); ++i) {
        // Wraps round to close the polygon: with four corners, the edge from corner 3 ends at
        // corner 0.
        const size_t j = (i + 1) % corners.size();
        const TopoDS_Edge edge = straightEdge(builder, vertices[i], vertices[j], corners[i], corners[j]);
        addPlaneCurve(builder, edge, face, plane, corners[i], corners[j]);
        // These flags only declare that the curve in space and the one in the plane agree; nothing
        // is computed. They hold because both lines start at the same corner and measure length.
        builder.SameRange(edge, true);
        builder.SameParameter(edge, true);
        builder.Add(wire, edge);
    }
    wire.Closed(true);
    builder.Add(face, wire);
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    builder.Add(shell, face);
    // The corner tests in the callers do not look at the order of the corners, so a polygon whose
    // sides cross is left for this check to refuse.
    if (!BRepCheck_Analyzer(shell).IsValid())
        return failedOp(Code::invalidResult, std::string(what) + ": the sheet is not valid");
    OpResult r;
    r.body = makeBody(shell);
    return r;
}

// Exact coordinates as a hash key (-0 and 0 are one value).
struct PointKey {
    double x, y, z;
    bool operator==(const PointKey&) const = default;
};
struct PointHash {
    size_t operator()(const PointKey& k) const {
        // 0.0 and -0.0 compare equal but differ in their bits. Equal keys must have equal hashes,
        // so both are hashed as 0.0.
        auto bits = [](double v) { return std::bit_cast<uint64_t>(v == 0.0 ? 0.0 : v); };
        uint64_t h = bits(k.x) * 0x9E3779B97F4A7C15ull;
        // The shifted copies of h make the result depend on which axis a value came from. A
        // collision costs only time, since the map still compares the coordinates.
        h ^= bits(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= bits(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h ^ (h >> 31));
    }
};

// One side shared by the triangles that use it.
struct Side {
    // Runs from the lower vertex number to the higher, whichever way the first triangle used it.
    TopoDS_Edge edge;
    int uses = 0;
    int forward = 0;  // uses running from the lower corner to the higher
    gp_Dir normal;    // the first triangle's normal
    // Set when any later triangle on this side has a normal parallel to the first one's.
    bool coplanar = false;
};

// Two triangles sharing a side lie on one plane when their normals agree (or are opposite)
// within this angle, looser than the face merge's own test: the shared side puts them
// through one line already.
bool sameNormal(const gp_Dir& a, const gp_Dir& b) {
    return a.IsParallel(b, 1e-7);
}

}  // namespace

OpResult makeTriangleSheet(const Point3& p0, const Point3& p1, const Point3& p2) {
    return guardedOp("triangle sheet", Fault::sheetMaking, [&]() -> OpResult {
        const gp_Pnt a = toPnt(p0), b = toPnt(p1), c = toPnt(p2);
        if (degenerate(a, b, c))
            return failedOp(Code::invalidArgument, "triangle sheet: the corners coincide or lie on a line");
        return polygonSheet({a, b, c}, "triangle sheet");
    });
}

OpResult makeQuadSheet(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3) {
    return guardedOp("quadrilateral sheet", Fault::sheetMaking, [&]() -> OpResult {
        const gp_Pnt a = toPnt(p0), b = toPnt(p1), c = toPnt(p2), d = toPnt(p3);
        // The quadrilateral is split along the diagonal from a to c and both halves must have an
        // area. This also makes a, b, c fit to define the plane below.
        if (degenerate(a, b, c) || degenerate(c, d, a))
            return failedOp(Code::invalidArgument, "quadrilateral sheet: a corner triangle is degenerate");
        const gp_Pln plane = facetPlane(a, b, c)->Pln();
        if (plane.Distance(d) > sessionTolerances().linear)
            return failedOp(Code::invalidArgument,
                            "quadrilateral sheet: the corners do not lie in one plane");
        return polygonSheet({a, b, c, d}, "quadrilateral sheet");
    });
}

// The two bodies are only put side by side in one compound: no faces are merged, no sides joined
// and no overlap resolved.
OpResult combineBodies(const Body& first, const Body& second) {
    return guardedOp("combine", Fault::sewing, [&]() -> OpResult {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const Body* b : {&first, &second}) {
            // A body without a shape adds nothing, but it stays in the inputs handed to the
            // history.
            if (!shapeOf(*b).IsNull())
                builder.Add(compound, shapeOf(*b));
        }
        auto topology = makeTopology(compound);
        // The callback returns a reference, so the empty list has to outlive the call. It is empty
        // for every shape because the inputs go into the compound unchanged and none is replaced
        // by another.
        static const TopTools_ListOfShape none;
        std::vector<const Body*> inputs{&first, &second};
        OpResult r;
        r.history = buildHistory(
            inputs, *topology, [](const TopoDS_Shape&) -> const TopTools_ListOfShape& { return none; },
            nullptr);
        // carryOver needs the finished history, and that in turn needs the topology of the
        // compound; the three steps cannot change places.
        r.body = carryOver(inputs, topology, r.history);
        return r;
    });
}

// Corners join only when their coordinates are exactly equal, and triangles only through two
// joined corners. No tolerance closes gaps here: points that differ in the last digit stay apart
// and leave free edges.
OpResult sewTriangles(std::span<const Point3> points, std::span<const std::array<int32_t, 3>> triangles,
                      SewStats* stats) {
    SewStats local;
    SewStats& s = stats != nullptr ? *stats : local;
    // Cleared first, so nothing remains from an earlier run. After a failure the counts tell how
    // far this run came.
    s = {};
    return guardedOp("sewing", Fault::sewing, [&]() -> OpResult {
        const int32_t pointCount = static_cast<int32_t>(points.size());
        BRep_Builder builder;

        // One vertex per distinct corner, made when a triangle first uses it.
        std::unordered_map<PointKey, int32_t, PointHash> corner;
        corner.reserve(points.size());
        // Remembers the vertex number of each input point, -1 until it is first used, so that a
        // point is hashed once however many triangles share it.
        std::vector<int32_t> canonical(points.size(), -1);
        std::vector<gp_Pnt> at;
        std::vector<TopoDS_Vertex> vertices;
        // Gives the vertex number of an input point. If points 0 and 5 both lie at (1,0,0), point
        // 0 makes vertex 0 and point 5 finds the same key and also gets 0. The index must already
        // be checked against the range.
        auto vertexOf = [&](int32_t index) {
            if (canonical[static_cast<size_t>(index)] >= 0)
                return canonical[static_cast<size_t>(index)];
            const Point3& p = points[static_cast<size_t>(index)];
            // The number offered is the next free place in `at`; if the key is already there,
            // emplace ignores it and returns the existing entry. `at` and `vertices` must grow
            // together, as one number indexes both.
            const auto [it, added] = corner.emplace(PointKey{p.x, p.y, p.z}, static_cast<int32_t>(at.size()));
            if (added) {
                at.push_back(toPnt(p));
                vertices.emplace_back();
                builder.MakeVertex(vertices.back(), at.back(), kTolerance);
            }
            canonical[static_cast<size_t>(index)] = it->second;
            return it->second;
        };

        std::unordered_map<uint64_t, Side> sides;
        // In a closed mesh each triangle has three sides and each side two triangles: the 12
        // triangles of a box share 18 sides.
        sides.reserve(triangles.size() * 3 / 2 + 1);
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (const std::array<int32_t, 3>& t : triangles) {
            // Comes before any corner is read. A bad index fails the whole call, unlike a
            // degenerate triangle, which is only counted and skipped.
            for (int32_t i : t) {
                if (i < 0 || i >= pointCount)
                    return failedOp(Code::invalidArgument, "sewing: a corner index is out of range");
            }
            const gp_Pnt p0 = toPnt(points[static_cast<size_t>(t[0])]);
            const gp_Pnt p1 = toPnt(points[static_cast<size_t>(t[1])]);
            const gp_Pnt p2 = toPnt(points[static_cast<size_t>(t[2])]);
            // Skipped before vertexOf, so a corner used only by such triangles makes no vertex. It
            // also ensures that the three vertex numbers below differ, so no side runs from a
            // vertex to itself.
            if (degenerate(p0, p1, p2)) {
                ++s.degenerate;
                continue;
            }
            const int32_t v[3] = {vertexOf(t[0]), vertexOf(t[1]), vertexOf(t[2])};
            const Handle(Geom_Plane) surface = facetPlane(p0, p1, p2);
            const gp_Pln plane = surface->Pln();
            const gp_Dir normal = plane.Axis().Direction();
            // Signed volume of the tetrahedron from the origin to this triangle; (1,0,0), (0,1,0),
            // (0,0,1) give 1/6. Over a closed mesh the parts outside cancel and the sum is the
            // enclosed volume, positive when the triangles wind outward.
            s.volume += p0.XYZ().Dot(p1.XYZ().Crossed(p2.XYZ())) / 6.0;
            TopoDS_Face face;
            builder.MakeFace(face, surface, kTolerance);
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            for (int k = 0; k < 3; ++k) {
                const int32_t from = v[k], to = v[(k + 1) % 3];
                const int32_t low = std::min(from, to), high = std::max(from, to);
                // Both directions of a side lead to one key, with the lower number in the upper 32
                // bits. The first lookup creates the entry with uses at 0, which the test below
                // relies on.
                Side& side = sides[(static_cast<uint64_t>(low) << 32) | static_cast<uint32_t>(high)];
                const gp_Pnt& pl = at[static_cast<size_t>(low)];
                const gp_Pnt& ph = at[static_cast<size_t>(high)];
                if (side.uses == 0) {
                    side.edge = straightEdge(builder, vertices[static_cast<size_t>(low)],
                                             vertices[static_cast<size_t>(high)], pl, ph);
                    builder.SameRange(side.edge, true);
                    builder.SameParameter(side.edge, true);
                    side.normal = normal;
                } else if (sameNormal(side.normal, normal)) {
                    side.coplanar = true;
                }
                // Takes the corners from low to high even when this triangle runs the other way,
                // because the curve must follow the shared edge; the direction of travel is given
                // by the reversal below.
                addPlaneCurve(builder, side.edge, face, plane, pl, ph);
                ++side.uses;
                // A triangle going from vertex 2 to 5 adds the edge as it is, and its neighbour
                // going from 5 to 2 adds it reversed. Two triangles wound alike thus leave uses at
                // 2 and forward at 1.
                const bool forward = from == low;
                side.forward += forward ? 1 : 0;
                builder.Add(wire, forward ? side.edge : TopoDS::Edge(side.edge.Reversed()));
            }
            wire.Closed(true);
            builder.Add(face, wire);
            builder.Add(shell, face);
            ++s.triangles;
        }
        if (s.triangles == 0)
            return failedOp(Code::invalidArgument, "sewing: no triangle has an area");
        s.vertices = static_cast<int>(at.size());
        s.edges = static_cast<int>(sides.size());
        // One use makes a free edge. More than two uses, or two in the same direction (forward 0
        // or 2), make a misused one: either the surface branches there or the neighbours wind
        // oppositely.
        for (const auto& [key, side] : sides) {
            s.coplanarSides += side.coplanar ? 1 : 0;
            if (side.uses == 1)
                ++s.freeEdges;
            else if (side.uses > 2 || side.forward != 1)
                ++s.misusedEdges;
        }
        OpResult r;
        // A solid needs every side used exactly twice, once each way; a tetrahedron's 4 triangles
        // do so on 6 sides. A single free or misused edge leaves the result an open shell, which
        // is still a success, and the stats tell why.
        if (s.freeEdges == 0 && s.misusedEdges == 0) {
            shell.Closed(true);
            TopoDS_Solid solid;
            builder.MakeSolid(solid);
            builder.Add(solid, shell);
            r.body = makeBody(solid);
        } else {
            r.body = makeBody(shell);
        }
        return r;
    });
}

}  // namespace tvk
