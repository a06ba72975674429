// The link graph between entities: the record type and the operations the
// entity base calls. Each entity holds the head of a singly linked list of
// LinkRecord; a link is a pair of records, role 1 on the parent and role 2 on
// the child.
//
// This file holds the interface only; the graph operations themselves are
// provided by the link module. Until it is in, the operations behave as for
// entities without links (nothing found, nothing added, nothing propagated).
#pragma once

#include <cstdint>

class EntData;
class kelList;
struct LinkRecord;

// Link kinds used by the entity base.
inline constexpr uint8_t LINK_AUXVIEW_CHILD = 91;
inline constexpr uint8_t LINK_AUXVIEW_VIEWDEPEND = 93;
inline constexpr uint8_t LINK_RENDER_DECAL = 99;
inline constexpr uint8_t LINK_LIGHT = 127;  // unnamed kind: lights hanging on an entity
inline constexpr uint8_t LINK_ALL = 255;
inline constexpr uint8_t LINK_ALL_BUT_HISTORY = 254;

inline constexpr uint8_t LINK_ROLE_PARENT = 1;
inline constexpr uint8_t LINK_ROLE_CHILD = 2;
inline constexpr uint8_t LINK_STATE_NORMAL = 1;

// Adds a link pair parent -> child (nothing when they are the same entity).
void link_Add(EntData* parent, EntData* child, uint8_t type, int16_t id, uint8_t state);
// Removes all links of the entity and their counterparts.
void link_RemoveAll(EntData* entity, int recordUndo, int resetChildren);
// Marks the dependents (opt 0) or the entity and its dependents (opt 1) for regeneration.
bool link_Propagate(int opt, EntData* entity);
// The n-th (from 1) child / parent over a link kind; false and null when none.
bool link_FindChild(LinkRecord* list, uint8_t type, int n, EntData** out);
bool link_FindParent(LinkRecord* list, uint8_t type, int n, EntData** out);
// Empties `out` and appends the other entity of every matching record; gives the count.
int32_t link_CollectOfType(kelList* out, EntData* entity, uint8_t role, uint8_t filter);
// The n-th live history child of a solid (through a split solid when throughSplit is set).
bool link_FindHistoryChild(EntData* entity, int n, EntData** out, bool throughSplit);
// The number of records in the entity's list.
int16_t link_Count(const EntData* entity);
