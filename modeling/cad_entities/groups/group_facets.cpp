// The facets of a group: its members' faces gathered into one face list
// (GroupClass::GetFaceList), and the group's answers to the facet access of
// any entity (modeling/acis/mesh/facets.h), which the program registers for type 22.
#include "modeling/cad_entities/groups/group_facets.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/groups/group.h"

namespace {

// Appends a copy of every face of the list, in order; false when memory ran out.
bool AppendCopies(const FaceListClass& from, FaceListClass* to) {
    for (int32_t i = 0; i < from.GetCount(); ++i) {
        const PerFaceInfo* face = from.FaceAt(i);
        if (face == nullptr)
            continue;
        std::unique_ptr<PerFaceInfo> copy(new (std::nothrow) PerFaceInfo(*face));
        if (!copy)
            return false;
        const int32_t before = to->GetCount();
        to->AppendFace(std::move(copy));
        if (to->GetCount() == before)
            return false;
    }
    return true;
}

// The groups whose facets are being counted, outermost first: a group that
// holds itself through a LINK_GROUP cycle of a damaged file is not entered again.
std::vector<const EntData*>& CountingGroups() {
    static std::vector<const EntData*> groups;
    return groups;
}

}  // namespace

void* GroupClass::GetFaceList() {
    std::unique_ptr<FaceListClass> list(new (std::nothrow) FaceListClass());
    if (!list)
        return nullptr;
    for (EntData* member : LiveMembers()) {
        const int32_t type = member->Type();
        if (type == ENT_MESH) {
            // A mesh hands out a new list of its own facets.
            std::unique_ptr<FaceListClass> own(static_cast<FaceListClass*>(member->GetFaceList()));
            if (own && !AppendCopies(*own, list.get()))
                return nullptr;
        } else if (type == ENT_SOLID || type == ENT_ASURF) {
            auto* holder = dynamic_cast<KernelBodyHolder*>(member);
            const FaceListClass* own = holder != nullptr ? holder->CurrentFacetList() : nullptr;
            if (own != nullptr && !AppendCopies(*own, list.get()))
                return nullptr;
        }
    }
    return list.release();
}

FaceListClass* GroupClass::MergedFaces() {
    mergedFaces_.reset(static_cast<FaceListClass*>(GetFaceList()));
    return mergedFaces_.get();
}

bool group_FacetMesh(EntData* entity, FacetMeshView* out) {
    GroupClass* group = group_Of(entity);
    if (group == nullptr || out == nullptr)
        return false;
    FaceListClass* list = group->MergedFaces();
    if (list == nullptr)
        return false;
    list->GetFacetMesh(&out->pointCount, &out->facetCount, &out->normalCount, &out->points, &out->normals,
                       &out->facets);
    return out->facetCount > 0;
}

bool group_CountFacets(EntData* entity, int32_t* pointCount, int32_t* facetCount) {
    *pointCount = *facetCount = 0;
    const GroupClass* group = group_Of(entity);
    if (group == nullptr)
        return false;
    std::vector<const EntData*>& counting = CountingGroups();
    if (std::find(counting.begin(), counting.end(), entity) != counting.end())
        return true;
    counting.push_back(entity);
    int64_t points = 0;
    int64_t facets = 0;
    for (EntData* member : group->LiveMembers()) {
        int32_t p = 0;
        int32_t f = 0;
        Ent_CountFacets(member, &p, &f);
        points += p;
        facets += f;
    }
    counting.pop_back();
    *pointCount = static_cast<int32_t>(std::min<int64_t>(points, INT32_MAX));
    *facetCount = static_cast<int32_t>(std::min<int64_t>(facets, INT32_MAX));
    return true;
}
