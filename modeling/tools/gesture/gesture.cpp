// Mouse gestures: recording a stroke through the event getter, its code and
// its actions (see gesture.h).
#include "modeling/tools/gesture/gesture.h"

#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_text.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/windows/winevents.h"

namespace {

GestureServices g_defaultServices;
GestureServices* g_services = nullptr;

// The input-state word that ends recording on a primary press and arms the zoom keys.
constexpr AppKeyState kFurtherInputWord = static_cast<AppKeyState>(10);
// The key codes of the zoom keys.
constexpr int32_t kZoomKeys[] = {6, 27, 29};
// The hint of a tracked point that is no point input.
constexpr uint8_t kNoHint = 126;
constexpr double kFitFactor = 0.85;

bool ControlShiftHeld() {
    if (globals == nullptr)
        return false;
    const int32_t word = globals->KeyState(KEY_CONTROL_SHIFT_STATE);
    return word != 0 && word != -1;
}

uint32_t Zone(const kelPoint& p, int32_t l, int32_t t, int32_t r, int32_t b) {
    return (p.x < l ? 0x1u : 0u) | (p.y < t ? 0x10u : 0u) | (p.x > r ? 0x100u : 0u) |
           (p.y > b ? 0x1000u : 0u);
}

}  // namespace

GestureServices& gesture_Services() {
    return g_services != nullptr ? *g_services : g_defaultServices;
}

void gesture_SetServices(GestureServices* services) {
    g_services = services;
}

uint32_t GESTURE_StrokeCode(int count, const kelPoint* points) {
    const kelPoint origin{0, 0};
    const kelPoint& p0 = count > 0 && points != nullptr ? points[0] : origin;
    int32_t l = p0.x, t = p0.y, r = p0.x, b = p0.y;
    for (int i = 1; i < count; ++i) {
        l = std::min<int32_t>(l, points[i].x);
        r = std::max<int32_t>(r, points[i].x);
        t = std::min<int32_t>(t, points[i].y);
        b = std::max<int32_t>(b, points[i].y);
    }
    // The core box: a stroke that is not flat loses a third of its extent on
    // each side in that direction.
    const int32_t w = r - l;
    const int32_t h = b - t;
    if (w < 3 * h && h > 12) {
        t += h / 3;
        b -= h / 3;
    }
    if (h < 3 * w && w > 12) {
        l += w / 3;
        r -= w / 3;
    }
    const int column = (p0.x >= l ? 1 : 0) + (p0.x > r ? 1 : 0);
    const int row = (p0.y >= t ? 1 : 0) + (p0.y > b ? 1 : 0);
    uint32_t code = static_cast<uint32_t>(1 + column + 3 * row) << 16;
    // Each nibble counts the crossings of its edge (a count of 16 carries on).
    for (int i = 1; i < count; ++i)
        code += Zone(points[i - 1], l, t, r, b) ^ Zone(points[i], l, t, r, b);
    return code;
}

void GESTURE_DrawDot(kelPoint point) {
    win2d_FillRect(3, static_cast<int16_t>(point.x - 1), static_cast<int16_t>(point.y - 1),
                   static_cast<int16_t>(point.x + 2), static_cast<int16_t>(point.y + 2), 0);
}

void GESTURE_XorFrame(const kelRect& rect) {
    win2d_SetPenStyle(2, 1, 1);
    win2d_FrameRect(rect.left, rect.top, rect.right, rect.bottom);
    win2d_SetPenStyle(1, 1, 1);
}

void GESTURE_ExtendBox(kelPoint point, kelRect* rect) {
    rect->left = std::min(rect->left, point.x);
    rect->top = std::min(rect->top, point.y);
    rect->right = std::max(rect->right, point.x);
    rect->bottom = std::max(rect->bottom, point.y);
}

void GESTURE_TrackPoint(int16_t* x, int16_t* y, int16_t button) {
    InputServices& s = input_Services();
    const int16_t option = s.SnapOption();
    s.SetSnapOption(1);
    s.Track(*x, *y, button, kNoHint);
    if (gCurView != nullptr)
        gCurView->PointToScreen(s.CursorPoint(), x, y);
    s.SetSnapOption(option);
}

int16_t GESTURE_ZoomKeys() {
    if (globals == nullptr || globals->KeyState(kFurtherInputWord) == 0)
        return 0;
    const int32_t key = globals->KeyState(KEY_LAST_CHAR);
    if (std::find(std::begin(kZoomKeys), std::end(kZoomKeys), key) == std::end(kZoomKeys))
        return 0;
    if (globals->ActiveDrawingView != nullptr) {
        gesture_Services().FitDrawingView(globals->ActiveDrawingView, kFitFactor);
        if (gCurView != nullptr)
            view_Host().Redraw(*gCurView, globals->DrawMode);
    }
    return 0;
}

