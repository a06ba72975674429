// The Select tool's loop, the reading and classification of its input, the
// click and box selection and its hooks (see select_tool.h).
#include "modeling/tools/select/select_tool.h"

#include <algorithm>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/palettes/popup.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/select/select_drag.h"
#include "modeling/tools/select/select_palette.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_track.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"

namespace {

SelectToolState g_state;

// The cursor state's selection mode: it snaps only to what is selected or
// point-marked.
constexpr uint8_t kSnapSelectedOnly = 2;
// The subtype of a text that is edited in place.
constexpr uint8_t kInPlaceTextSubtype = 4;
// A rubber band smaller than this both ways is a click.
constexpr int16_t kClickPixels = 4;
// The type of the face pick's filter.
constexpr int32_t kFaceType = ENT_MESH;

int16_t CurrentWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

void ShowStatus(int16_t kind, const std::string& text) {
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

void SetCursor(int16_t id) {
    input_SetCursorMode(INPUT_CURSOR_APPLY, id, CurrentWindow());
}

bool LastWasButtonDown() {
    const UINT message = win_EventState().LastMessage.message;
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsArrow(uint8_t key) {
    return key == INPUT_KEY_LEFT || key == INPUT_KEY_RIGHT || key == INPUT_KEY_UP || key == INPUT_KEY_DOWN;
}

bool Selected(const EntData* entity) {
    return entity != nullptr && entity->Flags().IsSelected() != 0;
}

// The only selected entity when exactly one is selected; else null.
EntData* SingleSelected() {
    if (gSelect == nullptr || gSelect->Count() != 1)
        return nullptr;
    EntData* entity = gSelect->Record(0).entity;
    return Selected(entity) ? entity : nullptr;
}

// A double click in the drawing window, noted by the window's event hook
// while the press is handled and acted on by the tool's loop: the screen
// point of the second press, or none.
struct PendingDoubleClick {
    bool pending = false;
    POINT point{0, 0};
};
PendingDoubleClick g_doubleClick;

// The drawing window's event hook: the window calls it for the second press
// of a double click (Enter also reaches it, which is no press).
int16_t OnWindowEvent(int32_t) {
    const MSG& last = win_EventState().LastMessage;
    if (last.message == WM_LBUTTONDOWN) {
        g_doubleClick.pending = true;
        g_doubleClick.point = last.pt;
    }
    return 0;
}

// A pending double click on a text opens that text for editing where it
// stands. The editing puts its own prompt on the status line; once it is
// over, the tool's prompt is shown again.
void EditOnDoubleClick(bool faces) {
    if (!g_doubleClick.pending)
        return;
    g_doubleClick.pending = false;
    POINT p = g_doubleClick.point;
    if (!ScreenToClient(win_TableWindow(CurrentWindow()), &p))
        return;
    if (selecttool_Services().EditTextAt(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y))) {
        SetCursor(SELECT_CURSOR_TOOL);
        ShowStatus(1, IString_Text(faces ? SELECT_TEXT_FACE_PROMPT : SELECT_TEXT_PROMPT));
    }
}

// The palette's Select item chosen again while the tool runs: everything the
// request in force lets a pick take is selected, and the flag goes. The
// palette's own press handling has already taken the release; polling the
// mouse here would take the next queued message with it (a menu command
// that follows the click at once).
bool SelectAllWhenChosenAgain() {
    PopUpClass* palette = select_Palette();
    if (palette == nullptr || palette->GetSelection() != SELECT_ITEM_SELECT ||
        palette->GetSelectionValue() == 0)
        return false;
    palette->SelectItem(SELECT_ITEM_SELECT, 0);
    if (gSelect != nullptr)
        gSelect->SelectAll(1, 0);
    if (gLeaveTool == SEL_LEAVE_SELECT_ALL)
        gLeaveTool = 0;
    return true;
}

void RunTool(bool faces) {
    AppSettings* settings = globals;
    g_state = SelectToolState{};
    SelectToolServices& services = selecttool_Services();
    AppSettings::KeyHook savedShift = nullptr;
    AppSettings::KeyHook savedControl = nullptr;
    AppSettings::KeyEventHook savedWindowEvent = nullptr;
    g_doubleClick = PendingDoubleClick{};
    if (settings != nullptr) {
        savedShift = settings->GetShiftKeyHook();
        savedControl = settings->GetControlKeyHook();
        savedWindowEvent = settings->GetKeyEventHook();
        settings->SetKeyEventHook(&OnWindowEvent);
        settings->SetShiftKeyHook(&entlist_OnShiftKey);
    }
    // The request in force is the selection's own while the tool runs: Select
    // All and the picks filter with it, whatever the last tool left there.
    if (gSelect != nullptr)
        Selection::SetCurrentRequest(gSelect->SelectionMask);
    services.UpdateEditStates(1);
    services.PassToMembers(true, 1);
    ShowStatus(1, IString_Text(faces ? SELECT_TEXT_FACE_PROMPT : SELECT_TEXT_PROMPT));
    EditBar_SetMode(0);
    if (faces && gSelect != nullptr)
        gSelect->DeselectAll(true);

    while (gLeaveTool == 0) {
        // A point input run by a drag or a handle resets the window's hook.
        if (settings != nullptr)
            settings->SetKeyEventHook(&OnWindowEvent);
        const SelectEvent event = entlist_ReadSelectEvent();
        if (gLeaveTool != 0)
            break;
        if (g_doubleClick.pending) {
            EditOnDoubleClick(faces);
            continue;
        }
        switch (event.code) {
            case SELECT_EVENT_KEY:
                if (IsArrow(event.key))
                    entlist_Nudge(event.key);
                else
                    entlist_OnKey(event.key);
                break;
            case SELECT_EVENT_BOX:
                entlist_BoxSelect(event.h, event.v, faces);
                break;
            case SELECT_EVENT_DRAG:
                entlist_DragSelection(event.point);
                break;
            case SELECT_EVENT_MARKER:
                entlist_DragSolidHandle();
                break;
            default:
                break;
        }
    }

    EditBar_SetMode(1);
    services.PassToMembers(true, 0);
    input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, -1);
    if (settings != nullptr) {
        settings->SetShiftKeyHook(savedShift);
        settings->SetControlKeyHook(savedControl);
        settings->SetKeyEventHook(savedWindowEvent);
    }
    EditBar_Setup(nullptr, true);
}

}  // namespace

