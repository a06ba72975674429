// The Path tool (item 4 of the "XForm:" palette): copies of the targets
// spaced evenly by arc length along a curve, each turned so that a direction
// the user gives follows the curve's tangent. A count typed on the edit bar
// after a path copy replaces it, only while that copy is still the last
// command of the history.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class CurveClass;
class EntData;
class kelList;

// Texts.
inline constexpr uint32_t DUP_TEXT_PATH_CURVE = 958;
inline constexpr uint32_t DUP_TEXT_PATH_BASE = 960;
inline constexpr uint32_t DUP_TEXT_PATH_DIRECTION = 961;
inline constexpr uint32_t DUP_TEXT_PATH_COUNT = 962;
inline constexpr uint32_t DUP_TEXT_PATH_UNDO = 963;
inline constexpr uint32_t DUP_TEXT_PATH_PICK = 5463;

void xform_PathTool();
// The pick of the path: one curve, marked with selected byte 2 and taken out
// of the selection again. Whether one was picked.
bool xform_PickPathCurve(EntData** curve);
// The transform of copy that carries the base point to the point of the path
// at the arc length and turns the direction onto the tangent there (a
// tangent opposite the direction turns a half turn about the path's plane
// normal). False when the path gives no point there.
bool xform_PathMatrix(CurveClass* path, double arcLength, const Pt3D& base, const Pt3D& direction,
                      Matrix3D* out);
// count copies of the entities (the path itself and null entries skipped)
// along the path: at arc lengths 0, L/(count-1), ..., L (count 1: the start).
// Requires an open undo command. 0 when a copy could not be added.
int16_t xform_CopyAlongPath(kelList* entities, int16_t count, EntData* path, const Pt3D& base,
                            const Pt3D& direction);
// One path copy of gXForm.targets as one undo command, remembered for a
// typed count. 1 when made.
int16_t xform_PathCopyOnce(EntData* path, const Pt3D& base, const Pt3D& direction);
// The edit bar's count: stored (below 1 reads as 1; text that is no number
// keeps the count); committed with Enter it replaces the last path copy while
// that is still the top command, and otherwise ends the tool with the
// selection cleared.
int16_t xform_PathBarCallback(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t flag);
