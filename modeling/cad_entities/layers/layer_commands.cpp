// The layer commands (current layer, next and previous layer) and the refresh
// after every change of the layer table.
//
// The refresh and ChangeCurrent reach the model list and the windows only for
// the current document's table: a table being built for another document (an
// open reads into a fresh one) must not touch the entities of the document on
// screen, mark it changed or show its layers in the status bar.
#include "modeling/cad_entities/layers/layer_commands.h"

#include <algorithm>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_io_text.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"

namespace {

LayerCommandServices g_defaultCommandServices;
LayerCommandServices* g_commandServices = nullptr;

// Refresh codes with a meaning of their own besides those of layer.h.
constexpr int16_t kRefreshAddedQuiet = 4;
constexpr int16_t kRefreshLockedOther = 64;

bool IsCurrentTable(const LayerClass& table) {
    return CurrentLayerTable == &table;
}

// An entity the user sees on a visible layer of the table.
bool ShownOn(const LayerClass& table, const EntData& e) {
    const FlagData& f = e.Flags();
    return f.deleteState == ENT_LIVE && f.hiddenState == 0 && f.shown != 0 && table.IsVisible(f.layer) != 0;
}

// The refreshes that follow a change of the current layer or of visibility.
void AfterStep(LayerClass& table) {
    LayerCommandServices& ui = layer_CommandServices();
    ui.ViewCommand(LAYER_VIEW_REDRAW);
    layer_RedrawStatus(table);
    layer_RetessellateShown(table);
    ui.RefreshScreenExtents(true);
    table.Refresh(LAYER_REFRESH_VISIBILITY, 0);
    layer_Services().auxview_DeactivateAll();
    designexplorer_Port().RefreshLayers(0);
}

// A layer the user may make current: an item of the table other than the root.
bool IsLayerId(const LayerClass& table, int16_t id) {
    const LayerItem* item = table.GetItem(id);
    return item != nullptr && item->Kind() != LAYER_KIND_ROOT;
}

}  // namespace

LayerCommandServices& layer_CommandServices() {
    return g_commandServices != nullptr ? *g_commandServices : g_defaultCommandServices;
}

void layer_SetCommandServices(LayerCommandServices* services) {
    g_commandServices = services;
}

void layer_RedrawStatus(const LayerClass& table) {
    const int16_t current = table.GetCurrentIndex();
    std::string text = current >= 0 ? table.GetName(current) : std::string();
    if (text.size() > LAYER_STATUS_CHARS)
        text.resize(LAYER_STATUS_CHARS);
    layer_CommandServices().ShowLayerStatus(text);
}

bool layer_ChangesBlocked() {
    return ent_Services().EditingSymbol();
}

void layer_DeselectHidden(const LayerClass& table) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity->Flags().IsSelected() == 0 ||
            table.IsVisible(entity->GetLayer()) != 0)
            continue;
        selection_Port().SetEntitySelected(*entity, false);
        entity->DrawAs(0);
    }
}

void layer_RetessellateShown(const LayerClass& table) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !ShownOn(table, *entity))
            continue;
        if (entity->Category() == 1 && entity->NumDPoints() == 0)
            entity->Tessellate(1, 0.0, 0.0);
        entity->ComputeExtents(EXT_ALL | 16);
    }
}

