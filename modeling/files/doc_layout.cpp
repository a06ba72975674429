// The native document body: opening sections, entity records, trailing
// sections; its writer and its staged reader.
#include "modeling/files/doc_layout.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <unordered_set>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/base/fio_state.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/msglog.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_services.h"

namespace {

bool g_release805 = false;

long RemainingBytes(FILE* stream) {
    struct stat st {};
    const long pos = std::ftell(stream);
    if (pos < 0 || fstat(fileno(stream), &st) != 0)
        return -1;
    return static_cast<long>(st.st_size) - pos;
}

// ---- opening sections ---------------------------------------------------------

// Each opening section is one labelled record of byte and short fields, in
// this order; the reader and the writer both walk this table.
struct OpeningField {
    uint8_t DocHeaderRecord::*byte = nullptr;  // a one-byte field, or
    int16_t DocHeaderRecord::*word = nullptr;  // a two-byte field
};

struct OpeningSection {
    const char* label;
    std::vector<OpeningField> fields;
};

const std::vector<OpeningSection>& OpeningSections() {
    using H = DocHeaderRecord;
    static const std::vector<OpeningSection> sections = {
        {"Background Color", {{&H::backgroundSet}, {&H::red}, {&H::green}, {&H::blue}}},
        {"Zoom Extents", {{&H::zoomExtents}}},
        {"Window width/height", {{nullptr, &H::windowWidth}, {nullptr, &H::windowHeight}}},
        {"Auto spin", {{nullptr, &H::autoSpin}}},
        {"Ascii ACIS Data", {{nullptr, &H::asciiKernelData}}},
        {"Tutorial File", {{nullptr, &H::tutorialFile}}},
        {"Master Version", {{nullptr, &H::masterVersion}}},
        {"Future", {{nullptr, &H::future1}, {nullptr, &H::future2}}},
    };
    return sections;
}

// A save writes the values of a new record but for the master version and the
// kernel-text flag, which follow the save generation.
void WriteOpening(FILE* s, signed char m, int generation) {
    DocHeaderRecord h;
    h.asciiKernelData = generation == 6 ? 1 : 0;
    h.masterVersion = static_cast<int16_t>(DOC_MasterVersion(generation));
    for (const OpeningSection& section : OpeningSections()) {
        FIO_WriteRecordStart(s, m, section.label);
        for (const OpeningField& f : section.fields) {
            if (f.byte != nullptr)
                FIO_WriteChar(s, m, h.*f.byte);
            else
                FIO_WriteShort(s, m, h.*f.word);
        }
        FIO_WriteRecordEnd(s, m);
    }
}

bool ReadOpening(FILE* s, signed char m, DocHeaderRecord& h) {
    for (const OpeningSection& section : OpeningSections()) {
        FIO_ReadRecordStart(s, m);
        for (const OpeningField& f : section.fields) {
            if (f.byte != nullptr)
                h.*f.byte = FIO_ReadChar(s, m);
            else
                h.*f.word = FIO_ReadShort(s, m);
        }
        FIO_ReadRecordEnd(s, m);
    }
    return !FIO_Failed(s);
}

// ---- writing --------------------------------------------------------------------

// Views 0 to 4 are the standard views, rebuilt by the program, never written.
bool IsStandardView(const EntData& e) {
    return e.Type() == ENT_VIEW && e.IsSubType() <= 4;
}

int16_t CodeFor(const EntData& e, int generation) {
    if (e.Type() == ENT_GENERIC) {
        const auto& generic = static_cast<const GenericClass&>(e);
        return DOC_MakeTypeCode(generic.RememberedType(), e.IsSubType(), generation);
    }
    return DOC_MakeTypeCode(e.Type(), e.IsSubType(), generation);
}

bool WriteSection(DocSectionId id, DocWriteContext& ctx) {
    const DocSectionHandler& h = DOC_SectionHandler(id);
    if (h.present && !h.present())
        return true;
    return h.write(ctx) && !FIO_Failed(ctx.stream);
}

// The sections after the window settings that later builds added or changed.
// A current document writes each as its tag and a length-prefixed block, then
// the end tag, so that a reader finds each by its tag, steps over one it does
// not know and gives an absent one its default.
constexpr DocSectionId kLaterSections[] = {DOC_SECTION_PEN_STYLES, DOC_SECTION_CONSTRAINTS,
                                           DOC_SECTION_EQUATIONS};

bool WriteTaggedSection(DocSectionId id, DocWriteContext& ctx) {
    const DocSectionHandler& h = DOC_SectionHandler(id);
    if (h.present && !h.present())
        return true;
    FIO_WriteShort(ctx.stream, ctx.mode, DOC_SectionTag(id));
    const long start = FIO_BeginBlock(ctx.stream, ctx.mode);
    const bool ok = h.write(ctx);
    FIO_EndBlock(ctx.stream, ctx.mode, start);
    return ok && !FIO_Failed(ctx.stream);
}

bool WriteTaggedSections(DocWriteContext& ctx) {
    for (DocSectionId id : kLaterSections)
        if ((id != DOC_SECTION_EQUATIONS || ctx.masterVersion > 2) && !WriteTaggedSection(id, ctx))
            return false;
    FIO_WriteShort(ctx.stream, ctx.mode, DOC_SECTIONS_END_TAG);
    return !FIO_Failed(ctx.stream);
}

bool WriteFailed(int code = SYS_ERR_WRITE) {
    SYS_SetLastError(code);
    return false;
}

// Why an entity's record was not written: a generic record keeping text has
// no binary form; any other failure is a failed write.
int EntityWriteFailure(const EntData& entity, signed char mode) {
    const auto* generic = entity.Type() == ENT_GENERIC ? dynamic_cast<const GenericClass*>(&entity) : nullptr;
    if (mode == FIO_MODE_BINARY_DOC && generic != nullptr && generic->KeepsText())
        return DOC_ERR_TEXT_RECORD_IN_BINARY;
    return SYS_ERR_WRITE;
}

std::vector<EntData*>& LeftOut() {
    static std::vector<EntData*> entities;
    return entities;
}

EntData*& NotWritten() {
    static EntData* entity = nullptr;
    return entity;
}

// The live entities a document cannot keep: those holding a value beyond the
// model's range, and the entities owned by a drawing view among them (its
// curves and copies, which make no sense without it). Only the first are noted
// (for a save of the selection, the selected ones).
std::unordered_set<const EntData*> EntitiesLeftOut(EntListClass& model, bool selectedOnly) {
    std::unordered_set<const EntData*> out;
    std::unordered_set<int32_t> views;
    for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE || entity->ModelValuesInRange())
            continue;
        out.insert(entity);
        if (!selectedOnly || entity->Flags().IsSelected())
            LeftOut().push_back(entity);
        if (entity->Type() == ENT_AUXVIEW)
            views.insert(entity->GetId());
    }
    if (!views.empty())
        for (EntListElement* e = model.GetHead(); e != nullptr; e = e->Next())
            if (const EntData* entity = e->GetEntity(); entity != nullptr &&
                                                        entity->Flags().ownerViewId != 0 &&
                                                        views.count(entity->Flags().ownerViewId))
                out.insert(entity);
    return out;
}

