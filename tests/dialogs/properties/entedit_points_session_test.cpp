// The spline page's point list in the program as the start-up leaves it
// (under xvfb-run), driven by a journal through the real getter: a spline
// through six points drawn with the Spline palette's BSpline tool, Window >
// Edit Object opened on it, its fourth fit point picked in the list, a new
// Y typed and applied, File > Save As. The document read back holds the
// spline with that Y at fit point 4 and every other def point bit for bit
// as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/entedit_splines.h"
#include "modeling/selection/selection.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/splines/spline_palette.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class EditObjectPointsSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(spline_Palette(), nullptr);
        // Points land where the journal clicks.
        for (int16_t i = 0; i < SNAP_FILTER_COUNT; ++i)
            gSCData->SetSnapFilter(i, 0, 0);
    }
    void TearDown() override {
        EntEdit_Show(0);
        DrawingSessionTest::TearDown();
    }
    static BSplClass* OnlySpline() {
        BSplClass* found = nullptr;
        int count = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE &&
                entity->Type() == ENT_BSPL) {
                found = dynamic_cast<BSplClass*>(entity);
                ++count;
            }
        }
        return count == 1 ? found : nullptr;
    }
    static kelSplineEditPage* SplinePage() {
        kelEntEditDlgC* window = EntEdit_Dialog();
        if (window == nullptr)
            return nullptr;
        for (kelEntEditCtlPage* page : window->Pages())
            if (page->GetPageId() == 16)
                return dynamic_cast<kelSplineEditPage*>(page);
        return nullptr;
    }
};

TEST_F(EditObjectPointsSession, AFitPointsTypedYIsSavedAndTheOtherPointsKeepEveryBit) {
    const std::vector<Pt3D> clicks = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}};
    std::vector<Pt3D> before;
    int32_t id = 0;
    bool opened = false, picked = false;
    DrawingSession s = Session();
    s.Palette(SPLINE_PALETTE_ID, SPLINE_ITEM_BSPLINE);
    for (const Pt3D& p : clicks)
        s.Click(p);
    s.Move({7, 7, 0}).Escape().Wait(200);
    s.Do([&] {
         BSplClass* spline = OnlySpline();
         if (spline == nullptr)
             return;
         id = spline->GetId();
         for (int32_t i = 0; i < spline->NumDefPts(); ++i)
             before.push_back(spline->RefPts(i));
         gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
         gSelect->DeselectAll(false);
         gSelect->Select(spline, false, 1, false);
         gSelect->BeginEndUpdate(SEL_UPDATE_END);
     })
        .Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            opened = EntEdit_Dialog() != nullptr && EntEdit_Dialog()->IsOpen();
            kelSplineEditPage* page = SplinePage();
            if (page == nullptr || page->Points().List() == nullptr)
                return;
            // Row 4 picked in the list, then the Y field clicked into.
            page->Points().List()->SetCurSel(3);
            kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
            page->HandleEvent(SPLINEPAGE_POINTS.list, &changed);
            picked = page->Points().CurrentRow() == 3;
            if (auto* field =
                    dynamic_cast<kelEditControl*>(EntEdit_Dialog()->FindControl(SPLINEPAGE_POINTS.y))) {
                SetFocus(field->GetHwnd());
                field->SelectAll();
            }
        })
        .Key('7')
        .Wait(100)
        .Do([] {
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            if (kelEntEditDlgC* window = EntEdit_Dialog())
                kelDialog::SendEvent(window, ENTEDIT_APPLY, &pushed);
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Window > Edit Object opened no window";
    ASSERT_TRUE(picked) << "row 4 was not picked";
    ASSERT_EQ(before.size(), 8u) << "six fit points and two tangent handles";

    std::vector<Pt3D> saved;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities)
            if (e->Type() == ENT_BSPL && e->GetId() == id)
                for (int32_t i = 0; i < e->NumDefPts(); ++i)
                    saved.push_back(e->RefPts(i));
    }));
    ASSERT_EQ(saved.size(), before.size()) << "the saved document lost the spline or its points";
    EXPECT_EQ(saved[3].y, 7.0);
    EXPECT_EQ(std::memcmp(&saved[3].x, &before[3].x, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&saved[3].z, &before[3].z, sizeof(double)), 0);
    for (std::size_t i = 0; i < 6; ++i)
        if (i != 3)
            EXPECT_EQ(std::memcmp(&saved[i], &before[i], sizeof(Pt3D)), 0) << "fit point " << i + 1;
}

}  // namespace
}  // namespace torvex::test
