// The registry of section handlers and the defaults that stand in until each
// section's owner installs its own.
#include "modeling/files/doc_sections.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/cad_entities/core/linkmgr.h"
#include "modeling/files/doc_services.h"
#include "modeling/math/matrix3d.h"

namespace {

long RemainingBytes(FILE* stream) {
    struct stat st {};
    const long pos = std::ftell(stream);
    if (pos < 0 || fstat(fileno(stream), &st) != 0)
        return -1;
    return static_cast<long>(st.st_size) - pos;
}

// Whether count items of at least itemBytes each can still be in the file.
bool Fits(FILE* stream, long long count, long long itemBytes) {
    if (count < 0)
        return false;
    const long remaining = RemainingBytes(stream);
    return remaining < 0 || count * itemBytes <= remaining;
}

bool Binary(signed char mode) {
    return mode == FIO_MODE_BINARY_DOC || mode == FIO_MODE_BINARY;
}

bool Fail(DocReadContext& ctx, const char* message) {
    if (ctx.error.empty())
        ctx.error = message;
    LOGGER_Error(message, __FILE__, __LINE__);
    return false;
}

// ---- links ----------------------------------------------------------------------
// The record of one link: type, role, state, id, a 0/1 word for the other
// entity, its id, the extra length, 0/1 words for the extra bytes and for a
// following record, then the extra bytes. No pointer value is ever written.

constexpr int16_t kMatrixExtra = 224;
constexpr int16_t kShortMatrixExtra = 220;

// A record goes to the file when its target is unresolved or live.
bool Writable(const LinkRecord* r) {
    return r->other == nullptr || r->other->Flags().DeleteState() == ENT_LIVE;
}

int16_t DefaultLinkCount(const EntData& entity, const DocWriteContext&) {
    int32_t count = 0;
    for (const LinkRecord* r = entity.LinkHead(); r != nullptr; r = r->next)
        count += Writable(r) ? 1 : 0;
    return static_cast<int16_t>(count > 32767 ? 32767 : count);
}

bool MatrixSized(int16_t length) {
    return (length == kMatrixExtra || length == kShortMatrixExtra) && sizeof(Matrix3D) == kMatrixExtra;
}

void WriteExtra(FILE* s, signed char mode, const LinkRecord& r, int generation) {
    const int16_t length = r.ExtraLen();
    if (generation > 1 && MatrixSized(length)) {
        Matrix3D matrix;
        std::memcpy(static_cast<void*>(&matrix), r.extra.data(), static_cast<std::size_t>(length));
        matrix.Write(s, mode);
        return;
    }
    for (unsigned char byte : r.extra)
        FIO_WriteChar(s, mode, byte);
}

bool DefaultWriteLinks(DocWriteContext& ctx) {
    for (EntData* entity : ctx.written) {
        int16_t left = DefaultLinkCount(*entity, ctx);
        for (const LinkRecord* r = entity->LinkHead(); r != nullptr && left > 0; r = r->next) {
            if (!Writable(r))
                continue;
            --left;
            FIO_WriteChar(ctx.stream, ctx.mode, r->type);
            FIO_WriteChar(ctx.stream, ctx.mode, r->role);
            FIO_WriteChar(ctx.stream, ctx.mode, r->state);
            FIO_WriteShort(ctx.stream, ctx.mode, r->id);
            FIO_WriteHex(ctx.stream, ctx.mode, r->other != nullptr ? 1 : 0);
            FIO_WriteLong(ctx.stream, ctx.mode, r->other != nullptr ? r->other->GetId() : -1);
            FIO_WriteShort(ctx.stream, ctx.mode, r->ExtraLen());
            FIO_WriteHex(ctx.stream, ctx.mode, r->extra.empty() ? 0 : 1);
            FIO_WriteHex(ctx.stream, ctx.mode, left > 0 ? 1 : 0);
            if (r->ExtraLen() > 0)
                WriteExtra(ctx.stream, ctx.mode, *r, ctx.generation);
        }
    }
    return !FIO_Failed(ctx.stream);
}

bool ReadExtra(DocReadContext& ctx, LinkRecord& r, int16_t length) {
    if (ctx.masterVersion > 0 && MatrixSized(length)) {
        Matrix3D matrix;
        if (!matrix.Read(ctx.stream, ctx.mode))
            return false;
        r.extra.resize(kMatrixExtra);
        std::memcpy(r.extra.data(), static_cast<const void*>(&matrix), kMatrixExtra);
        return !FIO_Failed(ctx.stream);
    }
    if (!Fits(ctx.stream, length, Binary(ctx.mode) ? 1 : 2))
        return false;
    r.extra.resize(static_cast<std::size_t>(length));
    for (unsigned char& byte : r.extra)
        byte = FIO_ReadChar(ctx.stream, ctx.mode);
    return !FIO_Failed(ctx.stream);
}

bool DefaultReadLinks(DocReadContext& ctx) {
    // Targets are looked up among the entities of this read only, by the ids
    // the file gave them, so a merge never links to an entity already open.
    std::unordered_map<int32_t, EntData*> byId;
    for (EntListElement* e = ctx.newEntities->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            byId.emplace(entity->GetId(), entity);

    for (EntListElement* e = ctx.newEntities->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        const int16_t count = entity->Flags().currentPoint;
        entity->Flags().currentPoint = 0;
        if (count < 0)
            return Fail(ctx, "Link section: negative record count");
        // Smallest size of a record: 23 bytes binary, about 9 text lines.
        if (!Fits(ctx.stream, count, Binary(ctx.mode) ? 23 : 18))
            return Fail(ctx, "Link section: record count exceeds the file");
        LinkRecord* head = nullptr;
        LinkRecord** tail = &head;
        bool ok = true;
        for (int16_t i = 0; i < count && ok; ++i) {
            std::unique_ptr<LinkRecord> r(new (std::nothrow) LinkRecord());
            if (!r) {
                ok = false;
                break;
            }
            r->type = FIO_ReadChar(ctx.stream, ctx.mode);
            r->role = FIO_ReadChar(ctx.stream, ctx.mode);
            r->state = FIO_ReadChar(ctx.stream, ctx.mode);
            r->id = FIO_ReadShort(ctx.stream, ctx.mode);
            (void)FIO_ReadHex(ctx.stream, ctx.mode);
            r->otherId = FIO_ReadLong(ctx.stream, ctx.mode);
            const int16_t extraLen = FIO_ReadShort(ctx.stream, ctx.mode);
            (void)FIO_ReadHex(ctx.stream, ctx.mode);
            (void)FIO_ReadHex(ctx.stream, ctx.mode);
            if (FIO_Failed(ctx.stream) || extraLen < 0 || (extraLen > 0 && !ReadExtra(ctx, *r, extraLen))) {
                ok = false;
                break;
            }
            *tail = r.release();
            tail = &(*tail)->next;
        }
        entity->LinkHead() = head;  // the entity frees its list through the link module
        if (!ok)
            return Fail(ctx, "Link section: damaged link record");
    }
    // Resolve every record by id; a target not in the file stays unresolved.
    // Then every resolved record must have its counterpart on the other side
    // (same kind and id, the other role): a record without one would point at
    // an entity whose list does not know it, and removing either later would
    // leave a dangling pointer. Such records are left unresolved, all of them.
    for (EntListElement* e = ctx.newEntities->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            auto it = r->otherId == -1 ? byId.end() : byId.find(r->otherId);
            if (it != byId.end() && it->second != entity) {
                r->other = it->second;
            } else {
                r->other = nullptr;
                r->otherId = -1;
                if (ctx.report != nullptr)
                    ++ctx.report->unresolvedLinks;
            }
        }
    }
    std::unordered_set<const LinkRecord*> paired;
    for (EntListElement* e = ctx.newEntities->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
            if (r->other == nullptr || paired.count(r) != 0)
                continue;
            // Only the two roles pair; a record of any other role stays unresolved.
            const bool validRole = r->role == LINK_ROLE_PARENT || r->role == LINK_ROLE_CHILD;
            const uint8_t opposite = r->role == LINK_ROLE_PARENT ? LINK_ROLE_CHILD : LINK_ROLE_PARENT;
            LinkRecord* q = validRole ? r->other->LinkHead() : nullptr;
            for (; q != nullptr; q = q->next) {
                if (q->other == entity && q->type == r->type && q->id == r->id && q->role == opposite &&
                    paired.count(q) == 0)
                    break;
            }
            if (q != nullptr) {
                paired.insert(r);
                paired.insert(q);
            } else {
                r->other = nullptr;
                r->otherId = -1;
                if (ctx.report != nullptr)
                    ++ctx.report->unresolvedLinks;
            }
        }
    }
    return true;
}

