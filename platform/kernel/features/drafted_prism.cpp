// The drafted prism of a face bounded by straight edges (see drafted_prism_occt.h).
//
// Tilting every side of a straight prism with the general face taper costs time
// that grows with the square of the number of sides (each drafted face is
// propagated over the whole solid). A profile of straight edges needs none of
// that: each side is a plane through its foot edge, each top corner is where
// two neighbouring sides meet the top plane, and the solid is assembled from
// those faces directly in time linear in the number of edges.
#include "platform/kernel/features/drafted_prism_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tvk {
namespace {

// One edge of a profile loop, in the loop's order: its start and its direction.
struct LoopEdge {
    TopoDS_Edge edge;  // oriented to run from `start` to the next edge's start
    TopoDS_Vertex start;
    gp_Pnt p;
    gp_Vec t;  // unit
};

struct Loop {
    std::vector<LoopEdge> edges;
    double area = 0;  // signed, about the profile's normal
};

// The face's loops of straight edges in their order; false when an edge is not
// a line or a loop does not close.
bool straightLoops(const TopoDS_Face& face, const gp_Dir& normal, std::vector<Loop>& loops) {
    for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
        Loop loop;
        for (BRepTools_WireExplorer ex(TopoDS::Wire(w.Current()), face); ex.More(); ex.Next()) {
            const TopoDS_Edge& edge = ex.Current();
            if (BRep_Tool::Degenerated(edge) || BRepAdaptor_Curve(edge).GetType() != GeomAbs_Line)
                return false;
            TopoDS_Vertex first, last;
            TopExp::Vertices(edge, first, last, Standard_True);
            if (first.IsNull() || last.IsNull())
                return false;
            const gp_Pnt a = BRep_Tool::Pnt(first), b = BRep_Tool::Pnt(last);
            const gp_Vec t(a, b);
            if (t.Magnitude() < 1e-9)
                return false;
            loop.edges.push_back({edge, first, a, t.Normalized()});
        }
        const std::size_t n = loop.edges.size();
        if (n < 2)
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            const LoopEdge& e = loop.edges[i];
            const LoopEdge& next = loop.edges[(i + 1) % n];
            TopoDS_Vertex first, last;
            TopExp::Vertices(e.edge, first, last, Standard_True);
            if (!last.IsSame(next.start))
                return false;
            loop.area +=
                gp_Vec(gp_Pnt(0, 0, 0), e.p).Crossed(gp_Vec(gp_Pnt(0, 0, 0), next.p)).Dot(gp_Vec(normal)) / 2;
        }
        loops.push_back(std::move(loop));
    }
    return !loops.empty();
}

// Where the two sides meeting at a loop's corner cross the plane offset by `d`
// outward: the corner moved by m with m . outPrev = m . outNext = d. False
// where the loop turns back on itself there.
bool cornerShift(const gp_Vec& outPrev, const gp_Vec& outNext, const gp_Vec& tNext, double d, gp_Vec& m) {
    const double c = outPrev.Dot(outNext);
    if (c > 1 - 1e-12) {
        m = outNext * d;  // the edges run straight on
        return true;
    }
    const double s = tNext.Dot(outPrev);
    if (std::abs(s) < 1e-9)
        return false;  // a corner of 180 degrees: the loop doubles back
    m = outNext * d + tNext * (d * (1 - c) / s);
    return true;
}

// The top corners of every loop for the outward offset d (at height `along`).
// False where an edge would shrink to nothing or turn over.
bool topCorners(const std::vector<Loop>& loops, const std::vector<std::vector<gp_Vec>>& outs,
                const gp_Vec& along, double d, std::vector<std::vector<gp_Pnt>>& corners) {
    corners.assign(loops.size(), {});
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::vector<LoopEdge>& edges = loops[l].edges;
        const std::size_t n = edges.size();
        std::vector<gp_Pnt>& q = corners[l];
        q.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            gp_Vec m;
            if (!cornerShift(outs[l][(i + n - 1) % n], outs[l][i], edges[i].t, d, m))
                return false;
            q[i] = edges[i].p.Translated(along + m);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double footLength = edges[i].p.Distance(edges[(i + 1) % n].p);
            const double topLength = gp_Vec(q[i], q[(i + 1) % n]).Dot(edges[i].t);
            if (topLength <= 1e-7 * (1 + footLength))
                return false;
        }
    }
    return true;
}

