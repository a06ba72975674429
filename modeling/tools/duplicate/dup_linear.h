// The Linear duplicate tool (item 5 of the "XForm:" palette): a rectangular
// array of copies of the targets, columns along a column vector and rows at
// right angles to it in the work plane (or the frame chosen on the bar), set
// up in the Linear Duplicate dialog. One array per use, one undo command,
// then the Select tool.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "modeling/xform/xform_dup_values.h"

class kelList;

// Texts: the prompts, the undo command and the bar's help.
inline constexpr uint32_t DUP_TEXT_LINEAR_PICK = 5464;
inline constexpr uint32_t DUP_TEXT_LINEAR_PROMPT = 965;
inline constexpr uint32_t DUP_TEXT_LINEAR_UNDO = 966;
inline constexpr uint32_t DUP_TEXT_LINEAR_FRAME_HELP = 5513;
inline constexpr uint8_t DUP_LIST_LINEAR_FRAME = 68;

// One array: positions and rows (the original's included), the column step
// and the row vector (only its length and its side of the columns count,
// unless the columns run along the work-plane normal), linked instances.
struct LinearArray {
    uint32_t cols = 5;
    uint32_t rows = 3;
    Pt3D colDelta{2, 0, 0};
    Pt3D rowDelta{0, 2, 0};
    int16_t instances = 0;
};

void xform_LinearDuplicateTool();
// The run of the Linear Duplicate dialog's values: in faces mode (the faces
// in gXForm) the linear face pattern (subtype 253) of their solid, else the
// array of gXForm.targets (xform_LinearArray). One undo command; 1 when made.
int16_t xform_LinearDuplicate(const LinearDupValues& values);
void xform_ShowLinearBar();
// One transformed copy of every entity of the list (null entries skipped):
// a linked instance with instance set, else a clone; recorded as new,
// appended, given the original's render properties and attributes, selected
// (the first copy of a run replaces the selection: *first is cleared after
// it). 0 when a copy could not be added to the model (the run is to fail).
// Requires an open undo command.
int16_t xform_CopyByMatrix(kelList* entities, const Matrix3D& matrix, int16_t instance, bool* first);
// The array of gXForm.targets as one undo command in the active work plane
// (faces mode: the face pattern). 1 when copies were made; 0 when the user
// declined or a copy failed (nothing is left then).
int16_t xform_LinearArray(const LinearArray& array);
// The offset of the copy at row i, position j.
Pt3D xform_LinearOffset(const LinearArray& array, uint32_t row, uint32_t column);
