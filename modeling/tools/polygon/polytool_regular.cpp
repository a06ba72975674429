// The regular polygon and star tools (see polytool.h): "Inscribed" (a vertex
// picked), "Circumscribed" (the middle of an edge picked) and "Star" (an
// outer and an inner vertex, the inner ones at the picked angle while Shift
// is held), with their shared rubber band and typed centre, size and count.
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/polygon/polytool.h"
#include "modeling/undo/hook/undo.h"

namespace {

// What differs between the three tools: the polygon kind, the number of points, the cursors and
// the prompts. The word goes into the record's ClientData and leads the shared feedback back to
// its tool.
struct Tool {
    uint8_t kind;
    int16_t points;
    int32_t word;
    int16_t cursor, cursorAfterFirst;
    uint32_t start, afterFirst;
};

constexpr Tool kInscribed{POLY_INSCRIBED, 2, 1, 26, 27, 674, 672};
constexpr Tool kCircumscribed{POLY_CIRCUMSCRIBED, 2, 2, 26, 27, 675, 673};
constexpr Tool kStar{POLY_STAR, 3, 3, 126, 127, 5757, 5759};
constexpr uint32_t kAfterSecond = 5758;
constexpr uint32_t kRegularHelp = 662;
constexpr uint32_t kLabelSize = 137;
constexpr uint32_t kLabelOuter = 5754;
constexpr uint32_t kLabelInner = 5755;
constexpr uint32_t kLabelPoints = 5760;
constexpr int16_t kCursorArrow = 38;
constexpr int16_t kCursorStar = 128;
constexpr int16_t kCursorStarShift = 129;

Pt3D Origin() {
    return ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D(0, 0, 0);
}

// Direction for polygons made from typed values, which have no picked vertex to give one. It is
// the world x axis when there is no active plane.
Pt3D PlaneX() {
    return ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}

Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

bool ShiftHeld() {
    return app_State() != nullptr && drawtool_IsPressStamp(app_State()->KeyState(KEY_SHIFT_STATE));
}

// Words 1 and 2 name the two regular tools; any other word gives the star.
const Tool& ToolOfWord(int32_t word) {
    return word == 1 ? kInscribed : word == 2 ? kCircumscribed : kStar;
}

// Shared feedback of the three tools. It moves the prompt on, makes the preview on first use, sets
// its def points from the accepted points and the cursor, and shows the measured sizes on the edit
// bar.
int16_t TrackRegularOrStar(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || record->Pts == nullptr)
        return 1;
    PolyToolState& state = polytool_State();
    const Tool& tool = ToolOfWord(record->ClientData);
    const int32_t n = record->NumPts;
    if (phase == INPUT_PHASE_PRESS && n == 1) {
        win_SetCursorShape(tool.cursorAfterFirst);
        drawtool_Status(1, tool.afterFirst);
        polytool_DeselectLines();
    } else if (phase == INPUT_PHASE_PRESS && n == 2) {
        drawtool_Status(1, kAfterSecond);
    }
    auto* preview = poly_Of(record->FeedbackEnt);
    if (preview == nullptr) {
        preview = polytool_NewPreview(tool.kind);
        if (!polytool_SmartLines())
            preview->Block().fillPattern = 0;
        // The count comes from the shared state, so a number typed earlier is used again for the
        // next polygon.
        preview->Block().countOrShape = state.sides;
        record->FeedbackEnt = preview;
    }
    const Pt3D first = record->Pts[0];
    // A cursor on the centre gives a radius of 0 and no direction, so the preview is not reshaped
    // and at most drawn again.
    if (drawtool_SamePoint(first, point)) {
        if (phase == INPUT_PHASE_REDRAW && preview->HasPoints())
            preview->DrawAs(2);
        return 1;
    }
    // The old form is erased while the preview still holds its old points, before they are
    // assigned anew.
    if (preview->HasPoints() && phase != INPUT_PHASE_REDRAW)
        preview->DrawAs(-2);
    if (tool.kind != POLY_STAR) {
        const Pt3D points[2] = {first, point};
        preview->AssignPts(points, 2);
    } else {
        // While the outer vertex is placed the inner one follows it.
        const Pt3D outer = n >= 2 ? record->Pts[1] : point;
        const Pt3D points[3] = {first, outer, point};
        preview->AssignPts(points, 3);
        // Before the outer vertex is accepted, outer and inner def points are the same and the
        // mode is fixed to 1. After that Shift chooses the mode on each call that reshapes the
        // star, and the cursor shows which one applies.
        if (n < 2) {
            preview->Block().starMode = 1;
        } else {
            const bool shift = ShiftHeld();
            preview->Block().starMode = shift ? 1 : 0;
            win_SetCursorShape(shift ? kCursorStarShift : kCursorStar);
        }
    }
    preview->Update();
    preview->DrawAs(2);
    if (tool.kind == POLY_STAR)
        polytool_ShowStar(preview);
    else
        polytool_ShowRegular(preview);
    return 1;
}

