// Wires the entity model's ports (see program_entities.h).
#include "modeling/main/program_entities.h"

#include "modeling/appstate/appstate.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"

// Connects the entity model to the link graph, the clipboard list and the pen styles; removal
// undoes the three steps in reverse order.
void program_InstallEntities() {
    ent_SetLinkPort(link_EntityPort());
    app_SetClipboardListPort(entlist_ClipboardListPort());
    pen_SetStyleLookup(&ent_PenStyle);
}

void program_RemoveEntities() {
    pen_SetStyleLookup(nullptr);
    // Goes back to a default-built port value, not to null.
    app_SetClipboardListPort(ClipboardListPort());
    ent_RemoveLinkPort();
}
