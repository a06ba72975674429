// The chain offset through one planar kernel wire (see chain_offset.h).
#include "modeling/acis/curves/chain_offset.h"

#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "platform/kernel/geometry/wire_offset.h"

// Makes one kernel wire per input curve, offsets the wires together as a chain and turns each
// resulting piece into a new program curve. The input list is only read, and its order is the
// order of the chain. New curves gather in a local vector first, so nothing reaches the output
// list until every piece has been converted.
int16_t GEI_OffsetCurveChain(kelList* curves, double distance, int16_t closeMode, kelList* out) {
    if (curves == nullptr || out == nullptr || curves->GetCount() == 0)
        return 0;
    std::vector<tvk::BodyPtr> edges;
    EntData* first = nullptr;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves->GetAt(i));
        tvk::BodyPtr wire;
        // A curve that gives no wire is left out; the others are offset without it.
        if (curve_Cast(curve) == nullptr || GEI_MakeCurveWire(curve, &wire) == 0 || wire == nullptr)
            continue;
        // The first curve that gave a wire, not simply the first in the list, becomes the model
        // for every new curve.
        if (first == nullptr)
            first = curve;
        edges.push_back(wire);
    }
    if (edges.empty())
        return 0;
    const tvk::geom::WireGap gap =
        closeMode == GEI_OFFSET_EXTEND ? tvk::geom::WireGap::natural : tvk::geom::WireGap::arc;
    std::vector<tvk::BodyPtr> pieces;
    const tvk::Outcome outcome = tvk::geom::offsetPlanarWire(edges, distance, gap, pieces);
    if (!outcome.ok()) {
        GEI_ReportError(outcome, nullptr, nullptr);
        return 0;
    }
    std::vector<CurveClass*> made;
    for (const tvk::BodyPtr& piece : pieces) {
        CurveClass* curve = GEI_CurveFromEdgeBody(piece, first);
        // All or nothing: one piece without a curve frees those already made, which no list owns
        // yet.
        if (curve == nullptr) {
            for (CurveClass* c : made)
                delete c;
            GEI_ReportError(tvk::Outcome::failure(tvk::Code::failed, tvk::Fault::wireOffset,
                                                  "wire offset: an edge made no curve"),
                            nullptr, nullptr);
            return 0;
        }
        made.push_back(curve);
    }
    for (CurveClass* c : made)
        if (!out->Add(c))
            delete c;
    return 1;
}