bool WriteBody(bool selectedOnly, FILE* stream, signed char mode) {
    EntListClass* model = ModelList;
    if (model == nullptr)
        return false;
    DocWriteContext ctx;
    ctx.stream = stream;
    ctx.mode = mode;
    ctx.generation = FILE_GetSaveVersion();
    ctx.masterVersion = DOC_MasterVersion(ctx.generation);
    ctx.selectedOnly = selectedOnly;
    ctx.model = model;
    ctx.layers = CurrentLayerTable;

    WriteOpening(stream, mode, ctx.generation);
    DOC_Services().status(DOC_Text(800, "Saving document..."));
    // Every section prepares before the first entity is written and lets go of
    // what it kept when the write ends, however it ends.
    struct FinishSections {
        DocWriteContext& ctx;
        ~FinishSections() {
            for (int id = 0; id < DOC_SECTION_COUNT; ++id)
                DOC_SectionHandler(static_cast<DocSectionId>(id)).finish(ctx);
        }
    } finishSections{ctx};
    for (int id = 0; id < DOC_SECTION_COUNT; ++id) {
        if (!DOC_SectionHandler(static_cast<DocSectionId>(id)).prepare(ctx))
            return WriteFailed();
    }

    // The save list: only live entities are written; entities kept for undo
    // and temporary ones stay out of the file, and so do their links. So do
    // entities the reader would refuse: the rest of the drawing is saved, and
    // the save names what it left out.
    std::vector<EntData*> saveList;
    int32_t count = 0;
    const std::unordered_set<const EntData*> leftOut = EntitiesLeftOut(*model, selectedOnly);
    for (EntListElement* e = model->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE ||
            !entity->SavedInGeneration(ctx.generation) || leftOut.count(entity) != 0)
            continue;
        saveList.push_back(entity);
        if (!selectedOnly || entity->Flags().IsSelected())
            ++count;
    }

    const DocSectionHandler& links = DOC_SectionHandler(DOC_SECTION_LINKS);
    ctx.written.reserve(saveList.size());
    for (EntData* entity : saveList) {
        if (FIO_Failed(stream))
            return WriteFailed();
        if (IsStandardView(*entity) || (selectedOnly && !entity->Flags().IsSelected()))
            continue;
        FlagData& flags = entity->Flags();
        const int16_t savedPoint = flags.currentPoint;
        const int16_t savedLayer = flags.layer;
        flags.currentPoint = links.linkCount(*entity, ctx);
        if (ctx.fileLayerOf)
            flags.layer = ctx.fileLayerOf(savedLayer);
        FIO_WriteShort(stream, mode, CodeFor(*entity, ctx.generation));
        const int result = entity->Write(stream, mode, ctx.generation);
        // The entity keeps its own values: the file's are only for the record.
        flags.currentPoint = savedPoint;
        flags.layer = savedLayer;
        if (result == 0 || FIO_Failed(stream)) {
            NotWritten() = entity;
            return WriteFailed(EntityWriteFailure(*entity, mode));
        }
        ctx.written.push_back(entity);
    }
    FIO_WriteShort(stream, mode, DOC_END_OF_ENTITIES);
    if (FIO_Failed(stream) || !FIO_PatchHeaderCount(stream, mode, 4 * count))
        return WriteFailed();

    const int m = ctx.masterVersion;
    bool ok = WriteSection(DOC_SECTION_LINKS, ctx) && WriteSection(DOC_SECTION_VIEWS, ctx) &&
              WriteSection(DOC_SECTION_LAYERS, ctx);
    if (ok && m > 3)
        ok = WriteSection(DOC_SECTION_PDF_OPTIONS, ctx);
    if (ok && m > 4)
        ok = WriteSection(DOC_SECTION_RENDER_SETTINGS, ctx);
    ok = ok && WriteSection(DOC_SECTION_LINE_PATTERNS, ctx) && WriteSection(DOC_SECTION_WORK_PLANE, ctx);
    if (ok && m > 0)
        ok = WriteSection(DOC_SECTION_WINDOW_SETTINGS, ctx);
    if (ok && m > 1 && ctx.generation >= DOC_TAGGED_GENERATION) {
        ok = WriteTaggedSections(ctx);
    } else {
        if (ok && m > 1)
            ok = WriteSection(DOC_SECTION_PEN_STYLES, ctx) && WriteSection(DOC_SECTION_CONSTRAINTS, ctx);
        if (ok && m > 2)
            ok = WriteSection(DOC_SECTION_EQUATIONS, ctx);
    }
    if (ok && m < 2)
        ok = WriteSection(DOC_SECTION_KERNEL_TRAILER, ctx);
    DOC_Services().status("");
    if (!ok || FIO_Failed(stream))
        return WriteFailed();
    return true;
}

