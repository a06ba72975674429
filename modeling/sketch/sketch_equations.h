// Re-solving the sketches that equations drive: after a driving dimension's
// value changed (its variable already brought up to date), or from the
// equations window's Update, each sketch that uses the dimension is made
// active, its dimensions and variables brought into line, solved without an
// undo step and marked for regeneration; the sketch that was active before
// is active again afterwards.
#pragma once

class EntData;

// Re-solves the sketches that use the entity, or every sketch for null.
void equations_UpdateDriven(EntData* entity);
// One sketch: active (with force, or when none is), synchronised, solved,
// synchronised again and its dependants marked for regeneration.
void equations_ResolveSketch(EntData* sketch, bool force);
// Whether the sketch holds the entity among its dimensions or names it in a
// dimension's equation; always true for a null entity.
bool equations_SketchUsesEntity(EntData* sketch, EntData* entity);
