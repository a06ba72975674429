// Connected Line: a chain of segments, each from the end of the previous one
// to the next click. The first segment is drawn as a single line; while
// Control is held the next segments are arcs that leave the previous segment
// tangentially, sized by a typed diameter. Every segment is its own undo
// command and becomes the current line as it is placed, so the line edit bar
// works on the last one. A chain holds at most 100 vertices.
//
// A first segment without length is refused as Single Line refuses one, and
// the segment still following the cursor when the chain ends never enters
// the model. A typed diameter resizes the last arc in one undo command.
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;
class InputEvent;

// The most vertices of a chain.
inline constexpr int16_t LINE_CHAIN_MAX_POINTS = 100;

// The tool of palette item 2.
void line_ConnectedTool();
// The chain's point-input callback; 0 without a current line or a segment.
int16_t line_ChainRubberBand(InputEvent* record, Pt3D point, int16_t phase);
// Makes or updates the pending segment from s to c (an arc while the arc
// mode is on); the record holds none when it cannot be built.
void line_BuildChainSegment(InputEvent* record, const Pt3D& s, const Pt3D& c);
// Takes an entity off the screen and deletes it.
void line_DeleteTemp(EntData* entity);
// The chain's Control hook: a press turns the arc mode on, the release off.
int16_t line_ChainKeyHook(int16_t value);
// The diameter field of an arc (null: twice the remembered radius).
void line_FillArcBar(EntData* arc);
// The diameter field's handler.
int16_t line_ArcBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// The arc mode (-2 at the tool's start, the Control stamp while held, 0
// after) and the remembered arc radius (inches).
int32_t& line_ArcMode();
double& line_ArcRadius();
