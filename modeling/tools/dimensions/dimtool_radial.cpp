// The radial, diameter, angular and center-mark tools (see dimtool_radial.h).
#include "modeling/tools/dimensions/dimtool_radial.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/dim_constraint_port.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/corner/corner.h"
#include "modeling/tools/dimensions/dim_defaults.h"
#include "modeling/tools/dimensions/dimtool_create.h"
#include "modeling/tools/dimensions/dimtool_drag.h"
#include "modeling/tools/dimensions/dimtool_smart.h"
#include "modeling/tools/dimensions/dimtool_state.h"
#include "modeling/tools/dimensions/dimtool_value.h"
#include "modeling/windows/winevents.h"

namespace {

// Runs the tools that put radius, diameter, angular and center-mark dimensions on picked entities,
// each one a loop that prompts, picks and builds until gLeaveTool is set. The four radial tools
// share RunRadial and differ just in the data they hand it. LastToolDim links the steps: a
// finished dimension is stored there, and the next circle pick lets its text be dragged. An angle
// goes through two stages, BuildAngular and then placement by the cursor, and is recorded for undo
// once it has been placed. The tools detach the edit bar on their way out.
constexpr double kSmallestSize = 1e-6;
constexpr int16_t kCursorPick = 31;
constexpr int16_t kCursorAngle = 60;
constexpr int16_t kCursorIdle = 38;
constexpr uint32_t kTextSizeLabel = 3266;

// The center mark the running center-mark tool made last.
DimRef g_lastMark;

// What sets one radial tool apart from another: slot selects the text pattern and its bar, while
// kind and undoName go straight to dimtool_MakeRadial.
struct RadialTool {
    int16_t slot;
    uint32_t prompt;
    uint8_t kind;
    uint32_t undoName;
};

// Gives a reference rather than a copy, so each dimension is made with the pattern as it stands at
// that click, edits during the tool included.
std::string& SlotPattern(int16_t slot) {
    return dimtool_SlotText(slot);
}

// The bar of a radial tool: its text pattern and tolerances; in sketch mode the
// typed-value bar of the dimension just made (none yet: null), so that a typed
// value drives the sketch at once, as the smart tool's does.
void ShowRadialBar(const RadialTool& tool, DimenClass* made) {
    // Outside sketch mode the text bar is put up just once, by the call with null at the start of
    // the tool; later calls with a made dimension leave it alone.
    if (sketch_IsActive())
        dimtool_AttachValueBar(made);
    else if (made == nullptr)
        dimtool_ShowTextBar(tool.slot);
}

void RunRadial(const RadialTool& tool) {
    ShowRadialBar(tool, nullptr);
    while (gLeaveTool == 0) {
        // Repeated on each pass because the end of the previous pass switched to the idle cursor.
        dimtool_Prompt(kCursorPick, tool.prompt);
        Pt3D point;
        EntData* circle = dimtool_PickCircle(&point);
        if (circle != nullptr) {
            // The result is stored before it is tested, so a failed build also replaces the
            // previous dimension, and the bar then stays as it was.
            LastToolDim.Set(
                dimtool_MakeRadial(circle, point, tool.kind, SlotPattern(tool.slot), tool.undoName));
            if (LastToolDim.Get() != nullptr)
                ShowRadialBar(tool, LastToolDim.Get());
        }
        win_SetCursorShape(kCursorIdle);
    }
    EditBar_Setup(nullptr, true);
}

// Reads the size back from the options, so after a typed -2.5 the field shows the stored 2.5.
void ShowSizeField() {
    const uint8_t kinds[1] = {EDITBAR_LENGTH};
    const double values[1] = {dimtool_Options().CenterMarkSize};
    EditBar_SetValues(1, {dimtool_Text(kTextSizeLabel)}, values, kinds);
}

}  // namespace

bool dimtool_IsAcceptableCircle(EntData* entity) {
    if (entity == nullptr)
        return false;
    if (entity->Type() == ENT_CIRCLE)
        return true;
    Pt3D centre;
    // The cheap type and subtype tests come first, so the edge lookup runs just for subtype 2
    // lines. The centre it yields is dropped; what counts here is whether there is one.
    return entity->Type() == ENT_LINE && entity->IsSubType() == 2 && auxview_GetEdgeCircle(*entity, &centre);
}

// Called while dimtool_PickCircle waits in input_TrackPoints. It acts when LastToolDim still holds
// a dimension and that dimension is selected.
int16_t dimtool_PickCircleInput(InputEvent*, Pt3D point, int16_t) {
    DimenClass* last = LastToolDim.Get();
    if (last != nullptr && last->Flags().IsSelected() != 0) {
        dimtool_TrackTextDrag(last, point);
        if (gSCData != nullptr)
            gSCData->SelectOnlySnapFilter(-3, 0);
    }
    return 0;
}