// Whether segments ab and cd cross or touch (in the plane's 2D coordinates).
bool segmentsMeet(const gp_XY& a, const gp_XY& b, const gp_XY& c, const gp_XY& d, double tol) {
    const auto side = [](const gp_XY& p, const gp_XY& q, const gp_XY& r) { return (q - p) ^ (r - p); };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    const double lab = (b - a).Modulus(), lcd = (d - c).Modulus();
    if (((d1 > tol * lcd && d2 < -tol * lcd) || (d1 < -tol * lcd && d2 > tol * lcd)) &&
        ((d3 > tol * lab && d4 < -tol * lab) || (d3 < -tol * lab && d4 > tol * lab)))
        return true;
    // Touching or overlapping: an end within tol of the other segment.
    const auto near = [tol](const gp_XY& p, const gp_XY& q, const gp_XY& r) {
        const gp_XY qr = r - q;
        const double len2 = qr.SquareModulus();
        double u = len2 > 0 ? (p - q) * qr / len2 : 0;
        u = std::clamp(u, 0.0, 1.0);
        return (p - (q + qr * u)).Modulus() <= tol;
    };
    return near(a, c, d) || near(b, c, d) || near(c, a, b) || near(d, a, b);
}

// Whether any two edges of the outlines cross, other than neighbours of one
// loop at their shared corner. The edges go into a grid of cells about as wide
// as an edge is long, so that only edges sharing a cell are compared.
bool outlinesFold(const std::vector<std::vector<gp_Pnt>>& corners, const gp_Pnt& origin,
                  const gp_Dir& normal) {
    const gp_Ax3 frame(origin, normal);
    const gp_Dir xd = frame.XDirection(), yd = frame.YDirection();
    struct Seg {
        gp_XY a, b;
        std::size_t loop, index, count;
    };
    std::vector<Seg> segs;
    double total = 0;
    for (std::size_t l = 0; l < corners.size(); ++l) {
        const std::size_t n = corners[l].size();
        for (std::size_t i = 0; i < n; ++i) {
            const gp_Vec a(origin, corners[l][i]), b(origin, corners[l][(i + 1) % n]);
            Seg s{gp_XY(a.Dot(gp_Vec(xd)), a.Dot(gp_Vec(yd))), gp_XY(b.Dot(gp_Vec(xd)), b.Dot(gp_Vec(yd))), l,
                  i, n};
            total += (s.b - s.a).Modulus();
            segs.push_back(s);
        }
    }
    if (segs.empty())
        return false;
    const double cell = std::max(total / static_cast<double>(segs.size()), 1e-9);
    const double tol = 1e-9 * (1 + cell);
    const auto key = [](int64_t x, int64_t y) { return (x << 32) ^ (y & 0xFFFFFFFF); };
    std::unordered_map<int64_t, std::vector<std::size_t>> grid;
    grid.reserve(segs.size() * 3);
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const Seg& s = segs[k];
        const auto x0 = static_cast<int64_t>(std::floor(std::min(s.a.X(), s.b.X()) / cell));
        const auto x1 = static_cast<int64_t>(std::floor(std::max(s.a.X(), s.b.X()) / cell));
        const auto y0 = static_cast<int64_t>(std::floor(std::min(s.a.Y(), s.b.Y()) / cell));
        const auto y1 = static_cast<int64_t>(std::floor(std::max(s.a.Y(), s.b.Y()) / cell));
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 4096)
            return true;  // an edge far longer than the rest: leave it to the general taper
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                grid[key(x, y)].push_back(k);
    }
    for (const auto& [cellKey, members] : grid) {
        for (std::size_t i = 0; i < members.size(); ++i)
            for (std::size_t j = i + 1; j < members.size(); ++j) {
                const Seg& s = segs[members[i]];
                const Seg& t = segs[members[j]];
                if (s.loop == t.loop) {
                    const std::size_t gap = (t.index + s.count - s.index) % s.count;
                    if (gap == 1 || gap == s.count - 1)
                        continue;  // neighbours meet at their corner
                }
                if (segmentsMeet(s.a, s.b, t.a, t.b, tol))
                    return true;
            }
    }
    return false;
}

}  // namespace