// ---- reading --------------------------------------------------------------------

bool ReadFail(DocReadContext& ctx, const char* reason) {
    if (ctx.error.empty())
        ctx.error = reason;
    return false;
}

bool ReadSection(DocSectionId id, DocReadContext& ctx) {
    const DocSectionHandler& h = DOC_SectionHandler(id);
    if (h.present && !h.present())
        return true;
    if (!h.read(ctx) || FIO_Failed(ctx.stream))
        return ReadFail(ctx, "A section after the entities is damaged");
    return true;
}

// Whether nothing but the text encoding's blanks and line ends is left: the
// file ends where a section would start. The position is kept.
bool AtEnd(FILE* stream, signed char mode) {
    const long pos = std::ftell(stream);
    if (pos < 0)
        return false;
    bool end = true;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
        if (mode != FIO_MODE_TEXT_DOC || (c != ' ' && c != '\t' && c != '\r' && c != '\n')) {
            end = false;
            break;
        }
    }
    std::clearerr(stream);
    return FIO_Seek(stream, pos) == 0 && end;
}

// Whether the pen-style block starts here: the older documents without tags
// hold it only when their writer had a pen-style list (then a block length,
// never 0) or not at all (then the constraint section's Short 0 follows). The
// position is kept.
bool PenStyleBlockFollows(DocReadContext& ctx) {
    const long pos = std::ftell(ctx.stream);
    const long size = RemainingBytes(ctx.stream);
    if (pos < 0 || (ctx.mode != FIO_MODE_TEXT_DOC && size >= 0 && size < 4))
        return false;
    const int32_t length = FIO_ReadLong(ctx.stream, ctx.mode);
    const bool failed = FIO_Failed(ctx.stream);
    if (FIO_Seek(ctx.stream, pos) != 0 || failed)
        return false;
    return length >= (ctx.mode == FIO_MODE_TEXT_DOC ? 13 : 4);
}

