// The rectangle tool (see polytool.h): four methods chosen on the
// data-entry bar (by centre and corner, by two corners, rotated by centre,
// rotated by corner), rubber bands of two and three points, and the edit
// bar's position, width and height, which make a rectangle or change the
// one made last.
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/ports/beep_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/polygon/polytool.h"
#include "modeling/undo/hook/undo.h"

namespace {

// One way to make a rectangle: its bar picture and help text, the polygon subtype, how many points
// it takes, and the prompts before and between the points. The word travels in the record's
// ClientData, so the feedback can find its method again.
struct Method {
    int16_t picture;
    uint32_t help;
    uint8_t subType;
    int16_t points;
    int32_t word;
    uint32_t start, afterFirst, afterSecond;
};

// The position in this table is the method number used by LastPolygonSelect and by the bar's
// fields, and the word is that number plus one. Position 2, for example, has word 3 and takes
// three points. The two-point rows have 0 as afterSecond because only TrackRectangle3 reads it.
constexpr Method kMethods[4] = {
    {177, 658, POLY_RECT_CENTRE, 2, 1, 666, 664, 0},
    {179, 659, POLY_RECT_CORNERS, 2, 2, 665, 663, 0},
    {178, 660, POLY_RECT_ROT_CENTRE, 3, 3, 671, 667, 669},
    {180, 661, POLY_RECT_ROT_CORNER, 3, 4, 665, 668, 670},
};
// The methods take bar fields 0 to 3, so the smart field comes right after them.
constexpr uint8_t kSmartField = 4;
constexpr uint32_t kSmartHelp = 662;
constexpr int16_t kCursorCross = 24;
constexpr int16_t kCursorPlacing = 25;
constexpr int16_t kCursorArrow = 38;

Pt3D Origin() {
    return ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D(0, 0, 0);
}

Pt3D WithLength(const Pt3D& v, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, v, length);
    return out;
}

// An unknown word gives the two-corner method, the same default that polytool_Rectangle uses for
// an unknown method number.
const Method* MethodOfWord(int32_t word) {
    for (const Method& m : kMethods)
        if (m.word == word)
            return &m;
    return &kMethods[1];
}

// The preview of the record, made on first use.
PolyClass* Preview(InputEvent* record) {
    PolyClass* preview = poly_Of(record->FeedbackEnt);
    if (preview != nullptr)
        return preview;
    preview = polytool_NewPreview(MethodOfWord(record->ClientData)->subType);
    // Without smart lines the preview gets fill pattern 0.
    if (!polytool_SmartLines())
        preview->Block().fillPattern = 0;
    win_SetCursorShape(kCursorPlacing);
    record->FeedbackEnt = preview;
    return preview;
}

// Shows the preview through the def points (erasing its last form first).
void Reshape(PolyClass* preview, const std::vector<Pt3D>& points, int16_t phase) {
    if (preview->HasPoints() && phase != INPUT_PHASE_REDRAW)
        preview->DrawAs(-2);
    preview->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    preview->Update();
    preview->DrawAs(2);
    polytool_ShowRectangle(preview);
}

// Feedback of the two-point methods. The first point and the cursor are the def points, and the
// preview's subtype decides whether the first is read as centre or corner.
int16_t TrackRectangle2(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || record->Pts == nullptr)
        return 1;
    const Method* m = MethodOfWord(record->ClientData);
    if (phase == INPUT_PHASE_PRESS) {
        polytool_DeselectLines();
        drawtool_Status(1, m->afterFirst);
    }
    PolyClass* preview = Preview(record);
    const Pt3D first = record->Pts[0];
    // While the cursor is on the first point there is no rectangle to shape. The last form stays
    // and is only drawn again on a redraw.
    if (!drawtool_SamePoint(first, point))
        Reshape(preview, {first, point}, phase);
    else if (phase == INPUT_PHASE_REDRAW && preview->HasPoints())
        preview->DrawAs(2);
    return 1;
}

// Feedback of the rotated methods. The second point sets the direction of one side and the third
// the extent across it, so the preview starts only when two points are accepted.
int16_t TrackRectangle3(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || record->Pts == nullptr)
        return 1;
    const Method* m = MethodOfWord(record->ClientData);
    const int32_t n = record->NumPts;
    if (phase == INPUT_PHASE_PRESS) {
        drawtool_Status(1, n == 1 ? m->afterFirst : m->afterSecond);
        polytool_DeselectLines();
    }
    if (n == 1) {
        win_SetCursorShape(kCursorPlacing);
        return 1;
    }
    PolyClass* preview = Preview(record);
    const Pt3D first = record->Pts[0], second = record->Pts[1];
    // The second point must differ from the first, or the rectangle would have no direction; the
    // cursor must differ from the first as well before the three points are used.
    if (!drawtool_SamePoint(first, point) && !drawtool_SamePoint(first, second))
        Reshape(preview, {first, second, point}, phase);
    else if (phase == INPUT_PHASE_REDRAW && preview->HasPoints())
        preview->DrawAs(2);
    return 1;
}

