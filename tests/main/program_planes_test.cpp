// The program's wiring of the plane surfaces: documents read type 2 as a
// plane; the redraw's clip-plane surfaces, the entity model's clip plane and
// the undo history's switch are the planes' clipping; a work plane laid on a
// plane surface takes its normal; the Information menu sees a plane; the
// curve tools' projection choice 5 projects onto it.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/planes/plane.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/files/doc_factory.h"
#include "modeling/main/program_services.h"
#include "modeling/tools/curves/curvetool_state.h"
#include "modeling/tools/info/solinfo_services.h"
#include "modeling/undo/undo_services.h"
#include "modeling/workplanecmds/cp_pick.h"

namespace torvex::test {
namespace {

TEST(ProgramPlanes, ThePlanesAnswerTheirQuestionsOnceTheProgramIsWired) {
    AppSettingsScope app;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    std::unique_ptr<SurfClass> plane(plane_New(Pt3D(1, 2, 3), Pt3D(0, 3, 4), 0));
    plane->Flags().shown = 1;
    Pt3D point, normal;
    // Before the wiring: no plane anywhere.
    EXPECT_FALSE(cp_Picker().SurfaceStoredNormal(*plane, &normal));
    EXPECT_FALSE(crvutil_Bodies().SurfacePlane(plane.get(), &point, &normal));
    program_InstallServices();
    EXPECT_TRUE(DOC_KindReadsType(ENT_SURF));
    ASSERT_TRUE(cp_Picker().SurfaceStoredNormal(*plane, &normal));
    EXPECT_NEAR((normal - Pt3D(0, 0.6, 0.8)).Length(), 0.0, 1e-12);
    EXPECT_TRUE(solinfo_Surfaces().IsPlane(*plane));
    ASSERT_TRUE(solinfo_Surfaces().Plane(*plane, &point, &normal));
    EXPECT_EQ(point, Pt3D(1, 2, 3));
    ASSERT_TRUE(crvutil_Bodies().SurfacePlane(plane.get(), &point, &normal));
    EXPECT_EQ(point, Pt3D(1, 2, 3));
    EXPECT_NEAR(normal.z, 0.8, 1e-12);
    // The clipping switch through the undo history's services.
    int32_t value = -1;
    ASSERT_TRUE(undo_Services().GetSurfaceBoolean(*plane, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(redraw_Services().ClipPlaneSurface(*plane, &point, &normal));
    undo_Services().SetSurfaceBoolean(*plane, 1);
    EXPECT_EQ(plane->fields.clipping, 1);
    ASSERT_TRUE(redraw_Services().ClipPlaneSurface(*plane, &point, &normal));
    redraw_Services().SetClipPlaneIndex(*plane, 3);
    EXPECT_EQ(ent_Services().SurfaceClipPlane(*plane), 3);
    // A hidden plane clips nothing.
    plane->Flags().shown = 0;
    EXPECT_EQ(ent_Services().SurfaceClipPlane(*plane), -1);
    program_RemoveServices();
    EXPECT_FALSE(DOC_KindReadsType(ENT_SURF));
    ModelList = saved;
}

}  // namespace
}  // namespace torvex::test
