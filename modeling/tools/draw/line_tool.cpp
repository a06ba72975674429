// Single Line, MidPoint Lines, the rubber band, the commit and the Control
// stamp (see line_tool.h).
#include "modeling/tools/draw/line_tool.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_bar.h"
#include "modeling/tools/draw/line_state.h"

namespace {

// The last Control-press stamp the stamp hook saw.
int32_t g_stampSeen = -2;

// Picks the prompt for the second point. The single line takes the default branch, as would any
// variant without a case of its own.
uint32_t SecondPrompt(int32_t variant) {
    switch (variant) {
        case LINE_VARIANT_CHAIN_FIRST:
            return LINE_TEXT_NEXT_POINT;
        case LINE_VARIANT_MIDPOINT:
            return LINE_TEXT_MIDPOINT_SECOND;
        default:
            return LINE_TEXT_SECOND_POINT;
    }
}

// A face under the cursor lends its normal to the next point as a guide.
void GuideAlongFaceNormal() {
    // Without a snap on a face, or without a frame for it, the guides stay as they were.
    if (gSCData == nullptr || gSCData->GetSnapKind() != SNAP_ON_FACE)
        return;
    Pt3D frame[3];
    if (gSCData->GetSnapPlaneFrame(frame) == 0)
        return;
    Pt3D at;
    gSCData->GetCursorPoint(at);
    // The guide starts at the cursor point and the third frame vector is added to it as a
    // direction: from (1,2,0) with normal (0,0,1) the guide's normal point is (1,2,1).
    gSCData->guideBase = at;
    gSCData->guideTangentPoint = at;
    gSCData->guideNormalPoint = at + frame[2];
    gSCData->guideCount = 1;
}

// Runs one LineInput per pass until gLeaveTool is set. line_RubberBand builds the temporary line
// during the input; afterwards this loop owns it and either commits or deletes it. The shared
// references are cleared on both entry and exit.
void LineTool(int32_t variant) {
    line_SetupBar();
    line_ClearShared();
    while (gLeaveTool == 0) {
        EditBar_SetActiveField(EditBar_GetEntity(true) != nullptr ? 6 : 0);
        // Installed again on each pass, because line_RubberBand removes the hook as soon as a line
        // has its first point.
        drawtool_SetControlHook(line_StampKeyHook);
        drawtool_Status(
            1, variant == LINE_VARIANT_MIDPOINT ? LINE_TEXT_MIDPOINT_PROMPT : LINE_TEXT_SINGLE_PROMPT);
        LineInput record(2, 2, variant);
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // Taking the line out of the feedback slot moves its ownership here. From this point each
        // path must hand it to line_Commit or delete it, and no path may do both.
        EntData* line = record.FeedbackEnt;
        record.FeedbackEnt = nullptr;
        if (line == nullptr)
            continue;
        if (gLeaveTool == 0) {
            line->SetColor(globals != nullptr ? globals->DefaultPen.GetColor() : Color8());
            // The point count is tested first because RefPts(1) is read next. For a midpoint line,
            // points 0 and 1 are the two outer ends, so the same test serves both variants.
            const bool hasLength =
                line->NumDefPts() > 1 && !drawtool_SamePoint(line->RefPts(0), line->RefPts(1));
            if (hasLength) {
                line->DrawAs(-2);
                // After a successful commit the line belongs to the model, so the pass ends before
                // the delete below. A refused line falls through and is freed.
                if (line_Commit(line, &record))
                    continue;
            } else {
                line->DrawAs(4);
            }
            delete line;
            continue;
        }
        // The tool is being left: a line still in progress is dropped, even if it has two points.
        if (globals != nullptr)
            win_ActivateWindow(globals->CurDrawWindow, 0);
        line->DrawAs(4);
        delete line;
        if (variant == LINE_VARIANT_SINGLE)
            EditBar_ReleaseEntity(false);
    }
    // The hook is a global setting and would go on acting after the tool ends if it were not
    // removed here.
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    line_ClearShared();
}

}  // namespace

// The variant travels in ClientData, where line_RubberBand reads it back to choose the prompt and
// the shape of the line.
LineInput::LineInput(int16_t minPts, int16_t maxPts, int32_t variant) : InputEvent(minPts, maxPts) {
    ShowMarkers = 0;
    Feedback = line_RubberBand;
    ClientData = variant;
}

void line_SingleLineTool() {
    LineTool(LINE_VARIANT_SINGLE);
}

void line_MidPointTool() {
    LineTool(LINE_VARIANT_MIDPOINT);
}

