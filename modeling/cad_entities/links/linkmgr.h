// The link graph between entities: the link record and the operations that
// add, find and remove links.
//
// There is no central table. Each entity owns a singly linked list of
// LinkRecord (EntData::LinkHead); a link between two entities is a pair of
// records, one in each list: role 1 on the parent (the input) naming the child,
// role 2 on the child (the dependent) naming the parent, with the same kind, id
// and state. New records go to the tail, so list order is creation order.
// Link ids are per parent list: id 0 asks for one above the largest id there.
//
// Every operation with an entity argument does nothing (or finds nothing) for
// a null entity. A live entity is one in delete state 0. "n-th" counts from 1.
// Everything runs on the main thread.
//
// Propagation and regeneration are in linkregen.h, replacement and history
// edits in linkedit.h; this header includes linkregen.h so that the entity
// code reaches link_Propagate through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"

class EntData;
class kelList;
class Matrix3D;
struct EntLinkPort;

// One record of an entity's link list. The entity whose list holds the record
// is its holder. A record owns its extra bytes; `next` belongs to the list.
struct LinkRecord {
    uint8_t type = 0;
    uint8_t role = LINK_ROLE_NONE;
    uint8_t state = LINK_STATE_NORMAL;
    int16_t id = 0;
    EntData* other = nullptr;  // null when not resolved after a read
    int32_t otherId = 0;       // the entity id of other; -1 when unresolved
    std::vector<unsigned char> extra;
    LinkRecord* next = nullptr;

    int16_t ExtraLen() const { return static_cast<int16_t>(extra.size()); }
};

// The entity base's link port answered by this graph (ent_SetLinkPort): the
// program installs it at start-up, so that deleting, changing and copying
// entities reach their links.
EntLinkPort link_EntityPort();

// ---- records ----
// Type 0, role 0, id 0, no other (otherId 0), no extra bytes, no next, state 1.
void link_InitRecord(LinkRecord* record);
// A new initialised record, or null when it cannot be allocated.
LinkRecord* link_NewRecord();
// Releases one record and its extra bytes (not the records after it).
void link_FreeRecord(LinkRecord* record);
// Releases a whole list and sets the head to null.
void link_FreeList(LinkRecord** head);
// Copies every field of source into destination, clears next and duplicates the extra bytes.
void link_CopyRecord(const LinkRecord* source, LinkRecord* destination);
// A copy of a whole list in the same order; null for an empty list or when memory runs out.
LinkRecord* link_CopyList(const LinkRecord* head);
// Appends a record at the tail of the holder's list.
void link_AppendRecord(EntData* holder, LinkRecord* record);
// One above the largest id of the list; 0 for an empty list. Where that would
// pass the 16-bit range, the smallest id not in use.
int16_t link_NextFreeId(const LinkRecord* list);

// ---- runs of additions ----
// While a LinkAppendRun is open (an importer opens one around a whole
// drawing), the additions remember the last record and the largest id of each
// list they append to, so that thousands of links to one entity (the
// instances of one symbol) are added in constant time each instead of each
// walking the list; a list's remembered end is checked against its head and
// followed on past records appended otherwise. Removing, detaching, moving or
// rewriting records through these functions forgets what was remembered;
// code that changes a list by hand while a run is open calls
// link_ForgetRunEnds. Runs nest; the outermost one's end forgets all.
class LinkAppendRun {
  public:
    LinkAppendRun();
    ~LinkAppendRun();
    LinkAppendRun(const LinkAppendRun&) = delete;
    LinkAppendRun& operator=(const LinkAppendRun&) = delete;
};
// Forgets the remembered ends (nothing outside a run).
void link_ForgetRunEnds();
// 0 outside a run; inside one, a number that changes whenever the remembered
// ends are forgotten. While it stays the same, the records of every list stay
// as they were and lists only grow at their ends, so a walk of a list may be
// continued from the last record it saw.
uint64_t link_RunEpoch();

// ---- adding ----
// A pair parent -> child (nothing when they are the same entity or either
// record cannot be allocated). id 0 takes link_NextFreeId of the parent's list.
void link_Add(EntData* parent, EntData* child, uint8_t type, int16_t id, uint8_t state);
// link_Add (parent, child, type, 0, state) for each parent in order, the
// child's records appended in one walk of its list (a polygon linked to
// thousands of curves is linked in linear time).
void link_AddParents(EntData* const* parents, int count, EntData* child, uint8_t type, uint8_t state);
// One record without counterpart (nothing when holder and other are the same);
// id 0 takes the holder's next free id; the extra bytes are copied. Gives the record or null.
LinkRecord* link_AddRecord(EntData* holder, EntData* other, uint8_t type, uint8_t role, uint8_t state,
                           int16_t id, int16_t extraLen, const void* extra);
// The same, keeping id 0 as it is: for copies of existing pairs, whose two
// records must keep the one id they share.
LinkRecord* link_AddRecordExact(EntData* holder, EntData* other, uint8_t type, uint8_t role, uint8_t state,
                                int16_t id, int16_t extraLen, const void* extra);
// One role-1 record with exactly the given id and type, without counterpart
// (nothing when holder and other are the same).
LinkRecord* link_AddOneSided(EntData* holder, EntData* other, int16_t id, uint8_t type);

