// The ellipse and conic palette and tools (see ellipse_tools.h).
#include "modeling/tools/draw/ellipse_tools.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/lines.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/message_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_state.h"
#include "modeling/tools/draw/circle_tools.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/windows/winevents.h"

namespace {

// A position this near a tangent or axis line gives no shape.
constexpr double kLineTolerance = 0.0001;

// The Center item is named by its label: its text id holds a menu's text.
constexpr DrawPaletteItem kItems[ELLIPSE_ITEM_COUNT] = {
    {8000, 0, 289, "Center"},       {8001, 290, 291, "Diag"},       {8002, 292, 293, "3-Pts"},
    {8003, 294, 295, "Major"},      {603, 300, 301, "Conic-2:Pts"}, {604, 298, 299, "Conic-3:Pts"},
    {605, 296, 297, "Conic-4:Pts"},
};

// What differs between the tools.
struct Tool {
    // The number of clicks that complete a shape. The rubber band needs one fewer, since the
    // cursor stands in for the last.
    int16_t points;
    int16_t passCursor;  // 0: none
    uint32_t prompt;
    // Prompts shown after the first, second and third click, indexed by the click count less one;
    // 0 leaves the prompt as it is.
    uint32_t feedback[3];
    // waitCursor is shown while clicks are still missing before a shape can be drawn, createCursor
    // from the moment the rubber-band shape is made; 0 changes nothing.
    int16_t waitCursor;
    int16_t createCursor;
    bool conic;
};

// Indexed by the palette item, like kItems and kSubTypes, so the three tables must keep the same
// order. The last row, for example, takes four points and prompts with 264, 265 and 266 after the
// first three clicks.
constexpr Tool kTools[ELLIPSE_ITEM_COUNT] = {
    {2, 103, 286, {285, 0, 0}, 0, 104, false},     {2, 105, 276, {275, 0, 0}, 0, 106, false},
    {3, 107, 281, {279, 280, 0}, 108, 109, false}, {3, 110, 284, {282, 283, 0}, 111, 112, false},
    {2, 0, 274, {273, 0, 0}, 0, 0, true},          {3, 0, 272, {270, 271, 0}, 0, 0, true},
    {4, 0, 267, {264, 265, 266}, 0, 0, true},
};

constexpr uint8_t kSubTypes[ELLIPSE_ITEM_COUNT] = {
    ELLIPSE_CENTER_CORNER, ELLIPSE_DIAGONAL,   ELLIPSE_THREE_POINTS, ELLIPSE_PARALLELOGRAM,
    CONIC_TWO_POINTS,      CONIC_THREE_POINTS, CONIC_FOUR_POINTS,
};

void ActivateDrawingWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

// The distance from a point to the line through `base` along the unit `dir`.
double DistanceToLine(const Pt3D& p, const Pt3D& base, const Pt3D& dir) {
    const Pt3D v = p - base;
    // Removes the part of v that runs along the line and measures the rest, which holds only for a
    // unit `dir`. With v = (3, 4, 0) and dir = (1, 0, 0) the rest is (0, 4, 0) and the distance 4.
    return (v - dir * (v * dir)).Length();
}

// ---- the bars ----

constexpr uint8_t kEllipseKinds[7] = {EDITBAR_POINT_X, EDITBAR_POINT_X + 1, EDITBAR_POINT_X + 2,
                                      EDITBAR_LENGTH,  EDITBAR_ANGLE,       EDITBAR_LENGTH,
                                      EDITBAR_ANGLE};
// Field order is centre x, y, z, X radius, first angle, Y radius, second angle. kEllipseKinds,
// ellipse_FillBar and ellipse_BarApply all index by it, so a change here must be made in each.
constexpr uint32_t kEllipseLabels[7] = {134, 135, 136, 256, 258, 257, 259};

void ShowEllipseBar(const double values[7]) {
    std::vector<std::string> labels;
    for (uint32_t id : kEllipseLabels)
        labels.push_back(IString_Text(id));
    EditBar_SetValues(7, labels, values, kEllipseKinds);
}

Pt3D WorkPlaneYAxis() {
    Pt3D normal, xAxis;
    circle_WorkPlane(nullptr, &normal, &xAxis);
    // The cross product completes a right-handed frame: normal (0, 0, 1) and X axis (1, 0, 0) give
    // (0, 1, 0).
    return Pt3D_Unit(normal ^ xAxis);
}

void FillBarFor(EntData* shape) {
    // Anything that is not an ellipse, null included, falls to the rho bar, which then shows a
    // conic's rho or the stored one.
    if (auto* ellipse = dynamic_cast<EllipseClass*>(shape))
        ellipse_FillBar(ellipse);
    else
        conic_FillRhoBar(shape);
}

// The shape's plane from a snapped face, else the work plane's.
void TakePlane(EntData* shape) {
    Pt3D frame[3];
    // The frame is read further down only when this is true; without snap data or a snapped face
    // both axes come from the work plane.
    const bool face = gSCData != nullptr && gSCData->GetSnapPlaneFrame(frame) != 0;
    Pt3D normal, xAxis;
    circle_WorkPlane(nullptr, &normal, &xAxis);
    if (auto* ellipse = dynamic_cast<EllipseClass*>(shape)) {
        ellipse->SetXAxis(face ? frame[0] : xAxis);
        ellipse->SetYAxis(face ? frame[1] : WorkPlaneYAxis());
    } else if (auto* conic = dynamic_cast<ConicClass*>(shape)) {
        // A conic is given just an X axis, which conic_TwoPointValid later uses for the two-point
        // tool.
        conic->SetXAxis(face ? frame[0] : xAxis);
    }
}

// Whether the cursor point makes a shape with the given points.
bool Accepts(int16_t item, EntData* shape, const Pt3D* pts, int32_t n, const Pt3D& c) {
    switch (item) {
        case ELLIPSE_ITEM_CENTER:
        case ELLIPSE_ITEM_DIAG: {
            auto* e = dynamic_cast<EllipseClass*>(shape);
            if (e == nullptr || drawtool_SamePoint(c, pts[0]))
                return false;
            // A cursor on either axis line through the first point would leave one radius at zero.
            // From (0, 0, 0) with world axes, (5, 0, 0) is refused because its distance to the X
            // line is 0, while (5, 3, 0) passes with distances 3 and 5.
            return DistanceToLine(c, pts[0], Pt3D_Unit(e->GetXAxis())) >= kLineTolerance &&
                   DistanceToLine(c, pts[0], Pt3D_Unit(e->GetYAxis())) >= kLineTolerance;
        }
        case ELLIPSE_ITEM_THREE:
        case ELLIPSE_ITEM_MAJOR:
        case ELLIPSE_ITEM_CONIC3:
            // The count is tested first so that pts[1] is read only when it exists. The three
            // points must be distinct and off a common line.
            return n >= 2 && !drawtool_SamePoint(pts[0], pts[1]) && !drawtool_SamePoint(c, pts[1]) &&
                   !drawtool_SamePoint(c, pts[0]) && !Pt3D_Collinear(pts[0], pts[1], c);
        case ELLIPSE_ITEM_CONIC2: {
            auto* conic = dynamic_cast<ConicClass*>(shape);
            return conic != nullptr && !drawtool_SamePoint(c, pts[0]) &&
                   conic_TwoPointValid(conic->GetXAxis(), pts[0], c);
        }
        case ELLIPSE_ITEM_CONIC4:
            // The three fixed points are tested for a common line here; the cursor is the fourth
            // point, the one conic_RhoBarApply later moves to the shoulder.
            return n >= 3 && !drawtool_SamePoint(pts[0], pts[1]) && !drawtool_SamePoint(c, pts[1]) &&
                   !Pt3D_Collinear(pts[0], pts[1], pts[2]);
        default:
            return false;
    }
}

// Gives the shape the points and the cursor point when they make one.
bool Place(int16_t item, EntData* shape, const Pt3D* pts, int32_t n, const Pt3D& c, bool erase) {
    // Testing before anything is touched means a refused position leaves the shape with its last
    // accepted points and its picture as it was.
    if (!Accepts(item, shape, pts, n, c))
        return false;
    std::vector<Pt3D> points(pts, pts + n);
    points.push_back(c);
    // The old picture must go while the shape still has its old points, so this comes before
    // AssignPts. A new shape has no points and nothing to erase.
    if (erase && shape->NumDefPts() > 0)
        shape->DrawAs(-2);
    shape->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    shape->Update();
    return true;
}

// Runs one tool until gLeaveTool is set. Each pass collects the clicks in a CircleInput, whose
// callback ellipse_RubberBand creates and reshapes the feedback entity, then takes that entity
// over and either commits it through ellipse_Finish or deletes it.
void RunTool(int16_t item) {
    EllipseToolState& state = ellipse_State();
    const Tool& t = kTools[item];
    if (t.conic) {
        // Filling with null shows the stored start values, and the apply callback set next to it
        // belongs to the same bar layout; the two must be switched together.
        conic_FillRhoBar(nullptr);
        EditBar_Setup(conic_RhoBarApply, true);
    } else {
        ellipse_FillBar(nullptr);
        EditBar_Setup(ellipse_BarApply, true);
    }
    // The Control hook copies only when there is a last shape, so clearing it keeps a shape from
    // an earlier tool run from being copied.
    state.lastShape = nullptr;
    drawtool_SetControlHook(ellipse_KeyHook);
    while (gLeaveTool == 0) {
        if (t.passCursor != 0)
            win_SetCursorShape(t.passCursor);
        drawtool_Status(1, t.prompt);
        CircleInput record(t.points, t.points, item, ellipse_RubberBand);
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        EntData* shape = record.FeedbackEnt;
        // Ownership passes to this function: the entity is either deleted below or handed to the
        // model, so the record must not keep pointing at it.
        record.FeedbackEnt = nullptr;
        if (gLeaveTool != 0) {
            if (shape != nullptr && shape->NumDefPts() > t.points - 1)
                shape->DrawAs(4);
            delete shape;
            break;
        }
        if (shape != nullptr) {
            // The accepted last point decides when it makes a shape; else the
            // shape stays as the rubber band left it.
            if (record.NumPts >= t.points)
                Place(item, shape, record.Pts, t.points - 1, record.Pts[t.points - 1], true);
            // Replaces the black that the rubber band gave the shape with the default pen's colour
            // before it is committed.
            shape->SetColor(globals != nullptr ? globals->DefaultPen.GetColor() : Color8());
            shape->DrawAs(-2);
        }
        // True means the model now owns the shape. On false, which a null shape or one without
        // points also gives, it is still ours to delete, and the user is told that nothing was
        // made.
        if (ellipse_Finish(shape))
            continue;
        if (shape != nullptr)
            shape->DrawAs(4);
        delete shape;
        const uint32_t caption = t.conic ? CONIC_TEXT_NONE_CAPTION : ELLIPSE_TEXT_NONE_CAPTION;
        const uint32_t text = t.conic ? CONIC_TEXT_NONE : ELLIPSE_TEXT_NONE;
        message_Port().MessageBox(1, IString_Text(text), IString_Text(caption));
    }
    // Detaches the key hook and the bar callback, so neither calls into this tool after it has
    // ended.
    drawtool_SetControlHook(nullptr);
    EditBar_Setup(nullptr, true);
    // The conic rows of kTools set no cursors, so there is none to put back for them.
    if (!t.conic)
        win_SetCursorShape(CIRCLE_CURSOR_ARROW);
}

PopUpClass* Find() {
    PopUpClass* palette = nullptr;
    return popup_FindById(ELLIPSE_PALETTE_ID, &palette) ? palette : nullptr;
}

}  // namespace

