// The link section: writing the records of the written entities, reading them
// back with every count and length checked, and the old transform forms.
// Resolution and renumbering are in link_io_resolve.cpp, the repair pass in
// link_io_repair.cpp.
#include "modeling/cad_entities/links/link_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/link_io_repair.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/status_port.h"

static_assert(sizeof(Matrix3D) == LINK_EXTRA_MATRIX, "the transform extra is the in-memory Matrix3D");

namespace {

constexpr int16_t kMaxRecords = 32767;

bool IsBinary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

// Bytes left between the stream position and the end of its file; -1 when unknown.
long long RemainingBytes(FILE* stream) {
    struct stat st {};
    const long pos = std::ftell(stream);
    if (pos < 0 || fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long long>(st.st_size) - pos;
}

// Whether count fields of at least fieldBytes each can still be in the file.
bool Fits(FILE* stream, long long count, long long fieldBytes) {
    if (count < 0)
        return false;
    const long long remaining = RemainingBytes(stream);
    return remaining < 0 || count * fieldBytes <= remaining;
}

// The fewest bytes a Char takes: one byte binary, a digit and a line end text.
long long CharBytes(signed char mode) {
    return IsBinary(mode) ? 1 : 2;
}

// The fewest bytes one record takes before its extra bytes.
long long RecordBytes(signed char mode) {
    return IsBinary(mode) ? 1 + 1 + 1 + 2 + 4 + 4 + 2 + 4 + 4 : 9 * 2;
}

bool Fail(std::string* error, const char* message) {
    if (error != nullptr && error->empty())
        *error = message;
    LOGGER_Error(message, __FILE__, __LINE__);
    return false;
}

// The entities whose links the document writer writes with the model list.
bool IsStandardView(const EntData& e) {
    return e.Type() == ENT_VIEW && e.IsSubType() <= 4;
}

void WriteExtra(FILE* stream, signed char mode, const LinkRecord& record, int saveGeneration) {
    const int16_t length = record.ExtraLen();
    if (saveGeneration > 1 && (length == LINK_EXTRA_MATRIX || length == LINK_EXTRA_MATRIX_SHORT)) {
        Matrix3D matrix;
        std::memcpy(static_cast<void*>(&matrix), record.extra.data(), static_cast<std::size_t>(length));
        matrix.Write(stream, mode);
        return;
    }
    for (unsigned char byte : record.extra)
        FIO_WriteChar(stream, mode, byte);
}

// Reads and drops n Chars (a record whose buffer could not be allocated).
void SkipChars(FILE* stream, signed char mode, int32_t n) {
    for (int32_t i = 0; i < n && !FIO_Failed(stream); ++i)
        (void)FIO_ReadChar(stream, mode);
}

}  // namespace

// ---- writing ------------------------------------------------------------------------

bool link_IsWritable(const LinkRecord& record) {
    return record.other == nullptr || record.other->Flags().DeleteState() == ENT_LIVE;
}

int16_t link_WriteCount(const EntData& entity) {
    int32_t count = 0;
    for (const LinkRecord* r = entity.LinkHead(); r != nullptr && count < kMaxRecords; r = r->next)
        count += link_IsWritable(*r) ? 1 : 0;
    return static_cast<int16_t>(count);
}

bool link_WriteRecord(FILE* stream, signed char mode, const LinkRecord& record, int saveGeneration,
                      bool more) {
    if (stream == nullptr)
        return false;
    FIO_WriteChar(stream, mode, record.type);
    FIO_WriteChar(stream, mode, record.role);
    FIO_WriteChar(stream, mode, record.state);
    FIO_WriteShort(stream, mode, record.id);
    FIO_WriteHex(stream, mode, record.other != nullptr ? 1 : 0);
    FIO_WriteLong(stream, mode, record.other != nullptr ? record.other->GetId() : -1);
    FIO_WriteShort(stream, mode, record.ExtraLen());
    FIO_WriteHex(stream, mode, record.extra.empty() ? 0 : 1);
    FIO_WriteHex(stream, mode, more ? 1 : 0);
    if (record.ExtraLen() > 0)
        WriteExtra(stream, mode, record, saveGeneration);
    return !FIO_Failed(stream);
}

bool link_WriteEntity(FILE* stream, signed char mode, const EntData& entity, int saveGeneration) {
    int16_t left = link_WriteCount(entity);
    for (const LinkRecord* r = entity.LinkHead(); r != nullptr && left > 0; r = r->next) {
        if (!link_IsWritable(*r))
            continue;
        --left;
        if (!link_WriteRecord(stream, mode, *r, saveGeneration, left > 0))
            return false;
    }
    return !FIO_Failed(stream);
}

bool link_WriteList(const std::vector<EntData*>& written, FILE* stream, signed char mode,
                    int saveGeneration) {
    if (stream == nullptr)
        return false;
    LinkServices& services = link_Services();
    const std::string text = services.GetText(LINK_TEXT_WRITING);
    const int32_t n = static_cast<int32_t>(written.size());
    int32_t position = n;
    for (const EntData* entity : written) {
        // The progress continues that of the entity records: N .. 2N.
        if ((++position & 1023) == 0)
            status_Port().ui_SpinBusy(text, 2 * n, position);
        if (entity != nullptr && !link_WriteEntity(stream, mode, *entity, saveGeneration))
            return false;
    }
    return !FIO_Failed(stream);
}

bool link_WriteAll(bool all, FILE* stream, signed char mode, int saveGeneration) {
    std::vector<EntData*> written;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || IsStandardView(*entity))
            continue;
        if (all || entity->Flags().IsSelected() != 0)
            written.push_back(entity);
    }
    return link_WriteList(written, stream, mode, saveGeneration);
}

