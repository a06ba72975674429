// The crosshatch's current pattern and the hatches made from it, as the
// section views and the pen and fill menu's Crosshatch Selection ask for
// them: the pattern is read once from "XHatch.ini" (section "Pattern" with
// the name, scale, rotation and family count, then one section "Layer<n>"
// per family with its settings and its "PatternSpec").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/cad_entities/hatches/hatch_def.h"

class EntData;
class HatchClass;

// The current pattern (read on first use; a missing file or family gives no families).
const HatchDef& crosshatch_CurrentDefinition();
// Reads the pattern from a file (tests); the families that do not parse are
// left out, the first one logged.
HatchDef crosshatch_ReadDefinition(const std::string& path);
// Forgets the pattern read (it is read again on next use).
void crosshatch_Reset();

// A hatch of the current pattern with the subtype and the scale, bounded by
// the curves (LINK_HATCH, state 2), appended to the model list and updated;
// null when there are no curves. A pattern without families gives one
// solid family at 45 degrees, so that the hatch always shows.
HatchClass* crosshatch_NewHatch(const std::vector<EntData*>& curves, uint8_t subType, double scale);
// The selection hatched with the current pattern: one hatch per closed
// chain, in one undoable command; says so when nothing closed is selected.
std::vector<HatchClass*> crosshatch_HatchSelection();
