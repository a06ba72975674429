// The program's wiring: after program_InstallServices the application state's
// font questions are answered by the font table, filled from the system's
// families (here an injected list), and the stand-ins are back after
// program_RemoveServices.
#include "modeling/main/program_services.h"

#include <gtest/gtest.h>

#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/win2d/win2d_fonts.h"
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

}  // namespace
}  // namespace torvex::test
