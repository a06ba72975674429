// The Linear and Polar Duplicate dialogs offscreen, typed into and clicked
// as a user would, their events served through the getter: first-use values,
// totals stored per step, a negative spacing kept across uses, OK by the
// counts, a column vector out of the work plane refused, the instance box by
// the first selected kind; the polar values, steps and totals, the radio
// conversions (none for fewer than two copies), the grid, and the setters.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/duplicate/LinearDup.h"
#include "modeling/tools/duplicate/PolarDup.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/windows/winmsgrec.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// A bare entity that carries only a kind, for tests that need something selected but no geometry.
// Despite the name it also stands in for a line, since the kind comes from the constructor
// argument.
class FakeSolid : public EntData {
  public:
    explicit FakeSolid(int32_t type) {
        SetType(type);
        FlagData::Init(&Flags());
        // Written after Init, so that initialising the flags cannot overwrite the kind. The kind
        // is held both in the entity and in its flags, and the two must agree.
        Flags().typeCode = type;
    }
};

// Gives each test an empty selection, its own work plane and no stored dialog values. Dialogs are
// driven without a modal loop: Start sends the init event, Key and Click act on the real widgets,
// and Push sends a button event.
class DuplicateDialogs : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        if (gSelect == nullptr)
            selection_Create();
        gSelect->DeselectAll(false);
        saved_ = ActivePlane;
        ActivePlane = &plane_;
        // Built only to ask for the ini file's name and never started. Both sections are deleted
        // so that the dialogs a test creates start from their first-use values instead of those an
        // earlier test stored.
        kelLinearDupDlgC probe(5, {}, 3, {}, 0, 0, DLG_MODAL);
        IniFile ini(probe.GetIniFileName(nullptr, 0), true);
        ini.DeleteSection(LINDUP_NAME);
        ini.DeleteSection(POLDUP_NAME);
    }
    void TearDown() override {
        gSelect->DeselectAll(false);
        // The global must stop pointing at plane_ before the fixture, which owns that plane, is
        // destroyed.
        ActivePlane = saved_;
        ControlsFixture::TearDown();
    }
    static void Start(kelDialog& d) {
        // The window has to be shown first: a control inside a hidden parent does not count as
        // visible, and Shown would be false for every control.
        ShowWindow(d.GetHwnd(), SW_SHOW);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
    }
    static void Key(kelDialog& d, int32_t id, const std::string& text) {
        QWidget* field = qwin_Widget(d.FindControl(id)->GetHwnd());
        // Selecting the whole text makes the typing replace the old value. An empty string types
        // nothing, so that case needs the Delete key to clear the field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.empty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, QString::fromStdString(text));
        win_FlushInput();
    }
    static void Click(kelDialog& d, int32_t id) {
        QWidget* w = qwin_Widget(d.FindControl(id)->GetHwnd());
        // Aims near the left edge, where a check box or radio button has its indicator, because
        // the middle of a wide control may be blank.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
        win_FlushInput();
    }
    // Sends the pressed event straight to the dialog, bypassing the button's widget. It therefore
    // says nothing about whether the button is enabled; tests check that with Enabled.
    static void Push(kelDialog& d, int32_t id) {
        kelEventPushBtn pushed(KEL_BTN_PRESSED);
        kelDialog::SendEvent(&d, id, &pushed);
    }
    static double Value(kelDialog& d, int32_t id) {
        double v = 0;
        d.GetItemDouble(id, &v);
        return v;
    }
    static bool Enabled(kelDialog& d, int32_t id) { return IsWindowEnabled(d.FindControl(id)->GetHwnd()); }
    static bool Shown(kelDialog& d, int32_t id) { return IsWindowVisible(d.FindControl(id)->GetHwnd()); }
    static std::string Ini(kelDialog& d, const char* section, const char* key) {
        IniFile ini(d.GetIniFileName(nullptr, 0), false);
        return ini.GetText(section, key, "");
    }

    CPClass plane_{CP_SUBTYPE_CURRENT};
    CPClass* saved_ = nullptr;
};