// ---- reading ------------------------------------------------------------------------

bool link_ReadExtra(LinkRecord* record, int16_t extraLen, FILE* stream, signed char mode, int masterVersion,
                    std::string* error) {
    if (extraLen < 0)
        return Fail(error, "Link section: a record has a negative extra length");
    if (extraLen == 0)
        return true;
    const bool asMatrix =
        masterVersion != 0 && (extraLen == LINK_EXTRA_MATRIX || extraLen == LINK_EXTRA_MATRIX_SHORT);
    if (asMatrix) {
        // The saved form of a Matrix3D: 16 + 3 + 9 fields (218 bytes binary);
        // the record keeps the whole matrix, also for the short form, so that
        // its transform is usable.
        if (!Fits(stream, 1, IsBinary(mode) ? 218 : 28 * 2))
            return Fail(error, "Link section: a transform runs past the end of the file");
        Matrix3D matrix;
        if (!matrix.Read(stream, mode) || FIO_Failed(stream))
            return Fail(error, "Link section: a transform cannot be read");
        try {
            record->extra.resize(LINK_EXTRA_MATRIX);
        } catch (const std::bad_alloc&) {
            record->extra.clear();
            return true;  // consumed; the record keeps no transform
        }
        std::memcpy(record->extra.data(), static_cast<const void*>(&matrix), LINK_EXTRA_MATRIX);
        // The bytes between the kind word and the scalar are padding: zero
        // them so that equal transforms are equal bytes.
        std::fill(record->extra.begin() + 130, record->extra.begin() + 136, 0);
        return true;
    }
    if (!Fits(stream, extraLen, CharBytes(mode)))
        return Fail(error, "Link section: extra bytes run past the end of the file");
    try {
        record->extra.resize(static_cast<std::size_t>(extraLen));
    } catch (const std::bad_alloc&) {
        // Skip by the length read, so the records after this one stay in step.
        record->extra.clear();
        SkipChars(stream, mode, extraLen);
        return !FIO_Failed(stream) || Fail(error, "Link section: extra bytes cannot be read");
    }
    for (unsigned char& byte : record->extra)
        byte = FIO_ReadChar(stream, mode);
    if (FIO_Failed(stream))
        return Fail(error, "Link section: extra bytes cannot be read");
    // Version 0 documents may hold transforms in the other byte order; a kind
    // word with any of bits 8..14 set is no kind this program writes.
    if (masterVersion == 0 && extraLen == LINK_EXTRA_MATRIX) {
        int16_t kind = 0;
        std::memcpy(&kind, record->extra.data() + 128, sizeof kind);
        if ((kind & 0x7F00) != 0)
            link_SwapMatrixBytes(record->extra.data());
    }
    return true;
}