SelectToolState& entlist_SelectState() {
    return g_state;
}

void entlist_SelectTool() {
    RunTool(false);
}

void entlist_SelectFaceTool() {
    RunTool(true);
}

SelectEvent entlist_ReadSelectEvent() {
    SelectEvent event;
    if (globals != nullptr)
        globals->SetControlKeyHook(&entlist_OnControlKey);
    const uint8_t savedFilter = gSCData != nullptr ? gSCData->classFilter : 0;
    if (gSCData != nullptr)
        gSCData->classFilter = kSnapSelectedOnly;
    int16_t button = 0, window = -1;
    uint8_t key = SELECT_KEY_NONE;
    input_GetEvent(&event.h, &event.v, &key, &button, INPUT_WAIT_PASS, &window);
    const bool pressed = button != 0 && LastWasButtonDown();

    bool buttonDown = button != 0;
    if (gSCData != nullptr) {
        // The entity under the pointer is read while the selection mode holds.
        if (window == CurrentWindow() && window >= 0 && g_state.shiftDown == 0)
            event.entity = entlist_ClickPick(event.h, event.v, &buttonDown);
        gSCData->classFilter = savedFilter;
        if (gLeaveTool != 0)
            gSCData->Reset(1);
    } else if (window == CurrentWindow() && window >= 0 && g_state.shiftDown == 0) {
        event.entity = entlist_ClickPick(event.h, event.v, &buttonDown);
    }
    event.point = input_Services().CursorPoint();

    if (SelectAllWhenChosenAgain()) {
        event.code = SELECT_EVENT_SELECT_ALL;
        return event;
    }
    if (gLeaveTool != 0 || window < 0 || window != CurrentWindow())
        return event;
    if (g_state.shiftDown != 0)
        SetCursor(SELECT_CURSOR_TOOL);
    event.key = key;
    if (globals != nullptr && globals->KeyState(KEY_CONTROL_STATE) != 0)
        entlist_OnControlKey(0);
    if (key != SELECT_KEY_NONE) {
        event.code = SELECT_EVENT_KEY;
        return event;
    }
    if (buttonDown && pressed) {
        if (selecttool_Services().PressOnMarker(event.h, event.v))
            event.code = SELECT_EVENT_MARKER;
        else if (event.entity != nullptr && g_state.shiftDown == 0)
            event.code = SELECT_EVENT_DRAG;
        else
            event.code = SELECT_EVENT_BOX;
        return event;
    }
    event.code = SELECT_EVENT_OTHER;
    return event;
}