// ---- records of later subsystems --------------------------------------------------

// A placeholder entity record: the common header of a bare entity of the type,
// then a block holding a Short version 0. The owning class reads version 0 as
// "nothing stored" and steps over it by its length.
bool WritePlaceholderRecord(FILE* s, signed char mode, int generation, int32_t type, uint8_t subType) {
    EntData entity;
    entity.SetType(type);
    entity.SetSubType(subType);
    entity.Flags().shown = 0;
    entity.Flags().entityId = 0;  // a placeholder is no entity of the model
    if (WriteBinaryHeader(s, mode, &entity, generation) != 1)
        return false;
    const long start = FIO_BeginBlock(s, mode);
    FIO_WriteShort(s, mode, 0);
    FIO_EndBlock(s, mode, start);
    return !FIO_Failed(s);
}

bool ReadPlaceholderRecord(DocReadContext& ctx) {
    EntData entity;
    if (ReadBinaryHeader(ctx.stream, ctx.mode, &entity) != 1)
        return false;
    return FIO_SkipBlock(ctx.stream, ctx.mode);
}

bool DefaultWriteViews(DocWriteContext& ctx) {
    // No named views; the current view's record.
    FIO_WriteShort(ctx.stream, ctx.mode, 1);
    return WritePlaceholderRecord(ctx.stream, ctx.mode, ctx.generation, ENT_VIEW, 0);
}

