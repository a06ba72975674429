// The trim palette and the trim tools (see trim_tool.h).
#include "modeling/tools/trim/trim_tool.h"

#include <cmath>
#include <iterator>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/trim/divide_break.h"
#include "modeling/tools/trim/join_tool.h"
#include "modeling/tools/trim/trim_compute.h"
#include "modeling/tools/trim/trim_index.h"
#include "modeling/tools/trim/trim_state.h"

namespace {

// Runs the trim palette and the interactive loop behind Simple, Relimit and Segment. The palette
// loop turns the chosen item into a tool call; trim_TrimTool makes sure boundaries are selected,
// then repeats passes of pick, intersect, link check, cut and undo close until gLeaveTool is set.
// The Control hooks work beside the loop through trim_State: they switch the mode or segment
// colouring while a pass waits for its click, so the pass reads the mode from there after the
// pick. Hooks, pick request and cursor are set on entry and put back on exit.
constexpr int16_t kCursorSimple = 61;
constexpr int16_t kCursorRelimit = 62;
constexpr int16_t kCursorSegment = 56;
constexpr int16_t kCursorDefault = 38;
constexpr int kFilterCurves = 1;
constexpr int16_t kSnapOnCurve = 3;
constexpr int16_t kSnapFilterFive = 5;
constexpr int16_t kSnapGrid = 9;

constexpr DrawPaletteItem kItems[TRIM_ITEM_COUNT] = {
    {207, 425, 426, "Simple Trim"}, {208, 427, 428, "Relimit Trim"}, {209, 429, 430, "Segment"},
    {210, 431, 432, "Divide"},      {211, 433, 434, "Corner Trim"},  {1601, 435, 436, "Break Location"},
    {142, 437, 438, "Join Curve"},
};

PopUpClass* Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(TRIM_PALETTE_ID, &palette) ? palette : nullptr;
}

void SetShiftHook(AppState::KeyHook hook) {
    if (globals != nullptr)
        globals->SetShiftKeyHook(hook);
}

// Any mode other than Relimit or Segment gets the Simple hook.
AppState::KeyHook HookOf(int16_t mode) {
    switch (mode) {
        case TRIM_RELIMIT:
            return trim_RelimitCtrlHook;
        case TRIM_SEGMENT:
            return trim_SegmentCtrlHook;
        default:
            return trim_SimpleCtrlHook;
    }
}

// Whether a handler call is Control going up (left column) or a new press.
bool ControlUp(int16_t down) {
    const int32_t stamp = drawtool_ControlStamp();
    return down == 0 && (stamp == -1 || stamp == 0);
}

// Compares the Control stamp with the one last handled, so repeated calls during one press act
// once. The release branch of the hooks does not touch lastControl.
bool NewPress() {
    const int32_t stamp = drawtool_ControlStamp();
    if (stamp == trim_State().lastControl)
        return false;
    trim_State().lastControl = stamp;
    return true;
}

// Reads the click of one pass: the entity under it and the pick point (on
// the curve for a curve). False when the tool is left or nothing usable lies there.
bool PickTarget(EntData** target, Pt3D* pick) {
    *target = nullptr;
    // Only the on-curve snap (and the face snap when it is on) finds the
    // target: the grid, which the user's filters keep, would win over it.
    int16_t grid = 0;
    if (gSCData != nullptr) {
        // The value itself is kept, not just on or off, so that the same setting can be put back
        // after the click.
        grid = gSCData->GetSnapFilter(kSnapGrid);
        if (grid != 0)
            gSCData->SetSnapFilter(kSnapGrid, 0, 0);
        // Read before SelectOnlySnapFilter, which leaves only the on-curve snap; the filter is
        // then switched on again if it was on.
        const bool five = gSCData->GetSnapFilter(kSnapFilterFive) != 0;
        gSCData->SelectOnlySnapFilter(-kSnapOnCurve, 0);
        if (five)
            gSCData->SetSnapFilter(-kSnapFilterFive, 1, 0);
    }
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // Fetched right after tracking, before the snap filters are changed back.
    EntData* snapped = gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr;
    if (gSCData != nullptr) {
        // The grid goes back before SaveState and before any early return, so leaving the tool at
        // the prompt does not leave the grid snap off.
        if (grid != 0)
            gSCData->SetSnapFilter(kSnapGrid, grid, 0);
        gSCData->SaveState();
    }
    if (gLeaveTool != 0 || record.NumPts < 1)
        return false;
    const Pt3D click = record.RefPts(0);
    EntData* entity = snapped;
    // A snapped entity that is neither a curve nor a kernel surface is dropped in favour of the
    // curve under the click, which may be null.
    if (entity == nullptr || (curve_Cast(entity) == nullptr && entity->Type() != ENT_ASURF))
        entity = drawtool_CurveUnderClick(click);
    if (entity == nullptr)
        return false;
    if (CurveClass* curve = curve_Cast(entity)) {
        curve->ClosestPoint(0, click, pick, nullptr, nullptr);
    } else if (entity->Type() == ENT_ASURF) {
        *pick = click;
    } else {
        return false;
    }
    *target = entity;
    return true;
}

}  // namespace

