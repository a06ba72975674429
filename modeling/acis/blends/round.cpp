// Edge round features: the seven ways of making a round and the retries that get a
// difficult one through the kernel (see edge_blends.h).
//
// The retries, in the order they are tried: the same round with the kernel's tolerances
// loosened, the round made on a copy scaled to a tenth (radius too) and scaled back, a
// round whose radius runs between two ends, and on a right-angle edge a fixed-width blend
// whose chord matches the round. A stop by the user ends the ladder at once.
#include <algorithm>
#include <cmath>
#include <span>

#include "modeling/acis/blends/builders.h"
#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/transforms.h"

namespace {

constexpr double kScaledRetry = 0.1;

tvk::Outcome NoEdges() {
    return GEI_TextRefusal(tvk::Code::failed, 6086, "The edges to round are no longer on the solid");
}

// Rounds the edges with one radius; *body changes only on success.
tvk::Outcome RoundEdges(tvk::BodyPtr* body, const EdgeSet& edges, double radius) {
    if (edges.empty())
        return NoEdges();
    const tvk::OpResult r = tvk::filletEdges(**body, std::span<const int>(edges), radius);
    if (r.ok())
        *body = r.body;
    return r.outcome;
}

tvk::Outcome ScaledBy(tvk::BodyPtr* body, double factor) {
    const tvk::OpResult r = tvk::scaleBody(**body, {0, 0, 0}, factor, factor, factor);
    if (r.ok())
        *body = r.body;
    return r.outcome;
}

// The scaled retry: the input's body at a tenth of its size, rounded with a tenth of the
// radius, then brought back to full size.
tvk::Outcome ScaledRound(EntData* feature, EntData* input, tvk::BodyPtr* body, bool* tried) {
    *tried = false;
    tvk::BodyPtr copy;
    if (!GEI_WorkingBody(input, &copy))
        return NoEdges();
    *tried = true;
    tvk::Outcome o = ScaledBy(&copy, kScaledRetry);
    if (!o)
        return o;
    EdgeSet edges;
    double r = 0.0;
    GEI_CollectBlendEdges(feature, *copy, &edges, &r);
    o = RoundEdges(&copy, edges, r * kScaledRetry);
    if (!o)
        return o;
    o = ScaledBy(&copy, 1.0 / kScaledRetry);
    if (o)
        *body = copy;
    return o;
}

}  // namespace

int16_t GEI_UsePerEdgeRounds(EntData* feature) {
    int32_t count = 0;
    if (GEI_RecordValuesDiffer(feature, &count) == 1)
        return 1;
    if (count <= 1)
        return 0;
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    return kf != nullptr && kf->FeatureFieldRefs().S4 == 22 ? 1 : 0;
}

tvk::Outcome GEI_RoundsPerEdge(EntData* feature, tvk::BodyPtr* body, int attempt) {
    if (body == nullptr || !*body)
        return NoEdges();
    const std::vector<BlendRecord> records = GEI_BlendRecordsOf(feature);
    if (attempt == 0) {
        // Every record's edges at once, each with its own radius: the kernel rounds the
        // corners where they meet.
        std::vector<tvk::FilletEdge> list;
        EdgeSet seen;
        const std::vector<int> found = GEI_ResolveRecordEdges(**body, records);
        for (size_t i = 0; i < records.size(); ++i) {
            const BlendRecord& r = records[i];
            EdgeSet edges;
            GEI_AddEdgeOrChain(**body, found[i], r.chain == 1, &edges);
            for (int e : edges) {
                if (std::find(seen.begin(), seen.end(), e) != seen.end())
                    continue;
                seen.push_back(e);
                list.push_back({e, r.value1});
            }
        }
        if (list.empty())
            return NoEdges();
        const tvk::OpResult made = tvk::filletEdges(**body, std::span<const tvk::FilletEdge>(list));
        if (made.ok())
            *body = made.body;
        return made.outcome;
    }
    // One edge after the other, each found again on the result of the one before.
    tvk::BodyPtr current = *body;
    bool any = false;
    for (const BlendRecord& r : records) {
        const int edge = GEI_ResolveRecordEdge(*current, r);
        if (edge < 0)
            continue;
        const tvk::Outcome o = RoundEdges(&current, {edge}, r.value1);
        if (!o)
            return o;
        any = true;
    }
    if (!any)
        return NoEdges();
    *body = current;
    return tvk::Outcome::success();
}

tvk::Outcome GEI_BlendEdgesWithRetries(EntData* feature, EntData* input, tvk::BodyPtr* body) {
    EdgeSet edges;
    double r = 0.0;
    GEI_CollectBlendEdges(feature, **body, &edges, &r);
    tvk::Outcome result = RoundEdges(body, edges, r);
    if (result || GEI_WasStopped(result))
        return result;

    bool tried = false;
    const tvk::Outcome scaled = ScaledRound(feature, input, body, &tried);
    if (GEI_WasStopped(scaled) || scaled)
        return scaled;
    if (!tried)
        return result;

    tvk::BodyPtr copy;
    if (!GEI_WorkingBody(input, &copy))
        return result;
    const tvk::Outcome twoEnds = GEI_BlendTwoEnds(feature, &copy);
    if (GEI_WasStopped(twoEnds))
        return twoEnds;
    if (twoEnds) {
        *body = copy;
        return twoEnds;
    }

    tvk::Outcome chord;
    if (GEI_BlendAsChordWidth(feature, body, &chord) == 1)
        return chord;
    if (GEI_WasStopped(chord))
        return chord;
    return result;
}

