// The "Sheet Tools" palette, tool 150 and the creation tools' shared steps (see
// auxview_palette.h).
#include "modeling/tools/auxview/auxview_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/message_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/auxview/auxview_auxiliary_tool.h"
#include "modeling/tools/auxview/auxview_detail_tool.h"
#include "modeling/tools/auxview/auxview_frame_edit.h"
#include "modeling/tools/auxview/auxview_input.h"
#include "modeling/tools/auxview/auxview_section_tool.h"
#include "modeling/tools/auxview/auxview_tools.h"
#include "modeling/tools/auxview/drawing_sheet.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/windows/wintablewin.h"

namespace {

// The Window menu's row names the palette.
constexpr uint32_t kPaletteName = 1823;
// These three ids fill both the text and the tooltip column of kItems, so their buttons show the
// same words in both places; the other rows have a tip id of their own.
constexpr uint32_t kDetailText = 6281;
constexpr uint32_t kSectionText = 6282;
constexpr uint32_t kAuxiliaryText = 6283;

// One palette button. Its index in kItems is also its AUXVIEW_ITEM_ number, which
// auxview_BuildPalette and auxview_RunItem both rely on.
struct Item {
    int16_t picture;
    uint32_t text;
    uint32_t tooltip;
    const char* key;
    // Greyed until the tool's subsystem lands.
    bool enabled;
};

// The rows must stay in the order of the AUXVIEW_ITEM_ constants: buttons are added by index, and
// auxview_RunItem checks the enabled flag of the row it is about to run. A row moved alone would
// put one tool's picture on another tool's button.
const Item kItems[AUXVIEW_ITEM_COUNT] = {
    {304, AUXVIEW_TEXT_MODEL_TO_SHEET, AUXVIEW_TEXT_MODEL_TO_SHEET_TIP, "Model To Sheet", true},
    {166, AUXVIEW_TEXT_DRAWING, AUXVIEW_TEXT_DRAWING_TIP, "Drawing", true},
    {165, kAuxiliaryText, kAuxiliaryText, "Auxiliary", true},
    {135, kSectionText, kSectionText, "Section", true},
    {171, kDetailText, kDetailText, "Detail", true},
    {172, AUXVIEW_TEXT_REGEN, AUXVIEW_TEXT_REGEN_TIP, "Regen Views", true},
};

// A column of skinned 30 x 24 buttons at (132, 100) whose choices end the running tool.
constexpr int16_t kWindowKind = POPUP_VERTICAL;
constexpr int kSkinSizeClass = 3;
constexpr int16_t kPaletteX = 132;
constexpr int16_t kPaletteY = 100;
// Tolerance applied to each coordinate separately in Differs, not to the distance between the
// points.
constexpr double kSamePoint = 1e-6;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// Id 0 sends an empty string without a text lookup; the tools pass it with kind 5 when they finish
// or give up.
void Status(int16_t kind, uint32_t id) {
    const std::string text = id != 0 ? Text(id) : std::string();
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

// The rubber band of the Drawing tool: the screen corner drawn last, none when x < 0.
struct RubberBand {
    int16_t x = -1, y = -1;
    int16_t startX = 0, startY = 0;
};
RubberBand g_band;

// Draws in overlay mode, so the same rectangle drawn a second time disappears; erasing therefore
// needs exactly the corners used for drawing. The corners are sorted because the pointer may lie
// on any side of the first one. Pen style and overlay are set back at the end so that later
// drawing is not affected.
void XorRectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    EntServices& s = ent_Services();
    if (!s.HasDrawWindow())
        return;
    s.ActivateDrawWindow();
    s.win2d_SetOverlay(true);
    s.win2d_SetColor(Color8(0, 0, 0));
    s.win2d_SetPenStyle(2, 1, 2);
    EntRect r;
    r.left = std::min(x0, x1);
    r.right = std::max(x0, x1);
    r.top = std::min(y0, y1);
    r.bottom = std::max(y0, y1);
    s.win2d_FrameRect(r);
    s.win2d_SetPenStyle(1, 1, 1);
    s.win2d_SetOverlay(false);
}

// Removes the band by drawing its stored corners once more. Setting x to -1 makes a second call do
// nothing; without it that call would bring the rectangle back.
void EraseBand() {
    if (g_band.x < 0)
        return;
    XorRectangle(g_band.startX, g_band.startY, g_band.x, g_band.y);
    g_band.x = -1;
}

bool Differs(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= kSamePoint || std::fabs(a.y - b.y) >= kSamePoint ||
           std::fabs(a.z - b.z) >= kSamePoint;
}

// The Drawing tool's feedback: after the first corner, the rectangle from it to the
// pointer, drawn again (XOR) as the pointer moves.
int16_t RectFeedback(InputEvent* record, Pt3D point, int16_t phase) {
    if (record == nullptr || record->NumPts <= 0 || record->Pts == nullptr || gWindowView == nullptr)
        return 1;
    // One stored point during the press phase means the first corner has just been given: an
    // active view is left before the new one is drawn, and the prompt moves on to the second
    // corner.
    if (record->NumPts == 1 && phase == INPUT_PHASE_PRESS) {
        if (globals != nullptr && globals->ActiveDrawingView != nullptr)
            auxview_Activate(nullptr);
        Status(1, AUXVIEW_TEXT_SECOND_CORNER);
    }
    // Erasing after a redraw would draw the old band instead of removing it, hence it is only
    // forgotten.
    if (phase == INPUT_PHASE_REDRAW)
        g_band.x = -1;  // the redraw took the old band away
    const Pt3D first = record->Pts[0];
    if (!Differs(first, point))
        return 1;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    gWindowView->PointToScreen(first, &x0, &y0);
    gWindowView->PointToScreen(point, &x1, &y1);
    // The old band has to go before g_band is overwritten below, since EraseBand reads its corners
    // from there.
    EraseBand();
    XorRectangle(x0, y0, x1, y1);
    g_band.startX = x0, g_band.startY = y0, g_band.x = x1, g_band.y = y1;
    return 1;
}

// Sections start from a model view only, auxiliary views from a model or another auxiliary view;
// any other purpose, detail included, accepts every view.
bool Qualifies(const AuxViewClass& view, int16_t purpose) {
    const uint8_t kind = view.Flags().subType;
    if (purpose == AUXVIEW_PICK_SECTION)
        return kind == AUXVIEW_MODEL;
    if (purpose == AUXVIEW_PICK_AUXILIARY)
        return kind == AUXVIEW_MODEL || kind == AUXVIEW_AUXILIARY;
    return true;
}

AuxViewClass* ActiveView() {
    return globals != nullptr ? auxview_Of(globals->ActiveDrawingView) : nullptr;
}

}  // namespace

