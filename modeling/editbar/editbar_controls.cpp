// The strip's child controls (editbar_controls.h), over the window layer's
// native "Static", "Edit" and "Button" classes.
#include "modeling/editbar/editbar_controls.h"

#include <cstring>

#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winfont.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winmessages.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"

namespace {

// The font all the bar's controls share: "MS Sans Serif" at 8 points.
HFONT gSmallFont = nullptr;

// All three control kinds are created here. A bad window index, a window without a handle or a
// failed creation gives null, so callers must be ready for a null control.
HWND AddChild(int16_t window, const char* className, uint32_t style, int id, int x, int y, int w, int h,
              const char* text) {
    if (!win_IsValidWindow(window))
        return nullptr;
    HWND parent = win_TableWindow(window);
    if (parent == nullptr)
        return nullptr;
    // For a child window the menu argument carries the control's id, which the parent gets back in
    // the control's notifications.
    HWND child =
        CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, id, nullptr);
    win_SetSmallFont(child);
    return child;
}

// The flags make the zero position and the null insert-after handle ignored, so only the size
// changes and the focus stays where it is.
void Resize(HWND control, int w, int h) {
    if (control != nullptr)
        SetWindowPos(control, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND win_AddStaticLabel(int16_t window, int id, int x, int y, int w, int h) {
    // Without SS_NOTIFY a static control sends its parent no click notifications.
    return AddChild(window, "Static", SS_NOTIFY | SS_RIGHT, id, x, y, w, h, "");
}

HWND win_AddEditBox(int16_t window, int id, int x, int y, int w, int h) {
    // ES_AUTOHSCROLL lets the text scroll, so typing does not stop at the box's right edge.
    HWND edit = AddChild(window, "Edit", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, id, x, y, w, h, "");
    // The limit holds for what the user enters; SetWindowText can still put in a longer text.
    if (edit != nullptr)
        SendMessage(edit, EM_LIMITTEXT, 16, 0);
    return edit;
}

HWND win_AddPushButton(int16_t window, int id, int x, int y, int w, int h, const char* caption) {
    return AddChild(window, "Button", BS_PUSHBUTTON, id, x, y, w, h, caption);
}

void win_SetSmallFont(HWND control) {
    if (control == nullptr)
        return;
    // The controls use the font without owning it, so destroying one leaves it valid for the rest.
    // If creation fails the handle stays null and the next call tries again.
    if (gSmallFont == nullptr) {
        LOGFONT lf;
        // Adding 36, half of 72, rounds to the nearest pixel: at 96 dots per inch (768 + 36) / 72
        // gives 11. The minus sign asks for character height, not cell height.
        lf.lfHeight = -(8 * qwin_LogPixelsY() + 36) / 72;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        gSmallFont = CreateFontIndirect(&lf);
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(gSmallFont), 0);
}

void win_DestroyChild(HWND control) {
    if (control != nullptr)
        DestroyWindow(control);
}

void win_EnableChild(HWND control, bool on) {
    if (control != nullptr)
        EnableWindow(control, on);
}

void win_ShowChild(HWND control, bool on) {
    if (control == nullptr)
        return;
    ShowWindow(control, on ? SW_SHOW : SW_HIDE);
    // Paints at once instead of waiting for the message loop to deliver the paint message.
    UpdateWindow(control);
}

void win_SizeLabel(HWND control, int w) {
    Resize(control, w, 15);
}

void win_SizeEditBox(HWND control, int w) {
    Resize(control, w, 20);
}

void win_MoveChild(HWND control, int x, int y) {
    // SWP_NOREDRAW means that nothing is repainted by the move; the caller has to redraw both the
    // old and the new place.
    if (control != nullptr)
        SetWindowPos(control, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

std::string win_GetChildText(HWND control) {
    if (control == nullptr)
        return std::string();
    const int length = GetWindowTextLength(control);
    // One extra place takes the terminator. The reported length may exceed the real one, so the
    // string is cut at the first null afterwards: "12.5" takes 5 places and ends with size 4.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(control, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

void win_SetChildText(HWND control, const char* text) {
    if (control == nullptr)
        return;
    // A null text keeps the present content, while an empty one clears it.
    if (text != nullptr) {
        SetWindowText(control, text);
        const auto end = static_cast<WPARAM>(std::strlen(text));
        // Equal start and end select nothing and only place the caret, at 4 for "12.5".
        SendMessage(control, EM_SETSEL, end, static_cast<LPARAM>(end));
    }
    if (IsWindowVisible(control))
        InvalidateRect(control, nullptr, true);
}

void win_FocusChild(HWND control, bool on) {
    if (control == nullptr)
        return;
    // For a label the value of on plays no part: gaining and losing the focus both lead to the
    // same repaint.
    if (qwin_ClassName(control) == "Static") {
        // The label's colours come from its parent's answer to WM_CTLCOLORSTATIC.
        if (HWND parent = GetParent(control))
            SendMessage(parent, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(control));
        InvalidateRect(control, nullptr, true);
        return;
    }
    // With on false an edit box is left as it is; the focus is not taken away from it.
    if (on) {
        SetFocus(control);
        SendMessage(control, EM_SETSEL, 0, -1);
    }
}
