// The body of a rib (see rib.h).
#include "modeling/acis/features/rib.h"

#include <cmath>
#include <memory>
#include <string>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/extend.h"
#include "modeling/acis/session/fault_texts.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/ports/message_port.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/sweeps/sweep_features.h"

namespace {

// Turns profile curves into kernel wires, sweeps those into sheets, and folds one wall after
// another into a running body that starts as the target's working body. The kernel steps hand back
// either a new body or a failed outcome, and GEI_BuildRib leaves at the first failure. The rib is
// touched only by the hand-over at the very end, so it never receives a half-built result.
tvk::Point3 P(const Pt3D& p) {
    return {p.x, p.y, p.z};
}

// A stopped operation is not an error to show. The callers return 0 either way, so a stop and a
// reported failure look the same further up.
void Report(const tvk::Outcome& outcome, EntData* rib) {
    if (!GEI_WasStopped(outcome))
        GEI_ReportError(outcome, rib, nullptr);
}

// The fresh wire of every curve of the list that has one, in list order.
std::vector<tvk::BodyPtr> CurveWires(kelList* curves) {
    // A curve that yields no wire is skipped, so positions here need not match positions in the
    // list. A null list gives no wires.
    std::vector<tvk::BodyPtr> wires;
    for (int32_t i = 0; curves != nullptr && i < curves->GetCount(); ++i) {
        tvk::BodyPtr wire;
        if (GEI_MakeCurveWire(static_cast<EntData*>(curves->GetAt(i)), &wire) == 1 && wire)
            wires.push_back(wire);
    }
    return wires;
}

// The thickened sheet by the rib's kind, or the failed outcome.
tvk::OpResult Thicken(const tvk::Body& sheet, int16_t kind, bool flip, double thickness, double second) {
    switch (kind) {
        case GEI_RIB_ONE_SIDE:
            return tvk::thickenSheet(sheet, flip ? -thickness : thickness, false);
        case GEI_RIB_TWO_SIDES: {
            // The flip swaps the two thicknesses, not the sheet: thickness 2 and second 5 with the
            // flip give a = 5 and b = 2, so the sheet is thickened by 5 and by -2.
            const double a = flip ? second : thickness;
            const double b = flip ? thickness : second;
            tvk::OpResult ahead = tvk::thickenSheet(sheet, a, false);
            if (!ahead.ok())
                return ahead;
            tvk::OpResult behind = tvk::thickenSheet(sheet, -b, false);
            if (!behind.ok())
                return behind;
            // Both halves start from the same sheet and touch along it; the union makes one wall
            // of them, which the caller can cut and test as a single body.
            return tvk::unite(*ahead.body, *behind.body);
        }
        case GEI_RIB_BOTH_SIDES:
            return tvk::thickenSheet(sheet, thickness, true);
        default: {
            // GEI_BuildRib refuses other kinds before it calls here, so this branch only keeps the
            // switch complete.
            tvk::OpResult refused;
            refused.outcome =
                GEI_TextRefusal(tvk::Code::invalidArgument, GEI_TEXT_RIB_KIND,
                                "The rib's kind is not one of one side, two sides or both sides.");
            return refused;
        }
    }
}

}  // namespace

bool GEI_ExtendCurvesToBody(EntData* target, kelList* curves, std::vector<std::unique_ptr<EntData>>* made) {
    bool all = true;
    for (int32_t i = 0; curves != nullptr && i < curves->GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->GetAt(i)));
        CurveClass* longer = nullptr;
        // An entry that is no curve counts as not extended, but the loop goes on, so one bad entry
        // does not keep the others from being extended.
        if (curve == nullptr || GEI_ExtendCurveToBody(curve, target, &longer) != 1 || longer == nullptr) {
            all = false;
            continue;
        }
        // Ownership is taken before the list entry is replaced. The list holds only a bare
        // pointer, so `made` must live as long as the list's new entries are read.
        made->emplace_back(longer);
        curves->SetAt(i, longer);
    }
    return all;
}

int16_t GEI_RibSheets(kelList* curves, Pt3D direction, double draftRadians, EntData* rib,
                      std::vector<tvk::BodyPtr>* sheets) {
    sheets->clear();
    const std::vector<tvk::BodyPtr> wires = tvk::joinEdgesIntoWires(CurveWires(curves), GEI_RIB_MAX_EDGES);
    if (wires.empty())
        return 0;
    // The direction is not normalised, so its length scales the sheet: (0,0,1) sweeps by (0,0,30)
    // and (0,0,2) by (0,0,60).
    const tvk::Point3 along = P(direction * GEI_RIB_SWEEP_FACTOR);
    sheets->reserve(wires.size());
    for (const tvk::BodyPtr& wire : wires) {
        const tvk::OpResult sheet = tvk::ribSheet(*wire, along, draftRadians);
        if (!sheet.ok()) {
            Report(sheet.outcome, rib);
            // Sheets already made are dropped too, so the caller never sees part of a set.
            sheets->clear();
            return 0;
        }
        sheets->push_back(sheet.body);
    }
    return 1;
}

