// Faceting of bodies and tessellation of edges (see faceting.h).
//
// A run works in three steps. (1) The curved faces other than cylinders are put into one compound,
// copied (topology only, geometry shared) and meshed together by BRepMesh with its parallel mode off:
// the copy keeps the body's own shape free of cached triangulations, so results never depend on earlier
// runs, and meshing those faces together gives their shared edges one discretisation. (2) Each planar
// face is triangulated in its plane, and each cylindrical face in its (v, u) parameter plane, from the
// polylines of its wires: an edge next to a BRepMesh face takes that face's edge nodes, any other edge
// is discretised here once per run, so neighbouring faces meet without cracks. Cylinders are not left
// to BRepMesh because its per-face Delaunay set-up dominates on bodies with many small holes (1,600
// drilled holes: about 1 s against 0.1 s). (3) A face the planar triangulator refuses (touching or
// self-crossing wires) is meshed by BRepMesh in a second batch. Faces are then handed to the sink in
// the body's face order.
#include "platform/kernel/mesh/faceting.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2d_Curve.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/mesh/mesh_refine.h"
#include "platform/kernel/mesh/planar_tri.h"

namespace tvk {

namespace {

constexpr double kDefaultNormalToleranceDeg = 20.0;
constexpr double kDefaultChordFraction = 1.0 / 200.0;
constexpr double kMinEdgeLength = 0.01;
// A face is refined for the edge-length limit up to this many triangles (or eight times its own count,
// when that is more), so that a tiny limit on a huge face cannot exhaust memory.
constexpr size_t kMaxRefinedTriangles = 1000000;
// An edge polyline holds at most this many points; a finer edge-length limit is widened to fit.
constexpr int kMaxEdgePoints = 100000;

double boxDiagonalOf(const TopoDS_Shape& shape) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, /*useTriangulation=*/false);
    if (box.IsVoid())
        return 1.0;
    const double d = std::sqrt(box.SquareExtent());
    return d > 0.0 ? d : 1.0;
}

// The polyline of an edge in its curve's parameter direction, with the curve parameter of every
// point, within chord and angle; long segments are split when an edge-length limit is set.
struct EdgePoints {
    std::vector<gp_Pnt> points;
    std::vector<double> params;  // empty when the points came without parameters
    // The spacing really used when the edge-length limit would have needed more than kMaxEdgePoints
    // points and was widened; 0 when the limit held as asked.
    double widenedSpacing = 0.0;
};

// The number of pieces a segment of length `d` is split into under `limit`, computed in floating
// point so that a huge ratio cannot overflow an integer.
double piecesFor(double d, double limit) {
    return d > limit ? std::ceil(d / limit) : 1.0;
}

// The chord-and-angle points of a curve and their parameters. A straight curve gives its two
// ends, as the deflection sampler gives them for a line whatever the chord and angle: only a
// curve that is not straight asks `bent` for the parameters (their chord height may cost a
// pass over the whole body).
struct CurveSamples {
    std::vector<gp_Pnt> points;
    std::vector<double> params;
    int NbPoints() const { return static_cast<int>(points.size()); }
    const gp_Pnt& Value(int i) const { return points[i - 1]; }
    double Parameter(int i) const { return params[i - 1]; }
};

template <typename Bent>
CurveSamples sampleCurve(const BRepAdaptor_Curve& curve, Bent&& bent) {
    CurveSamples out;
    if (curve.GetType() == GeomAbs_Line) {
        const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
        out.points = {curve.Value(t0), curve.Value(t1)};
        out.params = {t0, t1};
        return out;
    }
    const EffectiveFacetParams& p = bent();
    GCPnts_TangentialDeflection td(curve, p.angleRadians, p.chord, /*minPoints=*/2);
    const int n = td.NbPoints();
    out.points.reserve(n);
    out.params.reserve(n);
    for (int i = 1; i <= n; ++i) {
        out.points.push_back(td.Value(i));
        out.params.push_back(td.Parameter(i));
    }
    return out;
}

