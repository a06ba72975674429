// The two zebra commands of the analysis menu (items 1 and 5): the shaded
// modes switch to the zebra mode, the selected solids and surfaces are faceted
// finely enough for smooth stripes, and every redraw then goes through the
// software renderer in that mode until the tool is left.
#pragma once

#include <cstdint>

// Facets every visible, selected solid and surface finely, by its display
// mode; false when the user stopped the faceting (Escape), after which the
// entity being faceted has no facets and no further entity is faceted.
bool render_FacetSelectedFine();
// Runs the zebra analysis in mode 33 (reflection) or 34 (normal).
void render_ZebraCommand(int16_t mode);
void render_ZebraReflection();
void render_ZebraNormal();
