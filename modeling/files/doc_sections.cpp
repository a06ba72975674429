// The registry of section handlers and the defaults that stand in until each
// section's owner installs its own.
#include "modeling/files/doc_sections.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer_io.h"
#include "modeling/cad_entities/links/link_io.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/files/doc_services.h"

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

// ---- links and layers ------------------------------------------------------------
// The link section and the layer table are the entity model's (link_io.h,
// layer_io.h); these handlers hand them the document's context.

int16_t LinkCount(const EntData& entity, const DocWriteContext&) {
    return link_WriteCount(entity);
}

bool WriteLinks(DocWriteContext& ctx) {
    return link_WriteList(ctx.written, ctx.stream, ctx.mode, ctx.generation);
}

bool ReadLinks(DocReadContext& ctx) {
    LinkReadReport report;
    // The new entities are the whole (staging) model list: none before them.
    const bool ok = link_ReadAll(ctx.stream, ctx.mode, nullptr, ctx.masterVersion, ctx.fileVersion, &report);
    if (ctx.report != nullptr) {
        ctx.report->unresolvedLinks += report.unresolved;
        ctx.report->viewMembersDropped += report.viewMembersDropped;
        ctx.report->madePlain += report.madePlain;
    }
    if (!ok)
        return Fail(ctx, report.error.empty() ? "Link section: damaged" : report.error.c_str());
    return true;
}

// The old table of one save, between the preparation and the write.
std::shared_ptr<LayerOldTable>& OldTable() {
    static std::shared_ptr<LayerOldTable> table;
    return table;
}

bool PrepareLayers(DocWriteContext& ctx) {
    OldTable().reset();
    if (ctx.generation > 5 || ctx.layers == nullptr)
        return true;
    auto old = std::make_shared<LayerOldTable>(layer_PrepareOldTable(*ctx.layers));
    OldTable() = old;
    ctx.fileLayerOf = [old](int16_t layer) { return old->FileLayerOf(layer); };
    return true;
}

bool WriteLayers(DocWriteContext& ctx) {
    if (ctx.layers == nullptr)
        return false;
    if (ctx.generation >= 6)
        return layer_WriteTable(*ctx.layers, ctx.stream, ctx.mode, ctx.generation);
    const std::shared_ptr<LayerOldTable> old = std::move(OldTable());
    return old != nullptr && layer_WriteOldTable(*old, ctx.stream, ctx.mode);
}

bool ReadLayers(DocReadContext& ctx) {
    if (ctx.layers == nullptr)
        return Fail(ctx, "Layer table: no table to read into");
    LayerReadOptions options;
    options.masterVersion = ctx.masterVersion;
    options.merge = ctx.readKind == 102;
    options.mergeBaseName = ctx.baseName;
    options.keepLayers = ctx.keepLayers;
    LayerReadReport report;
    if (layer_ReadTable(*ctx.layers, ctx.stream, ctx.mode, options, &report) != 1)
        return Fail(ctx, report.error.empty() ? "Layer table: damaged" : report.error.c_str());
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

// A Short 0 that stands for "nothing stored"; anything else is content of an
// owner whose reader is not installed.
bool WriteZero(DocWriteContext& ctx) {
    FIO_WriteShort(ctx.stream, ctx.mode, 0);
    return !FIO_Failed(ctx.stream);
}

bool ReadZero(DocReadContext& ctx, const char* what) {
    const int16_t value = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream) || value != 0)
        return Fail(ctx, what);
    return true;
}

// A section whose owner stores nothing yet: it writes the Short 0 and refuses
// anything else on reading with `what`.
void SetZeroSection(DocSectionHandler& h, const char* what) {
    h.write = WriteZero;
    h.read = [what](DocReadContext& c) { return ReadZero(c, what); };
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
        for (int k = 0; k < 10; ++k)
            (void)FIO_ReadDouble(ctx.stream, ctx.mode);
        for (int k = 0; k < 41; ++k)
            (void)FIO_ReadChar(ctx.stream, ctx.mode);
    }
    return !FIO_Failed(ctx.stream) || Fail(ctx, "Line patterns: damaged");
}

