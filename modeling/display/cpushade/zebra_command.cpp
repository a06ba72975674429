// The zebra commands (see zebra_command.h).
#include "modeling/display/cpushade/zebra_command.h"

#include <cmath>

#include "modeling/acis/mesh/facets.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/display/cpushade/zebra.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_host.h"
#include "modeling/input/input_wait.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/winevents.h"

namespace {

// Runs a zebra display as a tool: it sets the render modes, refacets the selected bodies finely,
// then handles events until the tool is left. Faceting comes before the event loop because the
// stripes follow the facets and their normals, and coarse ones would distort them. Escape during
// faceting ends the command before the loop starts.
constexpr int16_t kViewMenu = 132;
constexpr int16_t kRenderNowItem = 34;

}  // namespace

// Returns true also when nothing suitable is selected. Bodies finished before an Escape keep their
// new facets; only the one just processed loses its own.
bool render_FacetSelectedFine() {
    // Cleared first so that an earlier key press does not stop this run.
    if (globals != nullptr)
        globals->EscapePressed() = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || !entity->IsVisible() || entity->Flags().selected == 0)
            continue;
        if (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF)
            continue;
        // Starts as an inverted box, so an entity that reports no extents is still recognised as
        // empty and gets a diagonal of 0.
        Pt3D lo(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
            hi(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
        entity->GetExtents(EXT_WORLD, &lo, &hi);
        const double diagonal = ExtentsCache::IsEmpty(lo) ? 0.0 : Pt3D_Distance(lo, hi);
        FacetParams params;
        params.gridAspectRatio = 6;
        // The edge limit scales with the body: a diagonal of 90 gives 2 in display mode 4, 4.5 in
        // mode 5 and 9 otherwise.
        switch (entity->Flags().displayMode) {
            case 4:
                params.normalTolerance = 5;
                params.maxEdgeLength = diagonal / 45;
                break;
            case 5:
                params.normalTolerance = 7;
                params.maxEdgeLength = diagonal / 20;
                break;
            default:
                params.normalTolerance = 12;
                params.maxEdgeLength = diagonal / 10;
                break;
        }
        GEI_FacetEntity(entity, params, 0, 2, nullptr);
        if (win_CheckEscape() != 0 || (globals != nullptr && globals->EscapePressed() != 0)) {
            // Half-faceted bodies would show wrong stripes: the entity keeps none.
            GEI_DeleteBodyFacets(entity);
            // Display data built from the deleted facets has to go with them.
            if (auto* holder = dynamic_cast<KernelBodyHolder*>(entity))
                holder->DropFacetDisplayData();
            return false;
        }
    }
    return true;
}

void render_ZebraCommand(int16_t mode) {
    // Set before faceting and not restored on return, so these modes outlast the command.
    if (gRenderOptions != nullptr) {
        gRenderOptions->staticMode = static_cast<uint8_t>(mode);
        gRenderOptions->dynamicMode = RENDER_PHONG;
        gRenderOptions->nowMode = static_cast<uint8_t>(mode);
        gRenderOptions->passMode = static_cast<uint8_t>(mode);
        gRenderOptions->doubleBuffer = false;
    }
    // Leaves before the menu item is disabled, so there is nothing to enable again on this path.
    if (!render_FacetSelectedFine())
        return;
    ViewHost& host = view_Host();
    host.EnableMenuItem(kViewMenu, kRenderNowItem, false);
    // Every redraw until the tool is left goes through the software renderer
    // in the zebra mode; the stripe settings are read at each redraw.
    while (gLeaveTool == 0)
        input_GetEvent(nullptr, nullptr, nullptr, nullptr, INPUT_WAIT_PASS, nullptr);
    // Pairs with the disabling above; any new exit from the loop must still pass here.
    host.EnableMenuItem(kViewMenu, kRenderNowItem, true);
}

void render_ZebraReflection() {
    render_ZebraCommand(ZEBRA_MODE_REFLECTION);
}

void render_ZebraNormal() {
    render_ZebraCommand(ZEBRA_MODE_NORMAL);
}