// `p` gives the edge-length limit; `bent()` the parameters for an edge that is not straight.
template <typename Bent>
EdgePoints discretiseEdge(const TopoDS_Edge& edge, const EffectiveFacetParams& p, Bent&& bent) {
    EdgePoints out;
    if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
        return out;
    BRepAdaptor_Curve curve(edge);
    const CurveSamples td = sampleCurve(curve, bent);
    const int n = td.NbPoints();
    // The edge-length limit splits every chord-and-angle segment into equal parameter steps. When
    // that would need more than kMaxEdgePoints points in all, the spacing is widened so the edge
    // keeps within the cap: a 0.01 limit on a very long edge must not exhaust memory.
    double limit = p.maxEdgeLength;
    if (limit > 0.0 && n >= 2) {
        std::vector<double> seg(n - 1);
        double total = 1.0, length = 0.0;
        for (int i = 2; i <= n; ++i) {
            seg[i - 2] = td.Value(i - 1).Distance(td.Value(i));
            total += piecesFor(seg[i - 2], limit);
            length += seg[i - 2];
        }
        if (total > static_cast<double>(kMaxEdgePoints)) {
            // Each segment rounds its piece count up by less than one, so spacing the whole length
            // over (cap - n - 1) pieces keeps the total within the cap. A chord-and-angle polyline
            // that alone reaches the cap is left unsplit.
            const int room = kMaxEdgePoints - n - 1;
            limit = room > 0 && length > 0.0 ? length / room : 0.0;
            out.widenedSpacing = limit > 0.0 ? limit : length;
        }
        if (limit > 0.0) {
            size_t count = 1;
            for (double d : seg)
                count += static_cast<size_t>(piecesFor(d, limit));
            out.points.reserve(count);
            out.params.reserve(count);
        }
    } else {
        out.points.reserve(n);
        out.params.reserve(n);
    }
    for (int i = 1; i <= n; ++i) {
        if (i > 1 && limit > 0.0) {
            const double t0 = td.Parameter(i - 1);
            const double t1 = td.Parameter(i);
            const int pieces = static_cast<int>(piecesFor(td.Value(i - 1).Distance(td.Value(i)), limit));
            for (int k = 1; k < pieces; ++k) {
                const double t = t0 + (t1 - t0) * k / pieces;
                out.points.push_back(curve.Value(t));
                out.params.push_back(t);
            }
        }
        out.points.push_back(td.Value(i));
        out.params.push_back(td.Parameter(i));
    }
    // The ends are the vertices' own points: every edge at a vertex, and both ends of a closed
    // edge, then meet at the very same point. The curve's values there differ in the last bits
    // (a circle at 0 and at 2 pi, a seam line's origin), and a mesh whose faces meet at points
    // that differ by 1e-16 is open along every seam once written out.
    if (!out.points.empty()) {
        TopoDS_Vertex first, last;
        TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
        if (!first.IsNull())
            out.points.front() = BRep_Tool::Pnt(first);
        if (!last.IsNull())
            out.points.back() = BRep_Tool::Pnt(last);
    }
    return out;
}

EdgePoints discretiseEdge(const TopoDS_Edge& edge, const EffectiveFacetParams& p) {
    return discretiseEdge(edge, p, [&]() -> const EffectiveFacetParams& { return p; });
}

// A number in the C locale, for messages.
std::string formatNumber(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// Notes on a successful outcome how many edges had their spacing widened to the point cap.
Outcome withWidenedNote(Outcome out, int widenedEdges) {
    if (out.ok() && widenedEdges > 0) {
        out.message = std::to_string(widenedEdges) + (widenedEdges == 1 ? " edge" : " edges") +
                      " would need more than " + std::to_string(kMaxEdgePoints) +
                      " points at the edge-length limit; their spacing was widened";
    }
    return out;
}

// The polyline of an edge from its start to its end vertex. Answers the widened spacing when the
// edge-length limit had to give way to the point cap, else 0.
double edgePolyline(const TopoDS_Edge& edge, const EffectiveFacetParams& p, std::vector<Point3>& out) {
    EdgePoints ep = discretiseEdge(edge, p);
    std::vector<gp_Pnt>& pts = ep.points;
    if (edge.Orientation() == TopAbs_REVERSED)
        std::reverse(pts.begin(), pts.end());
    out.clear();
    out.reserve(pts.size());
    for (const gp_Pnt& q : pts)
        out.push_back(toPoint3(q.XYZ()));
    return ep.widenedSpacing;
}

// The edges of a wire in the order BRepTools_WireExplorer walks them, for the common wire of a
// planar face that is one simple closed chain: every edge forward or reversed and not degenerate,
// the end of each the start of exactly one edge, all of them in one loop. The explorer starts such
// a wire at its first edge, as this walk does; it builds maps of the wire's vertices for every
// wire, which dominates the faceting of plain polygonal faces. False for any other wire (the
// explorer walks it then).
bool simpleChainOrder(const TopoDS_Wire& wire, std::vector<TopoDS_Edge>& out) {
    out.clear();
    std::vector<TopoDS_Vertex> first, last;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE)
            return false;
        const TopoDS_Edge& e = TopoDS::Edge(it.Value());
        if ((e.Orientation() != TopAbs_FORWARD && e.Orientation() != TopAbs_REVERSED) ||
            BRep_Tool::Degenerated(e))
            return false;
        TopoDS_Vertex a, b;
        TopExp::Vertices(e, a, b, /*CumOri=*/true);
        if (a.IsNull() || b.IsNull())
            return false;
        out.push_back(e);
        first.push_back(a);
        last.push_back(b);
    }
    const size_t n = out.size();
    if (n == 0)
        return false;
    // The edges by the shape of their start vertex, to find each one's successor.
    std::vector<std::pair<const void*, size_t>> starts(n);
    for (size_t i = 0; i < n; ++i)
        starts[i] = {first[i].TShape().get(), i};
    std::sort(starts.begin(), starts.end());
    auto successor = [&](size_t i) -> size_t {
        const void* key = last[i].TShape().get();
        auto at = std::lower_bound(starts.begin(), starts.end(), std::make_pair(key, size_t(0)));
        size_t found = n;
        for (; at != starts.end() && at->first == key; ++at) {
            if (!first[at->second].IsSame(last[i]))
                continue;
            if (found != n)
                return n;  // two edges start there
            found = at->second;
        }
        return found;
    };
    std::vector<TopoDS_Edge> ordered;
    ordered.reserve(n);
    std::vector<char> taken(n, 0);
    size_t at = 0;
    for (size_t k = 0; k < n; ++k) {
        if (taken[at])
            return false;
        taken[at] = 1;
        ordered.push_back(out[at]);
        at = successor(at);
        if (at == n)
            return false;
    }
    if (at != 0)
        return false;
    out.swap(ordered);
    return true;
}

