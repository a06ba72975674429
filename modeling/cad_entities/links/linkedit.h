// Link replacement and feature-history edits.
//
// Tools and editors change which entity stands where in the link graph: an
// entity is replaced by a rebuilt one, a generated set of children by a new
// generation, a link is moved to another input, a feature is taken out of a
// solid's feature history or moved within it, and the user cuts the selected
// entities loose from their links. Every operation leaves both records of each
// pair consistent (the same kind, state and id on both sides), records for undo
// what the history operations change, and marks what must be rebuilt.
#pragma once

#include <cstdint>

class EntData;
class kelList;

// Moves every link from old to new: the records naming old name new, new takes
// over old's list and old's list ends empty. Nothing when no record names old.
// When new already had links they are removed, both records of each pair.
void link_ReplaceEntity(EntData* oldEntity, EntData* newEntity);
// Moves the holder's link with old (kind, id, state of its first record naming
// old) over to new, which becomes the holder's parent, and propagates from new.
void link_Retarget(EntData* oldEntity, EntData* newEntity, EntData* holder);
// Replaces the parent's children of a kind, in order, by the entities of
// newList (entity pointers); surplus old children are deleted with their
// dependents and lose their links. New entities are appended to the model list.
void link_ReplaceChildren(EntData* parent, kelList* newList, uint8_t type);
// Replaces the curves an owner generated (oldList) by a new generation
// (newList): each old curve's counterpart takes over its links; old curves
// without one lose their links unless the owner is a drawing view that keeps
// them; new curves without predecessor are linked to the owner. attributeMode
// 1 copies the attributes, 2 the layer.
void link_ReplaceCurves(kelList* oldList, kelList* newList, EntData* owner, int attributeMode, uint8_t type);

// Takes a feature solid out of its feature history: its parent links straight
// to its child (1), or, for the last feature, the hidden parent is shown again
// (2). 0 when the chain is inconsistent; nothing is changed then.
int link_RemoveFromHistory(EntData* feature);
// Moves feature A behind feature B: P -> A -> B -> C becomes P -> B -> A -> C,
// every record keeping its place in its list and each feature keeping the kind
// of its own history link. Nothing when the chain is incomplete.
void link_SwapHistory(EntData* a, EntData* b);
// The Edit menu's Make Independent: asks, then cuts every visible selected
// entity loose from its links (keeping its history holder) and clears the undo history.
void link_MakeIndependent();
// The Edit menu's link commands: code 5 runs link_MakeIndependent.
void link_EditCommand(int code);
