// The default answers of the commands on the selection's services (see
// selcmd_services.h).
#include "modeling/selcmds/selcmd_services.h"

#include <cstdint>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

// Passes the commands' texts, messages, redraws and picks on to the application layers, and works
// out which entities a command on the selection acts on. Commands reach the calls through
// selcmd_Services, which gives the installed object or the defaults here. selcmd_Selected and
// selcmd_AnySelected look in the same order: the selection set's records first, then the model
// list when the records give nothing.
SelCmdServices g_defaults;
SelCmdServices* g_services = nullptr;

}  // namespace

std::string SelCmdServices::Text(uint32_t id) {
    return app_Text(id);
}

void SelCmdServices::Status(const std::string& text) {
    status_Port().ui_ShowStatus(1, 2, text.c_str());
}

bool SelCmdServices::Ask(const std::string& text, const std::string& caption) {
    // Only the result 1 counts as yes; whatever else the box returns is a refusal.
    return msgbox_Run(text.c_str(), caption.c_str(), 4) == 1;
}

void SelCmdServices::Inform(const std::string& text, const std::string& caption) {
    msgbox_Show(1, text.c_str(), caption.c_str());
}

void SelCmdServices::RedrawActive() {
    refresh_Port().RedrawCurrentView();
}

void SelCmdServices::RegenerateDirty() {
    link_RegenerateDirty(0);
}

bool SelCmdServices::PickEntities(PickRequest& request) {
    // Without a selection set no pick can run, and the caller gets the same false as when the tool
    // was left.
    if (gSelect == nullptr)
        return false;
    return pick_PickEntities(*gSelect, request, false);
}

bool SelCmdServices::LeaveRequested() {
    return gLeaveTool != 0;
}

void SelCmdServices::ClearLeave() {
    gLeaveTool = 0;
}

int16_t SelCmdServices::CurrentDrawWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

bool SelCmdServices::SelectToolCurrent() {
    return globals != nullptr && globals->CurrentTool == APP_TOOL_SELECT && globals->CurrentSubTool == 0;
}

bool SelCmdServices::DocumentOpen(const EntListClass* list) {
    // The null test matters when there is no current model list: a null list would otherwise equal
    // ModelList and count as open.
    return list != nullptr && list == ModelList;
}

SelCmdServices& selcmd_Services() {
    // An installed object must stay alive until another one, or null, is set in its place.
    return g_services != nullptr ? *g_services : g_defaults;
}

void selcmd_SetServices(SelCmdServices* services) {
    g_services = services;
}

namespace {

// The entities already taken, as a table of addresses with open addressing:
// an entity with several records (faces, edges) is taken once. One flat
// table, where a node-based set would allocate once per entity.
class SeenEntities {
  public:
    explicit SeenEntities(size_t count) {
        size_t slots = 16;
        // Two slots or more per record keep the table at most half full, so a probe meets an empty
        // slot and ends. For 100 records the size doubles from 16 to 256; a power of two lets
        // mask_ (255 here) wrap an index.
        while (slots < 2 * count)
            slots *= 2;
        slots_.assign(slots, nullptr);
        mask_ = slots - 1;
    }
    // True when the entity was not taken before.
    bool Insert(const EntData* entity) {
        const auto bits = reinterpret_cast<uintptr_t>(entity);
        // The multiplication spreads nearby addresses over the table; a slot held by another
        // entity sends the search on to the next.
        for (size_t i = static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 16) & mask_;;
             i = (i + 1) & mask_) {
            if (slots_[i] == entity)
                return false;
            if (slots_[i] == nullptr) {
                slots_[i] = entity;
                return true;
            }
        }
    }

  private:
    std::vector<const EntData*> slots_;
    size_t mask_ = 0;
};

// A record counts only while its entity is in the current model list, marked selected and visible.
bool Takes(const EntData* entity) {
    return entity != nullptr && entity->OwningList() == ModelList && entity->Flags().selected != 0 &&
           entity->IsVisible();
}

}  // namespace

std::vector<EntData*> selcmd_Selected() {
    std::vector<EntData*> out;
    // The selection set's records name what is selected without a walk of
    // the whole model (a million entities for a hundred thousand selected);
    // only without records do the entities' selected bytes decide.
    if (gSelect != nullptr && gSelect->Count() > 0) {
        const std::vector<PickResult>& records = gSelect->SelList();
        out.reserve(records.size());
        // With one record per entity there are no repeats to filter, so the table is not built.
        if (gSelect->OneRecordPerEntity()) {
            for (const PickResult& record : records)
                if (Takes(record.entity))
                    out.push_back(record.entity);
        } else {
            SeenEntities seen(records.size());
            for (const PickResult& record : records) {
                EntData* entity = record.entity;
                if (Takes(entity) && seen.Insert(entity))
                    out.push_back(entity);
            }
        }
        // Records that all fail Takes do not settle the matter: the walk below still looks at the
        // selected bytes.
        if (!out.empty())
            return out;
    }
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0 && entity->IsVisible())
            out.push_back(entity);
    }
    return out;
}

bool selcmd_AnySelected() {
    // Repeated records do no harm here, since the first entity that passes ends the search.
    if (gSelect != nullptr && gSelect->Count() > 0)
        for (const PickResult& record : gSelect->SelList())
            if (Takes(record.entity))
                return true;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0 && entity->IsVisible())
            return true;
    }
    return false;
}
