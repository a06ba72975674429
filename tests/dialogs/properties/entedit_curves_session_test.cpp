// The curve pages in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: a line and two
// circles drawn with their tools, the circles selected, Window > Edit Object
// opens the window on them, a diameter typed into the circle page and
// applied, File > Save As; the document read back holds both circles with
// the new diameter and their ids. Then the line's length and angle typed
// together end it at the length along the angle from its start.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/properties/entedit_circles.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_pointline.h"
#include "modeling/selection/selection.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_palette.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class EditObjectCurvesSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(line_Palette(), nullptr);
        ASSERT_NE(circle_Palette(), nullptr);
        // Points land where the journal clicks.
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
    }
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
    template <class T>
    static std::vector<T*> Live(int32_t type) {
        std::vector<T*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE && entity->Type() == type)
                out.push_back(dynamic_cast<T*>(entity));
        }
        return out;
    }
};

TEST_F(EditObjectCurvesSession, TwoCirclesGetATypedDiameterThatTheSavedDocumentKeeps) {
    std::map<int32_t, double> ids;  // circle id -> radius as drawn
    bool opened = false;
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({-30, 0, 0}).Click({-20, 0, 0}).Wait(200).Escape();
    s.Wait(200).Palette(CIRCLE_PALETTE_ID, CIRCLE_ITEM_CENTER).Click({0, 0, 0}).Click({4, 0, 0});
    s.Wait(200).Click({20, 0, 0}).Click({20, 7, 0}).Wait(200).Escape();
    s.Wait(200)
        .Do([&] {
            std::vector<EntData*> circles;
            for (CircleClass* c : Live<CircleClass>(ENT_CIRCLE)) {
                ids[c->GetId()] = c->GetRadius();
                circles.push_back(c);
            }
            SelectOnly(circles);
        })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            FocusField(CIRCLEPAGE_DIAMETER);
        })
        .Key('3')
        .Wait(100)
        .Do([] { PressApply(); })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NEAR(ids.begin()->second, 4.0, 1e-9) << "the circles were drawn as clicked";

    std::map<int32_t, double> saved;
    int lines = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            if (auto* c = dynamic_cast<CircleClass*>(e))
                saved[c->GetId()] = c->GetRadius();
            else if (e->Type() == ENT_LINE)
                ++lines;
        }
    }));
    EXPECT_EQ(lines, 1);
    ASSERT_EQ(saved.size(), 2u);
    for (const auto& [id, radius] : ids) {
        ASSERT_EQ(saved.count(id), 1u) << "circle " << id << " lost its id";
        EXPECT_NEAR(saved[id], 1.5, 1e-12) << "circle " << id;
    }

    // The line: its length and angle typed together.
    Pt3D start, end;
    DrawingSession t = Session();
    t.Do([&] {
         const std::vector<LineClass*> found = Live<LineClass>(ENT_LINE);
         if (found.size() == 1)
             SelectOnly({found[0]});
         FocusField(LINEPAGE_LENGTH);
     })
        .Key('4')
        .Do([] { FocusField(LINEPAGE_ANGLE); })
        .Key('3')
        .Key('0')
        .Wait(100)
        .Do([&] {
            PressApply();
            const std::vector<LineClass*> found = Live<LineClass>(ENT_LINE);
            if (found.size() == 1) {
                start = found[0]->RefPts(0);
                end = found[0]->RefPts(1);
            }
        });
    ASSERT_TRUE(Run(t));
    EXPECT_NEAR(end.x - start.x, 4 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(end.y - start.y, 4 * std::sin(M_PI / 6), 1e-9);
    EXPECT_NEAR(start.x, -30, 1e-9) << "the start stays";
}

}  // namespace
}  // namespace torvex::test