// Facets of one face, in world coordinates, before they are handed out.
struct FaceMesh {
    bool done = false;
    std::vector<Point3> points;
    std::vector<Point3> normals;
    std::vector<int32_t> triangles;
};

// Turns every triangle over (reverses its winding).
void turnOver(std::vector<int32_t>& triangles) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        std::swap(triangles[t], triangles[t + 2]);
}

// Makes the winding of a face agree with its normals: the test triangle (the first well-shaped one,
// else the middle one) is compared with the mean of its corner normals, and on disagreement every
// triangle is turned over. Guards against a mesher whose winding follows another convention.
void agreeWindingWithNormals(FaceMesh& m) {
    const size_t nt = m.triangles.size() / 3;
    if (nt == 0)
        return;
    auto corner = [&](size_t t, int k) {
        return gp_XYZ(m.points[m.triangles[3 * t + k]].x, m.points[m.triangles[3 * t + k]].y,
                      m.points[m.triangles[3 * t + k]].z);
    };
    size_t test = nt / 2;
    for (size_t t = 0; t < nt; ++t) {
        const gp_XYZ e1 = corner(t, 1) - corner(t, 0), e2 = corner(t, 2) - corner(t, 0);
        const gp_XYZ c = e1.Crossed(e2);
        if (c.Modulus() > 1e-6 * e1.Modulus() * e2.Modulus()) {
            test = t;
            break;
        }
    }
    const gp_XYZ facetNormal = (corner(test, 1) - corner(test, 0)).Crossed(corner(test, 2) - corner(test, 0));
    gp_XYZ mean(0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        const Point3& n = m.normals[m.triangles[3 * test + k]];
        mean += gp_XYZ(n.x, n.y, n.z);
    }
    if (facetNormal.Dot(mean) < 0.0)
        turnOver(m.triangles);
}

// Reads the triangulation BRepMesh left on a (copied) face; `orig` gives the orientation and surface.
// A spline face: any surface other than the elementary ones.
bool isSplineSurface(GeomAbs_SurfaceType type) {
    switch (type) {
        case GeomAbs_Plane:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
        case GeomAbs_Sphere:
        case GeomAbs_Torus:
            return false;
        default:
            return true;
    }
}

// `maxEdge` > 0 bisects the face's inner edges longer than it (in the face's parameter plane, so the
// new points lie on the surface) before the normals are taken. With `nodes`, the points and their
// surface parameters are kept there when the mesher gave parameters.
bool readTriangulation(const TopoDS_Face& meshed, const TopoDS_Face& orig, FaceMesh& m, double maxEdge = 0.0,
                       std::shared_ptr<Body::Topology::FaceNodes>* nodes = nullptr) {
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(meshed, loc);
    if (tri.IsNull() || tri->NbTriangles() == 0)
        return false;
    const gp_Trsf trsf = loc.Transformation();
    const bool reversed = orig.Orientation() == TopAbs_REVERSED;
    const int nn = tri->NbNodes();
    m.points.resize(nn);
    for (int i = 1; i <= nn; ++i)
        m.points[i - 1] = toPoint3(tri->Node(i).Transformed(trsf).XYZ());
    const int nt = tri->NbTriangles();
    m.triangles.resize(3 * static_cast<size_t>(nt));
    for (int t = 1; t <= nt; ++t) {
        int a, b, c;
        tri->Triangle(t).Get(a, b, c);
        if (reversed)
            std::swap(a, c);
        m.triangles[3 * (t - 1)] = a - 1;
        m.triangles[3 * (t - 1) + 1] = b - 1;
        m.triangles[3 * (t - 1) + 2] = c - 1;
    }
    std::vector<Point2> uvs;
    if (tri->HasUVNodes()) {
        uvs.resize(nn);
        for (int i = 1; i <= nn; ++i)
            uvs[i - 1] = {tri->UVNode(i).X(), tri->UVNode(i).Y()};
    }
    if (maxEdge > 0.0 && !uvs.empty()) {
        BRepAdaptor_Surface surf(orig, /*restriction=*/false);
        RefineMesh rm;
        rm.param = std::move(uvs);
        rm.points = std::move(m.points);
        rm.triangles = std::move(m.triangles);
        const size_t cap = std::max<size_t>(8 * rm.triangles.size() / 3, kMaxRefinedTriangles);
        refineLongEdges(
            rm, maxEdge, [&](const Point2& q) { return toPoint3(surf.Value(q.x, q.y).XYZ()); }, cap);
        uvs = std::move(rm.param);
        m.points = std::move(rm.points);
        m.triangles = std::move(rm.triangles);
    }
    const int np = static_cast<int>(m.points.size());
    m.normals.assign(np, Point3{});
    const size_t ntri = m.triangles.size() / 3;
    // Normals from the surface where it has one; where it does not (a pole, an apex) the mean of the
    // triangles around the point.
    std::vector<char> needMean(np, 1);
    if (!uvs.empty()) {
        BRepAdaptor_Surface surf(orig, /*restriction=*/false);
        for (int i = 1; i <= np; ++i) {
            const gp_Pnt2d uv(uvs[i - 1].x, uvs[i - 1].y);
            gp_Pnt p;
            gp_Vec du, dv;
            surf.D1(uv.X(), uv.Y(), p, du, dv);
            gp_Vec n = du.Crossed(dv);
            const double len = n.Magnitude();
            if (len <= 1e-12 * std::max(1.0, du.Magnitude() * dv.Magnitude()))
                continue;
            n /= len;
            if (reversed)
                n.Reverse();
            m.normals[i - 1] = {n.X(), n.Y(), n.Z()};
            needMean[i - 1] = 0;
        }
    }
    if (std::find(needMean.begin(), needMean.end(), 1) != needMean.end()) {
        std::vector<gp_XYZ> acc(np, gp_XYZ(0, 0, 0));
        for (size_t t = 0; t < ntri; ++t) {
            const int* v = &m.triangles[3 * t];
            auto P = [&](int k) { return gp_XYZ(m.points[v[k]].x, m.points[v[k]].y, m.points[v[k]].z); };
            const gp_XYZ c = (P(1) - P(0)).Crossed(P(2) - P(0));
            for (int k = 0; k < 3; ++k)
                acc[v[k]] += c;
        }
        for (int i = 0; i < np; ++i) {
            if (!needMean[i])
                continue;
            const double len = acc[i].Modulus();
            if (len > 0.0)
                m.normals[i] = toPoint3(acc[i] / len);
        }
    }
    agreeWindingWithNormals(m);
    m.done = true;
    if (nodes != nullptr && uvs.size() == m.points.size()) {
        auto kept = std::make_shared<Body::Topology::FaceNodes>();
        kept->points = m.points;
        kept->params.reserve(uvs.size());
        for (const Point2& uv : uvs)
            kept->params.emplace_back(uv.x, uv.y);
        *nodes = std::move(kept);
    }
    return true;
}