// Called for each phase of the input. The record must really be a LineInput, since the cast is
// unchecked. Before the first point exists there is nothing to draw and the event counts as
// handled; 0 is returned only when the line cannot be allocated.
int16_t line_RubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    auto* input = static_cast<LineInput*>(record);
    if (input == nullptr || input->NumPts <= 0 || input->Pts == nullptr)
        return 1;
    if (!input->firstTaken) {
        // The first point's snap, as the press that placed it found it.
        input->firstTaken = true;
        input->firstSnap = line_SnapAtCursor(input->Pts[0]);
        // The snap found at the cursor is kept, but its position and screen place are overwritten
        // with those of the last hit. firstTaken makes this happen once, so later moves cannot
        // change the first point's snap.
        input->firstSnap.point = input->LastHit.Pt;
        input->firstSnap.screenX = input->LastHit.ScreenH;
        input->firstSnap.screenY = input->LastHit.ScreenV;
    }
    if (phase == INPUT_PHASE_HOVER || phase == INPUT_PHASE_PRESS) {
        // The prompt once per line, not on every move.
        if (!input->prompted) {
            input->prompted = true;
            drawtool_Status(1, SecondPrompt(input->ClientData));
            EditBar_SetActiveField(6);
        }
        GuideAlongFaceNormal();
    }
    if (phase == INPUT_PHASE_DROP) {
        line_RefreshMarkers(&line_StartMark(), &line_EndMark(), nullptr, nullptr);
        line_StartMark().kind = LINE_END_HIDDEN;
        line_EndMark().kind = LINE_END_HIDDEN;
        if (gSCData != nullptr)
            gSCData->SetReferencePoint(input->Pts[0], 1);
    }
    // Whether the previous image has to be erased before the points change. A redraw skips this,
    // and so does a line created in this very call, which has not been drawn yet.
    bool erase = phase != INPUT_PHASE_REDRAW;
    // Working copies: line_SmartEnds may move both ends, while the points in the record keep their
    // values for the next call.
    Pt3D s = input->Pts[0];
    Pt3D c = point;
    auto* line = dynamic_cast<LineClass*>(input->FeedbackEnt);
    if (line == nullptr) {
        line = new (std::nothrow) LineClass();
        if (line == nullptr)
            return 0;
        // Stored in the slot at once, so the next call finds this line and reuses it instead of
        // making another.
        input->FeedbackEnt = line;
        const Pt3D ends[2] = {s, c};
        line->AssignPts(ends, 2);
        line->SetColorRGB(0, 0, 0);
        EditBar_ReleaseEntity(false);
        line_StartMark().kind = LINE_END_HIDDEN;
        line_EndMark().kind = LINE_END_HIDDEN;
        erase = false;
    }
    // From the first point on the stamp mode cannot start for this line.
    drawtool_SetControlHook(nullptr);
    // Ends that coincide give no direction to fit to a curve, so they are left alone.
    if (!drawtool_SamePoint(s, c))
        line_SmartEnds(input, &input->firstSnap, phase, point, &s, &c);
    if (phase == INPUT_PHASE_DROP)
        line_SetTanPerpSnaps(true);
    // Must come before AssignPts: once the points change, the old position is lost and its image
    // could not be erased.
    if (erase)
        line->DrawAs(-2);
    if (input->ClientData == LINE_VARIANT_MIDPOINT) {
        line->SetSubType(LINE_MIDPOINT);
        // The first point is the middle, so the far end mirrors the cursor through it: s = (2,0,0)
        // and c = (5,0,0) give ends (-1,0,0) and (5,0,0). The midpoint is stored third, where
        // StampCopy looks for its anchor.
        const Pt3D ends[3] = {s * 2.0 - c, c, s};
        line->AssignPts(ends, 3);
    } else {
        const Pt3D ends[2] = {s, c};
        line->AssignPts(ends, 2);
    }
    line->DrawAs(2);
    line_FillBar(line);
    return 1;
}

// Adds the entity under its own undo command. Each failure returns before the bar or the current
// line is touched, so the caller can simply delete the entity.
bool line_Commit(EntData* entity, const InputEvent* record) {
    if (entity == nullptr || record == nullptr || record->NumPts < 2)
        return false;
    DrawCommand command(entity->Type() == ENT_LINE ? LINE_TEXT_UNDO_LINE : LINE_TEXT_UNDO_ARC);
    if (!command.Add(entity))
        return false;
    // An arc skips this, as the bar values are computed from a line.
    if (entity->Type() == ENT_LINE)
        line_FillBar(entity);
    EditBar_SetEntity(entity);
    command.Keep();
    line_SetCurrentLine(entity);
    return true;
}

// ---- the Control stamp ----

void line_ResetStamps() {
    g_stampSeen = -2;
}

namespace {

// One copy of the current line with its anchor on the point, as one command.
void StampCopy(const Pt3D& at) {
    // Asking through line_CurrentLine drops a source that has been undone or freed, and then
    // nothing is stamped.
    EntData* source = line_CurrentLine();
    if (source == nullptr || source->NumDefPts() < 2)
        return;
    // The count is checked before point 2 is read; without a third point the start serves as
    // anchor. A line from (0,0,0) to (4,0,0) stamped at (10,1,0) runs to (14,1,0).
    const Pt3D anchor = source->IsSubType(LINE_MIDPOINT) != 0 && source->AllocatedPts() >= 3
                            ? source->RefPts(2)
                            : source->RefPts(0);
    EntData* copy = drawtool_CloneMoved(*source, anchor, at);
    if (copy == nullptr)
        return;
    // Weight and layer come from the present settings, not from the source line.
    if (globals != nullptr)
        copy->Pen().SetWeight(globals->DefaultPen.GetWeight());
    if (CurrentLayerTable != nullptr)
        copy->SetLayer(CurrentLayerTable->GetCurrentIndex(), nullptr);
    DrawCommand command(LINE_TEXT_UNDO_COPY);
    // Until Add succeeds the copy belongs to this function, so a refusal has to free it.
    if (!command.Add(copy)) {
        delete copy;
        return;
    }
    copy->DrawAs(1);
    // The bar lets go of the previous line before it is filled from the copy and attached to it.
    EditBar_ReleaseEntity(false);
    line_FillBar(copy);
    EditBar_SetEntity(copy);
    command.Keep();
    // Makes the copy the source of the next stamp.
    line_SetCurrentLine(copy);
}

}  // namespace

// g_stampSeen is passed by address so that the last press seen survives from one call to the next.
int16_t line_StampKeyHook(int16_t) {
    return drawtool_ControlCopyHook(&g_stampSeen, line_StampKeyHook, true, LINE_TEXT_STAMP_MODE, StampCopy);
}