// The current work plane: a type code 24 and the plane's record (cp.h). The
// plane read is made active only when the whole document has been read.
bool WritePlane(DocWriteContext& ctx) {
    return cp_WriteActivePlane(ctx.stream, ctx.mode, ctx.generation) == 1;
}

bool ReadPlane(DocReadContext& ctx) {
    const int result = cp_ReadPlane(ctx.stream, ctx.mode);
    return result == 1 || result == 100 || Fail(ctx, "Work plane: record missing or damaged");
}

void ApplyPlane(const DocReadContext& ctx) {
    if (ctx.readKind != 102)
        cp_ApplyReadPlane();
}

// The kernel trailer of master versions below 2: 2000 and a block of kernel
// data in forms this program does not read; the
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
            h.write = WriteLinks;
            h.read = ReadLinks;
            h.linkCount = LinkCount;
            break;
        case DOC_SECTION_VIEWS:
            h.write = DefaultWriteViews;
            h.read = DefaultReadViews;
            break;
        case DOC_SECTION_LAYERS:
            h.prepare = PrepareLayers;
            h.write = WriteLayers;
            h.read = ReadLayers;
            break;
        case DOC_SECTION_PDF_OPTIONS:
            h.write = DefaultWritePdf;
            h.read = DefaultReadPdf;
            break;
        case DOC_SECTION_RENDER_SETTINGS:
            SetZeroSection(h, "Render settings: this program cannot read them yet");
            break;
        case DOC_SECTION_LINE_PATTERNS:
            h.write = WriteZero;
            h.read = DefaultReadPatterns;
            break;
        case DOC_SECTION_WORK_PLANE:
            h.write = WritePlane;
            h.read = ReadPlane;
            h.apply = ApplyPlane;
            break;
        case DOC_SECTION_WINDOW_SETTINGS:
            SetZeroSection(h, "Window settings: this program cannot read them yet");
            break;
        case DOC_SECTION_PEN_STYLES:
            // No pen-style list exists until the drafting module makes one.
            h.present = [] { return false; };
            h.write = [](DocWriteContext&) { return true; };
            h.read = [](DocReadContext&) { return true; };
            break;
        case DOC_SECTION_CONSTRAINTS:
            SetZeroSection(h, "Constraint systems: this program cannot read them yet");
            break;
        case DOC_SECTION_EQUATIONS:
            SetZeroSection(h, "Equations: this program cannot read them yet");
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
    if (!h.finish)
        h.finish = [](DocWriteContext&) {};
    if (!h.apply)
        h.apply = [](const DocReadContext&) {};
    if (!h.linkCount)
        h.linkCount = [](const EntData&, const DocWriteContext&) { return int16_t{0}; };
    return h;
}

using HandlerTable = std::array<DocSectionHandler, DOC_SECTION_COUNT>;

void FillDefaults(HandlerTable& table) {
    for (int i = 0; i < DOC_SECTION_COUNT; ++i)
        table[static_cast<std::size_t>(i)] = MakeDefault(static_cast<DocSectionId>(i));
}

HandlerTable& Handlers() {
    static HandlerTable handlers = [] {
        HandlerTable h;
        FillDefaults(h);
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
    slot.finish = handler.finish ? handler.finish : d.finish;
    slot.present = handler.present ? handler.present : d.present;
    slot.linkCount = handler.linkCount ? handler.linkCount : d.linkCount;
    slot.apply = handler.apply ? handler.apply : d.apply;
    slot.clear = handler.clear ? handler.clear : d.clear;
    return previous;
}

const DocSectionHandler& DOC_SectionHandler(DocSectionId id) {
    return Handlers()[static_cast<std::size_t>(id)];
}

void DOC_ResetSectionHandlers() {
    FillDefaults(Handlers());
}

void DOC_ClearSections() {
    for (const DocSectionHandler& h : Handlers())
        if (h.clear)
            h.clear();
}
