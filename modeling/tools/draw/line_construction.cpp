// Construction lines through a point (see line_construction.h).
#include "modeling/tools/draw/line_construction.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_state.h"

namespace {

// Places construction lines in two ways, both of which get their ends from line_SpanView and enter
// the model through Place. The gesture snaps once and commits at once, while the menu command
// loops on single points, redrawing the line until a button goes down. Both set snap option 0 to 1
// while they work and put the saved value back before returning. g_dragRunning turns away a second
// drag started from within the first one's wait.
bool g_dragRunning = false;

// Puts the layer on the line and places it in the model in the command.
bool Place(LineClass* line, DrawCommand* command, bool atHead) {
    // The layer is fetched through the command, so a layer made here is undone along with the
    // line. With a negative result the line keeps the layer it has. On a false return the caller
    // still owns the line.
    const int16_t layer = line_ConstructionLayer(command);
    line->MakeConstruction();
    if (layer >= 0)
        line->SetLayer(layer, nullptr);
    return atHead ? command->AddFirst(line) : command->Add(line);
}

}  // namespace

LineClass* line_NewConstructionLine() {
    auto* line = new (std::nothrow) LineClass();
    if (line != nullptr)
        line->MakeConstruction();
    return line;
}

int16_t line_ConstructionLayer(DrawCommand* command) {
    if (CurrentLayerTable == nullptr)
        return -1;
    int16_t layer = CurrentLayerTable->FindByName(LINE_CONSTRUCTION_LAYER, 1, -1);
    if (layer >= 0)
        return layer;
    layer = CurrentLayerTable->AddLayer(LINE_CONSTRUCTION_LAYER, 0, 1);
    // Only a layer made by this call is recorded; one that was found must survive an undo. With a
    // null command a new layer is made without an undo record.
    if (layer >= 0 && command != nullptr)
        command->RecordNewLayer(layer);
    return layer;
}

void line_SpanView(Pt3D points[2], int16_t mode) {
    // points[0] is both input and output, so it is copied before being overwritten.
    const Pt3D p = points[0];
    Pt3D axis = Pt3D(1, 0, 0);
    if (ActivePlane != nullptr)
        axis = mode == 3 ? ActivePlane->GetYAxis() : ActivePlane->GetXAxis();
    else if (mode == 3)
        axis = Pt3D(0, 1, 0);
    // Each half is as long as the view is wide, so the whole line is twice that: x from 0 to 10
    // and a point (3,2,0) along X give (-7,2,0) to (13,2,0). Without a view the line is 2 units
    // long.
    const double span = gCurView != nullptr ? gCurView->Data().viewMax.x - gCurView->Data().viewMin.x : 1.0;
    points[0] = p - axis * span;
    points[1] = p + axis * span;
}

void line_ConstructionAtScreenPoint(int16_t mode, int16_t x, int16_t y) {
    if (gSCData == nullptr)
        return;
    const int16_t savedOption = gSCData->GetOption(0);
    const uint8_t savedScope = gSCData->classFilter;
    gSCData->classFilter = 0;
    gSCData->SetOption(0, 1);
    gSCData->ForgetCursorPosition();
    gSCData->Track(x, y, 1, INPUT_KEY_NONE);
    LineClass* line = line_NewConstructionLine();
    if (line != nullptr) {
        Pt3D points[2];
        gSCData->GetCursorPoint(points[0]);
        // The gesture's vertical mode is 2 but line_SpanView's is 3, so the value must be
        // translated; passing it straight through would give a horizontal line.
        line_SpanView(points, mode == LINE_AXIS_VERTICAL ? 3 : 2);
        line->AssignPts(points, 2);
        DrawCommand command(LINE_TEXT_UNDO_CONSTRUCTION);
        if (Place(line, &command, true)) {
            line->DrawAs(1);
            command.Keep();
        } else {
            // The abort also covers a layer that Place may have recorded before the line was
            // refused.
            command.Abort();
            delete line;
        }
    }
    // The snap settings are restored whether or not a line was made.
    gSCData->SetOption(0, savedOption);
    gSCData->classFilter = savedScope;
}

int16_t line_DragConstructionLine(int16_t item) {
    // The line follows the cursor in the current drawing window: without one
    // (no document open) there is nothing to follow and nothing to wait for.
    if (g_dragRunning || gCurView == nullptr || globals == nullptr || globals->CurDrawWindow < 0)
        return 0;
    g_dragRunning = true;
    const int16_t savedOption = gSCData != nullptr ? gSCData->GetOption(0) : 0;
    if (gSCData != nullptr)
        gSCData->SetOption(0, 1);
    LineClass* line = nullptr;
    bool drawn = false;
    bool any = false;
    Pt3D previous;
    int16_t button = 0;
    while (button == 0 && gLeaveTool == 0) {
        uint8_t key = INPUT_KEY_NONE;
        Pt3D q = previous;
        input_GetOnePoint(0, &button, &key, &q);
        if (gLeaveTool != 0)
            break;
        if (line == nullptr)
            line = line_NewConstructionLine();
        // The first position is accepted unconditionally because previous holds no real point yet;
        // after that, an unmoved cursor causes no redraw.
        if (line != nullptr && (!any || !drawtool_SamePoint(q, previous))) {
            Pt3D points[2] = {q, q};
            line_SpanView(points, item == LINE_MENU_VERTICAL ? 3 : 2);
            // The same draw call removes the old image and shows the new one, so it may run here
            // only if the line has been drawn before.
            if (drawn)
                line->DrawAs(2);
            line->AssignPts(points, 2);
            line->Update();
            line->DrawAs(2);
            drawn = true;
        }
        previous = q;
        any = true;
    }
    // The click is waited out until the button is up, so the line is placed on release. Leaving
    // the tool during this wait drops the line.
    while (button != 0 && gLeaveTool == 0) {
        uint8_t key = INPUT_KEY_NONE;
        Pt3D ignored;
        input_GetOnePoint(0, &button, &key, &ignored);
    }
    int16_t placed = 0;
    // The rubber-band image comes off before the line is either placed and drawn normally or
    // deleted.
    if (line != nullptr && drawn)
        line->DrawAs(2);
    if (line != nullptr && gLeaveTool == 0 && drawn) {
        DrawCommand command(LINE_TEXT_UNDO_COPY);
        if (Place(line, &command, false)) {
            line->DrawAs(1);
            command.Keep();
            placed = 1;
        } else {
            command.Abort();
            delete line;
        }
    } else {
        delete line;
    }
    if (gSCData != nullptr)
        gSCData->SetOption(0, savedOption);
    g_dragRunning = false;
    return placed;
}
