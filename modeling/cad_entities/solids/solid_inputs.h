// How the solid builders read their inputs from the link graph.
//
// A profile solid, feature or derived solid keeps no geometry of its own beyond its
// options: its inputs are its parents, each reached by a link type and a 1-based index
// (parent #n of a type is the n-th role-2 record of that type in the solid's list).
// The rules every builder shares:
//   - a group (entity type 22) stands for its members, its LINK_GROUP parents, through
//     member groups: solids and kernel surfaces for solid inputs, every member for
//     curve inputs;
//   - a sketch solid (subtype 237) given as a curve input stands for its curves;
//   - curves forming a path or a profile are ordered end to end, paths also turned to
//     run one way;
//   - a text entity given as a profile is covered by a temporary planar surface first;
//     the surface and the outline curves are deleted again on every path.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/base/kellist.h"

class EntData;
class SolidClass;

// Chain ends within this distance meet.
inline constexpr double SOLID_CHAIN_TOLERANCE = 1e-4;

// Parent #n of the link type; null when the solid has fewer, or when that record has
// lost its entity.
EntData* Solid_Parent(EntData* solid, uint8_t type, int n);
// The parents #from, #from + 1, ... of the link type in list order (records without an
// entity left out), found in one walk over the list.
std::vector<EntData*> Solid_Parents(EntData* solid, uint8_t type, int from = 1);

bool solid_IsGroup(const EntData* entity);
bool solid_IsSketch(const EntData* entity);
bool solid_IsText(const EntData* entity);

// Appends every member of the group that is a solid (type 4) or a kernel surface (type
// 15), descending into member groups when `recurse` is set; answers how many it added.
int32_t Solid_CollectGroupSolids(kelList* list, EntData* group, bool recurse);
// The same, descending always, without the count.
void Solid_AppendGroupSolids(EntData* group, kelList* list);
// group_CollectMembers for curve inputs: every member of the group, member groups
// replaced by their own members; false when none was added.
bool Solid_CollectGroupMembers(EntData* group, kelList* list);
// A solid input: a group adds its solid and surface members (recursively), anything
// else itself.
void Solid_AddSolidInput(EntData* input, kelList* list);
// A curve input: a group adds its members, a sketch solid its curves, anything else
// itself.
void Solid_AddCurveInput(EntData* input, kelList* list);

// The live, shown curves linked to a sketch solid by LINK_SKETCH, except those on the
// layer numbered data.S4, ordered end to end (the connected run only) into the list.
void Solid_CollectSketchCurves(SolidClass* sketch, kelList* list);

// Orders the curves end to end into `out` (with connectedOnly, only the run connected
// to the chain's start) and, with `orient`, turns them to run one way.
void Solid_SortChain(kelList* in, kelList* out, bool connectedOnly, bool orient);

// Deletes every entity of the list and empties it.
void Solid_DeleteListEntities(kelList* list);

// A text profile covered by a temporary planar surface: its outline curves are
// collected and covered (ACIS_CoverCurves); the surface and the curves are deleted when
// the profile goes. Surface() is null when the text gave no outline or no surface could
// be made or covered.
class SolidTextProfile {
  public:
    SolidTextProfile(EntData& text, EntData* solid);
    ~SolidTextProfile();
    SolidTextProfile(const SolidTextProfile&) = delete;
    SolidTextProfile& operator=(const SolidTextProfile&) = delete;

    EntData* Surface() const { return surface_; }

  private:
    kelList curves_;
    EntData* surface_ = nullptr;
};