bool DefaultReadViews(DocReadContext& ctx) {
    const int16_t count = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream) || count < 0 || count > DOC_MAX_VIEWS)
        return Fail(ctx, "View list: count out of range");
    for (int16_t i = 0; i < count; ++i)
        if (!ReadPlaceholderRecord(ctx))
            return Fail(ctx, "View list: a view record cannot be read");
    return true;
}

// The layer table: the record of current documents with version 0 (nothing
// stored: the entities keep their layer ids), or for generations 5 and older
// an old table with every slot free.
constexpr int kOldSlots = 256;

bool DefaultWriteLayers(DocWriteContext& ctx) {
    FILE* s = ctx.stream;
    const signed char m = ctx.mode;
    if (ctx.generation >= 6) {
        FIO_WriteChar(s, m, 255);
        FIO_WriteRecordStart(s, m, "LayerClass");
        FIO_WriteShort(s, m, 0);
        FIO_WriteRecordEnd(s, m);
        return !FIO_Failed(s);
    }
    FIO_WriteChar(s, m, 0);
    FIO_WriteChar(s, m, 0);
    FIO_WriteShort(s, m, 0);
    FIO_WriteShort(s, m, 0);
    FIO_WriteShort(s, m, 0);
    for (int i = 0; i < kOldSlots; ++i) FIO_WriteChar(s, m, 0);  // visible
    for (int i = 0; i < kOldSlots; ++i) FIO_WriteChar(s, m, 1);  // free
    for (int i = 0; i < kOldSlots; ++i) FIO_WriteHex(s, m, 0);   // no name
    for (int i = 0; i < kOldSlots; ++i) FIO_WriteChar(s, m, 0);  // locked
    for (int i = 0; i < kOldSlots; ++i) FIO_WriteChar(s, m, 255);  // colour index
    for (int i = 0; i < kOldSlots; ++i) FIO_WriteShort(s, m, 0);   // name length
    return !FIO_Failed(s);
}

bool DefaultReadLayers(DocReadContext& ctx) {
    FILE* s = ctx.stream;
    const signed char m = ctx.mode;
    const unsigned char marker = FIO_ReadChar(s, m);
    if (FIO_Failed(s))
        return Fail(ctx, "Layer table: missing");
    if (marker == 255 && ctx.masterVersion >= 2) {
        FIO_ReadRecordStart(s, m);
        const int16_t version = FIO_ReadShort(s, m);
        if (FIO_Failed(s))
            return Fail(ctx, "Layer table: damaged record");
        if (version > 0)
            return Fail(ctx, "Layer table: this program cannot read the document's layers yet");
        FIO_ReadRecordEnd(s, m);
        return !FIO_Failed(s) || Fail(ctx, "Layer table: damaged record");
    }
    // The old table: read and set aside (its slots name no layer of this table).
    (void)FIO_ReadChar(s, m);
    (void)FIO_ReadShort(s, m);
    (void)FIO_ReadShort(s, m);
    (void)FIO_ReadShort(s, m);
    for (int i = 0; i < 2 * kOldSlots; ++i) (void)FIO_ReadChar(s, m);
    for (int i = 0; i < kOldSlots; ++i) (void)FIO_ReadHex(s, m);
    for (int i = 0; i < 2 * kOldSlots; ++i) (void)FIO_ReadChar(s, m);
    std::vector<char> name;
    for (int i = 0; i < kOldSlots && !FIO_Failed(s); ++i) {
        const int16_t n = FIO_ReadShort(s, m);
        if (n < 0 || !Fits(s, Binary(m) ? n : 0, 1))
            return Fail(ctx, "Layer table: damaged slot name");
        if (n > 0) {
            name.assign(static_cast<std::size_t>(n) + 1, '\0');
            if (FIO_ReadBytes(s, m, name.data(), static_cast<std::size_t>(n)) < 0)
                return Fail(ctx, "Layer table: damaged slot name");
        }
    }
    return !FIO_Failed(s) || Fail(ctx, "Layer table: damaged old table");
}

