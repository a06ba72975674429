// Kernel data inside entity records.
//
// In the current document generations a solid, kernel surface, kernel curve or
// group keeps its kernel data at the end of its own record: the kernel field, a
// 16-bit flag followed, when it is 1, by the entity's kernel block (the kernel
// layer's native block, platform/kernel/io/io.h: a header with tag, version, payload
// length and checksum, then the bodies with their ids and attributes). In the
// text encoding the header and the payload are two runs of hexadecimal data, so
// a reader knows the payload's length before it reads it.
//
// A save writes a solid's body only when someone can still see it: the solid is
// live and shown, or linked (directly or through other hidden or deleted
// entities) to an entity that is. That is decided once for the whole save
// (GEI_BeginBodySave) and looked up per solid. An open gives each entity the
// first body of its block, makes its ids unique, numbers what has none and
// raises the id counter above them; curves keep their ids exactly as saved.
//
// Damaged data costs only its own entity: a block whose checksum, shape or id
// table does not hold leaves the entity without a body and the reader just past
// the block, by its own length (or at the end of the record when the record
// says where that is); a solid's reader then reports the solid, which the open
// rebuilds from its defining data (solid_io.h). Data that is not a block of ours (kernel data in another
// binary form, which has no length to step over) fails the document read
// with a message: a model never opens half read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_set>

class EntData;
class EntListClass;

// The save criterion of the kernel blocks: GEI_SAVE_ALL (1) at start, or
// GEI_SAVE_SELECTED_LIVE (3) while a save writes only the selection.
void GEI_SetSaveSelection(int16_t criterion);
int16_t GEI_GetSaveSelection();

// Whether an entity's kernel data should be written. Always true for an entity
// that is not a solid; for a solid, whether GEI_WalkLiveLinks from it answers true.
bool GEI_NeedsBodySave(EntData* entity);

// The search behind GEI_NeedsBodySave: true when the entity is live and shown
// (hidden byte 0, delete state 0), or when one of the entities its link records
// name (not yet in `visited`) answers true. A history-holder solid (subtype 53)
// does not search through its parents. Entities are added to `visited`.
bool GEI_WalkLiveLinks(EntData* entity, std::unordered_set<const EntData*>* visited);

// Decides GEI_NeedsBodySave for every entity of the model and every entity linked
// to one, in one walk over the links; until GEI_EndBodySave the answers are looked
// up. The document save brackets its write with them.
void GEI_BeginBodySave(EntListClass* model);
void GEI_EndBodySave();

// Writes the entity's kernel block at the file's position: the objects collected
// from it (collect.h) when it needs its body saved and matches the save
// criterion. 1 when a block was written. 0 when nothing was written: no file or
// entity, nothing to write, or a block that could not be made (reported through
// GEI_ReportError).
int16_t GEI_SaveEntityBodies(EntData* entity, FILE* file, signed char mode);

// Reads one kernel block and gives its first body to the entity (when it carries
// one), then drops it again for an entity whose delete state is not 0. Later bodies
// of the block are released. With the Filing preference "AcisCheckOnOpen" on, a
// first body that the validity check rejects, or that cannot be checked, is dropped
// with the rest. 1 when a body was restored; 0 otherwise (the entity then has no
// body). `recordEnd`, when not -1, is the file offset where the entity's record
// ends: a block that does not fit before it is stepped over to there. When the
// data is not one of our blocks, or cannot be stepped over, the stream is marked
// failed and the document read's message says why (DOC_SetEntityReadError).
int16_t GEI_RestoreEntityBodies(EntData* entity, FILE* file, signed char mode, long recordEnd = -1);

// The whole kernel field of a record: the flag, then the block (GEI_SaveEntityBodies).
// When no block is written the flag is set back to 0. Answers what it wrote as the
// flag (1 or 0).
int16_t GEI_WriteKernelField(EntData* entity, FILE* file, signed char mode);
// Reads the kernel field: a flag of 0 leaves the entity without a body; otherwise
// GEI_RestoreEntityBodies. Answers 1 when a body was restored.
int16_t GEI_ReadKernelField(EntData* entity, FILE* file, signed char mode, long recordEnd = -1);
