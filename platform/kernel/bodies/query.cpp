// Measures, boxes, counts, distances, ray tests, containment and checks of bodies (see query.h).
#include "platform/kernel/bodies/query.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepExtrema_ExtPC.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <ElSLib.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Lin.hxx>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/measures_occt.h"

namespace tvk {

namespace {

Outcome noFace() {
    return Outcome::failure(Code::invalidArgument, "no face at that position");
}

bool finitePoint(const Point3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A ray needs a direction of some finite length (a NaN one has none).
bool hasDirection(const Point3& direction) {
    return finitePoint(direction) && toVec(direction).Magnitude() > 1e-14;
}

Outcome noOrigin() {
    return Outcome::failure(Code::invalidArgument, "the ray's origin has a coordinate that is not a number");
}

Outcome noDirection() {
    return Outcome::failure(Code::invalidArgument, "the ray has no direction");
}

bool validFace(const Body& body, int face) {
    return face >= 0 && face < body.faceCount();
}

// The outward unit normal of a face at (u, v); false where the surface has no normal.
bool faceNormal(const TopoDS_Face& face, double u, double v, gp_Pnt& p, gp_Dir& n) {
    BRepAdaptor_Surface surf(face, /*restriction=*/false);
    gp_Vec du, dv;
    surf.D1(u, v, p, du, dv);
    const gp_Vec c = du.Crossed(dv);
    if (c.Magnitude() <= 1e-14)
        return false;
    n = gp_Dir(c);
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    return true;
}

void uvOfPoint(const TopoDS_Face& face, const gp_Pnt& p, double& u, double& v) {
    Handle(ShapeAnalysis_Surface) sas = new ShapeAnalysis_Surface(BRep_Tool::Surface(face));
    const gp_Pnt2d uv = sas->ValueOfUV(p, Precision::Confusion());
    u = uv.X();
    v = uv.Y();
}

double edgeLengthOf(const TopoDS_Edge& e) {
    if (BRep_Tool::Degenerated(e) || !BRep_Tool::IsGeometric(e))
        return 0.0;
    BRepAdaptor_Curve c(e);
    return GCPnts_AbscissaPoint::Length(c);
}

double linearTolerance() {
    return sessionTolerances().linear;
}

// The properties of the kind to the model's accuracy, integrated about the middle of
// the shape's box (which keeps the moments well conditioned far from the origin). A
// shape the face integration cannot take (a face without its curves on the surface)
// is measured by OpenCASCADE's adaptive rules instead. *error receives the relative
// accuracy reached, *size the diagonal of the box.
GProp_GProps measured(const TopoDS_Shape& shape, MeasureKind kind, bool moments, double* error = nullptr,
                      double* size = nullptr) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box, /*useTriangulation=*/false);
    gp_Pnt location(0, 0, 0);
    if (!box.IsVoid()) {
        location = gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2.0);
        if (size != nullptr)
            *size = std::max(0.0, box.CornerMin().Distance(box.CornerMax()) - 2.0 * box.GetGap());
    }
    GProp_GProps props(location);
    double reached = 0.0;
    if (!measureShape(shape, kind, location, moments, props, &reached)) {
        props = GProp_GProps(location);
        reached = kind == MeasureKind::area ? BRepGProp::SurfaceProperties(shape, props, kMeasureAccuracy)
                                            : BRepGProp::VolumeProperties(shape, props, kMeasureAccuracy);
    }
    if (error != nullptr)
        *error = reached;
    return props;
}

// The principal moments and unit axes of p's tensor: for one body in OpenCASCADE's
// order (its principal properties), for several ascending.
void principalOf(MassProperties& p, bool ascending) {
    const auto& i = p.inertia;
    if (!ascending) {
        const GProp_GProps props = propertiesAbout(
            p.volume, toPnt(p.centroid), gp_Mat(i[0], i[5], i[4], i[5], i[1], i[3], i[4], i[3], i[2]));
        const GProp_PrincipalProps pp = props.PrincipalProperties();
        pp.Moments(p.principalMoments[0], p.principalMoments[1], p.principalMoments[2]);
        p.principalAxes = {toPoint3(pp.FirstAxisOfInertia().XYZ()), toPoint3(pp.SecondAxisOfInertia().XYZ()),
                           toPoint3(pp.ThirdAxisOfInertia().XYZ())};
        return;
    }
    Eigen::Matrix3d tensor;
    tensor << i[0], i[5], i[4], i[5], i[1], i[3], i[4], i[3], i[2];
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(tensor);
    if (solver.info() != Eigen::Success)
        return;
    for (int k = 0; k < 3; ++k) {
        p.principalMoments[static_cast<std::size_t>(k)] = solver.eigenvalues()(k);
        const Eigen::Vector3d axis = solver.eigenvectors().col(k);
        p.principalAxes[static_cast<std::size_t>(k)] = {axis.x(), axis.y(), axis.z()};
    }
}

// The principal moments and axes of p's centroid and tensor, with the numbers below
// what the model resolves relative to the part's size (the linear resolution over
// the size) taken as 0: they are the integration's rounding, not the part's shape. A
// centroid coordinate within the resolution of 0, a moment or product below that
// share of the largest moment, an axis component below that share of 1 become 0,
// the tensor's before its axes are found, so that a symmetric part shows its
// symmetry and its axes run along the coordinate axes.
void settle(MassProperties& p, double size, bool ascending) {
    const double resolution = linearTolerance();
    const double share = size > resolution && std::isfinite(size) ? resolution / size : 0.0;
    auto drop = [](double& value, double below) {
        if (std::fabs(value) < below)
            value = 0.0;
    };
    if (share > 0.0) {
        for (double* c : {&p.centroid.x, &p.centroid.y, &p.centroid.z})
            drop(*c, resolution);
    }
    double largest = 0.0;
    for (int i = 0; i < 3; ++i)
        largest = std::max(largest, std::fabs(p.inertia[static_cast<std::size_t>(i)]));
    for (double& e : p.inertia)
        drop(e, share * largest);
    principalOf(p, ascending);
    for (double& m : p.principalMoments)
        drop(m, share * largest);
    for (Point3& axis : p.principalAxes)
        for (double* c : {&axis.x, &axis.y, &axis.z})
            drop(*c, share);
}

}  // namespace