// BRepMesh over a private copy of some faces of the body.
class BatchMesher {
  public:
    BatchMesher(const std::vector<TopoDS_Face>& faces, const EffectiveFacetParams& p) {
        if (faces.empty())
            return;
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const TopoDS_Face& f : faces)
            builder.Add(compound, f);
        copier_.Perform(compound, /*copyGeom=*/false, /*copyMesh=*/false);
        IMeshTools_Parameters mp;
        mp.Deflection = p.chord;
        mp.Angle = p.angleRadians;
        mp.Relative = false;
        mp.InParallel = false;
        BRepMesh_IncrementalMesh mesher(copier_.Shape(), mp);
        done_ = mesher.IsDone();
    }
    bool done() const { return done_; }
    TopoDS_Shape copyOf(const TopoDS_Shape& s) const { return copier_.ModifiedShape(s); }

  private:
    BRepBuilderAPI_Copy copier_;
    bool done_ = false;
};

// How a face is faceted.
enum class FaceWay : uint8_t {
    planar,    // in its plane, by the planar triangulator
    cylinder,  // in its (v, u) parameter plane, by the planar triangulator: the surface is straight along
               // v, so strips between the boundary points are exact across v and as fine as the
               // boundary along u
    batch,     // by BRepMesh
};

class FacetRun {
  public:
    FacetRun(const Body& body, const FacetParams& params, FacetSink& sink, FacetStats* stats)
        : body_(body), topo_(body.topology()), sink_(sink), stats_(stats), params_(params) {
        // The edge-length limits do not depend on the body's size; the chord height does, and
        // is worked out only when a curved edge or face needs it (see full()).
        eff_ = effectiveFacetParams(params, 1.0);
    }

