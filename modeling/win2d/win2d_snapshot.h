// Window snapshots: the picture of a window converted into a packed
// device-independent bitmap and written as a Windows bitmap file.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/win2d/win2d_dib.h"
#include "modeling/win2d/win2d_image.h"
#include "platform/win/wintypes.h"

// The picture of a window's client area as it shows on screen (the widget
// rendered into an image; there is no frame to capture offscreen); null for a
// dead window.
Win2dImage win_CaptureWindow(HWND window);
// The packed bitmap of a window's picture; false for a dead window.
bool win_WindowToDib(HWND window, PackedDib* out);
// Writes the picture of a window as a bitmap file; 1 when written.
int16_t win_SaveWindowBitmap(const std::string& path, HWND window);

// The packed form of a bitmap with compression 0 (BI_RGB); compression 3 (bit
// fields) and any other is refused (false).
bool win_BitmapToDib(const Win2dImage& bitmap, int compression, PackedDib* out);
// Writes the file header and the packed bitmap to the path exactly as bytes,
// through a temporary file beside it that replaces the path only when every
// byte was written; 1 on success, 0 for an empty path or bitmap or a failed write.
int16_t win_WriteBitmapFile(const std::string& path, const PackedDib& dib);
