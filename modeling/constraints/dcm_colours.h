// The status colours of sketch geometry and driving dimensions, and the switch
// that shows the active sketch's constraint layer. The constraint display
// preferences read and write them through these accessors.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"

class EntData;
class EntUniqueList;

// Colour indices.
inline constexpr int DCM_COLOUR_OVER = 1;   // "OverDefined"
inline constexpr int DCM_COLOUR_UNDER = 2;  // "UnderDefined"
inline constexpr int DCM_COLOUR_FULL = 3;   // "FullyDefined"
inline constexpr int DCM_COLOUR_FIXED = 4;  // "FixedDefined"

// The colour of index 1 to 4; black for any other index.
Color8 dcmprefs_GetColour(int index);
// Stores the colour of index 1 to 4 and answers the previous one; any other
// index stores nothing and answers black.
Color8 dcmprefs_SetColour(int index, const Color8& colour);
int16_t dcmprefs_GetShowConstraintLayer();
// Stores the switch and answers the previous one; with an active sketch its
// constraint layer is shown or hidden to match.
int16_t dcmprefs_SetShowConstraintLayer(int16_t show);
// Where the active sketch and the layer table come from (none until sketch
// mode is installed: then only the switch changes).
void dcmprefs_SetActiveSketchSource(EntData* (*activeSketch)());

// Colours the members by the status of their geometry nodes, and their
// driving dimensions by theirs.
void dcm_ColourByStatus(const EntUniqueList& members);
// 1 when none of the entity's driving dimensions reports a bad status; they
// are coloured unless checkOnly is set.
int dcm_ColourDimensions(EntData* entity, bool checkOnly);