    Outcome run() {
        const int nf = static_cast<int>(topo_.faces.size());
        if (nf == 0)
            return Outcome::failure(Code::invalidArgument, "the body has no faces to facet");
        meshes_.resize(nf);
        way_.assign(nf, FaceWay::batch);
        std::vector<TopoDS_Face> curved;
        for (int f = 0; f < nf; ++f) {
            BRepAdaptor_Surface s(topo_.faces[f], /*restriction=*/false);
            if (s.GetType() == GeomAbs_Plane) {
                way_[f] = FaceWay::planar;
            } else if (s.GetType() == GeomAbs_Cylinder) {
                way_[f] = FaceWay::cylinder;
            } else {
                curved.push_back(topo_.faces[f]);
            }
        }
        curvedMesher_.emplace(curved, curved.empty() ? eff_ : full());
        if (!curved.empty() && !curvedMesher_->done()) {
            return Outcome::failure(Code::failed, "the curved faces could not be faceted");
        }
        edgeCache_.resize(topo_.allEdges().Extent());
        std::vector<TopoDS_Face> fallback;
        std::vector<int> fallbackIndex;
        for (int f = 0; f < nf; ++f) {
            if (interruptRequested())
                return Outcome::failure(Code::interrupted, "faceting interrupted");
            const TopoDS_Face& face = topo_.faces[f];
            bool ok = true;
            try {
                switch (way_[f]) {
                    case FaceWay::planar:
                        ok = facetPlanar(face, meshes_[f]);
                        if (ok && stats_)
                            ++stats_->planarFaces;
                        break;
                    case FaceWay::cylinder:
                        ok = facetCylinder(face, meshes_[f]);
                        break;
                    case FaceWay::batch: {
                        std::shared_ptr<Body::Topology::FaceNodes> nodes;
                        readTriangulation(TopoDS::Face(curvedMesher_->copyOf(face)), face, meshes_[f],
                                          splineLimit(face), &nodes);
                        topo_.keepFaceNodes(f, std::move(nodes));
                        break;
                    }
                }
            } catch (const Standard_Failure&) {
                // A face whose geometry defeats our own path still gets the general mesher's facets.
                if (way_[f] == FaceWay::batch)
                    throw;
                ok = false;
            }
            if (!ok) {
                meshes_[f] = {};
                fallback.push_back(face);
                fallbackIndex.push_back(f);
            }
        }
        if (!fallback.empty()) {
            BatchMesher second(fallback, full());
            if (!second.done())
                return Outcome::failure(Code::failed, "a face could not be faceted");
            for (size_t i = 0; i < fallback.size(); ++i) {
                std::shared_ptr<Body::Topology::FaceNodes> nodes;
                readTriangulation(TopoDS::Face(second.copyOf(fallback[i])), fallback[i],
                                  meshes_[fallbackIndex[i]], splineLimit(fallback[i]), &nodes);
                topo_.keepFaceNodes(fallbackIndex[i], std::move(nodes));
            }
            if (stats_)
                stats_->fallbackFaces += static_cast<int>(fallback.size());
        }
        for (int f = 0; f < nf; ++f) {
            FaceMesh& m = meshes_[f];
            if (!m.done || m.triangles.empty())
                continue;
            FacetFace out;
            out.faceId = body_.faceId(f);
            out.position = f;
            out.points = m.points;
            out.normals = m.normals;
            out.triangles = m.triangles;
            if (!sink_.addFace(out)) {
                return Outcome::failure(Code::interrupted, "faceting stopped by its receiver");
            }
            if (stats_) {
                ++stats_->faces;
                stats_->points += static_cast<int>(m.points.size());
                stats_->triangles += static_cast<int>(m.triangles.size() / 3);
            }
            m = {};  // handed out: free it early on large bodies
        }
        return withWidenedNote(Outcome::success(), widenedEdges_);
    }

  private:
    // The parameters with the chord height of the body's size, worked out on first use.
    const EffectiveFacetParams& full() {
        if (!sized_) {
            eff_ = effectiveFacetParams(params_, boxDiagonalOf(topo_.shape));
            sized_ = true;
        }
        return eff_;
    }

    // The edge-length limit of a face meshed by BRepMesh: the spline faces' own limit on a spline face.
    double splineLimit(const TopoDS_Face& face) const {
        if (eff_.splineMaxEdgeLength <= 0.0)
            return 0.0;
        return isSplineSurface(BRepAdaptor_Surface(face, /*restriction=*/false).GetType())
                   ? eff_.splineMaxEdgeLength
                   : 0.0;
    }

    // The points of an edge in its parameter direction: from the BRepMesh face next to it when there is
    // one (so both faces share the nodes), otherwise discretised here. Cached per run, so every face
    // along the edge gets the very same points.
    const EdgePoints& edgePoints(const TopoDS_Edge& edge) {
        const int idx = topo_.allEdges().FindIndex(edge);
        if (idx <= 0) {
            scratch_ = discretiseEdge(edge, eff_, [this]() -> const EffectiveFacetParams& { return full(); });
            return scratch_;
        }
        std::optional<EdgePoints>& slot = edgeCache_[idx - 1];
        if (slot)
            return *slot;
        EdgePoints pts;
        const int pos = topo_.edgePosition()[idx - 1];
        if (pos >= 0) {
            for (int f : topo_.adjacency->edgeFaces[pos]) {
                if (way_[f] != FaceWay::batch)
                    continue;
                pts = nodesOnMeshedFace(edge, topo_.faces[f]);
                if (!pts.points.empty())
                    break;
            }
        }
        if (pts.points.empty()) {
            pts = discretiseEdge(edge, eff_, [this]() -> const EffectiveFacetParams& { return full(); });
            if (pts.widenedSpacing > 0.0)
                ++widenedEdges_;
        }
        slot = std::move(pts);
        return *slot;
    }