// Runs one of the tools until gLeaveTool is set, with the given callback for typed values. The
// callback and the key hook are set before the loop and removed after it.
void RunTool(const Tool& tool, EditBarCallback typed) {
    PolyToolState& state = polytool_State();
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr && !polytool_SketchActive()) {
        bar->Reset();
        polytool_SmartBar(1, kRegularHelp);
        bar->ClearFocus();
        bar->Draw();
    } else if (polytool_SketchActive()) {
        gPolySmartType = POLYTOOL_SMART_LINES;
    }
    state.lines.clear();
    state.current = nullptr;
    // polytool_OnRegularTyped reads this kind to choose the subtype of a polygon made from typed
    // values.
    state.kind = tool.kind;
    if (tool.kind == POLY_STAR)
        polytool_ShowStar(nullptr);
    else
        polytool_ShowRegular(nullptr);
    EditBar_Setup(typed, true);
    drawtool_SetControlHook(polytool_OnControlKey);
    while (gLeaveTool == 0) {
        win_SetCursorShape(tool.cursor);
        drawtool_Status(1, tool.start);
        InputEvent record(tool.points, tool.points);
        record.Feedback = TrackRegularOrStar;
        record.ClientData = tool.word;
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        polytool_ReadSmartField(1);
        PolyClass* preview = polytool_TakePreview(record);
        // Leaving is tested before the point count, so even a complete input is dropped when the
        // tool is being left.
        if (gLeaveTool != 0) {
            polytool_DropPreview(preview);
            break;
        }
        // An input that ended before its points makes no polygon from them. The loop starts a new
        // input without a message.
        if (record.NumPts < tool.points) {
            polytool_DropPreview(preview);
            continue;
        }
        if (preview != nullptr && globals != nullptr)
            preview->SetColor(globals->DefaultPen.GetColor());
        if (preview != nullptr && preview->HasPoints())
            preview->DrawAs(-2);
        if (polytool_Commit(preview) == 0) {
            polytool_DropPreview(preview);
            polytool_TellNone();
        }
    }
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(kCursorArrow);
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
}

// Reads the first `count` texts as numbers; false (with a beep) when one is no number.
bool ReadAll(const EditBarTexts& texts, int count, double* values) {
    for (int i = 0; i < count; ++i)
        if (!polytool_ReadNumber(texts[static_cast<std::size_t>(i)], &values[i])) {
            beep_Port().win_Beep();
            return false;
        }
    return true;
}

// Accepts a whole number from POLY_MIN_SIDES to the given highest value and stores it; otherwise
// the count is not touched. For example, 5.5 is refused because its floor is 5.
bool WholeCount(double value, int highest, int16_t* count) {
    // The range test is written as a negation so that a value that is not a number is refused too.
    // It also stands before the cast, which needs a value that fits.
    if (!(value >= POLY_MIN_SIDES && value <= highest) || value != std::floor(value))
        return false;
    *count = static_cast<int16_t>(value);
    return true;
}

// A size of 0 would make a polygon without extent: refused with the tool's
// message (once the value is entered, not while it is typed).
bool SizeTaken(double size, int16_t live) {
    if (size != 0)
        return true;
    if (live == 0)
        polytool_TellNone();
    return false;
}

