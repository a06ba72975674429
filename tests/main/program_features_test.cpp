// The program's wiring behind meshes and feature chains: documents read meshes
// as the mesh class, a mesh's facets answer through the kernel interface's facet
// question, and the link code's chain regeneration and body loan are the real
// ones (the stand-ins rebuilt nothing and answered success).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/files/doc_factory.h"
#include "modeling/main/program_services.h"
#include "tests/cad_entities/features/feature_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ProgramMeshAndFeatures : public ::testing::Test {
  protected:
    void SetUp() override { program_InstallServices(); }
    void TearDown() override { program_RemoveServices(); }
    AppSettingsScope app_;
};

TEST_F(ProgramMeshAndFeatures, DocumentsReadMeshesAndTheirFacetsAnswer) {
    TempDir dir;
    MeshClass mesh;
    mesh.AddTriOrQuad(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0));
    const std::string path = dir.file("mesh");
    FILE* out = FIO_Open(FIO_MODE_TEXT, FIO_OP_WRITE, path.c_str());
    mesh.Write(out, FIO_MODE_TEXT, FILE_SAVE_GENERATION_CURRENT);
    FIO_Close(out, FIO_MODE_TEXT);
    FILE* in = FIO_Open(FIO_MODE_TEXT, FIO_OP_READ, path.c_str());
    EntListClass list(EntListOwnership::Owning);
    EXPECT_EQ(DOC_ReadEntity(in, FIO_MODE_TEXT, ENT_MESH, MESH_PLAIN, list), ENT_READ_OK);
    FIO_Close(in, FIO_MODE_TEXT);
    auto* read = dynamic_cast<MeshClass*>(list.HeadEntity());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FacetCount(), 2);

    FacetMeshView view;
    ASSERT_TRUE(Ent_GetFacetMesh(read, &view));
    EXPECT_EQ(view.facetCount, 2);
    EXPECT_EQ(view.pointCount, 6);
    EXPECT_EQ(view.facets, read->Facets().data());
    MeshClass empty;
    EXPECT_FALSE(Ent_GetFacetMesh(&empty, &view));
}

TEST_F(ProgramMeshAndFeatures, TheLinkCodeRebuildsChainsAndLendsBodies) {
    GEI_ResetIdCounter();
    FakeFeatureSolid first, second(FEAT_SUBTYPE_FACE_A);
    GiveBody(&first, Block({-1, -1, -1}, {1, 1, 1}));
    GiveBody(&second, Block({-1, -1, -1}, {1, 1, 1}));
    link_Add(&first, &second, LINK_SOLID_FILLET, 0, LINK_STATE_HISTORY);
    second.updateResult = 0;
    first.Flags().SetNeedsRegen(1);
    second.Flags().SetNeedsRegen(1);
    // The failing update ends the chain's rebuild, marked failed.
    EXPECT_FALSE(link_Services().feat_RegenerateChain(second));
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.data.featureState, FEAT_STATE_FAILED);
    // A solid without a body borrows the chain's last one.
    GEI_DropBody(&first);
    link_Services().feat_EnsureBody(first);
    EXPECT_TRUE(GEI_GetBody(&first).IsBody());
    link_RemoveAll(&first, 0, 0);
}

}  // namespace
}  // namespace torvex::test
