// The lip tool: a lip along picked curves on edges or a face of a solid,
// from a picked point, by one of two methods (see utiltools.h).
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_common.h"
#include "modeling/tools/utility/util_steps.h"
#include "modeling/tools/utility/utiltools.h"

namespace {

// Builds lip features on a solid: liptool_RunMethod collects curves, then one point, then edges or
// faces of a solid, and hands them to liptool_MakeLip. The picked edges and faces are not passed
// as arguments. liptool_MakeLip and liptool_EdgeDirection read them from the global selection, so
// it has to stay as picked until the lip is made. liptool_Run wraps this in a loop that offers the
// two methods as pictures on the entry bar and keeps the choice in LastLipSelect; gLeaveTool ends
// both loops.
constexpr int16_t kCursorArrow = 38;
// Starting best distance of the search in liptool_EdgeDirection and so also its limit: an edge
// 100000 or more away from the curves gives no direction.
constexpr double kFarAway = 100000.0;

// Text ids of one method. The index in kMethods is the method number and also the field number of
// its picture on the entry bar, so the rows must keep their order.
struct Method {
    uint32_t help, curvePrompt, solidPrompt;
};
constexpr Method kMethods[2] = {{4757, 4752, 4755}, {4758, 4751, 4754}};

// The origin marker: a point entity at the lip's point, in the model and
// linked to the lip, shown.
PointClass* MakeMarker(SolidClass* lip, const Pt3D& point) {
    auto* marker = new (std::nothrow) PointClass(point);
    if (marker == nullptr)
        return nullptr;
    marker->Flags().shown = 1;
    marker->Flags().hiddenState = 0;
    marker->Update();
    // Until Append succeeds the marker belongs to this function, which deletes it on failure. The
    // link to the lip is added only afterwards, so a marker deleted here never has one.
    if (ModelList == nullptr || !ModelList->Append(marker)) {
        delete marker;
        return nullptr;
    }
    link_Add(marker, lip, LINK_ORIGIN_MARKER, 0, 1);
    return marker;
}

void DropMarker(PointClass* marker) {
    if (marker == nullptr)
        return;
    // Links and list entry go before the delete, so that neither is left pointing at freed memory.
    link_RemoveAll(marker, 0, 0);
    if (ModelList != nullptr)
        ModelList->RemoveEntity(marker);
    delete marker;
}

// The selection's records on the solid, in pick order.
std::vector<const PickResult*> RecordsOn(const EntData* solid) {
    std::vector<const PickResult*> out;
    if (gSelect == nullptr)
        return out;
    // The result points into the selection's own list, so it may be used only while the selection
    // stays unchanged.
    for (const PickResult& record : gSelect->SelList())
        if (record.entity == solid)
            out.push_back(&record);
    return out;
}

// Asks for a single point. Returns false, with *point untouched, when the user leaves the tool or
// the tracking ends without a point.
bool OnePoint(Pt3D* point) {
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < 1)
        return false;
    *point = record.RefPts(0);
    return true;
}

}  // namespace

// Methods 0 and 1 pass; a larger value, such as 2 or 255, becomes 0.
uint8_t liptool_ClampMethod(uint8_t method) {
    return method <= 1 ? method : 0;
}

// Finds the picked edge nearest to one of the curves and returns its unit tangent at the place
// closest to that curve. With distances 5, 2 and -1 the pair at 2 wins; on a tie the first pair
// stays. Without a usable pair the answer is the X direction (1, 0, 0).
Pt3D liptool_EdgeDirection(EntData* solid, const std::vector<EntData*>& curves) {
    Pt3D direction(1, 0, 0);
    double best = kFarAway;
    auto* s = dynamic_cast<SolidClass*>(solid);
    if (s != nullptr && s->EdgeCurves().empty())
        s->PrepareDisplay();
    for (EntData* curve : curves) {
        for (const PickResult* record : RecordsOn(solid)) {
            // A record whose id leads to no edge curve is skipped, so a pick without such edges
            // ends with the default direction.
            auto* edge = dynamic_cast<CurveClass*>(soltool_FindEdgeCurve(solid, record->FirstId()));
            if (edge == nullptr || curve == nullptr)
                continue;
            Pt3D onCurve, onEdge;
            double distance = CURVE_NO_DISTANCE;
            curve_ClosestPoints(curve, edge, &onCurve, &onEdge, &distance);
            // A pair without closest points answers a negative distance: no
            // result, which must not win over the pairs that have one.
            if (distance < 0.0 || distance >= best)
                continue;
            Pt3D foot, tangent;
            double t = 0.0;
            edge->ClosestPoint(0, onCurve, &foot, &tangent, &t);
            // The distance is recorded only together with a usable tangent; a tangent that cannot
            // be normalized must not shut out a pair further away.
            if (tangent.Normalize()) {
                direction = tangent;
                best = distance;
            }
        }
    }
    return direction;
}