// Holding Control turns Simple into Relimit and letting go turns it back. A call that is neither a
// release nor a new press changes nothing.
int16_t trim_SimpleCtrlHook(int16_t down) {
    TrimState& s = trim_State();
    if (ControlUp(down)) {
        drawtool_Status(5, 0);
        s.mode = TRIM_SIMPLE;
        win_SetCursorShape(kCursorSimple);
    } else if (NewPress()) {
        s.mode = TRIM_RELIMIT;
        drawtool_Status(4, TRIM_TEXT_RELIMIT_MODE);
        win_SetCursorShape(kCursorRelimit);
    }
    return 1;
}

// The mirror of trim_SimpleCtrlHook: Relimit is the resting mode and Control gives Simple for as
// long as it is held.
int16_t trim_RelimitCtrlHook(int16_t down) {
    TrimState& s = trim_State();
    if (ControlUp(down)) {
        s.mode = TRIM_RELIMIT;
        drawtool_Status(5, 0);
        win_SetCursorShape(kCursorRelimit);
    } else if (NewPress()) {
        drawtool_Status(4, TRIM_TEXT_SIMPLE_MODE);
        s.mode = TRIM_SIMPLE;
        win_SetCursorShape(kCursorSimple);
    }
    return 1;
}

// Control leaves the mode and the cursor as they are here; it only switches segmentColouring,
// which the tool also clears on entry.
int16_t trim_SegmentCtrlHook(int16_t down) {
    TrimState& s = trim_State();
    if (ControlUp(down)) {
        s.segmentColouring = 0;
        drawtool_Status(5, 0);
    } else if (NewPress()) {
        s.segmentColouring = 1;
        drawtool_Status(4, TRIM_TEXT_SEGMENT_COLOURED);
    }
    return 1;
}

// The mode argument is the tool's resting mode, while s.mode is the one in force and may be
// flipped by Control. Each pass starts again from the argument, so a switch made in one pass does
// not stick.
void trim_TrimTool(int16_t mode) {
    TrimState& s = trim_State();
    // Boundaries come first: with nothing selected the user picks them now, and the tool ends here
    // if that pick is left. This return comes before the hooks and the pick request are changed,
    // so nothing needs restoring.
    if (selection_Port().CountSelected(true) == 0) {
        const uint32_t prompts[3] = {TRIM_TEXT_SELECT_SIMPLE, TRIM_TEXT_SELECT_RELIMIT,
                                     TRIM_TEXT_SELECT_SEGMENT};
        // A mode outside 0 to 2 falls back to the Simple prompt instead of reading past the array.
        drawtool_Status(1, prompts[mode >= 0 && mode <= 2 ? mode : 0]);
        if (gSelect != nullptr)
            pick_PickEntities(*gSelect, gSelect->SelectionMask, false);
        if (gLeaveTool != 0)
            return;
    }
    win_SetCursorShape(mode == TRIM_RELIMIT   ? kCursorRelimit
                       : mode == TRIM_SEGMENT ? kCursorSegment
                                              : kCursorSimple);
    const PickRequest saved = CurrentRequest;
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    // Curves are set as the only kind first, and surfaces and solids are added afterwards; in the
    // other order the ONLY call would drop them.
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    SelectFilter::Set(request, ENT_ASURF, SELFILTER_SET);
    SelectFilter::Set(request, ENT_SOLID, SELFILTER_SET);
    s.segmentColouring = 0;
    // The selection may have changed since the index was last built without its count changing, so
    // the first Refresh of this run must rebuild. From then on Keep(true) lets the passes share
    // one index.
    trim_BoundaryIndex().Invalidate();
    trim_BoundaryIndex().Keep(true);
    // Remembered before the pick hook replaces it, and put back when the loop ends.
    const AppState::KeyHook shiftBefore = globals != nullptr ? globals->GetShiftKeyHook() : nullptr;
    SetShiftHook(pick_ShiftPickHook);
    Selection::SetCurrentRequest(request);
    if (selection_Port().CountSelected(true) == 0)
        message_Port().MessageBox(1, IString_Text(TRIM_TEXT_NO_BOUNDARY),
                                  IString_Text(TRIM_TEXT_NO_BOUNDARY_TITLE));
    const uint32_t passPrompts[3] = {TRIM_TEXT_PROMPT_SIMPLE, TRIM_TEXT_PROMPT_RELIMIT,
                                     TRIM_TEXT_PROMPT_SEGMENT};
    while (gLeaveTool == 0) {
        s.mode = mode;
        if (drawtool_IsPressStamp(drawtool_ControlStamp())) {
            // Control already held: the alternative shows at once.
            s.lastControl = -2;
            // The stamp of -2 set above differs from that of a held key, so NewPress accepts the
            // direct call below. A tool started in Simple with Control down thus begins its pass
            // in Relimit.
            drawtool_SetControlHook(HookOf(mode));
            HookOf(mode)(1);
        } else {
            SetShiftHook(pick_ShiftPickHook);
            drawtool_SetControlHook(HookOf(mode));
            drawtool_Status(1, passPrompts[mode >= 0 && mode <= 2 ? mode : 0]);
        }
        s.undoOpened = false;
        s.passChanged = false;
        if (s.mode == TRIM_RELIMIT)
            win_SetCursorShape(kCursorRelimit);
        else if (s.mode == TRIM_SIMPLE)
            win_SetCursorShape(kCursorSimple);
        EntData* target = nullptr;
        Pt3D pick;
        // A missed click only starts a new pass; the loop condition decides whether the tool ends.
        if (!PickTarget(&target, &pick))
            continue;
        Pt3D points[TRIM_MAX_POINTS];
        double parameters[TRIM_MAX_POINTS];
        int16_t count = 0;
        const bool isCurve = curve_Cast(target) != nullptr;
        // With no boundary selected count stays 0, yet a curve still goes on to trim_TrimCurve,
        // which in Simple then offers to delete it.
        if (selection_Port().CountSelected(true) == 0)
            message_Port().MessageBox(1, IString_Text(TRIM_TEXT_NO_BOUNDARY),
                                      IString_Text(TRIM_TEXT_NO_BOUNDARY_TITLE));
        else if (isCurve)
            trim_CollectIntersections(target, s.mode, points, &count, parameters, pick);
        if (!trim_LinkCheck(target, true, mode)) {
            // Refused: whatever the pass stretched goes back.
            s.passChanged = false;
            // With passChanged cleared this aborts the open command instead of closing it, which
            // undoes a stretch that trim_CollectIntersections made in Relimit.
            trim_ClosePass();
            continue;
        }
        // s.mode is used from here on, since Control may have changed it while PickTarget waited.
        if (isCurve)
            trim_TrimCurve(target, pick, points, count, parameters);
        else if (target->Type() == ENT_ASURF)
            trim_TrimSurface(target, pick, s.mode);
        trim_ClosePass();
    }
    trim_BoundaryIndex().Keep(false);
    SetShiftHook(shiftBefore);
    drawtool_SetControlHook(nullptr);
    Selection::SetCurrentRequest(saved);
    win_SetCursorShape(kCursorDefault);
}

