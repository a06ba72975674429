// The link section of the native document: the link records of the written
// entities, after the entity records, and their reading back.
//
// In memory a record points at the other entity; on file it names it by entity
// id. Writing stores, per entity, as many records as link_WriteCount gives (the
// document writer puts that number in the entity's header). Words that held
// pointers in older writers (the other entity, the extra bytes, the next
// record) are written as 0 or 1, never as an address.
//
// Reading runs in three steps over the entities a read appended after a given
// entity: read each entity's records, resolve each record's target by id among
// those entities only (never among entities that were already in the model, so
// a merge cannot link to an unrelated entity with the same small id), then
// renumber the new ids past the ones in use when the read was a merge. The
// repair pass (link_io_repair.h) follows. Every count and length read is checked
// against the bytes left in the file; a damaged section fails the read with a
// message instead of desynchronising what follows.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class EntData;
class EntListElement;
struct LinkRecord;

// Status texts of the link section.
inline constexpr int LINK_TEXT_UNRESOLVED = 923;  // a target was not in the document
inline constexpr int LINK_TEXT_READING = 924;     // reading the link records
inline constexpr int LINK_TEXT_RESOLVING = 925;   // resolving them
inline constexpr int LINK_TEXT_WRITING = 927;     // writing them

// The sizes of extra bytes stored as a transform (a whole Matrix3D, or the
// shorter form of platforms that aligned its reals on 4 bytes).
inline constexpr int16_t LINK_EXTRA_MATRIX = 224;
inline constexpr int16_t LINK_EXTRA_MATRIX_SHORT = 220;

// What one read of the link section found.
struct LinkReadReport {
    int32_t recordsRead = 0;
    int32_t unresolved = 0;          // records whose target the file did not hold
    int32_t recordsSkipped = 0;      // records dropped because memory ran out
    int32_t oneSidedRemoved = 0;     // records removed by the repair pass
    int32_t viewMembersDropped = 0;  // drawing-view members without a link to their view, taken out
    int32_t madePlain = 0;           // solids and surfaces made plain: their parent links are missing
    std::string error;               // why the read failed, for the user
};

// ---- writing ----

// Whether a record goes to the file: its target is unresolved or live. Records
// to entities kept only for undo stay out, as those entities do.
bool link_IsWritable(const LinkRecord& record);
// The number of records link_WriteEntity writes for the entity (at most 32767).
int16_t link_WriteCount(const EntData& entity);
// One record: type, role, state, id, 0/1 for the target, the target's id (-1
// unresolved), the extra length, 0/1 for the extra bytes, 0/1 for a following
// record of the same entity, then the extra bytes in the generation's form.
bool link_WriteRecord(FILE* stream, signed char mode, const LinkRecord& record, int saveGeneration,
                      bool more);
// The link_WriteCount records of one entity, in list order.
bool link_WriteEntity(FILE* stream, signed char mode, const EntData& entity, int saveGeneration);
// The section for exactly the entities whose records were written, in file order.
bool link_WriteList(const std::vector<EntData*>& written, FILE* stream, signed char mode, int saveGeneration);
// The section for the model list: each live entity that is not a standard view
// (type 23, subtype 0..4), when `all` is set or the entity is selected; the
// same entities the document writer writes.
bool link_WriteAll(bool all, FILE* stream, signed char mode, int saveGeneration);

// ---- reading ----

// Reads the section for the entities of the model list after `after` (all
// when null), resolves, renumbers and repairs. False on a damaged section, with
// report->error saying why; the entities' lists are then left as read so far
// (the caller discards the read).
bool link_ReadAll(FILE* stream, signed char mode, EntData* after, int masterVersion, double fileVersion,
                  LinkReadReport* report = nullptr);
// Reads `count` records into a new list that replaces the entity's. Stream mode
// 4 reads nothing and keeps the list. False with *error on damaged input.
bool link_ReadRecords(FILE* stream, signed char mode, EntData* entity, int32_t count, int masterVersion,
                      LinkReadReport* report);
// Reads the extraLen extra bytes of a record (checked against the file first).
// When memory runs out the bytes are still consumed, so the stream stays in
// step, and the record keeps none. False only for damaged input.
bool link_ReadExtra(LinkRecord* record, int16_t extraLen, FILE* stream, signed char mode, int masterVersion,
                    std::string* error);

// ---- resolution and renumbering ----

// Resolves every record of the entities from `first` to the end of the model
// list by the ids they carry, searching only those entities. Unresolved records
// get no target and id -1; status text 923 is shown once. Gives the number of
// records left unresolved (those already -1 in the file not counted).
int32_t link_ResolveAll(EntListElement* first);
// When `first` has a predecessor (a merge into a non-empty model), moves the ids
// of the entities from `first` on, and their records' target ids, past
// NextEntityId; then NextEntityId becomes one above the largest of those ids
// (it is never lowered).
void link_RenumberIds(EntListElement* first);
// After a read: gives every entity from `first` on its file id (its id as
// read), then does what link_ResolveAll and link_RenumberIds do, in one walk.
// Gives the number of records left unresolved.
int32_t link_ResolveAfterRead(EntListElement* first);
// The renumbering of link_RenumberIds for a read whose largest id is known:
// without a predecessor of `first` only NextEntityId moves (never lowered).
void link_RenumberAfterRead(EntListElement* first, int32_t largest);
void link_OffsetIds(EntListElement* first, int32_t offset);
void link_OffsetRecordIds(EntData* entity, int32_t offset);

// ---- transforms of old documents ----

// Instances (surface subtype 22, solid subtype 220) from `first` on: the 16
// reals of their LINK_COPY record's extra bytes become a whole Matrix3D.
void link_ConvertOldTransforms(EntListElement* first);
// The 224 bytes of a Matrix3D written by a platform of the other byte order.
void link_SwapMatrixBytes(unsigned char* bytes);
void link_SwapDouble(unsigned char* bytes);
void link_SwapPoint(unsigned char* bytes);