bool link_ReadRecords(FILE* stream, signed char mode, EntData* entity, int32_t count, int masterVersion,
                      LinkReadReport* report) {
    std::string* error = report != nullptr ? &report->error : nullptr;
    if (entity == nullptr)
        return true;
    if (mode == FIO_MODE_PLAIN)
        return true;  // the entity's own list stands
    if (count < 0)
        return Fail(error, "Link section: an entity gives a negative link count");
    if (!Fits(stream, count, RecordBytes(mode)))
        return Fail(error, "Link section: the link count exceeds what the file holds");

    LinkRecord* head = nullptr;
    LinkRecord** tail = &head;
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        LinkRecord read;
        read.type = FIO_ReadChar(stream, mode);
        read.role = FIO_ReadChar(stream, mode);
        read.state = FIO_ReadChar(stream, mode);
        read.id = FIO_ReadShort(stream, mode);
        (void)FIO_ReadHex(stream, mode);  // 0/1 (or an old pointer value) for the target
        read.otherId = FIO_ReadLong(stream, mode);
        const int16_t extraLen = FIO_ReadShort(stream, mode);
        (void)FIO_ReadHex(stream, mode);  // the same for the extra bytes
        (void)FIO_ReadHex(stream, mode);  // and for the next record
        if (FIO_Failed(stream)) {
            ok = Fail(error, "Link section: a link record is cut short");
            break;
        }
        if (!link_ReadExtra(&read, extraLen, stream, mode, masterVersion, error)) {
            ok = false;
            break;
        }
        LinkRecord* kept = new (std::nothrow) LinkRecord();
        if (kept == nullptr) {
            if (report != nullptr)
                ++report->recordsSkipped;
            continue;
        }
        kept->type = read.type;
        kept->role = read.role;
        kept->state = read.state;
        kept->id = read.id;
        kept->otherId = read.otherId;
        kept->extra.swap(read.extra);
        *tail = kept;
        tail = &kept->next;
        if (report != nullptr)
            ++report->recordsRead;
    }
    link_FreeList(&entity->LinkHead());
    link_ForgetRunEnds();
    entity->LinkHead() = head;
    return ok;
}