// Changes the target to the typed centre and sizes in one command (in the
// model) and remakes its lines.
void Resize(PolyClass* target, const Pt3D& at, double outer, double inner, int16_t count) {
    // Only a target that is in a list takes undo data and is redrawn.
    const bool inModel = target->OwningList() != nullptr;
    {
        DrawCommand command(POLYTOOL_TEXT_RESIZE);
        if (inModel) {
            // The undo data must be taken before the points and the count are replaced.
            target->Undo(UNDO_MISC_DATA, 0);
            target->DrawAs(5);
        }
        // The old centre and directions are read before AssignPts replaces them, so the polygon
        // keeps its rotation. With centre (0, 0), vertex (0, 3), typed centre (10, 0) and size 8,
        // the direction (0, 3) gets length 4 and the new vertex is (10, 4).
        const Pt3D p0 = target->RefPts(0);
        const Pt3D d1 = target->RefPts(1) - p0;
        std::vector<Pt3D> points = {at, at + WithLength(d1, outer / 2)};
        // A star has a third def point for its inner vertex, which keeps its own direction in the
        // same way.
        if (target->NumDefPts() >= 3)
            points.push_back(at + WithLength(target->RefPts(2) - p0, inner / 2));
        target->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        target->Block().countOrShape = count;
        target->Update();
        if (inModel)
            target->DrawAs(5);
        command.Keep();
    }
    polytool_RebuildLines(target);
    polytool_State().current = nullptr;
}

}  // namespace

// Any kind other than POLY_INSCRIBED runs the circumscribed tool.
void polytool_RegularPolygon(uint8_t kind) {
    RunTool(kind == POLY_INSCRIBED ? kInscribed : kCircumscribed, polytool_OnRegularTyped);
}

// The kind passed in is ignored, as there is one star tool.
void polytool_Star(uint8_t) {
    RunTool(kStar, polytool_OnStarTyped);
}

// Shows centre, size and number of sides. The size is twice the distance from the centre to the
// second def point: a point 3 along x and 4 along y is 5 away and shows 10. Without a polygon of
// two def points the remembered values are shown.
void polytool_ShowRegular(PolyClass* polygon) {
    const PolyToolState& state = polytool_State();
    const bool has = polygon != nullptr && polygon->NumDefPts() >= 2;
    const Pt3D at = has ? polygon->RefPts(0) : Origin();
    const double values[5] = {
        at.x, at.y, at.z,
        has ? 2 * Pt3D_Distance(polygon->RefPts(0), polygon->RefPts(1)) : 2 * state.regularRadius,
        has ? std::trunc(polygon->Block().countOrShape) : state.sides};
    static const uint8_t kKinds[5] = {5, 6, 7, 11, 2};
    EditBar_SetValues(5,
                      {IString_Text(134), IString_Text(135), IString_Text(136), IString_Text(kLabelSize),
                       IString_Text(POLYTOOL_TEXT_SIDES)},
                      values, kKinds);
    EditBar_SetActiveField(3);
}

// Works like polytool_ShowRegular, with a second size measured to the third def point. A star with
// fewer than three def points is shown with the remembered values.
void polytool_ShowStar(PolyClass* polygon) {
    const PolyToolState& state = polytool_State();
    const bool has = polygon != nullptr && polygon->NumDefPts() >= 3;
    const Pt3D at = has ? polygon->RefPts(0) : Origin();
    const double values[6] = {
        at.x,
        at.y,
        at.z,
        has ? 2 * Pt3D_Distance(polygon->RefPts(0), polygon->RefPts(1)) : 2 * state.starOuter,
        has ? 2 * Pt3D_Distance(polygon->RefPts(0), polygon->RefPts(2)) : 2 * state.starInner,
        has ? std::trunc(polygon->Block().countOrShape) : state.sides};
    static const uint8_t kKinds[6] = {5, 6, 7, 11, 11, 2};
    EditBar_SetValues(6,
                      {IString_Text(134), IString_Text(135), IString_Text(136), IString_Text(kLabelOuter),
                       IString_Text(kLabelInner), IString_Text(kLabelPoints)},
                      values, kKinds);
    EditBar_SetActiveField(3);
}

