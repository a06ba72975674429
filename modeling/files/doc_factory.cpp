// The registry of entity kinds and the record reader built on it.
#include "modeling/files/doc_factory.h"

#include <array>
#include <new>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_generic.h"

namespace {

// Turns a type code read from a document into an entity: a table indexed by type gives the maker,
// the new object reads its own record, its values are checked, and it goes to the list or to the
// kind's placement. Types without a maker, and records their class declines, become GenericClass
// entities instead. Function-local statics hold the table and the notes that entity readers and
// writers leave for the document code. The functions that hand out such notes also clear them, so
// they are not reported twice.
std::array<DocEntityKind, DOC_MAX_ENTITY_TYPE + 1>& Kinds() {
    static std::array<DocEntityKind, DOC_MAX_ENTITY_TYPE + 1> kinds;
    return kinds;
}

// The default kinds: a bare base-class entity for type 27.
void RegisterDefaults() {
    // The defaults go in once, so a later call does not overwrite a kind that was since registered
    // or removed for type 27.
    static bool done = false;
    if (done)
        return;
    done = true;
    Kinds()[27].make = [](int) {
        auto entity = std::make_unique<EntData>();
        entity->SetType(27);
        return entity;
    };
}

bool Place(const DocEntityKind& kind, std::unique_ptr<EntData> entity, EntListClass& list) {
    if (kind.place)
        return kind.place(std::move(entity), list);
    // The list gets a raw pointer while the unique_ptr still owns the entity, so a refused append
    // frees it on return.
    if (!list.Append(entity.get()))
        return false;
    entity.release();  // the owning list has it now
    return true;
}

// Every record read passes here: one that holds a coordinate, radius or length
// beyond the model's range (or one that is not a number) is refused, so that no
// such value reaches the kernel, which would refuse it in its own blocks and may
// run for minutes on it (a sweep of a circle centred at -2.7e154).
bool InModelRange(const EntData& entity) {
    if (entity.ModelValuesInRange())
        return true;
    // DOC_ReadBody takes this reason and shows it in place of its general message about a damaged
    // record.
    DOC_SetEntityReadError(
        "The record of entity " + std::to_string(entity.GetId()) +
        " holds a coordinate, radius or length that is not a number within the model's range "
        "(at most 1e15 in size).");
    return false;
}

// Success leaves the new entity at the list's tail, where DOC_ReadEntity looks for it to mark it
// declined.
int ReadGeneric(FILE* stream, signed char mode, EntListClass& list) {
    std::unique_ptr<GenericClass> generic(new (std::nothrow) GenericClass());
    if (!generic)
        return ENT_READ_FAILED;
    if (generic->Read(stream, mode) != ENT_READ_OK || !InModelRange(*generic))
        return ENT_READ_FAILED;
    if (!list.Append(generic.get()))
        return ENT_READ_FAILED;
    generic.release();
    return ENT_READ_OK;
}

}  // namespace

DocTypeCode DOC_SplitTypeCode(int16_t code) {
    // Unsigned bits keep the sign out of the shift: 0xFF01 gives type 255, which DOC_ReadBody
    // refuses, not -1. Code 0x1210 gives type 18, subtype 16; 0x0012 gives type 18, subtype -1.
    const uint16_t bits = static_cast<uint16_t>(code);
    DocTypeCode result;
    if ((bits >> 8) == 0) {
        result.type = bits & 0xFF;
    } else {
        result.type = bits >> 8;
        result.subType = bits & 0xFF;
    }
    return result;
}

// Type 18 with subtype 16 gives 4624 from generation 5 on and 18 below it, where the subtype is
// lost.
int16_t DOC_MakeTypeCode(int type, int subType, int generation) {
    if (generation >= 5)
        return static_cast<int16_t>(static_cast<uint16_t>(((type & 0xFF) << 8) | (subType & 0xFF)));
    return static_cast<int16_t>(type & 0xFF);
}

DocEntityKind DOC_RegisterEntityKind(int type, DocEntityKind kind) {
    // The defaults must be in before the table changes, or their first later use would replace a
    // kind just registered for type 27.
    RegisterDefaults();
    if (type < 0 || type > DOC_MAX_ENTITY_TYPE) {
        LOGGER_Error("DOC_RegisterEntityKind: type out of range", __FILE__, __LINE__);
        return {};
    }
    DocEntityKind previous = std::move(Kinds()[static_cast<std::size_t>(type)]);
    Kinds()[static_cast<std::size_t>(type)] = std::move(kind);
    return previous;
}

