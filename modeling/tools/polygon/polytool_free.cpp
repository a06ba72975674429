// The free-polygon and from-curves tools (see polytool.h). A free polygon
// takes the points the user picks and ends when the first point is picked
// again (with a beep), or with Enter; its def points always end on its first
// point. From Curves links a polygon to picked curves that close one outline.
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_track.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/polygon/polytool.h"

namespace {

constexpr uint32_t kNextPoint = 651;
constexpr uint32_t kFreeHelp = 652;
constexpr uint32_t kFirstPoint = 653;
constexpr uint32_t kPickCurves = 656;
// The most points a free polygon takes before it closes.
constexpr int16_t kMostPoints = 100;
constexpr int kFilterCurves = 1;

// Copies the accepted points out, so a caller can append the cursor or closing point without
// changing the record. The result is empty when NumPts is 0, and ArbitraryPoints relies on its own
// count test before it uses front() and back().
std::vector<Pt3D> Accepted(InputEvent* record) {
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < record->NumPts; ++i)
        points.push_back(record->Pts[i]);
    return points;
}

// Feedback of the free polygon: draws the accepted points plus the point under the cursor. With
// one accepted point there is no outline yet, so only the edit bar follows; from two on the
// preview is made and kept in FeedbackEnt, where later calls find it.
int16_t TrackFreePolygon(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->Pts == nullptr)
        return 1;
    const int32_t n = record->NumPts;
    if (phase == INPUT_PHASE_HOVER && n == 0)
        return 1;
    // This comes before the count tests, so the first press also changes the prompt and drops the
    // selected lines.
    if (phase == INPUT_PHASE_PRESS) {
        drawtool_Status(1, kNextPoint);
        polytool_DeselectLines();
    }
    if (n == 0)
        return 1;
    if (n == 1) {
        polytool_ShowPoint(&record->Pts[0]);
        return 1;
    }
    auto* preview = poly_Of(record->FeedbackEnt);
    if (preview == nullptr) {
        preview = polytool_NewPreview(POLY_FREE);
        record->FeedbackEnt = preview;
    }
    const Pt3D last = record->Pts[n - 1];
    // A cursor still on the last accepted point would add an edge of no length, so the outline is
    // left as it is and at most drawn again.
    if (!drawtool_SamePoint(last, point)) {
        // The old outline must be erased while the preview still holds the old points, hence
        // before AssignPts.
        if (preview->HasPoints() && phase != INPUT_PHASE_REDRAW)
            preview->DrawAs(-2);
        std::vector<Pt3D> points = Accepted(record);
        points.push_back(point);
        preview->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        preview->Update();
        preview->DrawAs(2);
        polytool_ShowPoint(&last);
    } else if (phase == INPUT_PHASE_REDRAW && preview->HasPoints()) {
        preview->DrawAs(2);
    }
    // The first point picked again closes the polygon.
    if (phase == INPUT_PHASE_PRESS && n > 2 && drawtool_SamePoint(record->Pts[n - 1], record->Pts[0])) {
        input_SetInputEnded(1);
        beep_Port().win_Beep();
    }
    polytool_State().current = preview;
    return 1;
}

}  // namespace

// Shows a position on the edit bar. Null stands for the origin of the active plane, or a default
// point when there is no plane.
void polytool_ShowPoint(const Pt3D* point) {
    const Pt3D at = point != nullptr ? *point : (ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D());
    const double values[3] = {at.x, at.y, at.z};
    static const uint8_t kKinds[3] = {5, 6, 7};
    EditBar_SetValues(3, {IString_Text(134), IString_Text(135), IString_Text(136)}, values, kKinds);
}

// Takes a typed position once it is entered; live calls are ignored. The three texts are read
// before anything changes, so one bad number leaves the record and preview alone.
int16_t polytool_OnPointTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    if (live != 0)
        return 0;
    PolyToolState& state = polytool_State();
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!polytool_ReadNumber(texts[static_cast<std::size_t>(i)], &v[i])) {
            beep_Port().win_Beep();
            polytool_ShowPoint(nullptr);
            return 0;
        }
    Pt3D p(v[0], v[1], v[2]);
    InputEvent* record = state.pointInput;
    if (record != nullptr && record->NumPts >= 1 && record->Pts != nullptr) {
        // The typed point replaces the last accepted one instead of adding to it: A, B with (5, 0,
        // 0) typed becomes A, (5, 0, 0). The snap data is then reset, since it was given the old
        // position.
        record->Pts[record->NumPts - 1] = p;
        if (gSCData != nullptr) {
            gSCData->Reset(1);
            gSCData->SetTrackedPoints(record->Pts, record->NumPts);
        }
        PolyClass* preview = poly_Of(record->FeedbackEnt);
        if (preview != nullptr && preview->NumDefPts() > 1) {
            preview->DrawAs(-2);
            std::vector<Pt3D> points = Accepted(record);
            preview->AssignPts(points.data(), static_cast<int32_t>(points.size()));
            preview->Update();
            preview->DrawAs(-2);
        }
    }
    polytool_ShowPoint(&p);
    return 0;
}

