// Stand-in for the layer commands until their module is in: the table-only part
// of the refresh after a change and of making a layer current. The layer
// commands' module replaces this file with the full commands (selection, the
// selection-mask and Edit Object windows, the status bar, the document mark).
#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/cad_entities/core/layer.h"

// Every change of the table may change what is shown, so the application's
// model box is no longer known to be valid.
void LayerClass::Refresh(int16_t /*code*/, int16_t /*forced*/) {
    if (globals != nullptr)
        globals->ModelBoxValid = 0;
}

int16_t LayerClass::ChangeCurrent(int16_t id, int16_t /*mode*/) {
    if (id != -1 && (GetItem(id) == nullptr || id == 0))
        return 0;
    SetCurrent(id);
    ShowAll(0, LAYER_ALL_KINDS, 1, 0);
    return 1;
}