EllipseToolState& ellipse_State() {
    // A single instance, built on the first call and shared by the tools, both bars and the
    // Control hook.
    static EllipseToolState state;
    return state;
}

void ellipse_ResetState() {
    ellipse_State() = EllipseToolState{};
}

EntData* ellipse_LastShape() {
    EllipseToolState& s = ellipse_State();
    // The pointer does not own the entity, which may have left the model since, so it is checked
    // here before any caller dereferences it and forgotten once it is no longer live.
    if (s.lastShape != nullptr && !line_IsLive(s.lastShape))
        s.lastShape = nullptr;
    return s.lastShape;
}

// ---- the palette ----

void ellipse_InitDefaults() {
    EllipseToolState& s = ellipse_State();
    const int16_t unit = UNIT_GetDocumentUnit();
    if (unit == DRAWTOOL_UNIT_MM || unit == DRAWTOOL_UNIT_CM) {
        // The scale makes both units start at the same real size: 20 x 10 mm, or 2 x 1 cm. Other
        // units keep the values already stored.
        const double base = unit == DRAWTOOL_UNIT_MM ? 1.0 : 0.1;
        s.xRadius = UNIT_FromDisplay(base * 20.0, unit);
        s.yRadius = UNIT_FromDisplay(base * 10.0, unit);
    }
}

