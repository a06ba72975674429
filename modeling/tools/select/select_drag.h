// Dragging, copy-dragging and nudging the selection of the Select tool.
//
// A press on the selection followed by a drag moves the selection with the
// pointer; with Control held the selection is copied first and the copies
// are dragged; the arrow keys move it by "NudgeDistance" along the axes of
// the active work plane (ten times that with Shift), drawing views along the
// sheet's, and with nothing selected they move the active drawing view. Every drag and every
// nudge is one undo command (text 888), opened on the first step that moves
// and closed at the end; a drag that moved nothing leaves the history as it
// was. A move that the user declines, or whose regeneration fails, takes back
// only its own command: never the user's earlier one. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class EntData;
class kelList;

// The undo command's name.
inline constexpr uint32_t SELECT_TEXT_MOVE_UNDO = 888;
// Undo states of entlist_MoveList: nothing to open, open a move, open a copy.
inline constexpr int16_t SELECT_UNDO_NONE = 0;
inline constexpr int16_t SELECT_UNDO_MOVE = 1;
inline constexpr int16_t SELECT_UNDO_COPY = 2;
// Steps no longer than this in every coordinate move nothing.
inline constexpr double SELECT_STEP_EPSILON = 0.0001;
// Copy modes of "SolidDragCopyMode" and "SurfaceDragCopyMode".
inline constexpr int32_t SELECT_COPY_PLAIN = 0;
inline constexpr int32_t SELECT_COPY_PLAIN_TOO = 1;
inline constexpr int32_t SELECT_COPY_INSTANCE = 2;

// The action of a press on the selection at the (snapped) point.
void entlist_DragSelection(const Pt3D& press);
// The action of an arrow key.
void entlist_Nudge(uint8_t key);

// Fills the list with what a drag or nudge moves: every visible entity that
// is selected or point-marked, except solids and surfaces that follow a
// selected parent. A driven curve (Control up) shows its message once and
// empties the list.
void entlist_CollectMovable(kelList& list);
// Every entity of the model list with pick mark 0.
void entlist_ClearPickMarks();
// 1 when a solid or surface follows a selected parent through its links.
int16_t entlist_FollowsSelected(EntData* entity);
// Whether a curve of the list has a child over LINK_CONSTRAINTS (the list
// then goes to the constrained drag).
bool entlist_CheckConstrained(kelList& list);
// The drag from the press point until the button is released.
void entlist_DragLoop(kelList& list, const Pt3D& press);
// Moves every entity of the list by to - from; *undo opens the command (and
// for SELECT_UNDO_COPY records the selected entities as new) and becomes 0;
// quiet draws no feedback. Sets the long-move flag by "ConfirmMove".
void entlist_MoveList(kelList& list, int16_t* undo, bool quiet, const Pt3D& to, const Pt3D& from);
// Records the entity's state before a move, in the form its kind needs.
void entlist_RecordMoveUndo(EntData* entity);
// Draws the entity in the exclusive-or mode, in black (to erase or show it).
void entlist_XorDraw(EntData* entity);
// The copies of a copy-drag: a clone (modes 0, 1) or a linked instance (2)
// of each selected entity (which is deselected), and the point-marked
// unselected ones themselves.
void entlist_CopyDragList(kelList& list, kelList& copies);
void entlist_CopyPlain(EntData* entity, kelList& copies);
void entlist_CopyAsInstance(EntData* entity, kelList& copies);
// Whether a move of `distance` with the list's diagonal `diagonal` asks the
// user first ("ConfirmMove", "MovePercent", "MinLength" in the document unit).
bool entlist_MoveNeedsConfirm(double distance, double diagonal);
// Closes the move: the command closed (dropped when empty), dependents
// regenerated under "AutoRegen", the user asked about a long move; a failure
// or a refusal takes back the move's own command only.
void entlist_AfterMove(kelList& list);
// 1 when the key moved the list by the nudge distance, else 0.
int16_t entlist_NudgeList(kelList& list, uint8_t key);
