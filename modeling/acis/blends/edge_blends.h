// Blend and chamfer features on the kernel: the edge questions the tools ask while the user
// picks, the per-edge records and how they become kernel edges again, the routing of the
// blend subtypes to their builders, and the builders of edge rounds, corner features,
// single-face rounds and chamfers.
//
// A blend feature's body is its input solid's body (parent 1, linked with
// LINK_SOLID_FILLET) with some edges rounded or bevelled. Every builder follows session/operations.h:
// it works on the input's body, finds its edges again by their persistent ids (or, when an
// id is gone, by the two faces the edge joined), lets the kernel blend them, and hands the
// result over with GEI_ReplaceBody as its last step, so that faces beside a blend keep
// their ids and the blend faces get fresh ones. A failure is reported once with its
// message and the feature keeps its body; a stop by the user (Escape, last-error code 333)
// is neither reported nor retried.
//
// Edge sets are positions in the working body's edge list; bodies never change, so a set
// stays valid for the body it was collected on.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"
#include "modeling/acis/session/persistent_ids.h"
#include "platform/kernel/bodies/core.h"

class EntData;

// The blend subtypes and the builder each is routed to.
inline constexpr uint8_t GEI_CHAMFER_DISTANCE_ANGLE = 175;  // GEI_BuildChamfer
inline constexpr uint8_t GEI_CHAMFER_VARYING = 176;         // GEI_BuildChamfer
inline constexpr uint8_t GEI_CHAMFER_RETIRED = 177;         // GEI_BuildChamfer: nothing, 0
inline constexpr uint8_t GEI_SINGLE_EDGE_ROUND = 210;       // GEI_BuildSingleEdgeRound
inline constexpr uint8_t GEI_CHAMFER_KINDS = 211;           // GEI_BuildChamfer
inline constexpr uint8_t GEI_FACE_ROUND = 221;              // GEI_RoundFaceEdges
inline constexpr uint8_t GEI_CORNER_ROUND = 222;            // GEI_BuildCornerRound
inline constexpr uint8_t GEI_EDGE_BLEND = 235;              // GEI_BuildEdgeBlend
inline constexpr uint8_t GEI_FACE_BLEND = 236;              // GEI_BuildFaceBlend (builders.h)

// Two unit normals whose dot product is above this in absolute value meet tangentially.
inline constexpr double GEI_TANGENT_DOT = 0.999;
// Two normals whose dot product is below this in absolute value meet at a right angle.
inline constexpr double GEI_RIGHT_ANGLE_DOT = 0.00001;
// Start and end distances of a chamfer closer than this make a constant chamfer.
inline constexpr double GEI_CHAMFER_CONSTANT_SPAN = 0.0001;

// One per-edge record of a blend or chamfer feature. The key is the record's edge id (the
// face id for chamfers whose mode is 1; the point's index + 1 for point-radius records).
struct BlendRecord {
    int32_t key = -1;
    double value1 = 0.0;       // first distance or radius
    double value2 = 0.0;       // second distance or end radius
    double value3 = 0.0;       // third value
    double value4 = 0.0;       // fourth value
    int32_t pointEdgeId = -1;  // the edge carrying a radius point
    int32_t face1Id = -1;      // the faces beside the edge when the record was made
    int32_t face2Id = -1;
    int16_t chain = 0;     // 1: the edge's tangent chain
    int16_t reversed = 0;  // 1: the values run the other way
};

// Implemented by the blend feature solids beside KernelFeatureSolid (session/operations.h).
class KernelBlendFeature {
  public:
    virtual ~KernelBlendFeature() = default;
    // The records in list order.
    virtual std::vector<BlendRecord> BlendRecords() const = 0;
};

using EdgeSet = std::vector<int>;

// The entity's blend records, or null when it keeps none.
const KernelBlendFeature* GEI_BlendFeatureOf(const EntData* entity);
// The feature's records (none without them).
std::vector<BlendRecord> GEI_BlendRecordsOf(const EntData* feature);
// Whether an edge round or chamfer (subtypes 175, 176, 211, 235) has a record
// whose first value, its radius or distance, is below zero: it is not built.
bool GEI_HasNegativeBlendSize(const EntData* feature);
// The feature's inputs: parent 1, the solid whose body is blended, and parent 2 (a curve
// or a second body), each null when missing. 1 when parent 1 exists.
int16_t GEI_BlendParents(EntData* feature, EntData** parent1, EntData** parent2);

// ---- edge and face identity -------------------------------------------------------------

// The ids of the edge's first two faces: 1 when it has two; with one face only the first
// id is set and the answer is 0; 0 for anything that is not an edge.
int16_t GEI_GetFaceIdsOfEdge(const KernelObject& edge, int32_t* faceId1, int32_t* faceId2);
// 1 when the normals of the edge's first two faces at its middle are parallel (either
// way); 0 otherwise, also for an edge with fewer than two faces.
int16_t GEI_IsTangentEdge(const KernelObject& edge);
// 1 when the entity's body has an edge with the id and it is not tangent.
int16_t GEI_IsSharpEdge(const EntData* entity, int32_t edgeId);
// Appends the ids of the edge's tangent chain (edges without ids are skipped) to the list
// (when given) and draws each chain edge when asked. 0 when the edge is not found.
int16_t GEI_GetSmoothEdgeChain(EntData* entity, int16_t draw, int32_t edgeId, IdList* list);

// ---- records and edge sets ----------------------------------------------------------------

