// The line tools in the running program (Qt offscreen), driven as a user
// drives them: the line palette's items pressed, clicks at world points of a
// fixed view, typed values, Control held, Undo and Redo, Save As; the saved
// document read back and its entities compared.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/drawtools/line_palette.h"
#include "modeling/cad_entities/drawtools/line_state.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/view/view.h"
#include "modeling/input/input_services.h"
#include "tests/harness/drawing_session.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/ui/dialog/menu.h"

namespace torvex::test {
namespace {

class LineTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(line_Palette(), nullptr);
    }
    // The live lines and arcs of the model, in list order.
    static std::vector<EntData*> Curves() {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE &&
                (entity->Type() == ENT_LINE || entity->Type() == ENT_CIRCLE))
                out.push_back(entity);
        }
        return out;
    }
};

std::vector<Pt3D> Points(std::initializer_list<Pt3D> points) {
    return points;
}

// Single Line from (0, 0) to (3, 4): one plain line in one command; Undo
// takes it away (the saved document has none), Redo brings it back.
TEST_F(LineTools, ASingleLineIsOneCommandThatUndoAndRedoTakeAndGiveBack) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 0, 0}).Click({3, 4, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, ENT_LINE);
    EXPECT_EQ(rows[0].subType, LINE_PLAIN);
    EXPECT_EQ(rows[0].points, Points({{0, 0, 0}, {3, 4, 0}}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line"});

    DrawingSession undo = Session();
    undo.Undo().SaveAs();
    ASSERT_TRUE(Run(undo));
    EXPECT_TRUE(Saved().empty());

    DrawingSession redo = Session();
    redo.Redo().SaveAs();
    ASSERT_TRUE(Run(redo));
    rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, Points({{0, 0, 0}, {3, 4, 0}}));
}

}  // namespace
}  // namespace torvex::test
