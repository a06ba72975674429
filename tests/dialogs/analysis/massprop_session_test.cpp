// The Mass Properties dialog in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: three blocks
// selected, Information > Mass Properties... opens the dialog with the total
// row first and its principal block hidden; the centroid and axes boxes
// checked, OK; File > Save As. The document read back holds the four points
// (the total's marked) and the nine one-inch axis lines.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "platform/kernel/features/primitives.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

// Gives the first Mass Properties dialog in gDialogList that is still open, or null. Entries of
// another dialog class fail the cast and closed ones fail IsOpen, so a caller has to test for null
// before using the result.
kelMassProp3DDlgC* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelMassProp3DDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

class MassPropSession : public DrawingSessionTest {
  protected:
    // The base set-up runs first, then each block body is put into a fresh SolidClass and appended
    // to ModelList. A fatal assertion here keeps the test body from running on fewer than three
    // solids.
    void SetUp() override {
        DrawingSessionTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            tvk::Frame frame;
            // The origins fall at x = 0, 3 and 6.
            frame.origin = {3.0 * i, 0, 0};
            const tvk::OpResult block = tvk::makeBlock(frame, 1, 2, 4);
            ASSERT_TRUE(block.ok());
            auto* solid = new SolidClass();
            solid->SetSubType(solidsub::plain);
            solid->Flags().shown = 1;
            ASSERT_EQ(GEI_ReplaceBody(solid, KernelObject::OfBody(block.body), false), 1);
            ASSERT_TRUE(ModelList->Append(solid));
            solids_.push_back(solid);
        }
    }
    // Plain pointers to the solids appended to ModelList, kept so that the test can select them;
    // the fixture does not delete them.
    std::vector<SolidClass*> solids_;
};

TEST_F(MassPropSession, CentroidsAndAxesOfThreeBlocksAreSavedWithTheDocument) {
    // The steps write their findings into these locals by reference, and the assertions read them
    // after Run, so the locals have to outlive the session.
    bool opened = false;
    int rows = 0;
    bool listEnabled = false, principalHidden = false;
    DrawingSession s = Session();
    s.Do([&] {
         // The selection is emptied first, so that the report covers just the three blocks.
         gSelect->DeselectAll(false);
         for (SolidClass* solid : solids_)
             gSelect->Select(solid, false, 1, false);
     })
        .Menu(SOLINFO_MENU, SOLINFO_MASS_PROPERTIES)
        .Wait(200)
        .Do([&] {
            kelMassProp3DDlgC* d = OpenDialog();
            opened = d != nullptr;
            // Leaves opened false, which the assertion after Run reports, instead of using a null
            // dialog.
            if (d == nullptr)
                return;
            rows = d->RowCount();
            listEnabled = qwin_Widget(d->FindControl(MASSPROP_SOLIDS)->GetHwnd())->isEnabled();
            principalHidden = qwin_Widget(d->FindControl(MASSPROP_PRINCIPAL_FIRST)->GetHwnd())->isHidden();
            // Both boxes have to be checked before OK is sent, because the points and lines
            // counted below depend on them.
            for (int32_t id : {MASSPROP_MAKE_POINTS, MASSPROP_MAKE_AXES})
                dynamic_cast<kelCheckBtnControl*>(d->FindControl(id))->SetCheck(1);
            // OK is sent to the dialog as a button event, without a mouse click on the button.
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            kelDialog::SendEvent(d, KEL_ID_OK, &pushed);
        })
        .Move({0, 0, 0})
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Information > Mass Properties... opened no Mass Properties dialog";
    // Three solids and their total make four rows.
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(listEnabled);
    EXPECT_TRUE(principalHidden);
    // Saving is a second session, run after the first has closed the dialog with OK, so the file
    // can hold what the dialog created.
    DrawingSession save = Session();
    save.SaveAs().Wait(200);
    ASSERT_TRUE(Run(save));
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";

    int points = 0, marked = 0, lines = 0, solids = 0;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>& entities) {
        for (EntData* e : entities) {
            if (e->Type() == ENT_SOLID)
                ++solids;
            if (dynamic_cast<PointClass*>(e) != nullptr) {
                ++points;
                // The mark is read from the pen's arrow start style; just one of the four points
                // may carry it.
                marked += e->Pen().GetArrowStartStyle() == 12 ? 1 : 0;
            }
            if (auto* line = dynamic_cast<LineClass*>(e)) {
                ++lines;
                Pt3D a, b;
                // Parameters 0 and 1 give the two ends of the line, so their distance is its
                // length.
                line->Evaluate(0, 0.0, &a, nullptr);
                line->Evaluate(0, 1.0, &b, nullptr);
                EXPECT_NEAR(Pt3D_Distance(a, b), 1.0, 1e-9);
            }
        }
    }));
    EXPECT_EQ(solids, 3);
    EXPECT_EQ(points, 4);
    EXPECT_EQ(marked, 1);
    // Three axes for each of three solids make nine. Axes for the total row as well would make
    // twelve, so the total adds a point but no lines.
    EXPECT_EQ(lines, 9);
}

}  // namespace
}  // namespace torvex::test