// The sections after the window settings. A current document tags each (see
// WriteTaggedSections): a section whose tag is absent keeps its default, one
// of a later build is stepped over, and the end tag must close them (a file
// that ends before it was cut short). One of an older build or generation
// holds them untagged, in the order pen styles (when its writer had a list),
// constraint systems, equations.
bool ReadLaterSections(DocReadContext& ctx) {
    if (AtEnd(ctx.stream, ctx.mode))
        return ReadFail(ctx, "A section after the entities is damaged");
    const long pos = std::ftell(ctx.stream);
    const int16_t first = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream))
        return ReadFail(ctx, "A section after the entities is damaged");
    if (DOC_IsSectionTag(first)) {
        std::set<int> seen;
        for (int16_t tag = first;; tag = FIO_ReadShort(ctx.stream, ctx.mode)) {
            if (FIO_Failed(ctx.stream) || !DOC_IsSectionTag(tag))
                return ReadFail(ctx, "A section after the entities is damaged");
            if (tag == DOC_SECTIONS_END_TAG)
                return true;
            const int id = DOC_SECTIONS_END_TAG - tag;
            const long start = std::ftell(ctx.stream);
            const int level = FIO_GetRecordLevel(ctx.stream);
            const int32_t length = FIO_ReadBlockLength(ctx.stream, ctx.mode);
            if (length == 0 || FIO_Failed(ctx.stream) || FIO_Seek(ctx.stream, start) != 0)
                return ReadFail(ctx, "A section after the entities is damaged");
            const bool known = std::find(std::begin(kLaterSections), std::end(kLaterSections),
                                         static_cast<DocSectionId>(id)) != std::end(kLaterSections);
            // A section of a later build is stepped over; one given twice is
            // read once.
            if (known && seen.insert(id).second) {
                (void)FIO_ReadBlockLength(ctx.stream, ctx.mode);
                if (!ReadSection(static_cast<DocSectionId>(id), ctx))
                    return false;
            }
            if (!FIO_SkipBlockFrom(ctx.stream, ctx.mode, start, level) || AtEnd(ctx.stream, ctx.mode))
                return ReadFail(ctx, "A section after the entities is damaged");
        }
    }
    if (FIO_Seek(ctx.stream, pos) != 0)
        return ReadFail(ctx, "A section after the entities is damaged");
    const DocSectionHandler& pens = DOC_SectionHandler(DOC_SECTION_PEN_STYLES);
    if ((!pens.present || pens.present()) && PenStyleBlockFollows(ctx) &&
        !ReadSection(DOC_SECTION_PEN_STYLES, ctx))
        return false;
    if (!ReadSection(DOC_SECTION_CONSTRAINTS, ctx))
        return false;
    return ctx.masterVersion <= 2 || ReadSection(DOC_SECTION_EQUATIONS, ctx);
}

// The current ids of a table's items, to find what a failed merge added.
std::set<int16_t> LayerIds(const LayerClass* table) {
    std::set<int16_t> ids{0};  // the root, which no walk lists
    if (table != nullptr)
        for (int16_t id : table->CollectIds(LAYER_ALL_KINDS, 1, -1))
            ids.insert(id);
    return ids;
}