    EdgePoints nodesOnMeshedFace(const TopoDS_Edge& edge, const TopoDS_Face& face) const {
        EdgePoints out;
        const TopoDS_Face copyFace = TopoDS::Face(curvedMesher_->copyOf(face));
        const TopoDS_Edge copyEdge = TopoDS::Edge(curvedMesher_->copyOf(edge));
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(copyFace, loc);
        if (tri.IsNull())
            return out;
        const Handle(Poly_PolygonOnTriangulation) poly =
            BRep_Tool::PolygonOnTriangulation(copyEdge, tri, loc);
        if (poly.IsNull() || poly->NbNodes() < 2)
            return out;
        const gp_Trsf trsf = loc.Transformation();
        const int n = poly->NbNodes();
        for (int i = 1; i <= n; ++i)
            out.points.push_back(tri->Node(poly->Node(i)).Transformed(trsf));
        // Put the nodes in the edge's parameter direction, as discretiseEdge gives them.
        bool reverse = false;
        if (poly->HasParameters()) {
            for (int i = 1; i <= n; ++i)
                out.params.push_back(poly->Parameter(i));
            reverse = poly->Parameter(1) > poly->Parameter(n);
        } else {
            TopoDS_Vertex first, last;
            TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), first, last);
            if (!first.IsNull()) {
                const gp_Pnt start = BRep_Tool::Pnt(first);
                reverse = start.SquareDistance(out.points.back()) < start.SquareDistance(out.points.front());
            }
        }
        if (reverse) {
            std::reverse(out.points.begin(), out.points.end());
            std::reverse(out.params.begin(), out.params.end());
        }
        return out;
    }

    // Walks the wires of a face and hands every boundary point but each edge's last to `add` (the next
    // edge starts there), with its edge and parameter.
    // `planar`: the face is planar, whose simple wires are walked without the wire explorer's maps.
    template <typename Add>
    bool walkWires(const TopoDS_Face& face, std::vector<Ring2>& rings, std::vector<Point3>& points, Add add,
                   bool planar = false) {
        std::vector<TopoDS_Wire> wires;
        for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next())
            wires.push_back(TopoDS::Wire(ex.Current()));
        rings.clear();
        rings.reserve(wires.size());
        points.clear();
        std::vector<TopoDS_Edge> order;
        for (const TopoDS_Wire& wire : wires) {
            if (!planar || !simpleChainOrder(wire, order)) {
                order.clear();
                for (BRepTools_WireExplorer we(wire, face); we.More(); we.Next())
                    order.push_back(we.Current());
            }
            Ring2 ring;
            int edges = 0;
            for (const TopoDS_Edge& e : order) {
                if (BRep_Tool::Degenerated(e))
                    continue;
                const EdgePoints& pts = edgePoints(e);
                const size_t n = pts.points.size();
                if (n < 2)
                    return false;
                ++edges;
                const bool backwards = e.Orientation() == TopAbs_REVERSED;
                for (size_t k = 0; k + 1 < n; ++k) {
                    const size_t i = backwards ? n - 1 - k : k;
                    Point2 q;
                    if (!add(e, pts, i, q))
                        return false;
                    ring.push_back(q);
                    points.push_back(toPoint3(pts.points[i].XYZ()));
                }
            }
            if (edges == 0)
                return false;
            rings.push_back(std::move(ring));
        }
        return true;
    }

    // Applies the edge-length limit to a face triangulated in a parameter plane; `param` (when given)
    // receives every point's parameter position, the added ones included.
    void refine(const std::vector<Ring2>& rings, FaceMesh& m, std::vector<Point2>* param,
                const ParamToSpace& toSpace) {
        RefineMesh rm;
        for (const Ring2& r : rings)
            rm.param.insert(rm.param.end(), r.begin(), r.end());
        if (eff_.maxEdgeLength > 0.0) {
            rm.points = std::move(m.points);
            rm.triangles = std::move(m.triangles);
            const size_t cap = std::max<size_t>(8 * rm.triangles.size() / 3, kMaxRefinedTriangles);
            refineLongEdges(rm, eff_.maxEdgeLength, toSpace, cap);
            m.points = std::move(rm.points);
            m.triangles = std::move(rm.triangles);
        }
        if (param)
            *param = std::move(rm.param);
    }

    // Triangulates a face's walked boundary in its parameter plane, outer ring first.
    static bool triangulateRings(std::vector<Ring2>& rings, FaceMesh& m) {
        if (rings.empty())
            return false;
        putOuterFirst(rings, m.points);
        PlanarTriangulation tri = triangulatePlanarRegion(rings);
        if (!tri.ok)
            return false;
        m.triangles = std::move(tri.triangles);
        return true;
    }

    // The outer boundary is the ring enclosing the largest area in the parameter plane (the order of
    // the wires in a face says nothing); moves it, and its points, to the front.
    static void putOuterFirst(std::vector<Ring2>& rings, std::vector<Point3>& points) {
        size_t outer = 0;
        for (size_t r = 1; r < rings.size(); ++r) {
            if (std::fabs(ringSignedArea(rings[r])) > std::fabs(ringSignedArea(rings[outer])))
                outer = r;
        }
        if (outer == 0)
            return;
        std::vector<size_t> start(rings.size() + 1, 0);
        for (size_t r = 0; r < rings.size(); ++r)
            start[r + 1] = start[r] + rings[r].size();
        std::vector<Point3> moved;
        moved.reserve(points.size());
        std::vector<Ring2> reordered;
        reordered.reserve(rings.size());
        for (size_t k = 0; k <= rings.size(); ++k) {
            const size_t r = k == 0 ? outer : k - 1;
            if (k > 0 && r == outer)
                continue;
            moved.insert(moved.end(), points.begin() + start[r], points.begin() + start[r + 1]);
            reordered.push_back(std::move(rings[r]));
        }
        points.swap(moved);
        rings.swap(reordered);
    }

    bool facetPlanar(const TopoDS_Face& face, FaceMesh& m) {
        const BRepAdaptor_Surface surf(face, /*restriction=*/false);
        const gp_Ax3 frame = surf.Plane().Position();
        const gp_XYZ origin = frame.Location().XYZ();
        const gp_XYZ xdir = frame.XDirection().XYZ();
        const gp_XYZ ydir = frame.YDirection().XYZ();
        gp_XYZ normal = xdir.Crossed(ydir);
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        if (reversed)
            normal.Reverse();

        std::vector<Ring2> rings;
        const bool walked = walkWires(
            face, rings, m.points,
            [&](const TopoDS_Edge&, const EdgePoints& pts, size_t i, Point2& q) {
                const gp_XYZ d = pts.points[i].XYZ() - origin;
                q = {d.Dot(xdir), d.Dot(ydir)};
                return true;
            },
            /*planar=*/true);
        if (!walked || !triangulateRings(rings, m))
            return false;
        refine(rings, m, nullptr,
               [&](const Point2& q) { return toPoint3(origin + q.x * xdir + q.y * ydir); });
        // The triangles turn counter-clockwise about x cross y; a reversed face faces the other way.
        if (reversed)
            turnOver(m.triangles);
        m.normals.assign(m.points.size(), toPoint3(normal));
        m.done = true;
        return true;
    }

    bool facetCylinder(const TopoDS_Face& face, FaceMesh& m) {
        std::vector<Ring2> rings;
        // The boundary in (v, u): the sweep then runs along u and zips the boundary points of both
        // sides of the face into thin strips across v.
        const bool walked = walkWires(
            face, rings, m.points, [&](const TopoDS_Edge& e, const EdgePoints& pts, size_t i, Point2& q) {
                if (pts.params.size() != pts.points.size())
                    return false;
                double f, l;
                const Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, face, f, l);
                if (pc.IsNull())
                    return false;
                const gp_Pnt2d uv = pc->Value(pts.params[i]);
                q = {uv.Y(), uv.X()};
                return true;
            });
        if (!walked || !triangulateRings(rings, m))
            return false;
        BRepAdaptor_Surface surf(face, /*restriction=*/false);
        std::vector<Point2> param;
        refine(rings, m, &param, [&](const Point2& q) { return toPoint3(surf.Value(q.y, q.x).XYZ()); });
        // Counter-clockwise in (v, u) is clockwise in (u, v), so against du x dv: turn the triangles over
        // unless the face is reversed.
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        if (!reversed)
            turnOver(m.triangles);
        m.normals.resize(m.points.size());
        for (size_t k = 0; k < param.size(); ++k) {
            gp_Pnt p;
            gp_Vec du, dv;
            surf.D1(param[k].y, param[k].x, p, du, dv);
            gp_Vec n = du.Crossed(dv);
            if (n.Magnitude() <= 1e-14)
                return false;
            n.Normalize();
            if (reversed)
                n.Reverse();
            m.normals[k] = {n.X(), n.Y(), n.Z()};
        }
        m.done = true;
        return true;
    }

    const Body& body_;
    const Body::Topology& topo_;
    FacetSink& sink_;
    FacetStats* stats_;
    FacetParams params_;
    EffectiveFacetParams eff_;  // its chord height is the body's only once sized_
    bool sized_ = false;
    std::vector<FaceMesh> meshes_;
    std::vector<FaceWay> way_;
    std::optional<BatchMesher> curvedMesher_;
    std::vector<std::optional<EdgePoints>> edgeCache_;
    EdgePoints scratch_;
    int widenedEdges_ = 0;  // edges whose length limit gave way to the point cap
};

}  // namespace

