// Delete and Cut: the selected entities leave the model as one undoable
// command, with the decals and render properties that hang on them, after the
// user has confirmed a deletion that other entities depend on.
//
// Deleted entities stay in the model list in the deleted state, so that Undo
// brings them back as they were; the attached dimensions and constraint
// records are recorded before they change, so one Undo restores them too.
#pragma once

#include <cstddef>
#include <cstdint>

class EntData;
class kelList;

// Undo command names (string ids).
inline constexpr uint32_t DEL_TEXT_DELETE = 901;
inline constexpr uint32_t CLIP_TEXT_PASTE = 902;
// Up to this many entities a deletion (and a paste) erases or draws each on
// its own; beyond it the view is redrawn once when it is done, which costs
// less than finding thousands of screen boxes one by one.
inline constexpr size_t DEL_ERASE_EACH_MAX = 2000;

// Delete (0) or Cut (1) of the selection; nothing when nothing is selected.
// A declined question and an empty deletion leave the history as it was; a
// failed automatic regeneration takes back this command alone.
void del_DeleteSelection(int16_t cut);
// Selects the decals and render-property entities of the selected entities;
// gives how many it selected and appends them to the list when one is given.
int32_t del_SelectLinkedDependants(kelList* list);
// 1 when the deletion may go on, 0 when the user declined (string ids 904, 905).
int16_t del_ConfirmDelete();
// What a confirmed deletion does to the selected entities' dependants first:
// drawing views relinked, attached dimensions and constraints deleted (each
// recorded for undo), orphaned features demoted.
void del_PrepareDependants();
// True for a solid of subtype 204 and for a solid whose top solid is one;
// such entities are hidden instead of deleted.
bool del_IsProtectedFeature(EntData* entity);
