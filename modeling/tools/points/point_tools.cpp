// The point tools (see point_tools.h).
#include "modeling/tools/points/point_tools.h"

#include <algorithm>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/points/point_style.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"

// Runs the interactive point tools: single points, points along curves, grids on surfaces and
// layer buttons, together with their edit bar fields, undo commands, view clicks and palette. A
// tool installs its edit bar handler, loops until gLeaveTool is nonzero and then removes the
// handler; point_PointTool turns the value 2 back to 0 to start the next option. The handlers and
// the tools share state through the counts, the remembered curves and the sequence number of the
// last placement. PointToolServices supplies picking, option buttons and hit tests, and can be
// replaced from outside.
int16_t point_AlongCount = 5;
double point_SurfaceRows = 5.0;
double point_SurfaceColumns = 5.0;
uint8_t& point_LastSelect = LastPointSelect;

namespace {

// Not owned. Null means that pointtool_Services hands out its built-in defaults.
PointToolServices* g_services = nullptr;
// The command of the last along-curve placement (its sequence number; 0 none).
uint32_t g_placementCommand = 0;

void Status(uint32_t id) {
    status_Port().ui_ShowStatus(1, 0, IString_Text(id).c_str());
}

// One undo command named by a text for the life of a scope.
class Command : public UndoCommandScope {
  public:
    explicit Command(uint32_t name) : UndoCommandScope(IString_Text(name).c_str()) {}
};

// A plain point at the position, in the model list, updated; null when it
// cannot be kept.
PointClass* NewPoint(const Pt3D& position, uint8_t subType) {
    // The undo record is left to the caller, which has to add it while its own command is still
    // open.
    if (ModelList == nullptr)
        return nullptr;
    auto* point = new PointClass();
    point->SetSubType(subType);
    point->AssignPts(&position, 1);
    // A refused point was not taken by the list, so it has to be deleted here.
    if (!ModelList->Append(point)) {
        delete point;
        return nullptr;
    }
    point->Update();
    return point;
}

std::vector<std::string> CoordinateLabels() {
    return {IString_Text(POINT_TEXT_X), IString_Text(POINT_TEXT_Y), IString_Text(POINT_TEXT_Z)};
}

Pt3D WorkPlaneOrigin() {
    return ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D();
}

// Places one point (a plain one or a previous-layer button) per click until
// the tool is left, each in its own command, attached to the edit bar.
void PlacePoints(uint32_t prompt, uint32_t undoName, uint8_t subType) {
    // The loop condition is the only way out: a pick that was cancelled or gave no point goes back
    // to it, and asks again unless the tool is being left.
    while (gLeaveTool == 0) {
        Status(prompt);
        int32_t count = 1;
        std::vector<Pt3D> points(1);
        int16_t button = 0;
        input_PickPoints(&count, points, 1, &button, 0, nullptr);
        if (gLeaveTool != 0 || count != 1)
            continue;
        // The command opens after the pick has succeeded, so an abandoned pick adds nothing to the
        // undo history. It closes at the end of the loop body, after the Undo call that has to
        // fall inside it.
        Command command(undoName);
        PointClass* point = NewPoint(points[0], subType);
        if (point == nullptr)
            continue;
        point->DrawAs(1);
        point_ShowInEditBar(points[0]);
        // The attached point is the one point_EditBarHandler moves when coordinates are typed
        // after the click.
        EditBar_SetEntity(point);
        point->Undo(UNDO_REMOVE, 0);
    }
}

// The first number of a typed text ("%lf"); false when there is none.
bool ReadNumber(const std::string& text, double* value) {
    return txt::ScanDouble(text.c_str(), value);
}

void ShowCount() {
    const double value = point_AlongCount;
    const uint8_t kind = EDITBAR_WHOLE;
    EditBar_SetValues(1, {IString_Text(POINT_TEXT_COUNT_LABEL)}, &value, &kind);
}

void ShowSurfaceCounts() {
    const double values[2] = {point_SurfaceRows, point_SurfaceColumns};
    const uint8_t kinds[2] = {EDITBAR_WHOLE, EDITBAR_WHOLE};
    EditBar_SetValues(2, {IString_Text(POINT_TEXT_ROWS_LABEL), IString_Text(POINT_TEXT_COLUMNS_LABEL)},
                      values, kinds);
}

// Places along the remembered curves; remembers the command it opened.
void PlaceAlongCurves(const char* undoName) {
    // The remembered curves and count are used both for the first placement and for a recount,
    // which differ only in the undo name; the first placement passes null.
    point_MakeAlongCurves(&point_AlongCurves(), point_AlongCount, undoName);
    const UndoList* history = undo_GetCurrent();
    const UndoCmd* top = history != nullptr ? history->TopUndoCmd() : nullptr;
    // Read after the placement, so the top command is the one just made. Without a history the
    // number stays 0 and a recount never takes anything back.
    g_placementCommand = top != nullptr ? top->Sequence() : 0;
}

}  // namespace

