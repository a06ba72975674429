// Change propagation and regeneration over the link graph.
//
// Two steps. Propagation marks: after an entity changed, link_Propagate sets
// the needs-regeneration byte of every dependent reached through the graph and
// enables the Regenerate command. Regeneration rebuilds: link_RegenerateDirty
// walks the model list and updates every marked entity after its parents.
// Nothing regenerates on its own; marks stay until a caller regenerates or
// clears them.
//
// Propagation visits every entity at most once (an entity already marked stops
// the walk, so cycles end) and runs without recursion, so long chains do not
// exhaust the stack. Regeneration keeps an entity whose update failed marked,
// and reports it when asked to be strict.
#pragma once

#include <cstdint>
#include <vector>

class EntData;

// ---- the regeneration phase (0 idle; 1 a regeneration or batch runs; 2 marked during it) ----
uint8_t link_GetRegenPhase();
void link_SetRegenPhase(uint8_t phase);

// Whether propagation is on (the application state's switch; on without one).
bool link_PropagationEnabled();

// Marks the dependents of a changed entity (opt 0) or the entity and its
// dependents (opt 1). False when propagation is off or the entity is null or
// not live; an invalid opt is logged and taken as 0.
bool link_Propagate(int opt, EntData* entity);
// Whether a change passes into a child.
bool link_PropagatesTo(EntData* child);
// Counts the live marked entities of the model list (with a null count it
// stops at the first); true when there is any; false without a model list.
bool entlist_CountNeedsRegen(int32_t* count);
// Regenerates every marked entity. With strict set a failed entity makes the
// result false; without it too, a failure is reported (false) and its entity
// stays marked. Marks are cleared only when everything regenerated.
bool link_RegenerateDirty(int strict);
// The Edit menu's Regenerate command: a strict regeneration that, when it
// fails, tells the user (message 868, title 869). Gives the regeneration's result.
bool link_RegenerateCommand();
// Regenerates the parents of an entity that need it; false when a parent failed.
bool link_RegenerateParents(EntData* entity);
bool link_ParentNeedsRegen(EntData* parent, EntData* child);
bool link_RegenerateSketchOfParents(EntData* entity);
// Regenerates one marked entity after its parents. False when it or a parent
// failed (the entity then stays marked); true for an entity not live or not marked.
bool link_RegenerateOne(EntData* entity, int32_t total, int32_t* position, bool* redrawNeeded);
bool link_RegenerateSolids(bool* redrawNeeded);
// Clears every mark; when any was set, disables Regenerate and lays the edit bar out.
void link_ClearAllMarks();
// Enables Regenerate again when a marked solid remains.
void link_KeepRegenerateEnabled();
// The live entities of the model list still marked for regeneration, in list
// order: after a regeneration that failed, those it could not rebuild.
std::vector<EntData*> link_MarkedEntities();
// The regeneration of sketch mode, run by the constraint solver.
void link_RegenerateSketchMarked();
// For a sound entity (type 29): plays it (nothing to play yet) and gives true; false otherwise.
bool ent_PlayIfSound(EntData* entity);

// Sets the regeneration phase for the life of a scope (a batch of changes that
// should enable the Regenerate command once) and restores the previous one.
class LinkRegenPhaseScope {
  public:
    explicit LinkRegenPhaseScope(uint8_t phase);
    ~LinkRegenPhaseScope();
    LinkRegenPhaseScope(const LinkRegenPhaseScope&) = delete;
    LinkRegenPhaseScope& operator=(const LinkRegenPhaseScope&) = delete;

  private:
    uint8_t previous_;
};
