// Regenerating a sketch after one of its driving values changed outside
// sketch mode: the sketch is solved as it stands (active or not, with no undo
// step of its own) and, when asked, the solids built on it are rebuilt at once.
#pragma once

#include <cstdint>

class EntData;

// Solves the sketch's members with the solid edges they stand on and marks the
// sketch and its dependents for regeneration; with rebuild set the feature
// chains of the solids that depend on the sketch are rebuilt too. 1 when the
// solver evaluated the sketch, 0 when it failed (nothing was read back or
// marked) or the entity is no sketch.
int16_t sketch_Regenerate(EntData* sketch, int16_t rebuild);