// ---- queries on one list ----
// The n-th role-1 record of the kind (255 any, 254 any but history) with a
// non-null other: stores it and gives true; else null and false.
bool link_FindChild(LinkRecord* list, uint8_t type, int n, EntData** out);
// The same for role 2, except that records without other count too: when the
// n-th counted record has none, the output is null and the result false.
bool link_FindParent(LinkRecord* list, uint8_t type, int n, EntData** out);
// Calls function(other, argument) for every role-1 record of the kind (255 any)
// in list order until a call gives 0. Records without other are not passed.
using LinkVisitFn = int (*)(EntData* other, void* argument);
void link_ForEachChild(LinkRecord* list, uint8_t type, LinkVisitFn function, void* argument);
// The same for the role-2 records of the entity, skipping records that name the entity itself.
void link_ForEachParent(EntData* entity, uint8_t type, LinkVisitFn function, void* argument);
// False without other, for an other not live, or another role; then filter 253
// takes history records only, 254 all but history, 255 all, else that kind.
bool link_Matches(const LinkRecord* record, uint8_t role, uint8_t filter);
// Empties the list and appends the other of every record passing link_Matches; gives the count.
int32_t link_CollectOfType(kelList* out, EntData* entity, uint8_t role, uint8_t filter);
int32_t link_CountOfType(EntData* entity, uint8_t role, uint8_t filter);
// The first record after `after` (from the head of the entity's list when
// after is null) that passes link_Matches; stores its other. Null when none.
LinkRecord* link_NextMatch(EntData* entity, LinkRecord* after, uint8_t role, uint8_t filter, EntData** out);
// The n-th role-2 history record whose other is live.
bool link_FindHistoryParent(EntData* entity, int n, EntData** out);
// The n-th role-1 history record whose other is live; with throughSplit, when
// the entity's first LINK_SOLID_SPLIT child is a live split solid (subtype
// 205), that solid's n-th LINK_SOLID_SPLIT child instead (stored only when live).
bool link_FindHistoryChild(EntData* entity, int n, EntData** out, bool throughSplit);
// The first record passing link_Matches(record, 1, 253); stores its other.
LinkRecord* link_FirstHistoryChild(EntData* entity, EntData** out);
// The n-th record of the kind, any role.
bool link_FindNthOfType(LinkRecord* list, EntData** out, uint8_t type, int n);
// The first record of the entity's list naming target.
LinkRecord* link_FindRecordTo(EntData* entity, const EntData* target);
// The first record of the holder's list of the kind naming target.
LinkRecord* link_FindRecordOfType(const EntData* target, EntData* holder, uint8_t type);
// The number of records of the entity's list (kept to 16 bits: 32767 at most).
int16_t link_Count(const EntData* entity);
// Whether two solids belong to related feature chains (see linkmgr.cpp).
bool link_SolidsRelated(EntData* a, EntData* b);
// Selects the entity and, transitively, all its parents (each entity once).
void link_SelectAncestors(EntData* entity);

// ---- removing ----
// Removes and releases the holder's first record naming target; true when one was found.
bool link_RemoveRecordTo(const EntData* target, EntData* holder);
// Removes and releases that record; true when it was in the holder's list.
bool link_RemoveRecord(EntData* holder, LinkRecord* record);
// Takes the record out of the holder's list and hands it over (null when it
// was not there); its counterpart on the other entity stays.
std::unique_ptr<LinkRecord> link_DetachRecord(EntData* holder, LinkRecord* record);
// The counterpart of a record of holder's list: the record of the other
// entity naming holder with the opposite role, kind and id; failing that, of
// the opposite role and kind; failing that, of the opposite role. Null when none.
LinkRecord* link_FindCounterpart(const EntData* holder, const LinkRecord* record);
// Removes and releases a record of holder's list and its counterpart.
void link_RemovePair(EntData* holder, LinkRecord* record);
// Removes every record between a and b from both lists.
void link_Unlink(EntData* a, EntData* b);
// Removes all links of the entity and their counterparts; dependents in states
// 1 and 4 lose all their links too, transitively (each entity handled once, so
// cycles end); dependents in states 2 and 3 lose only the link to it. With
// recordUndo every changed list is recorded for undo before it changes; without
// it and with resetChildren, an entity losing its parents gets its plain subtype.
void link_RemoveAll(EntData* entity, int recordUndo, int resetChildren);
// Deletes (delete state 2) the dependents reached through states 1 and 4,
// transitively and each once; with viaUndo through the entity's undo operation.
// With alsoHistoryParents hidden history-parent solids go too. Lists stay as they are.
void link_DeleteLinked(EntData* entity, int viaUndo, int alsoHistoryParents);
// A child losing its parent links: a solid gets a body and subtype 16, a kernel
// surface subtype 225; others are left alone.
void link_ResetPlainSubtype(EntData* entity);

// ---- record operations ----
void link_SetRecordTarget(EntData* target, LinkRecord* record);
// Overwrites the record with a copy of source, names target and keeps its place in its list.
void link_OverwriteRecord(EntData* target, LinkRecord* record, const LinkRecord* source);

// ---- instance transforms (LINK_COPY extra bytes) ----
// Stores the transform as the record's 224 extra bytes.
void link_SetCopyTransform(LinkRecord* record, const Matrix3D& matrix);
// Reads it back; false when the record holds no transform of that size.
bool link_GetCopyTransform(const LinkRecord* record, Matrix3D* matrix);
// The kind word of the instance transform of the entity's first LINK_COPY parent: held by the
// entity's own record naming that parent, or else by the parent's record naming the
// entity; -1 when neither holds one.
int16_t Instance_GetTransformKind(EntData* entity);

// ---- diagnostics ----
// The text map of every link of the model list.
std::string link_FormatMap();
// Writes the map to "Link.Map" plus suffix in the user's copy of the settings
// folder (folder 2), safely (a temporary file renamed over it). A suffix
// with a path separator or ".." is refused. False when nothing was written.
bool link_DumpMap(const char* suffix);