EffectiveFacetParams effectiveFacetParams(const FacetParams& params, double boxDiagonal) {
    EffectiveFacetParams e;
    const double diag = boxDiagonal > 0.0 && std::isfinite(boxDiagonal) ? boxDiagonal : 1.0;
    e.chord = diag * kDefaultChordFraction;
    if (params.fine && params.surfaceTolerance > 0.0 && std::isfinite(params.surfaceTolerance)) {
        e.chord = params.surfaceTolerance;
    }
    double deg = params.normalTolerance;
    if (!(deg > 0.0) || !std::isfinite(deg))
        deg = kDefaultNormalToleranceDeg;
    e.angleRadians = std::min(deg, 90.0) * std::numbers::pi / 180.0;
    if (params.fine && params.maxEdgeLength > 0.0 && std::isfinite(params.maxEdgeLength)) {
        e.maxEdgeLength = std::max(params.maxEdgeLength, kMinEdgeLength);
    }
    if (params.splineMaxEdgeLength > 0.0 && std::isfinite(params.splineMaxEdgeLength)) {
        e.splineMaxEdgeLength = std::max(params.splineMaxEdgeLength, kMinEdgeLength);
    }
    return e;
}

Outcome facetBody(const Body& body, const FacetParams& params, FacetSink& sink, FacetStats* stats) {
    if (stats)
        *stats = {};
    return guarded("faceting", Fault::faceting, [&] { return FacetRun(body, params, sink, stats).run(); });
}

