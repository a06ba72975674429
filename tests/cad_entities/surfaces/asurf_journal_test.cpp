// A two-face sheet in the running program (under xvfb-run), driven by journal
// through the real getter as a user drives it: picked by a real click and
// measured from the Information menu. The cases share the sheet and the
// redraw that makes its wire; each plays its own steps and checks what the
// program did.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "modeling/acis/acisgei_link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/info/solinfo.h"
#include "tests/cad_entities/surfaces/flat_sheet.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

std::vector<std::string> g_messages;
bool KeepMessage(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

class SurfaceJournal : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(KeepMessage);
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
    }
};

TEST_F(SurfaceJournal, TheSheetIsUsedThroughTheProgramsMenus) {
    struct Case {
        const char* name;
        std::function<void(DrawingSession&)> steps;
        std::function<void(ASurfClass*)> check;
    };
    const Case cases[] = {
        {"its area from the Information menu after a click inside it",
         [](DrawingSession& s) {
             s.Move({-10, 3, 0})
                 .Wait(200)
                 .Click({-10, 3, 0})
                 .Wait(300)
                 .Menu(SOLINFO_MENU, SOLINFO_AREA)
                 .Wait(300);
         },
         [](ASurfClass* sheet) {
             EXPECT_EQ(sheet->Flags().selected, 1);
             ASSERT_EQ(g_messages.size(), 1u);
             EXPECT_EQ(g_messages[0].rfind("800.0000 in2", 0), 0u) << g_messages[0];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tvk::BodyPtr body = FlatTwoFaceSheet();
        ASSERT_TRUE(body);
        auto* sheet = new ASurfClass();
        sheet->SetSubType(ASURF_FREE);
        sheet->Flags().shown = 1;
        ASSERT_EQ(GEI_ReplaceBody(sheet, KernelObject::OfBody(body), true), 1);
        ASSERT_TRUE(ModelList->Append(sheet));
        g_messages.clear();
        DrawingSession s = Session();
        s.Wait(200).Menu(MENU_VIEW, 1).Wait(300);  // View > Redraw makes the wire
        c.steps(s);
        ASSERT_TRUE(Run(s));
        c.check(sheet);
        // The next case starts from an empty model.
        sheet->Flags().SetDeleteState(ENT_DELETED);
        gSelect->DeselectAll(true);
    }
}

}  // namespace
}  // namespace torvex::test
