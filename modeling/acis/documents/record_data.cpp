// Kernel data inside entity records (see record_data.h).
#include "modeling/acis/documents/record_data.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/acis/documents/block_io.h"
#include "modeling/acis/documents/collect.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/report.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/doc_factory.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/io/io.h"

namespace {

int16_t g_saveCriterion = GEI_SAVE_ALL;

// The answers of one save, decided in one walk (GEI_BeginBodySave).
std::unique_ptr<std::unordered_set<const EntData*>>& SaveDecisions() {
    static std::unique_ptr<std::unordered_set<const EntData*>> decided;
    return decided;
}

bool LiveAndShown(const EntData& e) {
    return e.Flags().hiddenState == 0 && e.Flags().deleteState == ENT_LIVE;
}

// Whether the search goes on from `from` through the record: a history holder
// does not search through its parents.
bool Searches(const EntData& from, const LinkRecord& record) {
    if (record.other == nullptr)
        return false;
    return !(from.Type() == ENT_SOLID && from.IsSubType() == 53 && record.role == LINK_ROLE_CHILD);
}

}  // namespace

void GEI_SetSaveSelection(int16_t criterion) {
    g_saveCriterion = criterion;
}

int16_t GEI_GetSaveSelection() {
    return g_saveCriterion;
}

bool GEI_WalkLiveLinks(EntData* entity, std::unordered_set<const EntData*>* visited) {
    if (entity == nullptr || visited == nullptr)
        return false;
    // Depth first, on a stack of our own: a feature chain may be thousands long.
    std::vector<EntData*> stack{entity};
    visited->insert(entity);
    while (!stack.empty()) {
        EntData* current = stack.back();
        stack.pop_back();
        if (LiveAndShown(*current))
            return true;
        // Pushed in reverse so that the records are searched in list order.
        std::vector<EntData*> next;
        for (const LinkRecord* r = current->LinkHead(); r != nullptr; r = r->next) {
            if (Searches(*current, *r) && visited->insert(r->other).second)
                next.push_back(r->other);
        }
        stack.insert(stack.end(), next.rbegin(), next.rend());
    }
    return false;
}

bool GEI_NeedsBodySave(EntData* entity) {
    if (entity == nullptr)
        return false;
    if (entity->Type() != ENT_SOLID)
        return true;
    if (const auto& decided = SaveDecisions())
        return decided->count(entity) != 0;
    std::unordered_set<const EntData*> visited;
    return GEI_WalkLiveLinks(entity, &visited);
}

void GEI_BeginBodySave(EntListClass* model) {
    // An entity answers true when it is live and shown or can reach one through the
    // records the search follows; so everything that reaches the live and shown
    // entities backwards along those records answers true. One pass finds every
    // entity and the records into it, a second walks them backwards.
    std::unordered_map<const EntData*, int> index;
    std::vector<EntData*> nodes;
    auto add = [&](EntData* e) {
        if (index.emplace(e, static_cast<int>(nodes.size())).second)
            nodes.push_back(e);
    };
    for (EntListElement* e = EntListClass::GetHead(model); e != nullptr; e = e->Next()) {
        if (e->GetEntity() != nullptr)
            add(e->GetEntity());
    }
    std::vector<std::vector<int>> into;  // for each entity, the entities whose search reaches it
    for (size_t i = 0; i < nodes.size(); ++i) {
        EntData* from = nodes[i];
        const bool stops = LiveAndShown(*from);
        for (const LinkRecord* r = from->LinkHead(); r != nullptr; r = r->next) {
            if (!Searches(*from, *r))
                continue;
            add(r->other);  // linked entities outside the model are searched through too
            if (stops)
                continue;
            const size_t to = static_cast<size_t>(index[r->other]);
            if (into.size() <= to)
                into.resize(nodes.size());
            into[to].push_back(static_cast<int>(i));
        }
    }
    into.resize(nodes.size());
    auto decided = std::make_unique<std::unordered_set<const EntData*>>();
    std::vector<int> queue;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (LiveAndShown(*nodes[i])) {
            decided->insert(nodes[i]);
            queue.push_back(static_cast<int>(i));
        }
    }
    while (!queue.empty()) {
        const int at = queue.back();
        queue.pop_back();
        for (int from : into[static_cast<size_t>(at)]) {
            if (decided->insert(nodes[static_cast<size_t>(from)]).second)
                queue.push_back(from);
        }
    }
    SaveDecisions() = std::move(decided);
}

