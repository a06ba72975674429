// Questions asked of a body: measures (volume, area, mass and planar-face properties, lengths), its
// box, topology counts and closedness, distances and nearest points, ray tests, point containment,
// surface evaluation, and validity checks.
//
// Every function works on an immutable body and answers through an Outcome (or a plain value where no
// failure is possible); OpenCASCADE exceptions never leave. Faces and edges are named by their
// position in the body's lists; their persistent ids come along in the results. All points and
// normals are in model (world) coordinates. This header carries no OpenCASCADE types.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// Relative accuracy every area, volume and mass computation reaches: each face is
// integrated again, more finely, until two passes agree to a tenth of this share of
// its measure and of the body's.
inline constexpr double kMeasureAccuracy = 1e-8;

// The mass properties of a body (unit density), in the order of the program's 23-double record.
struct MassProperties {
    double volume = 0.0;
    Point3 centroid;
    // Inertia tensor about the centroid: xx, yy, zz, yz, zx, xy. The diagonal holds the moments
    // (xx = integral of y^2 + z^2); the off-diagonal entries hold the negated products (yz = -integral
    // of y z), as the tensor's matrix has them.
    std::array<double, 6> inertia{};
    std::array<double, 3> principalMoments{};
    std::array<Point3, 3> principalAxes{};  // unit vectors, in the order of the moments
    double accuracy = 0.0;                  // relative accuracy achieved
};

// The area properties of one face, in the order of the program's 13-double record. For a face that
// is not planar only the area and the perimeter are filled; the rest stays 0.
struct PlanarProperties {
    double area = 0.0;
    Point3 centroid;
    std::array<double, 2> moments{};  // principal second moments of area about the centroid, in the plane
    std::array<Point3, 2> axes{};     // their unit axes, in the plane
    double perimeter = 0.0;           // summed length of the face's edges
    bool planar = false;
};

// Measures fail (with a message) for a body without faces or a face position out of range;
// massProperties also for a body that is not closed or encloses no volume.
Outcome volume(const Body& body, double& out);  // out: -1.0 on failure
// The volume as `volume` gives it (kept for the checks against closed forms).
Outcome preciseVolume(const Body& body, double& out);
Outcome area(const Body& body, double& out);  // total area of all faces; out: 0.0 on failure
Outcome faceArea(const Body& body, int face, double& out);
// Values below the model's resolution relative to the body's size (rounding, such as
// the products of inertia of a symmetric body) come as 0.
Outcome massProperties(const Body& body, MassProperties& out);
// The mass properties of several bodies taken together, each part with its
// density: volume holds the total mass, the centroid is the centre of mass, and
// the tensor (scaled by the densities) is about that centre, each part's moved
// there by the parallel-axis terms, with its principal moments (ascending) and
// axes. A total mass not above kMinimumCombinedMass gives all zeros. Values below the
// model's resolution relative to the parts' spread come as 0, as for one body.
inline constexpr double kMinimumCombinedMass = 1e-6;
MassProperties combineMassProperties(std::span<const MassProperties> parts,
                                     std::span<const double> densities);
Outcome planarProperties(const Body& body, int face, PlanarProperties& out);
// Length of one edge, and of all the edges the program sees (0.0 without edges).
double edgeLength(const Body& body, int edge);
double totalEdgeLength(const Body& body);

struct Box3 {
    bool empty = true;
    Point3 min, max;
};
// The tight box of the body's geometry (not enlarged by tolerances); empty for an empty body.
Box3 boundingBox(const Body& body);
// A box that holds the body, larger than the tight one where its spline
// geometry's control points reach further out: cheap for bodies of many
// free-form faces, for sizes and tolerances rather than for extents.
Box3 roughBoundingBox(const Body& body);

// Topology counts of the kinds the program asks about.
enum class TopoCount : int {
    lumps = 1,  // solids, or connected pieces of a body without solids
    shells = 2,
    loops = 3,  // wires that bound faces
    faces = 4,
    wires = 5,    // wires not on any face
    edges = 6,    // edges the program sees
    coedges = 7,  // uses of those edges by faces (a seam counts twice)
    vertices = 8,
    tolerantEdges = 9,  // edges whose tolerance exceeds the session's linear tolerance
    tolerantCoedges = 10,
    tolerantVertices = 11,
};
// The count; 0 for a kind outside the table.
int countTopology(const Body& body, int kind);

// True when every edge with a curve bounds two faces (or is a seam); a body made of one face without
// edges (a full sphere, a torus) is closed; a body without faces is not.
bool isClosed(const Body& body);
// The edges whose tolerance exceeds the session's linear tolerance, by position.
std::vector<int> tolerantEdges(const Body& body);

