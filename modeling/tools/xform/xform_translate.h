// The Translate tool, item 0 of the "XForm:" palette: it moves, or with the
// Control key held copies, the targets by the vector between two picked
// points, again and again until the user leaves it. The offset of the last
// move stays on the edit bar, where typing new values replaces that move by
// one with them (as a copy when it was a copy). In faces mode it builds one
// face-transform feature and ends.
//
// A typed offset redoes the last move only while that move's undo command is
// still the top of the history: after Edit > Undo, or another command, a
// typed offset moves the targets from where they are and the user's commands
// stay untouched. Main thread only.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class InputEvent;

// String ids: the edit bar's labels, the undo names, the prompts.
inline constexpr uint32_t XFORM_TEXT_OFFSET_X = 150;
inline constexpr uint32_t XFORM_TEXT_OFFSET_Y = 151;
inline constexpr uint32_t XFORM_TEXT_OFFSET_Z = 152;
inline constexpr uint32_t XFORM_TEXT_COPY_UNDO = 950;
inline constexpr uint32_t XFORM_TEXT_MOVE_UNDO = 951;
inline constexpr uint32_t XFORM_TEXT_MOVE_TO = 952;
inline constexpr uint32_t XFORM_TEXT_COPY_TO = 954;
inline constexpr uint32_t XFORM_TEXT_MOVE_FROM = 956;
inline constexpr uint32_t XFORM_TEXT_COPY_FROM = 957;
inline constexpr uint32_t XFORM_TEXT_TRANSLATE_PICK = 5459;
// Cursors: picking the points, after the first point (move, copy), normal.
inline constexpr int16_t XFORM_CURSOR_POINTS = 45;
inline constexpr int16_t XFORM_CURSOR_MOVE = 46;
inline constexpr int16_t XFORM_CURSOR_COPY = 47;
inline constexpr int16_t XFORM_CURSOR_NORMAL = 38;

// gXForm.targets translated by points[1] - points[0] (a translation matrix,
// kind 1, its origin record the offset) with xform_Apply; copies with copy,
// made as linked instances in faces mode. With an undo name the step is its
// own undo command. The status of xform_Apply: 1 done, 0 failed and undone.
int16_t xform_TranslateList(int16_t copy, const Pt3D points[2], const char* undoName);
// The edit bar's callback: stores the typed X, Y and Z ("%lf", 0 for text
// without a number) as gXForm.translateOffset; with live 0 (Enter) replaces
// the last move by one with the typed offset, or moves the targets by it, as
// one undo command; shows the offset again.
int16_t xform_TranslateBarCallback(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                   int16_t live);
// The point input's feedback: once the first point is in, the prompt and
// cursor of the second (move or copy). Always 1.
int16_t xform_TranslateTrackCallback(InputEvent* record, Pt3D point, int16_t phase);
// The tool (palette item 0).
void xform_TranslateTool();
