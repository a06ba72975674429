// Kernel data in the document's kernel section (see kernel_section.h).
#include "modeling/acis/documents/kernel_section.h"

#include <string>
#include <unordered_map>

#include "modeling/acis/documents/block_io.h"
#include "modeling/acis/documents/collect.h"
#include "modeling/acis/documents/record_data.h"
#include "modeling/acis/documents/sat.h"
#include "modeling/acis/session/internal.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/files/doc_services.h"
#include "platform/kernel/io/io.h"

namespace {

// What our section's content opens with; kernel data in any other text or
// binary form never does.
constexpr char kSectionMarker[] = "Torvex kernel bodies";
// ReadContent takes any other number for damage, so a new layout needs a reader that accepts both
// numbers.
constexpr int16_t kSectionVersion = 1;

constexpr uint32_t kTextBodyMissing = 10;
constexpr uint32_t kTextReading = 11;

void Status(const std::string& text) {
    DOC_Services().status(text);
}

void Beep() {
    DOC_Services().beep();
}

KernelBodyHolder* HolderOf(EntData* entity) {
    return dynamic_cast<KernelBodyHolder*>(entity);
}

// An entity waits when its record announced a body in the section and it is of a kind that carries
// one. The flag alone is not enough: a curve that borrows another entity's edge is not given a
// body.
bool Waits(EntData* entity) {
    const KernelBodyHolder* holder = HolderOf(entity);
    return holder != nullptr && holder->expectsDocumentBody && GEI_CarriesBody(entity);
}

// The entities after startEntity in the model list (all when it is null).
template <class Fn>
void ForEachAfter(EntData* startEntity, Fn fn) {
    if (ModelList == nullptr)
        return;
    // The next element is asked for after fn has run, so fn must leave the current one in the
    // list. Marking its entity deleted is fine.
    for (EntListElement* e = ModelList->NextAfter(startEntity); e != nullptr; e = e->Next()) {
        if (EntData* entity = e->GetEntity())
            fn(entity);
    }
}

// How a section turned out: read gives bodies and tags of equal number, empty means no content
// before the end, foreign means it does not open with our marker, and damaged means the marker is
// right but what follows cannot be used.
enum class SectionRead { read, empty, foreign, damaged };

// Reads our section's content up to `end`: the tags and the bodies.
SectionRead ReadContent(FILE* stream, signed char mode, long end, std::vector<tvk::BodyPtr>* bodies,
                        std::vector<tvk::Id>* tags, std::string* why) {
    const long at = std::ftell(stream);
    // An unknown end (-1) or position skips this test, and the marker decides.
    if (at >= 0 && end >= 0 && at >= end)
        return SectionRead::empty;
    if (FIO_ReadStdString(stream, mode) != kSectionMarker || FIO_Failed(stream))
        return SectionRead::foreign;
    const int16_t version = FIO_ReadShort(stream, mode);
    const int32_t count = FIO_ReadLong(stream, mode);
    // The count is checked against the file before the tag table is sized by it, so a damaged
    // count cannot ask for a huge allocation. The product is taken in 64 bits: a count of
    // 1,000,000,000 needs 4,000,000,000 bytes, which 32 signed bits cannot hold.
    if (FIO_Failed(stream) || version != kSectionVersion || count <= 0 ||
        !FIO_FitsInFile(stream, std::ftell(stream), 4LL * count)) {
        *why = "the kernel section's table of bodies is damaged";
        return SectionRead::damaged;
    }
    tags->resize(static_cast<size_t>(count));
    for (tvk::Id& tag : *tags)
        tag = FIO_ReadLong(stream, mode);
    std::vector<uint8_t> bytes;
    // A failure while reading the tags is noticed here, before the block is tried.
    if (FIO_Failed(stream) || acis_ReadBlock(stream, mode, end, &bytes, why) != AcisBlockRead::read) {
        if (why->empty())
            *why = "the kernel section's table of bodies is damaged";
        return SectionRead::damaged;
    }
    size_t consumed = 0;
    const tvk::Outcome o = tvk::readBlock(bytes.data(), bytes.size(), *bodies, consumed);
    // A body finds its tag by position, so unequal numbers make every pairing doubtful and the
    // whole section is refused. ReadSection takes the emptied list as no bodies at all.
    if (!o.ok() || bodies->size() != tags->size()) {
        *why = o.ok() ? "the kernel section holds another number of bodies than tags" : o.message;
        bodies->clear();
        return SectionRead::damaged;
    }
    return SectionRead::read;
}

// Looks at the marker first, then whether anybody waits, and only then reads the bodies and hands
// them out. False means that entities waited and no body came.
bool ReadSection(FILE* stream, signed char mode, EntData* startEntity, long end, DocReadReport* report) {
    const long contentAt = std::ftell(stream);
    std::vector<tvk::BodyPtr> bodies;
    std::vector<tvk::Id> tags;
    std::string why;
    SectionRead read = SectionRead::empty;
    if (contentAt < 0 || end < 0 || contentAt < end) {
        // The marker alone tells our section from kernel data in another form.
        if (FIO_ReadStdString(stream, mode) != kSectionMarker || FIO_Failed(stream))
            read = SectionRead::foreign;
        // The look ahead may have failed on bytes that are no string. The error is cleared and the
        // stream set back, because ReadContent reads the marker again.
        FIO_ClearError(stream);
        FIO_Seek(stream, contentAt);
    }
    // Reported before the waiting entities are counted, so the skipped data is mentioned even when
    // nobody needs it.
    if (read == SectionRead::foreign) {
        if (report != nullptr)
            report->kernelDataSkipped = true;
        LOGGER_Warning("Kernel section: kernel data in a form this program does not read was stepped over",
                       __FILE__, __LINE__);
    }
    // The stream stays at the start of the content here; ReadSectionHandler moves it past the
    // block.
    if (GEI_CountBodyCarriers(startEntity) == 0)
        return true;
    Status(acis_Text(kTextReading, "Reading kernel data..."));
    // A foreign section is not read further. Its body list stays empty and it takes the branch for
    // missing bodies below.
    if (read != SectionRead::foreign)
        read = ReadContent(stream, mode, end, &bodies, &tags, &why);
    if (read == SectionRead::damaged) {
        LOGGER_Warning(("Kernel section: " + why).c_str(), __FILE__, __LINE__);
        GEI_ReportError(tvk::Outcome::failure(tvk::Code::badData, tvk::Fault::blockDamaged, why), nullptr,
                        nullptr);
    }
    if (bodies.empty()) {
        // Counted before the markers are dropped, since dropping clears the flags that the count
        // looks at; the other way round it would add 0.
        if (report != nullptr)
            report->kernelBodiesMissing += GEI_CountBodyCarriers(startEntity);
        GEI_DropBodyMarkers(startEntity);
        Status("");
        return false;
    }
    std::unordered_set<const EntData*> relinked;
    GEI_RelinkBodies(startEntity, bodies, tags, &relinked, report);
    // Needs the set that the re-link has just filled: whoever is waiting and not in it is treated
    // as missing its body.
    GEI_FinishRelink(startEntity, relinked, report);
    Status("");
    return true;
}

bool WriteSection(DocWriteContext& ctx) {
    FIO_WriteShort(ctx.stream, ctx.mode, DOC_KERNEL_TRAILER);
    const long start = FIO_BeginBlock(ctx.stream, ctx.mode);
    // The answer is not used: false can simply mean that there was no body to write, which leaves
    // an empty block. Write errors show in the stream's own state.
    GEI_WriteDocumentBodies(ctx.stream, ctx.mode, ctx.selectedOnly ? GEI_SAVE_SELECTED_LIVE : GEI_SAVE_ALL);
    // The length goes back only over a block written whole.
    if (!FIO_Failed(ctx.stream))
        FIO_EndBlock(ctx.stream, ctx.mode, start);
    return !FIO_Failed(ctx.stream);
}

// Keeps the first error of the read and logs each one. It answers false so that a handler can
// return it directly.
bool Fail(DocReadContext& ctx, const char* message) {
    if (ctx.error.empty())
        ctx.error = message;
    LOGGER_Error(message, __FILE__, __LINE__);
    return false;
}

bool ReadSectionHandler(DocReadContext& ctx) {
    const int16_t marker = FIO_ReadShort(ctx.stream, ctx.mode);
    if (FIO_Failed(ctx.stream))
        return Fail(ctx, "Kernel section: missing");
    // The document says that it has no kernel bodies, so any entity of the model that still
    // expects one is left without.
    if (marker == DOC_KERNEL_TRAILER_NONE) {
        GEI_DropBodyMarkers(nullptr);
        return true;
    }
    if (marker != DOC_KERNEL_TRAILER)
        return Fail(ctx, "Kernel section: bad marker");
    const long start = std::ftell(ctx.stream);
    const int32_t length = FIO_ReadBlockLength(ctx.stream, ctx.mode);
    if (length == 0 || FIO_Failed(ctx.stream) || start < 0)
        return Fail(ctx, "Kernel section: damaged block");
    // The length counts from its own slot: a slot at offset 5000 with length 300 ends the block at
    // 5300.
    const long end = start + length;
    // The staging model holds only this read's entities: all of them are read into.
    GEI_ReadSat(nullptr, ctx.stream, ctx.mode, !ctx.asciiKernel, nullptr, end, ctx.report);
    // Whatever was read, the stream goes on after the block.
    FIO_ClearError(ctx.stream);
    // The content may have been read fully, partly or not at all, so the position is not relied
    // on: the stream returns to the length slot and steps over the block as a whole. Missing
    // bodies do not fail the document; they are told through the report.
    if (FIO_Seek(ctx.stream, start) != 0 || !FIO_SkipBlock(ctx.stream, ctx.mode))
        return Fail(ctx, "Kernel section: damaged block");
    return true;
}

}  // namespace