Outcome volume(const Body& body, double& out) {
    out = -1.0;
    if (body.faceCount() == 0)
        return Outcome::failure(Code::invalidArgument, "the body has no faces");
    return guarded("volume", Fault::query, [&] {
        out = measured(shapeOf(body), MeasureKind::volume, false).Mass();
        return Outcome::success();
    });
}

Outcome preciseVolume(const Body& body, double& out) {
    return volume(body, out);
}

Outcome area(const Body& body, double& out) {
    out = 0.0;
    if (body.faceCount() == 0)
        return Outcome::failure(Code::invalidArgument, "the body has no faces");
    return guarded("area", Fault::query, [&] {
        out = measured(shapeOf(body), MeasureKind::area, false).Mass();
        return Outcome::success();
    });
}

Outcome faceArea(const Body& body, int face, double& out) {
    out = 0.0;
    if (!validFace(body, face))
        return noFace();
    return guarded("face area", Fault::query, [&] {
        out = measured(faceAt(body, face), MeasureKind::area, false).Mass();
        return Outcome::success();
    });
}

Outcome massProperties(const Body& body, MassProperties& out) {
    out = {};
    if (body.faceCount() == 0)
        return Outcome::failure(Code::invalidArgument, "the body has no faces");
    // The volume integral of an open shell or a sheet is a number without meaning.
    if (!isClosed(body))
        return Outcome::failure(Code::invalidArgument, "the body is not closed");
    return guarded("mass properties", Fault::query, [&] {
        // The results are about the centroid.
        double error = 0.0, size = 0.0;
        const GProp_GProps props = measured(shapeOf(body), MeasureKind::volume, true, &error, &size);
        out.volume = props.Mass();
        if (!(std::fabs(out.volume) > 0.0)) {
            return Outcome::failure(Code::failed, "the body encloses no volume");
        }
        out.centroid = toPoint3(props.CentreOfMass().XYZ());
        const gp_Mat m = props.MatrixOfInertia();
        out.inertia = {m(1, 1), m(2, 2), m(3, 3), m(2, 3), m(3, 1), m(1, 2)};
        settle(out, size, false);
        out.accuracy = std::fabs(error);
        return Outcome::success();
    });
}

MassProperties combineMassProperties(std::span<const MassProperties> parts,
                                     std::span<const double> densities) {
    MassProperties out;
    const std::size_t n = std::min(parts.size(), densities.size());
    double mass = 0.0;
    Eigen::Vector3d moment = Eigen::Vector3d::Zero();
    for (std::size_t i = 0; i < n; ++i) {
        const double m = parts[i].volume * densities[i];
        mass += m;
        moment += m * Eigen::Vector3d(parts[i].centroid.x, parts[i].centroid.y, parts[i].centroid.z);
    }
    if (!(mass > kMinimumCombinedMass))
        return out;
    const Eigen::Vector3d centre = moment / mass;
    // Each part's central tensor (scaled by its density) moved to the common
    // centre: I + m (|d|^2 E - d d^T), d from the common centre to the part's.
    Eigen::Matrix3d tensor = Eigen::Matrix3d::Zero();
    for (std::size_t i = 0; i < n; ++i) {
        const MassProperties& p = parts[i];
        const double m = p.volume * densities[i];
        Eigen::Matrix3d own;
        own << p.inertia[0], p.inertia[5], p.inertia[4], p.inertia[5], p.inertia[1], p.inertia[3],
            p.inertia[4], p.inertia[3], p.inertia[2];
        const Eigen::Vector3d d = Eigen::Vector3d(p.centroid.x, p.centroid.y, p.centroid.z) - centre;
        tensor +=
            densities[i] * own + m * (d.squaredNorm() * Eigen::Matrix3d::Identity() - d * d.transpose());
    }
    out.volume = mass;
    out.centroid = {centre.x(), centre.y(), centre.z()};
    out.inertia = {tensor(0, 0), tensor(1, 1), tensor(2, 2), tensor(1, 2), tensor(2, 0), tensor(0, 1)};
    // The parts' size: the radius of gyration of the whole (whatever the densities).
    settle(out, std::sqrt(std::fabs(tensor.trace()) / mass), true);
    out.accuracy = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        out.accuracy = std::max(out.accuracy, parts[i].accuracy);
    return out;
}

Outcome planarProperties(const Body& body, int face, PlanarProperties& out) {
    out = {};
    if (!validFace(body, face))
        return noFace();
    return guarded("planar properties", Fault::query, [&] {
        const TopoDS_Face& f = faceAt(body, face);
        const GProp_GProps props = measured(f, MeasureKind::area, true);
        out.area = props.Mass();
        for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
            // A seam is no edge to the program; it would count twice besides.
            if (body.topology().edgePositionOf(e) < 0)
                continue;
            out.perimeter += edgeLengthOf(e);
        }
        BRepAdaptor_Surface surf(f, /*restriction=*/false);
        if (surf.GetType() != GeomAbs_Plane)
            return Outcome::success();
        out.planar = true;
        out.centroid = toPoint3(props.CentreOfMass().XYZ());
        const gp_Dir normal = surf.Plane().Axis().Direction();
        const GProp_PrincipalProps pp = props.PrincipalProperties();
        double m[3];
        pp.Moments(m[0], m[1], m[2]);
        const gp_Vec axes[3] = {pp.FirstAxisOfInertia(), pp.SecondAxisOfInertia(), pp.ThirdAxisOfInertia()};
        // Of the three principal axes of a flat region one is its normal; the other two lie in the plane.
        int skip = 0;
        for (int i = 1; i < 3; ++i) {
            if (std::fabs(axes[i].Dot(gp_Vec(normal))) > std::fabs(axes[skip].Dot(gp_Vec(normal))))
                skip = i;
        }
        int k = 0;
        for (int i = 0; i < 3; ++i) {
            if (i == skip)
                continue;
            out.moments[k] = m[i];
            out.axes[k] = toPoint3(axes[i].XYZ());
            ++k;
        }
        return Outcome::success();
    });
}

double edgeLength(const Body& body, int edge) {
    if (edge < 0 || edge >= body.edgeCount())
        return 0.0;
    double len = 0.0;
    guarded("edge length", [&] {
        len = edgeLengthOf(edgeAt(body, edge));
        return Outcome::success();
    });
    return len;
}

double totalEdgeLength(const Body& body) {
    double sum = 0.0;
    for (int e = 0; e < body.edgeCount(); ++e)
        sum += edgeLength(body, e);
    return sum;
}

