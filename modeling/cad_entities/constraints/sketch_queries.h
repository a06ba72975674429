// Questions about the link structure of sketches and their constraints.
//
// A sketch is a hidden solid of subtype 237 whose members are its
// LINK_SKETCH parents; its two axis lines are its LINK_SKETCH_AXIS parents,
// and its plane surface (a surface of subtype 73) has the sketch as its
// LINK_SKETCH child. Constraint entities are LINK_CONSTRAINTS children of
// their geometries. These answer which sketch owns an entity, which entities
// take part in a solve, which curves form the sketch's profile, which
// constraints an entity has, and whether an arc is a fillet.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "modeling/base/kellist.h"

class EntData;
class DCMClass;

// A pointer list that refuses duplicates in constant time: the order is the
// order of the first additions, as a plain walk of the list would keep it.
class EntUniqueList {
  public:
    // 1 when the entity was appended, 0 when it was there already or is null.
    int Add(EntData* entity);
    bool Contains(const EntData* entity) const { return index_.count(entity) != 0; }
    int32_t GetCount() const { return list_.GetCount(); }
    EntData* GetAt(int32_t i) const { return static_cast<EntData*>(list_.GetAt(i)); }
    const kelList& List() const { return list_; }
    void RemoveAll();

  private:
    kelList list_;
    std::unordered_set<const EntData*> index_;
};

// list_AddUnique: appends the item unless the list holds it; 1 when appended.
int list_AddUnique(EntUniqueList* list, EntData* item);

// Whether the entity is a live sketch solid (subtype 237).
bool sketch_IsSketchSolid(const EntData* entity);
// The sketch solid that owns the entity (a member, an axis, a dimension or a
// constraint on members, the sketch's plane surface), or null. Lower layers
// ask it through the dimensions' constraint port (sketch_FindOwnerSolid).
EntData* sketch_OwnerSolid(EntData* entity);
// The entities that take part in solving the sketch of `entity` (the sketch
// itself, a member or a dimension of it): its live, shown curve and point
// members and, with references, the solid edge curves its dimensions and
// constraints stand on. 1 when a sketch was found.
int sketch_CollectEntities(EntData* entity, EntUniqueList* list, bool withReferences);
// The sketch's profile curves: its live, shown, solid-pen curve members off
// its construction layer, chained end to end, appended to out. 1.
int sketch_CollectProfile(EntData* sketch, kelList* out);
// Appends the entity's constraint entities of the kind (dcmkind::any for
// all), in link order; deleted ones only with includeDeleted, duplicates
// only without noDuplicates.
void dcm_CollectConstraints(EntData* entity, int16_t kind, kelList* out, bool noDuplicates,
                            bool includeDeleted);
// 1 when the arc (a circle of sweep below 359.98 degrees) has exactly two
// tangent constraints with two other geometries: the one met at its start
// into *first, the other into *second.
int dcm_IsFillet(EntData* arc, EntData** first, EntData** second);
// Of the constraint's first two geometries, the one that is not `entity`.
EntData* dcm_OtherGeometry(EntData* constraint, EntData* entity);
// The curve a geometry stands for: a solid's edge curve with the edge id
// (the last such curve, after the solid's edge curves were made current),
// null when none matches; any other entity itself.
EntData* dcm_ResolveGeometry(EntData* entity, int32_t edgeId);
