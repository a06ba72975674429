// The box input of the solid tools: a first base corner, the opposite base
// corner and a height, with a wire box that follows the cursor between the
// clicks. It creates nothing and records nothing for undo.
//
// The preview is drawn black in not-xor on the drawing window's overlay, so
// that drawing the same box again takes it away and restores the picture bit
// for bit. While the input runs, a menu-command hook takes the preview away
// before a menu command (which may redraw the window); the input then draws
// the next preview without taking the old one away a second time. When the
// input ends its last preview is taken away the same way, never painted over
// in the background colour.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

// Prompts of the three steps, after the tool's own prefix.
inline constexpr uint32_t PRIMBOX_TEXT_FIRST = 1142;
inline constexpr uint32_t PRIMBOX_TEXT_OPPOSITE = 1143;
inline constexpr uint32_t PRIMBOX_TEXT_HEIGHT = 1144;
// The longest prompt shown (prefix and text together).
inline constexpr size_t PRIMBOX_PROMPT_CHARS = 255;

// Reads the box: points[0] the first corner, points[1] the opposite corner
// (squared while Shift is held), points[2] the height point; frame the base
// plane's X axis, Y axis and normal (the snapped face's plane, else the work
// plane's), X and the normal reversed when the height point lies below the
// base plane; *height on entry the preview's height during the base step, on
// success the height along the oriented normal (never negative). 1 when all
// three points were given, 0 when the user left the tool.
int16_t soltool_PlaceBox(const std::string& prefix, Pt3D points[3], double* height, Pt3D frame[3]);
// The menu-command hook of a running box input: before a menu command (flag
// 1) a preview on screen that is not yet taken away is drawn once more (which
// takes it away) and marked so; 1 then, else 0.
int16_t soltool_PlaceBoxMenuHook(int16_t menu, int16_t item, int16_t flag);

// The preview on screen while a box input runs: its eight corners, null when
// none is shown or no input runs.
const Pt3D* soltool_PreviewOnScreen();
// Whether that preview has been taken away already (by a menu command).
bool soltool_PreviewErased();

// The steps' geometry.
// The eight corners of a box over the base corners with the height along n:
// 0 the first corner, 1 and 3 the opposite corner brought onto the X and the
// Y line through it, 2 the opposite corner, 4..7 those moved by the height.
void soltool_BoxCorners(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3], double height,
                        Pt3D corners[8]);
// Shift held: the longer base side shortened to the shorter one.
Pt3D soltool_SquareBase(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3]);
// The top corners from the cursor point seen along the view direction; the
// height point, or false when the height vector is 0.001 or shorter (the top
// corners then stay).
bool soltool_BoxCornersFromCursor(const Pt3D& cursor, const Pt3D& viewDirection, const Pt3D& normal,
                                  Pt3D corners[8], Pt3D* heightPoint);
// A height point below the base plane turns the frame over (X and the
// normal reversed; it stays right-handed).
void soltool_OrientBoxFrame(const Pt3D& first, const Pt3D& heightPoint, Pt3D frame[3]);
// The prompt of a step: the prefix and the step's text, cut to 255 characters.
std::string soltool_BoxPrompt(const std::string& prefix, uint32_t text);