// Removes the items a failed merge added, top-most first, after giving the
// current layer back (the current layer cannot be deleted).
void RemoveAddedLayers(LayerClass* table, const std::set<int16_t>& before, int16_t currentBefore) {
    if (table == nullptr)
        return;
    if (table->GetCurrentIndex() != currentBefore && table->GetItem(currentBefore) != nullptr)
        table->SetCurrent(currentBefore);
    for (int16_t id : table->CollectIds(LAYER_ALL_KINDS, 1, -1)) {
        if (before.count(id) != 0 || table->GetItem(id) == nullptr)
            continue;
        const int16_t parent = table->GetParent(id);
        if (parent >= 0 && before.count(parent) == 0)
            continue;  // goes with its parent
        table->DeleteLayer(id, 0, 0);
    }
}

// Takes every entity out of the staging list, in order.
std::vector<EntData*> TakeAll(EntListClass& list) {
    std::vector<EntData*> entities;
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            entities.push_back(entity);
    list.Reset();
    return entities;
}

// What one walk of the read's list finds: whether every element holds an
// entity that Append would take again (so taking them out and appending them
// back would change nothing) and the largest id.
struct ListScan {
    bool appendable = true;
    int32_t largest = 0;
};

// Plain solids (subtype 16) need a kernel body; until the kernel glue can give
// one they are kept as they were read, flagged for regeneration and reported.
// The solids whose kernel data could not be read (`lost`, as their readers noted
// them) are reported in list order, those of the list only. The same walk scans
// the list (a walk of a million entities mostly waits for memory).
ListScan ScanReadList(EntListClass& list, const std::vector<EntData*>& lost, DocReadReport* report) {
    ListScan scan;
    int32_t found = 0;
    const std::set<const EntData*> lostSet(lost.begin(), lost.end());
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Type() == ENT_TYPE_NONE)
            scan.appendable = false;
        if (entity != nullptr)
            scan.largest = std::max(scan.largest, entity->GetId());
        if (report != nullptr && !lostSet.empty() && lostSet.count(entity) != 0)
            report->solidsLostKernelData.push_back(entity);
        if (entity == nullptr || entity->Type() != ENT_SOLID || entity->IsSubType() != 16 ||
            link_Services().HasKernelBody(*entity))
            continue;
        entity->Flags().SetNeedsRegen(1);
        ++found;
        if (report != nullptr) {
            ++report->solidsWithoutBody;
            report->solidIdsWithoutBody.push_back(entity->GetId());
        }
    }
    if (found > 0)
        LOGGER_Warning("Document read: solids without a kernel body were kept", __FILE__, __LINE__);
    return scan;
}

// The entities of a failed read go all together, so their link records are
// released as they are, without the walk to each record's counterpart: a
// damaged file may have left records whose counterpart is missing.
void ReleaseLinks(EntListClass& list) {
    for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity())
            link_FreeList(&entity->LinkHead());
}

int32_t LargestId(const std::vector<EntData*>& entities) {
    int32_t largest = 0;
    for (const EntData* e : entities)
        largest = std::max(largest, e->GetId());
    return largest;
}

}  // namespace

double DOC_HeaderVersion(int generation) {
    switch (generation) {
        case 3:
            return 30.7;
        case 4:
            return 33.1;
        case 5:
            return 37.7;
        case 6:
        case 7:
            return 43.6;
        case 8:
            return 61.5;
        case 9:
            return 84.0;
        default:
            return 84.1;
    }
}

int DOC_MasterVersion(int generation) {
    if (generation == 0 || generation == 1)
        return 0;
    if (generation >= 2 && generation <= 5)
        return 1;
    if (generation >= 6 && generation <= 8)
        return 2;
    return 5;
}

std::string DOC_BaseName(const std::string& fileName) {
    return fileName.substr(0, fileName.find('.'));
}

bool DOC_IsRelease805File() {
    return g_release805;
}

std::vector<EntData*> DOC_TakeEntitiesLeftOut() {
    std::vector<EntData*> entities;
    entities.swap(LeftOut());
    return entities;
}

EntData* DOC_TakeEntityNotWritten() {
    EntData* entity = NotWritten();
    NotWritten() = nullptr;
    return entity;
}

short DOC_WriteDocument(const FileSpec&, bool selectedOnly, FILE* stream, signed char encoding) {
    LeftOut().clear();
    NotWritten() = nullptr;
    if (stream == nullptr)
        return 0;
    return WriteBody(selectedOnly, stream, encoding) ? 1 : 0;
}

