// Transforming marked def points: an entity whose def points the user marked
// is stretched by a transform instead of moved whole. The transform tools put
// such entities into gXForm.targets even when they are not selected;
// xform_Apply skips them in its entity loop and then hands them here, where
// they are moved, or copied, point by point. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"

class EntData;

// Whether the entity carries point marks.
bool xform_HasPointMarks(const EntData* entity);
// Every entity of gXForm.targets with point marks, in list order: moved at its
// marked points; with copy, left as it is (only deselected) while a copy with
// the same marks is stretched at its marked points by the whole matrix and
// appended to the model list. Every change is recorded for undo first.
void xform_ApplyToMarkedPoints(const Matrix3D& matrix, int16_t copy);
// The marked def points of one entity moved by the matrix: a translation adds
// its row to the marked points (EntData::Transform mode 1); any other matrix
// maps each valid mark's point (an index outside the def points is ignored),
// except that an entity of subtype 7 keeps its third point at the midpoint of
// the first two and takes its first valid mark only. A kernel surface then
// syncs its control points, and the entity updates.
void xform_TransformMarkedPoints(EntData* entity, const Matrix3D& matrix);
