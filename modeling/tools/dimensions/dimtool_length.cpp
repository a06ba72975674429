// The length tool (see dimtool_length.h).
#include "modeling/tools/dimensions/dimtool_length.h"

#include <new>
#include <utility>

#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/lendim.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_drag.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/windows/winevents.h"

namespace {

// Turns two clicks on one snapped curve into a length dimension. dimtool_Length loops over a
// two-point input, asks gSCData for the curve once the input ends, and passes both points to
// dimtool_MakeLength, which checks them against the curve, then links, fills and commits the
// dimension. LastToolDim carries the result into the next pass, where dimtool_LengthInput lets its
// text be dragged.
constexpr uint32_t kPrompt = 4663;
constexpr double kOnCurve = 0.001;
constexpr int16_t kCursorIdle = 38;

}  // namespace

int16_t dimtool_LengthInput(InputEvent*, Pt3D point, int16_t) {
    DimenClass* last = LastToolDim.Get();
    if (last != nullptr && last->Flags().IsSelected() != 0)
        dimtool_TrackTextDrag(last, point);
    return 0;
}

DimenClass* dimtool_MakeLength(EntData* entity, const Pt3D points[2]) {
    auto* curve = entity != nullptr && entity->Category() == 1 ? dynamic_cast<CurveClass*>(entity) : nullptr;
    if (curve == nullptr)
        return nullptr;
    double t[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Pt3D foot = points[i];
        curve->ClosestPoint(0, points[i], &foot, nullptr, &t[i]);
        // A click 0.0004 from its foot passes, one exactly 0.001 away is refused. The test comes
        // before the allocation, so a refusal has nothing to free.
        if ((foot - points[i]).Length() >= kOnCurve)
            return nullptr;
    }
    auto* d = new (std::nothrow) LengthDimen(DefaultDimStyle);
    if (d == nullptr)
        return nullptr;
    d->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*d);
    d->AssignPts(points, 2);
    d->SetText(dimtool_Options().LinearText.c_str());
    link_Add(curve, d, LINK_DIM_TEXT, 0, 1);
    d->CurveParam = {t[0], t[1]};
    d->CurveIndex = {lendim_FindDefPointIndex(curve, points[0]), lendim_FindDefPointIndex(curve, points[1])};
    // Picked from the end back to the start: the smaller parameter comes first.
    if (t[1] < t[0]) {
        // Both arrays swap together, so entry i of each still describes the same end: t = {0.8,
        // 0.2} is stored as {0.2, 0.8}. The points given to AssignPts keep the picked order.
        std::swap(d->CurveParam[0], d->CurveParam[1]);
        std::swap(d->CurveIndex[0], d->CurveIndex[1]);
    }
    return dimtool_CommitNew(d, DIMTOOL_UNDO_LENGTH) ? d : nullptr;
}

void dimtool_Length() {
    dimtool_ShowTextBar(1);
    LastToolDim.Clear();
    while (gLeaveTool == 0) {
        DimPickEntity1 = DimPickEntity2 = DimPickCurve1 = DimPickCurve2 = nullptr;
        dimtool_Status(1, kPrompt);
        InputEvent record(2, 2);
        record.ShowMarkers = 0;
        record.Feedback = dimtool_LengthInput;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Read once, after both clicks, so the first click is tied to this curve only by the
        // distance test in dimtool_MakeLength.
        EntData* curve = gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr;
        DimPickCurve1 = curve;
        // Going round again rechecks gLeaveTool: leaving ends the loop, while a short input or a
        // missing curve just prompts anew.
        if (gLeaveTool != 0 || record.NumPts < 2 || curve == nullptr)
            continue;
        const Pt3D points[2] = {record.RefPts(0), record.RefPts(1)};
        if (DimenClass* d = dimtool_MakeLength(curve, points))
            LastToolDim.Set(d);
    }
    win_SetCursorShape(kCursorIdle);
    EditBar_Setup(nullptr, true);
}
