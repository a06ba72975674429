// Curvatures, loops and edge contact of single faces (see face_props.h).
#include "platform/kernel/bodies/face_props.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/kernel/bodies/body_occt.h"

namespace tvk {
namespace {

bool validFace(const Body& body, int face) {
    return face >= 0 && face < body.faceCount();
}

Point3 toP(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}

// The curvatures of the adapted surface at (u, v); false where the surface has no
// defined curvature (a degenerate point, an undefined normal).
bool curvatureAt(const BRepAdaptor_Surface& surface, double u, double v, SurfaceCurvature& out) {
    BRepLProp_SLProps props(surface, u, v, 2, 1e-9);
    if (!props.IsCurvatureDefined())
        return false;
    out.point = toP(props.Value());
    out.c1 = props.MaxCurvature();
    out.c2 = props.MinCurvature();
    gp_Dir d1, d2;
    if (props.IsUmbilic()) {
        // Every direction is principal at an umbilic point: take the two parameter
        // directions made orthogonal, so that d2 x d1 is still the normal's line.
        const gp_Dir n = props.Normal();
        gp_Vec du = props.D1U();
        gp_Vec a = du - gp_Vec(n) * du.Dot(gp_Vec(n));
        if (a.Magnitude() < 1e-12)
            a = gp_Vec(n).Crossed(gp_Vec(1, 0, 0)).Magnitude() > 1e-6 ? gp_Vec(n).Crossed(gp_Vec(1, 0, 0))
                                                                      : gp_Vec(n).Crossed(gp_Vec(0, 1, 0));
        d1 = gp_Dir(a);
        d2 = gp_Dir(gp_Vec(n).Crossed(gp_Vec(d1)));
    } else {
        props.CurvatureDirections(d1, d2);
    }
    out.d1 = {d1.X(), d1.Y(), d1.Z()};
    out.d2 = {d2.X(), d2.Y(), d2.Z()};
    return true;
}

// A parameter moved a little from `t` towards the middle of [first, last].
double towardsMiddle(double t, double first, double last) {
    const bool bounded = std::isfinite(first) && std::isfinite(last) && last > first;
    const double step = 1e-6 * (bounded ? std::max(1.0, last - first) : 1.0);
    return bounded && t > 0.5 * (first + last) ? t - step : t + step;
}

// The curvatures at (u, v). Where the parametrisation degenerates (the pole of a
// sphere or a surface of revolution, where one parameter no longer moves the point)
// the parameter derivatives give no normal and the curvatures are taken just off
// the point, along either parameter; the point reported is (u, v)'s own.
bool curvatureOf(const BRepAdaptor_Surface& surface, double u, double v, SurfaceCurvature& out) {
    if (curvatureAt(surface, u, v, out))
        return true;
    const double offU = towardsMiddle(u, surface.FirstUParameter(), surface.LastUParameter());
    const double offV = towardsMiddle(v, surface.FirstVParameter(), surface.LastVParameter());
    SurfaceCurvature off;
    if (!curvatureAt(surface, u, offV, off) && !curvatureAt(surface, offU, v, off))
        return false;
    off.point = toP(surface.Value(u, v));
    out = off;
    return true;
}

}  // namespace

Outcome faceCurvature(const Body& body, int face, double u, double v, SurfaceCurvature& out) {
    if (!validFace(body, face))
        return Outcome::failure(Code::invalidArgument, "surface curvature: no such face");
    if (!std::isfinite(u) || !std::isfinite(v))
        return Outcome::failure(Code::invalidArgument, "surface curvature: the parameters are not numbers");
    return guarded("surface curvature", [&] {
        const BRepAdaptor_Surface surface(faceAt(body, face), false);
        if (!curvatureOf(surface, u, v, out))
            return Outcome::failure(Code::failed, "surface curvature: undefined at the point");
        return Outcome::success();
    });
}

Outcome surfaceFootCurvature(const Body& body, int face, const Point3& point, SurfaceCurvature& out) {
    if (!validFace(body, face))
        return Outcome::failure(Code::invalidArgument, "surface curvature: no such face");
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return Outcome::failure(Code::invalidArgument, "surface curvature: the point is not a number");
    return guarded("surface curvature", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const Handle(Geom_Surface) s = BRep_Tool::Surface(f);
        if (s.IsNull())
            return Outcome::failure(Code::failed, "surface curvature: the face has no surface");
        GeomAPI_ProjectPointOnSurf project(gp_Pnt(point.x, point.y, point.z), s);
        if (!project.IsDone() || project.NbPoints() == 0)
            return Outcome::failure(Code::failed, "surface curvature: no foot on the surface");
        double u = 0.0, v = 0.0;
        project.LowerDistanceParameters(u, v);
        const BRepAdaptor_Surface surface(f, false);
        if (!curvatureOf(surface, u, v, out))
            return Outcome::failure(Code::failed, "surface curvature: undefined at the foot");
        return Outcome::success();
    });
}