// Looks the palette up by its id on each call and gives null when there is none, so callers need
// not keep a pointer that a closed window would leave dangling.
PopUpClass* auxview_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(AUXVIEW_PALETTE_ID, &palette) ? palette : nullptr;
}

void auxview_BuildPalette() {
    if (auxview_Palette() != nullptr)
        return;
    auto* palette = new PopUpClass(kWindowKind, POPUP_SKINNED, kSkinSizeClass, 1, kPaletteX, kPaletteY);
    palette->SetButtonSize(0, 30, 24);
    // This id is what auxview_Palette searches for; without it the check at the top could not find
    // the palette and a second one would be built.
    palette->SetMenuId(AUXVIEW_PALETTE_ID);
    for (int16_t i = 0; i < AUXVIEW_ITEM_COUNT; ++i) {
        const Item& item = kItems[i];
        const std::string text = Text(item.text);
        const std::string tip = Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.picture, text.c_str(), tip.c_str(), item.key});
        palette->EnableItem(i, item.enabled);
    }
    palette->SetName(Text(kPaletteName));
    palette->SetKey("AuxView");
    // The first tool that runs shows chosen (the one before it is greyed).
    if (palette->Open(AUXVIEW_ITEM_DRAWING) == 0) {
        // A palette that failed to open is still owned here. Once opened, it is left alive and
        // reached through auxview_Palette.
        delete palette;
        return;
    }
    win_SetWindowTitle(palette->GetWindowId(), Text(kPaletteName).c_str());
    if (globals != nullptr) {
        globals->SetPaletteId(AUXVIEW_PALETTE_SLOT, palette->GetWindowId());
        globals->ClearPaletteShown(AUXVIEW_PALETTE_SLOT);
    }
}