int16_t GEI_SeparateBody(const tvk::BodyPtr& body, kelList* curves, tvk::BodyPtr* out, int* kept) {
    if (!body || out == nullptr)
        return 0;
    const std::vector<tvk::BodyPtr> wires = CurveWires(curves);
    const tvk::OpResult r = tvk::piecesHoldingCurves(*body, wires, kept);
    // Nothing is reported here and *out keeps its earlier value; the caller has only the 0 to go
    // by.
    if (!r.ok())
        return 0;
    *out = r.body;
    return 1;
}

int16_t GEI_BuildRib(EntData* target, EntData* rib, kelList* curves, Pt3D direction) {
    KernelFeatureSolid* feature = GEI_FeatureOf(rib);
    if (feature == nullptr || target == nullptr || curves == nullptr || curves->GetCount() == 0)
        return 0;
    FeatureFields f = feature->FeatureFieldRefs();
    // The extension works on a copy of the list; the new curves go with the call.
    kelList profile(*curves);
    // Owns the extended curves until the function returns. `profile` points at them, and they are
    // read twice: for the sheets and again for the wires of the piece test.
    std::vector<std::unique_ptr<EntData>> extended;
    // The message does not end the build. Curves that could be extended stay extended in
    // `profile`; the others stand as they were.
    if (f.S3 == 1 && !GEI_ExtendCurvesToBody(target, &profile, &extended))
        message_Port().MessageBox(1,
                                  acis_Text(GEI_TEXT_RIB_NOT_EXTENDED,
                                            "Not every curve could be extended to the solid: the rib is "
                                            "built from the curves as they are."),
                                  "Error");
    tvk::BodyPtr result;
    if (GEI_WorkingBody(target, &result) == 0)
        return 0;
    // Tested before the sweeps, so a wrong kind costs no kernel work.
    if (f.S1 != GEI_RIB_ONE_SIDE && f.S1 != GEI_RIB_TWO_SIDES && f.S1 != GEI_RIB_BOTH_SIDES) {
        Report(GEI_TextRefusal(tvk::Code::invalidArgument, GEI_TEXT_RIB_KIND,
                               "The rib's kind is not one of one side, two sides or both sides."),
               rib);
        return 0;
    }
    // D2 is taken by the second thickness in kind 2, so the draft moves to D3 there. The field is
    // in degrees and GEI_RibSheets wants radians: 3 becomes about 0.052.
    const double draft = (f.S1 == GEI_RIB_TWO_SIDES ? f.D3 : f.D2) * GEI_DEG_TO_RAD;
    std::vector<tvk::BodyPtr> sheets;
    if (GEI_RibSheets(&profile, direction, draft, rib, &sheets) == 0)
        return 0;
    // Made from the whole profile, not from one sheet's wire, so a piece of any wall may be kept
    // by any of the curves.
    const std::vector<tvk::BodyPtr> wires = CurveWires(&profile);
    int added = 0;
    for (const tvk::BodyPtr& sheet : sheets) {
        const tvk::OpResult wall = Thicken(*sheet, f.S1, f.S2 != 0, f.D1, f.D2);
        if (!wall.ok()) {
            Report(wall.outcome, rib);
            return 0;
        }
        // A wall that never meets the target (and the ribs so far) would float apart.
        if (tvk::sectionEdgeCount(*wall.body, *result) <= 0) {
            Report(GEI_TextRefusal(tvk::Code::failed, GEI_TEXT_RIB_MISSES,
                                   "The rib does not reach the solid: no piece of it holds a profile curve "
                                   "and meets the solid."),
                   rib);
            return 0;
        }
        // The target and the ribs so far are cut away from the wall.
        const tvk::OpResult cut = tvk::subtract(*wall.body, *result);
        if (!cut.ok()) {
            Report(cut.outcome, rib);
            return 0;
        }
        int kept = 0;
        // Cutting the target away can leave the wall in several pieces, for example one on each
        // side of the solid; the pieces without a profile curve are dropped here.
        const tvk::OpResult pieces = tvk::piecesHoldingCurves(*cut.body, wires, &kept);
        if (!pieces.ok()) {
            Report(pieces.outcome, rib);
            return 0;
        }
        const tvk::OpResult joined = tvk::unite(*result, *pieces.body);
        if (!joined.ok()) {
            Report(joined.outcome, rib);
            return 0;
        }
        // The next wall is cut against this union and not the bare target, so where two ribs
        // cross, the second loses the part the first already fills.
        result = joined.body;
        ++added;
    }
    if (added == 0)
        return 0;
    // Takes the body by address, so it has to run before the hand-over reads `result`.
    GEI_ZeroVolumeTest(&result);
    return GEI_HandOver(rib, result);
}

int16_t ACIS_Rib(EntData* target, EntData* rib, kelList* curves, Pt3D direction) {
    return GEI_BuildRib(target, rib, curves, direction);
}
