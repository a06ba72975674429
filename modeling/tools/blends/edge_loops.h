// The edges a blend or chamfer works on, and which way each of them runs.
//
// The tools take the edges of one solid from the selection: edges picked one
// by one, and faces picked whole, which stand for all their edges. Records
// that are not symmetric along an edge (two distances, a value running from
// a start to an end) need the edges of one face loop to run the same way
// round, while the kernel gives every edge a direction of its own. The loop
// orientation settles a reversed flag per edge: within each face loop every
// edge runs as the loop's first edge does, unless an edge that an earlier
// face settled runs the other way, and then the whole loop follows it. Faces
// are settled greedily, the face holding most of the picked edges first.
//
// Every set and map is keyed by id and walked in ascending id order, so the
// same input gives the same answer. A face loop is ordered by nearest ends,
// found through a grid of the edges' end points, so a face of thousands of
// edges is ordered in close to linear time.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
namespace tvk {
class Body;
}

// Two end points closer than this coincide.
inline constexpr double SOLTOOL_LOOP_TOLERANCE = 0.0001;

// What the orientation knows of one edge.
struct EdgeEndInfo {
    Pt3D start, end;
    int32_t face1 = -1, face2 = -1;
    bool reversed = false;
};

// The edges of one face in loop order.
struct FaceLoopInfo {
    std::vector<int32_t> m_aEdgesID;
};

using EdgeIdSet = std::set<int32_t>;
using EdgeReversedMap = std::map<int32_t, bool>;
using EdgeEndMap = std::map<int32_t, EdgeEndInfo>;

// Empties `edges`, then adds, for every selection record of `solid` in
// order, a picked edge's id or every edge of a picked face. Records of other
// entities and of other kinds add nothing, nor does a face the body lacks.
void soltool_GatherPickedEdges(EntData* solid, EdgeIdSet* edges);

// Fills `result` with one reversed flag per edge of `edges` (see the file
// comment): 1, or 0 when the end points of an edge met could not be had
// (every flag then false).
int16_t soltool_OrientEdgeLoops(EntData* solid, const EdgeIdSet& edges, EdgeReversedMap* result);
int16_t soltool_OrientEdgeLoops(const tvk::Body& body, const EdgeIdSet& edges, EdgeReversedMap* result);

// The smallest of the four end-to-end distances of two edges.
double soltool_EdgeEndGap(const EdgeEndInfo& a, const EdgeEndInfo& b);
// Swaps the ends and toggles the reversed flag.
void soltool_ReverseEdgeEnd(EdgeEndInfo* record);
// Whether a settled edge of the loop runs round it the other way than the
// edge at `index`; false when that edge is closed (its ends coincide).
bool soltool_LoopDisagrees(const std::vector<int32_t>& loop, const EdgeIdSet& fixedEdges,
                           const EdgeEndMap& records, size_t index);
// soltool_LoopDisagrees from the first settled edge of the loop; false when none is settled.
bool soltool_CheckFixedLoop(const std::vector<int32_t>& loop, const EdgeIdSet& fixedEdges,
                            const EdgeEndMap& records);
// Orders the raw edges of one face by nearest ends, starting from the first.
std::vector<int32_t> soltool_OrderLoop(const std::vector<int32_t>& raw, const EdgeEndMap& records);
