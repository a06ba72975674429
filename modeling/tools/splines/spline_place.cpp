// BSpline, Vector and Bezier, their rubber bands, the point bar and the
// recording of a growing spline (see spline_place.h).
#include "modeling/tools/splines/spline_place.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_track.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/splines/spline_state.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr uint8_t kKinds[3] = {EDITBAR_POINT_X, EDITBAR_POINT_X + 1, EDITBAR_POINT_X + 2};

SplineInput* ActiveInput() {
    return static_cast<SplineInput*>(spline_State().activeInput);
}

// A spline input whose first point was just placed lets go of a spline left
// over from an earlier input.
void ForgetLeftOver() {
    if (spline_Current() != nullptr)
        spline_SetCurrent(nullptr, false);
}

// Subtype 1 through the points.
BSplClass* MakeThrough(BSplClass* spline, const Pt3D* points, int32_t count) {
    if (count < 2)
        return nullptr;
    BSplClass* s = spline;
    if (BSplClass::FromPoints(points, count, BSPL_THROUGH_POINTS, &s) == 0)
        return nullptr;
    return s;
}

// Subtype 3 on the control points of the clicked points.
BSplClass* MakeVector(BSplClass* spline, const Pt3D* points, int32_t count) {
    if (count < 3)
        return nullptr;
    std::vector<Pt3D> control(static_cast<std::size_t>(count) + 1);
    int32_t n = 0;
    spline_VectorPoints(points, count, control.data(), &n);
    BSplClass* s = spline;
    if (s == nullptr) {
        s = new (std::nothrow) BSplClass(control.data(), n, BSPL_CONTROL_POINTS);
        if (s == nullptr)
            return nullptr;
        if (s->Update() == 0) {
            delete s;
            return nullptr;
        }
        return s;
    }
    s->AssignPts(control.data(), n);
    s->Update();
    return s;
}

// Subtype 4 through the points, one handle derived at each.
BSplClass* MakeBezier(BSplClass* spline, const Pt3D* points, int32_t count) {
    if (count < 2)
        return nullptr;
    BSplClass* s = spline;
    const bool made = s == nullptr;
    if (made) {
        s = new (std::nothrow) BSplClass();
        if (s == nullptr)
            return nullptr;
        s->SetSubType(BSPL_HANDLES);
    }
    s->AssignPts(points, count);
    if (s->MakeHandles(1) == 0 || s->Update() == 0) {
        if (made)
            delete s;
        return made ? nullptr : s;
    }
    return s;
}

// The spline of the record's points in the way of its subtype (a through
// spline when there is none yet).
BSplClass* Remake(BSplClass* spline, const InputEvent* record) {
    const int32_t n = record->NumPts;
    if (spline != nullptr && spline->IsSubType(BSPL_CONTROL_POINTS) != 0)
        return MakeVector(spline, record->Pts, n);
    if (spline != nullptr && spline->IsSubType(BSPL_HANDLES) != 0)
        return MakeBezier(spline, record->Pts, n);
    return MakeThrough(spline, record->Pts, n);
}

// A new point that repeats the one before it is taken back from the record:
// it makes no new spline, and the next point does not inherit it.
bool DropRepeated(SplineInput* input, const Pt3D& point) {
    if (input->NumPts < 2 || !drawtool_SamePoint(point, input->Pts[input->NumPts - 2]))
        return false;
    --input->NumPts;
    input->built = input->NumPts;
    return true;
}

void ActivateDrawingWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The preview after a change: the spline drawn and the record's last point in the bar.
void ShowBuilt(BSplClass* spline, const InputEvent* record) {
    if (spline != nullptr)
        spline->DrawAs(1);
    if (record->NumPts > 0)
        spline_FillPointBar(record->Pts[record->NumPts - 1]);
}

using Maker = BSplClass* (*)(BSplClass*, const Pt3D*, int32_t);

// One point-placed spline tool: one point input per spline, until the tool is left.
void PlaceTool(uint32_t prompt, int16_t minPts, InputFeedbackProc feedback, bool closes) {
    while (gLeaveTool == 0) {
        SplineInput record(minPts, feedback);
        spline_StartPointInput(&record);
        drawtool_Status(1, prompt);
        selection_Port().BeginEndUpdate(1);
        record.input_TrackPoints(INPUT_TRACK_KEY);
        BSplClass* spline = spline_Current();
        if (closes && spline != nullptr && record.NumPts > 2 &&
            drawtool_SamePoint(record.Pts[0], record.Pts[record.NumPts - 1])) {
            spline->DrawAs(4);
            spline_CloseThrough(spline);
            spline->DrawAs(1);
        }
        if (spline != nullptr)
            sketch_AddEntity(spline);
        selection_Port().BeginEndUpdate(2);
        spline_State().activeInput = nullptr;
    }
    EditBar_Setup(nullptr, true);
    spline_State().activeInput = nullptr;
}