bool DOC_ReadBody(FILE* stream, signed char mode, double fileVersion, DocHeaderRecord* header,
                  EntListClass& newEntities, DocReadContext& ctx) {
    DocHeaderRecord local;
    DocHeaderRecord& h = header != nullptr ? *header : local;
    ctx.stream = stream;
    ctx.mode = mode;
    ctx.fileVersion = fileVersion;
    ctx.newEntities = &newEntities;
    if (stream == nullptr)
        return ReadFail(ctx, "No stream");
    if (!ReadOpening(stream, mode, h))
        return ReadFail(ctx, "The opening sections are damaged");
    ctx.masterVersion = h.masterVersion;
    ctx.asciiKernel = h.asciiKernelData != 0;
    DOC_Services().status(DOC_Text(3762, "Reading document..."));
    DOC_Services().readStarting();
    (void)DOC_TakeEntityReadError();
    (void)DOC_TakeKernelDataLost();

    for (;;) {
        const int16_t code = FIO_ReadShort(stream, mode);
        if (FIO_Failed(stream))
            return ReadFail(ctx, "The entity records end early");
        if (code == DOC_END_OF_ENTITIES)
            break;
        const DocTypeCode split = DOC_SplitTypeCode(code);
        if (split.type > DOC_MAX_ENTITY_TYPE)
            return ReadFail(ctx, "An entity record has an unknown type");
        if (DOC_ReadEntity(stream, mode, split.type, split.subType, newEntities) != ENT_READ_OK) {
            const std::string reason = DOC_TakeEntityReadError();
            return ReadFail(ctx, reason.empty() ? "An entity record is damaged" : reason.c_str());
        }
        if (ctx.report != nullptr) {
            ++ctx.report->entitiesRead;
            const EntData* last = newEntities.TailEntity();
            if (last != nullptr && last->Type() == ENT_GENERIC) {
                ++ctx.report->genericEntities;
                if (static_cast<const GenericClass*>(last)->Declined())
                    ++ctx.report->declinedEntities;
            }
        }
    }

    const int m = ctx.masterVersion;
    bool ok = ReadSection(DOC_SECTION_LINKS, ctx) && ReadSection(DOC_SECTION_VIEWS, ctx) &&
              ReadSection(DOC_SECTION_LAYERS, ctx);
    if (ok && m > 3)
        ok = ReadSection(DOC_SECTION_PDF_OPTIONS, ctx);
    if (ok && m > 4)
        ok = ReadSection(DOC_SECTION_RENDER_SETTINGS, ctx);
    ok = ok && ReadSection(DOC_SECTION_LINE_PATTERNS, ctx) && ReadSection(DOC_SECTION_WORK_PLANE, ctx);
    if (ok && m > 0)
        ok = ReadSection(DOC_SECTION_WINDOW_SETTINGS, ctx);
    if (ok && m > 1)
        ok = ReadLaterSections(ctx);
    if (ok && m < 2)
        ok = ReadSection(DOC_SECTION_KERNEL_TRAILER, ctx);
    DOC_Services().status("");
    return ok;
}