// The first edge of the first face (in kernel order) that also bounds the second; -1 when
// either face is missing or they share no edge.
int GEI_FindEdgeByFacePair(const tvk::Body& body, int32_t faceId1, int32_t faceId2);
// The record's edge on the body: by its id, else by its two faces; -1 when neither finds it.
int GEI_ResolveRecordEdge(const tvk::Body& body, const BlendRecord& record);
// The edges of all the records at once (-1 where a record's edge is not found), the same
// answers as GEI_ResolveRecordEdge, with the body's ids looked up through one index.
std::vector<int> GEI_ResolveRecordEdges(const tvk::Body& body, const std::vector<BlendRecord>& records);
// Appends the edges of `from` not yet in `to`; 1 when `from` was not empty.
int16_t GEI_AppendEdgeList(const EdgeSet& from, EdgeSet* to);
// Adds the edge's tangent chain (grow) or the edge alone to the set, each edge once.
void GEI_AddEdgeOrChain(const tvk::Body& body, int edge, bool grow, EdgeSet* set);
// The edges of every record (chains where a record asks; for a chamfer of subtype 211
// whose mode is nonzero, all edges of the face the key names) and the last record's
// value1. 0 when a face of a face-keyed record is missing.
int16_t GEI_CollectRecordEdges(EntData* feature, const tvk::Body& body, EdgeSet* edges, double* value);
// The same walk for rounds, never face-keyed; radius = the last record's value1.
void GEI_CollectBlendEdges(EntData* feature, const tvk::Body& body, EdgeSet* edges, double* radius);
// The vertices where two or more of the edges meet, in the order they were met the second
// time; answers the last of them, or -1. (The kernel rounds such corners itself: the
// vertex-blend values a and b only tell that a corner is meant.)
int GEI_MarkSharedVertices(double a, const tvk::Body& body, const EdgeSet& edges, double b,
                           std::vector<int>* vertices);
// 1 as soon as a record's value1 differs from the first one's (the count then covers the
// records walked so far); 0 when all agree, with the full count.
int16_t GEI_RecordValuesDiffer(EntData* feature, int32_t* count);

// ---- routing ----------------------------------------------------------------------------

// True for the subtypes of the table above.
bool GEI_IsBlendSubtype(uint8_t subtype);
// Runs the builder of the feature's subtype: 1 when it received a new body, else 0.
int16_t GEI_BuildBlendFeature(EntData* feature);

// ---- corner features and single-face rounds -----------------------------------------------

// The point at `length` along the edge from its vertex `vertex`; false when the edge is
// shorter or the vertex is not on it.
bool GEI_PointAtEdgeLength(const tvk::Body& body, int edge, int vertex, double length, tvk::Point3* out);
// Cuts (convex corner) or fills (concave corner) the corner at point `corner` with the
// planar cap through `cap` (three points or more). The outcome of the Boolean.
tvk::Outcome GEI_ApplyCornerCap(const tvk::Point3& corner, const std::vector<tvk::Point3>& cap,
                                tvk::BodyPtr* body);
// The corner chamfer: the records' edges meet at a corner; each is cut at value1 from the
// corner and the corner is replaced by the flat cap through those points. 1 when cut.
int16_t GEI_ChamferCorner(EntData* feature, tvk::BodyPtr* body);
int16_t GEI_BuildCornerRound(EntData* feature);
int16_t GEI_RoundFaceEdges(EntData* feature);
int16_t GEI_BuildSingleEdgeRound(EntData* feature);
// The edge checked against the two face ids the feature keeps (value6, value7): the edge
// itself when its faces match in order, else the one edge of the body between those faces;
// -1 when none or several are.
int GEI_ResolveEdgeByFaces(EntData* feature, EntData* input, const tvk::Body& body, int edge);

// ---- chamfers ----------------------------------------------------------------------------

// distance × tan(angle in degrees); 0 below 1e-14.
double GEI_DistanceByAngle(double distance, double degrees);
// The four distances of record `index` (d1, d2 on the first side at the start and end; d3,
// d4 on the second side) and whether it runs reversed. False when there is no such record.
bool GEI_GetChamferDistances(EntData* feature, int index, double* d1, double* d2, double* d3, double* d4,
                             int16_t* reversed);
// The edges of record `index` (a missing record: true with none).
bool GEI_CollectChamferEdges(EntData* feature, const tvk::Body& body, int index, EdgeSet* edges,
                             bool firstAttempt);
tvk::Outcome GEI_ChamferRecords(EntData* feature, tvk::BodyPtr* body, int attempt);
tvk::Outcome GEI_ChamferEqual(EntData* feature, EntData* input, tvk::BodyPtr* body);
tvk::Outcome GEI_ChamferPerEdge(EntData* feature, tvk::BodyPtr* body, int attempt);
int16_t GEI_BuildChamfer(EntData* feature);

// ---- edge rounds ---------------------------------------------------------------------------

int16_t GEI_UsePerEdgeRounds(EntData* feature);
tvk::Outcome GEI_RoundsPerEdge(EntData* feature, tvk::BodyPtr* body, int attempt);
// Plain rounds, then the scaled, two-ends and chord-width retries; *body changes only when
// one of them succeeded.
tvk::Outcome GEI_BlendEdgesWithRetries(EntData* feature, EntData* input, tvk::BodyPtr* body);
// 1 when the first edge's two faces meet at a right angle at its start.
int16_t GEI_IsRightAngleEdge(const tvk::Body& body, const EdgeSet& edges);
// On a right-angle edge: the edges as a fixed-width blend whose width is the chord √2 r of
// the round; 1 when that succeeded (its outcome in *outcome).
int16_t GEI_BlendAsChordWidth(EntData* feature, tvk::BodyPtr* body, tvk::Outcome* outcome);
tvk::Outcome GEI_BlendWithReferenceEdge(EntData* feature, tvk::BodyPtr* body);
int16_t GEI_BuildEdgeBlend(EntData* feature);
