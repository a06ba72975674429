// The default answers of the commands on the selection's services (see
// selcmd_services.h).
#include "modeling/selcmds/selcmd_services.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/ui/msgbox/msgbox.h"

namespace {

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
    return list != nullptr && list == ModelList;
}

SelCmdServices& selcmd_Services() {
    return g_services != nullptr ? *g_services : g_defaults;
}

void selcmd_SetServices(SelCmdServices* services) {
    g_services = services;
}

std::vector<EntData*> selcmd_Selected() {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0 && entity->IsVisible())
            out.push_back(entity);
    }
    return out;
}
