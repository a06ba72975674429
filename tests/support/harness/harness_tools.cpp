/*
 * Drives the program's own input, dialog, bar and pick code from small tools that a scripted run
 * can start by id. harness_RegisterTools hands the handlers to the tool dispatcher; the tools that
 * wait for input loop until gLeaveTool is set, which is how Esc or a tool change gets them to
 * return. Those that draw pass their points to MakeLine, so each line is one undo command. The
 * list and curve picks send entities as text to the callback kept by harness_SetReporter. The last
 * two functions only compute positions for tests to compare or click.
 */
#include "tests/support/harness/harness_tools.h"

#include "tests/support/harness/harness_protocol.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/input/input_wait.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/select/select_commands.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

namespace {

// The dispatcher runs a loop of its own for these ids, never the handler a
// test tool registers under them.
constexpr int16_t kDispatcherIds[] = {TOOL_MAIN,     TOOL_MESH,          TOOL_LIGHT,       TOOL_SHOW,
                                      TOOL_VIEW,     TOOL_SURFACES,      TOOL_SOLIDS,      TOOL_SYMBOLS,
                                      TOOL_PREVIOUS, TOOL_DRAWING_VIEWS, TOOL_FILL_COLOUR, TOOL_PEN_COLOUR};
// Constexpr so that the assertion below can run it while compiling.
constexpr bool HarnessIdFree(int16_t tool) {
    for (int16_t id : kDispatcherIds)
        if (id == tool)
            return false;
    return true;
}
// Nothing ties this list to harness_RegisterTools: a tool added there needs its own term here.
static_assert(HarnessIdFree(HARNESS_TOOL_TWO_POINTS) && HarnessIdFree(HARNESS_TOOL_MODAL) &&
                  HarnessIdFree(HARNESS_TOOL_EDIT_BAR) && HarnessIdFree(HARNESS_TOOL_INPUT_SET) &&
                  HarnessIdFree(HARNESS_TOOL_ENTRY_BAR) && HarnessIdFree(HARNESS_TOOL_PICK) &&
                  HarnessIdFree(HARNESS_TOOL_LIST_PICK) && HarnessIdFree(HARNESS_TOOL_CURVE_PICK),
              "a harness tool id that the dispatcher runs a loop of its own for never runs its tool");

// A line of the two points as one undo command; nothing without a document.
void MakeLine(const Pt3D& a, const Pt3D& b) {
    UndoList* history = undo_GetCurrent();
    if (ModelList == nullptr || history == nullptr)
        return;
    // Opened before the append, so both ways out below must end the list: AbortOpen for a refused
    // line, CloseList for an accepted one.
    history->InitList(HARNESS_TOOL_UNDO_NAME, 1);
    auto* line = new LineClass(&a, &b);
    if (!ModelList->Append(line)) {
        // A refused line still belongs to this function.
        delete line;
        history->AbortOpen();
        return;
    }
    // Recorded while the list is open, and only once the line is in the model, so that it belongs
    // to this command.
    undo_SaveRemove(line, 0);
    history->CloseList();
    line->Draw(1);
}

}  // namespace

// Takes two points per pass with a fresh record, so four clicks give two lines and two undo
// commands. A first point is forgotten when the wait is cut short: a click, then Esc, draws
// nothing.
void harness_TwoPointTool(int16_t) {
    while (!gLeaveTool) {
        InputEvent record(2, 2);
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // The flag can be set during the wait, so it is tested again before the points are read;
        // Pts[1] counts only when NumPts is 2.
        if (gLeaveTool || record.NumPts < 2)
            break;
        MakeLine(record.Pts[0], record.Pts[1]);
    }
}

// DoModal holds the tool in the dialog's own loop. A journal that ends while it runs fails the run
// with exit code 91.
void harness_ModalTool(int16_t) {
    kelDialog dialog(1, "Harness", kelRect(200, 200, 400, 300), DLG_MODAL, 0, nullptr);
    dialog.DoModal();
}