bool ellipse_BuildPalette() {
    PopUpClass* palette = drawtool_NewToolsFlyout(ELLIPSE_PALETTE_ID);
    drawtool_AddPaletteItems(palette, kItems, static_cast<int>(std::size(kItems)));
    palette->SetName(IString_Text(ELLIPSE_TEXT_PALETTE_NAME));
    palette->SetKey("Ellipse:");
    ellipse_InitDefaults();
    // A palette that fails to open has been deleted by this call, so nothing may use `palette`
    // after it.
    return drawtool_OpenPalette(palette);
}

PopUpClass* ellipse_Palette() {
    return Find();
}

void ellipse_RunItem(int16_t item) {
    // An item outside the table, such as the -1 ellipse_PaletteLoop passes when there is no
    // palette, waits for a click instead of returning at once, which would leave that loop
    // spinning.
    if (item >= 0 && item < ELLIPSE_ITEM_COUNT)
        RunTool(item);
    else
        input_WaitForClick();
}

void ellipse_CenterTool() {
    RunTool(ELLIPSE_ITEM_CENTER);
}
void ellipse_DiagTool() {
    RunTool(ELLIPSE_ITEM_DIAG);
}
void ellipse_ThreePtsTool() {
    RunTool(ELLIPSE_ITEM_THREE);
}
void ellipse_MajorTool() {
    RunTool(ELLIPSE_ITEM_MAJOR);
}
void conic_TwoPointTool() {
    RunTool(ELLIPSE_ITEM_CONIC2);
}
void conic_ThreePointTool() {
    RunTool(ELLIPSE_ITEM_CONIC3);
}
void conic_FourPointTool() {
    RunTool(ELLIPSE_ITEM_CONIC4);
}

