// Placing the entities of a read on the layers the read added: each entity's
// file layer id goes through the id map; an entity whose layer the file did
// not describe lands on a "lost layer" below one group per read, so the user
// can find it; an open restores the stored current layer.
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_io_internal.h"
#include "modeling/cad_entities/layers/layer_io_text.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/beep_port.h"

namespace {

LayerIdRemap& SketchRemap() {
    static LayerIdRemap remap;
    return remap;
}

bool IsLayerId(const LayerClass& table, int16_t id) {
    const LayerItem* item = table.GetItem(id);
    return item != nullptr && item->Kind() != LAYER_KIND_ROOT;
}

// The current layer of an open: the stored one through the map, else the
// first layer, else the first item of the fourth kind, else a new layer.
void RestoreCurrent(LayerClass& table, const IdMapper& mapper, int16_t stored, int16_t targetParent) {
    int16_t id = stored;
    mapper.Find(stored, &id);
    if (!IsLayerId(table, id))
        id = table.GetFirst(static_cast<int>(LAYER_KIND_LAYER), 1, 0);
    if (id == -1)
        id = table.GetFirst(static_cast<int>(LAYER_KIND_OTHER), 1, 0);
    if (id == -1) {
        const std::string base = layer_Text(LAYER_STR_NEW_CURRENT, "Layer");
        const std::string name =
            table.MakeUniqueName(-1, base.c_str(), LAYER_KIND_LAYER, 0, targetParent, nullptr);
        id = table.AddLayer(name.c_str(), targetParent, 0);
        beep_Port().win_Beep();
    }
    if (IsLayerId(table, id))
        table.SetCurrent(id);
}

// Where the entities whose layers the file did not describe go: one group per
// read below the target, a layer per unmatched number below it.
class LostLayers {
  public:
    LostLayers(LayerClass& table, int16_t targetParent) : table_(table), target_(targetParent) {}

    int16_t LayerFor(int16_t unmatched) {
        auto known = placed_.find(unmatched);
        if (known != placed_.end() && table_.HasLayer(known->second))
            return known->second;
        const int16_t id = Place(unmatched);
        placed_[unmatched] = id;
        return id;
    }

  private:
    int16_t Place(int16_t unmatched) {
        const std::string lost = layer_Text(LAYER_STR_LOST, "Lost");
        if (group_ == -1 && !groupTried_) {
            groupTried_ = true;
            group_ = table_.FindByName(lost.c_str(), 0, target_);
            if (group_ == -1)
                group_ = table_.AddLayer(lost.c_str(), target_, 0);
            beep_Port().win_Beep();
        }
        if (group_ <= 0)
            return table_.GetCurrentIndex();
        const std::string layer = layer_Text(LAYER_STR_NAME_BASE, "Layer");
        char name[64];
        std::snprintf(name, sizeof name, "_%lu",
                      static_cast<unsigned long>(static_cast<uint32_t>(unmatched)));
        const std::string full = lost + "_" + layer + name;
        int16_t id = table_.FindByName(full.c_str(), 0, group_);
        if (id == -1)
            id = table_.AddLayer(full.c_str(), group_, 0);
        return id > 0 ? id : group_;
    }

    LayerClass& table_;
    int16_t target_;
    int16_t group_ = -1;
    bool groupTried_ = false;
    std::unordered_map<int16_t, int16_t> placed_;  // unmatched number -> its layer
};

}  // namespace

void layer_SetSketchLayerRemap(LayerIdRemap remap) {
    SketchRemap() = std::move(remap);
}

void layer_PlaceEntities(LayerClass& table, const IdMapper& mapper, int16_t storedCurrent,
                         int16_t targetParent, const LayerReadOptions& options, LayerReadReport* report) {
    // The stored current layer comes back whether or not the file holds any
    // entity: a document of named views and layers alone keeps it too.
    if (!options.merge)
        RestoreCurrent(table, mapper, storedCurrent, targetParent);
    EntListElement* first = ModelList != nullptr ? ModelList->NextAfter(options.lastBefore) : nullptr;
    if (first == nullptr)
        return;

    // Symbol definitions and their members, hidden outside editing, stay off every
    // layer of the table, as the symbol code keeps them. A shown entity on that id
    // (a system layer's slot in an old table) is placed like any other.
    const auto isMember = [](const EntData& entity) {
        return entity.GetLayer() == LAYER_SYMBOL_MEMBERS && entity.Flags().hiddenState != 0;
    };
    if (!options.keepLayers) {
        const int16_t current = table.GetCurrentIndex();
        for (EntListElement* e = first; e != nullptr; e = e->Next())
            if (EntData* entity = e->GetEntity(); entity != nullptr && !isMember(*entity))
                entity->SetLayer(current, entity);
    } else {
        LostLayers lost(table, targetParent);
        const std::function<int16_t(int16_t)> map = [&mapper](int16_t fileId) {
            int16_t id = 0;
            return mapper.Find(fileId, &id) ? id : static_cast<int16_t>(0);
        };
        bool dimensionsAside = false;
        for (EntListElement* e = first; e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr)
                continue;
            if (entity->Type() == ENT_SOLID && entity->IsSubType() == SOLID_SKETCH && SketchRemap())
                SketchRemap()(*entity, map);
            const int16_t fileLayer = entity->GetLayer();
            if (isMember(*entity))
                continue;
            int16_t id = 0;
            if (mapper.Find(fileLayer, &id)) {
                entity->SetLayer(id, entity);
                continue;
            }
            const FlagData& f = entity->Flags();
            if (f.hiddenState != 0 || f.deleteState != ENT_LIVE) {
                entity->SetLayer(targetParent != 0 ? targetParent : table.GetCurrentIndex(), entity);
                continue;
            }
            if (entity->Type() == ENT_DIMENSION && f.ownerViewId != 0 && fileLayer == 0) {
                dimensionsAside = true;  // follows the view it marks, below
                continue;
            }
            entity->SetLayer(lost.LayerFor(fileLayer), entity);
            if (report != nullptr)
                ++report->lostEntities;
        }
        if (dimensionsAside) {
            for (EntListElement* e = first; e != nullptr; e = e->Next()) {
                EntData* entity = e->GetEntity();
                EntData* view = nullptr;
                if (entity != nullptr &&
                    link_FindChild(entity->LinkHead(), LINK_AUXVIEW_DIMENSION, 1, &view) && view != nullptr &&
                    table.HasLayer(view->GetLayer()))
                    entity->SetLayer(view->GetLayer(), entity);
            }
        }
    }

    if (!options.keepLayers && options.merge && targetParent > 0)
        table.DeleteLayer(targetParent, 0, 1);
}