TEST_F(DuplicateDialogs, LinearFirstUseShowsTotalsAndStoresPerStepValues) {
    kelLinearDupDlgC d(5, {2, 0, 0}, 3, {0, 2, 0}, 0, 0, DLG_MODAL);
    Start(d);
    // Five columns have four steps between them, so a step of 2 shows as 8. Three rows have two
    // steps, so 2 shows as 4.
    EXPECT_DOUBLE_EQ(Value(d, LINDUP_COL_X), 8.0) << "4 x the column vector";
    EXPECT_DOUBLE_EQ(Value(d, LINDUP_ROW_SPACING), 4.0) << "2 x the row length";
    EXPECT_FALSE(Shown(d, LINDUP_ROW_DIR_X)) << "the row direction is never shown";
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
    Key(d, LINDUP_COL_X, "10");
    Key(d, LINDUP_ROW_SPACING, "-6");
    Push(d, KEL_ID_OK);
    ASSERT_EQ(d.GetResult(), 1);
    // The typed totals are divided by the steps again: 10 / 4 = 2.5 for the columns and -6 / 2 =
    // -3 for the rows.
    EXPECT_NEAR(d.colDelta.x, 2.5, 1e-12);
    EXPECT_NEAR(d.rowDelta.y, -3.0, 1e-12) << "3 per row, away from the shown direction";
    EXPECT_EQ(Ini(d, LINDUP_NAME, "RowSpaceIsNeg"), "TRUE");
    double x = 0, y = 0, z = 0;
    {
        IniFile ini(d.GetIniFileName(nullptr, 0), false);
        ASSERT_TRUE(ini.GetDFLOAT3(LINDUP_NAME, "DeltaCol", &x, &y, &z));
    }
    EXPECT_NEAR(x, 2.5, 1e-12);
    EXPECT_EQ(y, 0.0);
    // Reopened, the spacing shows as typed.
    kelLinearDupDlgC again(5, {9, 9, 9}, 3, {9, 9, 9}, 0, 0, DLG_MODAL);
    Start(again);
    EXPECT_NEAR(Value(again, LINDUP_ROW_SPACING), -6.0, 1e-9);
    EXPECT_NEAR(Value(again, LINDUP_COL_X), 10.0, 1e-9);
    // The hidden direction keeps the positive total, 2 x 3 = 6, while the minus sign lives in the
    // spacing alone. The 9s given to the constructor lose to the stored values.
    EXPECT_NEAR(Value(again, LINDUP_ROW_DIR_Y), 6.0, 1e-9);
}

TEST_F(DuplicateDialogs, LinearOkFollowsTheCountsAndRefusesAVectorOutOfThePlane) {
    kelLinearDupDlgC d(5, {2, 0, 0}, 3, {0, 2, 0}, 0, 0, DLG_MODAL);
    Start(d);
    Key(d, LINDUP_COLS, "1");
    Key(d, LINDUP_ROWS, "1");
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "1 x 1";
    Key(d, LINDUP_ROWS, "2");
    EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << "1 x 2";
    EXPECT_FALSE(Enabled(d, LINDUP_COL_X)) << "a single position has no column vector";
    EXPECT_FALSE(Enabled(d, LINDUP_COL_TOTAL));
    Key(d, LINDUP_ROWS, "-1");
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "a negative count";
    Key(d, LINDUP_ROWS, "3");
    Key(d, LINDUP_COLS, "5");
    Key(d, LINDUP_COL_Y, "abc");
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "a vector field that is no number";
    Key(d, LINDUP_COL_Y, "0");
    Key(d, LINDUP_COL_X, "1");
    Key(d, LINDUP_COL_Z, "1");
    ASSERT_TRUE(Enabled(d, KEL_ID_OK));
    int boxes = 0;
    // The message box runs its own event loop inside Push, so the closing of it must be scheduled
    // beforehand. Without the timer, Push would wait for a user.
    QTimer::singleShot(20, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
                ++boxes;
                box->accept();
            }
    });
    Push(d, KEL_ID_OK);
    EXPECT_EQ(boxes, 1) << "(1, 0, 1) leaves the XY plane";
    EXPECT_FALSE(d.IsFinished() && d.GetResult() == 1) << "the dialog stays open";
    // In a plane turned about X, a vector in it passes.
    plane_.SetAxes({1, 0, 0}, {0, std::cos(0.3), std::sin(0.3)}, {0, -std::sin(0.3), std::cos(0.3)},
                   {0, 0, 0});
    plane_.UpdateDisplayAxes();
    Key(d, LINDUP_COL_X, "3");
    // With (3, 4 cos 0.3, 4 sin 0.3) the parts along the plane's normal (0, -sin 0.3, cos 0.3)
    // cancel. Since to_string keeps six decimals, about 1.5e-7 remains, so the plane check has to
    // allow a small tolerance.
    Key(d, LINDUP_COL_Y, std::to_string(4 * std::cos(0.3)));
    Key(d, LINDUP_COL_Z, std::to_string(4 * std::sin(0.3)));
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
}