namespace {

// The parameters of points the last faceting of the face made (in its order, or in
// any order), read from what it kept rather than found by projecting the point.
// Points are compared in single precision, as facets are kept for display.
class FacetedParameters {
  public:
    explicit FacetedParameters(std::shared_ptr<const Body::Topology::FaceNodes> nodes)
        : nodes_(std::move(nodes)) {}
    // The parameters of the i-th point asked for, at p; false when p is no kept point.
    bool Find(size_t i, const Point3& p, gp_Pnt2d* uv) {
        if (!nodes_)
            return false;
        const std::vector<Point3>& kept = nodes_->points;
        if (i < kept.size() && Same(kept[i], p)) {
            *uv = nodes_->params[i];
            return true;
        }
        if (byPosition_.empty())
            for (size_t n = 0; n < kept.size(); ++n)
                byPosition_.emplace(Key(kept[n]), n);
        const auto found = byPosition_.find(Key(p));
        if (found == byPosition_.end())
            return false;
        *uv = nodes_->params[found->second];
        return true;
    }

  private:
    using KeyType = std::array<float, 3>;
    struct KeyHash {
        size_t operator()(const KeyType& k) const {
            const std::hash<float> h;
            return h(k[0]) ^ (h(k[1]) * 31) ^ (h(k[2]) * 1009);
        }
    };
    static KeyType Key(const Point3& p) {
        return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }
    static bool Same(const Point3& a, const Point3& b) { return Key(a) == Key(b); }

    std::shared_ptr<const Body::Topology::FaceNodes> nodes_;
    std::unordered_map<KeyType, size_t, KeyHash> byPosition_;
};

}  // namespace

Outcome facePointCurvatures(const Body& body, int face, std::span<const Point3> points, double* curvatures) {
    if (!validFace(body, face))
        return Outcome::failure(Code::invalidArgument, "face curvatures: no such face");
    if (curvatures == nullptr && !points.empty())
        return Outcome::failure(Code::invalidArgument, "face curvatures: no output");
    return guarded("face curvatures", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const Handle(Geom_Surface) s = BRep_Tool::Surface(f);
        if (s.IsNull())
            return Outcome::failure(Code::failed, "face curvatures: the face has no surface");
        FacetedParameters faceted(body.topology().faceNodes(face));
        // Other points are projected; the analysis keeps its grid of the surface
        // between them, so that neighbouring points find their parameters from the
        // last answer. It is made on first need.
        std::unique_ptr<ShapeAnalysis_Surface> analysis;
        const BRepAdaptor_Surface surface(f, false);
        BRepLProp_SLProps props(surface, 2, 1e-9);
        const double sign = f.Orientation() == TopAbs_REVERSED ? -1.0 : 1.0;
        const auto clean = [](double c) { return std::isfinite(c) && std::fabs(c) <= 1e12 ? c : 0.0; };
        bool seeded = false;
        gp_Pnt2d last;
        for (size_t i = 0; i < points.size(); ++i) {
            const gp_Pnt p(points[i].x, points[i].y, points[i].z);
            double k1 = 0.0, k2 = 0.0;
            if (std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z())) {
                gp_Pnt2d uv;
                if (!faceted.Find(i, points[i], &uv)) {
                    if (!analysis)
                        analysis = std::make_unique<ShapeAnalysis_Surface>(s);
                    uv = seeded ? analysis->NextValueOfUV(last, p, 1e-7) : analysis->ValueOfUV(p, 1e-7);
                    last = uv;
                    seeded = true;
                }
                props.SetParameters(uv.X(), uv.Y());
                double c1 = 0.0, c2 = 0.0;
                bool defined = props.IsCurvatureDefined();
                if (defined) {
                    c1 = props.MaxCurvature();
                    c2 = props.MinCurvature();
                } else {
                    // A degenerate point (a pole): the curvatures just off it.
                    SurfaceCurvature c;
                    defined = curvatureOf(surface, uv.X(), uv.Y(), c);
                    c1 = c.c1;
                    c2 = c.c2;
                }
                if (defined) {
                    k1 = clean(sign * c1);
                    k2 = clean(sign * c2);
                    if (k2 > k1)
                        std::swap(k1, k2);
                }
            }
            curvatures[2 * i] = k1;
            curvatures[2 * i + 1] = k2;
        }
        return Outcome::success();
    });
}

int faceLoopCount(const Body& body, int face) {
    if (!validFace(body, face))
        return -1;
    int loops = 0;
    for (TopExp_Explorer w(faceAt(body, face), TopAbs_WIRE); w.More(); w.Next())
        ++loops;
    return loops;
}

bool pointOnFaceEdge(const Body& body, int face, double u, double v, double tolerance) {
    if (!validFace(body, face) || !std::isfinite(u) || !std::isfinite(v))
        return false;
    bool on = false;
    guarded("point on face edge", [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const BRepAdaptor_Surface surface(f, false);
        const TopoDS_Vertex at = BRepBuilderAPI_MakeVertex(surface.Value(u, v));
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More() && !on; e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            BRepExtrema_DistShapeShape distance(at, edge);
            on = distance.IsDone() && distance.Value() < tolerance;
        }
        return Outcome::success();
    });
    return on;
}

}  // namespace tvk
