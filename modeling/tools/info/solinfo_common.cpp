// The shared steps of the Information menu (see solinfo_common.h).
#include "modeling/tools/info/solinfo_common.h"

#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/enttypes.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/status_line.h"

namespace {

// Gathers the steps the Information commands share: which entities take part, how they are named,
// and how the one being reported is shown. Both selection readers filter through the same test,
// which drops null, deleted and hidden entities, so commands may use the returned pointers without
// a null check. The message flag is file state: solinfo_StatusMessage sets it and
// solinfo_TakeMessageShown reads and clears it.
bool Shown(const EntData* entity) {
    return entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE && entity->IsVisible();
}

}  // namespace

std::vector<EntData*> solinfo_SelectedInModelOrder() {
    std::vector<EntData*> out;
    if (ModelList == nullptr)
        return out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (Shown(entity) && entity->Flags().IsSelected() != 0)
            out.push_back(entity);
    }
    return out;
}

std::vector<PickResult> solinfo_SelectedInPickOrder() {
    std::vector<PickResult> out;
    if (gSelect == nullptr)
        return out;
    // An entity picked more than once appears once for each record. The selected flag is not
    // tested here, unlike in model order.
    for (const PickResult& record : gSelect->SelList())
        if (Shown(record.entity))
            out.push_back(record);
    return out;
}

int32_t solinfo_CountSelected() {
    return static_cast<int32_t>(solinfo_SelectedInModelOrder().size());
}

namespace {
bool g_messageShown = false;
}  // namespace

void solinfo_StatusMessage(uint32_t textId) {
    ui_ShowStatus(2, 0, app_Text(textId).c_str());
    g_messageShown = true;
}

bool solinfo_TakeMessageShown() {
    const bool shown = g_messageShown;
    // Reading clears the flag, so one message is reported to one caller only.
    g_messageShown = false;
    return shown;
}

std::string solinfo_EntityName(EntData* entity, size_t limit) {
    if (entity == nullptr)
        return {};
    std::vector<char> buffer(256);
    const char* name = entity->GetName(buffer.data(), static_cast<int>(buffer.size()));
    std::string text = name != nullptr ? name : "";
    return text.size() > limit ? text.substr(0, limit) : text;
}

std::string solinfo_KindTitle(const EntData* entity) {
    if (entity == nullptr)
        return {};
    char buffer[64];
    return ent_GetTypeName(entity->Type(), entity->IsSubType(), buffer, sizeof buffer, entity->GetId());
}

SolInfoHighlight::SolInfoHighlight(EntData* entity) : entity_(entity), selected_(0) {
    if (entity_ == nullptr)
        return;
    // Colour and selected flag must be saved before the next lines overwrite them. A null entity
    // turns the constructor and destructor into no-ops.
    entity_->GetColor(&colour_);
    selected_ = entity_->Flags().IsSelected();
    entity_->SetColorRGB(0, 255, 0);
    entity_->Flags().SetSelected(0);
    entity_->DrawAs(1);
}

SolInfoHighlight::~SolInfoHighlight() {
    if (entity_ == nullptr)
        return;
    entity_->SetColor(colour_);
    entity_->Flags().SetSelected(selected_);
    // The flag decides the redraw: 2 for a selected entity, 1 otherwise.
    entity_->DrawAs(selected_ != 0 ? 2 : 1);
}
