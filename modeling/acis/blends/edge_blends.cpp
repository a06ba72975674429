// Edge identity, blend records and edge sets, and the routing of the blend subtypes
// (see edge_blends.h).
#include "modeling/acis/blends/edge_blends.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "modeling/acis/blends/builders.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/blends/blend.h"

// Turns the per-edge records of a blend feature into positions in a kernel body's edge list,
// answers identity and tangency questions about single edges, and sends a feature to the builder
// for its subtype. Records are reached through a dynamic cast, so an entity that keeps none yields
// an empty list. Resolution tries the persistent edge id first and the two neighbouring faces
// second. The positions then pass through a collector that holds each edge once and can widen it
// to its tangent chain.
const KernelBlendFeature* GEI_BlendFeatureOf(const EntData* entity) {
    return dynamic_cast<const KernelBlendFeature*>(entity);
}

std::vector<BlendRecord> GEI_BlendRecordsOf(const EntData* feature) {
    const KernelBlendFeature* f = GEI_BlendFeatureOf(feature);
    return f != nullptr ? f->BlendRecords() : std::vector<BlendRecord>{};
}

// Both outputs are written on every path, a null feature included, so callers need not initialise
// them. Only parent 1 decides the answer; a missing parent 2 shows up as a null pointer alone.
int16_t GEI_BlendParents(EntData* feature, EntData** parent1, EntData** parent2) {
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (feature != nullptr) {
        if (!link_FindParent(feature->LinkHead(), LINK_SOLID_FILLET, 1, &first))
            first = nullptr;
        if (!link_FindParent(feature->LinkHead(), LINK_SOLID_FILLET, 2, &second))
            second = nullptr;
    }
    if (parent1 != nullptr)
        *parent1 = first;
    if (parent2 != nullptr)
        *parent2 = second;
    return first != nullptr ? 1 : 0;
}

// ---- edge and face identity -------------------------------------------------------------

namespace {

bool IsEdge(const KernelObject& object) {
    // The index is checked against the object's own body, so callers that pass this test can use
    // it in that body's edge queries directly.
    return object.body && object.kind == tvk::TopoKind::edge && object.index >= 0 &&
           object.index < object.body->edgeCount();
}

}  // namespace

int16_t GEI_GetFaceIdsOfEdge(const KernelObject& edge, int32_t* faceId1, int32_t* faceId2) {
    if (!IsEdge(edge))
        return 0;
    const std::vector<int> faces = edge.body->edgeFaces(edge.index);
    // An edge without faces leaves both outputs as the caller set them, so they need a starting
    // value if they are read after a 0.
    if (!faces.empty() && faceId1 != nullptr)
        *faceId1 = edge.body->faceId(faces[0]);
    if (faces.size() < 2)
        return 0;
    if (faceId2 != nullptr)
        *faceId2 = edge.body->faceId(faces[1]);
    return 1;
}

int16_t GEI_IsTangentEdge(const KernelObject& edge) {
    if (!IsEdge(edge))
        return 0;
    double dot = 0.0;
    if (!tvk::edgeFaceNormalDot(*edge.body, edge.index, dot))
        return 0;
    return dot > GEI_TANGENT_DOT ? 1 : 0;
}

int16_t GEI_IsSharpEdge(const EntData* entity, int32_t edgeId) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody())
        return 0;
    const KernelObject edge = GEI_FindEdgeById(object.body, edgeId, false);
    if (!edge)
        return 0;
    // Sharp is the plain negation of tangent. An edge whose face normals cannot be compared gets 0
    // from GEI_IsTangentEdge and therefore counts as sharp.
    return GEI_IsTangentEdge(edge) == 0 ? 1 : 0;
}