TopoDS_Shape draftedPrismOfLines(const TopoDS_Face& profile, const gp_Dir& normal, const gp_Vec& along,
                                 double draftRadians) {
    std::vector<Loop> loops;
    if (!straightLoops(profile, normal, loops))
        return {};
    // The outer loop (the largest) runs round the normal anticlockwise, holes
    // the other way, when the material lies on the left of every edge.
    const auto outer = std::max_element(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) {
        return std::abs(a.area) < std::abs(b.area);
    });
    const double materialLeft = outer->area > 0 ? 1.0 : -1.0;
    std::vector<std::vector<gp_Vec>> outs(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l)
        for (const LoopEdge& e : loops[l].edges)
            outs[l].push_back(e.t.Crossed(gp_Vec(normal)) * materialLeft);
    const double d = along.Magnitude() * std::tan(draftRadians);
    std::vector<std::vector<gp_Pnt>> top, half;
    if (!topCorners(loops, outs, along, d, top) || !topCorners(loops, outs, along / 2, d / 2, half))
        return {};
    const gp_Pnt origin = loops.front().edges.front().p;
    if (outlinesFold(top, origin.Translated(along), normal) ||
        outlinesFold(half, origin.Translated(along / 2), normal))
        return {};

    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    std::vector<TopoDS_Wire> rims(loops.size());
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const std::vector<LoopEdge>& edges = loops[l].edges;
        const std::size_t n = edges.size();
        std::vector<TopoDS_Vertex> corner(n);
        std::vector<TopoDS_Edge> rise(n), rim(n);
        for (std::size_t i = 0; i < n; ++i)
            corner[i] = BRepBuilderAPI_MakeVertex(top[l][i]).Vertex();
        for (std::size_t i = 0; i < n; ++i) {
            BRepBuilderAPI_MakeEdge up(edges[i].start, corner[i]);
            BRepBuilderAPI_MakeEdge across(corner[i], corner[(i + 1) % n]);
            if (!up.IsDone() || !across.IsDone())
                return {};
            rise[i] = up.Edge();
            rim[i] = across.Edge();
        }
        BRepBuilderAPI_MakeWire rimWire;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            // Foot, up the next corner, back along the top, down this corner: swept
            // along the profile's normal, the loop runs round the side's outward
            // normal, as the foot edge runs round the profile's.
            BRepBuilderAPI_MakeWire sideWire;
            sideWire.Add(edges[i].edge);
            sideWire.Add(rise[j]);
            sideWire.Add(TopoDS::Edge(rim[i].Reversed()));
            sideWire.Add(TopoDS::Edge(rise[i].Reversed()));
            if (!sideWire.IsDone())
                return {};
            const gp_Vec sideNormal = gp_Vec(edges[i].p, edges[j].p).Crossed(gp_Vec(edges[i].p, top[l][i]));
            if (sideNormal.Magnitude() < 1e-14)
                return {};
            BRepBuilderAPI_MakeFace side(gp_Pln(edges[i].p, gp_Dir(sideNormal)), sideWire.Wire(),
                                         Standard_False);
            if (!side.IsDone())
                return {};
            builder.Add(shell, side.Face());
            rimWire.Add(rim[i]);
        }
        if (!rimWire.IsDone())
            return {};
        rims[l] = rimWire.Wire();
    }
    // The top in the profile's plane moved up, its loops in the profile's order.
    const std::size_t outerIndex = static_cast<std::size_t>(outer - loops.begin());
    BRepBuilderAPI_MakeFace cap(gp_Pln(top[outerIndex][0], normal), rims[outerIndex], Standard_False);
    for (std::size_t l = 0; l < loops.size(); ++l)
        if (l != outerIndex && cap.IsDone())
            cap.Add(rims[l]);
    if (!cap.IsDone())
        return {};
    builder.Add(shell, cap.Face());
    // The profile itself is the foot, facing away from the sweep.
    builder.Add(shell, profile.Reversed());
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    if (!BRepCheck_Analyzer(solid).IsValid())
        return {};
    return solid;
}

}  // namespace tvk