EntData* dimtool_PickCircle(Pt3D* point) {
    // The same filter is set again in dimtool_PickCircleInput after a text drag, so the pick goes
    // on under it.
    if (gSCData != nullptr)
        gSCData->SelectOnlySnapFilter(-3, 0);
    EntData* found = nullptr;
    while (found == nullptr && gLeaveTool == 0) {
        InputEvent record(1, 1);
        record.ShowMarkers = 0;
        record.Feedback = dimtool_PickCircleInput;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Tracking can end without a point while the tool is still running. The result is then
        // null, and RunRadial simply prompts again.
        if (gLeaveTool != 0 || record.NumPts < 1)
            break;
        EntData* entity = gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr;
        if (dimtool_IsAcceptableCircle(entity)) {
            // *point is written on success alone; after a refused click or on leaving, the
            // caller's point is untouched.
            found = entity;
            if (point != nullptr)
                *point = record.RefPts(0);
        } else {
            dimtool_Status(4, DIMTOOL_TEXT_NO_CIRCLE);
            win_Beep();
        }
    }
    if (gSCData != nullptr)
        gSCData->SaveState();
    return gLeaveTool != 0 ? nullptr : found;
}

void dimtool_RadialIn() {
    RunRadial({2, 462, DIMTOOL_RADIAL_IN, DIMTOOL_UNDO_RADIUS});
}

void dimtool_RadialOut() {
    RunRadial({2, 459, DIMTOOL_RADIAL_OUT, DIMTOOL_UNDO_RADIUS});
}

void dimtool_DiameterOut() {
    // Starts without a last dimension, so dimtool_PickCircleInput has nothing to drag until this
    // tool has made one.
    LastToolDim.Clear();
    RunRadial({3, 458, DIMTOOL_DIAMETER_OUT, DIMTOOL_UNDO_DIAMETER});
}

void dimtool_DiameterIn() {
    RunRadial({3, 456, DIMTOOL_DIAMETER_IN, DIMTOOL_UNDO_DIAMETER});
}

namespace {

// An angle between two lines, laid out for the reference point and linked to
// both; not yet in the model list. Null when the lines give no quadrant.
DimenClass* BuildAngular(EntData* first, EntData* second, const Pt3D& reference) {
    auto* d = new (std::nothrow) AngularDimen(DefaultDimStyle);
    if (d == nullptr)
        return nullptr;
    d->SetPrecision(DefaultAngularPrecision);
    d->SetText(dimtool_Options().AngularText.c_str());
    d->SetPlane(dimtool_PlaneX(), dimtool_PlaneY());
    dimtool_PrepareNewDim(*d);
    Pt3D points[6];
    // Failing here needs no more than a delete, because the links to the two lines are added
    // further down.
    if (angdim_ChooseQuadrant(*d, first, second, reference, points, 1) == 0) {
        delete d;
        return nullptr;
    }
    dimtool_SetTextPoints(points, reference);
    link_Add(first, d, LINK_DIMENSION, 0, 1);
    link_Add(second, d, LINK_DIMENSION, 0, 1);
    d->AssignPts(points, 6);
    d->SetFontStyle(d->GetFontStyle());
    if (d->Update() == 0) {
        // By now the dimension is linked to both lines, so it is relinked before the delete, as
        // PlaceAngle does when the append fails.
        d->RelinkDrawingViews(0, 0);
        delete d;
        return nullptr;
    }
    return d;
}

// The tool's angle: built at the guide point, then placed by the cursor
// like the smart tool's angle, one undo step once placed.
DimenClass* PlaceAngle(EntData* first, EntData* second, const Pt3D& reference) {
    DimenClass* d = BuildAngular(first, second, reference);
    if (d == nullptr)
        return nullptr;
    if (ModelList == nullptr || !ModelList->Append(d)) {
        d->RelinkDrawingViews(0, 0);
        delete d;
        return nullptr;
    }
    d->DrawAs(1);
    EditBar_SetEntity(d);
    // Placement deletes d when the tool is left, so from here on the returned pointer must be
    // used, not d. dimtool_RecordPlaced accepts the null.
    DimenClass* placed = dimtool_PlaceAngular(d, first, second);
    dimtool_RecordPlaced(placed, 455);
    return placed;
}

}  // namespace

DimenClass* dimtool_MakeAngular(EntData* first, EntData* second, const Pt3D& reference) {
    DimenClass* d = BuildAngular(first, second, reference);
    if (d == nullptr)
        return nullptr;
    // The reference point has done its work in BuildAngular; pinning has to come before the commit
    // for the quadrant to survive it.
    angdim_PinQuadrant(*d);
    // Regenerated already: CommitNew regenerates once more, which keeps the pinned quadrant.
    return dimtool_CommitNew(d, 455) ? d : nullptr;
}