void GEI_EndBodySave() {
    SaveDecisions().reset();
}

int16_t GEI_SaveEntityBodies(EntData* entity, FILE* file, signed char mode) {
    if (file == nullptr || entity == nullptr || !GEI_NeedsBodySave(entity))
        return 0;
    KernelWriteList list;
    if (GEI_SaveFilterMatches(entity, g_saveCriterion))
        GEI_CollectEntity(entity, &list, false);
    if (list.Empty())
        return 0;
    std::vector<uint8_t> block;
    const tvk::Outcome made = acis_MakeBlock(list.Pointers(), &block);
    if (!made.ok()) {
        // Nothing has reached the file: the record says it holds no kernel data. A
        // document save names every such entity once it is done; anything else
        // writing kernel data reports it here.
        if (!DOC_NoteKernelDataNotSaved(entity))
            GEI_ReportError(made, entity, nullptr);
        LOGGER_Warning(
            ("Kernel data: a body could not be written and was left out (" + made.message + ")").c_str(),
            __FILE__, __LINE__);
        return 0;
    }
    return acis_WriteBlock(file, mode, block) ? 1 : 0;
}

int16_t GEI_RestoreEntityBodies(EntData* entity, FILE* file, signed char mode, long recordEnd) {
    const bool carries = GEI_CarriesBody(entity);
    auto noBody = [&]() -> int16_t {
        if (carries)
            GEI_SetBody(entity, {});
        return 0;
    };
    if (file == nullptr)
        return noBody();
    std::vector<uint8_t> bytes;
    std::string why;
    const AcisBlockRead read = acis_ReadBlock(file, mode, recordEnd, &bytes, &why);
    if (read == AcisBlockRead::foreign) {
        FIO_MarkFailed(file, FIO_ERR_MALFORMED, "kernel data that cannot be read or stepped over");
        DOC_SetEntityReadError(acis_ForeignKernelDataText());
        return noBody();
    }
    std::vector<tvk::BodyPtr> bodies;
    if (read == AcisBlockRead::read) {
        size_t consumed = 0;
        const tvk::Outcome o = tvk::readBlock(bytes.data(), bytes.size(), bodies, consumed);
        if (!o.ok()) {
            why = o.message;
            bodies.clear();
        }
    }
    if (bodies.empty()) {
        if (!why.empty())
            LOGGER_Warning(("Kernel data of an entity left out: " + why).c_str(), __FILE__, __LINE__);
        return noBody();
    }
    if (acis_Services().AcisCheckOnOpen()) {
        tvk::CheckReport report;
        const tvk::Outcome checked = tvk::checkBody(*bodies.front(), report);
        if (!checked.ok() || !report.valid) {
            LOGGER_Warning("Kernel data of an entity left out: its body fails the check on open", __FILE__,
                           __LINE__);
            return noBody();
        }
    }
    // The bodies after the first belong to nobody and go with this list.
    acis_AdoptReadBody(entity, std::move(bodies.front()));
    if (entity != nullptr && entity->Flags().deleteState != ENT_LIVE)
        GEI_DropBody(entity);
    return 1;
}

int16_t GEI_WriteKernelField(EntData* entity, FILE* file, signed char mode) {
    const long flagAt = file != nullptr ? std::ftell(file) : -1;
    FIO_WriteShort(file, mode, 1);
    if (GEI_SaveEntityBodies(entity, file, mode) == 1)
        return 1;
    if (FIO_Failed(file))
        return 0;
    // Nothing followed the flag: it becomes 0, in the same room.
    if (flagAt < 0 || FIO_Seek(file, flagAt) != 0) {
        FIO_MarkFailed(file, FIO_ERR_WRITE, "kernel data: the record's flag cannot be set back");
        return 0;
    }
    FIO_WriteShort(file, mode, 0);
    return 0;
}

int16_t GEI_ReadKernelField(EntData* entity, FILE* file, signed char mode, long recordEnd) {
    const int16_t flag = FIO_ReadShort(file, mode);
    if (FIO_Failed(file) || flag == 0) {
        if (GEI_CarriesBody(entity))
            GEI_SetBody(entity, {});
        return 0;
    }
    return GEI_RestoreEntityBodies(entity, file, mode, recordEnd);
}
