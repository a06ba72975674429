// Kernel data in the document's kernel section: the form of the older document
// generations (master versions 0 and 1), which keep every body in one section
// after the other sections instead of inside the entity records.
//
// The section is the 16-bit code 2000 and a length-prefixed block. Ours holds a
// marker text, a version, one tag per body (the id of the entity the body
// belongs to) and one kernel block with the bodies. The record of each
// body-carrying entity holds a body marker that says whether its body is in the
// section; its reader sets the entity's expectsDocumentBody flag. On open the
// section gives each body to the entity its tag names (by the entity's id, or
// the id it had in the file); only bodies without a tag go to the entities still
// waiting, in order. A tag that names no entity is reported and its body
// dropped; an entity left waiting ends deleted (kept for undo) and reported, so
// that the rest of the document opens. A section that is not ours (kernel data in a
// form this program does not read) is stepped over by its length and reported.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "modeling/files/doc_sections.h"
#include "platform/kernel/bodies/body.h"

class EntData;

// Writes the section's content (the caller writes the code and the block around
// it): the body of every live entity that carries one, has one, passes the
// criterion and, for a solid, keeps its body in documents (BodyNeedsSaving).
// The block records the kernel version of the generation being written. A body
// two entities share is written once, with a beep. True when at least one body
// was written; with none, nothing is written.
bool GEI_WriteDocumentBodies(FILE* file, signed char mode, int16_t criterion);

// The number of entities after startEntity (all when null) in the model list that
// carry a body and expect one from the section.
int32_t GEI_CountBodyCarriers(EntData* startEntity);

// Reads the kernel section in stream mode (`stream` just after the block's
// length slot, `sectionEnd` the offset just past the block) and gives the bodies
// to the entities after startEntity; or, without a stream, imports the SAT file
// at `path` (sat.h). True when a body was restored, or when no entity
// expects one (then nothing is read). `report`, when given, receives what was
// stepped over, unmatched or missing.
bool GEI_ReadSat(const char* path, FILE* stream, signed char mode, bool text, EntData* startEntity,
                 long sectionEnd = -1, DocReadReport* report = nullptr);

// Gives the bodies to the waiting entities after startEntity: by tag first, then
// the untagged bodies in order. Every entity given a body is added to `relinked`.
// Answers the number of bodies given.
int32_t GEI_RelinkBodies(EntData* startEntity, const std::vector<tvk::BodyPtr>& bodies,
                         const std::vector<tvk::Id>& tags, std::unordered_set<const EntData*>* relinked,
                         DocReadReport* report);

// After a re-link: entities read as deleted lose their bodies; an entity still
// waiting for its body becomes deleted (state 2, kept for undo) with status text
// 10 and a beep, unless it builds its body again itself (RebuildsOwnBody). Every
// waiting flag is cleared.
void GEI_FinishRelink(EntData* startEntity, const std::unordered_set<const EntData*>& relinked,
                      DocReadReport* report);

// No body came from the section: every waiting entity after startEntity is left
// without one (status text 10) and its flag cleared.
void GEI_DropBodyMarkers(EntData* startEntity);

// The handler of the document's kernel section, installed by the program in
// place of the document's default.
DocSectionHandler acis_KernelSectionHandler();