Box3 boundingBox(const Body& body) {
    Box3 out;
    if (shapeOf(body).IsNull())
        return out;
    guarded("box", [&] {
        Bnd_Box box;
        BRepBndLib::AddOptimal(shapeOf(body), box, /*useTriangulation=*/false, /*useShapeTolerance=*/false);
        if (box.IsVoid())
            return Outcome::success();
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        out.empty = false;
        out.min = {x0, y0, z0};
        out.max = {x1, y1, z1};
        return Outcome::success();
    });
    return out;
}

Box3 roughBoundingBox(const Body& body) {
    Box3 out;
    if (shapeOf(body).IsNull())
        return out;
    guarded("box", [&] {
        Bnd_Box box;
        BRepBndLib::Add(shapeOf(body), box, /*useTriangulation=*/false);
        if (box.IsVoid())
            return Outcome::success();
        // The box comes enlarged by the shape's tolerances; they are taken off again.
        const double gap = box.GetGap();
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        out.empty = false;
        out.min = {x0 + gap, y0 + gap, z0 + gap};
        out.max = {x1 - gap, y1 - gap, z1 - gap};
        return Outcome::success();
    });
    return out;
}

int countTopology(const Body& body, int kind) {
    const TopoDS_Shape& shape = shapeOf(body);
    if (shape.IsNull() || kind < 1 || kind > 11)
        return 0;
    int n = 0;
    guarded("topology count", [&] {
        const auto& topo = body.topology();
        auto count = [&](TopAbs_ShapeEnum type) {
            TopTools_IndexedMapOfShape map;
            TopExp::MapShapes(shape, type, map);
            return map.Extent();
        };
        auto coedges = [&](bool tolerantOnly) {
            int c = 0;
            for (const TopoDS_Face& f : topo.faces) {
                for (TopExp_Explorer ex(f, TopAbs_EDGE); ex.More(); ex.Next()) {
                    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
                    if (topo.edgePositionOf(e) < 0)
                        continue;
                    if (tolerantOnly && BRep_Tool::Tolerance(e) <= linearTolerance())
                        continue;
                    ++c;
                }
            }
            return c;
        };
        switch (static_cast<TopoCount>(kind)) {
            case TopoCount::lumps: {
                n = count(TopAbs_SOLID);
                if (n == 0)
                    n = count(TopAbs_SHELL) + (count(TopAbs_FACE) == 0 ? count(TopAbs_WIRE) : 0);
                if (n == 0 && !topo.vertices.empty())
                    n = 1;
                break;
            }
            case TopoCount::shells:
                n = count(TopAbs_SHELL);
                break;
            case TopoCount::loops:
                for (const TopoDS_Face& f : topo.faces) {
                    for (TopExp_Explorer ex(f, TopAbs_WIRE); ex.More(); ex.Next())
                        ++n;
                }
                break;
            case TopoCount::faces:
                n = body.faceCount();
                break;
            case TopoCount::wires:
                for (TopExp_Explorer ex(shape, TopAbs_WIRE, TopAbs_FACE); ex.More(); ex.Next())
                    ++n;
                break;
            case TopoCount::edges:
                n = body.edgeCount();
                break;
            case TopoCount::coedges:
                n = coedges(false);
                break;
            case TopoCount::vertices:
                n = body.vertexCount();
                break;
            case TopoCount::tolerantEdges:
                for (const TopoDS_Edge& e : topo.edges)
                    n += BRep_Tool::Tolerance(e) > linearTolerance();
                break;
            case TopoCount::tolerantCoedges:
                n = coedges(true);
                break;
            case TopoCount::tolerantVertices:
                for (const TopoDS_Vertex& v : topo.vertices)
                    n += BRep_Tool::Tolerance(v) > linearTolerance();
                break;
        }
        return Outcome::success();
    });
    return n;
}

bool isClosed(const Body& body) {
    if (body.faceCount() == 0)
        return false;
    bool closed = false;
    guarded("closed test", [&] {
        const auto& topo = body.topology();
        if (body.edgeCount() == 0) {
            closed = !BRep_Tool::Surface(topo.faces[0]).IsNull();
            return Outcome::success();
        }
        for (int e = 0; e < body.edgeCount(); ++e) {
            const TopoDS_Edge& edge = topo.edges[e];
            if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
                continue;
            if (BRep_Tool::Tolerance(edge) > linearTolerance())
                continue;  // a tolerant edge is not tested
            const auto& faces = topo.adjacency->edgeFaces[e];
            const bool seam = faces.size() == 1 && BRep_Tool::IsClosed(edge, topo.faces[faces[0]]);
            if (faces.size() < 2 && !seam)
                return Outcome::success();
        }
        closed = true;
        return Outcome::success();
    });
    return closed;
}

Outcome closestPointOnFaces(const Body& body, const Point3& point, int face, ClosestPoint& out) {
    if (face != -1 && !validFace(body, face))
        return noFace();
    const int one[1] = {face};
    return closestPointOnFaces(body, point, face == -1 ? std::span<const int>() : std::span<const int>(one),
                               out);
}

