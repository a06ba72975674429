// The facets of any entity (see acismesh.h): one view of an entity's points,
// normals and facets whatever its kind, and their counts.
//
// Solids and surfaces keep their facets in a face list, which this hands out
// merged; meshes and other kinds hand out arrays through the source registered
// for their type (the mesh's own storage). Counting never facets: a solid
// without facets counts 0, so that reports and size estimates stay cheap.
#include <algorithm>
#include <map>
#include <vector>

#include "modeling/acis/acismesh.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"

namespace {

std::map<int32_t, FacetMeshSource>& Sources() {
    static std::map<int32_t, FacetMeshSource> sources;
    return sources;
}

bool IsSolidOrSurface(const EntData* entity) {
    return entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF;
}

// The sums of one count, carried through a group's members.
struct FacetTotals {
    int64_t points = 0;
    int64_t facets = 0;
    // The groups being counted, outermost first: a group that holds itself,
    // directly or through others, is not entered again.
    std::vector<const EntData*> groups;
};

void AddCounts(EntData* entity, FacetTotals& totals);

int AddMember(EntData* member, void* argument) {
    // Temporary and deleted members (kept for undo) have no facets to count.
    if (member != nullptr && member->Flags().deleteState == 0)
        AddCounts(member, *static_cast<FacetTotals*>(argument));
    return 1;
}

void AddCounts(EntData* entity, FacetTotals& totals) {
    if (IsSolidOrSurface(entity)) {
        auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
        const FaceListClass* list = holder != nullptr ? holder->FacetList(false) : nullptr;
        if (list == nullptr)
            return;
        // By position: faces that share an id are each counted once.
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            totals.points += list->GetVertexCountAt(i);
            totals.facets += list->GetFacetCountAt(i);
        }
        return;
    }
    if (entity->Type() == ENT_MESH) {
        FacetMeshView view;
        Ent_GetFacetMesh(entity, &view, 0);
        totals.points += view.pointCount;
        totals.facets += view.facetCount;
        return;
    }
    if (entity->Type() == ENT_GROUP) {
        if (std::find(totals.groups.begin(), totals.groups.end(), entity) != totals.groups.end())
            return;
        totals.groups.push_back(entity);
        link_ForEachParent(entity, LINK_GROUP, AddMember, &totals);
        totals.groups.pop_back();
    }
}

int32_t Clamped(int64_t n) {
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

}  // namespace

FacetMeshSource Ent_SetFacetMeshSource(int32_t type, FacetMeshSource source) {
    FacetMeshSource& slot = Sources()[type];
    const FacetMeshSource previous = slot;
    slot = source;
    return previous;
}

bool Ent_GetFacetMesh(EntData* entity, FacetMeshView* out, int16_t refresh) {
    if (out != nullptr)
        *out = {};
    if (entity == nullptr)
        return false;
    if (IsSolidOrSurface(entity)) {
        auto* holder = dynamic_cast<KernelBodyHolder*>(entity);
        if (holder == nullptr)
            return false;
        FaceListClass* list = holder->FacetList(false);
        if (refresh == 1 || list == nullptr || list->GetCount() == 0) {
            // Stale codes 2 and 3 (adjusted parameters) are served by a plain run.
            holder->SetFacetStaleCode(1);
            holder->RefreshFacets();
            holder->SetFacetStaleCode(0);
            list = holder->FacetList(false);
        }
        if (out == nullptr || list == nullptr)
            return false;
        list->GetFacetMesh(&out->pointCount, &out->facetCount, &out->normalCount, &out->points, &out->normals,
                           &out->facets);
        return out->facetCount > 0;
    }
    if (out == nullptr)
        return false;
    const auto it = Sources().find(entity->Type());
    return it != Sources().end() && it->second != nullptr && it->second(entity, out);
}

void Ent_CountFacets(EntData* entity, int32_t* pointCount, int32_t* facetCount) {
    FacetTotals totals;
    if (entity != nullptr)
        AddCounts(entity, totals);
    if (pointCount != nullptr)
        *pointCount = Clamped(totals.points);
    if (facetCount != nullptr)
        *facetCount = Clamped(totals.facets);
}
