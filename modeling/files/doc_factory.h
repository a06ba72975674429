// The entity factory of the native document: a type code read from the file
// becomes an object of the right class, which reads its own record.
//
// Each entity kind registers itself once (at start-up, or in a test) with a
// maker and, when it is not simply appended to the model list, a placement.
// A type without a registered kind is read as a GenericClass entity that keeps
// its record by length; 6 is always generic; a type above 41 fails the read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class EntData;
class EntListClass;

// The highest type code a document may hold.
inline constexpr int DOC_MAX_ENTITY_TYPE = 41;

// A type code of the entity record split into type and subtype: a high byte of
// 0 gives the low byte as type and subtype -1 (unknown); otherwise the high
// byte is the type and the low byte the subtype.
struct DocTypeCode {
    int type = 0;
    int subType = -1;
};
DocTypeCode DOC_SplitTypeCode(int16_t code);
// The code written for an entity: type * 256 + subtype for save generations 5
// and later, the type alone below.
int16_t DOC_MakeTypeCode(int type, int subType, int generation);

// What a kind does with an entity that read 101: by default it is appended to
// the list of new entities. A placement may keep it elsewhere (the view list)
// or drop it; it answers false when the document read must fail.
using DocEntityMaker = std::function<std::unique_ptr<EntData>(int subType)>;
using DocEntityPlacement = std::function<bool(std::unique_ptr<EntData> entity, EntListClass& newEntities)>;

struct DocEntityKind {
    DocEntityMaker make;
    DocEntityPlacement place;  // empty: append
};

// Registers (or, with an empty maker, removes) the kind of a type code 0..41.
// Gives the previous registration.
DocEntityKind DOC_RegisterEntityKind(int type, DocEntityKind kind);
// Removes every registration (tests).
void DOC_ResetEntityKinds();

// Whether a registered kind reads records of the type (type 6, the old dimension,
// is always kept as recorded).
bool DOC_KindReadsType(int type);

// Reads one record of the given type (the type code has been read) and places
// the entity: ENT_READ_OK when kept, ENT_READ_FAILED when the document read
// must stop. A record its class declines is read again, from where it started,
// as a generic entity. Never ENT_READ_DECLINED.
int DOC_ReadEntity(FILE* stream, signed char mode, int type, int subType, EntListClass& newEntities);

// The reason an entity's reader gives when it fails the document read (data it
// cannot read and cannot step over, say): the read's message shows it in place of
// the general one. Each document read starts with none.
void DOC_SetEntityReadError(const std::string& reason);
// The reason given since the last call, which clears it.
std::string DOC_TakeEntityReadError();

// An entity's reader notes that the entity's kernel data could not be read (a block
// whose checksum, shape or ids do not hold): the entity is kept, without its body,
// and the document read reports it (DocReadReport::solidsLostKernelData) so that it
// is made again from its defining data. Each document read starts with none.
void DOC_NoteKernelDataLost(EntData* entity);
// The entities noted since the last call, in the order noted; the call clears them.
std::vector<EntData*> DOC_TakeKernelDataLost();

// A document save collects the entities whose kernel data could not be written
// (a body holding numbers a reader refuses): each is saved without it, and the
// save names them when it is done. DOC_BeginKernelDataNotes starts collecting
// (with none); DOC_NoteKernelDataNotSaved answers false when no save collects, so
// that the writer reports the failure itself; DOC_EndKernelDataNotes stops and
// gives the entities noted, in the order noted.
void DOC_BeginKernelDataNotes();
bool DOC_NoteKernelDataNotSaved(EntData* entity);
std::vector<EntData*> DOC_EndKernelDataNotes();