// Runs free polygons one after another until gLeaveTool is set. The edit bar callback and key hook
// are set before the loop and taken off after it.
void polytool_ArbitraryPoints() {
    PolyToolState& state = polytool_State();
    const bool sketch = polytool_SketchActive();
    DataEntryBar* bar = gDataEntryBar;
    // In a sketch the polygon type is fixed to lines, so the entry bar is not set up and its field
    // is not read after the input.
    if (sketch) {
        gPolySmartType = POLYTOOL_SMART_LINES;
    } else if (bar != nullptr) {
        bar->Reset();
        polytool_SmartBar(1, kFreeHelp);
        bar->ClearFocus();
        bar->Draw();
    }
    state.lines.clear();
    state.current = nullptr;
    polytool_ShowPoint(nullptr);
    EditBar_Setup(polytool_OnPointTyped, true);
    drawtool_SetControlHook(polytool_OnControlKey);
    while (gLeaveTool == 0) {
        drawtool_Status(1, kFirstPoint);
        InputEvent record(1, kMostPoints);
        record.Feedback = TrackFreePolygon;
        // polytool_OnPointTyped reaches the input through this pointer. The record is local to one
        // round, so the pointer is cleared as soon as tracking returns.
        state.pointInput = &record;
        record.input_TrackPointsCount(INPUT_TRACK_KEY);
        state.pointInput = nullptr;
        if (!sketch)
            polytool_ReadSmartField(1);
        PolyClass* preview = polytool_TakePreview(record);
        // The preview is about to be dropped or committed, so the shared state must stop pointing
        // to it first.
        if (state.current == preview)
            state.current = nullptr;
        // Two points or fewer enclose nothing, so such an input is dropped without a message. Past
        // this test the point list is known not to be empty.
        if (gLeaveTool != 0 || record.NumPts <= 2) {
            polytool_DropPreview(preview);
            continue;
        }
        if (preview == nullptr) {
            polytool_TellNone();
            continue;
        }
        if (globals != nullptr)
            preview->SetColor(globals->DefaultPen.GetColor());
        // The def points end on the first point, picked again or added here.
        std::vector<Pt3D> points = Accepted(&record);
        if (!drawtool_SamePoint(points.front(), points.back()))
            points.push_back(points.front());
        if (preview->HasPoints())
            preview->DrawAs(-2);
        // The preview may still hold the last cursor position, so its points are replaced by the
        // accepted ones. Points A, B, C ended with Enter become A, B, C, A, the same list as when
        // A is picked again.
        preview->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        preview->Update();
        if (polytool_Commit(preview) == 0) {
            polytool_DropPreview(preview);
            polytool_TellNone();
        }
    }
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    state.current = nullptr;
    state.pointInput = nullptr;
}

// Makes the linked polygon, adds it in one command and leaves it as the selection. It returns
// null, with nothing kept, when the curves form no closed outline or the append fails.
PolyClass* polytool_PolygonFromCurves(const std::vector<EntData*>& curves) {
    PolyClass* polygon = PolyClass::FromCurves(curves);
    if (polygon == nullptr) {
        message_Port().MessageBox(1, IString_Text(POLYTOOL_TEXT_NOT_CLOSED),
                                  IString_Text(POLYTOOL_TEXT_NONE_CAPTION));
        return nullptr;
    }
    DrawCommand command(POLYTOOL_TEXT_CURVES_UNDO);
    // A polygon that was not appended still belongs to this function and is deleted here. The
    // early return also skips Keep().
    if (!command.Append(polygon)) {
        delete polygon;
        return nullptr;
    }
    polygon->DrawAs(1);
    selection_Port().DeselectAll(true);
    selection_Port().Select(polygon, false, 1, true);
    command.Keep();
    return polygon;
}

// Repeats pick and build until the tool is left. The request is a copy of the selection mask, so
// the curves-only filter does not change the mask itself.
void polytool_FromCurves() {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, kFilterCurves, SELFILTER_ONLY);
    request.minimumCount = 1;
    while (gLeaveTool == 0) {
        drawtool_Status(1, kPickCurves);
        if (gSelect == nullptr || !pick_PickEntities(*gSelect, request, false) || gSelect->Count() == 0)
            continue;
        // The leave flag can be set while the pick is running. The picked curves are then
        // deselected and no polygon is made from them.
        if (gLeaveTool != 0) {
            selection_Port().DeselectAll(true);
            break;
        }
        std::vector<EntData*> curves;
        for (int32_t i = 0; i < gSelect->Count(); ++i)
            if (EntData* e = gSelect->Record(i).entity)
                curves.push_back(e);
        // On success the new polygon has already replaced the curves in the selection, so only a
        // failure has to clear it here.
        if (polytool_PolygonFromCurves(curves) == nullptr)
            selection_Port().DeselectAll(true);
    }
}