// Both branches set the same length, as 0.01 mm is 0.001 cm. In any other document unit the
// tolerance keeps its present value.
void trim_SetJoinToleranceForUnits() {
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit == DRAWTOOL_UNIT_MM)
        trim_State().joinTolerance = UNIT_FromDisplay(0.01, DRAWTOOL_UNIT_MM);
    else if (unit == DRAWTOOL_UNIT_CM)
        trim_State().joinTolerance = UNIT_FromDisplay(0.001, DRAWTOOL_UNIT_CM);
}

bool trim_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(TRIM_PALETTE_ID);
    drawtool_AddPaletteItems(palette, kItems, static_cast<int>(std::size(kItems)));
    palette->SetName(IString_Text(TRIM_TEXT_PALETTE_NAME));
    trim_SetJoinToleranceForUnits();
    return drawtool_OpenPalette(palette);
}

void trim_PaletteLoop() {
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    PopUpClass* palette = Palette();
    // Without a palette the item is -1, which reaches the default case and just waits for a click.
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    trim_State().mode = item;
    switch (item) {
        case TRIM_ITEM_SIMPLE:
        case TRIM_ITEM_RELIMIT:
        case TRIM_ITEM_SEGMENT:
            // The item number is passed on as the trim mode, so the first three item constants
            // must stay equal to TRIM_SIMPLE, TRIM_RELIMIT and TRIM_SEGMENT.
            trim_TrimTool(item);
            break;
        case TRIM_ITEM_DIVIDE:
            divide_Tool();
            break;
        case TRIM_ITEM_CORNER:
            if (TrimCornerTool corner = trim_CornerTool()) {
                corner(TRIM_PALETTE_ID);
                break;
            }
            input_WaitForClick();
            break;
        case TRIM_ITEM_BREAK:
            break_Tool();
            break;
        case TRIM_ITEM_JOIN:
            join_Tool();
            break;
        default:
            input_WaitForClick();
            break;
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void trim_RegisterPalette() {
    // The lambda drops the result of trim_BuildPalette, so a palette that fails to open is not
    // reported to the caller.
    palette_SetBuilder(PALETTE_STEP_TRIM_FLYOUT, PaletteBuilder{[] { trim_BuildPalette(); }, {}});
}

void trim_UnregisterPalette() {
    // An empty builder takes the place of the registered one for this step.
    palette_SetBuilder(PALETTE_STEP_TRIM_FLYOUT, PaletteBuilder{});
}