// ---- state and services ----

kelList& point_AlongCurves() {
    static kelList curves;
    return curves;
}

// point_LastSelect is a reference to the remembered tool option, so this resets the value that
// toolopt_Save writes as well.
void point_ResetTools() {
    point_AlongCount = 5;
    point_SurfaceRows = 5.0;
    point_SurfaceColumns = 5.0;
    point_LastSelect = POINT_OPTION_SINGLE;
    point_DefaultStyle = POINT_STYLE_PLUS;
    point_AlongCurves().RemoveAll();
    g_placementCommand = 0;
}

// The default picks nothing, but it must not return at once: the tools call it in a loop that runs
// until gLeaveTool is set, and would spin without handling input.
bool PointToolServices::PickEntities(PointPickKind, std::vector<EntData*>*) {
    while (gLeaveTool == 0)
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    return false;
}

PointToolServices& pointtool_Services() {
    static PointToolServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

// Just the pointer is kept, so the object has to stay alive until another one, or null for the
// defaults, is set.
void pointtool_SetServices(PointToolServices* services) {
    g_services = services;
}

// ---- the Point tool ----

void point_PointTool() {
    PointToolServices& s = pointtool_Services();
    s.ShowOptionButtons(point_LastSelect);
    // The single, curve, surface and button tools return once gLeaveTool is nonzero. A value of 2
    // is cleared below and the newly chosen option starts; another nonzero value ends this loop.
    while (gLeaveTool == 0) {
        switch (point_LastSelect) {
            case POINT_OPTION_SINGLE:
                point_SingleTool();
                break;
            case POINT_OPTION_ALONG_CURVES:
                point_AlongCurveTool();
                break;
            case POINT_OPTION_ON_SURFACES:
                point_OnSurfaceTool();
                break;
            case POINT_OPTION_HOT_BUTTON:
                point_HotButtonTool();
                break;
            default:
                break;
        }
        // The choice is read after the running tool has cleaned up its handler and hook, so two
        // options are never set up at the same time.
        point_LastSelect = s.ChosenOption();
        // An option button ends the running option with 2: the next one runs.
        if (gLeaveTool == 2)
            gLeaveTool = 0;
        // An option beyond the last one has no case above. Without this exit the loop would go
        // round the empty default branch without waiting for input.
        if (point_LastSelect > POINT_OPTION_HOT_BUTTON && gLeaveTool == 0)
            break;
    }
    s.CloseOptionButtons();
}

void point_SingleTool() {
    // The fields start at the work plane's origin, so they hold coordinates before the first
    // click.
    point_ShowInEditBar(WorkPlaneOrigin());
    EditBar_Setup(point_EditBarHandler, true);
    if (globals != nullptr)
        globals->SetControlKeyHook(point_StyleKeyHook);
    PlacePoints(POINT_TEXT_SINGLE_PROMPT, POINT_TEXT_SINGLE_UNDO, POINT_PLAIN);
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    EditBar_Setup(nullptr, true);
}

// Unlike the other three tools this one installs no style key hook, and its typing handler comes
// from the services. The points it places carry the previous-layer subtype that
// point_ClickLayerButtons looks for.
void point_HotButtonTool() {
    point_ShowInEditBar(WorkPlaneOrigin());
    EditBar_Setup(pointtool_Services().HotButtonTyping(), true);
    PlacePoints(POINT_TEXT_HOT_PROMPT, POINT_TEXT_HOT_UNDO, POINT_PREVIOUS_LAYER_BUTTON);
    EditBar_Setup(nullptr, true);
}

void point_AlongCurveTool() {
    PointToolServices& s = pointtool_Services();
    if (globals != nullptr)
        globals->SetControlKeyHook(point_StyleKeyHook);
    // The count is a program-wide variable that may have been set elsewhere, so it is brought into
    // range before it is shown and used.
    point_AlongCount = std::clamp<int16_t>(point_AlongCount, 1, POINT_MAX_COUNT);
    ShowCount();
    EditBar_Setup(point_AlongCurveCountHandler, true);
    point_AlongCurves().RemoveAll();
    // Clearing the number together with the curves keeps a typed count from taking back a
    // placement made in an earlier run of the tool.
    g_placementCommand = 0;
    std::vector<EntData*> picked;
    while (gLeaveTool == 0) {
        Status(POINT_TEXT_ALONG_PROMPT);
        picked.clear();
        if (!s.PickEntities(PointPickKind::Curves, &picked) || picked.empty())
            continue;
        // Each successful pick replaces the remembered curves, so a recount applies to the latest
        // placement alone.
        point_AlongCurves().RemoveAll();
        for (EntData* curve : picked)
            point_AlongCurves().Add(curve);
        selection_Port().DeselectAll(false);
        PlaceAlongCurves(nullptr);
    }
    selection_Port().DeselectAll(false);
    // The curves are forgotten on leaving, so no entity pointers are kept here while other tools
    // change the model.
    point_AlongCurves().RemoveAll();
    g_placementCommand = 0;
    EditBar_Setup(nullptr, true);
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
}

void point_OnSurfaceTool() {
    PointToolServices& s = pointtool_Services();
    if (globals != nullptr)
        globals->SetControlKeyHook(point_StyleKeyHook);
    ShowSurfaceCounts();
    EditBar_Setup(point_OnSurfaceCountHandler, true);
    std::vector<EntData*> picked;
    while (gLeaveTool == 0) {
        Status(POINT_TEXT_SURFACE_PROMPT);
        picked.clear();
        if (s.PickEntities(PointPickKind::Surfaces, &picked) && !picked.empty()) {
            // One command spans the whole pick, so a single undo takes back the grids of all the
            // surfaces picked together.
            Command command(POINT_TEXT_SURFACE_UNDO);
            for (EntData* surface : picked) {
                // Only kernel-backed surfaces carry a grid.
                if (surface != nullptr && surface->Type() == ENT_ASURF)
                    point_MakeOnSurface(surface, static_cast<int16_t>(point_SurfaceRows),
                                        static_cast<int16_t>(point_SurfaceColumns));
            }
        }
        selection_Port().DeselectAll(false);
        // Shows the accepted counts again, which also replaces typed text that the handler turned
        // down.
        ShowSurfaceCounts();
    }
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    EditBar_Setup(nullptr, true);
}

// ---- the edit bar ----

void point_ShowInEditBar(const Pt3D& point) {
    const double values[3] = {point.x, point.y, point.z};
    const uint8_t kinds[3] = {EDITBAR_POINT_X, EDITBAR_POINT_X + 1, EDITBAR_POINT_X + 2};
    EditBar_SetValues(3, CoordinateLabels(), values, kinds);
}

int16_t point_EditBarHandler(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*index*/,
                             int16_t live) {
    // A nonzero live value is returned at once, before the texts are read, so the model changes
    // only on a call with live equal to 0.
    if (live != 0)
        return live;
    Pt3D p;
    // All three numbers are needed. One unreadable field refuses the whole entry with a beep,
    // before any point is touched.
    if (!ReadNumber(texts[0], &p.x) || !ReadNumber(texts[1], &p.y) || !ReadNumber(texts[2], &p.z)) {
        win_Beep();
        return 0;
    }
    EntData* attached = EditBar_GetEntity(true);
    PointClass* point =
        attached != nullptr && attached->Type() == ENT_POINT ? dynamic_cast<PointClass*>(attached) : nullptr;
    // The bar can be attached to an entity of another kind; then, as with none attached, the typed
    // coordinates make a new point instead of moving something.
    if (point != nullptr) {
        point->DrawAs(4);
        Command command(POINT_TEXT_MOVE_UNDO);
        // The undo record has to be made before SetPts, while the point still has the coordinates
        // that undo should bring back.
        point->Undo(UNDO_MISC_DATA, 0);
        point->SetPts(0, p.x, p.y, p.z);
        point->Update();
    } else {
        Command command(POINT_TEXT_TYPED_UNDO);
        point = NewPoint(p, POINT_PLAIN);
        if (point == nullptr)
            return 0;
        point->Undo(UNDO_REMOVE, 0);
    }
    point->DrawAs(1);
    point_ShowInEditBar(p);
    return 1;
}

int16_t point_AlongCurveCountHandler(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*index*/,
                                     int16_t live) {
    double typed = 0.0;
    if (!ReadNumber(texts[0], &typed))
        return 0;
    const double whole = std::trunc(typed);
    if (whole > POINT_MAX_COUNT || whole < 1) {
        win_Beep();
        point_AlongCount = whole > POINT_MAX_COUNT ? POINT_MAX_COUNT : 1;
    } else {
        point_AlongCount = static_cast<int16_t>(whole);
    }
    // Writes the accepted count back to the bar, so a fraction or an out-of-range entry does not
    // stay on display.
    ShowCount();
    if (live != 0)
        return 0;
    EntData* attached = EditBar_GetEntity(true);
    UndoList* history = undo_GetCurrent();
    const UndoCmd* top = history != nullptr ? history->TopUndoCmd() : nullptr;
    // Only the placement's own command is taken back; after any other command
    // the new count waits for the next placement.
    if (attached != nullptr && point_AlongCurves().GetCount() > 0 && top != nullptr &&
        g_placementCommand != 0 && top->Sequence() == g_placementCommand) {
        // The old points go before the new ones are made, or both sets would remain. If 5 is
        // changed to 8, the placement with 5 is undone and one with 8 follows along the same
        // curves. PlaceAlongCurves then stores the new command's number, so the count can be
        // changed again.
        history->PerformUndo(1);
        PlaceAlongCurves(IString_Text(POINT_TEXT_RECOUNT_UNDO).c_str());
    } else {
        // Forgetting the placement is final: if later undos bring its command back to the top, a
        // typed count still does not touch it.
        point_AlongCurves().RemoveAll();
        g_placementCommand = 0;
    }
    return 0;
}

int16_t point_OnSurfaceCountHandler(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*index*/,
                                    int16_t /*live*/) {
    // Both start at 0, so a field without a number fails the test below.
    double rows = 0.0, columns = 0.0;
    ReadNumber(texts[0], &rows);
    ReadNumber(texts[1], &columns);
    // The two counts are taken together or not at all: 6 rows with 1 column beeps and keeps both
    // old values. Grids already placed are not remade; new counts apply from the next pick.
    if (rows >= 2.0 && columns >= 2.0) {
        point_SurfaceRows = rows;
        point_SurfaceColumns = columns;
    } else {
        win_Beep();
    }
    return 0;
}

// Attaches an existing point, so that coordinates typed afterwards move it through
// point_EditBarHandler. An entity without points is turned away because its first point is read
// here.
void point_BindEditBar(EntData* point) {
    if (point == nullptr || !point->HasPoints())
        return;
    point_ShowInEditBar(point->RefPts(0));
    EditBar_Setup(point_EditBarHandler, true);
    EditBar_SetActiveField(0);
    EditBar_SetEntity(point);
}

// ---- the style hook ----

bool PointToolServices::PointStyleDialog(int16_t* style) {
    return point_ChooseStyle(style);
}

// Returns 0 only when the Control key was down and the chooser ran, whether or not a style was
// accepted; in the other cases it returns 1 and changes nothing.
int16_t point_StyleKeyHook(int16_t state) {
    if (state != 0 || globals == nullptr || globals->KeyState(KEY_CONTROL_STATE) <= 0)
        return 1;
    // Cleared before the dialog opens, so the same key press does not bring the chooser up again
    // on the next call.
    globals->KeyState(KEY_CONTROL_STATE) = 0;
    // The dialog works on a copy, so leaving it without OK keeps the current default style.
    int16_t style = point_DefaultStyle;
    if (pointtool_Services().PointStyleDialog(&style))
        point_DefaultStyle = style;
    return 0;
}

// ---- clicks in the views ----

int16_t point_ClickLayerButtons(int16_t x, int16_t y) {
    // With the Control key down the function returns before its last line, so hot buttons are
    // skipped as well as layer buttons.
    if (ModelList == nullptr || (globals != nullptr && globals->KeyState(KEY_CONTROL_STATE) > 0))
        return 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() != ENT_POINT || !entity->HasPoints())
            continue;
        const FlagData& f = entity->Flags();
        if (f.shown == 0 ||
            (f.subType != POINT_NEXT_LAYER_BUTTON && f.subType != POINT_PREVIOUS_LAYER_BUTTON) ||
            f.deleteState != ENT_LIVE || f.hiddenState != 0)
            continue;
        if (CurrentLayerTable != nullptr && CurrentLayerTable->IsVisible(entity->GetLayer()) == 0)
            continue;
        int16_t px = 0, py = 0;
        input_ModelToPixel(entity->RefPts(0), &px, &py);
        // The click has to fall strictly within 30 pixels across and 10 pixels up or down of the
        // point. For a click at 100, 50 that means a point from 71 to 129 and from 41 to 59. The
        // first match in list order wins.
        if (!(x - 30 < px && px < x + 30 && y - 10 < py && py < y + 10))
            continue;
        if (CurrentLayerTable != nullptr) {
            if (f.subType == POINT_NEXT_LAYER_BUTTON)
                layer_SelectNext(*CurrentLayerTable, 1);
            else
                layer_SelectPrevious(*CurrentLayerTable, 1);
        }
        // Ends the running tool, and the click counts as handled even when there is no layer table
        // to step through.
        gLeaveTool = 1;
        // Waits for the mouse button to come up, so the same press is not taken as a click by
        // whatever runs next.
        while (input_StillDown() != 0) {
        }
        return 1;
    }
    // Hot buttons get their turn only when no layer button was hit.
    return point_ClickHotButtons(x, y);
}

