// Copying an entity together with everything it depends on.
//
// An entity's inputs are its parents in the link graph; a feature solid's
// inputs reach back through its whole feature history to the hidden history
// holder. The copy walks the inputs recursively, copies each input once (an
// old-to-new map closes cycles and shares inputs used twice) and reproduces
// every link between two sources as the same link between their copies.
// Dependents are not copied. Instances (linked copies of a solid) whose
// transform is not a plain move, rotation, scale or mirror are replaced by the
// last solid of the history they instance, and that copy is hidden.
//
// Copies are handed back in a caller's list (entity before its inputs); they
// are not in the model list and the caller adds them. When any input cannot be
// copied the whole copy is abandoned: every copy made so far is taken out of
// the list and deleted, and nothing is recorded for undo for them. A history
// holder created for a solid that had none is put into the model and recorded
// as a new entity in the open undo command.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class EntData;
class kelList;

// The state of one top-level copy: source -> copy, the copies made in order,
// the copies to hide once the copy has succeeded, and whether it failed.
struct EntCopyMap {
    std::unordered_map<const EntData*, EntData*> copies;
    std::vector<EntData*> made;
    std::vector<EntData*> toHide;
    bool failed = false;
};

// Copies an entity, a solid with its whole feature history. *outCopy is the
// copy of what the user sees (for a solid, the last feature of its chain).
// 1 on success; 0 when no copy was made (then *outCopy is null, the list holds
// none of this call's copies, and the model is unchanged but for a created holder).
int16_t feat_CopyEntityWithHistory(EntData* entity, kelList* list, EntData** outCopy);
// Copies the entity and, recursively, its live inputs. from is the dependent
// through which it was reached and to the copy of from (both null at the top).
// Gives the copy (existing or new); null once the copy has failed.
EntData* feat_CopyWithInputs(EntData* entity, EntData* from, EntData* to, kelList* list, EntCopyMap& map);
// Copies one entity without its links, entering it in the map and the list.
EntData* feat_CopyOne(EntData* entity, kelList* list, EntCopyMap& map);
// Reproduces the first link record in each direction between sources a and b
// as records between copyA and copyB (kind, role, state, id and extra bytes
// kept). A record already reproduced is not added twice.
void feat_CopyLinkPair(EntData* a, EntData* b, EntData* copyA, EntData* copyB);
// The solid an instance was made from (*isInstance 1), or the entity's first
// parent for anything else (*isInstance 0); null when none.
EntData* feat_GetInstanceSource(EntData* entity, int16_t* isInstance);
// Deletes the copies of a failed copy and takes them out of the list.
void feat_AbandonCopy(kelList* list, EntCopyMap& map);
