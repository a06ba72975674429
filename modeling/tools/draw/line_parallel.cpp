// Parallel (see line_parallel.h).
#include "modeling/tools/draw/line_parallel.h"

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/lines.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/windows/winevents.h"

namespace {

// The line that typed distances are measured from. Read it through LiveSource, since an undo or a
// deletion can take the line out of the model.
CurveClass* g_source = nullptr;  // not owned
// The last drag point used; it tells a typed distance on which side of the source to make a new
// parallel.
Pt3D g_side;
// The work plane's normal must be longer than this.
constexpr double kMinNormal = 1e-4;

Pt3D PlaneNormal() {
    // Without an active work plane the parallel is laid out in the XY plane.
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

void ShowDistance(double distance) {
    const uint8_t kind = EDITBAR_LENGTH;
    EditBar_SetValues(1, {IString_Text(LINE_TEXT_DISTANCE)}, &distance, &kind);
}

void Cursor(int16_t id) {
    win_SetCursorShape(id);
    if (globals != nullptr)
        globals->CursorId = id;
}

// The source while the model still holds it.
CurveClass* LiveSource() {
    // Forgetting a dead source here makes later typed distances do nothing instead of using a
    // stale pointer.
    if (g_source != nullptr && !line_IsLive(g_source))
        g_source = nullptr;
    return g_source;
}

// The constraint of a new parallel, inside the command that made it.
void Constrain(EntData* owner, int32_t edgeId, CurveClass* source, EntData* parallel, double distance) {
    // An edge of a solid is named by the solid and its edge id; a free line stands for itself with
    // id 0.
    if (owner != nullptr && owner->Type() == ENT_SOLID)
        sketch_AddDistanceConstraint(owner, edgeId, parallel, distance);
    else
        sketch_AddDistanceConstraint(source, 0, parallel, distance);
}

// A preview is drawn as a plain line, whatever its source's subtype.
void DrawPreview(CurveClass* preview, uint8_t subType) {
    // The real subtype is put back after drawing, so the parallel that is kept still has it. The
    // same call draws the preview and, made again, takes it off.
    if (subType == LINE_CONSTRUCTION)
        preview->SetSubType(LINE_PLAIN);
    preview->DrawAs(2);
    preview->SetSubType(subType);
}

// Waits until the button is up (or the tool is left).
void WaitRelease(int16_t button) {
    // Returns at once when the button is already up. Without this wait a button still held would
    // count as the next press.
    while (button != 0 && gLeaveTool == 0) {
        uint8_t key = INPUT_KEY_NONE;
        Pt3D ignored;
        input_GetOnePoint(0, &button, &key, &ignored);
    }
}

}  // namespace

void line_SetParallelSource(CurveClass* source, const Pt3D& side) {
    g_source = source;
    g_side = side;
}

CurveClass* line_ParallelSource() {
    return LiveSource();
}

CurveClass* line_PickParallelSource(EntData** owner, int32_t* edgeId) {
    *owner = nullptr;
    *edgeId = 0;
    if (gSCData == nullptr)
        return nullptr;
    CurveClass* curve = curve_Cast(gSCData->GetSnapCurve());
    if (curve == nullptr)
        return nullptr;
    *owner = gSCData->GetSnapEntity();
    *edgeId = curve->EdgeId();
    // Two points are required because line_ParallelBarApply works on points 0 and 1. The owner and
    // edge id are already filled in when a curve is refused here, so callers must test the
    // returned curve.
    if (curve->Type() == ENT_LINE && curve->NumDefPts() >= 2)
        return curve;
    drawtool_Status(4, LINE_TEXT_NOT_A_LINE);
    return nullptr;
}

// Each new cursor point replaces the preview with a fresh offset of the source; the last preview
// becomes the result. The distance is left untouched if no point is ever used.
CurveClass* line_DragParallel(CurveClass* source, const Pt3D& pressed, double* distance) {
    const uint8_t subType = source->IsSubType();
    CurveClass* preview = nullptr;
    Pt3D previous = pressed;
    bool first = true;
    int16_t button = 1;
    while (button != 0 && gLeaveTool == 0) {
        uint8_t key = INPUT_KEY_NONE;
        Pt3D q = previous;
        input_GetOnePoint(0, &button, &key, &q);
        // The release ends the drag before its own point is used, so the parallel stays where the
        // last drag point put it.
        if (button == 0 || gLeaveTool != 0)
            break;
        // An unmoved cursor is skipped to avoid needless redrawing, except before the first
        // preview, so that holding the button still also makes one.
        if (!first && drawtool_SamePoint(q, previous))
            continue;
        previous = q;
        Pt3D n = PlaneNormal();
        // An unsnapped point has no depth of its own, so it is carried along the viewing direction
        // onto the plane through the source's start. A snapped point is kept, as is one whose
        // viewing line misses the plane.
        if ((gSCData == nullptr || gSCData->GetSnapKind() == SNAP_NONE) && gCurView != nullptr) {
            Pt3D onPlane;
            if (GEOM_LinePlaneIntersect(&onPlane, q, gCurView->ViewDirection(), n, source->RefPts(0)))
                q = onPlane;
        }
        // Too short to normalize; the last preview, if any, stays.
        if (n.Length() <= kMinNormal)
            continue;
        n.Normalize();
        g_side = q;
        if (preview != nullptr) {
            // The old image must be taken off before its curve is deleted.
            DrawPreview(preview, subType);
            delete preview;
            preview = nullptr;
        }
        first = false;
        // The parallel is placed by the point q, not by a number; the distance is worked out
        // afterwards.
        preview = source->Offset(4, 0.0, &n, &q);
        if (preview != nullptr) {
            EntData::CopyAttributes(source, preview);
            preview->SetColorRGB(0, 0, 0);
            DrawPreview(preview, subType);
        }
        Pt3D foot;
        // For a source from (0,0) to (10,0) and q at (4,3) the foot is (4,0), so the bar shows 3.
        source->ClosestPoint(0, q, &foot, nullptr, nullptr);
        *distance = Pt3D_Distance(q, foot);
        ShowDistance(*distance);
    }
    if (preview != nullptr) {
        // The rubber-band image goes; the caller draws the parallel it keeps.
        DrawPreview(preview, subType);
        preview->SetSubType(subType);
    }
    return preview;
}

void line_ParallelTool() {
    LineToolState& state = line_State();
    ShowDistance(state.parallelDistance);
    EditBar_Setup(line_ParallelBarApply, true);
    // A source from an earlier run must not receive a distance typed before the first pick.
    g_source = nullptr;
    Cursor(LINE_CURSOR_PARALLEL);
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    // The option is changed only while the tool runs; each way out of the loop below leads to the
    // line that restores it.
    const int16_t savedOption = gSCData != nullptr ? gSCData->GetOption(0) : 0;
    if (gSCData != nullptr)
        gSCData->SetOption(0, 1);
    while (gLeaveTool == 0) {
        drawtool_Status(1, LINE_TEXT_PARALLEL_PROMPT);
        int16_t button = 0;
        Pt3D pressed;
        while (button == 0 && gLeaveTool == 0) {
            uint8_t key = INPUT_KEY_NONE;
            input_GetOnePoint(0, &button, &key, &pressed);
        }
        if (gLeaveTool != 0)
            break;
        EntData* owner = nullptr;
        int32_t edgeId = 0;
        CurveClass* source = line_PickParallelSource(&owner, &edgeId);
        if (source == nullptr) {
            WaitRelease(button);
            continue;
        }
        double distance = 0.0;
        CurveClass* parallel = line_DragParallel(source, pressed, &distance);
        // Leaving in the middle of a drag discards the preview, which this function owns.
        if (gLeaveTool != 0) {
            delete parallel;
            break;
        }
        // Lets go of the previous parallel before the source changes; otherwise a typed distance
        // would move that line relative to the new source.
        EditBar_ReleaseEntity(false);
        // Set even when the drag made nothing, so a distance can still be typed for this line.
        g_source = source;
        if (parallel == nullptr)
            continue;
        Color8 colour;
        // The preview was drawn in black, so the source's colour has to be given back.
        source->GetColor(&colour);
        parallel->SetColor(colour);
        DrawCommand command(LINE_TEXT_UNDO_COPY);
        // A line the command refuses still belongs to this function and is deleted here.
        if (!command.Add(parallel)) {
            delete parallel;
            continue;
        }
        Constrain(owner, edgeId, source, parallel, distance);
        command.Keep();
        parallel->DrawAs(1);
        WaitRelease(button);
        // From now on a typed distance moves this parallel instead of making another.
        EditBar_SetEntity(parallel);
    }
    if (gSCData != nullptr)
        gSCData->SetOption(0, savedOption);
    Cursor(LINE_CURSOR_ARROW);
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    EditBar_Setup(nullptr, true);
}

// Called with live set while the user is typing, when it only remembers the value; otherwise it
// changes the model. Returns 1 only after that final pass found a source, and 0 in the other
// cases.
int16_t line_ParallelBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    double d = 0.0;
    txt::ScanDouble(texts[0].c_str(), &d);
    // A parallel at no distance lies on its source.
    if (std::fabs(d) < DRAWTOOL_SAME_POINT) {
        // No beep while typing, since "0" may be the start of "0.5". The distance remembered
        // before stays.
        if (live == 0)
            win_Beep();
        return 0;
    }
    line_State().parallelDistance = d;
    if (live != 0)
        return 0;
    CurveClass* source = LiveSource();
    if (source == nullptr)
        return 0;
    // The parallel in the bar while the model still holds it (an undo may
    // have taken it away).
    EntData* attached = EditBar_GetEntity(true);
    auto* line =
        attached != nullptr && attached->Type() == ENT_LINE && line_IsLive(attached) ? attached : nullptr;
    // The source itself must not be moved, as it would be measured against itself.
    if (line != nullptr && line != source && line->NumDefPts() >= 2) {
        line->DrawAs(4);
        DrawCommand command(LINE_TEXT_UNDO_EDIT);
        // Recorded while the line still has its old points.
        command.RecordPoints(line);
        for (int32_t i = 0; i < 2; ++i) {
            const Pt3D from = source->RefPts(i);
            // Each end keeps its direction from the matching source end and only its distance
            // changes. With source end (0,0), line end (0,3) and d = 5 the end moves to (0,5); a d
            // of -5 puts it at (0,-5), across the source.
            Pt3D away = line->RefPts(i) - from;
            if (away.Length() >= DRAWTOOL_ZERO_VECTOR)
                away.Normalize();
            const Pt3D p = from + away * d;
            line->SetPts(i, p.x, p.y, p.z);
        }
        line->Update();
        sketch_AddDistanceConstraint(source, 0, line, d);
        command.Keep();
        line->DrawAs(1);
    } else {
        Pt3D n = PlaneNormal();
        if (n.Length() > kMinNormal)
            n.Normalize();
        // Here the number sets the distance and g_side only picks the side.
        CurveClass* made = source->Offset(3, d, &n, &g_side);
        if (made != nullptr) {
            made->SetSubType(LINE_PLAIN);
            // Only a construction line hands on its subtype, layer and colour; other sources give
            // a plain line.
            if (source->IsSubType(LINE_CONSTRUCTION) != 0) {
                made->SetSubType(LINE_CONSTRUCTION);
                made->SetLayer(source->GetLayer(), nullptr);
                Color8 colour;
                source->GetColor(&colour);
                made->SetColor(colour);
            }
            DrawCommand command(LINE_TEXT_UNDO_TYPED);
            if (!command.Add(made)) {
                delete made;
            } else {
                sketch_AddDistanceConstraint(source, 0, made, d);
                command.Keep();
                made->DrawAs(1);
            }
        }
    }
    ShowDistance(d);
    return 1;
}
