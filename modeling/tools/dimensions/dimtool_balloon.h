// The balloon tool of the "Dimen:" palette. It places
// balloons of nine shapes (circle, square, the two triangles, octagon, slot,
// the two split outlines, and the leader note), each from two clicks: the
// arrow tip on the feature, then the leader's elbow. Its typed-value bar
// holds the text (two for the split outlines) and the size, remembered for
// the next balloon and applied to the one just placed.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class InputEvent;

// Undo names (text ids) of the balloon tool: a new balloon, a typed change.
inline constexpr uint32_t DIMTOOL_UNDO_BALLOON = 450;
inline constexpr uint32_t DIMTOOL_UNDO_BALLOON_TYPED = 3262;
// The balloon modes: 0 to 7 the outlined kinds 'T' to '[', 8 the leader note.
inline constexpr int DIMTOOL_BALLOON_MODES = 9;

// The kind a balloon mode makes (a mode above 7 makes the leader note 'g').
uint8_t dimtool_BalloonKind(int mode);

// The palette's tool; it runs until gLeaveTool is set.
void dimtool_Balloon();

// One mode of the balloon tool: a balloon per two points.
void dimtool_BalloonRun(int mode);
// The typed-value bar of the current balloon mode.
void dimtool_ShowBalloonBar();
// The balloon bar's callback: the texts and the size (|value|; a size that
// does not read, or below 1e-6, leaves everything as it was) are remembered,
// and unless live applied to the attached balloon as one undo step (a
// leader note takes the width of its text as its size).
int16_t dimtool_BalloonTyped(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
// The balloon's input callback: nothing. 0.
int16_t dimtool_BalloonInput(InputEvent* record, Pt3D point, int16_t phase);
// A balloon of the kind from the tip and the elbow with the remembered
// texts and size, one undo step; null when it could not be made.
DimenClass* dimtool_MakeBalloon(uint8_t kind, const Pt3D points[2]);
