// Font objects: a font handle names a Qt font made from a Win32-style request.
// The layer keeps the live ones, so a handle can be asked whether it still is
// a font before it is deleted (GetObjectType).
#pragma once

#include <cstdint>

#include "platform/win/wintypes.h"

class QFont;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct LOGFONT {
    int32_t lfHeight = 0;  // negative: character height in pixels; positive: cell height
    int32_t lfWeight = FW_DONTCARE;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfCharSet = 1;         // DEFAULT_CHARSET
    uint8_t lfPitchAndFamily = 0;  // FF_SWISS 0x20, FF_MODERN 0x30
    char lfFaceName[32] = {};
};

// A font for the request; null when no font can be made.
HFONT CreateFontIndirect(const LOGFONT* request);
// Deletes a font made here; false for anything else (a dead handle included).
bool DeleteFont(HFONT font);
// Whether the handle is a live font.
bool qwin_IsFont(const void* object);
// The Qt font of a live font (Qt's default font otherwise).
QFont qwin_FontOf(HFONT font);
