// The Rotate tool, item 1 of the "XForm:" palette: it turns the targets, or
// with the Control key held copies of them, about an axis through a picked
// centre. Two ways, chosen on the data-entry bar and remembered as
// "LastRotateOption": about a clicked centre by the typed angle, the axis
// from "gRotateAxis" (work-plane normal, world X, Y or Z, or two picked
// points); or by three points (centre, start, end), the angle the one that
// carries the start direction onto the end direction. A value typed on the
// edit bar after a rotation replaces that rotation (as a copy when it was a
// copy) while its command is still the top of the history; typed before any
// rotation it is only stored. In faces mode one rotation builds a
// face-transform feature and the tool ends. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class InputEvent;

// String ids: labels, prompts, undo names, the coincident-points message.
inline constexpr uint32_t XFORM_TEXT_X = 134;
inline constexpr uint32_t XFORM_TEXT_Y = 135;
inline constexpr uint32_t XFORM_TEXT_Z = 136;
inline constexpr uint32_t XFORM_TEXT_ANGLE = 623;
inline constexpr uint32_t XFORM_TEXT_AXIS_POINTS = 978;
inline constexpr uint32_t XFORM_TEXT_ROTATE_UNDO = 981;
inline constexpr uint32_t XFORM_TEXT_ROTATE_CENTRE = 982;
inline constexpr uint32_t XFORM_TEXT_ROTATE_POINTS = 985;
inline constexpr uint32_t XFORM_TEXT_ROTATE_START = 986;
inline constexpr uint32_t XFORM_TEXT_ROTATE_END = 987;
inline constexpr uint32_t XFORM_TEXT_ROTATE_POINTS_UNDO = 988;
inline constexpr uint32_t XFORM_TEXT_ROTATE_AXIS_HELP = 992;
inline constexpr uint32_t XFORM_TEXT_ROTATE_OPTION_HELP = 1232;
inline constexpr uint32_t XFORM_TEXT_COINCIDENT = 2042;
inline constexpr uint32_t XFORM_TEXT_COINCIDENT_TITLE = 2043;
inline constexpr uint32_t XFORM_TEXT_ROTATE_PICK = 5460;
// The bar's choice fields and their option lists.
inline constexpr uint8_t XFORM_BAR_ROTATE_OPTION = 2;
inline constexpr uint8_t XFORM_BAR_ROTATE_AXIS = 3;
inline constexpr uint8_t XFORM_LIST_ROTATE_OPTION = 67;
inline constexpr uint8_t XFORM_LIST_ROTATE_AXIS = 17;
// Cursors: the centre, after one point, after two points.
inline constexpr int16_t XFORM_CURSOR_ROTATE = 32;
inline constexpr int16_t XFORM_CURSOR_ROTATE_START = 51;
inline constexpr int16_t XFORM_CURSOR_ROTATE_END = 52;

// The data-entry bar: the objects/faces buttons, the option and, for option
// 0, the axis choice.
void xform_ShowRotateBar();
// After the tool ended by a bar click: the option or axis clicked.
void xform_ReadRotateBar();
// The axis of option 0 by "gRotateAxis" (two points picked for 5); false
// only when the user left while picking them.
bool xform_RotationAxis(Pt3D* axis);
// The edit bar of option 0 (centre X, Y, Z and the angle, the angle focused)
// and of option 1 (the angle alone; the angle is stored as rotateAngle).
void xform_ShowRotateValues(const Pt3D& centre);
void xform_ShowRotateAngle(double angle);
// The rotation carrying the direction centre->start onto centre->end about
// the normal of the three points (the work-plane normal for collinear ones):
// the angle (0 to 360) and the axis it turns about. False when two of the
// points coincide.
bool xform_RotationFromPoints(const Pt3D& centre, const Pt3D& start, const Pt3D& end, double* angle,
                              Pt3D* axis);
// Edit-bar callbacks of options 0 and 1: store the typed values; with live 0
// replace the last rotation by one with them.
int16_t xform_RotateBarCallback(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t xform_RotateAngleCallback(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                  int16_t live);
// The point input's feedback of option 1: the start and end prompts and cursors.
int16_t xform_RotatePointsProgress(InputEvent* record, Pt3D point, int16_t phase);
// One rotation of the targets (collected again) about the axis through the
// centre by the angle, copies while the Control key is held, as one undo
// command named by the text; on success the centre, axis and copy flag are
// remembered for a typed value to redo it. 1 done, 0 failed.
int16_t xform_RotateOnce(const Pt3D& centre, const Pt3D& axis, double angle, uint32_t undoText);
// The options; each returns when the tool is left or after one face rotation.
void xform_RotateAboutCentre();
void xform_RotateByThreePoints();
// The tool (palette item 1).
void xform_RotateTool();