TEST_F(DuplicateDialogs, TheInstanceBoxGoesByTheFirstSelectedKind) {
    FakeSolid curve(ENT_LINE);
    FakeSolid solid(ENT_SOLID);
    struct Case {
        EntData* first;
        bool shown;
    };
    for (const Case& c : {Case{nullptr, false}, Case{&curve, false}, Case{&solid, true}}) {
        gSelect->DeselectAll(false);
        if (c.first != nullptr) {
            PickResult record;
            record.entity = c.first;
            record.redraw = 0;
            gSelect->AddRecord(record, 1, true);
        }
        kelLinearDupDlgC linear(5, {2, 0, 0}, 3, {0, 2, 0}, 1, 0, DLG_MODAL);
        Start(linear);
        EXPECT_EQ(Shown(linear, LINDUP_INSTANCES), c.shown);
        // The fifth constructor argument is 1 here, unlike in the other tests, yet the box is
        // checked only when it is shown.
        EXPECT_EQ(static_cast<kelCheckBtnControl*>(linear.FindControl(LINDUP_INSTANCES))->IsChecked(),
                  c.shown);
        kelPolarDupDlgC polar(0, DLG_MODAL, true);
        Start(polar);
        EXPECT_EQ(Shown(polar, POLDUP_INSTANCES), c.shown);
        // The last argument withholds the box even when a solid is selected.
        kelPolarDupDlgC notOffered(0, DLG_MODAL, false);
        Start(notOffered);
        EXPECT_FALSE(Shown(notOffered, POLDUP_INSTANCES));
    }
    // The selection refers to entities on this function's stack, so it must be emptied before they
    // go; TearDown would come too late.
    gSelect->DeselectAll(false);
}