namespace {

// The distance from a point to a box (0 inside it); 0 for a box without bounds.
double boxDistance(const Bnd_Box& box, const gp_Pnt& p) {
    if (box.IsVoid())
        return 1e300;
    if (box.IsWhole() || box.IsOpen())
        return 0.0;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const double dx = std::max({x0 - p.X(), 0.0, p.X() - x1});
    const double dy = std::max({y0 - p.Y(), 0.0, p.Y() - y1});
    const double dz = std::max({z0 - p.Z(), 0.0, p.Z() - z1});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The nearest point of a planar face when the foot of the perpendicular lies inside it
// (not on its boundary): then no point of its edges can be nearer, and the distances to
// every edge and vertex that a general distance query works out (a cost that grows with
// the face's edges) are not needed. False for another surface or a foot outside the face
// or on its boundary.
bool planarFaceFoot(const TopoDS_Face& face, const gp_Pnt& where, gp_Pnt& foot, double& u, double& v) {
    const BRepAdaptor_Surface surface(face, Standard_False);
    if (surface.GetType() != GeomAbs_Plane)
        return false;
    const gp_Pln plane = surface.Plane();
    ElSLib::Parameters(plane, where, u, v);
    BRepClass_FaceClassifier inside;
    inside.Perform(face, gp_Pnt2d(u, v), BRep_Tool::Tolerance(face));
    if (inside.State() != TopAbs_IN)
        return false;
    foot = ElSLib::Value(u, v, plane);
    return true;
}

// The nearest point of a curved face found from the face's kept grid of samples: a
// local refinement from the nearest samples that are nearer than their neighbours
// (the best three), taken when its foot lies inside the face and no point of the
// face's edges is nearer. False otherwise (no usable grid, a refinement that fails or
// leaves the face's parameter box, a foot outside the face or on its boundary, a
// nearer edge): the caller then asks the general query, which also settles the
// boundary.
bool sampledFaceFoot(const Body& body, int face, const TopoDS_Face& tf, const TopoDS_Vertex& probe,
                     const gp_Pnt& where, gp_Pnt& foot, double& u, double& v) {
    const Body::Topology::FaceGrid& grid = body.topology().faceGrid(face);
    if (!grid.usable)
        return false;
    const int nu = grid.nu, nv = grid.nv;
    std::vector<double> d2(grid.points.size());
    for (size_t k = 0; k < d2.size(); ++k)
        d2[k] = where.SquareDistance(grid.points[k]);
    struct Start {
        double d2;
        int i, j;
    };
    std::vector<Start> starts;
    double nearestSample = 1e300;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const double here = d2[static_cast<size_t>(i * nv + j)];
            nearestSample = std::min(nearestSample, here);
            bool least = true;
            for (int di = -1; di <= 1 && least; ++di)
                for (int dj = -1; dj <= 1 && least; ++dj) {
                    const int a = i + di, b = j + dj;
                    if ((di != 0 || dj != 0) && a >= 0 && a < nu && b >= 0 && b < nv)
                        least = here <= d2[static_cast<size_t>(a * nv + b)];
                }
            if (least)
                starts.push_back({here, i, j});
        }
    std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.d2 < b.d2; });
    if (starts.size() > 3)
        starts.resize(3);
    const BRepAdaptor_Surface surface(tf, Standard_False);
    const double du = (grid.u1 - grid.u0) * 1e-9, dv = (grid.v1 - grid.v0) * 1e-9;
    double best = 1e300;
    for (const Start& s : starts) {
        for (const bool byDistance : {false, true}) {
            Extrema_GenLocateExtPS refine(surface);
            refine.Perform(where, grid.u(s.i), grid.v(s.j), byDistance);
            if (!refine.IsDone())
                continue;
            double pu = 0.0, pv = 0.0;
            refine.Point().Parameter(pu, pv);
            const double d = refine.SquareDistance();
            // A refinement may run to a saddle or off the face's box: the foot must be
            // no farther than the nearest sample and inside the box.
            if (pu < grid.u0 - du || pu > grid.u1 + du || pv < grid.v0 - dv || pv > grid.v1 + dv ||
                d > nearestSample * (1 + 1e-12) + 1e-24)
                continue;
            if (d < best) {
                best = d;
                u = pu;
                v = pv;
            }
            break;
        }
    }
    if (best == 1e300)
        return false;
    BRepClass_FaceClassifier inside;
    inside.Perform(tf, gp_Pnt2d(u, v), BRep_Tool::Tolerance(tf));
    if (inside.State() != TopAbs_IN)
        return false;
    // A nearer point of the boundary (the point lies beyond an edge of the face, or
    // the surface bends back towards it there) is the general query's to find.
    const double reach = std::sqrt(best);
    for (TopExp_Explorer e(tf, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge))
            continue;
        for (const TopoDS_Vertex& end : {TopExp::FirstVertex(edge), TopExp::LastVertex(edge)})
            if (!end.IsNull() && where.Distance(BRep_Tool::Pnt(end)) < reach)
                return false;
        BRepExtrema_ExtPC along(probe, edge);
        if (!along.IsDone())
            return false;
        for (int k = 1; k <= along.NbExt(); ++k)
            if (along.SquareDistance(k) < best)
                return false;
    }
    foot = surface.Value(u, v);
    return true;
}

}  // namespace

Outcome closestPointOnFaces(const Body& body, const Point3& point, std::span<const int> faces,
                            ClosestPoint& out) {
    for (int f : faces) {
        if (!validFace(body, f))
            return noFace();
    }
    if (body.faceCount() == 0)
        return Outcome::failure(Code::invalidArgument, "the body has no faces");
    if (!finitePoint(point))
        return Outcome::failure(Code::invalidArgument, "the point has a coordinate that is not a number");
    return guarded("closest point", Fault::query, [&] {
        const gp_Pnt where = toPnt(point);
        const std::vector<Bnd_Box>& boxes = body.topology().faceBoxes();
        // The candidates nearest box first; each box is a lower bound of its face's distance.
        struct Candidate {
            double bound;
            int face;
        };
        std::vector<Candidate> candidates;
        if (faces.empty()) {
            candidates.reserve(static_cast<size_t>(body.faceCount()));
            for (int f = 0; f < body.faceCount(); ++f)
                candidates.push_back({boxDistance(boxes[static_cast<size_t>(f)], where), f});
        } else {
            for (int f : faces)
                candidates.push_back({boxDistance(boxes[static_cast<size_t>(f)], where), f});
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.bound < b.bound || (a.bound == b.bound && a.face < b.face);
        });
        const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(where);
        double best = 1e12;
        bool found = false;
        ClosestPoint result;
        for (const Candidate& c : candidates) {
            // Nothing farther can win; an equally near face wins only when it comes first in list order.
            if (c.bound > best)
                break;
            if (found && c.bound == best && c.face > result.face)
                continue;
            const TopoDS_Face& tf = faceAt(body, c.face);
            gp_Pnt foot;
            double fu = 0.0, fv = 0.0;
            if (planarFaceFoot(tf, where, foot, fu, fv) ||
                sampledFaceFoot(body, c.face, tf, probe, where, foot, fu, fv)) {
                const double d = where.Distance(foot);
                if (!(d < best || (d == best && c.face < result.face)))
                    continue;
                best = d;
                found = true;
                result.point = toPoint3(foot.XYZ());
                result.distance = d;
                result.face = c.face;
                result.faceId = body.faceId(c.face);
                result.u = fu;
                result.v = fv;
                continue;
            }
            BRepExtrema_DistShapeShape dss(probe, tf);
            if (!dss.IsDone() || dss.NbSolution() < 1)
                continue;  // a face the solver cannot handle is skipped
            const double d = dss.Value();
            if (!(d < best || (d == best && c.face < result.face)))
                continue;
            best = d;
            found = true;
            const gp_Pnt p = dss.PointOnShape2(1);
            result.point = toPoint3(p.XYZ());
            result.distance = d;
            result.face = c.face;
            result.faceId = body.faceId(c.face);
            if (dss.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
                dss.ParOnFaceS2(1, result.u, result.v);
            } else {
                uvOfPoint(tf, p, result.u, result.v);
            }
        }
        if (!found)
            return Outcome::failure(Code::failed, "no face gave a nearest point");
        out = result;
        return Outcome::success();
    });
}

