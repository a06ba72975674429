// The pen attributes' services: the harmless defaults and the installed set.
#include "modeling/penui/penui_services.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/penui/penui_menus.h"

namespace {
// Holds the set of pen services in use behind one pointer, and counts nested selection updates so
// the menus refresh only when the outermost one closes.
PenUiServices g_default;
PenUiServices* g_services = &g_default;
}  // namespace

PenUiServices& penui_Services() {
    return *g_services;
}

void penui_SetServices(PenUiServices* services) {
    g_services = services != nullptr ? services : &g_default;
}

void PenUiServices::GroupSetPenWeight(EntData& group, float weight) {
    group.Pen().SetWeight(weight);
}

void PenUiServices::SetEntityColor(EntData& entity, const Color8& color) {
    entity.SetColor(color);
}

namespace {
int g_updateDepth = 0;
}  // namespace

// Open, open, close, close takes the depth through 1, 2, 1, 0 and refreshes once; a close at depth
// 0 is ignored.
void penui_SelectionUpdate(int mode) {
    if (mode == 1) {
        ++g_updateDepth;
    } else if (mode == 2 && g_updateDepth > 0 && --g_updateDepth == 0) {
        penui_Refresh(true);
    }
}
