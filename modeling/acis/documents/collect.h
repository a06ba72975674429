// Which entities' kernel objects a write takes, and the list it gathers them in.
//
// Every writer of kernel data (the block inside an entity's record, the kernel
// section of older documents, exports) picks entities by a selection criterion
// and collects the kernel objects of the body-carrying ones: a solid's or a
// surface's body, a kernel curve's object, the objects of a group's members.
// Each object receives its entity's colour on the way in; the live body keeps
// its own. The list keeps each body once, so a body two entities share is
// written once.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "modeling/acis/session/holder.h"

class EntData;

// Selection criteria of the writers.
inline constexpr int16_t GEI_SAVE_ALL = 1;
inline constexpr int16_t GEI_SAVE_SELECTED_LIVE = 3;  // selected byte set and delete state 0
inline constexpr int16_t GEI_SAVE_VISIBLE = 4;        // the entity's visibility test
inline constexpr int16_t GEI_SAVE_NOT_HIDDEN = 5;     // hidden byte 0

// Whether an entity passes a criterion; any value other than 3, 4 and 5 passes
// every entity. A null entity never passes.
bool GEI_SaveFilterMatches(const EntData* entity, int16_t criterion);

// Whether the entity keeps a body of its own that goes into documents: a solid, a
// kernel surface, a kernel curve other than one that refers to another entity's
// edge, and a generic entity whose kind byte is 4, 15 or 16.
bool GEI_CarriesBody(const EntData* entity);

// The kernel objects a write takes, in the order collected, each with a tag (the
// id of the entity it came from).
class KernelWriteList {
  public:
    // Adds the object's body with the entity's colour on it (GEI_PushColor), unless
    // the same body is in already. True when added.
    bool Add(EntData* entity, const KernelObject& object);
    // Adds a body as it is, with a tag, unless it is in already.
    bool AddBody(const tvk::BodyPtr& body, tvk::Id tag);

    bool Empty() const { return bodies_.empty(); }
    size_t Size() const { return bodies_.size(); }
    const std::vector<tvk::BodyPtr>& Bodies() const { return bodies_; }
    const std::vector<tvk::Id>& Tags() const { return tags_; }
    // The bodies as the block writer takes them.
    std::vector<const tvk::Body*> Pointers() const;
    // Replaces the body at a position (a scaled copy, say), keeping its tag.
    void Replace(size_t position, tvk::BodyPtr body) { bodies_.at(position) = std::move(body); }

  private:
    std::unordered_set<const tvk::Body*> sources_;
    std::vector<tvk::BodyPtr> bodies_;
    std::vector<tvk::Id> tags_;
};

// Gives a solid without a body the one it is built to have (a primitive saved
// compact has none until it is built): every writer of bodies calls it first,
// so that a document just opened writes what it shows.
void GEI_EnsureBuilt(EntData* entity);
// A solid's or a surface's body, the solid built first when it has none.
void GEI_CollectBody(EntData* entity, KernelWriteList* list);
// A kernel curve's object: a wire body that is made for it afresh (with
// rebuildCurveWires), else its own. An object that names one edge of a larger body
// is taken as a body of that edge alone, with the edge's id and attributes; a
// body is taken whole (its edges stay one object, so nothing of the curve is lost).
void GEI_CollectCurve(EntData* entity, KernelWriteList* list, bool rebuildCurveWires);
// The objects of a group's members (nested groups included) by the rules above.
void GEI_CollectGroup(EntData* group, KernelWriteList* list, bool rebuildCurveWires);
// The objects of one entity by its type (4 and 15 bodies, 16 curves, 22 groups).
void GEI_CollectEntity(EntData* entity, KernelWriteList* list, bool rebuildCurveWires);