void dimtool_Angular() {
    dimtool_ShowTextBar(4);
    LastToolDim.Clear();
    while (gLeaveTool == 0) {
        dimtool_Prompt(kCursorAngle, 453);
        // The corner pick: both lines, their pick points and the guide point
        // between them, which chooses the quadrant.
        EntData* curves[2] = {nullptr, nullptr};
        Pt3D middle, picks[2];
        const std::string second454 = dimtool_Text(454);
        if (corner_PickTwoCurves(CORNER_PICK_DIMENSION, curves, &middle, picks, second454.c_str(),
                                 second454.c_str(), nullptr) == 0) {
            // A zero result means either that the tool was left or that the pick failed; the flag
            // tells them apart, and a failed pick starts over.
            if (gLeaveTool != 0)
                break;
            continue;
        }
        EntData* first = curves[0];
        EntData* second = curves[1];
        win_SetCursorShape(kCursorIdle);
        // Types are tested ahead of dimtool_LinesCross, which also answers false for entities that
        // are not lines and would bring up the parallel message instead.
        if (first == nullptr || second == nullptr || first->Type() != ENT_LINE ||
            second->Type() != ENT_LINE) {
            dimtool_Status(4, DIMTOOL_TEXT_NOT_LINES);
            win_Beep();
            continue;
        }
        if (!dimtool_LinesCross(first, second)) {
            dimtool_Status(4, DIMTOOL_TEXT_PARALLEL);
            win_Beep();
            continue;
        }
        if (DimenClass* d = PlaceAngle(first, second, middle))
            LastToolDim.Set(d);
        else if (gLeaveTool == 0)
            dimtool_Status(4, DIMTOOL_TEXT_PARALLEL);
    }
    win_SetCursorShape(kCursorIdle);
    EditBar_Setup(nullptr, true);
}

DimenClass* dimtool_MakeCenterMark(EntData* circle) {
    // Lets callers pass unfiltered picks: dimtool_CenterMark lets in lines of every sort and
    // relies on this test to drop the unsuitable ones.
    if (!dimtool_IsAcceptableCircle(circle))
        return nullptr;
    auto* mark = new (std::nothrow) CenterMark(DefaultDimStyle);
    if (mark == nullptr)
        return nullptr;
    dimtool_PrepareNewDim(*mark);
    link_Add(circle, mark, LINK_DIMENSION, 0, 1);
    mark->SetKind(DIM_KIND_CENTER_MARK);
    mark->SetSize(dimtool_Options().CenterMarkSize, 1);
    return dimtool_CommitNew(mark, 452) ? mark : nullptr;
}

int16_t dimtool_CenterMarkTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double value = 0.0;
    if (!dimtool_ReadNumber(texts[0], &value)) {
        win_Beep();
        return 0;
    }
    // The sign is ignored, so -2.5 gives 2.5. A value such as 0 is dropped without a beep and the
    // default stays.
    value = std::fabs(value);
    if (value < kSmallestSize)
        return 0;
    // Stored before the live test: typing alone changes the size of marks made next, while an
    // existing mark changes on entry.
    dimtool_Options().CenterMarkSize = value;
    if (live != 0)
        return 0;
    EntData* attached = EditBar_GetEntity(true);
    // Liveness is checked before the entity is treated as a dimension, and the kind after that,
    // since the bar may hold something other than a center mark.
    DimenClass* mark = dimtool_IsLive(attached) ? dim_Of(attached) : nullptr;
    if (mark != nullptr && mark->Kind() == DIM_KIND_CENTER_MARK)
        dimtool_ApplyToDimension(mark, dimtool_Text(3265),
                                 [value](DimenClass& d) { cmark_SetSize(d, value, 1); });
    ShowSizeField();
    return 1;
}

void dimtool_CenterMark() {
    ShowSizeField();
    EditBar_Setup(dimtool_CenterMarkTyped, true);
    g_lastMark.Clear();
    while (gLeaveTool == 0) {
        // Attaches the newest mark to the bar, so that a size entered now reaches it through
        // dimtool_CenterMarkTyped.
        if (DimenClass* last = g_lastMark.Get())
            EditBar_SetEntity(last);
        PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
        SelectFilter::Set(request, ENT_CIRCLE, SELFILTER_ONLY);
        SelectFilter::Set(request, ENT_LINE, SELFILTER_SET);
        dimtool_Status(1, 451);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
            continue;
        // The entities are copied out first because the selection is cleared before the marks are
        // made.
        std::vector<EntData*> picked;
        for (int32_t i = 0; i < gSelect->Count(); ++i)
            if (EntData* e = gSelect->Record(i).entity)
                picked.push_back(e);
        gSelect->DeselectAll(true);
        // With three circles picked, three marks are committed and the last one made is attached
        // on the next pass; a failed one leaves g_lastMark as it was.
        for (EntData* e : picked)
            if (DimenClass* mark = dimtool_MakeCenterMark(e))
                g_lastMark.Set(mark);
    }
    g_lastMark.Clear();
    EditBar_Setup(nullptr, true);
}
