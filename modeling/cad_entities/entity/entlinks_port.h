// EntLinkPort: what the entity base asks of the link graph between entities.
//
// The links (records, propagation, regeneration) are built above the entity
// base, on top of it; the base reaches them only through this port, so that the
// entity library does not call into the link library. The program installs the
// link library's port (link_EntityPort) at start-up; tests that make links
// install it too. The stand-in answers as for an entity without links: no
// record found, nothing counted, nothing removed or propagated.
#pragma once

#include <cstdint>

class EntData;
class kelList;
struct LinkRecord;

struct EntLinkPort {
    // link_RemoveAll: removes every link of the entity and their counterparts.
    void (*RemoveAll)(EntData* entity, int recordUndo, int resetChildren) = [](EntData*, int, int) {};
    // link_Propagate: marks the dependents of a changed entity for regeneration.
    bool (*Propagate)(int opt, EntData* entity) = [](int, EntData*) { return false; };
    // link_FindChild, link_FindParent: the n-th dependent / input of the kind.
    bool (*FindChild)(LinkRecord* list, uint8_t type, int n, EntData** out) = [](LinkRecord*, uint8_t, int,
                                                                                 EntData** out) {
        *out = nullptr;
        return false;
    };
    bool (*FindParent)(LinkRecord* list, uint8_t type, int n, EntData** out) = [](LinkRecord*, uint8_t, int,
                                                                                  EntData** out) {
        *out = nullptr;
        return false;
    };
    // link_Add: a pair parent -> child.
    void (*Add)(EntData* parent, EntData* child, uint8_t type, int16_t id,
                uint8_t state) = [](EntData*, EntData*, uint8_t, int16_t, uint8_t) {};
    // link_Count: the number of records of the entity's list.
    int16_t (*Count)(const EntData* entity) = [](const EntData*) -> int16_t { return 0; };
    // link_FindHistoryChild: the n-th live feature-history dependent.
    bool (*FindHistoryChild)(EntData* entity, int n, EntData** out,
                             bool throughSplit) = [](EntData*, int, EntData**, bool) { return false; };
    // link_CollectOfType: the others of the matching records, into out; gives the count.
    int32_t (*CollectOfType)(kelList* out, EntData* entity, uint8_t role, uint8_t filter) =
        [](kelList*, EntData*, uint8_t, uint8_t) -> int32_t { return 0; };
};

// The installed port; the stand-in until one is installed.
const EntLinkPort& ent_LinkPort();
void ent_SetLinkPort(const EntLinkPort& port);
// Puts the stand-in back.
void ent_RemoveLinkPort();
// Whether a port is installed in place of the stand-in.
bool ent_LinkPortInstalled();