bool facesWithinReach(const Body& body, const Point3& point, double reach) {
    if (!finitePoint(point) || !(reach >= 0.0) || body.faceCount() == 0)
        return false;
    bool within = false;
    guarded("faces within reach", Fault::query, [&] {
        const gp_Pnt where = toPnt(point);
        const std::vector<Bnd_Box>& boxes = body.topology().faceBoxes();
        for (int f = 0; f < body.faceCount() && !within; ++f) {
            if (boxDistance(boxes[static_cast<size_t>(f)], where) > reach)
                continue;
            const TopoDS_Face& tf = faceAt(body, f);
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            BRepTools::UVBounds(tf, u0, u1, v0, v1);
            const double limit = 1e50;
            if (!(std::abs(u0) < limit && std::abs(u1) < limit && std::abs(v0) < limit &&
                  std::abs(v1) < limit) ||
                !(u1 >= u0) || !(v1 >= v0))
                continue;
            // A coarse grid finds the start; the local refinement the foot near it. A
            // start in the wrong valley only costs the caller the full query.
            const BRepAdaptor_Surface surface(tf, Standard_False);
            constexpr int kSamples = 9;
            double nearest = 1e300, su = u0, sv = v0;
            for (int i = 0; i < kSamples; ++i)
                for (int j = 0; j < kSamples; ++j) {
                    const double u = u0 + (u1 - u0) * i / (kSamples - 1);
                    const double v = v0 + (v1 - v0) * j / (kSamples - 1);
                    const double d2 = where.SquareDistance(surface.Value(u, v));
                    if (d2 < nearest) {
                        nearest = d2;
                        su = u;
                        sv = v;
                    }
                }
            Extrema_GenLocateExtPS refine(surface);
            refine.Perform(where, su, sv);
            double fu = su, fv = sv;
            double d2 = nearest;
            if (refine.IsDone() && refine.SquareDistance() < d2) {
                refine.Point().Parameter(fu, fv);
                d2 = refine.SquareDistance();
            }
            if (!(std::sqrt(d2) <= reach))
                continue;
            BRepClass_FaceClassifier inside;
            inside.Perform(tf, gp_Pnt2d(fu, fv), BRep_Tool::Tolerance(tf));
            within = inside.State() == TopAbs_IN || inside.State() == TopAbs_ON;
        }
        return Outcome::success();
    });
    return within;
}

Outcome distance(const Body& first, const Body& second, DistanceResult& out) {
    return distance(first, -1, second, -1, out);
}

namespace {

// A whole body, or one of its edges; null shape for an edge out of range.
TopoDS_Shape partOf(const Body& body, int edge) {
    if (edge < 0)
        return shapeOf(body);
    return edge < body.edgeCount() ? TopoDS_Shape(edgeAt(body, edge)) : TopoDS_Shape();
}

}  // namespace

Outcome nearestPoint(const Body& body, int edge, const Point3& point, Point3& out, double& dist) {
    const TopoDS_Shape part = partOf(body, edge);
    if (part.IsNull())
        return Outcome::failure(Code::invalidArgument, "an empty body has no nearest point");
    if (!finitePoint(point))
        return Outcome::failure(Code::invalidArgument, "the point has a coordinate that is not a number");
    return guarded("nearest point", Fault::query, [&] {
        BRepExtrema_DistShapeShape dss(BRepBuilderAPI_MakeVertex(toPnt(point)).Vertex(), part);
        if (!dss.IsDone() || dss.NbSolution() < 1)
            return Outcome::failure(Code::failed, "no nearest point found");
        dist = dss.Value();
        out = toPoint3(dss.PointOnShape2(1).XYZ());
        return Outcome::success();
    });
}

std::vector<int> tolerantEdges(const Body& body) {
    std::vector<int> out;
    guarded("tolerant edges", [&] {
        for (int e = 0; e < body.edgeCount(); ++e) {
            if (BRep_Tool::Tolerance(edgeAt(body, e)) > linearTolerance())
                out.push_back(e);
        }
        return Outcome::success();
    });
    return out;
}

Outcome distance(const Body& first, int firstEdge, const Body& second, int secondEdge, DistanceResult& out) {
    const TopoDS_Shape a = partOf(first, firstEdge), b = partOf(second, secondEdge);
    if (a.IsNull() || b.IsNull()) {
        return Outcome::failure(Code::invalidArgument, "an empty body has no distance");
    }
    return guarded("distance", Fault::query, [&] {
        BRepExtrema_DistShapeShape dss(a, b);
        if (!dss.IsDone() || dss.NbSolution() < 1)
            return Outcome::failure(Code::failed, "no distance found");
        out.distance = dss.Value();
        out.onFirst = toPoint3(dss.PointOnShape1(1).XYZ());
        out.onSecond = toPoint3(dss.PointOnShape2(1).XYZ());
        return Outcome::success();
    });
}

namespace {

// The hits of a ray on the faces an intersector holds loaded, sorted by their ray parameter (ties in
// face order), at most maxHits of them (all for a negative count).
Outcome castLoaded(const Body& body, IntCurvesFace_ShapeIntersector& inter, const Point3& origin,
                   const Point3& direction, int maxHits, std::vector<RayHit>& hits) {
    const gp_Lin line(toPnt(origin), gp_Dir(toVec(direction)));
    inter.Perform(line, 0.0, Precision::Infinite());
    if (!inter.IsDone())
        return Outcome::failure(Code::failed, "the ray test failed");
    const auto& topo = body.topology();
    for (int i = 1; i <= inter.NbPnt(); ++i) {
        RayHit h;
        h.point = toPoint3(inter.Pnt(i).XYZ());
        h.parameter = inter.WParameter(i);
        h.face = topo.facePositionOf(inter.Face(i));
        h.faceId = body.faceId(h.face);
        h.u = inter.UParameter(i);
        h.v = inter.VParameter(i);
        h.onBoundary = inter.State(i) == TopAbs_ON;
        if (h.face >= 0) {
            gp_Pnt p;
            gp_Dir n;
            if (faceNormal(topo.faces[h.face], h.u, h.v, p, n))
                h.normal = {n.X(), n.Y(), n.Z()};
        }
        hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.parameter < b.parameter || (a.parameter == b.parameter && a.face < b.face);
    });
    if (maxHits >= 0 && static_cast<int>(hits.size()) > maxHits)
        hits.resize(maxHits);
    return Outcome::success();
}

}  // namespace