// The nearest point of the body's faces to a point. `face` selects one face by position (-1: all
// faces); the first of equally near faces in list order wins, and a distance of 0 ends the search.
struct ClosestPoint {
    Point3 point;
    double distance = 0.0;
    double u = 0.0, v = 0.0;  // surface parameters of the face at the point
    int face = -1;
    Id faceId = kNoId;
};
Outcome closestPointOnFaces(const Body& body, const Point3& point, int face, ClosestPoint& out);
// The same over the faces at the given positions (empty: every face), with the same
// tie rule: the first in list order of equally near faces wins. Faces whose box lies
// farther than the best answer so far are passed over.
Outcome closestPointOnFaces(const Body& body, const Point3& point, std::span<const int> faces,
                            ClosestPoint& out);

// Whether some point of the body's faces is known to lie within `reach` of `point`,
// found cheaply: each face whose box is near enough sampled on a coarse grid and the
// nearest sample refined locally, the foot kept when it lies on the face. A true
// answer is certain (the nearest point is at least as near); false only says that no
// such point was found, and the nearest-point query above settles it.
bool facesWithinReach(const Body& body, const Point3& point, double reach);

// Minimum distance between two bodies, with the nearest points on each.
struct DistanceResult {
    double distance = 0.0;
    Point3 onFirst, onSecond;
};
Outcome distance(const Body& first, const Body& second, DistanceResult& out);
// The same between parts of bodies: a whole body (edge -1) or one of its edges.
Outcome distance(const Body& first, int firstEdge, const Body& second, int secondEdge, DistanceResult& out);
// The point of a body (edge -1) or of one of its edges nearest to a point, with its distance.
Outcome nearestPoint(const Body& body, int edge, const Point3& point, Point3& out, double& distance);

// A ray (origin, direction) against the body's faces. Hits are sorted by their ray parameter (ties in
// face order); a hit on a face boundary (an edge or a vertex) is listed for each face it touches, with
// onBoundary set. Only hits ahead of the origin count.
struct RayHit {
    Point3 point;
    double parameter = 0.0;  // distance along the unit direction
    int face = -1;
    Id faceId = kNoId;
    double u = 0.0, v = 0.0;
    Point3 normal;  // outward surface normal there (turned for a reversed face)
    bool onBoundary = false;
};
Outcome rayTest(const Body& body, const Point3& origin, const Point3& direction, int maxHits,
                std::vector<RayHit>& hits);

// The ray test of one body prepared once: the body's faces are loaded for intersection when it is
// made, so that many rays against the same body (a cursor moving over it) cost only the rays. It
// holds the body, and answers exactly what rayTest answers.
class RayIntersector {
  public:
    explicit RayIntersector(BodyPtr body);
    ~RayIntersector();
    RayIntersector(const RayIntersector&) = delete;
    RayIntersector& operator=(const RayIntersector&) = delete;

    const BodyPtr& body() const { return body_; }
    Outcome cast(const Point3& origin, const Point3& direction, int maxHits, std::vector<RayHit>& hits);

  private:
    struct Loaded;
    BodyPtr body_;
    std::unique_ptr<Loaded> loaded_;
};

// Edges that pass within `tolerance` of a ray, nearest along the ray first.
struct EdgeRayHit {
    int edge = -1;
    Id edgeId = kNoId;
    double parameter = 0.0;  // along the ray, where it passes the edge
    Point3 onEdge;           // the edge's point nearest the ray
    double distance = 0.0;
};
Outcome edgesNearRay(const Body& body, const Point3& origin, const Point3& direction, double tolerance,
                     std::vector<EdgeRayHit>& hits);

enum class Containment : int { unknown = 0, inside = 1, boundary = 2, outside = 3 };
// Where a point lies with respect to a body: a solid answers inside, boundary or outside; a sheet or
// wire answers boundary (within tolerance of it) or outside. tolerance <= 0 takes the session's.
Containment classifyPoint(const Body& body, const Point3& point, double tolerance = 0.0);

// The point and unit normal (outward, turned for a reversed face) of a face at surface parameters.
Outcome evalFace(const Body& body, int face, double u, double v, Point3& point, Point3& normal);
// The parameter box of a face's surface over the face.
Outcome faceParamRange(const Body& body, int face, double& umin, double& umax, double& vmin, double& vmax);

// A finding of the validity check.
struct CheckFinding {
    TopoKind kind = TopoKind::none;  // body, face, edge or vertex
    int position = -1;               // in the body's lists (-1: the body, or a hidden edge/vertex)
    Id id = kNoId;
    std::string problem;  // the checker's status text
};
struct CheckReport {
    bool valid = false;
    std::vector<CheckFinding> findings;
};
// Runs the full geometric and topological check; an empty body is invalid.
Outcome checkBody(const Body& body, CheckReport& report);
// Just the verdict.
bool isValid(const Body& body);

}  // namespace tvk