void ellipse_PaletteLoop() {
    selection_Port().DeselectAll(true);
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = Find();
        const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
        // Stored before the tool runs because ellipse_KeyHook chooses its mode text from it while
        // the tool is active.
        ellipse_State().currentItem = item;
        ellipse_RunItem(item);
        // Looked up again because the palette may have gone while the tool ran; the earlier
        // pointer must not be reused.
        palette = Find();
        if (palette == nullptr)
            break;
        // RunTool returns with gLeaveTool set, so another round takes place only if the flag is
        // zero again after this call.
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

void ellipse_RegisterPalette() {
    palette_SetBuilder(PALETTE_STEP_ELLIPSE_FLYOUT, PaletteBuilder{[] { ellipse_BuildPalette(); }, {}});
}

void ellipse_UnregisterPalette() {
    palette_SetBuilder(PALETTE_STEP_ELLIPSE_FLYOUT, PaletteBuilder{});
}

// ---- rubber band and finish ----

int16_t ellipse_RubberBand(InputEvent* record, Pt3D point, int16_t phase) {
    // The downcast relies on this callback being given to CircleInput records only, as RunTool
    // does. The checks below let a record without points pass with 1.
    auto* input = static_cast<CircleInput*>(record);
    if (input == nullptr || input->NumPts <= 0 || input->Pts == nullptr)
        return 1;
    // RunTool stored the item index in the record, which is how one callback serves all seven
    // tools.
    const auto item = static_cast<int16_t>(input->ClientData);
    if (item < 0 || item >= ELLIPSE_ITEM_COUNT)
        return 1;
    const Tool& t = kTools[item];
    // Caps the fixed points at one less than the tool needs, since the cursor supplies the last.
    // With Diag, NumPts of 1 or 2 gives n = 1, so the shape is pts[0] plus the cursor.
    const int32_t n = input->NumPts < t.points ? input->NumPts : t.points - 1;
    // The callback runs again between clicks; `seen` limits the prompt change to once per new
    // point. The test against 3 keeps the index inside `feedback`.
    if (input->seen < input->NumPts) {
        input->seen = input->NumPts;
        if (input->NumPts <= 3 && t.feedback[input->NumPts - 1] != 0)
            drawtool_Status(1, t.feedback[input->NumPts - 1]);
    }
    // Still too few points to draw. Major after one click has n = 1 against the 2 needed, so it
    // shows cursor 111 and waits.
    if (n < t.points - 1) {
        if (t.waitCursor != 0)
            win_SetCursorShape(t.waitCursor);
        return 1;
    }
    EntData* shape = input->FeedbackEnt;
    if (shape == nullptr) {
        if (t.conic) {
            auto* conic = new (std::nothrow) ConicClass();
            // The rho typed in the bar must be in place before the first Update, or the rubber
            // band would not show it.
            if (conic != nullptr)
                conic->SetRhoValue(ellipse_State().rho);
            shape = conic;
        } else {
            shape = new (std::nothrow) EllipseClass();
        }
        // Out of memory is the one case answered with 0.
        if (shape == nullptr)
            return 0;
        if (t.createCursor != 0)
            win_SetCursorShape(t.createCursor);
        // Kept in the record so that later calls reshape this entity instead of making another,
        // and so that RunTool can collect it.
        input->FeedbackEnt = shape;
        shape->SetColorRGB(0, 0, 0);
        shape->SetSubType(kSubTypes[item]);
        // The axes must be set before Place, because Accepts measures the cursor against them.
        TakePlane(shape);
    }
    // During a redraw the old picture is not erased first; in the other phases it is, just before
    // the points change.
    if (Place(item, shape, input->Pts, n, point, phase != INPUT_PHASE_REDRAW)) {
        shape->DrawAs(2);
        FillBarFor(shape);
    } else if (phase == INPUT_PHASE_REDRAW && shape->NumDefPts() > 0) {
        shape->DrawAs(2);
    }
    return 1;
}

// Commits a shape as one undo command. False means the caller still owns the entity, whether it
// was null, had no points or was refused by the model.
bool ellipse_Finish(EntData* entity) {
    if (entity == nullptr || entity->NumDefPts() <= 0)
        return false;
    DrawCommand command(entity->Type() == ENT_CONIC ? ELLIPSE_TEXT_UNDO_CONIC : ELLIPSE_TEXT_UNDO);
    if (!command.Add(entity))
        return false;
    // Attaches the new entity to the edit bar, so that the next values typed there change this
    // shape rather than make a new one.
    EditBar_SetEntity(entity);
    command.Keep();
    ellipse_State().lastShape = entity;
    return true;
}

// ---- the ellipse bar ----

void ellipse_FillBar(EllipseClass* ellipse) {
    EllipseToolState& s = ellipse_State();
    double values[7];
    Pt3D c;
    if (ellipse != nullptr) {
        // The bar shows the first def point as the centre because ellipse_BarApply measures its
        // move from that same point.
        c = ellipse->NumDefPts() > 0 ? ellipse->RefPts(0) : ellipse->GetCenter();
        values[3] = ellipse->GetXRadius();
        values[5] = ellipse->GetYRadius();
        // The angles are stored too, so an ellipse always shows 0 and 90, and those values stay
        // for the next empty bar.
        s.firstAngle = 0.0;
        s.secondAngle = 90.0;
    } else {
        circle_WorkPlane(&c, nullptr, nullptr);
        values[3] = s.xRadius;
        values[5] = s.yRadius;
    }
    values[0] = c.x;
    values[1] = c.y;
    values[2] = c.z;
    values[4] = s.firstAngle;
    values[6] = s.secondAngle;
    ShowEllipseBar(values);
}

// Mode 0 applies the typed values to the attached ellipse or makes a new one; any other mode only
// stores them and is returned unchanged. `texts` must hold the seven fields in bar order.
int16_t ellipse_BarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    double v[7] = {};
    for (size_t i = 0; i < 7; ++i)
        txt::ScanDouble(texts[i].c_str(), &v[i]);
    EllipseToolState& s = ellipse_State();
    const Pt3D c(v[0], v[1], v[2]);
    const double xr = v[3], yr = v[5];
    // A radius without size makes no ellipse.
    if (std::fabs(xr) < ELLIPSE_MIN_RADIUS || std::fabs(yr) < ELLIPSE_MIN_RADIUS) {
        // Leaves the stored radii and angles as they were. The size test uses absolute values, so
        // a negative radius is accepted.
        if (mode == 0)
            win_Beep();
        return 0;
    }
    s.xRadius = xr;
    s.firstAngle = v[4];
    s.yRadius = yr;
    s.secondAngle = v[6];
    if (mode != 0)
        return mode;
    ActivateDrawingWindow();
    EntData* attached = EditBar_GetEntity(true);
    auto* ellipse = attached != nullptr && attached->Type() == ENT_ELLIPSE
                        ? dynamic_cast<EllipseClass*>(attached)
                        : nullptr;
    if (ellipse != nullptr && ellipse->NumDefPts() > 0) {
        ellipse->DrawAs(4);
        // Data and points are saved before any change, because both are needed to restore the
        // ellipse if Update fails.
        const EllipseData before = ellipse->Data();
        std::vector<Pt3D> old;
        for (int32_t i = 0; i < ellipse->NumDefPts(); ++i)
            old.push_back(ellipse->RefPts(i));
        DrawCommand command(ELLIPSE_TEXT_UNDO);
        command.RecordPoints(ellipse);
        std::vector<Pt3D> moved = old;
        // Shifts every point by the same amount: with old[0] at (1, 1, 0) and a typed centre of
        // (4, 1, 0), all move by (3, 0, 0).
        const Pt3D by = c - old[0];
        for (Pt3D& p : moved)
            p += by;
        // Only the centre-corner kind takes its radii from the bar, through its corner point.
        // Centre (10, 5, 0), radii 4 and 2 and world axes put the corner at (14, 7, 0). Other
        // kinds are just moved.
        if (ellipse->IsSubType(ELLIPSE_CENTER_CORNER) != 0 && moved.size() >= 2)
            moved[1] = c + Pt3D_Unit(ellipse->GetXAxis()) * xr + Pt3D_Unit(ellipse->GetYAxis()) * yr;
        ellipse->AssignPts(moved.data(), static_cast<int32_t>(moved.size()));
        if (ellipse->Update() == 0) {
            // The command is taken back first, then data and points are restored and updated, so a
            // refused edit leaves neither an undo step nor a changed ellipse.
            command.Abort();
            ellipse->SetData(before);
            ellipse->AssignPts(old.data(), static_cast<int32_t>(old.size()));
            ellipse->Update();
            ellipse->DrawAs(1);
            win_Beep();
            return 0;
        }
        command.Keep();
        ellipse->DrawAs(1);
        ellipse_FillBar(ellipse);
        return 1;
    }
    auto* made = new EllipseClass();
    Pt3D normal, xAxis;
    circle_WorkPlane(nullptr, &normal, &xAxis);
    made->SetXAxis(xAxis);
    made->SetYAxis(WorkPlaneYAxis());
    made->SetSubType(ELLIPSE_CENTER_CORNER);
    const Pt3D points[2] = {c, c + xAxis * xr + WorkPlaneYAxis() * yr};
    made->AssignPts(points, 2);
    // Tested before a command is opened, so radii that make no ellipse need no undo work, just the
    // delete.
    if (made->Update() == 0) {
        delete made;
        win_Beep();
        return 0;
    }
    DrawCommand command(ELLIPSE_TEXT_UNDO);
    if (!command.Add(made)) {
        delete made;
        return 0;
    }
    command.Keep();
    made->DrawAs(1);
    ellipse_FillBar(made);
    return 1;
}