int16_t point_ClickHotButtons(int16_t x, int16_t y) {
    if (ModelList == nullptr)
        return 0;
    PointToolServices& s = pointtool_Services();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() != ENT_HOTBUTTON || !entity->IsVisible())
            continue;
        // Where a hot button lies on the screen is decided by the services, unlike the fixed box
        // around a layer button.
        if (!s.HotButtonHit(*entity, x, y))
            continue;
        gLeaveTool = 1;
        while (input_StillDown() != 0) {
        }
        return 1;
    }
    return 0;
}

// ---- the palette ----

PopUpClass* point_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(POINT_PALETTE_ID, &palette) ? palette : nullptr;
}

bool point_BuildPalette() {
    struct Item {
        int16_t picture;
        uint32_t name;
        uint32_t tip;
        const char* key;
    };
    // The order has to follow the POINT_OPTION values, since point_RunPaletteTool uses the
    // selected item's index as the option.
    static const Item kItems[4] = {
        {147, 345, 346, "XYZ"},
        {148, 347, 348, "Along Curve"},
        {149, 349, 350, "On Surface"},
        {204, 351, 352, "HOT Button"},
    };
    auto* palette = new PopUpClass(2, 0, 3, 1, 100, 100);
    palette->SetButtonSize(1, 30, 24);
    // The line palette, whose fifth item is the Point tool, hangs under the
    // Tools palette's Line item once the line tools exist; until then the
    // point palette hangs there, so the Point tool is within reach.
    PopUpClass* tools = nullptr;
    if (popup_FindById(POPUP_ID_MAIN_TOOLS, &tools) && POINT_TOOLS_LINE_ITEM < tools->GetNumItems() &&
        tools->GetChildId(POINT_TOOLS_LINE_ITEM) == -1) {
        // The link is made from both sides: the palette learns its parent item, and the Tools
        // palette learns which flyout that item opens.
        palette->SetParent(POPUP_ID_MAIN_TOOLS, POINT_TOOLS_LINE_ITEM, POINT_PALETTE_ID);
        tools->SetFlyout(POINT_TOOLS_LINE_ITEM, POINT_PALETTE_ID);
    } else {
        palette->SetMenuId(POINT_PALETTE_ID);
    }
    for (const Item& item : kItems) {
        const std::string name = IString_Text(item.name);
        const std::string tip = IString_Text(item.tip);
        palette->AddCustomItem(PopupCustomItem{item.picture, name.c_str(), tip.c_str(), item.key});
    }
    palette->SetName(IString_Text(POINT_TEXT_PALETTE_NAME));
    // A palette that does not open is deleted here; one that opens is reached later by its id
    // through point_Palette.
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    return true;
}

