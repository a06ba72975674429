// The model switches of the render settings (see render_model_switches.h).
#include "modeling/dialogs/render/settings/render_model_switches.h"

#include "modeling/display/window/window_document.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"

namespace {

// The Render menu's items of the three switches.
int16_t MenuItem(RenderModelSwitch which) {
    // The wireframe case leaves the switch and takes the shared return at the end, so the function
    // answers a number on each path.
    switch (which) {
        case RenderModelSwitch::sunLight:
            return 14;
        case RenderModelSwitch::environmentMap:
            return 15;
        case RenderModelSwitch::wireframe:
            break;
    }
    return 16;
}

}  // namespace

int16_t rensettings_ModelSwitch(RenderModelSwitch which) {
    switch (which) {
        case RenderModelSwitch::sunLight: {
            // Passing false only looks for the record. Asking for the state therefore adds no
            // render settings to the model; a missing record reads as off.
            const SunSkyRecord* sun = rend_GetModelSunSky(false);
            return sun != nullptr && sun->isOn != 0 ? 1 : 0;
        }
        case RenderModelSwitch::environmentMap: {
            // The environment map comes as a copy in a local record, not through a pointer like
            // the other two.
            EnvironmentMapRecord map;
            return rend_GetModelEnvironment(false, &map) && map.use != 0 ? 1 : 0;
        }
        case RenderModelSwitch::wireframe: {
            const WireframeRenderRecord* wire = rend_GetModelWireframe(false);
            return wire != nullptr && wire->on != 0 ? 1 : 0;
        }
    }
    return 0;
}

bool rensettings_SetModelSwitch(RenderModelSwitch which, bool on) {
    const int16_t value = on ? 1 : 0;
    bool changed = false;
    switch (which) {
        case RenderModelSwitch::sunLight:
            if (SunSkyRecord* sun = rend_GetModelSunSky(true)) {
                // The comparison must come before the assignment, or a change would never be seen.
                changed = sun->isOn != value;
                sun->isOn = value;
            }
            break;
        case RenderModelSwitch::environmentMap: {
            EnvironmentMapRecord map;
            if (rend_GetModelEnvironment(true, &map)) {
                changed = map.use != value;
                map.use = value;
                // The edited record is a copy, so it has to be handed back or the new setting
                // would be lost.
                rend_SetModelEnvironment(map, 0);
            }
            break;
        }
        case RenderModelSwitch::wireframe:
            if (WireframeRenderRecord* wire = rend_GetModelWireframe(true)) {
                changed = wire->on != value;
                wire->on = value;
            }
            break;
    }
    // The check mark is set even when nothing changed, which brings a menu item that was out of
    // step back to the requested state.
    ren_Hooks().CheckRenderMenuItem(MenuItem(which), on);
    if (changed)
        win_SetDocumentChanged(1);
    return changed;
}
