// The program's wiring makes the named colour table through the shell's
// start-up entry, deletes it at shut-down, and answers the palettes' colour
// question from it.
#include <gtest/gtest.h>

#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/main/program_services.h"
#include "modeling/shell/shell_services.h"

namespace {

TEST(ProgramColorTable, MadeAndDeletedThroughTheShell) {
    program_InstallServices();
    EXPECT_EQ(gColorTable, nullptr);
    EXPECT_EQ(app_Services().ColorTable_FindRGB(Color8(255, 0, 0)), -1);
    shell_Services().ColourTableCreate();
    ASSERT_NE(gColorTable, nullptr);
    EXPECT_EQ(app_Services().ColorTable_FindRGB(Color8(255, 0, 0)), 2);
    EXPECT_EQ(app_Services().ColorTable_FindRGB(Color8(1, 2, 250)), -1);
    shell_Services().ColourTableDelete();
    EXPECT_EQ(gColorTable, nullptr);
    program_RemoveServices();
}

}  // namespace
