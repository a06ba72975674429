// The Hole tool of the Solids palette's Features group and the editing of a
// hole through the edit bar.
//
// The tool drills plain, counterbored and countersunk holes into a solid.
// Its option bar holds the three kind buttons and four choice fields: how
// the hole ends along its direction and against it, the direction in which
// it is drilled, and whether it is placed by a click on the solid or at
// picked point entities. One round picks the solid (a face of it, or the
// whole solid for the two-point direction), then the locations: every
// location of the round becomes one more location of the same hole
// feature, each anchored at a point entity (found at that place or made
// there), and the round is one undo command. The anchors are hidden inside
// that command, so undoing the hole shows them again and a saved document
// keeps them with the hole.
//
// While a kind runs the edit bar shows its values; typed values become the
// values of the next hole and, with a hole attached to the bar, are applied
// to it at once as one command that is taken back when the hole cannot be
// built. Holding Control after a hole was made adds locations to it with
// every click (feature_locations.h).
#pragma once

#include <cstdint>

#include "modeling/editbar/editbar.h"

class SolidClass;

// ---- the tool ----
// The tool loop behind item 2 of "SolFeat:"; returns when the user leaves it.
void soltool_RunHole();
// Lays out and draws the option bar from the remembered choices.
void soltool_ShowHoleOptionBar();
// Reads the bar field chosen last into the remembered choices (an end type,
// the direction, the location mode, or a kind button) and draws the bar
// again where a choice field changed.
void soltool_ReadHoleOptionBar();
// The kinds' input loops; each runs until the user leaves the tool or
// chooses on the option bar.
void soltool_RunPlainHole();
void soltool_RunCounterboreHole();
void soltool_RunCountersinkHole();

// ---- the bars ----
// Fill the edit bar from the hole, or from the hole values without one.
void soltool_LoadPlainHoleBar(SolidClass* hole);
void soltool_LoadCounterboreBar(SolidClass* hole);
void soltool_LoadCountersinkBar(SolidClass* hole);
// The handlers: the typed values are stored in the hole values, then (when
// live is 0) applied to the edited or attached hole as one command.
int16_t soltool_PlainHoleBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                    int16_t live);
int16_t soltool_CounterboreBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                      int16_t live);
int16_t soltool_CountersinkBarHandler(const EditBarTexts& texts, const uint8_t* kinds, int16_t field,
                                      int16_t live);
// The bar loader and handler of a hole subtype (212 to 214); null for any other.
using HoleBarLoader = void (*)(SolidClass*);
HoleBarLoader soltool_HoleBarLoader(uint8_t subType);
EditBarCallback soltool_HoleBarHandler(uint8_t subType);