bool point_PaletteUnderTools() {
    const PopUpClass* palette = point_Palette();
    return palette != nullptr && palette->GetParentId() == POPUP_ID_MAIN_TOOLS;
}

void point_RunPaletteTool() {
    PopUpClass* palette = point_Palette();
    if (palette == nullptr) {
        // Waiting for a click keeps the caller from running the tool over and over while there is
        // no palette.
        input_WaitForClick();
        return;
    }
    const int16_t item = palette->GetSelection();
    // A selection outside the four options leaves the last used one in place, and that one runs.
    if (item >= POINT_OPTION_SINGLE && item <= POINT_OPTION_HOT_BUTTON)
        point_LastSelect = static_cast<uint8_t>(item);
    point_PointTool();
    // The option buttons of the bar may have chosen another option: the
    // palette shows the one that ran last.
    if (point_LastSelect <= POINT_OPTION_HOT_BUTTON && point_LastSelect != item)
        palette->SetSelection(point_LastSelect);
}

void point_RegisterTools() {
    // The builder's result is dropped, so a palette that could not be built shows up later as a
    // null point_Palette.
    palette_SetBuilder(PALETTE_STEP_POINTS, PaletteBuilder{[] { point_BuildPalette(); }, {}});
}

void point_UnregisterTools() {
    // An empty builder takes the place of the registered one for this step.
    palette_SetBuilder(PALETTE_STEP_POINTS, PaletteBuilder{});
}