// Runs one method until gLeaveTool is set. The method number indexes kMethods directly, so the
// caller must pass 0 to 3.
void RunMethod(uint8_t method) {
    PolyToolState& state = polytool_State();
    const Method& m = kMethods[method];
    state.current = nullptr;
    polytool_ShowRectangle(nullptr);
    EditBar_Setup(polytool_OnRectangleTyped, true);
    drawtool_SetControlHook(polytool_OnControlKey);
    while (gLeaveTool == 0) {
        win_SetCursorShape(kCursorCross);
        drawtool_Status(1, m.start);
        // Both limits are the method's own count, so a shorter record means that the input was
        // ended early.
        InputEvent record(m.points, m.points);
        record.Feedback = m.points == 2 ? TrackRectangle2 : TrackRectangle3;
        record.ClientData = m.word;
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        PolyClass* preview = polytool_TakePreview(record);
        // This is tested before the point count, so a complete input is also dropped when the tool
        // is being left.
        if (gLeaveTool != 0) {
            polytool_DropPreview(preview);
            break;
        }
        if (record.NumPts < m.points) {
            // Typed values or Enter ended the input before its points.
            polytool_DropPreview(preview);
            continue;
        }
        if (preview != nullptr && globals != nullptr)
            preview->SetColor(globals->DefaultPen.GetColor());
        // The rubber band is erased before the commit, while the preview still has the points it
        // was drawn with.
        if (preview != nullptr)
            preview->DrawAs(-2);
        if (polytool_Commit(preview) == 0) {
            polytool_DropPreview(preview);
            polytool_TellNone();
        }
    }
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
}

std::vector<std::string> Labels() {
    return {IString_Text(134), IString_Text(135), IString_Text(136), IString_Text(POLYTOOL_TEXT_WIDTH),
            IString_Text(POLYTOOL_TEXT_HEIGHT)};
}

// Places the def points of the rectangle for a typed position and size.
void PlaceTyped(PolyClass* polygon, const Pt3D& at, double w, double h) {
    const Pt3D& x = polygon->Block().xAxis;
    const Pt3D& y = polygon->Block().yAxis;
    std::vector<Pt3D> points;
    switch (polygon->IsSubType()) {
        case POLY_RECT_CENTRE:
            // The second def point is a corner measured from the centre, so it takes half of each
            // size. A typed 10 by 4 puts it 5 along x and 2 along y.
            points = {at, at + WithLength(x, w / 2) + WithLength(y, h / 2)};
            break;
        case POLY_RECT_CORNERS:
            // Here both def points are corners, so the full width and height lie between them.
            points = {at, at + WithLength(x, w) + WithLength(y, h)};
            break;
        case POLY_RECT_ROT_CENTRE: {
            // The middle def point is the middle of a side, half the width from the centre, and
            // the third goes half the height on from there to a corner.
            const Pt3D p1 = at + WithLength(x, w / 2);
            points = {at, p1, p1 + WithLength(y, h / 2)};
            break;
        }
        case POLY_RECT_ROT_CORNER: {
            const Pt3D p1 = at + WithLength(x, w);
            points = {at, p1, p1 + WithLength(y, h)};
            break;
        }
        // Another subtype is left as it was, with its points and stored sizes unchanged.
        default:
            return;
    }
    polygon->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    polygon->Block().width = w;
    polygon->Block().height = h;
}

}  // namespace

// Fills the entry bar with the four method pictures and the smart field. Without a bar it does
// nothing.
void polytool_SetupRectangleBar(uint8_t method) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    for (uint8_t i = 0; i < 4; ++i) {
        const std::string help = IString_Text(kMethods[i].help);
        bar->SetField(ENTRYBAR_PICTURE, i, 1, kMethods[i].picture, 0, "", help.c_str());
    }
    polytool_SmartBar(kSmartField, kSmartHelp);
    // The current method is entered as the clicked field, so polytool_Rectangle reads the same
    // method back when no other field was clicked.
    bar->clickedField = method;
    bar->ClearFocus();
    bar->Draw();
}

