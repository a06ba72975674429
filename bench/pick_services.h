// The services a click pick asks for, as the program wires them, for the
// benchmarks that pick real entities: the Select preferences (no ambiguity
// popup, an 8-pixel pick box), a selection host that redraws nothing, the
// hit tests reading the pick request, and the picks' host with the model's
// pick index (or without it, for the walk of the model list).
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/selection/hittest/hittest_provider.h"
#include "modeling/selection/pick/pick_host.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pickindex/entity_pick_index.h"
#include "modeling/selection/selection_hooks.h"

namespace bench {

// The Select preferences the picks read: no ambiguity popup, an 8-pixel pick box.
struct BenchPrefs : PrefsPort {
    bool AmbPopup() const override { return false; }
    int PickBoxSize() const override { return 8; }
};
// Redrawing the picked entity is the program's; the bench draws nothing.
struct QuietSelectionHost : SelectionHost {
    void RedrawEntity(EntData&, int) override {}
};
// The hit tests read the pick request as the program wires them.
struct BenchRequests : PickRequestReader {
    bool KeepAndCollect(const PickRequest* r) const override {
        return r != nullptr && r->keepAndCollect != 0;
    }
    bool PickVertices(const PickRequest* r) const override { return r != nullptr && r->pickVertices != 0; }
    bool PickOutline(const PickRequest* r) const override { return r == nullptr || r->pickOutline != 0; }
    uint32_t SubElementFlags(const PickRequest* r) const override {
        return r != nullptr ? r->subElements : 32;
    }
};
// The picks' host with the model's index, as the program's host keeps it
// (rebuilt when the entity layer's pick generation moved on), or without.
struct BenchPickHost : PickHost {
    bool useIndex = true;
    EntityPickIndex index;
    const EntityPickIndex* Index() override {
        if (!useIndex || ModelList == nullptr)
            return nullptr;
        const uint64_t generation = ent_ExtentsEpoch();
        if (!index.IsCurrent(ModelList, 1, generation) && !index.Rebuild(ModelList, 1, generation))
            return nullptr;
        return &index;
    }
};

// The services a pick asks for, installed while the picks run in a view.
struct PickServices {
    BenchPrefs prefs;
    QuietSelectionHost host;
    BenchRequests requests;
    HitTestProvider hitTests;
    BenchPickHost pickHost;
    PickServices() {
        prefs_SetPort(&prefs);
        selection_SetHost(&host);
        hitTests.SetRequestReader(&requests);
        hittest_SetPort(&hitTests);
        pick_SetHost(&pickHost);
    }
};

}  // namespace bench
