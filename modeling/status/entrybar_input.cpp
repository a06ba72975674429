// Clicks, typed entries, the typing focus and tooltips of the data-entry bar
// (see entrybar.h).
//
// A typed entry is drawn in place in the field and reads its keys through the
// central event getter: digits and the other characters type, Backspace or
// Delete take the last one back, Return (or a press anywhere) confirms, Esc
// cancels. Keys typed while the pointer is over a drawing window reach it as
// they reach a tool, so a journal replays an entry like any other input.
#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/entrybar_option.h"
#include "modeling/palettes/popup_tip.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winconst.h"

namespace {

constexpr int kWindowTextCode = 3;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kBackspace = 8;
// The value the leave-current-tool flag takes when a field ends the tool's wait.
constexpr uint8_t kFieldEndsWait = 2;
// The most characters a choice field's item text is read with.
constexpr std::size_t kChoiceText = 255;
// The x at which the last tooltip was shown.
int16_t gTipX = -1000;

// Where an entry is shown: the area it erases before each drawing (with the
// window's background, or with palette colour 1) and the text's start.
struct EntryBox {
    int16_t left, top, right, bottom;
    bool paletteFill;
    int16_t x, baseline;
};

void ShowEntry(const EntryBox& box, const std::string& text) {
    ui_BarPort(gStatusWindow);
    if (box.paletteFill) {
        win2d_SetPaletteColor(1);
        win2d_FillRect(2, box.left, box.top, box.right, box.bottom, 0);
    } else {
        win2d_FillRect(1, box.left, box.top, box.right, box.bottom, 0);
    }
    win2d_SetColor(win2d_GetSystemColor(kWindowTextCode, nullptr));
    win2d_DrawText(box.x, box.baseline, text.c_str());
    // The caret after the text.
    const auto caret = static_cast<int16_t>(box.x + win2d_TextWidth(text.c_str(), nullptr) + 1);
    if (caret < box.right)
        win2d_DrawLine(caret, static_cast<int16_t>(box.baseline - 10), caret,
                       static_cast<int16_t>(box.baseline + 1));
}

bool IsPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

// The one-line entry: true when it was confirmed; *text holds what was typed.
bool EditLine(const EntryBox& box, std::size_t maxChars, std::string* text) {
    ShowEntry(box, *text);
    for (;;) {
        int16_t x = 0, y = 0, buttons = 0, window = -1;
        uint8_t key = WIN_KEY_NONE;
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_WAIT);
        if (gLeaveTool != 0)
            return false;
        // A press in any window confirms (an idle pass names no window and
        // leaves the last message as it was).
        if (window != -1 && IsPress(win_EventState().LastMessage.message))
            return true;
        if (key == kReturn)
            return true;
        if (key == kEscape)
            return false;
        if (key == kBackspace) {
            if (!text->empty())
                text->pop_back();
        } else if (key >= 32 && key != WIN_KEY_NONE && (key < WIN_KEY_LEFT || key >= 160) &&
                   key < WIN_KEY_F1) {
            if (text->size() < maxChars)
                text->push_back(static_cast<char>(key));
        } else {
            continue;
        }
        ShowEntry(box, *text);
    }
}

void ActivateCurrentDrawWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

bool StrictlyInside(const EntryRect& r, int16_t x, int16_t y) {
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

}  // namespace

int16_t DataEntryBar::HandleClick(int16_t window, int16_t x, int16_t y) {
    if (window != gStatusWindow || window == -1 || y > barRect.bottom)
        return 0;
    ui_BarPort(gStatusWindow);
    win2d_SetPaletteColor(0);
    for (int i = 0; i < ENTRYBAR_FIELDS; ++i) {
        if (!IsPlaced(i) || !StrictlyInside(fieldRect[static_cast<std::size_t>(i)], x, y))
            continue;
        clickedField = static_cast<uint8_t>(i);
        EditField(x, y, 0, static_cast<uint8_t>(i));
        Draw();
        ui_ShowStatus(5, 0, nullptr);
    }
    // The release is read like every other input, so a journal replays the wait.
    while (win_PollMouseButton() != 0) {
    }
    ActivateCurrentDrawWindow();
    return 1;
}