Outcome rayTest(const Body& body, const Point3& origin, const Point3& direction, int maxHits,
                std::vector<RayHit>& hits) {
    hits.clear();
    if (!hasDirection(direction))
        return noDirection();
    if (!finitePoint(origin))
        return noOrigin();
    if (body.faceCount() == 0)
        return Outcome::success();
    return guarded("ray test", Fault::query, [&] {
        IntCurvesFace_ShapeIntersector inter;
        inter.Load(shapeOf(body), std::max(linearTolerance(), Precision::Confusion()));
        return castLoaded(body, inter, origin, direction, maxHits, hits);
    });
}

struct RayIntersector::Loaded {
    IntCurvesFace_ShapeIntersector inter;
    bool ok = false;
};

RayIntersector::RayIntersector(BodyPtr body) : body_(std::move(body)), loaded_(std::make_unique<Loaded>()) {
    if (!body_ || body_->faceCount() == 0)
        return;
    const Outcome loaded = guarded("ray test", Fault::query, [&] {
        loaded_->inter.Load(shapeOf(*body_), std::max(linearTolerance(), Precision::Confusion()));
        return Outcome::success();
    });
    loaded_->ok = loaded.ok();
}

RayIntersector::~RayIntersector() = default;

Outcome RayIntersector::cast(const Point3& origin, const Point3& direction, int maxHits,
                             std::vector<RayHit>& hits) {
    hits.clear();
    if (!hasDirection(direction))
        return noDirection();
    if (!finitePoint(origin))
        return noOrigin();
    if (!body_ || body_->faceCount() == 0)
        return Outcome::success();
    if (!loaded_->ok)
        return Outcome::failure(Code::failed, "the ray test failed");
    return guarded("ray test", Fault::query,
                   [&] { return castLoaded(*body_, loaded_->inter, origin, direction, maxHits, hits); });
}

Outcome edgesNearRay(const Body& body, const Point3& origin, const Point3& direction, double tolerance,
                     std::vector<EdgeRayHit>& hits) {
    hits.clear();
    if (!hasDirection(direction))
        return noDirection();
    if (!finitePoint(origin))
        return noOrigin();
    if (body.edgeCount() == 0)
        return Outcome::success();
    return guarded("edge pick", [&] {
        const Box3 box = boundingBox(body);
        const gp_Pnt o = toPnt(origin);
        // A segment long enough to pass the whole body.
        double reach = 1.0;
        for (int c = 0; c < 8; ++c) {
            const gp_Pnt corner((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                                (c & 4) ? box.max.z : box.min.z);
            reach = std::max(reach, 2.0 * o.Distance(corner) + 1.0);
        }
        const gp_Dir d(toVec(direction));
        const TopoDS_Edge ray = BRepBuilderAPI_MakeEdge(gp_Lin(o, d), 0.0, reach);
        for (int e = 0; e < body.edgeCount(); ++e) {
            BRepExtrema_DistShapeShape dss(ray, edgeAt(body, e));
            if (!dss.IsDone() || dss.NbSolution() < 1 || dss.Value() > tolerance)
                continue;
            EdgeRayHit h;
            h.edge = e;
            h.edgeId = body.edgeId(e);
            h.distance = dss.Value();
            h.parameter = gp_Vec(o, dss.PointOnShape1(1)).Dot(gp_Vec(d));
            h.onEdge = toPoint3(dss.PointOnShape2(1).XYZ());
            hits.push_back(h);
        }
        std::stable_sort(hits.begin(), hits.end(),
                         [](const EdgeRayHit& a, const EdgeRayHit& b) { return a.parameter < b.parameter; });
        return Outcome::success();
    });
}

Containment classifyPoint(const Body& body, const Point3& point, double tolerance) {
    // A point with a coordinate that is not a number is nowhere.
    if (shapeOf(body).IsNull() || !finitePoint(point))
        return Containment::unknown;
    const double tol = tolerance > 0.0 ? tolerance : std::max(linearTolerance(), Precision::Confusion());
    Containment result = Containment::unknown;
    guarded("point containment", Fault::query, [&] {
        if (body.kind() == BodyKind::solid) {
            BRepClass3d_SolidClassifier classifier(shapeOf(body), toPnt(point), tol);
            switch (classifier.State()) {
                case TopAbs_IN:
                    result = Containment::inside;
                    break;
                case TopAbs_OUT:
                    result = Containment::outside;
                    break;
                case TopAbs_ON:
                    result = Containment::boundary;
                    break;
                default:
                    result = Containment::unknown;
                    break;
            }
            return Outcome::success();
        }
        const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(toPnt(point));
        BRepExtrema_DistShapeShape dss(probe, shapeOf(body));
        if (dss.IsDone() && dss.NbSolution() > 0) {
            result = dss.Value() <= tol ? Containment::boundary : Containment::outside;
        }
        return Outcome::success();
    });
    return result;
}

Outcome evalFace(const Body& body, int face, double u, double v, Point3& point, Point3& normal) {
    if (!validFace(body, face))
        return noFace();
    if (!std::isfinite(u) || !std::isfinite(v))
        return Outcome::failure(Code::invalidArgument, "the surface parameters are not numbers");
    return guarded("face evaluation", [&] {
        gp_Pnt p;
        gp_Dir n;
        const bool hasNormal = faceNormal(faceAt(body, face), u, v, p, n);
        point = toPoint3(p.XYZ());
        normal = hasNormal ? Point3{n.X(), n.Y(), n.Z()} : Point3{0.0, 0.0, 1.0};
        return Outcome::success();
    });
}

Outcome faceParamRange(const Body& body, int face, double& umin, double& umax, double& vmin, double& vmax) {
    if (!validFace(body, face))
        return noFace();
    return guarded("face parameter range", [&] {
        BRepTools::UVBounds(faceAt(body, face), umin, umax, vmin, vmax);
        return Outcome::success();
    });
}

Outcome checkBody(const Body& body, CheckReport& report) {
    report = {};
    if (shapeOf(body).IsNull()) {
        report.findings.push_back({TopoKind::body, -1, kNoId, "empty body"});
        return Outcome::success();
    }
    return guarded("check", [&] {
        const TopoDS_Shape& shape = shapeOf(body);
        const auto& topo = body.topology();
        BRepCheck_Analyzer analyzer(shape);
        report.valid = analyzer.IsValid();
        if (report.valid)
            return Outcome::success();
        auto describe = [](const BRepCheck_ListOfStatus& list, std::string& text) {
            for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next()) {
                if (it.Value() == BRepCheck_NoError)
                    continue;
                std::ostringstream os;
                BRepCheck::Print(it.Value(), os);
                std::string s = os.str();
                while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
                    s.pop_back();
                if (!text.empty())
                    text += "; ";
                text += s;
            }
        };
        auto examine = [&](const TopoDS_Shape& s, TopoKind kind, int position, Id id) {
            const Handle(BRepCheck_Result) res = analyzer.Result(s);
            if (res.IsNull())
                return;
            std::string text;
            describe(res->Status(), text);
            for (res->InitContextIterator(); res->MoreShapeInContext(); res->NextShapeInContext()) {
                describe(res->StatusOnShape(), text);
            }
            if (!text.empty())
                report.findings.push_back({kind, position, id, text});
        };
        examine(shape, TopoKind::body, -1, body.bodyId());
        for (int f = 0; f < body.faceCount(); ++f)
            examine(topo.faces[f], TopoKind::face, f, body.faceId(f));
        const TopTools_IndexedMapOfShape& allEdges = topo.allEdges();
        const TopTools_IndexedMapOfShape& allVertices = topo.allVertices();
        for (int i = 1; i <= allEdges.Extent(); ++i) {
            const int pos = topo.edgePosition()[i - 1];
            examine(allEdges(i), TopoKind::edge, pos, pos >= 0 ? body.edgeId(pos) : kNoId);
        }
        for (int i = 1; i <= allVertices.Extent(); ++i) {
            examine(allVertices(i), TopoKind::vertex, topo.vertexPosition()[i - 1], kNoId);
        }
        if (report.findings.empty())
            report.findings.push_back({TopoKind::body, -1, body.bodyId(), "invalid shape"});
        return Outcome::success();
    });
}