bool link_ReadAll(FILE* stream, signed char mode, EntData* after, int masterVersion, double fileVersion,
                  LinkReadReport* report) {
    LinkReadReport local;
    LinkReadReport& out = report != nullptr ? *report : local;
    if (stream == nullptr && mode != FIO_MODE_PLAIN)
        return Fail(&out.error, "Link section: no stream");
    LinkServices& services = link_Services();
    bool ok = true;
    // Whether any entity of the read may hold records; without any, the repair
    // after the read has far less to do.
    bool linked = mode == FIO_MODE_PLAIN;
    {
        LinkRegenPhaseScope phase(1);
        const bool progress = mode != FIO_MODE_PLAIN;
        const int32_t headerCount = std::max<int32_t>(FIO_GetHeaderCount(), 0);
        int32_t position = headerCount;
        const int32_t total = 3 * headerCount;
        const std::string readingText = services.GetText(LINK_TEXT_READING);
        // The read's steps show as passing texts: once it is done, the running
        // tool's prompt shows again.
        if (progress)
            status_Port().ui_ShowStatus(4, 0, readingText.c_str());

        EntListElement* first = ModelList != nullptr ? ModelList->NextAfter(after) : nullptr;
        // A read that leaves no entity with records needs no resolving walk: the
        // file ids and the largest id are taken here, while the entity is at hand.
        bool anyRecords = false;
        int32_t largest = 0;
        for (EntListElement* e = first; e != nullptr && ok; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr)
                continue;
            if (progress && (++position & 1023) == 0)
                status_Port().ui_SpinBusy(readingText, total, position);
            entity->SetFileId(entity->GetId());
            largest = std::max(largest, entity->GetId());
            const int16_t count = entity->Flags().currentPoint;
            anyRecords = anyRecords || count != 0;
            // The count travels in the header only; the field is the entity's own again.
            entity->Flags().currentPoint = 0;
            if (count != 0) {
                ok = link_ReadRecords(stream, mode, entity, count, masterVersion, &out);
            } else if (mode != FIO_MODE_PLAIN) {
                link_FreeList(&entity->LinkHead());
            }
        }
        linked = linked || anyRecords;
        if (ok && stream != nullptr && FIO_Failed(stream))
            ok = Fail(&out.error, "Link section: the stream failed");
        if (ok) {
            if (progress)
                status_Port().ui_ShowStatus(4, 0, services.GetText(LINK_TEXT_RESOLVING).c_str());
            // Without a link section (plain mode) entities may hold records from elsewhere.
            if (anyRecords || mode == FIO_MODE_PLAIN) {
                out.unresolved += link_ResolveAfterRead(first);
            } else {
                link_RenumberAfterRead(first, largest);
            }
            if (mode == FIO_MODE_PLAIN)
                link_ConvertOldTransforms(first);
        }
        if (progress && mode != FIO_MODE_BINARY_DOC)
            status_Port().ui_EndProgress();
        if (progress)
            status_Port().ui_ShowStatus(5, 0, "");
    }
    if (!ok)
        return false;
    LinkRepairCount repaired;
    if (linked)
        out.oneSidedRemoved += link_RepairAfterRead(after, fileVersion, &repaired);
    else
        link_RepairAfterUnlinkedRead(after, fileVersion, &repaired);
    out.viewMembersDropped += repaired.viewMembersDropped;
    out.madePlain += repaired.madePlain;
    return true;
}

// ---- transforms of old documents --------------------------------------------------

void link_SwapDouble(unsigned char* bytes) {
    std::reverse(bytes, bytes + 8);
}

void link_SwapPoint(unsigned char* bytes) {
    for (int i = 0; i < 3; ++i)
        link_SwapDouble(bytes + 8 * i);
}

void link_SwapMatrixBytes(unsigned char* bytes) {
    if (bytes == nullptr)
        return;
    // The layout with reals aligned on 4 bytes starts the values after the kind
    // word 4 bytes earlier.
    if (bytes[129] != 0)
        std::memmove(bytes + 136, bytes + 132, 80);
    for (int i = 0; i < 16; ++i)
        link_SwapDouble(bytes + 8 * i);
    std::swap(bytes[128], bytes[129]);
    link_SwapDouble(bytes + 136);  // scalar
    link_SwapDouble(bytes + 144);  // angle
    link_SwapPoint(bytes + 152);   // X axis
    link_SwapPoint(bytes + 176);   // Y axis
    link_SwapPoint(bytes + 200);   // origin
}

void link_ConvertOldTransforms(EntListElement* first) {
    for (EntListElement* e = first; e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        const bool instance = (entity->Type() == ENT_ASURF && entity->IsSubType() == 22) ||
                              (entity->Type() == ENT_SOLID && entity->IsSubType() == 220);
        if (!instance)
            continue;
        EntData* parent = nullptr;
        if (!link_FindParent(entity->LinkHead(), LINK_COPY, 1, &parent) || parent == nullptr)
            continue;
        LinkRecord* record = link_FindRecordOfType(parent, entity, LINK_COPY);
        if (record == nullptr || record->extra.size() < 16 * sizeof(double))
            continue;
        double values[16];
        std::memcpy(values, record->extra.data(), sizeof values);
        Matrix3D matrix;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrix.m[r][c] = values[4 * r + c];
        link_SetCopyTransform(record, matrix);
    }
}