// Makes the lip from its arguments and from the selection's records on the solid, so the caller
// must not clear the selection first. Returns null without a solid or curves, when memory runs
// out, or when the feature could not be made.
SolidClass* liptool_MakeLip(int16_t method, EntData* solid, const std::vector<EntData*>& curves,
                            const Pt3D& point) {
    if (solid == nullptr || curves.empty())
        return nullptr;
    auto* lip = new (std::nothrow) BlendSolidClass();
    if (lip == nullptr)
        return nullptr;
    lip->SetSubType(UTILTOOL_LIP_SUBTYPE);
    lip->data.S1 = method;
    lip->data.S2 = 0;
    lip->AssignPts(&point, 1);
    const std::vector<const PickResult*> records = RecordsOn(solid);
    // The first record alone decides between face and edges, whatever else was picked after it.
    if (!records.empty() && records.front()->kind == PICK_KIND_FACE)
        lip->data.S3 = 1;
    for (const PickResult* record : records)
        lip->SetEdgeBlend(record->FirstId(), -1, -1, 0.0, 0);
    lip->data.XAxis = liptool_EdgeDirection(solid, curves);
    PointClass* marker = MakeMarker(lip, point);
    SolFeatureRequest request;
    request.feature = lip;
    request.parent = solid;
    request.parentLinkType = LINK_SOLID_LIP;
    for (EntData* curve : curves)
        request.inputs.push_back({curve, LINK_SOLID_LIP, SOLTOOL_LINK_INPUT});
    // The marker is optional: if it could not be made, the lip is still built without it.
    if (marker != nullptr)
        request.alsoCreated.push_back(marker);
    request.undoText = LIP_TEXT_UNDO;
    request.updateFirst = true;
    SolidClass* kept = soltool_MakeFeature(request);
    if (kept == nullptr) {
        // Nothing of a lip the kernel could not build remains, its marker neither.
        DropMarker(marker);
        return nullptr;
    }
    if (marker != nullptr)
        marker->DrawAs(1);
    return kept;
}

void liptool_RunMethod(int16_t method) {
    // A method other than 1 uses the texts of method 0.
    const Method& m = kMethods[method == 1 ? 1 : 0];
    while (gLeaveTool == 0) {
        PickRequest curvesRequest = utiltool::Request(1, 1, 1000);
        if (!utiltool::Pick(curvesRequest, m.curvePrompt))
            continue;
        // The entities are copied into a local list, because the selection is cleared before the
        // solid is picked.
        std::vector<EntData*> curves = proftool_Selected();
        drawtool_Status(1, LIP_TEXT_POINT);
        // Without a point the method ends, and liptool_Run reads the entry bar before it asks for
        // curves again.
        Pt3D point;
        if (!OnePoint(&point))
            return;
        // The solid's edges or face are picked apart from the curves, so that
        // the selection's records on the solid are the lip's.
        utiltool::ClearSelection();
        PickRequest solidRequest = utiltool::Request(ENT_SOLID, 1, 1000);
        solidRequest.subElements = PICK_SUB_EDGES | PICK_SUB_FACES;
        solidRequest.keepAndCollect = 1;
        // A solid pick that fails only drops this pass; the loop then starts over with new curves.
        if (utiltool::Pick(solidRequest, m.solidPrompt)) {
            const std::vector<EntData*> picked = proftool_Selected();
            if (!picked.empty())
                liptool_MakeLip(method, picked.front(), curves, point);
        }
        win_SetCursorShape(kCursorArrow);
        utiltool::ClearSelection();
    }
}

void liptool_Run() {
    LastLipSelect = liptool_ClampMethod(LastLipSelect);
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        for (uint8_t i = 0; i < 2; ++i) {
            const std::string help = IString_Text(kMethods[i].help);
            bar->SetField(ENTRYBAR_PICTURE, i, 1, LIP_FIRST_PICTURE + i, 0, "", help.c_str());
        }
        bar->clickedField = LastLipSelect;
        bar->ClearFocus();
        bar->Draw();
    }
    do {
        LastLipSelect = liptool_ClampMethod(LastLipSelect);
        liptool_RunMethod(LastLipSelect);
        if (bar != nullptr) {
            // Fields 0 and 1 are the two methods. A larger field number is no choice, so the bar
            // is set back to the method in use before its field is read.
            if (bar->clickedField > 1) {
                bar->clickedField = LastLipSelect;
                bar->Draw();
            }
            LastLipSelect = bar->clickedField;
        }
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (bar != nullptr)
        bar->Close();
}
