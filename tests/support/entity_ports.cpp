// The entity model's ports for tests (see entity_ports.h).
#include "tests/support/entity_ports.h"

#include "modeling/appstate/appstate.h"
#include "modeling/appstate/pen.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"

namespace torvex::test {

// Each call fills a different slot, so entities that link, use the clipboard or look up pen styles
// need this to have run first.
void InstallEntityPorts() {
    ent_SetLinkPort(link_EntityPort());
    app_SetClipboardListPort(entlist_ClipboardListPort());
    pen_SetStyleLookup(&ent_PenStyle);
}

// Undoes the three settings in reverse order; the clipboard gets a default-constructed port.
void RemoveEntityPorts() {
    pen_SetStyleLookup(nullptr);
    app_SetClipboardListPort(ClipboardListPort());
    ent_RemoveLinkPort();
}

}  // namespace torvex::test
