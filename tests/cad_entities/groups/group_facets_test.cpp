// A group's facets: GetFaceList copies the faces of its live mesh, solid and
// surface members in link order (stale solids faceted again first, other
// kinds and deleted members left out), each numbered by its place in the
// combined list; the facet access hands out and counts a group through the
// group's own answers, a LINK_GROUP cycle counted once.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/acis/mesh/facets.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/groups/group_facets.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "tests/cad_entities/groups/group_fixture.h"

namespace torvex::test {
namespace {

// Adds a face of `points` points (a fan) with `facets` facets.
void AddFan(FaceListClass& list, int32_t id, int32_t points, int32_t facets) {
    PerFaceInfo* face = list.FaceAt(list.AddFaceRecord(id, points, points, facets));
    for (int32_t k = 0; k < points; ++k) {
        face->AddVertex(DPt3D(static_cast<float>(k), static_cast<float>(id), 0));
        face->AddNormal(DPt3D(0, 0, 1));
    }
    for (int32_t f = 0; f < facets; ++f)
        face->AddFacet(FacetRec{0, f + 1, f + 2, -1, 0, f + 1, f + 2, -1, id});
}

// A solid with a face list; a stale one gains a face of 4 points when faceted.
class FacetedSolid : public EntData, public KernelBodyHolder {
  public:
    explicit FacetedSolid(int32_t type = ENT_SOLID) { SetType(type); }
    KernelObject& KernelField() override { return object_; }
    FaceListClass* FacetList(bool create) override {
        if (!faces_ && create)
            faces_ = std::make_unique<FaceListClass>();
        return faces_.get();
    }
    bool FacetsStale() const override { return stale; }
    void RefreshFacets() override {
        ++facetings;
        AddFan(*FacetList(true), 40, 4, 2);
        stale = false;
    }
    bool stale = false;
    int facetings = 0;

  private:
    KernelObject object_;
    std::unique_ptr<FaceListClass> faces_;
};

// A mesh that hands out a new list of one face of 3 points, as meshes do.
class OneFaceMesh : public EntData {
  public:
    OneFaceMesh() { SetType(ENT_MESH); }
    void* GetFaceList() override {
        auto* list = new FaceListClass();
        AddFan(*list, 1, 3, 1);
        return list;
    }
};

class GroupFacets : public GroupFixture {
  protected:
    void SetUp() override {
        GroupFixture::SetUp();
        beforeMesh_ = Ent_SetFacetMeshSource(ENT_GROUP, group_FacetMesh);
        beforeCount_ = Ent_SetFacetCountSource(ENT_GROUP, group_CountFacets);
    }
    void TearDown() override {
        Ent_SetFacetMeshSource(ENT_GROUP, beforeMesh_);
        Ent_SetFacetCountSource(ENT_GROUP, beforeCount_);
        GroupFixture::TearDown();
    }
    template <typename T>
    T* Add(T* entity) {
        model_.Append(entity);
        return entity;
    }
    FacetMeshSource beforeMesh_ = nullptr;
    FacetCountSource beforeCount_ = nullptr;
};

TEST_F(GroupFacets, FaceListCopiesLiveMeshSolidAndSurfaceFacesInLinkOrder) {
    auto* solid = Add(new FacetedSolid());
    AddFan(*solid->FacetList(true), 7, 5, 3);
    AddFan(*solid->FacetList(true), 9, 6, 4);
    auto* mesh = Add(new OneFaceMesh());
    auto* surface = Add(new FacetedSolid(ENT_ASURF));
    surface->stale = true;
    auto* gone = Add(new FacetedSolid());
    AddFan(*gone->FacetList(true), 3, 8, 8);
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    GroupClass* g = Group({solid, line, mesh, gone, surface});
    gone->Flags().deleteState = ENT_DELETED;

    std::unique_ptr<FaceListClass> list(static_cast<FaceListClass*>(g->GetFaceList()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(surface->facetings, 1);
    ASSERT_EQ(list->GetCount(), 4);
    const int32_t points[4] = {5, 6, 3, 4};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->GetFaceId(i), i);
        EXPECT_EQ(list->GetVertexCountAt(i), points[i]);
    }
    // Copies: the members' own lists are untouched.
    EXPECT_EQ(solid->FacetList(false)->GetFaceId(0), 7);
    EXPECT_EQ(solid->FacetList(false)->GetCount(), 2);
}

TEST_F(GroupFacets, AGroupWithoutFacetedMembersGivesAnEmptyList) {
    GroupClass* g = Group({Line({0, 0, 0}, {1, 0, 0})});
    std::unique_ptr<FaceListClass> list(static_cast<FaceListClass*>(g->GetFaceList()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
    FacetMeshView view;
    EXPECT_FALSE(Ent_GetFacetMesh(g, &view));
}

TEST_F(GroupFacets, FacetAccessHandsOutAndCountsTheGroupsMembers) {
    auto* solid = Add(new FacetedSolid());
    AddFan(*solid->FacetList(true), 7, 5, 3);
    auto* nested = Add(new FacetedSolid());
    AddFan(*nested->FacetList(true), 11, 4, 2);
    GroupClass* inner = Group({nested});
    GroupClass* g = Group({solid, inner});

    FacetMeshView view;
    ASSERT_TRUE(Ent_GetFacetMesh(g, &view));
    // A nested group's faces are not part of the list.
    EXPECT_EQ(view.pointCount, 5);
    EXPECT_EQ(view.facetCount, 3);

    // Counting goes into nested groups without faceting; a member group that
    // holds the outer one again (a damaged file's cycle) is not entered twice.
    solid->stale = true;
    link_Add(g, inner, LINK_GROUP, 0, LINK_STATE_NORMAL);
    int32_t count = -1, facets = -1;
    Ent_CountFacets(g, &count, &facets);
    EXPECT_EQ(count, 5 + 4);
    EXPECT_EQ(facets, 3 + 2);
    EXPECT_EQ(solid->facetings, 0);
    link_RemoveAll(inner, 0, 0);
}

}  // namespace
}  // namespace torvex::test