// Draws from the edit bar instead of from clicks: the callback turns the three texts into a point,
// so 3, 4 and 0 give a line from the origin to (3, 4, 0).
void harness_EditBarTool(int16_t) {
    const uint8_t kinds[3] = {EDITBAR_POINT_X, EDITBAR_POINT_X + 1, EDITBAR_POINT_X + 2};
    EditBar_SetValues(3, {"X", "Y", "Z"}, nullptr, kinds);
    EditBar_Setup(
        [](const EditBarTexts& texts, const uint8_t*, int16_t, int16_t) -> int16_t {
            const Pt3D to(std::stod(texts[0]), std::stod(texts[1]), std::stod(texts[2]));
            MakeLine(Pt3D(0, 0, 0), to);
            return 0;
        },
        false);
    EditBar_SetActiveField(0);
    // The tracked points are thrown away; the loop just keeps the tool running while the bar is in
    // use.
    while (!gLeaveTool) {
        InputEvent record(1, 1);
        record.input_TrackPoints(INPUT_TRACK_MIN);
    }
    // Takes the callback out again, so that the bar does not go on making lines after the tool has
    // returned.
    EditBar_Setup(nullptr, false);
}

namespace {

// A length set that ends its dialog once a pick filled the fields.
class OnePickLength : public kelInputSetLength {
  public:
    using kelInputSetLength::kelInputSetLength;
    // A pick that takes nothing leaves the dialog open for another try. Result 1 is what
    // harness_InputSetTool checks before it draws.
    bool Pick() override {
        const bool taken = kelInputSetLength::Pick();
        if (taken)
            Dialog()->EndDialog(1);
        return taken;
    }
};

}  // namespace

// Shows the four fields a length pick fills as one line that a snapshot can read: values 5, 1, 2,
// 3 become a line from (5, 0, 0) to (1, 2, 3).
void harness_InputSetTool(int16_t) {
    kelDialog dialog(1, "Length", kelRect(620, 40, 860, 220), DLG_MODAL, 0, nullptr);
    dialog.AddControl(new kelTextControl(&dialog, 10, 0, "Distance", kelRect(5, 5, 200, 20)));
    for (int i = 0; i < 4; ++i) {
        // Tops at 30, 60, 90 and 120; fields 22 high leave a gap of 8 between them.
        const int16_t top = static_cast<int16_t>(30 + 30 * i);
        dialog.AddControl(new kelFloatControl(&dialog, 21 + i, 0, 0.0, kelRect(50, top, 200, top + 22)));
    }
    // The ids 21 to 24 must match the controls made above and the reads below. Declared after the
    // dialog, the set is destroyed before it.
    OnePickLength set(&dialog, 0, 10, {0, 21}, {0, 22}, {0, 23}, {0, 24});
    dialog.AddInputSet(&set, true);
    dialog.DoModal();
    double values[4] = {};
    for (int i = 0; i < 4; ++i)
        static_cast<kelFloatControl*>(dialog.FindControl(21 + i))->GetValue(&values[i]);
    // A dialog ended any other way draws nothing.
    if (dialog.GetResult() == 1)
        MakeLine(Pt3D(values[0], 0, 0), Pt3D(values[1], values[2], values[3]));
    // Keeps the tool current after the dialog, which is shown once per start.
    while (!gLeaveTool) {
        InputEvent record(1, 1);
        record.input_TrackPoints(INPUT_TRACK_MIN);
    }
}

// Draws lines between two points, or from the first point towards the second with the bar's length
// once the picture field has been clicked.
void harness_EntryBarTool(int16_t) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr) {
        input_WaitForClick();
        return;
    }
    bar->Reset();
    bar->SetField(ENTRYBAR_PICTURE, HARNESS_BAR_PICTURE, 1, 501, 0, "", "Lines of the typed length");
    bar->SetField(ENTRYBAR_NUMBER, HARNESS_BAR_LENGTH, 0, 10.0, 0, "L", "Length");
    bar->ClearFocus();
    bar->Draw();
    ui_ShowStatus(1, 0, "Pick two points");
    bool typedLength = false;
    while (!gLeaveTool) {
        InputEvent record(2, 2);
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // A field that ends the wait leaves 2: the tool reads the bar and goes on.
        if (input_CheckCancel() == 2) {
            // Stays true until the tool ends, whichever field is clicked later. The points of this
            // wait are dropped with the record.
            typedLength = typedLength || bar->clickedField == HARNESS_BAR_PICTURE;
            continue;
        }
        if (gLeaveTool || record.NumPts < 2)
            break;
        Pt3D end = record.Pts[1];
        if (typedLength) {
            double length = 0.0;
            // Read anew for each line, so a changed length applies from the next one. With length
            // 10, points (0, 0, 0) and (3, 4, 0) give the direction (0.6, 0.8, 0) and the end (6,
            // 8, 0).
            bar->GetField(HARNESS_BAR_LENGTH, &length, nullptr);
            Pt3D direction = record.Pts[1] - record.Pts[0];
            direction.Normalize();
            end = record.Pts[0] + direction * length;
        }
        MakeLine(record.Pts[0], end);
    }
    // Both ways out of the loop arrive here.
    bar->Close();
}

