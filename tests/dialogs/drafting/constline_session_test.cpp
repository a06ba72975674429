// The Construction Line dialog in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: Layout >
// Construction Line in a document in millimetres whose work plane is moved
// away from the origin, two lines created from typed values, the second
// undone, the document saved and read back. The values are taken in the
// document's unit before the plane (in inches) maps them, so the line lies
// where the user typed it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/drafting/ConstLine.h"
#include "modeling/shell/app_menu.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int32_t kLineType = ENT_LINE;
constexpr int kConstructionSubType = 3;

kelConstLineDlgC* OpenDialog() {
    for (int32_t i = 0; i < gDialogList.GetCount(); ++i)
        if (auto* d = dynamic_cast<kelConstLineDlgC*>(gDialogList.GetAt(i)); d != nullptr && d->IsOpen())
            return d;
    return nullptr;
}

void Push(kelDialog& d, int32_t id) {
    kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
    kelDialog::SendEvent(&d, id, &pushed);
}

class ConstLineSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        savedPrefs_ = TXT_GetDisplayPrefsProvider();
        TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
        prefs.UnitType = UNIT_MM;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        ASSERT_NE(ActivePlane, nullptr);
        savedPlane_.CopyPlane(*ActivePlane);
        ActivePlane->SetAxes(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 2, 0));
        ActivePlane->UpdateDisplayAxes();
    }
    void TearDown() override {
        if (ActivePlane != nullptr) {
            ActivePlane->CopyPlane(savedPlane_);
            ActivePlane->UpdateDisplayAxes();
        }
        TXT_SetDisplayPrefsProvider(savedPrefs_);
        DrawingSessionTest::TearDown();
    }
    TXT_DisplayPrefsProvider savedPrefs_;
    CPClass savedPlane_{0};
};

TEST_F(ConstLineSession, TwoLinesTypedInMillimetresOneUndoneOneSaved) {
    bool opened = false;
    int32_t afterCreates = 0;
    DrawingSession s = Session();
    s.Menu(MENU_LAYER, 10)
        .Wait(200)
        .Do([&] {
            kelConstLineDlgC* d = OpenDialog();
            opened = d != nullptr;
            if (d == nullptr)
                return;
            // 25.4 mm along the plane's X, 50.8 mm to the left of the X direction.
            d->SetItemText(CONSTLINE_ANGLE, "0");
            d->SetItemText(CONSTLINE_DISTANCE, "50.8");
            d->SetItemText(CONSTLINE_X, "25.4");
            d->SetItemText(CONSTLINE_Y, "0");
            Push(*d, CONSTLINE_CREATE);
            Push(*d, CONSTLINE_CREATE);
            afterCreates = ModelList->Count();
            Push(*d, KEL_ID_CANCEL);
        })
        .Move({0, 0, 0})
        .Wait(100)
        .Undo()
        .Wait(100)
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Layout > Construction Line opened no dialog";
    EXPECT_EQ(afterCreates, 2) << "each Create adds one line";
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";
    const std::vector<EntityRow> rows = session_ReadDocument(savedPath_);
    int lines = 0;
    for (const EntityRow& row : rows) {
        if (row.type != kLineType)
            continue;
        ++lines;
        EXPECT_EQ(row.subType, kConstructionSubType);
        EXPECT_EQ(row.colour, Color8(255, 0, 255));
        ASSERT_EQ(row.points.size(), 2u);
        // The plane's origin (1, 2) in inches, 1 inch along its X and 2 inches
        // offset to the left: the line y = 4 across the view.
        for (const Pt3D& p : row.points)
            EXPECT_NEAR(p.y, 4.0, 1e-9);
        EXPECT_GT(std::fabs(row.points[1].x - row.points[0].x), 100.0) << "it crosses the whole view";
    }
    EXPECT_EQ(lines, 1) << "Undo took back the second line only";
}

}  // namespace
}  // namespace torvex::test
