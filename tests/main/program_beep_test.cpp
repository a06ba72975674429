// The program's wiring installs the window layer's beep behind the beep port
// (the link code's and the layer table's beeps) and the document code's, and gives
// the evaluator the work area's size; removing the services restores the
// silent stand-ins.
#include <gtest/gtest.h>

#include "modeling/base/calc.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_services.h"
#include "modeling/ports/beep_port.h"
#include "platform/win/winapp.h"
#include "platform/win/wingeometry.h"
#include "tests/support/qt_app.h"

namespace {

TEST(ProgramServices, BeepsGoThroughTheWindowLayer) {
    torvex::test::QtApp();
    program_InstallServices();
    unsigned long before = qwin_BeepCount();
    beep_Port().win_Beep();
    beep_Port().win_Beep();
    DOC_Services().beep();
    EXPECT_EQ(qwin_BeepCount(), before + 3);

    program_RemoveServices();
    before = qwin_BeepCount();
    beep_Port().win_Beep();
    beep_Port().win_Beep();
    DOC_Services().beep();
    EXPECT_EQ(qwin_BeepCount(), before);
}

TEST(ProgramServices, TheEvaluatorKnowsTheWorkArea) {
    torvex::test::QtApp();
    RECT work{0, 0, 1280, 990};
    RECT screen{0, 0, 1280, 1024};
    qwin_SetScreenOverride(&screen, &work);
    program_InstallServices();
    double wd = 0, ht = 0;
    EXPECT_TRUE(calc_EvaluateNeutral("screenWd", &wd));
    EXPECT_TRUE(calc_EvaluateNeutral("screenHt", &ht));
    EXPECT_EQ(wd, 1279.0);
    EXPECT_EQ(ht, 989.0);
    program_RemoveServices();
    qwin_SetScreenOverride(nullptr, nullptr);
}

}  // namespace