int16_t GEI_GetSmoothEdgeChain(EntData* entity, int16_t draw, int32_t edgeId, IdList* list) {
    const KernelObject object = GEI_GetBody(entity);
    if (!object.IsBody())
        return 0;
    const KernelObject edge = GEI_FindEdgeById(object.body, edgeId, false);
    if (!edge)
        return 0;
    for (int e : tvk::smoothEdgeChain(*object.body, edge.index)) {
        const tvk::Id id = object.body->edgeId(e);
        // The list works by id and the drawing by position, so a chain edge without an id is still
        // drawn although it is not listed.
        if (id != tvk::kNoId && list != nullptr)
            list->Add(id);
        if (draw != 0)
            GEI_DrawEntity(KernelObject::OfEdge(object.body, e), nullptr);
    }
    return 1;
}

// ---- records and edge sets ----------------------------------------------------------------

namespace {

// The first position of each wanted id among the body's faces or edges, as findFace and
// findEdge answer them, found in one pass over the body's ids: resolving many records costs
// one walk over the body, not one each.
std::unordered_map<tvk::Id, int> FirstPositions(const std::vector<tvk::Id>& ids,
                                                std::unordered_map<tvk::Id, int> wanted) {
    // Counts the ids still to be found, which lets the walk stop early. With 7 and 9 wanted in the
    // ids 5, 7, 9, 7, the map gets 7 at 1 and 9 at 2, and the last entry is not looked at. Wanted
    // entries must arrive as -1.
    size_t left = wanted.size();
    for (int i = 0; i < static_cast<int>(ids.size()) && left > 0; ++i) {
        const auto it = wanted.find(ids[i]);
        // The negative test keeps the first position when an id repeats, and stops the repeat from
        // lowering the counter a second time.
        if (it != wanted.end() && it->second < 0) {
            it->second = i;
            --left;
        }
    }
    return wanted;
}

int Lookup(const std::unordered_map<tvk::Id, int>& map, tvk::Id id) {
    const auto it = map.find(id);
    // An id that was never asked for and one that was not found both read as -1, so callers need a
    // single test.
    return it == map.end() ? -1 : it->second;
}

int SharedEdge(const tvk::Body& body, int f1, int f2) {
    if (f1 < 0 || f2 < 0)
        return -1;
    const std::vector<int> second = body.faceEdges(f2);
    // The order of the first face's edges decides, so swapping the faces can change the answer
    // when they share several edges.
    for (int e : body.faceEdges(f1))
        if (std::find(second.begin(), second.end(), e) != second.end())
            return e;
    return -1;
}

}  // namespace

int GEI_FindEdgeByFacePair(const tvk::Body& body, int32_t faceId1, int32_t faceId2) {
    return SharedEdge(body, body.findFace(faceId1), body.findFace(faceId2));
}

int GEI_ResolveRecordEdge(const tvk::Body& body, const BlendRecord& record) {
    const int byId = record.key == tvk::kNoId ? -1 : body.findEdge(record.key);
    if (byId >= 0)
        return byId;
    return GEI_FindEdgeByFacePair(body, record.face1Id, record.face2Id);
}

std::vector<int> GEI_ResolveRecordEdges(const tvk::Body& body, const std::vector<BlendRecord>& records) {
    std::vector<int> out;
    out.reserve(records.size());
    // Up to three records are resolved one by one without building any map; from four on they
    // share the two id maps below.
    if (records.size() < 4) {
        for (const BlendRecord& r : records)
            out.push_back(GEI_ResolveRecordEdge(body, r));
        return out;
    }
    std::unordered_map<tvk::Id, int> keys;
    for (const BlendRecord& r : records)
        if (r.key != tvk::kNoId)
            keys.emplace(r.key, -1);
    keys = FirstPositions(body.edgeIds(), std::move(keys));
    std::unordered_map<tvk::Id, int> faces;
    for (const BlendRecord& r : records) {
        // Only records whose edge id failed ask for their faces. When all keys resolve, the face
        // map stays empty and the second walk ends before its first step.
        if (Lookup(keys, r.key) >= 0)
            continue;
        for (tvk::Id f : {r.face1Id, r.face2Id})
            if (f != tvk::kNoId)
                faces.emplace(f, -1);
    }
    faces = FirstPositions(body.faceIds(), std::move(faces));
    for (const BlendRecord& r : records) {
        const int byId = Lookup(keys, r.key);
        // One entry is pushed per record, -1 included, because the callers read this list and the
        // records with the same index.
        out.push_back(byId >= 0 ? byId
                                : SharedEdge(body, Lookup(faces, r.face1Id), Lookup(faces, r.face2Id)));
    }
    return out;
}