// The rubber band shared by the three tools: a new point (mode 1) builds the
// spline and records the change; BSpline also follows a dragged point (mode 2).
int16_t RubberBand(InputEvent* record, const Pt3D& point, int16_t mode, Maker make, int32_t fromPoints,
                   uint32_t prompt, bool drags) {
    auto* input = static_cast<SplineInput*>(record);
    if (input == nullptr || input->Pts == nullptr || input->NumPts < 1)
        return 1;
    spline_State().activeInput = input;
    if (mode == INPUT_PHASE_PRESS) {
        // The press before its point was accepted builds nothing.
        if (input->NumPts == input->built)
            return 1;
        if (input->NumPts == 1) {
            spline_FillPointBar(input->Pts[0]);
            ForgetLeftOver();
        }
        drawtool_Status(1, prompt);
        spline_State().clickedPoint = 1;
        if (DropRepeated(input, point))
            return 1;
        input->built = input->NumPts;
    } else if (mode == INPUT_PHASE_DRAG && drags) {
        if (input->NumPts < 2 || drawtool_SamePoint(point, input->Pts[input->NumPts - 2]) ||
            drawtool_SamePoint(point, input->Pts[input->NumPts - 1]))
            return 1;
        input->Pts[input->NumPts - 1] = point;
    } else {
        return 1;
    }
    if (input->NumPts < fromPoints)
        return 1;
    if (gSCData != nullptr)
        gSCData->Reset(1);
    BSplClass* spline = spline_RecordNew(spline_Current(), mode,
                                         [&](BSplClass* s) { return make(s, input->Pts, input->NumPts); });
    if (spline != nullptr)
        input->FeedbackEnt = spline;
    ShowBuilt(spline, input);
    return 1;
}

}  // namespace

SplineInput::SplineInput(int16_t minPts, InputFeedbackProc feedback) : InputEvent(minPts, SPLINE_MAX_POINTS) {
    Feedback = feedback;
    SecondaryEnds = 1;
    // A drag moves the point it pressed.
    ReplaceLast = 1;
    // The whole block at once: a typed point is added while tracking waits
    // with a pointer to the live point, which a growth would leave dangling.
    AccessPts(SPLINE_MAX_POINTS - 1);
}

void spline_BSplineTool() {
    PlaceTool(SPLINE_TEXT_BSPLINE_PROMPT, 2, spline_BSplineRubberBand, true);
}

void spline_VectorTool() {
    PlaceTool(SPLINE_TEXT_VECTOR_PROMPT, 2, spline_VectorRubberBand, false);
}

void spline_BezierTool() {
    PlaceTool(SPLINE_TEXT_BEZIER_PROMPT, 4, spline_BezierRubberBand, false);
}

int16_t spline_BSplineRubberBand(InputEvent* record, Pt3D point, int16_t mode) {
    return RubberBand(record, point, mode, MakeThrough, 2, SPLINE_TEXT_BSPLINE_PROMPT, true);
}

int16_t spline_VectorRubberBand(InputEvent* record, Pt3D point, int16_t mode) {
    return RubberBand(record, point, mode, MakeVector, 3, SPLINE_TEXT_VECTOR_PROMPT, false);
}

int16_t spline_BezierRubberBand(InputEvent* record, Pt3D point, int16_t mode) {
    return RubberBand(record, point, mode, MakeBezier, 2, SPLINE_TEXT_BEZIER_NEXT, false);
}

void spline_StartPointInput(SplineInput* record) {
    SplineToolState& state = spline_State();
    spline_SetCurrent(nullptr, false);
    state.clickedPoint = 0;
    state.activeInput = record;
    spline_FillPointBar(Pt3D());
    EditBar_Setup(spline_PointBarApply, true);
}

void spline_FillPointBar(const Pt3D& point) {
    const std::vector<std::string> labels = {IString_Text(SPLINE_TEXT_X), IString_Text(SPLINE_TEXT_Y),
                                             IString_Text(SPLINE_TEXT_Z)};
    const double values[3] = {point.x, point.y, point.z};
    EditBar_SetValues(3, labels, values, kKinds);
}

