// The program's wiring: after program_InstallServices the application state's
// font questions are answered by the font table, filled from the system's
// families (here an injected list), and the stand-ins are back after
// program_RemoveServices.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/winservices.h"
#include "platform/win/winpaint.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

TEST(ProgramServices, TheFontTableAnswersTheApplicationsFontQuestions) {
    EnsureQtApp();
    font_SetFamilySource([] {
        return std::vector<FontFamilyInfo>{{"Courier New", true}, {"Arial", true}, {"Fixedsys", false}};
    });
    font_Table().Clear();
    program_InstallServices();
    // Positions: 0 MS Sans Serif, 1 Plotter, 2 Arial, 3 Courier New, 4 Fixedsys.
    EXPECT_EQ(app_Services().font_DefaultIndex(), 2);
    EXPECT_EQ(app_Services().font_Find("Courier New"), 3);
    EXPECT_EQ(app_Services().font_Find("Missing Font"), 2);
    EXPECT_EQ(app_Services().font_GetName(4), "Fixedsys");
    EXPECT_EQ(app_Services().font_GetName(77), "UNDEFINED");
    program_RemoveServices();
    EXPECT_EQ(app_Services().font_Find("Courier New"), 0);
    EXPECT_EQ(app_Services().font_GetName(4), "UNDEFINED");
    font_SetFamilySource(nullptr);
}

TEST(ProgramServices, TheWindowLayersPortFontsAndLabelsAreTheDrawingLayers) {
    EnsureQtApp();
    program_InstallServices();
    font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Arial", true}}; });
    win_Services().LoadFonts();
    EXPECT_EQ(font_Table().GetCount(), 3);

    HDC memory = qwin_CreateOwnedImageDC(8, 8);
    win_Services().SetCurrentPort(memory);
    EXPECT_EQ(win2d_GetCurrentDC(), win2d_ContextOf(memory));
    EXPECT_EQ(win_Services().CurrentPort(), memory);
    win2d_DrawLabel(1, 7, "x", 0);
    EXPECT_EQ(win2d_LabelCount(), 1);
    win_Services().FreeLabels();
    EXPECT_EQ(win2d_LabelCount(), 0);
    win_Services().SetCurrentPort(nullptr);
    EXPECT_EQ(win2d_GetCurrentDC(), nullptr);
    win2d_ForgetDC(memory);
    DeleteDC(memory);
    program_RemoveServices();
    font_SetFamilySource(nullptr);
}

}  // namespace
}  // namespace torvex::test