// ---- the rho bar ----

void conic_FillRhoBar(EntData* shape) {
    auto* conic = dynamic_cast<ConicClass*>(shape);
    // The cast of a null shape is null as well, so both no shape and a shape of another type show
    // the stored rho.
    const double value = conic != nullptr ? conic->GetRho() : ellipse_State().rho;
    const uint8_t kind = EDITBAR_NUMBER;
    EditBar_SetValues(1, {IString_Text(ELLIPSE_TEXT_RHO)}, &value, &kind);
}

int16_t conic_RhoBarApply(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t mode) {
    EllipseToolState& s = ellipse_State();
    double rho = s.rho;
    // Unreadable text falls back to the stored rho, whatever the scan may have left in the
    // variable.
    if (!txt::ScanDouble(texts[0].c_str(), &rho))
        rho = s.rho;
    // Takes rho by pointer and can change it, so it must run before the value is stored or given
    // to the conic.
    conic_CheckRho(&rho, true);
    s.rho = rho;
    if (mode != 0)
        return mode;
    EntData* attached = EditBar_GetEntity(true);
    auto* conic =
        attached != nullptr && attached->Type() == ENT_CONIC ? dynamic_cast<ConicClass*>(attached) : nullptr;
    // Without an attached conic the new rho is still kept in the state, and ellipse_RubberBand
    // gives it to the next conic.
    if (conic == nullptr)
        return 0;
    ActivateDrawingWindow();
    DrawCommand command(ELLIPSE_TEXT_UNDO_RHO);
    // Recorded before the shoulder point is moved below, so that undo has the old points.
    command.RecordPoints(conic);
    conic->DrawAs(4);
    conic->SetRhoValue(rho);
    // The fourth def point of this kind is the shoulder, which depends on rho. It must move along
    // with rho, or the points would still describe the old curve.
    if (conic->IsSubType(CONIC_FOUR_POINTS) != 0 && conic->NumDefPts() >= 4) {
        const Pt3D shoulder = conic->ShoulderFromRho(rho);
        conic->SetPts(3, shoulder.x, shoulder.y, shoulder.z);
    }
    conic->Update();
    command.Keep();
    conic->DrawAs(1);
    conic_FillRhoBar(conic);
    return 1;
}