bool GEI_WriteDocumentBodies(FILE* file, signed char mode, int16_t criterion) {
    if (file == nullptr || ModelList == nullptr)
        return false;
    KernelWriteList list;
    int32_t counted = 0;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Only live entities have records in the file; a body of any other would
        // belong to nobody there.
        if (entity == nullptr || entity->Flags().deleteState != ENT_LIVE || !GEI_CarriesBody(entity) ||
            !GEI_SaveFilterMatches(entity, criterion))
            continue;
        const KernelBodyHolder* holder = HolderOf(entity);
        // The holder needs no null test, because GEI_CarriesBody has answered true only for an
        // entity that has one.
        if (entity->Type() == ENT_SOLID && !holder->BodyNeedsSaving())
            continue;
        const KernelObject object = GEI_GetBody(entity);
        if (!object)
            continue;
        // Counts entities, while the list counts distinct bodies. If entities 12 and 15 share a
        // body, this reaches 2, the list holds 1, and the tag is that of whichever comes first in
        // the model.
        ++counted;
        list.AddBody(object.body, entity->GetId());
    }
    if (static_cast<size_t>(counted) > list.Size()) {
        LOGGER_Warning("Kernel section: a body shared by two entities is written once", __FILE__, __LINE__);
        Beep();
    }
    if (list.Empty())
        return false;
    std::vector<uint8_t> block;
    // The block is made in memory before the marker is written, so a body that cannot be converted
    // leaves the stream untouched.
    const tvk::Outcome made = acis_MakeBlock(list.Pointers(), &block);
    if (!made.ok()) {
        GEI_ReportError(made, nullptr, nullptr);
        return false;
    }
    // Marker, version, count, tags, block: ReadContent reads them in this same order, and a change
    // here needs the same change there.
    FIO_WriteStdString(file, mode, kSectionMarker);
    FIO_WriteShort(file, mode, kSectionVersion);
    FIO_WriteLong(file, mode, static_cast<int32_t>(list.Size()));
    for (tvk::Id tag : list.Tags())
        FIO_WriteLong(file, mode, tag);
    return acis_WriteBlock(file, mode, block);
}

