// Faceting of bodies into triangles keyed by persistent face id, and tessellation of edges into
// polylines keyed by persistent edge id.
//
// Solids and surfaces are drawn, picked, exported and rendered from facets. A faceting run hands
// each face of a body, in the body's face order, to a sink: the face's id, its points and unit
// normals (outward for a solid) and its triangles. Planar faces are triangulated from the polylines
// of their edges by our own sweep-line triangulator (a plate with thousands of holes stays fast), and
// so are cylindrical faces, in their parameter plane (a cylinder is straight along its axis, so strips
// between its boundary points are exact that way). Other curved faces go through OpenCASCADE's mesher
// with its parallel mode off, on a private copy of the faces, so that the body is never changed and
// the same body with the same parameters always gives the same facets. Every face takes its edge
// points from one shared discretisation per edge, so the mesh has no cracks along shared edges.
//
// This header carries no OpenCASCADE types.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// The faceting parameters of one call.
struct FacetParams {
    double surfaceTolerance = 0.0;  // largest chord height, model units; 0 or less: 1/200 of the box diagonal
    double normalTolerance = 0.0;   // largest angle between neighbouring normals, degrees; 0 or less: 20
    // Longest facet side, model units; 0 = no limit (see EffectiveFacetParams). It holds for edge
    // polylines and for planar and cylindrical faces; other curved faces follow only chord and angle.
    double maxEdgeLength = 0.0;
    // Fine faceting honours all tolerances; coarse faceting keeps only the normal tolerance and takes
    // the size-derived chord height and no edge-length limit.
    bool fine = true;
    // The longest facet side on spline faces (any surface other than a plane, cylinder, cone, sphere
    // or torus), model units, fine or coarse; 0 = none. A positive value below 0.01 counts as 0.01.
    double splineMaxEdgeLength = 0.0;
};

// The values a run really uses, after defaults and limits: a negative edge length is no limit, and a
// positive one below 0.01 is raised to 0.01 (finer steps flood the mesh without showing anything).
struct EffectiveFacetParams {
    double chord = 0.0;                // model units, > 0
    double angleRadians = 0.0;         // > 0
    double maxEdgeLength = 0.0;        // 0 = no limit
    double splineMaxEdgeLength = 0.0;  // 0 = no limit
};
// `boxDiagonal` is the length of the body's box diagonal (for the size-derived chord height).
EffectiveFacetParams effectiveFacetParams(const FacetParams& params, double boxDiagonal);

// The facets of one face.
struct FacetFace {
    Id faceId = kNoId;  // the face's persistent id (kNoId when it has none)
    int position = -1;  // the face's position in the body's face list
    std::span<const Point3> points;
    std::span<const Point3> normals;     // one unit normal per point
    std::span<const int32_t> triangles;  // index triples, counter-clockwise seen from the normals' side
};

// Receives faces one at a time. The spans are valid only during the call.
class FacetSink {
  public:
    virtual ~FacetSink() = default;
    // Answer false to stop the run (the run then fails with Code::interrupted).
    virtual bool addFace(const FacetFace& face) = 0;
};

// Counts of a faceting run.
struct FacetStats {
    int faces = 0;          // faces handed to the sink
    int points = 0;         // points handed out
    int triangles = 0;      // triangles handed out
    int planarFaces = 0;    // faces triangulated by the planar triangulator
    int fallbackFaces = 0;  // planar faces the planar triangulator refused, meshed by the general mesher
};

// Facets every face of the body, in the body's face order; a face that gives no triangle is not handed
// out. Fails (with a message) for an empty body or a body without faces, when the mesher fails, or when
// the sink stops the run; never throws.
Outcome facetBody(const Body& body, const FacetParams& params, FacetSink& sink, FacetStats* stats = nullptr);

// A sink that keeps the facets in single precision, one record per face, in the order they came.
struct FacetRecord {
    Id faceId = kNoId;
    int position = -1;
    std::vector<float> points;   // x, y, z per point
    std::vector<float> normals;  // x, y, z per point
    std::vector<int32_t> triangles;
};
class FacetCollector : public FacetSink {
  public:
    bool addFace(const FacetFace& face) override;
    const std::vector<FacetRecord>& faces() const { return faces_; }
    // The record of the first face with this id, or null.
    const FacetRecord* find(Id faceId) const;
    int triangleCount() const;

  private:
    std::vector<FacetRecord> faces_;
};

// The polyline of one edge, from its start to its end vertex.
struct EdgePolyline {
    Id edgeId = kNoId;
    int position = -1;
    std::span<const Point3> points;
};

class EdgeSink {
  public:
    virtual ~EdgeSink() = default;
    // Answer false to stop the run.
    virtual bool addEdge(const EdgePolyline& edge) = 0;
};

// Tessellates every edge of the body the program sees (no seams, no degenerate edges), in the body's
// edge order, within the chord height and angle of the parameters; a straight edge gives its two ends
// (more when a maximum edge length asks for it).
Outcome tessellateEdges(const Body& body, const FacetParams& params, EdgeSink& sink);
// One edge by position.
Outcome tessellateEdge(const Body& body, int edge, const FacetParams& params, std::vector<Point3>& points);

// The kind of an edge's curve, by which wireframe drawing chooses how many points to sample.
enum class EdgeCurveKind : int {
    none = 0,      // no curve (a degenerate edge) or no edge at that position
    straight = 1,  // a line
    ellipse = 2,   // a circle or an ellipse
    spline = 11,   // any other curve: B-spline, Bezier, conic, offset or intersection curve
};
EdgeCurveKind edgeCurveKind(const Body& body, int edge);

// `count` points at equal parameter steps from the edge's start vertex to its end vertex (count >= 2).
Outcome sampleEdge(const Body& body, int edge, int count, std::vector<Point3>& points);

}  // namespace tvk
