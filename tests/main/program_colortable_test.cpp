// The program's wiring makes the named colour table through the shell's
// start-up entry, deletes it at shut-down, and answers the palettes' colour
// question, the drawing layer's palette colours and the window table's
// clearing of the run-time colours from it.
#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/window/window_services.h"
#include "modeling/main/program_services.h"
#include "modeling/math/geom_context.h"
#include "modeling/shell/shell_services.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"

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

TEST(ProgramColorTable, PaletteColoursAreTheTablesEntries) {
    program_InstallServices();
    shell_Services().ColourTableCreate();
    shell_Services().RenderSettingsCreate();
    ASSERT_NE(gColorTable, nullptr);
    ASSERT_EQ(gColorTable->SetEntry(300, 10, 200, 30, "Moss"), 1);
    EXPECT_EQ(win2d_Services().PaletteEntry(2), Color8(255, 0, 0));
    EXPECT_EQ(win2d_Services().PaletteEntry(300), Color8(10, 200, 30));

    // The geometry routines' palette colour is the 2D port's colour.
    win2d_SetColorRef(0);
    GEOM_Context().win2d_SetPaletteColor(300);
    EXPECT_EQ(win2d_GetColorRef(), win2d_PaletteRGB(10, 200, 30));

    // The last document's run-time colours go when the window table asks.
    win_WindowServices().ClearDocumentColors();
    EXPECT_STREQ(gColorTable->EntryName(300), "");
    EXPECT_EQ(app_Services().ColorTable_FindRGB(Color8(255, 0, 0)), 2) << "the named colours stay";

    shell_Services().RenderSettingsDelete();
    shell_Services().ColourTableDelete();
    EXPECT_EQ(win2d_Services().PaletteEntry(300), Color8()) << "no table: the stand-in's black";
    program_RemoveServices();
}

}  // namespace