TEST_F(DuplicateDialogs, PolarValuesStepsAndConversions) {
    kelPolarDupDlgC d(0, DLG_MODAL, true);
    EXPECT_EQ(d.numCopies, 10u);
    EXPECT_EQ(d.GetNumRings(), 1u);
    EXPECT_EQ(d.GetSpacing(), 2.0);
    EXPECT_EQ(d.rotateDups, 1);
    EXPECT_EQ(d.GetDoGrid(), 0);
    EXPECT_EQ(d.assocDups, 0);
    EXPECT_DOUBLE_EQ(d.GetAngleStep(), 36.0);
    EXPECT_DOUBLE_EQ(d.GetTotalAngle(), 360.0);
    d.SetTotalAngle(180);
    // A full circle is divided by the number of copies, 360 / 10 = 36, because a copy at 360 would
    // land on the one at 0. A partial sweep has a copy at both ends, so 180 / 9 = 20.
    EXPECT_DOUBLE_EQ(d.GetAngleStep(), 20.0);
    d.SetTotalAngle(360);
    Start(d);
    struct Conversion {
        int32_t radio;
        const char* typed;
        double want;
    };
    // Total to step and back: 360 <-> 36, 270 <-> 30.
    for (const Conversion& c :
         {Conversion{POLDUP_ANGLE_STEP, "360", 36}, Conversion{POLDUP_ANGLE_TOTAL, "36", 360},
          Conversion{POLDUP_ANGLE_STEP, "270", 30}, Conversion{POLDUP_ANGLE_TOTAL, "30", 270}}) {
        SCOPED_TRACE(c.typed);
        Key(d, POLDUP_ANGLE, c.typed);
        // The click converts, not the typing. The rows alternate between the radios so that each
        // click really changes the mode. Going back, 36 becomes 36 x 10 = 360, a full circle,
        // whereas 30 becomes 30 x 9 = 270.
        Click(d, c.radio);
        EXPECT_NEAR(Value(d, POLDUP_ANGLE), c.want, 1e-9);
    }
    // With fewer than two copies nothing is divided.
    Key(d, POLDUP_COPIES, "1");
    EXPECT_FALSE(Enabled(d, KEL_ID_OK));
    Key(d, POLDUP_ANGLE, "90");
    Click(d, POLDUP_ANGLE_STEP);
    EXPECT_NEAR(Value(d, POLDUP_ANGLE), 90.0, 1e-9);
    Key(d, POLDUP_COPIES, "10");
    Click(d, POLDUP_ANGLE_TOTAL);
    // The grid forces the total and locks the step radio and the count.
    Click(d, POLDUP_GRID);
    EXPECT_EQ(d.GetDoGrid(), 1);
    EXPECT_TRUE(static_cast<kelRadioBtnControl*>(d.FindControl(POLDUP_ANGLE_TOTAL))->IsChecked());
    EXPECT_FALSE(Enabled(d, POLDUP_ANGLE_STEP));
    EXPECT_FALSE(Enabled(d, POLDUP_COPIES));
    Key(d, POLDUP_CENTRE_X, "");
    EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << "a grid needs no centre";
    Click(d, POLDUP_GRID);
    EXPECT_TRUE(Enabled(d, POLDUP_ANGLE_STEP));
    EXPECT_TRUE(Enabled(d, POLDUP_COPIES));
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "without the grid the centre must read";
    Key(d, POLDUP_CENTRE_X, "1");
    Key(d, POLDUP_RINGS, "2");
    Key(d, POLDUP_SPACING, "5");
    Click(d, POLDUP_KEEP_ORIENTATION);
    Push(d, KEL_ID_OK);
    ASSERT_EQ(d.GetResult(), 1);
    EXPECT_EQ(d.rotateDups, 0);
    EXPECT_EQ(d.rotCenter.x, 1.0);
    EXPECT_EQ(d.GetNumRings(), 2u);
    EXPECT_EQ(d.GetSpacing(), 5.0);
    EXPECT_EQ(Ini(d, POLDUP_NAME, "RotateDups"), "FALSE");
    EXPECT_EQ(Ini(d, POLDUP_NAME, "NumRings"), "2");
    // The stored values are read by the constructor, so they can be checked without Start.
    kelPolarDupDlgC again(0, DLG_MODAL, true);
    EXPECT_EQ(again.numRings, 2u);
    EXPECT_EQ(again.rotateDups, 0);

    // The setters.
    again.SetNumRings(0);
    EXPECT_EQ(again.GetNumRings(), 1u);
    EXPECT_EQ(again.SetSpacing(-1), 0);
    // A refused spacing leaves the old one, here the 5 read back from the ini file and not the
    // first-use 2.
    EXPECT_EQ(again.GetSpacing(), 5.0);
    again.SetAngleStep(500);
    EXPECT_EQ(again.angle, 360.0);
    again.SetTotalAngle(std::nan(""));
    // Not-a-number ends at -360, the opposite end from the 360 that a step of 500 is cut to.
    EXPECT_EQ(again.angle, -360.0);
    EXPECT_EQ(again.SetDoGrid(7), 1);
}

}  // namespace
}  // namespace torvex::test