// Picks once, then waits with the Shift hook in place, so a box can take three lines and a later
// Shift-click a fourth. A pick that returns false ends the tool before the hook is set.
void harness_PickTool(int16_t) {
    if (gSelect == nullptr || globals == nullptr) {
        input_WaitForClick();
        return;
    }
    PickRequest request = gSelect->SelectionMask;
    if (!pick_PickEntities(*gSelect, request, false))
        return;
    // What a tool does while it waits for points: Shift picks more.
    const AppSettings::KeyHook saved = globals->GetShiftKeyHook();
    // The hook is shared by the whole program, so the former one is put back below; otherwise
    // Shift would go on picking in the next tool.
    globals->SetShiftKeyHook(&pick_ShiftPickHook);
    while (gLeaveTool == 0)
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_BUTTON, nullptr);
    globals->SetShiftKeyHook(saved);
}

namespace {

// Null until harness_SetReporter is called, and Report then does nothing.
void (*g_report)(const std::string&, const std::string&) = nullptr;

// The points of an entity as the model's lines are reported: x y z of each.
std::string PointsOf(const EntData& entity) {
    std::ostringstream line;
    // Seventeen significant digits bring a double back exactly, which the tests need because they
    // compare parsed points for equality.
    line.precision(17);
    for (int32_t i = 0; i < entity.NumDefPts(); ++i) {
        const Pt3D p = entity.RefPts(i);
        // Points (0, 0, 0) and (10, 5, 0) become "0 0 0 10 5 0".
        line << (i ? " " : "") << p.x << " " << p.y << " " << p.z;
    }
    return line.str();
}

void Report(const char* keyword, const EntData& entity) {
    if (g_report != nullptr)
        g_report(keyword, PointsOf(entity));
}

// Swallows input after a report, so the pick is not repeated by later clicks.
void WaitUntilLeft() {
    while (gLeaveTool == 0)
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_BUTTON, nullptr);
}

}  // namespace

void harness_SetReporter(void (*report)(const std::string& keyword, const std::string& rest)) {
    g_report = report;
}

// Waits for a press itself, then lists what lies in the square around it, beyond what a click pick
// gathers.
void harness_ListPickTool(int16_t) {
    if (gSelect == nullptr || globals == nullptr) {
        input_WaitForClick();
        return;
    }
    // The next primary press in the drawing window, and the pick square about it.
    int16_t h = 0, v = 0, button = 0, window = -1;
    // The starting values match no press, so the loop cannot end before an event has filled them;
    // presses in other windows are passed over.
    while (gLeaveTool == 0 && !(button == 1 && window == globals->CurDrawWindow))
        input_GetEvent(&h, &v, nullptr, &button, INPUT_WAIT_BUTTON, &window);
    if (gLeaveTool != 0)
        return;
    // A size of 9 gives 4, and a press at (200, 150) a square from (196, 146) to (204, 154).
    const auto half = static_cast<int16_t>(prefs_Port().PickBoxSize() / 2);
    PickRequest request = gSelect->SelectionMask;
    std::vector<PickedEntity> list;
    select_PickIntoList(*gSelect, request, static_cast<int16_t>(h - half), static_cast<int16_t>(v - half),
                        static_cast<int16_t>(h + half), static_cast<int16_t>(v + half), &list);
    for (const PickedEntity& picked : list)
        Report(HARNESS_REPORT_LISTED, *picked.entity);
    WaitUntilLeft();
}