// A Short 0 that stands for "nothing stored"; anything else is content of an
// owner whose reader is not installed.
bool WriteZero(DocWriteContext& ctx) {
    FIO_WriteShort(ctx.stream, ctx.mode, 0);
    return !FIO_Failed(ctx.stream);
}

bool ReadZero(DocReadContext& ctx, const char* what) {
    const int16_t value = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream))
        return Fail(ctx, what);
    if (value != 0)
        return Fail(ctx, what);
    return true;
}

bool DefaultWritePdf(DocWriteContext& ctx) {
    FIO_WriteRecordStart(ctx.stream, ctx.mode, "PdfOpts");
    FIO_WriteShort(ctx.stream, ctx.mode, 0);
    FIO_WriteRecordEnd(ctx.stream, ctx.mode);
    return !FIO_Failed(ctx.stream);
}

bool DefaultReadPdf(DocReadContext& ctx) {
    FIO_ReadRecordStart(ctx.stream, ctx.mode);
    if (!ReadZero(ctx, "PDF options: this program cannot read them yet"))
        return false;
    FIO_ReadRecordEnd(ctx.stream, ctx.mode);
    return !FIO_Failed(ctx.stream) || Fail(ctx, "PDF options: damaged record");
}

// Line patterns: a count, then per pattern 10 doubles, 20 chars, 20 chars and
// a char; read and set aside until the pattern table takes them.
bool DefaultReadPatterns(DocReadContext& ctx) {
    const int16_t count = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream) || count < 0 || !Fits(ctx.stream, count, Binary(ctx.mode) ? 121 : 51))
        return Fail(ctx, "Line patterns: count out of range");
    for (int16_t i = 0; i < count && !FIO_Failed(ctx.stream); ++i) {
        for (int k = 0; k < 10; ++k) (void)FIO_ReadDouble(ctx.stream, ctx.mode);
        for (int k = 0; k < 41; ++k) (void)FIO_ReadChar(ctx.stream, ctx.mode);
    }
    return !FIO_Failed(ctx.stream) || Fail(ctx, "Line patterns: damaged");
}

bool DefaultWritePlane(DocWriteContext& ctx) {
    FIO_WriteShort(ctx.stream, ctx.mode, static_cast<int16_t>(ENT_CP));
    return WritePlaceholderRecord(ctx.stream, ctx.mode, ctx.generation, ENT_CP, 1);
}

bool DefaultReadPlane(DocReadContext& ctx) {
    const int16_t type = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream) || type != ENT_CP) {
        DOC_Services().status(DOC_Text(853, "The document holds no work plane record."));
        return Fail(ctx, "Work plane: record missing");
    }
    return ReadPlaceholderRecord(ctx) || Fail(ctx, "Work plane: damaged record");
}

// The kernel trailer of master versions below 2: 2000 and a block of kernel
// data in the original kernel's forms, which this program does not read; the
// block is stepped over by its length and the solids keep no body.
bool DefaultWriteTrailer(DocWriteContext& ctx) {
    FIO_WriteShort(ctx.stream, ctx.mode, DOC_KERNEL_TRAILER);
    const long start = FIO_BeginBlock(ctx.stream, ctx.mode);
    FIO_EndBlock(ctx.stream, ctx.mode, start);
    return !FIO_Failed(ctx.stream);
}

bool DefaultReadTrailer(DocReadContext& ctx) {
    const int16_t marker = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream))
        return Fail(ctx, "Kernel trailer: missing");
    if (marker == DOC_KERNEL_TRAILER_NONE)
        return true;
    if (marker != DOC_KERNEL_TRAILER)
        return Fail(ctx, "Kernel trailer: bad marker");
    const long start = std::ftell(ctx.stream);
    const int32_t length = FIO_ReadBlockLength(ctx.stream, ctx.mode);
    if (length == 0 || FIO_Failed(ctx.stream) || FIO_Seek(ctx.stream, start) != 0 ||
        !FIO_SkipBlock(ctx.stream, ctx.mode))
        return Fail(ctx, "Kernel trailer: damaged block");
    const int32_t emptyLength = ctx.mode == FIO_MODE_TEXT_DOC ? 13 : 4;
    if (length > emptyLength && ctx.report != nullptr)
        ctx.report->kernelDataSkipped = true;
    return true;
}