int16_t GEI_AppendEdgeList(const EdgeSet& from, EdgeSet* to) {
    if (to != nullptr)
        for (int e : from)
            if (std::find(to->begin(), to->end(), e) == to->end())
                to->push_back(e);
    // The answer tells whether there was input, not whether something was added: appending 3, 5 to
    // a set holding 5 gives 5, 3 and 1, and doing it again still gives 1.
    return from.empty() ? 0 : 1;
}

namespace {

// Collects edges once each; a set keeps the test cheap for long lists.
class EdgeCollector {
  public:
    explicit EdgeCollector(EdgeSet* out) : out_(out) {
        // Edges already in the caller's set count as seen. Nothing else should add to that set
        // while the collector is in use, or the two fall out of step.
        if (out_ != nullptr)
            seen_.insert(out_->begin(), out_->end());
    }
    void Add(const tvk::Body& body, int edge, bool grow) {
        if (edge < 0 || out_ == nullptr)
            return;
        if (grow) {
            const std::vector<int> chain = tvk::smoothEdgeChain(body, edge);
            // An empty chain falls through to the line that adds the edge alone, so a request to
            // grow does not lose the picked edge.
            if (!chain.empty()) {
                for (int e : chain)
                    if (seen_.insert(e).second)
                        out_->push_back(e);
                return;
            }
        }
        if (seen_.insert(edge).second)
            out_->push_back(edge);
    }

  private:
    EdgeSet* out_;
    std::unordered_set<int> seen_;
};

}  // namespace

void GEI_AddEdgeOrChain(const tvk::Body& body, int edge, bool grow, EdgeSet* set) {
    if (edge < 0 || set == nullptr)
        return;
    // GEI_AppendEdgeList answers 0 only for an empty chain here, and then the edge itself is
    // added.
    if (!grow || GEI_AppendEdgeList(tvk::smoothEdgeChain(body, edge), set) == 0)
        GEI_AppendEdgeList({edge}, set);
}

int16_t GEI_CollectRecordEdges(EntData* feature, const tvk::Body& body, EdgeSet* edges, double* value) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    const bool faceKeys =
        kf != nullptr && kf->FeatureFieldRefs().S1 != 0 && feature->IsSubType() == GEI_CHAMFER_KINDS;
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    // With face keys the edge lookup is skipped, since the keys would be searched among edge ids;
    // the loop below must then not touch this empty list.
    const std::vector<int> found = faceKeys ? std::vector<int>{} : GEI_ResolveRecordEdges(body, records);
    EdgeCollector collect(edges);
    for (size_t i = 0; i < records.size(); ++i) {
        const BlendRecord& r = records[i];
        if (value != nullptr)
            *value = r.value1;
        if (faceKeys) {
            const int face = body.findFace(r.key);
            // Edges of earlier records are already in the set and *value already comes from this
            // record, so after a 0 the caller holds a partial result.
            if (face < 0)
                return 0;
            for (int e : body.faceEdges(face))
                collect.Add(body, e, false);
            continue;
        }
        // The collector drops a position of -1, so a record whose edge is gone is passed over
        // silently and the function can still answer 1.
        collect.Add(body, found[i], r.chain == 1);
    }
    return 1;
}

// There is no return value, so a record that finds no edge shows only as edges absent from the
// set. Without records, *radius keeps the caller's value.
void GEI_CollectBlendEdges(EntData* feature, const tvk::Body& body, EdgeSet* edges, double* radius) {
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    const std::vector<int> found = GEI_ResolveRecordEdges(body, records);
    EdgeCollector collect(edges);
    for (size_t i = 0; i < records.size(); ++i) {
        if (radius != nullptr)
            *radius = records[i].value1;
        collect.Add(body, found[i], records[i].chain == 1);
    }
}