int16_t GEI_IsRightAngleEdge(const tvk::Body& body, const EdgeSet& edges) {
    // The first edge's two faces, read from the body itself so that bodies without ids
    // answer too.
    if (edges.empty() || body.edgeFaces(edges.front()).size() < 2)
        return 0;
    double dot = 1.0;
    if (!tvk::edgeFaceNormalDot(body, edges.front(), dot, true))
        return 0;
    return dot < GEI_RIGHT_ANGLE_DOT ? 1 : 0;
}

int16_t GEI_BlendAsChordWidth(EntData* feature, tvk::BodyPtr* body, tvk::Outcome* outcome) {
    if (body == nullptr || !*body)
        return 0;
    EdgeSet edges;
    double r = 0.0;
    GEI_CollectBlendEdges(feature, **body, &edges, &r);
    if (GEI_IsRightAngleEdge(**body, edges) == 0)
        return 0;
    tvk::BodyPtr copy = *body;
    // The chord of a quarter circle of radius r.
    const tvk::Outcome o = GEI_FixedWidthOnChain(&copy, edges, std::sqrt(2.0 * r * r), 0);
    if (outcome != nullptr)
        *outcome = o;
    if (!o)
        return 0;
    *body = copy;
    return 1;
}

tvk::Outcome GEI_BlendWithReferenceEdge(EntData* feature, tvk::BodyPtr* body) {
    // The reference edge only steers where the kernel starts its spine; a constant round
    // along the same chains is the same shape.
    EdgeSet edges;
    double r = 0.0;
    for (const BlendRecord& rec : GEI_BlendRecordsOf(feature)) {
        r = rec.value1;
        GEI_AddEdgeOrChain(**body, GEI_ResolveRecordEdge(**body, rec), rec.chain == 1, &edges);
    }
    return RoundEdges(body, edges, r);
}

int16_t GEI_BuildEdgeBlend(EntData* feature) {
    // A radius or distance below zero has no blend: the kernel would round or
    // bevel by its size, or towards the other side, and report success.
    if (GEI_HasNegativeBlendSize(feature))
        return 0;
    KernelFeatureSolid* kf = GEI_FeatureOf(feature);
    EntData* input = nullptr;
    EntData* second = nullptr;
    if (kf == nullptr || !GEI_BlendParents(feature, &input, &second))
        return 0;
    GEI_BeginKernelOperation();
    const FeatureFields f = kf->FeatureFieldRefs();
    tvk::BodyPtr body;
    if (!GEI_WorkingBody(input, &body))
        return 0;

    tvk::Outcome o;
    bool tolerant = false;
    // A failed way tried once more with the kernel's tolerances loosened, on the same body.
    auto loosenedRetry = [&](auto&& way) {
        if (o || GEI_WasStopped(o))
            return;
        tvk::LoosenedBlendTolerances loosened;
        o = way();
        tolerant = o.ok();
    };
    // A fresh copy of the input's body, when one can be made.
    auto fresh = [&]() {
        tvk::BodyPtr copy;
        if (!GEI_WorkingBody(input, &copy))
            return false;
        body = copy;
        return true;
    };

    if (f.S4 == 21) {
        o = GEI_BlendToHoldline(feature, second, input, &body, 1);
        if (!o && !GEI_WasStopped(o))
            o = GEI_BlendToHoldline(feature, second, input, &body, 2);
    } else if (f.S4 == 20) {
        o = GEI_BlendWithReferenceEdge(feature, &body);
    } else if (f.S2 != 0) {
        o = GEI_BlendFixedWidth(feature, &body, 0);
        loosenedRetry([&] { return GEI_BlendFixedWidth(feature, &body, 0); });
    } else if (f.D3 != 0.0 && f.D3 != 1.0) {
        o = GEI_BlendElliptical(feature, &body);
        loosenedRetry([&] { return GEI_BlendElliptical(feature, &body); });
    } else if (f.S1 == 4) {
        o = GEI_BlendTwoEnds(feature, &body);
    } else if (GEI_UsePerEdgeRounds(feature) == 1 || f.D2 != 0.0) {
        o = GEI_RoundsPerEdge(feature, &body, 0);
        if (!o && !GEI_WasStopped(o) && fresh()) {
            const tvk::Outcome first = o;
            o = GEI_BlendTwoEnds(feature, &body);
            if (!o && !GEI_WasStopped(o)) {
                // The report names why the rounds themselves failed, not the fallback.
                o = first;
                if (fresh())
                    loosenedRetry([&] { return GEI_RoundsPerEdge(feature, &body, 1); });
            }
        }
    } else {
        o = GEI_BlendEdgesWithRetries(feature, input, &body);
        loosenedRetry([&] { return GEI_BlendEdgesWithRetries(feature, input, &body); });
    }

    if (GEI_WasStopped(o))
        return 0;
    if (!o) {
        GEI_ReportError(o, feature, nullptr);
        return 0;
    }
    if (tolerant)
        GEI_MakeTolerant(&body);
    return GEI_HandOver(feature, body);
}