EntData* entlist_ClickPick(int16_t x, int16_t y, bool* buttonDown) {
    EntData* candidate = gSCData != nullptr ? gSCData->GetSnapEntity() : nullptr;
    // The selection mode snaps only to the selection; an entity under the
    // pointer that is neither selected nor marked is no candidate.
    if (candidate != nullptr && !Selected(candidate) && candidate->PointMarks().empty())
        candidate = nullptr;
    if (candidate == nullptr)
        candidate = entlist_PickScreenBox(x, y);
    if (candidate != nullptr) {
        SetCursor(SELECT_CURSOR_TOOL);
        return candidate;
    }
    SelectToolServices& services = selecttool_Services();
    if (services.NearViewMarker(x, y))
        return nullptr;
    if (services.DrawingViewPress(x, y, CurrentWindow(), buttonDown != nullptr && *buttonDown) &&
        buttonDown != nullptr)
        *buttonDown = false;
    SetCursor(SELECT_CURSOR_TOOL);
    return nullptr;
}

bool entlist_InScreenBox(EntData* entity, int16_t x, int16_t y) {
    if (entity == nullptr || !EntData::EnsureExtents(entity))
        return false;
    const ExtentsCache& box = *entity->Extents();
    return x > box.left && x < box.right && y > box.top && y < box.bottom;
}

EntData* entlist_PickScreenBox(int16_t x, int16_t y) {
    SelectToolServices& services = selecttool_Services();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || !entity->IsVisible() ||
            !Selected(entity))
            continue;
        switch (entity->Type()) {
            case ENT_SYMBOL:
            case ENT_TEXT:
                if (entlist_InScreenBox(entity, x, y))
                    return entity;
                break;
            case ENT_PICT:
                if (services.PictureHit(*entity, x, y))
                    return entity;
                break;
            case ENT_DIMENSION:
                if (services.DimensionHit(*entity, x, y))
                    return entity;
                break;
            default:
                break;
        }
    }
    return nullptr;
}

void entlist_BoxSelect(int16_t h, int16_t v, bool faces) {
    if (gSelect == nullptr || win_IsKeyDown(VK_SPACE) != 0)
        return;
    gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    int16_t h2 = h, v2 = v;
    win2d_TrackRubberBand(h, v, &h2, &v2);
    win2d_SetPenStyle(1, 1, 1);
    int16_t left = std::min(h, h2), right = std::max(h, h2);
    int16_t top = std::min(v, v2), bottom = std::max(v, v2);
    const bool isClick = right - left < kClickPixels && bottom - top < kClickPixels;
    if (isClick) {
        const int16_t aperture = std::max<int16_t>(input_Services().PickAperture(), 1);
        left = static_cast<int16_t>(h - aperture / 2);
        top = static_cast<int16_t>(v - aperture / 2);
        right = static_cast<int16_t>(left + aperture);
        bottom = static_cast<int16_t>(top + aperture);
    }
    PickRequest request = gSelect->SelectionMask;
    request.selectionValue = 1;
    if (faces) {
        request.subElements = PICK_SUB_FACES;
        SelectFilter::Set(request, kFaceType, SELFILTER_ONLY);
    }
    if (g_state.shiftDown == 0 && !(globals != nullptr && globals->KeyState(KEY_SHIFT_STATE) > 0))
        gSelect->DeselectAll(true);
    if (gLeaveTool == 0)
        pick_PickInRect(*gSelect, request, left, top, right, bottom, isClick, 1, false, "");
    entlist_AfterSelect();
    selecttool_Services().UpdateEditStates(1);
    selecttool_Services().PassToMembers(true, 1);
    gSelect->BeginEndUpdate(SEL_UPDATE_END);
}