bool GESTURE_Record(kelPoint* first, kelPoint* last, uint32_t* code) {
    if (globals == nullptr)
        return false;
    AppSettings& g = *globals;
    // The key hooks rest while the stroke is taken: the Control+Shift hook is
    // the one running now.
    const AppSettings::KeyHook shiftHook = g.GetShiftKeyHook();
    const AppSettings::KeyHook controlHook = g.GetControlKeyHook();
    const AppSettings::KeyHook controlShiftHook = g.GetControlShiftKeyHook();
    g.SetShiftKeyHook(nullptr);
    g.SetControlKeyHook(nullptr);
    g.SetControlShiftKeyHook(nullptr);
    const int16_t cursor = g.CursorId;
    input_SetCursorMode(INPUT_CURSOR_APPLY, GESTURE_CURSOR, -1);
    gesture_Services().ForgetLastPoint();

    bool answer = false;
    std::vector<kelPoint> points;
    while (!answer && ControlShiftHeld() && gLeaveTool == 0) {
        int16_t h = 0, v = 0, button = 0, window = -1;
        uint8_t key = WIN_KEY_NONE;
        win_GetNextEvent(&h, &v, &key, &button, &window, WIN_IDLE);
        if (button == 3 || (button == 1 && g.KeyState(kFurtherInputWord) != 0)) {
            answer = true;
            break;
        }
        GESTURE_ZoomKeys();
        GESTURE_TrackPoint(&h, &v, button);
        input_Services().ShowCursorPosition(10, h, v);
        if (button != 1 || window != g.CurDrawWindow || gLeaveTool != 0)
            continue;

        // The stroke: every new point while the button stays down, up to the limit.
        Win2dDC* port = win2d_GetCurrentDC();
        win2d_SetPort(g.CurDrawWindow);
        const kelPoint press{h, v};
        kelRect box(h, v, h, v);
        kelPoint previous = press;
        bool firstPoint = true;
        points.clear();
        int16_t held = button;
        while (held == 1 && static_cast<int>(points.size()) < GESTURE_MAX_POINTS && gLeaveTool == 0) {
            win_GetNextEvent(&h, &v, &key, &held, &window, WIN_WAIT);
            if (window != g.CurDrawWindow || held != 1)
                continue;
            const kelPoint p{h, v};
            if (firstPoint || p.x != previous.x || p.y != previous.y) {
                points.push_back(p);
                GESTURE_DrawDot(p);
                if (!firstPoint)
                    GESTURE_XorFrame(box);
                GESTURE_ExtendBox(p, &box);
                GESTURE_XorFrame(box);
                firstPoint = false;
            }
            previous = p;
        }
        if (!points.empty()) {
            GESTURE_XorFrame(box);
            for (const kelPoint& p : points)
                GESTURE_DrawDot(p);
        }
        win2d_SetCurrentDC(port);
        *code = GESTURE_StrokeCode(static_cast<int>(points.size()), points.data());
        // A press released before any movement: the dot at the press point.
        *first = points.empty() ? press : points.front();
        *last = points.empty() ? press : points.back();
        answer = true;
    }

    g.SetShiftKeyHook(shiftHook);
    g.SetControlKeyHook(controlHook);
    input_SetCursorMode(INPUT_CURSOR_APPLY, cursor, g.CurDrawWindow);
    g.SetControlShiftKeyHook(controlShiftHook);
    input_Services().ResetTracking(1);
    return answer;
}

void GESTURE_Execute(kelPoint first, kelPoint last, uint32_t code) {
    InputServices& input = input_Services();
    switch (code) {
        case GESTURE_ZOOM_IN:
        case GESTURE_ZOOM_OUT:
            if (gCurView != nullptr)
                gCurView->ZoomWindow(code == GESTURE_ZOOM_IN ? 3 : 5, first.x, first.y, last.x, last.y);
            input.ResetTracking(2);
            break;
        case GESTURE_PREVIOUS_1:
        case GESTURE_PREVIOUS_2:
            if (gCurView != nullptr)
                gCurView->PreviousView(1);
            input.ResetTracking(2);
            break;
        case GESTURE_X_LINE_1:
        case GESTURE_X_LINE_2:
            gesture_Services().AxisLine(1, first, last);
            break;
        case GESTURE_Y_LINE_1:
        case GESTURE_Y_LINE_2:
            gesture_Services().AxisLine(2, first, last);
            break;
        case GESTURE_DOT:
            GESTURE_TogglePoints(first.x, first.y);
            input.ResetTracking(1);
            break;
        default:
            break;
    }
}

bool GESTURE_RecordAndExecute() {
    kelPoint first{0, 0};
    kelPoint last{0, 0};
    uint32_t code = 0;
    if (!GESTURE_Record(&first, &last, &code))
        return false;
    GESTURE_Execute(first, last, code);
    return true;
}

EntData* GESTURE_FindEdgeOwner(EntData* entity) {
    const auto* curve = dynamic_cast<const CurveClass*>(entity);
    if (curve == nullptr || entity->Category() != 1 || curve->EdgeId() == 0)
        return entity;
    GestureServices& services = gesture_Services();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* owner = e->GetEntity();
        if (owner == nullptr || !owner->IsVisible() ||
            (owner->Type() != ENT_SOLID && owner->Type() != ENT_ASURF))
            continue;
        if (services.HoldsEdgeCurve(owner, curve->EdgeId()))
            return owner;
    }
    return entity;
}

int16_t GESTURE_TogglePoints(int16_t x, int16_t y) {
    GESTURE_TrackPoint(&x, &y, 0);
    InputServices& input = input_Services();
    EntData* entity = input.SnapEntity();
    if (entity == nullptr)
        return 0;
    entity = GESTURE_FindEdgeOwner(entity);
    entity->DrawAs(0);
    UndoList* history = undo_GetCurrent();
    if (history != nullptr) {
        history->InitList(view_Text(GESTURE_STR_DEFINING_POINTS).c_str(), 1);
        const bool shown = (entity->Flags().displayOptions & 0x01) != 0;
        undo_SaveFlag(entity, shown ? UNDO_FLAG_DEFPTS_OFF : UNDO_FLAG_DEFPTS_ON);
        history->CloseList();
    }
    entity->DrawAs(1);
    entity->ComputeExtents(17);
    return input.SnapKind();
}