bool conic_TwoPointValid(const Pt3D& xAxis, const Pt3D& p0, const Pt3D& p1) {
    const Pt3D x = Pt3D_Unit(xAxis);
    // The normal of the plane through the chord and the X axis. It vanishes when the points
    // coincide or the chord runs along the axis, and then there is no plane.
    const Pt3D n = (p1 - p0) ^ x;
    if (n.Length() < kLineTolerance)
        return false;
    const Pt3D w = Pt3D_Unit(n ^ x);
    // The chord needs extent both along the axis and across it. With X axis (1, 0, 0) and p0 at
    // the origin, p1 = (3, 2, 0) gives distances 3 and 2 and passes, while (0, 2, 0) gives 0 for
    // the first and fails.
    return DistanceToLine(p0, p1, w) >= kLineTolerance && DistanceToLine(p1, p0, x) >= kLineTolerance;
}

// ---- the Control repeat ----

namespace {

// A copy of the last ellipse or conic with its first def point on the point,
// as one command.
void RepeatCopy(const Pt3D& at) {
    // The last shape is not replaced by the copy, so each click copies the same source.
    EntData* source = ellipse_LastShape();
    if (source == nullptr || source->NumDefPts() <= 0)
        return;
    EntData* copy = drawtool_CloneMoved(*source, source->RefPts(0), at);
    if (copy == nullptr)
        return;
    // The copy goes on the current layer, not the one its source lies on.
    if (CurrentLayerTable != nullptr)
        copy->SetLayer(CurrentLayerTable->GetCurrentIndex(), nullptr);
    DrawCommand command(copy->Type() == ENT_CONIC ? ELLIPSE_TEXT_UNDO_CONIC : ELLIPSE_TEXT_UNDO);
    if (!command.Add(copy)) {
        delete copy;
        return;
    }
    copy->DrawAs(1);
    // The bar lets go of the previous entity before it is filled for the copy and attached to it,
    // so later typing edits the copy.
    EditBar_ReleaseEntity(false);
    FillBarFor(copy);
    EditBar_SetEntity(copy);
    command.Keep();
}

}  // namespace

