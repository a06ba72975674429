// Routing of the array, split, skin, loft and shave subtypes (see body_routing.h).
#include "modeling/acis/features/body_routing.h"

#include <vector>

#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/booleans/split.h"
#include "modeling/acis/features/arrays.h"
#include "modeling/acis/features/feature_arrays.h"
#include "modeling/acis/features/shave.h"
#include "modeling/acis/sweeps/skinned_solids.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

// Asks for parent 1, 2 and so on until the lookup fails. Null parents stay in the list so that
// index i is still parent i + 1; callers test for them. The entity itself must not be null.
std::vector<EntData*> Parents(EntData* entity, uint8_t link) {
    std::vector<EntData*> out;
    EntData* p = nullptr;
    for (int n = 1; link_FindParent(entity->LinkHead(), link, n, &p); ++n)
        out.push_back(p);
    return out;
}

// The solid and surface members of a group (its LINK_GROUP parents), through member groups.
void AddMembers(EntData* group, std::vector<EntData*>* out, int depth = 0) {
    // Ends the recursion when groups contain each other in a ring. Members nested deeper than this
    // are left out without a message.
    if (depth > 32)
        return;
    for (EntData* m : Parents(group, LINK_GROUP)) {
        if (m == nullptr)
            continue;
        if (m->Type() == ENT_GROUP)
            AddMembers(m, out, depth + 1);
        else if (m->Type() == ENT_SOLID || m->Type() == ENT_ASURF)
            out->push_back(m);
    }
}

void AddTool(EntData* tool, std::vector<EntData*>* out) {
    if (tool == nullptr)
        return;
    // Only group members are filtered by type; a tool linked directly is taken whatever its type
    // is.
    if (tool->Type() == ENT_GROUP)
        AddMembers(tool, out);
    else
        out->push_back(tool);
}

int16_t Boolean(EntData* feature, uint8_t link, bool unite) {
    const std::vector<EntData*> parents = Parents(feature, link);
    if (parents.empty() || parents.front() == nullptr)
        return 0;
    EntData* blank = parents.front();
    std::vector<EntData*> tools;
    for (size_t i = 1; i < parents.size(); ++i)
        AddTool(parents[i], &tools);
    // This test comes before a group blank is taken apart, so a union needs at least one tool from
    // parent 2 onwards even when the group has several members.
    if (tools.empty())
        return 0;
    if (blank->Type() == ENT_GROUP) {
        std::vector<EntData*> members;
        AddMembers(blank, &members);
        if (members.empty())
            return 0;
        // With a group of A, B and C as blank and D as tool, a union joins A with B and D in that
        // order, and a subtraction takes D from A. C is not used in either case.
        blank = members[0];
        if (unite && members.size() > 1)
            tools.insert(tools.begin(), members[1]);
    }
    kelList list;
    for (EntData* t : tools)
        list.Add(t);
    return unite ? ACIS_Unite(blank, &list, feature) : ACIS_Subtract(blank, &list, feature);
}

int16_t Intersection(EntData* feature) {
    EntData* first = nullptr;
    EntData* second = nullptr;
    // Both operands must exist. They are passed on as linked: groups are not replaced by their
    // members here, unlike in Boolean.
    if (!link_FindParent(feature->LinkHead(), LINK_SOLID_INTERSECT, 1, &first) ||
        !link_FindParent(feature->LinkHead(), LINK_SOLID_INTERSECT, 2, &second) || first == nullptr ||
        second == nullptr)
        return 0;
    return ACIS_Intersect(first, second, feature, 1);
}

}  // namespace

// Lists the same subtypes as the switch in GEI_BuildBodyFeature, and the two must change together:
// a subtype added only here would be announced as buildable and then answer 0, and one added only
// there would be denied by this test.
bool GEI_IsBodyFeatureSubtype(uint8_t subtype) {
    switch (subtype) {
        case GEI_RECT_ARRAY_SOLID:
        case GEI_POLAR_ARRAY_SOLID:
        case GEI_SHELL_CORE_SOLID:
        case GEI_SKIN_SOLID:
        case GEI_LOFT_SOLID:
        case GEI_SHAVE_SOLID:
        case GEI_UNION_SOLID:
        case GEI_SUBTRACT_SOLID:
        case GEI_INTERSECT_SOLID:
        case GEI_INSTANCE_ARRAY_SOLID:
        case GEI_AXIAL_ARRAY_SOLID:
        case GEI_TWO_AXIS_ARRAY_SOLID:
        case GEI_GRID_ARRAY_SOLID:
        case GEI_RING_ARRAY_SOLID:
            return true;
        default:
            return false;
    }
}

int16_t GEI_BuildBodyFeature(EntData* feature) {
    if (feature == nullptr)
        return 0;
    switch (feature->IsSubType()) {
        case GEI_RECT_ARRAY_SOLID:
            return GEI_BuildRectArray(feature);
        case GEI_POLAR_ARRAY_SOLID:
            return GEI_BuildPolarArray(feature);
        case GEI_SHELL_CORE_SOLID:
            return GEI_BuildShellCore(feature);
        case GEI_SKIN_SOLID:
            return GEI_RebuildSkin(feature);
        case GEI_LOFT_SOLID:
            return GEI_RebuildLoft(feature);
        case GEI_SHAVE_SOLID:
            return GEI_RebuildShave(feature);
        case GEI_UNION_SOLID:
            return Boolean(feature, LINK_SOLID_UNION, true);
        case GEI_SUBTRACT_SOLID:
            return Boolean(feature, LINK_SOLID_SUBTRACT, false);
        case GEI_INTERSECT_SOLID:
            return Intersection(feature);
        case GEI_INSTANCE_ARRAY_SOLID:
        case GEI_AXIAL_ARRAY_SOLID:
        case GEI_TWO_AXIS_ARRAY_SOLID:
        case GEI_GRID_ARRAY_SOLID:
        case GEI_RING_ARRAY_SOLID:
            // The five feature arrays share one builder, which receives only the feature and no
            // subtype argument.
            return GEI_RebuildFeatureArray(feature);
        // An unknown subtype gives the same 0 as a failed build, so a caller that must tell them
        // apart asks GEI_IsBodyFeatureSubtype first.
        default:
            return 0;
    }
}
