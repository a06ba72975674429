// The kernel's facets and wireframe behind the program's wiring: the entity model's
// facet drop (a display-mode change), the body link's deletion and the kernel's stop
// reach the mesh manager's cache, the raw-triangle export writes the model's bodies, and
// silhouettes follow the current view; circular and elliptical kernel edges become
// the program's circles and ellipses.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "modeling/acis/curves/curves.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_services.h"
#include "platform/kernel/features/primitives.h"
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

// The kernel session reaches the mesh manager only through the installed services:
// facets made while the kernel ran are gone once it stops, and a restart keeps none.
TEST_F(ProgramFacets, StoppingTheKernelDropsItsFacets) {
    const bool wasRunning = acis_KernelState().started != 0;
    ASSERT_EQ(ACIS_ModellerStart(), 1);
    FakeBodyEntity solid(ENT_SOLID);
    ASSERT_EQ(GEI_ReplaceBody(&solid, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 2).body), false), 1);
    const tvk::Body* body = solid.object.body.get();
    ASSERT_GT(GEI_FacetEntity(&solid, params_, 0, 0, nullptr), 0);
    ASSERT_TRUE(acis_FacetCacheHolds(*body));
    EXPECT_EQ(ACIS_ModellerStop(), 0);
    EXPECT_FALSE(acis_FacetCacheHolds(*body));
    ASSERT_EQ(ACIS_ModellerStart(), 1);
    EXPECT_FALSE(acis_FacetCacheHolds(*body));
    if (!wasRunning)
        ACIS_ModellerStop();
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

TEST_F(ProgramFacets, SilhouettesFollowTheCurrentView) {
    AppSettingsScope app;
    ViewClass front;
    front.SetScreenExtents(0, 0, 400, 400);
    front.SetStandardView(2, 0);  // looking along +y
    view_SetViews(&front, &front);
    FakeBodyEntity sphere(ENT_SOLID);
    GEI_ReplaceBody(&sphere, KernelObject::OfBody(tvk::makeSphere({0, 0, 0}, 2).body), false);
    sphere.silhouette = 101;
    GEI_DrawWire(sphere.object, nullptr, &sphere);
    view_SetViews(nullptr, nullptr);
    // One polyline of 32 points: the circle square to the view.
    const std::vector<float>& buffer = sphere.polylines;
    ASSERT_EQ(buffer.size(), 2u + 3 * 32);
    EXPECT_EQ(buffer[0], 1.0f);
    EXPECT_EQ(buffer[1], 32.0f);
    for (size_t i = 2; i < buffer.size(); i += 3) {
        EXPECT_NEAR(buffer[i + 1], 0.0f, 1e-6);
        EXPECT_NEAR(std::hypot(buffer[i], buffer[i + 2]), 2.0, 1e-5);
    }
}

TEST_F(ProgramFacets, KernelArcsAndEllipsesBecomeCirclesAndEllipses) {
    AppSettingsScope app;
    const Pt3D centre(1, 2, 3);
    const double up[3] = {0, 0, 1}, major[3] = {4, 0, 0};
    EntData* made = nullptr;
    ASSERT_EQ(GEI_MakeArcCurve(&made, &centre, up, 2.0, 0.0, 1.5), 1);
    auto* circle = dynamic_cast<CircleClass*>(made);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->Data().radius, 2.0, 1e-9);
    EXPECT_NEAR(std::abs(circle->Data().angle), 1.5 * 180 / 3.141592653589793, 1e-6);
    delete made;
    ASSERT_EQ(GEI_MakeEllipseCurve(&made, &centre, up, major, 0.5, 0.0, 6.283185307179586), 1);
    EXPECT_NE(dynamic_cast<EllipseClass*>(made), nullptr);
    delete made;
}

}  // namespace
}  // namespace torvex::test