// Checks the typed values, remembers them, and then reshapes the target or makes a new polygon.
// The result is 0 on every path.
int16_t polytool_OnRegularTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    PolyToolState& state = polytool_State();
    double v[5] = {0, 0, 0, 0, 0};
    int16_t count = 0;
    // When a text is no number or the count is refused, the bar goes back to the remembered
    // values, which have not changed yet.
    if (!ReadAll(texts, 5, v)) {
        polytool_ShowRegular(nullptr);
        return 0;
    }
    if (!WholeCount(v[4], POLY_MAX_SIDES, &count)) {
        beep_Port().win_Beep();
        polytool_ShowRegular(nullptr);
        return 0;
    }
    if (!SizeTaken(v[3], live)) {
        polytool_ShowRegular(polytool_Target());
        return 0;
    }
    // The typed size is a full diameter and the state keeps half of it, so 10 is stored as 5 and
    // shown as 10 again. This happens during live typing too, while the polygon itself waits for
    // the entered value.
    state.regularRadius = v[3] / 2;
    state.sides = count;
    if (live != 0)
        return 0;
    const Pt3D at(v[0], v[1], v[2]);
    PolyClass* target = polytool_Target();
    // Resize reads def points 0 and 1, so a target with fewer cannot be reshaped and a new polygon
    // is made instead.
    if (target != nullptr && target->NumDefPts() >= 2) {
        Resize(target, at, v[3], 0, count);
    } else {
        auto* polygon = new PolyClass();
        if (!polytool_SmartLines())
            polygon->Block().fillPattern = 0;
        // With no picked direction the second def point goes along the plane's x axis, half the
        // size from the centre.
        const Pt3D points[2] = {at, at + WithLength(PlaneX(), v[3] / 2)};
        polygon->AssignPts(points, 2);
        polygon->SetSubType(state.kind == POLY_INSCRIBED ? POLY_INSCRIBED : POLY_CIRCUMSCRIBED);
        polygon->Block().countOrShape = state.sides;
        // A polygon that could not be committed is deleted here, and the null target makes the bar
        // show the remembered values.
        if (polytool_Commit(polygon) == 0) {
            delete polygon;
            polygon = nullptr;
        }
        target = polygon;
    }
    polytool_ShowRegular(target);
    return 0;
}

// The star's form of polytool_OnRegularTyped: two sizes, its own highest count, and a target that
// needs three def points.
int16_t polytool_OnStarTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    PolyToolState& state = polytool_State();
    double v[6] = {0, 0, 0, 0, 0, 0};
    int16_t count = 0;
    if (!ReadAll(texts, 6, v)) {
        polytool_ShowStar(nullptr);
        return 0;
    }
    if (!WholeCount(v[5], POLY_MAX_STAR_POINTS, &count)) {
        beep_Port().win_Beep();
        polytool_ShowStar(nullptr);
        return 0;
    }
    // The second test is skipped when the first fails, so two sizes of 0 give one message and not
    // two.
    if (!SizeTaken(v[3], live) || !SizeTaken(v[4], live)) {
        polytool_ShowStar(polytool_Target());
        return 0;
    }
    // Both diameters are stored as radii, also while the user is still typing. Sizes 10 and 4 are
    // kept as 5 and 2.
    state.starOuter = v[3] / 2;
    state.starInner = v[4] / 2;
    state.sides = count;
    if (live != 0)
        return 0;
    const Pt3D at(v[0], v[1], v[2]);
    PolyClass* target = polytool_Target();
    if (target != nullptr && target->NumDefPts() >= 3) {
        Resize(target, at, v[3], v[4], count);
    } else {
        auto* polygon = new PolyClass();
        if (!polytool_SmartLines())
            polygon->Block().fillPattern = 0;
        // Both vertices are placed along the plane's x axis, so for sizes 10 and 4 they lie 5 and
        // 2 from the centre on the same line.
        const Pt3D points[3] = {at, at + WithLength(PlaneX(), v[3] / 2), at + WithLength(PlaneX(), v[4] / 2)};
        polygon->AssignPts(points, 3);
        polygon->SetSubType(POLY_STAR);
        polygon->Block().countOrShape = state.sides;
        if (polytool_Commit(polygon) == 0) {
            delete polygon;
            polygon = nullptr;
        }
        target = polygon;
    }
    polytool_ShowStar(target);
    return 0;
}