int16_t ellipse_KeyHook(int16_t) {
    EllipseToolState& s = ellipse_State();
    const uint32_t modeText =
        s.currentItem < ELLIPSE_ITEM_CONIC2 ? ELLIPSE_TEXT_REPEAT : ELLIPSE_TEXT_REPEAT_CONIC;
    // `keySeen` lets one press start the copies only once, and the hook passes itself so that it
    // can be installed again after them.
    return drawtool_ControlCopyHook(&s.keySeen, ellipse_KeyHook, ellipse_LastShape() != nullptr, modeText,
                                    RepeatCopy);
}

// ---- the parameter angle ----

int16_t ellipse_AngleFromParam(const EllipseClass& ellipse, double parameter, double* angle) {
    *angle = parameter;
    const double a = ellipse.GetXRadius(), b = ellipse.GetYRadius();
    // Written as negated comparisons so that a NaN radius is refused too. On this and the next
    // refusal `angle` already holds the unchanged parameter.
    if (!(a > 0.0) || !(b > 0.0))
        return 0;
    const double t = parameter * M_PI / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    // The point of the ellipse above the parameter's point on the circle of
    // the X radius lies between that point and the X axis only when the Y
    // radius is not the larger (the segment from one to the other must meet
    // the ellipse).
    if (b > a && std::fabs(s) > 1e-12)
        return 0;
    // Scales the circle's point to the ellipse and takes its direction from the centre. With a =
    // 2, b = 1 and a parameter of 45 this is atan2(0.707, 1.414), about 26.57 degrees.
    double polar = std::atan2(b * s, a * c) * 180.0 / M_PI;
    // atan2 answers from -180 to 180; this brings negative results into 0 to 360, so a parameter
    // of 270 gives 270 and not -90.
    if (polar < 0.0)
        polar += 360.0;
    *angle = polar;
    return 1;
}
