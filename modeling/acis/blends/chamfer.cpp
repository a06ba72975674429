// Chamfer features: each record's four distances by the chamfer's kind, equal, two-distance
// and distance-angle bevels, and the retry in a simpler form (see edge_blends.h).
//
// The first side of a record is the face it was picked beside (its first face id) when
// that face still borders the edge, else the edge's first face. Distances that vary along
// the edge have no flat form in the kernel and fail with a message.
#include <algorithm>
#include <cmath>

#include "modeling/acis/blends/builders.h"
#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "platform/kernel/blends/blend.h"

namespace {

tvk::Outcome Failed(uint32_t text, const char* fallback) {
    return GEI_TextRefusal(tvk::Code::failed, text, fallback);
}

tvk::Outcome NoEdges() {
    return Failed(6079, "The edges to chamfer are no longer on the solid");
}

tvk::Outcome Varying() {
    return Failed(6080, "Chamfers whose distances vary along the edge cannot be made");
}

void Report(const tvk::Outcome& outcome) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, nullptr, nullptr);
}

// The record's first side on the body: the face it names when that face borders the edge.
int SideFace(const tvk::Body& body, int edge, const BlendRecord& record) {
    const int face = body.findFace(record.face1Id);
    const std::vector<int> faces = body.edgeFaces(edge);
    return face >= 0 && std::find(faces.begin(), faces.end(), face) != faces.end() ? face : -1;
}

// Bevels the list; *body changes only on success.
tvk::Outcome Bevel(tvk::BodyPtr* body, const std::vector<tvk::ChamferEdge>& list) {
    if (list.empty())
        return NoEdges();
    const tvk::OpResult r = tvk::chamferEdges(**body, list);
    if (r.ok())
        *body = r.body;
    return r.outcome;
}

void AddBevels(const tvk::Body& body, const EdgeSet& edges, const BlendRecord& record, double d1, double d3,
               std::vector<tvk::ChamferEdge>* list) {
    for (int e : edges) {
        const bool known =
            std::any_of(list->begin(), list->end(), [e](const tvk::ChamferEdge& c) { return c.edge == e; });
        if (!known)
            list->push_back({e, SideFace(body, e, record), d1, d3});
    }
}

bool Constant(double d1, double d2, double d3, double d4) {
    return std::abs(d1 - d2) < GEI_CHAMFER_CONSTANT_SPAN && std::abs(d3 - d4) < GEI_CHAMFER_CONSTANT_SPAN;
}

}  // namespace

double GEI_DistanceByAngle(double distance, double degrees) {
    const double t = std::tan(degrees * GEI_DEG_TO_RAD);
    return std::abs(t) < 1e-14 ? 0.0 : distance * t;
}

bool GEI_GetChamferDistances(EntData* feature, int index, double* d1, double* d2, double* d3, double* d4,
                             int16_t* reversed) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    if (kf == nullptr || index < 0 || index >= static_cast<int>(records.size()))
        return false;
    const FeatureFields f = kf->FeatureFieldRefs();
    const BlendRecord& r = records[index];
    const double v0 = r.value1, v1 = r.value2, v2 = r.value3, v3 = r.value4;
    double a = v0, b = v0, c = v0, d = v0;
    switch (feature->IsSubType()) {
        case GEI_CHAMFER_KINDS:
            if (f.S2 == 20) {
                a = b = v0;
                c = d = v1;
            }
            break;
        case GEI_CHAMFER_VARYING:
            if (f.S2 == 30) {
                a = v0, b = v2, c = v1, d = v3;
            } else {
                a = v0, b = v1, c = v0, d = v1;
            }
            break;
        case GEI_CHAMFER_DISTANCE_ANGLE:
            if (f.S2 == 40) {
                if (v1 > 90.0) {
                    a = GEI_DistanceByAngle(v0, v1 - 90.0);
                    c = v0;
                } else {
                    a = v0;
                    c = GEI_DistanceByAngle(v0, v1);
                }
                if (v3 > 90.0) {
                    b = GEI_DistanceByAngle(v2, v3 - 90.0);
                    d = v2;
                } else {
                    b = v2;
                    d = GEI_DistanceByAngle(v2, v3);
                }
            } else {
                const double angle = v1 > 90.0 ? v1 - 90.0 : v1;
                a = b = GEI_DistanceByAngle(v0, angle);
                c = d = v0;
            }
            break;
        default:
            break;
    }
    int16_t rev = r.reversed != 0 ? 1 : 0;
    if (f.D7 != 0.0)
        rev = rev != 0 ? 0 : 1;
    if (rev != 0) {
        std::swap(a, d);
        std::swap(b, c);
    }
    *d1 = a, *d2 = b, *d3 = c, *d4 = d;
    if (reversed != nullptr)
        *reversed = rev;
    return true;
}

bool GEI_CollectChamferEdges(EntData* feature, const tvk::Body& body, int index, EdgeSet* edges,
                             bool firstAttempt) {
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    if (kf == nullptr || index < 0 || index >= static_cast<int>(records.size()))
        return true;
    const FeatureFields f = kf->FeatureFieldRefs();
    const BlendRecord& r = records[index];
    int16_t chain = r.chain;
    if (firstAttempt)
        chain = f.S4 == 0 ? 1 : 0;
    if (f.S1 == 1) {
        const int face = body.findFace(r.key);
        if (face < 0)
            return false;
        GEI_AppendEdgeList(body.faceEdges(face), edges);
        return true;
    }
    GEI_AddEdgeOrChain(body, GEI_ResolveRecordEdge(body, r), chain == 1, edges);
    return true;
}

