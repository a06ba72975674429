// The Feature Tree's commands that change a solid's feature history:
// regenerate, suppress and unsuppress, delete (a feature, a whole chain, a
// render-properties entity or a drawing view) and move a feature within its
// chain.
//
// Every command but Regenerate is one undo step of its own. A refusal opens
// no step; a command that fails after it opened its step takes back only that
// step (UndoList::AbortOpen), so the model and the history are as they were
// and the user's previous command stays where it was. Before a command
// changes a chain it records the flags and the data (with the body) of every
// solid it may rebuild, so that Undo gives back each of them as it was.
#pragma once

#include <cstdint>
#include <string>

class EntData;
class kelList;

// Regenerates the entity (a solid: its whole chain from the top) and selects
// again the top-level entities of the tree, a hidden solid by its chain's
// current result. No undo step. 0 for a history holder without a solid.
int16_t FeatureTree_Regenerate(EntData* entity);

// Suppresses an active or failed feature, unsuppresses a suppressed one; a
// feature instance (subtype 248) toggles. 1 when the feature ends in its new state.
int16_t FeatureTree_ToggleSuppress(EntData* entity);
// 1 when unsuppressed; 0 (with the model as before) when refused or failed.
int16_t FeatureTree_Unsuppress(EntData* entity);
// False, with a message naming it, while the feature the entity works on is
// suppressed or waits for regeneration.
bool FeatureTree_CanUnsuppress(EntData* entity);
// Suppresses, inside the open step, each later feature of the chain that
// works on what the entity made, and theirs in turn.
void FeatureTree_SuppressReferencing(EntData* entity);

// The delete entry: a chain that goes with its last solid, one feature, a
// render-properties entity or a drawing view. 1.
int16_t FeatureTree_Delete(EntData* entity);
// For solids of subtypes 223 and 226 only: the whole chain from the entity
// on is deleted and its hidden inputs shown again. 0 for other solids.
int16_t FeatureTree_DeleteChain(EntData* entity);
// Takes one feature out of its chain; features after it that cannot be
// rebuilt without it go too, named in one message. 1 when deleted; 0 with
// the model as before.
int16_t FeatureTree_DeleteFeature(EntData* entity);
// A Boolean's tool bodies are shown again and unlinked from it.
void FeatureTree_ReleaseBooleanTools(EntData* entity);
// The surfaces a solid of surfaces (223) was made from are shown again.
void FeatureTree_ReleaseSurfaces(EntData* entity);
// Rebuilds the listed features in order; each that fails is taken out of its
// chain. The names of those taken out, separated by ", " (empty when none).
std::string FeatureTree_PurgeFailed(kelList* downstream);
// The current result of the previous feature's chain is selected and drawn,
// and every selection record that held the deleted feature holds it instead.
void FeatureTree_SelectNewOwner(EntData* previous, EntData* deleted);

// Waits for the user to choose the feature to follow in the tree (a press in
// the drawing window or leaving the tool cancels), then moves the entity
// there. 1 when moved.
int16_t FeatureTree_MoveFeature(EntData* entity);
// The move itself, once the target is known. 1 when moved; 0 with the model
// and the history as before.
int16_t FeatureTree_MoveFeatureAfter(EntData* entity, EntData* target);
// The checks of a move, each refusal with its message: the target must be a
// feature of the same chain and no history holder, the entity not already
// follow it, and the feature the entity works on not be in `moved`.
bool FeatureTree_CanMoveFeature(EntData* entity, EntData* target, kelList* moved);
