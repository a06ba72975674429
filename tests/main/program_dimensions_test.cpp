// The dimension standards under the program's wiring: the list stands from
// the palettes' start-up step to their release at shut-down, and is built
// only once however often the step runs.
#include <gtest/gtest.h>

#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/palettes/palette_services.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

TEST(ProgramDimensions, StandardsLiveFromStartUpToShutDown) {
    const TempDir dir;
    const FolderRoots roots(dir.path().string());
    program_InstallDimensions();
    EXPECT_EQ(dim_Standards(), nullptr);
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    DimStdDefs* list = dim_Standards();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 9);
    EXPECT_STREQ(list->FindByCode(DIM_STD_ISO, nullptr)->Record.Name, "ISO");
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), list);
    palette_RunRelease(PALETTE_STEP_DIMEN_FLYOUT);
    EXPECT_EQ(dim_Standards(), nullptr);

    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);
    program_RemoveDimensions();
    EXPECT_EQ(dim_Standards(), nullptr);
    palette_RunBuilder(PALETTE_STEP_DIMEN_FLYOUT);  // no builder left
    EXPECT_EQ(dim_Standards(), nullptr);
}

}  // namespace
}  // namespace torvex::test
