// The box input of the primitive tools: a first base corner, the opposite
// base corner and a height, with a box that follows the cursor. It creates
// nothing and records nothing for undo.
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

// Reads the box: points[0] the first corner, points[1] the opposite corner,
// points[2] the height point; frame the base plane's X axis, Y axis and
// normal (the snapped face's plane, else the work plane's), X and the normal
// reversed when the height point lies below the base plane; *height on entry
// the preview's height during the base step, on success the height along the
// oriented normal (never negative). 1 when all three points were given, 0
// when the user left the tool.
int16_t Solid_PickBox(const std::string& prefix, Pt3D points[3], double* height, Pt3D frame[3]);

// The steps' geometry.
// The eight corners of a box over the base corners with the height along n.
void primbox_Corners(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3], double height,
                     Pt3D corners[8]);
// Shift held: the longer base side shortened to the shorter one.
Pt3D primbox_Square(const Pt3D& first, const Pt3D& opposite, const Pt3D frame[3]);
// The top corners from the cursor point seen along the view direction; the
// height point, or false when the height vector is 0.001 or shorter (the top
// corners then stay).
bool primbox_HeightFromCursor(const Pt3D& cursor, const Pt3D& viewDirection, const Pt3D& normal,
                              Pt3D corners[8], Pt3D* heightPoint);
// The prompt of a step: the prefix and the step's text, cut to 255 characters.
std::string primbox_Prompt(const std::string& prefix, uint32_t text);