namespace {

// A plane face of more loops than this is checked loop by loop: the checker
// compares every loop of a face with every other (each classified against each),
// which grows with the square of the loops.
constexpr int kLoopsCheckedTogether = 16;
// The inner loops that go with the outer one into each part of such a face: the
// checker's work on a part grows with the square of its loops, and each part
// checks the outer loop again.
constexpr size_t kInnerLoopsOfAPart = 7;

bool noFaults(const BRepCheck_ListOfStatus& list) {
    for (BRepCheck_ListIteratorOfListOfStatus it(list); it.More(); it.Next())
        if (it.Value() != BRepCheck_NoError)
            return false;
    return true;
}

// Whether a face lies on a plane (a face may lack its surface).
bool onPlane(const TopoDS_Face& face) {
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face);
    return !surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_Plane));
}

bool checkedLoopByLoop(const TopoDS_Face& face) {
    int loops = 0;
    for (TopoDS_Iterator w(face); w.More() && loops <= kLoopsCheckedTogether; w.Next())
        if (w.Value().ShapeType() == TopAbs_WIRE)
            ++loops;
    return loops > kLoopsCheckedTogether && onPlane(face);
}

// A plane face of many loops, checked in time linear in its loops. The inner
// loops are compared with each other by their boxes on the plane, sorted: two
// whose boxes do not overlap can neither cross nor nest. Where two boxes overlap,
// the face is checked whole. Otherwise the inner loops go a few at a time with
// the outer one into faces of their own on the same plane, each of which the
// checker checks whole: the edges on the face, each loop closed and not crossing
// itself or another, the inner ones inside the outer one, apart and of the
// opposite sense.
bool planeFaceValid(const TopoDS_Face& face) {
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    if (outer.IsNull())
        return BRepCheck_Analyzer(face).IsValid();
    struct Loop {
        TopoDS_Wire wire;
        double umin, vmin, umax, vmax;
    };
    std::vector<Loop> inner;
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE || w.Value().IsSame(outer))
            continue;
        const TopoDS_Wire& wire = TopoDS::Wire(w.Value());
        Bnd_Box2d box;
        BRepTools::AddUVBounds(face, wire, box);
        if (box.IsVoid())
            return BRepCheck_Analyzer(face).IsValid();
        Loop loop{wire, 0, 0, 0, 0};
        box.Get(loop.umin, loop.vmin, loop.umax, loop.vmax);
        inner.push_back(loop);
    }
    std::vector<const Loop*> sorted;
    for (const Loop& loop : inner)
        sorted.push_back(&loop);
    std::sort(sorted.begin(), sorted.end(), [](const Loop* a, const Loop* b) { return a->umin < b->umin; });
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size() && sorted[j]->umin <= sorted[i]->umax; ++j)
            if (sorted[j]->vmin <= sorted[i]->vmax && sorted[i]->vmin <= sorted[j]->vmax)
                return BRepCheck_Analyzer(face).IsValid();
    for (size_t first = 0; first < inner.size(); first += kInnerLoopsOfAPart) {
        TopoDS_Face part = TopoDS::Face(face.EmptyCopied());
        BRep_Builder builder;
        builder.Add(part, outer);
        for (size_t k = first; k < inner.size() && k < first + kInnerLoopsOfAPart; ++k)
            builder.Add(part, inner[k].wire);
        if (!BRepCheck_Analyzer(part).IsValid())
            return false;
    }
    return true;
}