int32_t GEI_CountBodyCarriers(EntData* startEntity) {
    int32_t count = 0;
    ForEachAfter(startEntity, [&](EntData* e) {
        if (Waits(e))
            ++count;
    });
    return count;
}

bool GEI_ReadSat(const char* path, FILE* stream, signed char mode, bool text, EntData* startEntity,
                 long sectionEnd, DocReadReport* report) {
    // Without a stream this is a file import, which uses only the path and the text flag. With
    // one, those two are ignored.
    if (stream == nullptr)
        return GEI_ImportSatFile(path, text);
    return ReadSection(stream, mode, startEntity, sectionEnd, report);
}

int32_t GEI_RelinkBodies(EntData* startEntity, const std::vector<tvk::BodyPtr>& bodies,
                         const std::vector<tvk::Id>& tags, std::unordered_set<const EntData*>* relinked,
                         DocReadReport* report) {
    std::vector<EntData*> waiting;
    std::unordered_map<tvk::Id, EntData*> byId;
    ForEachAfter(startEntity, [&](EntData* e) {
        if (!Waits(e))
            return;
        waiting.push_back(e);
        byId.emplace(e->GetId(), e);
        // Tags were written with the ids of the saved document, and an entity may have another id
        // now. One with id 57 that was 12 in the file is found under both numbers.
        byId.emplace(e->FileId(), e);
    });
    int32_t given = 0;
    auto give = [&](EntData* entity, const tvk::BodyPtr& body) {
        acis_AdoptReadBody(entity, body);
        relinked->insert(entity);
        ++given;
    };
    bool mismatch = false;
    // Tagged bodies go to the entity they name, and to no other.
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Bodies beyond the end of the tag list count as untagged. A null body is passed over by
        // both loops and shows in the comparison at the end.
        const tvk::Id tag = i < tags.size() ? tags[i] : tvk::kNoId;
        if (tag == tvk::kNoId || !bodies[i])
            continue;
        const auto it = byId.find(tag);
        // Also refuses a second body with the tag of an entity already served, so the first one
        // stays.
        if (it == byId.end() || relinked->count(it->second) != 0) {
            mismatch = true;
            if (report != nullptr)
                ++report->kernelBodiesUnmatched;
            LOGGER_Warning(("Kernel section: a body belongs to entity " + std::to_string(tag) +
                            ", which the document does not hold; it was left out")
                               .c_str(),
                           __FILE__, __LINE__);
            continue;
        }
        give(it->second, bodies[i]);
    }
    // Untagged bodies go in order to the entities still waiting.
    size_t next = 0;
    // Runs after all tagged bodies are placed, so that an untagged one cannot take a named
    // entity's place. With A, B and C waiting and the tags B, none, none, B gets the first body,
    // then A the second and C the third.
    for (size_t i = 0; i < bodies.size(); ++i) {
        const tvk::Id tag = i < tags.size() ? tags[i] : tvk::kNoId;
        if (tag != tvk::kNoId || !bodies[i])
            continue;
        while (next < waiting.size() && relinked->count(waiting[next]) != 0)
            ++next;
        // Nobody is left waiting, so the remaining untagged bodies are left out.
        if (next == waiting.size()) {
            mismatch = true;
            break;
        }
        give(waiting[next++], bodies[i]);
    }
    if (mismatch || static_cast<size_t>(given) != bodies.size())
        Beep();
    return given;
}