DocSectionHandler MakeDefault(DocSectionId id) {
    DocSectionHandler h;
    switch (id) {
        case DOC_SECTION_LINKS:
            h.write = DefaultWriteLinks;
            h.read = DefaultReadLinks;
            h.linkCount = DefaultLinkCount;
            break;
        case DOC_SECTION_VIEWS:
            h.write = DefaultWriteViews;
            h.read = DefaultReadViews;
            break;
        case DOC_SECTION_LAYERS:
            h.write = DefaultWriteLayers;
            h.read = DefaultReadLayers;
            break;
        case DOC_SECTION_PDF_OPTIONS:
            h.write = DefaultWritePdf;
            h.read = DefaultReadPdf;
            break;
        case DOC_SECTION_RENDER_SETTINGS:
            h.write = WriteZero;
            h.read = [](DocReadContext& c) { return ReadZero(c, "Render settings: this program cannot read them yet"); };
            break;
        case DOC_SECTION_LINE_PATTERNS:
            h.write = WriteZero;
            h.read = DefaultReadPatterns;
            break;
        case DOC_SECTION_WORK_PLANE:
            h.write = DefaultWritePlane;
            h.read = DefaultReadPlane;
            break;
        case DOC_SECTION_WINDOW_SETTINGS:
            h.write = WriteZero;
            h.read = [](DocReadContext& c) { return ReadZero(c, "Window settings: this program cannot read them yet"); };
            break;
        case DOC_SECTION_PEN_STYLES:
            // No pen-style list exists until the drafting module makes one.
            h.present = [] { return false; };
            h.write = [](DocWriteContext&) { return true; };
            h.read = [](DocReadContext&) { return true; };
            break;
        case DOC_SECTION_CONSTRAINTS:
            h.write = WriteZero;
            h.read = [](DocReadContext& c) {
                return ReadZero(c, "Constraint systems: this program cannot read them yet");
            };
            break;
        case DOC_SECTION_EQUATIONS:
            h.write = WriteZero;
            h.read = [](DocReadContext& c) { return ReadZero(c, "Equations: this program cannot read them yet"); };
            break;
        case DOC_SECTION_KERNEL_TRAILER:
            h.write = DefaultWriteTrailer;
            h.read = DefaultReadTrailer;
            break;
        default:
            break;
    }
    if (!h.prepare)
        h.prepare = [](DocWriteContext&) { return true; };
    if (!h.linkCount)
        h.linkCount = [](const EntData&, const DocWriteContext&) { return int16_t{0}; };
    return h;
}

std::array<DocSectionHandler, DOC_SECTION_COUNT>& Handlers() {
    static std::array<DocSectionHandler, DOC_SECTION_COUNT> handlers = [] {
        std::array<DocSectionHandler, DOC_SECTION_COUNT> h;
        for (int i = 0; i < DOC_SECTION_COUNT; ++i)
            h[static_cast<std::size_t>(i)] = MakeDefault(static_cast<DocSectionId>(i));
        return h;
    }();
    return handlers;
}

}  // namespace

DocSectionHandler DOC_DefaultSectionHandler(DocSectionId id) {
    return MakeDefault(id);
}

DocSectionHandler DOC_SetSectionHandler(DocSectionId id, const DocSectionHandler& handler) {
    if (id < 0 || id >= DOC_SECTION_COUNT)
        return {};
    DocSectionHandler& slot = Handlers()[static_cast<std::size_t>(id)];
    DocSectionHandler previous = slot;
    const DocSectionHandler d = MakeDefault(id);
    slot.write = handler.write ? handler.write : d.write;
    slot.read = handler.read ? handler.read : d.read;
    slot.prepare = handler.prepare ? handler.prepare : d.prepare;
    slot.present = handler.present ? handler.present : d.present;
    slot.linkCount = handler.linkCount ? handler.linkCount : d.linkCount;
    return previous;
}

const DocSectionHandler& DOC_SectionHandler(DocSectionId id) {
    return Handlers()[static_cast<std::size_t>(id)];
}

void DOC_ResetSectionHandlers() {
    for (int i = 0; i < DOC_SECTION_COUNT; ++i)
        Handlers()[static_cast<std::size_t>(i)] = MakeDefault(static_cast<DocSectionId>(i));
}
