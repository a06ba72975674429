// The Scale tool, item 2 of the "XForm:" palette: it scales the targets, or
// with the Control key held copies of them, about a clicked centre, in one
// of two ways chosen on the data-entry bar: uniformly by three points (the
// centre, a reference and a target point: the ratio of their distances from
// the centre), or by X, Y and Z factors typed on the edit bar along the world
// axes. A choice on the bar ends the point input and the tool goes on in the
// chosen way. A factor typed after a scale replaces that scale (as a copy
// when it was one) while its command is still the top of the history; typed
// while the three-point input waits for its reference point it scales at
// once about the clicked centre. Factors of 0 or less change nothing. In
// faces mode one scale builds a face-transform feature and the tool ends.
// Main thread only.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class InputEvent;

// String ids.
inline constexpr uint32_t XFORM_TEXT_SCALE_UNDO = 970;
inline constexpr uint32_t XFORM_TEXT_SCALE_FACTOR = 971;
inline constexpr uint32_t XFORM_TEXT_SCALE_X = 972;
inline constexpr uint32_t XFORM_TEXT_SCALE_Y = 973;
inline constexpr uint32_t XFORM_TEXT_SCALE_Z = 974;
inline constexpr uint32_t XFORM_TEXT_SCALE_MODE_HELP = 975;
inline constexpr uint32_t XFORM_TEXT_SCALE_CENTRE = 977;
inline constexpr uint32_t XFORM_TEXT_SCALE_REFERENCE = 2047;
inline constexpr uint32_t XFORM_TEXT_SCALE_COPY_REFERENCE = 2048;
inline constexpr uint32_t XFORM_TEXT_SCALE_TARGET = 2049;
inline constexpr uint32_t XFORM_TEXT_SCALE_COPY_TARGET = 2050;
inline constexpr uint32_t XFORM_TEXT_SCALE_POINTS = 2051;
inline constexpr uint32_t XFORM_TEXT_SCALE_EQUAL_TITLE = 5005;
inline constexpr uint32_t XFORM_TEXT_SCALE_EQUAL = 5170;
inline constexpr uint32_t XFORM_TEXT_SCALE_EQUAL_MORE = 5171;
inline constexpr uint32_t XFORM_TEXT_SCALE_PICK = 5461;
// The bar's mode field and its option list.
inline constexpr uint8_t XFORM_BAR_SCALE_MODE = 0;
inline constexpr uint8_t XFORM_LIST_SCALE_MODE = 18;
// Cursors: the centre, the reference, the target, the centre of mode 2.
inline constexpr int16_t XFORM_CURSOR_SCALE = 53;
inline constexpr int16_t XFORM_CURSOR_SCALE_REFERENCE = 54;
inline constexpr int16_t XFORM_CURSOR_SCALE_TARGET = 55;
inline constexpr int16_t XFORM_CURSOR_SCALE_FACTORS = 113;

// The scale about the centre by the factors along the world axes: kind 4,
// its origin record the centre.
Matrix3D xform_ScaleMatrix(const Pt3D& centre, double sx, double sy, double sz);
// The data-entry bar (the mode choice) and the edit bar of the mode.
void xform_ShowScaleBar();
void xform_ShowScaleValues();
// One scale of the targets (collected again) about the centre by the
// factors, copies while the Control key is held, as one undo command; on
// success it is remembered for a typed factor to replace. 1 done, 0 failed.
int16_t xform_ScaleOnce(const Pt3D& centre, double sx, double sy, double sz);
// The edit bar's callback: stores factors greater than 0; with live 0 scales
// as the header says.
int16_t xform_ScaleBarCallback(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The three-point input's feedback: the centre remembered once clicked, the
// prompts and cursors of the reference and target points.
int16_t xform_ScalePointsProgress(InputEvent* record, Pt3D point, int16_t phase);
// One input of each mode, at most one scale.
void xform_ScaleByPoints();
void xform_ScaleByFactors();
// The tool (palette item 2).
void xform_ScaleTool();
