// The link operations for a model without links: nothing is added, found or
// propagated. The link module replaces this file with the link graph.
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/core/linkmgr.h"

void link_Add(EntData*, EntData*, uint8_t, int16_t, uint8_t) {}
void link_RemoveAll(EntData*, int, int) {}
bool link_Propagate(int, EntData*) {
    return false;
}
bool link_FindChild(LinkRecord*, uint8_t, int, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    return false;
}
bool link_FindParent(LinkRecord*, uint8_t, int, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    return false;
}
bool link_FindHistoryChild(EntData*, int, EntData** out, bool) {
    if (out != nullptr)
        *out = nullptr;
    return false;
}
int32_t link_CollectOfType(kelList* out, EntData*, uint8_t, uint8_t) {
    if (out != nullptr)
        out->RemoveAll();
    return 0;
}
int16_t link_Count(const EntData*) {
    return 0;
}
