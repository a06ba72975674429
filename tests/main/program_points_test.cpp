// The program's wiring installs the regenerations of generator points: a
// generator along a line made after program_InstallServices keeps its children
// on the line when its count changes, and none is installed after removal.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/points/point_generators.h"
#include "modeling/main/program_services.h"

namespace {

TEST(ProgramPoints, GeneratorsRegenerateThroughTheProgramsWiring) {
    AppSettingsScope state;
    EntListClass model(EntListOwnership::Owning);
    EntListClass* saved = ModelList;
    ModelList = &model;
    program_InstallServices();

    const Pt3D pts[2] = {{0, 0, 0}, {6, 0, 0}};
    auto* line = new LineClass(pts, 2);
    model.Append(line);
    kelList curves;
    curves.Add(line);
    ASSERT_EQ(point_MakeAlongCurves(&curves, 4, "Points"), 1);
    EntData* generator = nullptr;
    ASSERT_TRUE(link_FindChild(line->LinkHead(), LINK_PT_ALONG_CURVE, 1, &generator));
    generator->Flags().auxIndex = 3;
    EXPECT_EQ(generator->Update(), 1);
    EntData* last = nullptr;
    ASSERT_TRUE(link_FindChild(generator->LinkHead(), LINK_PT_ALONG_CURVE, 3, &last));
    EXPECT_EQ(last->RefPts(0), Pt3D(6, 0, 0));
    EXPECT_EQ(point_SetRegenerator(POINT_ALONG_CURVE_GENERATOR, point_RegenAlongCurve),
              point_RegenAlongCurve);

    // The linked entities go while the link graph is wired, so that their links go with them.
    model.Clear(1);
    ModelList = saved;
    program_RemoveServices();
    EXPECT_EQ(point_SetRegenerator(POINT_ALONG_CURVE_GENERATOR, nullptr), nullptr);
}

}  // namespace
