// Applying a transform to entities: the one way the transform tools (and the
// drawing views) move or copy a list of entities by a Matrix3D as one
// undoable step. xform_Apply asks before unusually long moves, hands each
// entity to xform_ApplyToEntity, leaves the entities with point marks to the
// marked-point handling, regenerates what depends on the moved entities, and
// takes the whole step back when anything failed.
//
// The caller opens and closes the undo command around xform_Apply; every
// change is recorded in it before it is made. A failed step is taken back by
// abandoning that open command, never by undoing a closed one, so the user's
// earlier commands are safe whatever happens. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// Texts of the long-move question.
inline constexpr uint32_t XFORM_TEXT_CONFIRM_MOVE = 5389;
inline constexpr uint32_t XFORM_TEXT_CONFIRM_TITLE = 25;
// The last-error code of a kernel operation the user interrupted with Escape.
inline constexpr int XFORM_ERROR_INTERRUPTED = 333;

// Moves (or with copy, copies; with instance, as linked instances) the
// entities of the list (EntData pointers, not owned) by the matrix, in list
// order; new copies are added to newEntities when given. 1 when done or when
// the user declined a long move (nothing changed); 0 when the step failed
// (an entity interrupted, not moved or not copied, or a failed regeneration):
// everything the open command recorded is then taken back. Without an open
// undo command in the current history nothing is done and the result is 0.
int16_t xform_Apply(kelList* entities, const Matrix3D& matrix, int16_t copy, int16_t instance,
                    kelList* newEntities);
// One entity moved or copied: 1 when done or skipped (point marks, a selected
// parent that carries it); 0 when it failed (its kernel body could not be
// transformed, or the user interrupted the kernel). *replacement receives the
// entity that took its place when a move replaced it (null otherwise).
int16_t xform_ApplyToEntity(EntData* entity, const Matrix3D& matrix, int16_t copy, int16_t instance,
                            EntData** replacement, kelList* newEntities);
// Whether the matrix scales a circle or ellipse unevenly (kind 4 whose scalar,
// second and third diagonal elements are not all equal), so that only a
// free-form curve can take it.
bool xform_NeedsFreeformForScale(const EntData* entity, const Matrix3D& matrix);
// A move's curve for the matrix: the entity itself, or (for a circle or ellipse
// under an uneven scale) the free-form curve of its kernel edge that replaced
// it in the model, recorded for undo. The entity itself when the free-form
// curve cannot be made.
EntData* xform_CurveForScale(EntData* entity, const Matrix3D& matrix);
// A copy's curve for the matrix: a new free-form curve (in no list, owned by
// the caller) with the entity's attributes, when the entity needs one; null
// otherwise or when it cannot be made. The entity is left alone.
EntData* xform_FreeformCopyForScale(const EntData* entity, const Matrix3D& matrix);
// Whether a moved solid or kernel surface is carried by a selected, shown
// parent (directly, through a sketch region, or further up), so that it
// follows by regeneration instead of moving itself. False when copying.
bool xform_FollowsSelectedParent(EntData* entity, int16_t copy);
// After a move: the dirty entities regenerate when one of the entities
// follows a selected parent or AutoRegen is on. False when that failed.
bool xform_RegenerateDependents(kelList* entities, int16_t copy);
// Whether a move by the offset may go on: asks the user (string 5389) when
// ConfirmMove is on, the offset is longer than MinLength and than MovePercent
// of the entities' diagonal, and the running tool is not Rotate, Scale or
// Mirror. False when the user declined.
bool xform_ConfirmLargeMove(Pt3D offset, const kelList& entities);
// The diagonal of the union of the entities' world boxes; 0 for none.
double xform_ListDiagonal(const kelList& entities);
// The render dependents of `from` (link types 127, LINK_RENDER_DECAL and
// LINK_RENDER_PROPS) moved to `to`, recorded for undo. Both must be distinct
// and non-null (logged otherwise).
void xform_MoveRenderLinks(EntData* from, EntData* to);