// The solids of a shape made only of solids, each with its shells: closed and
// their faces agreeing in sense; false for anything but solids.
bool shellsOfSolidsValid(const TopoDS_Shape& shape) {
    if (shape.ShapeType() != TopAbs_SOLID && shape.ShapeType() != TopAbs_COMPOUND &&
        shape.ShapeType() != TopAbs_COMPSOLID)
        return false;
    int solids = 0;
    for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
        ++solids;
        BRepCheck_Solid solid(TopoDS::Solid(s.Current()));
        if (!noFaults(solid.Status()))
            return false;
        for (TopoDS_Iterator sh(s.Current()); sh.More(); sh.Next()) {
            if (sh.Value().ShapeType() != TopAbs_SHELL)
                return false;
            BRepCheck_Shell shell(TopoDS::Shell(sh.Value()));
            if (!noFaults(shell.Status()) || shell.Closed() != BRepCheck_NoError ||
                shell.Orientation() != BRepCheck_NoError)
                return false;
        }
    }
    // Faces outside any solid would go unchecked as parts of one.
    return solids > 0 && !TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More() &&
           !TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More();
}

// Whether a plane face has an edge that carries no curve on its plane.
bool lacksPlaneCurve(const TopoDS_Face& face) {
    if (!onPlane(face))
        return false;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        Standard_Boolean stored = Standard_False;
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) curve =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last, &stored);
        if (!curve.IsNull() && !stored)
            return true;
    }
    return false;
}

// A copy of a shape's topology, every face, wire, edge and container new, its
// vertices and all its geometry shared: each new edge holds copies of all the
// curve representations of the old one (the same curves and surfaces over the
// same ranges), and each new sub-shape the old one's tolerance, flags,
// orientation and location. What the checker finds in the copy it finds in the
// original; the copy can be given more without the original changing.
class TopologyCopy {
  public:
    TopoDS_Shape of(const TopoDS_Shape& shape) {
        if (shape.IsNull() || shape.ShapeType() == TopAbs_VERTEX)
            return shape;
        TopoDS_Shape copy = shape;
        const auto known = made_.find(shape.TShape().get());
        if (known != made_.end()) {
            copy.TShape(known->second);
            return copy;
        }
        TopoDS_Shape container;
        container.TShape(emptyOf(shape));
        container.Orientation(TopAbs_FORWARD);
        BRep_Builder builder;
        for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next())
            builder.Add(container, of(it.Value()));
        const Handle(TopoDS_TShape)& from = shape.TShape();
        const Handle(TopoDS_TShape)& to = container.TShape();
        to->Orientable(from->Orientable());
        to->Closed(from->Closed());
        to->Infinite(from->Infinite());
        to->Convex(from->Convex());
        to->Checked(from->Checked());
        to->Modified(from->Modified());
        made_.emplace(from.get(), to);
        copy.TShape(to);
        return copy;
    }

  private:
    static Handle(TopoDS_TShape) emptyOf(const TopoDS_Shape& shape) {
        if (const Handle(BRep_TEdge) from = Handle(BRep_TEdge)::DownCast(shape.TShape()); !from.IsNull()) {
            Handle(BRep_TEdge) to = new BRep_TEdge();
            to->Tolerance(from->Tolerance());
            for (BRep_ListIteratorOfListOfCurveRepresentation it(from->Curves()); it.More(); it.Next())
                to->ChangeCurves().Append(it.Value()->Copy());
            to->Degenerated(from->Degenerated());
            to->SameParameter(from->SameParameter());
            to->SameRange(from->SameRange());
            return to;
        }
        if (const Handle(BRep_TFace) from = Handle(BRep_TFace)::DownCast(shape.TShape()); !from.IsNull()) {
            Handle(BRep_TFace) to = new BRep_TFace();
            to->Surface(from->Surface());
            to->Location(from->Location());
            to->Tolerance(from->Tolerance());
            to->NaturalRestriction(from->NaturalRestriction());
            to->Triangulations(from->Triangulations(), from->ActiveTriangulation());
            return to;
        }
        return shape.TShape()->EmptyCopy();
    }

    std::unordered_map<const TopoDS_TShape*, Handle(TopoDS_TShape)> made_;
};

// A shape whose plane faces' edges carry their curves on the planes. An edge of
// a plane face may carry no curve on the plane: OpenCASCADE then projects its 3D
// curve onto the plane each time the curve is asked for, and the checker asks
// for it in every test of the face, its loops and each pair of them, for one
// face of many loops thousands of times the same projection. Such a shape is
// given as a copy (above) in which each of those edges holds its projection,
// made once: what the checker reads from it is what it would have projected.
// Any other shape is given as it is.
TopoDS_Shape planeCurvesStored(const TopoDS_Shape& shape) {
    bool lacking = false;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More() && !lacking; f.Next())
        lacking = lacksPlaneCurve(TopoDS::Face(f.Current()));
    if (!lacking)
        return shape;
    const TopoDS_Shape copy = TopologyCopy().of(shape);
    BRep_Builder builder;
    for (TopExp_Explorer f(copy, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        if (!onPlane(face))
            continue;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            Standard_Boolean stored = Standard_False;
            double first = 0.0, last = 0.0;
            const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last, &stored);
            if (!curve.IsNull() && !stored)
                builder.UpdateEdge(edge, curve, face, BRep_Tool::Tolerance(edge));
        }
    }
    return copy;
}

// The shape the check is run on: the copy above where it can be made, the shape
// itself otherwise.
TopoDS_Shape checkedForm(const TopoDS_Shape& shape) {
    try {
        return planeCurvesStored(shape);
    } catch (const Standard_Failure&) {
        // A shape the copy cannot be made of is checked as it is.
        return shape;
    }
}

}  // namespace

bool isValid(const Body& body) {
    if (shapeOf(body).IsNull())
        return false;
    bool valid = false;
    const Outcome done = guarded("check", [&] {
        const TopoDS_Shape shape = checkedForm(shapeOf(body));
        bool loopByLoop = false;
        if (body.kind() == BodyKind::solid)
            for (TopExp_Explorer f(shape, TopAbs_FACE); f.More() && !loopByLoop; f.Next())
                loopByLoop = checkedLoopByLoop(TopoDS::Face(f.Current()));
        if (!loopByLoop) {
            valid = BRepCheck_Analyzer(shape).IsValid();
            return Outcome::success();
        }
        // The solids and their shells (closed, their faces agreeing in sense);
        // then each face with its geometry, on its own.
        valid = shellsOfSolidsValid(shape);
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More() && valid; f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            valid = checkedLoopByLoop(face) ? planeFaceValid(face) : BRepCheck_Analyzer(face).IsValid();
        }
        return Outcome::success();
    });
    return done.ok() && valid;
}

}  // namespace tvk