int16_t spline_PointBarApply(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                             int16_t live) {
    if (live != 0)
        return 0;
    SplineToolState& state = spline_State();
    SplineInput* input = ActiveInput();
    if (input == nullptr || input->Pts == nullptr)
        return 0;
    double v[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        if (std::sscanf(texts[static_cast<std::size_t>(i)].c_str(), "%lf", &v[i]) != 1)
            v[i] = 0.0;
    const Pt3D typed(v[0], v[1], v[2]);
    ActivateDrawingWindow();
    if (state.clickedPoint == 0 || input->NumPts == 0) {
        // A new point: refused beyond the input's maximum, and on the last one.
        if (input->NumPts >= input->MaxPts) {
            win_Beep();
            return 0;
        }
        if (input->NumPts > 0 &&
            Pt3D_Distance(typed, input->Pts[input->NumPts - 1]) < SPLINE_TYPED_SAME_POINT) {
            win_Beep();
            return 0;
        }
        Pt3D* slot = input->AccessPts(input->NumPts);
        if (slot == nullptr) {
            win_Beep();
            return 0;
        }
        *slot = typed;
        if (!input->AppendPoint()) {
            win_Beep();
            return 0;
        }
        if (gSCData != nullptr)
            gSCData->SetTrackedPoints(input->Pts, input->NumPts);
    } else {
        input->Pts[input->NumPts - 1] = typed;
    }
    input->built = input->NumPts;
    state.clickedPoint = 0;
    BSplClass* current = spline_Current();
    if (current == nullptr && input->NumPts < 2) {
        spline_FillPointBar(typed);
        return 1;
    }
    if (current != nullptr)
        current->DrawAs(0);
    BSplClass* spline = spline_RecordNew(current, 0, [&](BSplClass* s) { return Remake(s, input); });
    ShowBuilt(spline, input);
    return 1;
}

BSplClass* spline_RecordNew(BSplClass* spline, int16_t mode,
                            const std::function<BSplClass*(BSplClass*)>& make) {
    SplineToolState& state = spline_State();
    if (spline != nullptr && state.current == spline && state.inModel) {
        spline->DrawAs(4);
        if (mode == INPUT_PHASE_DRAG) {
            make(spline);
            return spline;
        }
        DrawCommand command(SPLINE_TEXT_UNDO_POINT);
        command.RecordPoints(spline);
        make(spline);
        command.Keep();
        return spline;
    }
    BSplClass* made = make(nullptr);
    if (made == nullptr)
        return nullptr;
    DrawCommand command(SPLINE_TEXT_UNDO_NEW);
    if (!command.Add(made)) {
        delete made;
        return nullptr;
    }
    command.Keep();
    spline_SetCurrent(made, true);
    return made;
}

void spline_VectorPoints(const Pt3D* points, int32_t count, Pt3D* out, int32_t* outCount) {
    if (count == 3) {
        out[0] = points[0];
        out[1] = points[1];
        out[2] = points[1];
        out[3] = points[2];
        *outCount = 4;
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        out[i] = points[i];
    *outCount = count;
}

void spline_CloseThrough(BSplClass* spline) {
    if (spline == nullptr || spline->IsSubType(BSPL_THROUGH_POINTS) == 0)
        return;
    const int32_t n = spline->PointCount();
    if (n < 3 || spline->AllocatedPts() < n + 2)
        return;
    const Pt3D p0 = spline->RefPts(0);
    const Pt3D after = spline->RefPts(1);
    const Pt3D before = spline->RefPts(n - 2);
    // The tangent at the seam runs along the chord from the point before it
    // to the point after it, a third of the shorter neighbouring chord long.
    Pt3D direction = after - before;
    const double length = std::min(Pt3D_Distance(after, p0), Pt3D_Distance(p0, before)) / 3.0;
    if (direction.Length() < DRAWTOOL_ZERO_VECTOR || !direction.Normalize())
        direction = spline->AllocatedPts() > n ? spline->RefPts(n) - p0 : Pt3D(1, 0, 0);
    const Pt3D slope = p0 + direction * length;
    const Pt3D end = spline->RefPts(n - 1) + direction * length;
    spline->SetPts(n, slope.x, slope.y, slope.z);
    spline->SetPts(n + 1, end.x, end.y, end.z);
    spline->SetSlopeStatus(0, 1);
    spline->SetSlopeStatus(1, 1);
    spline->Update();
}