void DOC_ResetEntityKinds() {
    for (DocEntityKind& kind : Kinds())
        kind = {};
    RegisterDefaults();
}

namespace {
std::string& EntityReadError() {
    static std::string reason;
    return reason;
}
}  // namespace

void DOC_SetEntityReadError(const std::string& reason) {
    EntityReadError() = reason;
}

std::string DOC_TakeEntityReadError() {
    std::string reason;
    reason.swap(EntityReadError());
    return reason;
}

namespace {
std::vector<EntData*>& KernelDataLost() {
    static std::vector<EntData*> entities;
    return entities;
}
}  // namespace

// The notes do not own their entities, and one whose record is refused afterwards is already
// deleted. Compare these pointers with those in the list, as ScanReadList does, before using them.
void DOC_NoteKernelDataLost(EntData* entity) {
    if (entity != nullptr)
        KernelDataLost().push_back(entity);
}

std::vector<EntData*> DOC_TakeKernelDataLost() {
    std::vector<EntData*> entities;
    entities.swap(KernelDataLost());
    return entities;
}

namespace {
struct KernelDataNotes {
    bool collecting = false;
    std::vector<EntData*> entities;
};
KernelDataNotes& NotSaved() {
    static KernelDataNotes notes;
    return notes;
}
}  // namespace

void DOC_BeginKernelDataNotes() {
    // Assigning a fresh value also drops entities left from an earlier collection.
    NotSaved() = {true, {}};
}

bool DOC_NoteKernelDataNotSaved(EntData* entity) {
    if (!NotSaved().collecting)
        return false;
    if (entity != nullptr)
        NotSaved().entities.push_back(entity);
    return true;
}

std::vector<EntData*> DOC_EndKernelDataNotes() {
    std::vector<EntData*> entities;
    entities.swap(NotSaved().entities);
    NotSaved().collecting = false;
    return entities;
}

// GenericClass::WriteData asks this to decide whether kept bytes need the mark that makes the
// kind's reader decline them again, so the answer must agree with the choice DOC_ReadEntity makes.
bool DOC_KindReadsType(int type) {
    RegisterDefaults();
    return type >= 0 && type <= DOC_MAX_ENTITY_TYPE && type != ENT_OLD_DIMENSION &&
           static_cast<bool>(Kinds()[static_cast<std::size_t>(type)].make);
}

int DOC_ReadEntity(FILE* stream, signed char mode, int type, int subType, EntListClass& newEntities) {
    RegisterDefaults();
    if (stream == nullptr || type < 0 || type > DOC_MAX_ENTITY_TYPE)
        return ENT_READ_FAILED;
    const DocEntityKind& kind = Kinds()[static_cast<std::size_t>(type)];
    // Type 6 (the old dimension) is always kept as recorded; unregistered types too.
    if (type == ENT_OLD_DIMENSION || !kind.make)
        return ReadGeneric(stream, mode, newEntities);

    // Position and record level are both taken before the kind's reader moves them; a second read
    // needs the two restored together.
    const long start = std::ftell(stream);
    const int level = FIO_GetRecordLevel(stream);
    std::unique_ptr<EntData> entity;
    try {
        entity = kind.make(subType);
    } catch (const std::bad_alloc&) {
        return ENT_READ_FAILED;
    }
    if (!entity)
        return ENT_READ_FAILED;
    const int result = entity->Read(stream, mode);
    if (result == ENT_READ_OK) {
        if (!InModelRange(*entity))
            return ENT_READ_FAILED;
        return Place(kind, std::move(entity), newEntities) ? ENT_READ_OK : ENT_READ_FAILED;
    }
    // A clean decline (no stream fault) is read again as a generic record.
    if (result == ENT_READ_DECLINED && start >= 0 && !FIO_Failed(stream)) {
        entity.reset();
        if (FIO_Seek(stream, start) != 0)
            return ENT_READ_FAILED;
        FIO_SetRecordLevel(stream, level);
        // This bypasses the kind's placement: a declined record goes to the list of new entities
        // even when its kind keeps entities elsewhere.
        const int kept = ReadGeneric(stream, mode, newEntities);
        if (kept == ENT_READ_OK)
            if (auto* generic = dynamic_cast<GenericClass*>(newEntities.TailEntity()))
                generic->MarkDeclined();
        return kept;
    }
    // Reached when the reader failed, or when it declined but the stream has a fault or its start
    // position is unknown.
    return ENT_READ_FAILED;
}