// Runs the chosen method and starts again with the method clicked on the bar. RunMethod leaves its
// loop only with gLeaveTool set, so another round needs that flag cleared before the test here.
void polytool_Rectangle() {
    PolyToolState& state = polytool_State();
    state.lines.clear();
    // A remembered method outside the four runs the default one.
    if (LastPolygonSelect > 3)
        LastPolygonSelect = 1;
    while (gLeaveTool == 0) {
        polytool_SetupRectangleBar(LastPolygonSelect);
        RunMethod(LastPolygonSelect);
        input_CheckCancel();
        DataEntryBar* bar = gDataEntryBar;
        if (bar == nullptr)
            continue;
        // The smart field is an option and not a method. Its value is read and LastPolygonSelect
        // is kept, so the same method can go on.
        if (bar->clickedField == kSmartField)
            polytool_ReadSmartField(kSmartField);
        else if (bar->clickedField <= 3)
            LastPolygonSelect = bar->clickedField;
    }
    if (gDataEntryBar != nullptr)
        gDataEntryBar->Close();
    win_SetCursorShape(kCursorArrow);
}

// Shows position, width and height on the edit bar. With no polygon it shows the plane's origin
// and the remembered sizes; a polygon without points still shows its own sizes, but at the origin.
void polytool_ShowRectangle(PolyClass* polygon) {
    const PolyToolState& state = polytool_State();
    double values[5];
    const Pt3D at = polygon != nullptr && polygon->HasPoints() ? polygon->RefPts(0) : Origin();
    values[0] = at.x;
    values[1] = at.y;
    values[2] = at.z;
    values[3] = polygon != nullptr ? polygon->Block().width : state.rectWidth;
    values[4] = polygon != nullptr ? polygon->Block().height : state.rectHeight;
    static const uint8_t kKinds[5] = {5, 6, 7, 11, 11};
    EditBar_SetActiveField(3);
    EditBar_SetValues(5, Labels(), values, kKinds);
}

// Handles the five typed values once they are entered, and ignores live calls. With a target it
// reshapes that rectangle, without one it makes a new rectangle, and in the end the bar shows the
// result.
int16_t polytool_OnRectangleTyped(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t live) {
    if (live != 0)
        return 0;
    double v[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        if (!polytool_ReadNumber(texts[static_cast<std::size_t>(i)], &v[i])) {
            // A value that is no number changes nothing: the bar shows what it had.
            beep_Port().win_Beep();
            polytool_ShowRectangle(polytool_Target());
            return 0;
        }
    const Pt3D at(v[0], v[1], v[2]);
    const double w = v[3], h = v[4];
    PolyClass* target = polytool_Target();
    if (w == 0 || h == 0) {
        // A rectangle without width or height is no shape: nothing is made or changed.
        polytool_TellNone();
    } else if (target == nullptr) {
        target = polytool_NewRectangle(at, w, h);
    } else {
        // The target may be a preview that is in no list. Undo data, redrawing and the edit bar's
        // entity then do not apply, and only its shape changes.
        const bool inModel = target->OwningList() != nullptr;
        {
            DrawCommand command(POLYTOOL_TEXT_RECT_RESIZE);
            if (inModel)
                target->Undo(UNDO_MISC_DATA, 0);
            selection_Port().DeselectAll(true);
            if (inModel)
                target->DrawAs(4);
            PlaceTyped(target, at, w, h);
            target->Update();
            if (inModel) {
                target->DrawAs(1);
                EditBar_SetEntity(target);
            }
            command.Keep();
        }
        polytool_RebuildLines(target);
    }
    polytool_ShowRectangle(target);
    return 0;
}

// Makes a two-corner rectangle from a position and size along the new polygon's own axes. At (1,
// 2, 0) with size 10 by 4 and the usual x and y axes, the second corner is (11, 6, 0). Null is
// returned when the commit fails.
PolyClass* polytool_NewRectangle(const Pt3D& at, double width, double height) {
    auto* polygon = new PolyClass();
    const Pt3D& x = polygon->Block().xAxis;
    const Pt3D& y = polygon->Block().yAxis;
    const Pt3D points[2] = {at, at + WithLength(x, width) + WithLength(y, height)};
    polygon->SetSubType(POLY_RECT_CORNERS);
    polygon->AssignPts(points, 2);
    // The polygon is deleted here only after a failed commit. After a successful one the returned
    // pointer is for use, not for deleting.
    if (polytool_Commit(polygon) == 0) {
        delete polygon;
        return nullptr;
    }
    return polygon;
}