tvk::Outcome GEI_ChamferRecords(EntData* feature, tvk::BodyPtr* body, int attempt) {
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    if (records.empty() || body == nullptr || !*body)
        return NoEdges();
    // The first attempt bevels every record at once, so that the kernel closes the corners
    // where they meet; the second bevels one record after the other, each found again on
    // the result of the one before.
    std::vector<tvk::ChamferEdge> all;
    tvk::BodyPtr current = *body;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
        GEI_GetChamferDistances(feature, i, &d1, &d2, &d3, &d4, nullptr);
        if (!Constant(d1, d2, d3, d4))
            return Varying();
        EdgeSet edges;
        if (!GEI_CollectChamferEdges(feature, *current, i, &edges, attempt == 0))
            return NoEdges();
        if (attempt == 0) {
            AddBevels(*current, edges, records[i], d1, d3, &all);
            continue;
        }
        std::vector<tvk::ChamferEdge> one;
        AddBevels(*current, edges, records[i], d1, d3, &one);
        if (one.empty())
            continue;
        const tvk::Outcome o = Bevel(&current, one);
        if (!o)
            return o;
    }
    if (attempt == 0)
        return Bevel(body, all);
    if (current == *body)
        return NoEdges();
    *body = current;
    return tvk::Outcome::success();
}

tvk::Outcome GEI_ChamferPerEdge(EntData* feature, tvk::BodyPtr* body, int attempt) {
    if (body == nullptr || !*body)
        return NoEdges();
    // The setback at corners (value6) has no form in the kernel: its own corner closing is
    // used.
    std::vector<tvk::ChamferEdge> all;
    tvk::BodyPtr current = *body;
    for (const BlendRecord& r : GEI_BlendRecordsOf(feature)) {
        const int edge = GEI_ResolveRecordEdge(*current, r);
        if (edge < 0 || !(r.value1 > 0.0))
            continue;
        EdgeSet edges;
        GEI_AddEdgeOrChain(*current, edge, r.chain == 1 && attempt == 0, &edges);
        if (attempt == 0) {
            AddBevels(*current, edges, r, r.value1, r.value1, &all);
            continue;
        }
        std::vector<tvk::ChamferEdge> one;
        AddBevels(*current, edges, r, r.value1, r.value1, &one);
        const tvk::Outcome o = Bevel(&current, one);
        if (!o)
            return o;
    }
    if (attempt == 0)
        return Bevel(body, all);
    if (current == *body)
        return NoEdges();
    *body = current;
    return tvk::Outcome::success();
}

tvk::Outcome GEI_ChamferEqual(EntData* feature, EntData* input, tvk::BodyPtr* body) {
    EdgeSet edges;
    double d = 0.0;
    if (GEI_CollectRecordEdges(feature, **body, &edges, &d) == 0)
        return NoEdges();
    int32_t count = 0;
    const bool differ = GEI_RecordValuesDiffer(feature, &count) == 1;
    if (!differ) {
        // One distance: every edge at once; the kernel closes the corners where they meet.
        std::vector<tvk::ChamferEdge> list;
        for (int e : edges)
            list.push_back({e, -1, d, d});
        const tvk::Outcome o = Bevel(body, list);
        if (o || GEI_WasStopped(o))
            return o;
        tvk::BodyPtr copy;
        if (!GEI_WorkingBody(input, &copy))
            return o;
        const tvk::Outcome records = GEI_ChamferRecords(feature, &copy, 1);
        if (records)
            *body = copy;
        return records;
    }
    // Distances that differ: each record's own, all at once, then one record after the other.
    const tvk::Outcome o = GEI_ChamferPerEdge(feature, body, 0);
    if (o || GEI_WasStopped(o))
        return o;
    tvk::BodyPtr copy = *body;
    const tvk::Outcome one = GEI_ChamferPerEdge(feature, &copy, 1);
    if (one)
        *body = copy;
    return one;
}

int16_t GEI_BuildChamfer(EntData* feature) {
    // A radius or distance below zero has no blend: the kernel would round or
    // bevel by its size, or towards the other side, and report success.
    if (GEI_HasNegativeBlendSize(feature))
        return 0;
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    EntData* input = nullptr;
    if (kf == nullptr || !GEI_BlendParents(feature, &input, nullptr))
        return 0;
    const uint8_t subtype = feature->IsSubType();
    if (subtype == GEI_CHAMFER_RETIRED)
        return 0;
    GEI_BeginKernelOperation();
    tvk::BodyPtr body, spare;
    if (!GEI_WorkingBody(input, &body) || !GEI_WorkingBody(input, &spare))
        return 0;
    const int16_t option = kf->FeatureFieldRefs().S2;
    // The second attempt, on the spare copy: one record after the other.
    auto secondAttempt = [&](const tvk::Outcome& first) {
        if (first || GEI_WasStopped(first))
            return first;
        const tvk::Outcome o = GEI_ChamferRecords(feature, &spare, 1);
        if (o)
            body = spare;
        return o;
    };

    tvk::Outcome o;
    if (subtype == GEI_CHAMFER_DISTANCE_ANGLE || subtype == GEI_CHAMFER_VARYING || option == 20) {
        o = secondAttempt(GEI_ChamferRecords(feature, &body, 0));
    } else if (option == 51) {
        o = GEI_BlendFixedWidth(feature, &body, 1);
    } else if (option == 21) {
        if (GEI_ChamferCorner(feature, &body) == 0)
            return 0;
        o = tvk::Outcome::success();
    } else if (option == 22) {
        o = GEI_BlendPointRadii(feature, &body, 1.0);
    } else {
        o = secondAttempt(GEI_ChamferEqual(feature, input, &body));
    }
    if (!o) {
        Report(o);
        return 0;
    }
    return GEI_HandOver(feature, body);
}