// Reports the curves in the order the pick returns them; the test expects the nearest first. A
// failed pick reports nothing but still waits.
void harness_CurvePickTool(int16_t) {
    if (gSelect == nullptr) {
        input_WaitForClick();
        return;
    }
    PickRequest request = gSelect->SelectionMask;
    std::vector<CurveAtPoint> curves;
    if (select_PickCurvesAtPoint(*gSelect, request, &curves))
        for (const CurveAtPoint& curve : curves)
            Report(HARNESS_REPORT_CURVE, *curve.curve);
    WaitUntilLeft();
}

void harness_RegisterTools() {
    app_SetToolHandler(HARNESS_TOOL_TWO_POINTS, harness_TwoPointTool);
    app_SetToolHandler(HARNESS_TOOL_MODAL, harness_ModalTool);
    app_SetToolHandler(HARNESS_TOOL_EDIT_BAR, harness_EditBarTool);
    app_SetToolHandler(HARNESS_TOOL_INPUT_SET, harness_InputSetTool);
    app_SetToolHandler(HARNESS_TOOL_ENTRY_BAR, harness_EntryBarTool);
    app_SetToolHandler(HARNESS_TOOL_PICK, harness_PickTool);
    app_SetToolHandler(HARNESS_TOOL_LIST_PICK, harness_ListPickTool);
    app_SetToolHandler(HARNESS_TOOL_CURVE_PICK, harness_CurvePickTool);
}

// An empty handler replaces each one set above, so the two lists must be kept alike.
void harness_UnregisterTools() {
    app_SetToolHandler(HARNESS_TOOL_TWO_POINTS, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_MODAL, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_EDIT_BAR, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_INPUT_SET, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_ENTRY_BAR, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_PICK, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_LIST_PICK, ToolHandler());
    app_SetToolHandler(HARNESS_TOOL_CURVE_PICK, ToolHandler());
}

// Finds where to click a field by laying out a bar of its own, leaving the program's bar
// untouched. The kinds must be those of the real bar, in the same order, since they decide the
// layout.
void harness_BarFieldPoint(const std::vector<uint8_t>& kinds, uint8_t index, int32_t* x, int32_t* y) {
    // A bar of the status window's height laid out by the bar's own rules.
    DataEntryBar bar;
    bar.barRect.left = 0;
    bar.barRect.top = 0;
    bar.barRect.right = 2000;
    bar.barRect.bottom = gDataEntryBar != nullptr && gDataEntryBar->barRect.bottom > 0
                             ? gDataEntryBar->barRect.bottom
                             : static_cast<int16_t>(24);
    for (size_t i = 0; i < kinds.size() && i < static_cast<size_t>(ENTRYBAR_FIELDS); ++i)
        bar.SetField(kinds[i], static_cast<uint8_t>(i), 1, 1, 0, "", "");
    // An index out of range falls back to the first field.
    const EntryRect& r = bar.fieldRect[index < ENTRYBAR_FIELDS ? index : 0];
    // Halfway across the field: edges 40 and 60 give 50.
    if (x != nullptr)
        *x = (r.left + r.right) / 2;
    if (y != nullptr)
        *y = r.top + 8;
}

// Returns thirteen numbers: centre, radius, start, end and the point halfway along the arc. The
// halfway point tells apart two arcs that share their ends but run opposite ways round.
std::vector<double> harness_ArcValues(const CircleClass& arc) {
    const Pt3D c = arc.GetCenter();
    Pt3D start;
    Pt3D end;
    arc.GetEndPoints(&start, &end);
    // Halfway along the sweep from the start, counterclockwise about the normal.
    const double half = (arc.GetStartAngle() + arc.GetSweepAngle() / 2.0) * M_PI / 180.0;
    const Pt3D x = arc.GetXAxis();
    // Built from the arc's own normal, so the halfway point also holds for an arc tilted in space.
    // Start 0, sweep 90 and radius 10 put it at 45 degrees, about 7.07 along each axis.
    const Pt3D y = arc.GetNormal() ^ x;
    const Pt3D mid = c + x * (arc.GetRadius() * std::cos(half)) + y * (arc.GetRadius() * std::sin(half));
    return {c.x,   c.y,   c.z,   arc.GetRadius(), start.x, start.y, start.z,
            end.x, end.y, end.z, mid.x,           mid.y,   mid.z};
}
