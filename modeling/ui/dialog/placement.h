// Where dialogs go: the placement record of the dialog settings file
// ("txDialogs.ini", one section per dialog), placing a dialog against a
// reference window, the strips a collapsed dialog shrinks to, fitting a
// window into the screen's work area and snapping a moved dialog to its
// edges.
//
// Everything here is geometry on rectangles in one coordinate system, with
// inclusive right and bottom edges (kelRect), and reading and writing one
// section of an open settings file; the dialog applies the results to its
// window (dialog.h).
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"
#include "platform/win/wintypes.h"

class IniFile;

// Placement flags (LoadPosition, PlaceRelative). The reference bits choose
// the window to place against; any other value of them means the window
// handle given with the flags.
inline constexpr uint32_t DLG_PLACE_REFERENCE = 0xF0000000;
inline constexpr uint32_t DLG_PLACE_ON_FRAME = 0x10000000;
inline constexpr uint32_t DLG_PLACE_ON_DRAWING = 0x20000000;
inline constexpr uint32_t DLG_PLACE_ON_PARENT = 0x40000000;
inline constexpr uint32_t DLG_PLACE_CODE = 0xF0;
inline constexpr uint32_t DLG_PLACE_NO_RESTORE = 0x4;
inline constexpr uint32_t DLG_PLACE_BESIDE = 0x2;       // horizontal placement outside the reference
inline constexpr uint32_t DLG_PLACE_ABOVE_BELOW = 0x1;  // vertical placement outside the reference

// Collapse edges.
inline constexpr char DLG_EDGE_NONE = 0;
inline constexpr char DLG_EDGE_LEFT = 'L';
inline constexpr char DLG_EDGE_RIGHT = 'R';
inline constexpr char DLG_EDGE_TOP = 'T';
inline constexpr char DLG_EDGE_BOTTOM = 'B';

// The size of the strip a collapsed dialog keeps along its collapse edges.
inline constexpr int16_t DLG_COLLAPSED_WIDTH = 30;
inline constexpr int16_t DLG_COLLAPSED_HEIGHT = 20;

// One dialog's section of the settings file.
struct DlgPlacement {
    bool allowCollapse = true;
    char lrEdge = DLG_EDGE_NONE;  // 'L', 'R' or none
    char tbEdge = DLG_EDGE_NONE;  // 'T', 'B' or none
    bool hasPosition = false;
    kelPoint position;  // the window's top-left corner
    bool hasSize = false;
    kelSize size;  // the window's width and height in pixels
};

// Reads the section into the record: "AllowCollapse" (default: the record's
// value), the two collapse modes (first letter, upper-cased, must be one of
// "LRN" or "TBN"; anything else is no edge), "UpperLeftPos" and "WidthHeight"
// (present only when both numbers evaluate). A missing section leaves the
// permission, clears the edges and gives no position.
void dlg_ReadPlacement(IniFile& file, const char* section, DlgPlacement* placement);
// Writes the permission and both collapse modes always, "UpperLeftPos" when
// the record has a position and "WidthHeight" when it has a size.
void dlg_WritePlacement(IniFile& file, const char* section, const DlgPlacement& placement);

// The new top-left corner of a dialog placed against a reference rectangle by
// the placement code and the outside bits of flags (codes above 0x80 place
// nothing: the dialog's own corner comes back).
kelPoint dlg_PlaceAgainst(uint32_t flags, const kelRect& reference, const kelRect& dialog);

// The strip a dialog of the full rectangle collapses to along its edges, 30
// pixels wide and 20 high: 'L' keeps the left side, 'R' the right side, 'T'
// the top, 'B' the bottom. False when the strip would equal the full
// rectangle (no edge set) or be invalid.
bool dlg_CollapseStrip(const kelRect& full, char lrEdge, char tbEdge, kelRect* strip);

// How to bring a window into the work area: the offset to move it by and,
// when it is wider or taller than the work area, its new size.
struct DlgScreenFit {
    int16_t dx = 0;
    int16_t dy = 0;
    bool resized = false;
    kelSize size;  // the window's size after the fit
};
// A window wider than the work area goes to the work area's left edge and
// takes its width; one whose right edge lies beyond the work area moves left
// until that edge is 1 pixel inside; one whose left edge lies outside moves
// right to 1 pixel inside. Vertically the same. Nothing for an empty window.
DlgScreenFit dlg_FitIntoWorkArea(const kelRect& work, const kelRect& window);

// The desktop work area (the screen less its panels), inclusive edges.
kelRect dlg_WorkArea();
// A window's rectangle on the screen with inclusive edges; false for a dead window.
bool dlg_WindowScreenRect(HWND hwnd, kelRect* rect);

// A dialog being moved: an edge within 9 pixels of the work area's left (or
// top) edge snaps onto it, else a right (or bottom) edge within 9 pixels of
// the work area's right (or bottom) edge snaps onto that. True when the
// rectangle moved.
bool dlg_SnapToWorkArea(const kelRect& work, kelRect* moving);
