// The drawing helpers of tree rows (the rows themselves are drawn by the
// items, kelTreeItem::DrawRow in tree_draw.cpp): etched tree lines, the
// badge over an icon and the one-ring bevelled box of expander boxes, leaf
// marks and check boxes. Everything draws into the current port.
#pragma once

#include <cstdint>

#include "modeling/ui/rect/kelrect.h"

// Line flags that DrawRow builds per indent column for DrawLines.
inline constexpr uint32_t KEL_TREELINE_NOTHING = 0x1;
inline constexpr uint32_t KEL_TREELINE_UP = 0x2;
inline constexpr uint32_t KEL_TREELINE_DOWN = 0x4;
inline constexpr uint32_t KEL_TREELINE_RIGHT = 0x8;
inline constexpr uint32_t KEL_TREELINE_LEFT = 0x20;
inline constexpr uint32_t KEL_TREELINE_PARENT = 0x40;
inline constexpr uint32_t KEL_TREELINE_HIDE_RIGHT_EXPANDED = 0x8000;
inline constexpr uint32_t KEL_TREELINE_LEAF = 0x20000000;
inline constexpr uint32_t KEL_TREELINE_COLLAPSED = 0x40000000;
inline constexpr uint32_t KEL_TREELINE_EXPANDED = 0x80000000u;

// Bevel styles of TREE_DrawBevel: one ring, raised or sunken.
inline constexpr int16_t KEL_BEVEL_RAISED = 18;
inline constexpr int16_t KEL_BEVEL_SUNKEN = 10;

// A two-pixel etched line between two coordinates in either order: the line
// in the first colour, then the line one pixel below (or right) in the
// second; raised: button highlight then button shadow, else swapped.
void TREE_EtchedHLine(int16_t x1, int16_t y, int16_t x2, bool raised);
void TREE_EtchedVLine(int16_t x, int16_t y1, int16_t y2, bool raised);
// The badge over an icon column: 2 a filled ellipse with an "R", 3 a filled
// box with an "S", 4 a barred circle; other kinds nothing.
void TREE_DrawBadge(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom);
// A box with a one-pixel bevel over the inclusive rectangle, filled with the
// button face: style bit 0x8 sunken (shadow on the top and left edges,
// highlight on the bottom and right), else raised.
void TREE_DrawBevel(const kelRect& rect, int16_t style);
