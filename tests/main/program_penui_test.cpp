// The program's wiring hands the Pen and Fill menus to the pen attributes and
// reloads the weight table when the drawing unit changes.
#include <gtest/gtest.h>

#include "modeling/base/units.h"
#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/main/program_services.h"
#include "modeling/penui/penui_weights.h"
#include "modeling/shell/app_menu.h"

namespace {

TEST(ProgramPenUi, TheMenusAndTheUnitChangeReachThePenAttributes) {
    AppSettingsScope state;
    program_InstallServices();
    app_DoMenuCommand(189, 12);
    EXPECT_FLOAT_EQ(globals->DefaultPen.GetWeight(), 3.0f);
    app_DoMenuCommand(188, 7);
    EXPECT_EQ(globals->DefaultPen.GetColor(), Color8(0, 0, 255));
    UNIT_AfterUnitChange();
    EXPECT_STREQ(penui_GetWeightLabel(1, nullptr, 0), "0.002\"");
    program_RemoveServices();
    app_DoMenuCommand(189, 10);
    EXPECT_FLOAT_EQ(globals->DefaultPen.GetWeight(), 3.0f) << "no handler once the services are removed";
}

}  // namespace
