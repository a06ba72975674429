// The facets of any entity (see facets.h): one view of an entity's points,
// normals and facets whatever its kind, and their counts.
//
// Solids and surfaces keep their facets in a face list, which this hands out
// merged; meshes and other kinds hand out arrays through the source registered
// for their type (the mesh's own storage, a group's combined member faces).
// Counting never facets: a solid without facets counts 0, so that reports and
// size estimates stay cheap.
#include <algorithm>
#include <map>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/entdata.h"

namespace {

std::map<int32_t, FacetMeshSource>& Sources() {
    static std::map<int32_t, FacetMeshSource> sources;
    return sources;
}

bool IsSolidOrSurface(const EntData* entity) {
    return entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF;
}

std::map<int32_t, FacetCountSource>& CountSources() {
    static std::map<int32_t, FacetCountSource> sources;
    return sources;
}

// The sums of one count.
struct FacetTotals {
    int64_t points = 0;
    int64_t facets = 0;
};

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
    const auto it = CountSources().find(entity->Type());
    int32_t points = 0;
    int32_t facets = 0;
    if (it != CountSources().end() && it->second != nullptr && it->second(entity, &points, &facets)) {
        totals.points += points;
        totals.facets += facets;
    }
}

int32_t Clamped(int64_t n) {
    return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

}  // namespace

FacetCountSource Ent_SetFacetCountSource(int32_t type, FacetCountSource source) {
    FacetCountSource& slot = CountSources()[type];
    const FacetCountSource previous = slot;
    slot = source;
    return previous;
}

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
        // Mode 1 always facets again; mode 2 also when the facets are stale;
        // any other mode only when there are none.
        const bool stale = refresh == 2 && holder->FacetsStale();
        if (refresh == 1 || stale || list == nullptr || list->GetCount() == 0) {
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