int16_t DataEntryBar::EditField(int16_t x, int16_t y, uint8_t key, uint8_t index) {
    if (index >= ENTRYBAR_FIELDS)
        return 1;
    const auto i = static_cast<std::size_t>(index);
    const EntryRect& f = fieldRect[i];
    const auto L = static_cast<int16_t>(fieldLabel[i].size());
    const bool endsTool = fieldEndsTool[i] != 0;
    switch (fieldKind[i]) {
        case ENTRYBAR_TEXT: {
            const auto left = static_cast<int16_t>(f.left + 6 * L);
            const EntryBox box{left,
                               static_cast<int16_t>(f.top + 4),
                               static_cast<int16_t>(f.right - 4),
                               static_cast<int16_t>(f.bottom - 4),
                               false,
                               left,
                               static_cast<int16_t>(f.bottom - 4)};
            std::string text = key != 0 ? std::string(1, static_cast<char>(key)) : fieldText[i];
            if (EditLine(box, ENTRYBAR_ENTRY_CHARS, &text)) {
                fieldText[i] = text;
                if (endsTool)
                    gLeaveTool = kFieldEndsWait;
            }
            input_TestSignal(INPUT_SIGNAL_FINISH);
            break;
        }
        case ENTRYBAR_CHECK:
            fieldValue[i] = fieldValue[i] == 0.0 ? 1.0 : 0.0;
            for (int j = 0; j < ENTRYBAR_FIELDS; ++j) {
                const auto k = static_cast<std::size_t>(j);
                if (j != index && fieldInUse[k] != 0 && fieldKind[k] == ENTRYBAR_CHECK &&
                    fieldGroup[k] == fieldGroup[i])
                    fieldValue[k] = 0.0;
            }
            if (endsTool)
                gLeaveTool = kFieldEndsWait;
            break;
        case ENTRYBAR_NUMBER: {
            const auto left = static_cast<int16_t>(f.left + 7 * L);
            const EntryBox box{left,
                               static_cast<int16_t>(baseline - 12),
                               static_cast<int16_t>(f.right - 3),
                               static_cast<int16_t>(baseline + 2),
                               true,
                               left,
                               baseline};
            std::string text = key != 0 ? std::string(1, static_cast<char>(key)) : std::string();
            if (EditLine(box, ENTRYBAR_ENTRY_CHARS, &text)) {
                double v = 0.0;
                if (entrybar_ReadNumber(text, &v)) {
                    if (v >= fieldLow[i] && v <= fieldHigh[i])
                        fieldValue[i] = v;
                    else
                        ui_ShowRangeAlert(index, v);
                    if (endsTool)
                        gLeaveTool = kFieldEndsWait;
                }
            }
            input_TestSignal(INPUT_SIGNAL_FINISH);
            break;
        }
        case ENTRYBAR_CHOICE: {
            int16_t sx = x, sy = y;
            win_ClientToScreen(gStatusWindow, &sx, &sy);
            int32_t choice = static_cast<int32_t>(fieldValue[i]);
            char text[kChoiceText + 1] = {};
            entrybar_OptionMenu(fieldMenu[i], sx, sy, &choice, text, sizeof text);
            if (choice > 0)
                fieldValue[i] = choice;
            if (endsTool)
                gLeaveTool = kFieldEndsWait;
            break;
        }
        case ENTRYBAR_PICTURE:
            if (endsTool)
                gLeaveTool = kFieldEndsWait;
            break;
        default:
            break;
    }
    return 1;
}

int16_t DataEntryBar::NextFocus() {
    int first = -1, last = -1, next = -1;
    for (int i = 0; i < ENTRYBAR_FIELDS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (fieldInUse[k] == 0 || (fieldKind[k] != ENTRYBAR_TEXT && fieldKind[k] != ENTRYBAR_NUMBER))
            continue;
        if (first == -1)
            first = i;
        last = i;
        if (next == -1 && focusField != ENTRYBAR_NO_FOCUS && i > focusField)
            next = i;
    }
    if (first == -1)
        return 0;
    if (focusField == last)
        focusField = ENTRYBAR_NO_FOCUS;
    else if (focusField == ENTRYBAR_NO_FOCUS)
        focusField = static_cast<uint8_t>(first);
    else
        focusField = static_cast<uint8_t>(next != -1 ? next : first);
    Draw();
    ui_ShowStatus(5, 0, nullptr);
    return 1;
}

int16_t DataEntryBar::TypeKey(uint8_t key) {
    if (focusField == ENTRYBAR_NO_FOCUS || !((key >= '0' && key <= '9') || key == '.'))
        return 0;
    EditField(-1, -1, key, focusField);
    Draw();
    ui_ShowStatus(5, 0, nullptr);
    return 1;
}

void DataEntryBar::OnMouseMove(int16_t x, int16_t y) {
    if (!win_IsValidWindow(gStatusWindow))
        return;
    win_ActivateWindow(gStatusWindow, 0);
    int16_t cx = x, cy = y;
    win_ScreenToClient(gStatusWindow, &cx, &cy);
    for (int i = 0; i < ENTRYBAR_FIELDS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!IsPlaced(i) || helpText[k].empty() || !StrictlyInside(fieldRect[k], cx, cy))
            continue;
        if (std::abs(cx - gTipX) > 2) {
            gTipX = cx;
            int16_t sx = cx, sy = cy;
            win_ClientToScreen(gStatusWindow, &sx, &sy);
            tip_Request(gStatusWindow, i, sx, sy, helpText[k].c_str());
        }
        break;
    }
    ActivateCurrentDrawWindow();
}

int16_t DataEntryBar::ClickByLabelKey(char key) {
    for (int i = 0; i < ENTRYBAR_FIELDS; ++i) {
        if (!IsPlaced(i))
            continue;
        const std::string& label = fieldLabel[static_cast<std::size_t>(i)];
        const std::size_t first = label.find_first_not_of(' ');
        const char c = first == std::string::npos ? ' ' : label[first];
        if (c != key)
            continue;
        const EntryRect& r = fieldRect[static_cast<std::size_t>(i)];
        HandleClick(gStatusWindow, static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 1));
        return 1;
    }
    return 0;
}