bool DOC_ReadDocument(const FileSpec& spec, signed char encoding, DocHeaderRecord* header, double fileVersion,
                      const DocReadOptions& options) {
    FILE* stream = spec.stream;
    const DocServices& services = DOC_Services();
    if (encoding == FIO_MODE_PLAIN) {
        services.errorBox(DOC_Text(5112, "This file is not a document of this program."));
        FIO_Close(stream, encoding);
        return false;
    }
    if (stream == nullptr)
        return false;
    // A version no generation writes (not a number, below the oldest, or beyond
    // what the header's version slot can hold) marks a damaged header; it is
    // refused before it is converted to the whole numbers of the message below.
    if (!std::isfinite(fileVersion) || fileVersion < DOC_OLDEST_VERSION - 0.00001 ||
        fileVersion > DOC_LARGEST_HEADER_VERSION) {
        services.messageBox(DOC_Text(3765, "The document could not be read.") +
                                "\nThe file header's version is not one of a document of this program",
                            DOC_Text(3766, "Open Document"));
        FIO_Close(stream, encoding);
        return false;
    }
    if (fileVersion > DOC_NEWEST_VERSION + 0.00001) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, " (%ld / %ld)", static_cast<long>(fileVersion * 100.0),
                      static_cast<long>(DOC_NEWEST_VERSION * 100.0 + 0.5));
        services.errorBox(DOC_Text(3768, "The document was written by a newer version of the program") +
                          numbers);
        FIO_Close(stream, encoding);
        return false;
    }
    g_release805 = std::fabs(fileVersion - 8.05) < 0.00001 || std::fabs(fileVersion - 8.06) < 0.00001;
    FILE_SetReadVersion(fileVersion);

    DocModel* document = DOC_CurrentDocument();
    if (document == nullptr) {
        FIO_Close(stream, encoding);
        return false;
    }
    const bool merge = options.readKind == DOC_READ_MERGE;
    // Entities made while reading take ids from the counter; a merge moves the
    // file's ids past the value the counter had before the read.
    const int32_t idOffset = ent_GetNextEntityId();
    std::unique_ptr<EntListClass> staging;
    std::unique_ptr<LayerClass> freshLayers;
    try {
        staging = std::make_unique<EntListClass>(EntListOwnership::Owning);
        if (!merge)
            freshLayers = std::make_unique<LayerClass>(1, 0);
    } catch (const std::bad_alloc&) {
        FIO_Close(stream, encoding);
        return false;
    }
    LayerClass* targetLayers = merge ? document->layers.get() : freshLayers.get();
    const std::set<int16_t> layersBefore = merge ? LayerIds(targetLayers) : std::set<int16_t>{};
    const int16_t currentBefore = targetLayers->GetCurrentIndex();

    DocReadContext ctx;
    ctx.readKind = merge ? DOC_READ_MERGE : DOC_READ_OPEN;
    ctx.baseName = merge ? DOC_BaseName(spec.name) : std::string();
    ctx.keepLayers = options.keepLayers;
    ctx.layers = targetLayers;
    ctx.report = options.report;
    bool ok = false;
    {
        // Entity and section code that consults the current model or layer
        // table sees the staging ones while the file is read.
        DocGlobalsScope scope(staging.get(), targetLayers);
        ok = DOC_ReadBody(stream, encoding, fileVersion, header, *staging, ctx);
        // What the read leaves temporary (a record that says so, what the
        // repair of the links takes out: an orphaned view member, a group
        // without members) goes now. Kept, it would be opened unseen and
        // dropped by the next save, which would then hold another model than
        // the one opened.
        if (ok)
            entlist_PurgeTemporary(nullptr);
    }
    const bool closed = FIO_Close(stream, encoding);
    if (ok && !closed)
        ctx.error = "The file could not be read to its end";
    ok = ok && closed;
    const std::vector<EntData*> lost = DOC_TakeKernelDataLost();
    if (!ok) {
        if (merge)
            RemoveAddedLayers(targetLayers, layersBefore, currentBefore);
        ReleaseLinks(*staging);
        staging.reset();  // the entities of the failed read go here
        std::string text = DOC_Text(3765, "The document could not be read.");
        if (!ctx.error.empty())
            text += "\n" + ctx.error;
        services.messageBox(text, DOC_Text(3766, "Open Document"));
        return false;
    }

    const ListScan scan = ScanReadList(*staging, lost, options.report);
    // An open whose staging list is already what it would be rebuilt into keeps
    // it: a million elements freed and made again cost as much as the reading.
    const bool keepList = !merge && scan.appendable;
    std::vector<EntData*> entities;
    if (!keepList)
        entities = TakeAll(*staging);
    const bool renumber = merge && document->model->GetHead() != nullptr;
    if (renumber) {
        // The merged entities and their link records move past every id in use.
        const int32_t offset = idOffset;
        for (EntData* e : entities) {
            e->Flags().entityId += offset;
            for (LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
                if (r->otherId != -1)
                    r->otherId += offset;
        }
    }
    const int32_t next = std::max<int32_t>(keepList ? scan.largest : LargestId(entities), 0) + 1;
    ent_SetNextEntityId(merge ? std::max(next, idOffset) : next);

    if (merge) {
        for (EntData* e : entities)
            if (!document->model->Append(e))
                delete e;
    } else {
        for (EntData* e : entities)  // empty when the list was kept
            if (!staging->Append(e))
                delete e;
        document->model.swap(staging);
        document->layers.swap(freshLayers);
        DOC_BindDocument(document);
        staging.reset();  // the previous model
        freshLayers.reset();
    }
    for (int id = 0; id < DOC_SECTION_COUNT; ++id)
        DOC_SectionHandler(static_cast<DocSectionId>(id)).apply(ctx);
    return true;
}
