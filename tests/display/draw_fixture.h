// The fixture of the 2D-path tests: the application state, a plan view of
// (0, 0)–(100, 100) on a 200 × 200 screen (pixel h = 2x rounded, v = 200 minus
// 2y rounded) as the current view, and a recording port.
#pragma once

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/draw/draw_port.h"
#include "tests/display/fixed_view.h"
#include "tests/display/recording_port.h"

namespace torvex::test {

class PlanViewFixture : public ::testing::Test {
  protected:
    AppSettingsScope state;
    FixedView view = FixedView::Plan(0, 0, 100, 100, 200, 200);
    DrawViewScope viewScope{&view};
    RecordingPort port;
    Draw2DPortScope portScope{&port};
};

}  // namespace torvex::test