void LayerClass::Refresh(int16_t code, int16_t forced) {
    if (globals != nullptr)
        globals->ModelBoxValid = 0;
    if (!IsCurrentTable(*this))
        return;
    LayerCommandServices& ui = layer_CommandServices();
    const int f = forced != 0 ? 8 : 0;
    switch (code) {
        case LAYER_REFRESH_ADDED:
        case kRefreshAddedQuiet:
            if (code == LAYER_REFRESH_ADDED)
                layer_RetessellateShown(*this);
            selection_Port().SelectMask_Show(f + 2);
            editobject_Port().Refresh(1);
            ui.MarkDocumentChanged();
            break;
        case LAYER_REFRESH_DELETED:
            layer_RetessellateShown(*this);
            selection_Port().SelectMask_Show(f + 7);
            editobject_Port().Refresh(0);
            ui.MarkDocumentChanged();
            break;
        case LAYER_REFRESH_VISIBILITY:
            layer_DeselectHidden(*this);
            layer_RetessellateShown(*this);
            editobject_Port().Refresh(0);
            selection_Port().SelectMask_Show(f + 7);
            ui.MarkDocumentChanged();
            break;
        case LAYER_REFRESH_LOCKED:
        case LAYER_REFRESH_UNLOCKED:
        case kRefreshLockedOther:
            selection_Port().SelectMask_Show(f + 7);
            ui.MarkDocumentChanged();
            break;
        default:
            selection_Port().SelectMask_Show(f + 7);
            break;
    }
    layer_RedrawStatus(*this);
}

int16_t LayerClass::ChangeCurrent(int16_t id, int16_t mode) {
    if (layer_ChangesBlocked())
        return 0;
    LayerCommandServices& ui = layer_CommandServices();
    if (id == 0) {
        int16_t chosen = -1;
        const std::string title = layer_Text(LAYER_STR_CHANGE_TITLE, "Change Layer");
        if (!ui.ChangeLayerDialog(title, current_, &chosen))
            return 0;
        id = chosen;
    }
    // An id that names no layer would leave every item hidden and none current.
    if (!IsLayerId(*this, id))
        return 0;
    SetCurrent(id);
    ShowAll(0, LAYER_ALL_KINDS, 1, 0);
    if (!IsCurrentTable(*this))
        return 1;
    layer_RetessellateShown(*this);
    if (mode != LAYER_MODE_QUIET) {
        selection_Port().DeselectAll(true);
        if (mode == LAYER_MODE_REDRAW || mode == LAYER_MODE_CURRENT_ONLY) {
            ui.ViewCommand(LAYER_VIEW_REDRAW);
        } else if (mode == LAYER_MODE_FIT) {
            ui.ViewCommand(LAYER_VIEW_FIT);
        }
        layer_RedrawStatus(*this);
        ui.RefreshScreenExtents(true);
    }
    designexplorer_Port().RefreshLayers(0);
    return 1;
}

namespace {

// Makes `next` current the way the step commands do; -1 beeps.
int16_t Step(LayerClass& table, int16_t next, int16_t mode) {
    if (mode == LAYER_MODE_FIT || mode == LAYER_MODE_CURRENT_ONLY) {
        if (next == -1) {
            beep_Port().win_Beep();
        } else {
            table.SetCurrent(next);
        }
    }
    if (mode == LAYER_MODE_FIT) {
        selection_Port().DeselectAll(true);
        table.ShowAll(0, static_cast<int>(LAYER_KIND_LAYER), 1, -1);
    }
    AfterStep(table);
    return next;
}

}  // namespace

int16_t layer_SelectNext(LayerClass& table, int16_t mode) {
    if (layer_ChangesBlocked())
        return -1;
    const int16_t current = table.GetCurrentIndex();
    const int16_t next = current == -1 ? table.GetFirst(static_cast<int>(LAYER_KIND_LAYER), 1, -1)
                                       : table.GetNext(current, static_cast<int>(LAYER_KIND_LAYER), 1, -1);
    return Step(table, next, mode);
}

int16_t layer_SelectPrevious(LayerClass& table, int16_t mode) {
    if (layer_ChangesBlocked())
        return -1;
    const std::vector<int16_t> layers = table.CollectIds(static_cast<int>(LAYER_KIND_LAYER), 1, -1);
    const auto it = std::find(layers.begin(), layers.end(), table.GetCurrentIndex());
    const int16_t previous =
        it != layers.end() && it != layers.begin() ? *(it - 1) : static_cast<int16_t>(-1);
    return Step(table, previous, mode);
}