int GEI_MarkSharedVertices(double /*a*/, const tvk::Body& body, const EdgeSet& edges, double /*b*/,
                           std::vector<int>* vertices) {
    std::unordered_set<int> seen;
    std::vector<int> shared;
    for (int e : edges) {
        if (e < 0 || e >= body.edgeCount())
            continue;
        const std::array<int, 2> ends = body.edgeVertices(e);
        // A closed edge has the same vertex at both ends and is counted once; otherwise a lone
        // circle would mark its own vertex as shared.
        for (int k = 0; k < (ends[0] == ends[1] ? 1 : 2); ++k) {
            const int v = ends[k];
            // The failed insert spots a second meeting, and the search keeps a third edge from
            // listing the vertex again. Edges with ends 1-2, 2-3 and 3-1 give 2, 3, 1, and the
            // answer is 1.
            if (!seen.insert(v).second && std::find(shared.begin(), shared.end(), v) == shared.end())
                shared.push_back(v);
        }
    }
    if (vertices != nullptr)
        *vertices = shared;
    return shared.empty() ? -1 : shared.back();
}

int16_t GEI_RecordValuesDiffer(EntData* feature, int32_t* count) {
    int32_t n = 0;
    int16_t differ = 0;
    bool first = true;
    double reference = -1.0;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        ++n;
        if (first) {
            reference = r.value1;
            first = false;
        } else if (r.value1 != reference) {
            // The comparison is exact. Values 2, 2, 3, 3 stop at the third record, with count 3
            // and answer 1.
            differ = 1;
            break;
        }
    }
    if (count != nullptr)
        *count = n;
    return differ;
}

// ---- routing ----------------------------------------------------------------------------

bool GEI_IsBlendSubtype(uint8_t subtype) {
    // This list has to match the cases in GEI_BuildBlendFeature; a subtype added here alone would
    // pass as a blend and then build nothing.
    switch (subtype) {
        case GEI_CHAMFER_DISTANCE_ANGLE:
        case GEI_CHAMFER_VARYING:
        case GEI_CHAMFER_RETIRED:
        case GEI_SINGLE_EDGE_ROUND:
        case GEI_CHAMFER_KINDS:
        case GEI_FACE_ROUND:
        case GEI_CORNER_ROUND:
        case GEI_EDGE_BLEND:
        case GEI_FACE_BLEND:
            return true;
        default:
            return false;
    }
}

bool GEI_HasNegativeBlendSize(const EntData* feature) {
    if (feature == nullptr)
        return false;
    switch (feature->IsSubType()) {
        case GEI_CHAMFER_DISTANCE_ANGLE:
        case GEI_CHAMFER_VARYING:
        case GEI_CHAMFER_KINDS:
        case GEI_EDGE_BLEND:
            break;
        default:
            return false;
    }
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature))
        if (r.value1 < 0.0)
            return true;
    return false;
}

int16_t GEI_BuildBlendFeature(EntData* feature) {
    if (feature == nullptr)
        return 0;
    switch (feature->IsSubType()) {
        case GEI_CHAMFER_DISTANCE_ANGLE:
        case GEI_CHAMFER_VARYING:
        case GEI_CHAMFER_RETIRED:
        case GEI_CHAMFER_KINDS:
            return GEI_BuildChamfer(feature);
        case GEI_SINGLE_EDGE_ROUND:
            return GEI_BuildSingleEdgeRound(feature);
        case GEI_FACE_ROUND:
            return GEI_RoundFaceEdges(feature);
        case GEI_CORNER_ROUND:
            return GEI_BuildCornerRound(feature);
        case GEI_EDGE_BLEND:
            return GEI_BuildEdgeBlend(feature);
        case GEI_FACE_BLEND:
            return GEI_BuildFaceBlend(feature);
        default:
            // An unknown subtype reads the same as a builder that made no body; GEI_IsBlendSubtype
            // tells the two apart.
            return 0;
    }
}