void GEI_FinishRelink(EntData* startEntity, const std::unordered_set<const EntData*>& relinked,
                      DocReadReport* report) {
    ForEachAfter(startEntity, [&](EntData* e) {
        if (!GEI_CarriesBody(e))
            return;
        KernelBodyHolder* holder = HolderOf(e);
        // Remembered before the flag is cleared, since the branches below depend on it. It also
        // implies a holder, which is why they use it without a null test.
        const bool waited = holder != nullptr && holder->expectsDocumentBody;
        if (holder != nullptr)
            holder->expectsDocumentBody = false;
        if (relinked.count(e) != 0 || !GEI_GetBody(e)) {
            // An entity read as deleted keeps no body.
            if (e->Flags().deleteState != ENT_LIVE)
                GEI_DropBody(e);
        }
        if (waited && relinked.count(e) == 0 && holder->RebuildsOwnBody()) {
            GEI_SetBody(e, {});  // its next update builds it again
        } else if (waited && relinked.count(e) == 0) {
            GEI_SetBody(e, {});
            // The entity changes state but stays in the model list, which the walk in progress
            // relies on.
            e->Flags().SetDeleteState(ENT_DELETED);
            if (report != nullptr)
                ++report->kernelBodiesMissing;
            Status(acis_Text(kTextBodyMissing, "A body of the document's kernel data is missing."));
            Beep();
            LOGGER_Warning(("Kernel section: entity " + std::to_string(e->GetId()) +
                            " found no body and was deleted (kept for undo)")
                               .c_str(),
                           __FILE__, __LINE__);
        }
    });
}

void GEI_DropBodyMarkers(EntData* startEntity) {
    bool any = false;
    ForEachAfter(startEntity, [&](EntData* e) {
        KernelBodyHolder* holder = HolderOf(e);
        if (holder == nullptr || !holder->expectsDocumentBody)
            return;
        holder->expectsDocumentBody = false;
        // The flag goes from every holder, but only carriers are emptied: a curve that borrows
        // another entity's edge keeps its reference. Unlike GEI_FinishRelink, nothing is deleted
        // here.
        if (GEI_CarriesBody(e))
            GEI_SetBody(e, {});
        any = true;
    });
    // One message, however many entities were left without a body.
    if (any)
        Status(acis_Text(kTextBodyMissing, "A body of the document's kernel data is missing."));
}

DocSectionHandler acis_KernelSectionHandler() {
    DocSectionHandler h;
    h.prepare = [](DocWriteContext& ctx) {
        // The same criterion that WriteSection picks, set here for the bodies that go into entity
        // records.
        GEI_SetSaveSelection(ctx.selectedOnly ? GEI_SAVE_SELECTED_LIVE : GEI_SAVE_ALL);
        // Decides for all entities at once which solids need their bodies saved. GEI_NeedsBodySave
        // looks the answers up until the save ends, so link or visibility changes in between are
        // not seen.
        GEI_BeginBodySave(ctx.model);
        return true;
    };
    // Drops those answers; kept longer, they would go on deciding for later calls with entity
    // pointers from this save.
    h.finish = [](DocWriteContext&) { GEI_EndBodySave(); };
    h.write = WriteSection;
    h.read = ReadSectionHandler;
    return h;
}
