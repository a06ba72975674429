// The repair pass after a document's links were read, and when a drawing
// window closes: removes links that only one side lists, breaks group cycles,
// upgrades the feature history of old documents and gives entities that lost
// their parents their plain subtypes, until nothing it took out is still named
// by a record: the model a read gives is the one every read of its save gives.
//
// Every pass works on the entities of the model list after `after` (all when
// null), except the group clean-up, which looks at the whole list. No pass can
// fail; each runs to completion however many links it must repair.
#pragma once

#include <cstdint>

class EntData;

// What the pass changed that the user is told: drawing-view members without
// a link to their view (taken out with the read) and solids and surfaces made
// plain because their parent links are missing.
struct LinkRepairCount {
    int32_t viewMembersDropped = 0;
    int32_t madePlain = 0;
};

// The whole pass; gives the number of one-sided records removed. `count`,
// when given, receives what the pass took out and made plain.
int32_t link_RepairAfterRead(EntData* after, double fileVersion, LinkRepairCount* count = nullptr);
// The same pass after a read that left every entity after `after` without
// records; with `after` null it walks the model once instead of several times.
void link_RepairAfterUnlinkedRead(EntData* after, double fileVersion, LinkRepairCount* count = nullptr);
// Removes every resolved record that has no counterpart of its own: a role-1
// record of P naming C pairs with one role-2 record of C naming P of the same
// kind and id, and the reverse. Records of another role, records naming their
// own holder and the surplus of a pair listed more often on one side than on
// the other are removed too. Afterwards no resolved record can outlive its
// target. Unresolved records stay. Gives the number removed.
int32_t link_FixOneSided(EntData* after);
// Entities without records that are groups or hidden in state 2 become
// temporary; group cycles are broken (link_BreakGroupCycle until false).
void link_CleanGroups();
// Breaks the group cycles found in one walk of the model: a group member of
// itself, or two groups members of each other (both links go, with their
// counterparts; the inner one is shown again).
// False when none was found.
bool link_BreakGroupCycle();
// Documents of version 2.61 and older: history holders with a child are
// marked for regeneration; split solids and their pieces get history links.
void link_UpgradeOldHistory(double fileVersion, EntData* after);
// Solids without a history root or parent become plain solids, surfaces
// without a parent plain surfaces (recorded for undo when asked). Plain solids
// without a kernel body are kept: the document reader reports them.
// Gives the number of entities made plain.
int32_t link_AdjustSubtypes(EntData* after, int recordUndo);
// Render-property entities lose their regeneration mark.
void link_ClearRenderPropsMarks(EntData* after);
// Entities owned by a drawing view that have no records become temporary;
// gives their number.
int32_t link_DropOrphanViewMembers(EntData* after);
// Removes, with their counterparts, the records of live entities after `after`
// that name an entity that is not live (no save writes them); gives their number.
int32_t link_RemoveRecordsToDropped(EntData* after);
