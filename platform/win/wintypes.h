// The Win32 vocabulary of the window layer: handles, message parameters,
// points, rectangles and the message record, kept as our own declarations so
// that the program's window procedures, event tables and journals keep the
// numbers and shapes they were written for. Underneath, every window is a Qt
// widget (see winwindow.h); nothing here includes Qt.
//
// Conventions of this layer that a Win32 caller might not expect, on purpose:
// - Handles are opaque numbers, never reused within a run, so a stale handle
//   is always recognised as dead instead of naming a newer window.
// - Message times are milliseconds of the layer's 64-bit monotonic clock
//   (winclock.h), never wrapping.
#pragma once

#include <cstdint>

// Opaque handles. A window handle's value is its registry number; the other
// handles point at objects the layer owns (device contexts, fonts, drop lists).
struct HWND__;
using HWND = HWND__*;
struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HDROP__;
using HDROP = HDROP__*;
struct HMENU__;
using HMENU = HMENU__*;

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
// A colour as 0x00BBGGRR (the palette-relative flag 0x02000000 may be set).
using COLORREF = uint32_t;

// A window procedure: (window, message, wParam, lParam) -> message result.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A timer procedure: (window or null, WM_TIMER, timer id, time in ms).
using TIMERPROC = void (*)(HWND, UINT, uintptr_t, int64_t);

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

// right and bottom are exclusive, as Win32 rectangles are.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

// One message: as posted, queued, retrieved and dispatched.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int64_t time = 0;  // ms of the layer clock (winclock.h)
    POINT pt;          // pointer position in screen coordinates when posted
};

// What CreateWindowEx hands to WM_CREATE (lParam points at it).
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    intptr_t id = 0;  // child identifier (Win32's hMenu for children)
    HWND hwndParent = nullptr;
    int32_t cy = 0;
    int32_t cx = 0;
    int32_t y = 0;
    int32_t x = 0;
    uint32_t style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    uint32_t dwExStyle = 0;
};

// The proposed position of SetWindowPos, sent with WM_WINDOWPOSCHANGING; the
// procedure may change x, y, cx, cy and flags.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t flags = 0;
};

// Filled by BeginPaint.
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    bool fErase = false;
    RECT rcPaint;
};

// The create parameters of an MDI child (WM_MDICREATE's lParam).
struct MDICREATESTRUCT {
    const char* szClass = nullptr;
    const char* szTitle = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    uint32_t style = 0;
    LPARAM lParam = 0;
};

// The MDI client's create parameters (CreateWindowEx's last argument for "mdiclient").
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

inline constexpr uint16_t LOWORD(uintptr_t v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}
inline constexpr uint16_t HIWORD(uintptr_t v) {
    return static_cast<uint16_t>((v >> 16) & 0xFFFF);
}
inline constexpr LPARAM MAKELPARAM(int32_t lo, int32_t hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(lo) & 0xFFFF) |
                                                     ((static_cast<uint32_t>(hi) & 0xFFFF) << 16)));
}
inline constexpr WPARAM MAKEWPARAM(int32_t lo, int32_t hi) {
    return static_cast<WPARAM>(static_cast<uint32_t>(MAKELPARAM(lo, hi)));
}
// Signed 16-bit coordinates packed into an lParam.
inline constexpr int32_t GET_X_LPARAM(LPARAM l) {
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)));
}
inline constexpr int32_t GET_Y_LPARAM(LPARAM l) {
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l)));
}
inline constexpr int32_t GET_WHEEL_DELTA_WPARAM(WPARAM w) {
    return static_cast<int16_t>(HIWORD(w));
}
inline constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
inline constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
