// The kernel's facets behind the program's wiring: the entity model's facet drop
// (a display-mode change) and the body link's deletion reach the mesh manager's
// cache, and the raw-triangle export writes the model's bodies.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "modeling/acis/acisgei_link.h"
#include "modeling/acis/acismesh.h"
#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "platform/kernel/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ProgramFacets : public ::testing::Test {
  protected:
    void SetUp() override {
        program_InstallServices();
        params_.normalTolerance = 15;
    }
    void TearDown() override { program_RemoveServices(); }

    FacetParams params_;
};

TEST_F(ProgramFacets, DisplayModeChangeAndBodyDeletionDropTheKernelFacets) {
    FakeBodyEntity solid(ENT_SOLID);
    ASSERT_EQ(GEI_ReplaceBody(&solid, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 2).body), false), 1);
    const tvk::Body* body = solid.object.body.get();
    ASSERT_GT(GEI_FacetEntity(&solid, params_, 0, 0, nullptr), 0);
    ASSERT_TRUE(acis_FacetCacheHolds(*body));
    solid.SetDisplayMode(4);
    EXPECT_FALSE(acis_FacetCacheHolds(*body));

    ASSERT_GT(GEI_FacetEntity(&solid, params_, 0, 0, nullptr), 0);
    ASSERT_TRUE(acis_FacetCacheHolds(*body));
    // Another entity keeps the body alive while the solid drops it.
    const tvk::BodyPtr keep = solid.object.body;
    GEI_DropBody(&solid);
    EXPECT_FALSE(acis_FacetCacheHolds(*body));
}

TEST_F(ProgramFacets, RawTriangleExportWritesTheVisibleBodies) {
    TempDir dir;
    AppSettingsScope app;
    EntListClass model(EntListOwnership::Borrowing);
    EntListClass* previous = ModelList;
    ModelList = &model;
    FakeBodyEntity block(ENT_SOLID), hidden(ENT_SOLID);
    GEI_ReplaceBody(&block, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 1, 1).body), false);
    GEI_ReplaceBody(&hidden, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 1).body), false);
    hidden.Flags().shown = 0;
    model.Append(&block);
    model.Append(&hidden);

    std::string shown;
    const DocServices before = DOC_Services();
    DocServices services = before;
    services.messageBox = [&](const std::string& text, const std::string&) { shown = text; };
    DOC_SetServices(services);
    FileSpec spec;
    spec.SetFolderAndName(dir.path().string(), "model.raw");
    EXPECT_EQ(RAW_Export(spec, 0), 1);
    model.Reset();
    ModelList = previous;
    DOC_SetServices(before);

    std::ifstream in(dir.file("model.raw"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "TORVEX RAW TRIANGLES 1");
    std::getline(in, line);
    EXPECT_EQ(line, "BODY 1 12");
    EXPECT_NE(shown.find("12"), std::string::npos) << shown;
}

}  // namespace
}  // namespace torvex::test