void auxview_RunItem(int16_t item) {
    // The range test comes first so that kItems is never indexed with -1, which auxview_ToolLoop
    // passes when there is no palette. Unusable items become -1 and wait for a click.
    const bool usable = item >= 0 && item < AUXVIEW_ITEM_COUNT && kItems[item].enabled;
    switch (usable ? item : -1) {
        case AUXVIEW_ITEM_MODEL_TO_SHEET:
            auxview_ModelToSheetTool();
            break;
        case AUXVIEW_ITEM_DRAWING:
            auxview_DrawingTool();
            break;
        case AUXVIEW_ITEM_REGEN:
            auxview_RegenViewsTool();
            break;
        case AUXVIEW_ITEM_DETAIL:
            auxview_DetailTool();
            break;
        case AUXVIEW_ITEM_AUXILIARY:
            auxview_AuxiliaryTool();
            break;
        case AUXVIEW_ITEM_SECTION:
            auxview_SectionTool();
            break;
        default:
            input_WaitForClick();
            break;
    }
}

// Runs the chosen item over and over until gLeaveTool is set, the palette is gone or a one-shot
// item has run. Each exit leaves through the end of the function, so InPaletteLoop is cleared
// again.
void auxview_ToolLoop() {
    if (globals != nullptr)
        globals->InPaletteLoop = 1;
    while (gLeaveTool == 0) {
        PopUpClass* palette = auxview_Palette();
        const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
        auxview_RunItem(item);
        // These two do their work once. Without the break the loop would start them again at once;
        // Regen Views with nothing stale would show its message box repeatedly.
        if (item == AUXVIEW_ITEM_MODEL_TO_SHEET || item == AUXVIEW_ITEM_REGEN) {
            tool_ResetToSelect();
            break;
        }
        // Escape ends the tool for good: the palette would otherwise start its item again,
        // and the dispatcher takes the Escape back to the selection tool.
        if (gLeaveTool != 0 && globals != nullptr && globals->EscapePressed() != 0)
            break;
        // Fetched again because the palette may have been closed while the tool ran.
        palette = auxview_Palette();
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
    if (globals != nullptr)
        globals->InPaletteLoop = 0;
}

// Makes one view after another from pairs of corners until the tool is left or fewer than two
// points come back. Returns the last view created with its frame shown, or null if there was none.
AuxViewClass* auxview_DrawingTool() {
    AuxViewClass* last = nullptr;
    while (gLeaveTool == 0) {
        auxview_Activate(nullptr);
        g_band = RubberBand();
        Status(1, AUXVIEW_TEXT_FIRST_CORNER);
        InputEvent record(2, 2);
        record.Feedback = RectFeedback;
        record.input_TrackPointsCount(INPUT_TRACK_MIN);
        // Takes away the last rectangle whether the second corner was given or the input was
        // cancelled.
        EraseBand();
        if (gLeaveTool != 0 || record.NumPts < 2 || record.Pts == nullptr)
            break;
        AuxViewClass* view = auxview_CreateDrawingView(record.Pts[0], record.Pts[1]);
        if (view != nullptr && view->Settings().showFrame != 0)
            last = view;
    }
    Status(5, 0);
    return last;
}

bool auxview_ModelToSheetTool() {
    return gLeaveTool == 0 && DrawingSheet_Command();
}

void auxview_RegenViewsTool() {
    const int stale = auxview_CountStale();
    const std::string caption = Text(AUXVIEW_TEXT_REGEN);
    if (stale == 0) {
        message_Port().MessageBox(1, Text(AUXVIEW_TEXT_NONE_STALE), caption);
        return;
    }
    char question[256];
    // The question starts with the count, so three stale views give "3 " followed by the text;
    // anything beyond 255 characters is cut off.
    std::snprintf(question, sizeof question, "%d %s", stale, Text(AUXVIEW_TEXT_STALE_QUESTION).c_str());
    // A box that is not shown (the program runs quietly) answers no.
    if (message_Port().MessageBox(2, question, caption) == 0)
        return;
    Status(1, AUXVIEW_TEXT_REGENERATING);
    auxview_RegenerateStale();
    Status(5, 0);
}

// Has a side effect: for a null or deleted view it also clears the global active view, so later
// calls do not meet the dead pointer again.
bool auxview_IsLive(AuxViewClass* view) {
    if (view != nullptr && view->Flags().deleteState == 0)
        return true;
    if (globals != nullptr)
        globals->ActiveDrawingView = nullptr;
    return false;
}

// Returns the active view at once if it suits the purpose, otherwise lets the user click until a
// suitable view becomes active. Null when the tool is left or the input ends.
AuxViewClass* auxview_PickView(const char* prompt, int16_t purpose) {
    AuxViewClass* active = ActiveView();
    if (active != nullptr && auxview_IsLive(active)) {
        if (purpose == AUXVIEW_PICK_DETAIL)
            return active;
        if (purpose == AUXVIEW_PICK_SECTION || purpose == AUXVIEW_PICK_AUXILIARY) {
            // Stricter than Qualifies: an active auxiliary view is not taken silently for a new
            // auxiliary view but deactivated, and the user has to click it.
            if (active->Flags().subType == AUXVIEW_MODEL)
                return active;
            auxview_Activate(nullptr);
        }
    }
    AuxViewInputPort& input = auxview_Input();
    status_Port().ui_ShowStatus(4, 0, prompt != nullptr ? prompt : "");
    input.WaitButtonUp();
    int16_t x = 0, y = 0, button = 0;
    while (gLeaveTool == 0 && input.NextHover(&x, &y, &button)) {
        if (button != 1)
            continue;
        // The click handler reports nothing here; its result is read back through the global
        // active view.
        auxview_HandleClick(x, y, input.CurrentWindow(), 1);
        input.WaitButtonUp();
        AuxViewClass* picked = ActiveView();
        if (picked != nullptr && auxview_IsLive(picked) && Qualifies(*picked, purpose)) {
            status_Port().ui_ShowStatus(5, 0, "");
            return picked;
        }
        message_Port().MessageBox(1, Text(AUXVIEW_TEXT_WRONG_VIEW), Text(AUXVIEW_TEXT_VIEWS_CAPTION));
    }
    status_Port().ui_ShowStatus(5, 0, "");
    return nullptr;
}

void auxview_ConstrainPoint(const Pt3D& d, int16_t startX, int16_t startY, int16_t pointerX, int16_t pointerY,
                            int16_t* x, int16_t* y) {
    // An all-zero direction means free movement, so the point stays as it came.
    if (x == nullptr || y == nullptr || (d.x == 0.0 && d.y == 0.0 && d.z == 0.0))
        return;
    if (d.x == 1.0) {
        *x = pointerX;
        return;
    }
    if (d.y == 1.0) {
        *y = pointerY;
        return;
    }
    // The screen line through the start along (d.x, -d.y): y grows downward there.
    const double ux = d.x, uy = -d.y;
    // This is the squared length, and dividing by it makes t independent of how long d is. With d
    // = (0.5, 0.5, 0), start (100, 100) and point (140, 100), length is 0.5 and t is 20 / 0.5 =
    // 40, which gives (120, 80).
    const double length = ux * ux + uy * uy;
    // Reached when d has only a z part, which has no direction on the screen; the point is left
    // unchanged.
    if (length <= 0.0)
        return;
    // Both coordinates are read here before either is overwritten below.
    const double t = ((*x - startX) * ux + (*y - startY) * uy) / length;
    *x = static_cast<int16_t>(startX + t * ux);
    *y = static_cast<int16_t>(startY + t * uy);
}

// Lets the frame follow the pointer until a button is pressed. A listed view is redrawn with the
// window at each step; an unlisted one is shown only as an XOR frame until the end. Returns true
// only if the pointer moved the frame, not for the initial centring.
bool auxview_PlaceView(AuxViewClass& view, const Pt3D& direction, bool listed) {
    AuxViewInputPort& input = auxview_Input();
    input.WaitButtonUp();
    Status(1, AUXVIEW_TEXT_PLACE_VIEW);
    int16_t startX = 0, startY = 0;
    if (gWindowView == nullptr || !input.PointerPosition(&startX, &startY)) {
        Status(5, 0);
        return false;
    }
    // The frame's centre comes to the pointer first, on the constraint's line.
    AuxScreenRect r;
    if (!auxview_FrameScreenRect(view, *gWindowView, &r)) {
        Status(5, 0);
        return false;
    }
    int16_t cx = static_cast<int16_t>((r.left + r.right) / 2),
            cy = static_cast<int16_t>((r.top + r.bottom) / 2);
    auxview_ConstrainPoint(direction, startX, startY, startX, startY, &cx, &cy);
    // Moves by the difference between the two points. With a free direction, a centre at (200,
    // 150) and the pointer at (260, 150) shift the frame 60 pixels to the right.
    auxview_MoveFrame(view, cx, cy, startX, startY, 13);
    if (listed) {
        view.ComputeExtents(17);
        input.RedrawWindow();
    }
    int16_t previousX = startX, previousY = startY;
    bool moved = false;
    int16_t x = 0, y = 0, button = 0;
    while (gLeaveTool == 0 && input.NextHover(&x, &y, &button)) {
        if (button != 0)
            break;
        if (x == previousX && y == previousY)
            continue;
        int16_t px = x, py = y;
        auxview_ConstrainPoint(direction, startX, startY, previousX, previousY, &px, &py);
        // Wipes the frame drawn in the previous step, which must happen before the view moves. On
        // the first step nothing has been drawn yet, and drawing would leave a stray frame behind.
        if (moved && !listed)
            view.DrawFrame(2, false);
        auxview_MoveFrame(view, previousX, previousY, px, py, 13);
        view.SyncCamera();
        if (listed) {
            view.ComputeExtents(17);
            input.RedrawWindow();
        } else {
            view.DrawFrame(2, false);
        }
        // The constrained point is kept, not the raw pointer, so the next step measures from where
        // the frame really is.
        previousX = px, previousY = py;
        moved = true;
    }
    if (moved && listed) {
        const int16_t mode = view.Settings().drawMode;
        if (mode >= 17 && mode <= 19)
            view.Update();
        view.ComputeExtents(17);
        input.RedrawWindow();
    } else if (moved) {
        // The XOR frame goes; the view shows where it was left (its picture moves with
        // its points, only a rendered one is made again).
        view.DrawFrame(2, false);
        const int16_t mode = view.Settings().drawMode;
        if (mode >= 17 && mode <= 19)
            view.Update();
        view.ComputeExtents(17);
        input.RedrawWindow();
    }
    // Waits for the release so that the placing click is not still held when the caller goes on.
    input.WaitButtonUp();
    Status(5, 0);
    return moved;
}

// Hooks the module in at two places: the builder that creates the palette and the tool entry that
// runs auxview_ToolLoop for any subtool.
void auxview_RegisterPalette() {
    palette_SetBuilder(PALETTE_STEP_DRAWING_VIEWS, PaletteBuilder{[] { auxview_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_DRAWING_VIEWS, TOOL_ANY_SUBTOOL, [](int16_t) { auxview_ToolLoop(); });
}

// Replaces both hooks with empty ones, in the reverse order of registration.
void auxview_UnregisterPalette() {
    tool_SetEntry(TOOL_DRAWING_VIEWS, TOOL_ANY_SUBTOOL, {});
    palette_SetBuilder(PALETTE_STEP_DRAWING_VIEWS, PaletteBuilder{});
}