bool FacetCollector::addFace(const FacetFace& face) {
    FacetRecord r;
    r.faceId = face.faceId;
    r.position = face.position;
    r.points.reserve(3 * face.points.size());
    for (const Point3& p : face.points)
        r.points.insert(r.points.end(), {float(p.x), float(p.y), float(p.z)});
    r.normals.reserve(3 * face.normals.size());
    for (const Point3& n : face.normals)
        r.normals.insert(r.normals.end(), {float(n.x), float(n.y), float(n.z)});
    r.triangles.assign(face.triangles.begin(), face.triangles.end());
    faces_.push_back(std::move(r));
    return true;
}

const FacetRecord* FacetCollector::find(Id faceId) const {
    for (const FacetRecord& r : faces_) {
        if (r.faceId == faceId)
            return &r;
    }
    return nullptr;
}

int FacetCollector::triangleCount() const {
    size_t n = 0;
    for (const FacetRecord& r : faces_)
        n += r.triangles.size() / 3;
    return static_cast<int>(n);
}

Outcome tessellateEdge(const Body& body, int edge, const FacetParams& params, std::vector<Point3>& points) {
    points.clear();
    if (edge < 0 || edge >= body.edgeCount()) {
        return Outcome::failure(Code::invalidArgument, "no edge at that position");
    }
    return guarded("edge tessellation", [&] {
        const EffectiveFacetParams eff = effectiveFacetParams(params, boxDiagonalOf(shapeOf(body)));
        Outcome out = Outcome::success();
        const double widened = edgePolyline(edgeAt(body, edge), eff, points);
        if (widened > 0.0) {
            out.message = "the edge-length limit would need more than " + std::to_string(kMaxEdgePoints) +
                          " points on the edge; its spacing was widened to " + formatNumber(widened);
        }
        return out;
    });
}

Outcome tessellateEdges(const Body& body, const FacetParams& params, EdgeSink& sink) {
    return guarded("edge tessellation", [&] {
        const EffectiveFacetParams eff = effectiveFacetParams(params, boxDiagonalOf(shapeOf(body)));
        std::vector<Point3> points;
        int widened = 0;
        for (int i = 0; i < body.edgeCount(); ++i) {
            if (interruptRequested())
                return Outcome::failure(Code::interrupted, "edge tessellation interrupted");
            if (edgePolyline(edgeAt(body, i), eff, points) > 0.0)
                ++widened;
            EdgePolyline line{body.edgeId(i), i, points};
            if (!sink.addEdge(line))
                return Outcome::failure(Code::interrupted, "edge tessellation stopped by its receiver");
        }
        return withWidenedNote(Outcome::success(), widened);
    });
}

EdgeCurveKind edgeCurveKind(const Body& body, int edge) {
    if (edge < 0 || edge >= body.edgeCount())
        return EdgeCurveKind::none;
    EdgeCurveKind kind = EdgeCurveKind::none;
    guarded("edge curve kind", [&] {
        const TopoDS_Edge& e = edgeAt(body, edge);
        if (BRep_Tool::Degenerated(e) || !BRep_Tool::IsGeometric(e))
            return Outcome::success();
        switch (BRepAdaptor_Curve(e).GetType()) {
            case GeomAbs_Line:
                kind = EdgeCurveKind::straight;
                break;
            case GeomAbs_Circle:
            case GeomAbs_Ellipse:
                kind = EdgeCurveKind::ellipse;
                break;
            default:
                kind = EdgeCurveKind::spline;
                break;
        }
        return Outcome::success();
    });
    return kind;
}

Outcome sampleEdge(const Body& body, int edge, int count, std::vector<Point3>& points) {
    points.clear();
    if (edge < 0 || edge >= body.edgeCount()) {
        return Outcome::failure(Code::invalidArgument, "no edge at that position");
    }
    if (count < 2)
        return Outcome::failure(Code::invalidArgument, "an edge needs at least two samples");
    // Samples beyond the point cap show nothing more and could exhaust memory.
    const bool capped = count > kMaxEdgePoints;
    count = std::min(count, kMaxEdgePoints);
    return guarded("edge sampling", [&] {
        const TopoDS_Edge& e = edgeAt(body, edge);
        if (BRep_Tool::Degenerated(e) || !BRep_Tool::IsGeometric(e)) {
            return Outcome::failure(Code::invalidArgument, "the edge has no curve");
        }
        BRepAdaptor_Curve curve(e);
        double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
        // An edge running against its curve starts at the curve's end.
        if (e.Orientation() == TopAbs_REVERSED)
            std::swap(t0, t1);
        points.reserve(count);
        for (int m = 0; m < count; ++m) {
            const double t = m == count - 1 ? t1 : t0 + (t1 - t0) * m / (count - 1);
            points.push_back(toPoint3(curve.Value(t).XYZ()));
        }
        Outcome out = Outcome::success();
        if (capped)
            out.message = "the samples were capped at " + std::to_string(kMaxEdgePoints) + " points";
        return out;
    });
}

}  // namespace tvk