int16_t entlist_OnShiftKey(int16_t) {
    const int32_t value = globals != nullptr ? globals->KeyState(KEY_SHIFT_STATE) : 0;
    if (value == -1) {
        if (gSCData != nullptr)
            gSCData->SetOption(0, 1);
        ShowStatus(5, "");
        g_state.shiftDown = 0;
        return 0;
    }
    if (value != g_state.shiftDown) {
        if (gSCData != nullptr)
            gSCData->SetOption(0, 0);
        ShowStatus(4, IString_Text(SELECT_TEXT_SHIFT));
        g_state.shiftDown = value;
        return 2;
    }
    return 0;
}

int16_t entlist_OnControlKey(int16_t used) {
    const int32_t value = globals != nullptr ? globals->KeyState(KEY_CONTROL_STATE) : 0;
    if (value == -1) {
        g_state.copyDown = 0;
        g_state.lastControl = -1;
        ShowStatus(5, "");
        // Control used with a key (Ctrl+O, say) is taken: held on, it does not
        // bring the copying note back over the command's own steps.
        return used != 0 ? 1 : 0;
    }
    if (value != 0 && value != g_state.lastControl) {
        g_state.lastControl = value;
        g_state.copyDown = 1;
        ShowStatus(4, IString_Text(SELECT_TEXT_CONTROL));
        return 2;
    }
    if (value == 0 && g_state.copyDown != 0) {
        // Control let go: the copying drag's note gives way to the prompt.
        g_state.copyDown = 0;
        ShowStatus(5, "");
    }
    return 0;
}

int16_t entlist_OnKey(int32_t) {
    EntData* text = SingleSelected();
    if (text == nullptr || text->Type() != ENT_TEXT || text->IsSubType() != kInPlaceTextSubtype)
        return 0;
    SetCursor(SELECT_CURSOR_TEXT);
    if (!selecttool_Services().EditTextInPlace(*text))
        return 0;
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
    return 1;
}

void entlist_AfterSelect() {
    EntData* single = SingleSelected();
    // The selection's own answer may have put the lone entity on the bar
    // already; setting the bar up empty would take it off again.
    if (single != nullptr && EditBar_GetEntity(false) == single)
        return;
    EditBar_Setup(nullptr, true);
    if (single != nullptr)
        selecttool_Services().AttachToBar(*single);
}

void entlist_DragSolidHandle() {
    if (gSelect == nullptr || gSelect->Count() < 1)
        return;
    EntData* first = gSelect->Record(0).entity;
    if (first != nullptr && first->Type() == ENT_SOLID)
        selecttool_Services().DragSolidHandle(*first);
}

int16_t entlist_CheckDriven(EntData* entity, bool warn) {
    if (entity == nullptr || selecttool_Services().ViewDependent(*entity))
        return 0;
    if (entity->Category() != 1 && entity->Category() != ENT_POLY)
        return 0;
    EntData* parent = nullptr;
    if (!link_FindParent(entity->LinkHead(), 255, 1, &parent) || parent == nullptr ||
        parent->Flags().DeleteState() != ENT_LIVE)
        return 0;
    if (warn) {
        const std::string text =
            IString_Text(SELECT_TEXT_DRIVEN) + "\n" + IString_Text(SELECT_TEXT_DRIVEN_HINT);
        msgbox_Show(1, text.c_str(), IString_Text(SELECT_TEXT_DRIVEN_TITLE).c_str());
    }
    return 1;
}
