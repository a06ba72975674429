// The wireframe geometry settings and the colour-choice list (Qt offscreen):
// the list holds a colour once and ends with the chooser item; the dialog's
// enabling rules; a width of 2.7 kept unless its list changes; the chooser
// item with the system colour dialog answered (OK adds and selects, Cancel
// restores the choice); Cancel leaves the record as it was.
#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QtTest/QTest>
#include <string>

#include "modeling/base/istring.h"
#include "modeling/dialogs/WireframeGeometry.h"
#include "modeling/dialogs/colorlist.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/photorender/wireframe_record.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/support/color_dialog_user.h"
#include "tests/support/program_texts.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Drives the wireframe geometry dialog and its colour lists through controls and events, as a user
// would. The fixture writes the program texts and creates the global colour table before each
// test, since the item names compared here rest on them. Most tests load a record into a dialog,
// choose rows or click boxes through the helpers, and read the outcome from the controls or with
// Store. The last one goes through wiregeom_RunOn, so a timer has to act on the dialog while that
// call is still running.
class WireframeGeometry : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // Ends any earlier text state first, so that IString_Init starts afresh once the texts are
        // written.
        IString_Term();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        colortable_Create();
    }
    void TearDown() override {
        colortable_Delete();
        DialogUserFixture::TearDown();
    }
    // Null when the control is not a drop-down list. Only Choose tests for that; Row and Item
    // dereference the result, so their id must name such a list.
    static kelDropDownControl* List(kelDialog& d, int32_t id) {
        return dynamic_cast<kelDropDownControl*>(d.FindControl(id));
    }
    // Setting the row is followed by a selection event sent by hand, so the dialog's handler runs
    // with the new row already current. A failed ASSERT here leaves only this helper, not the
    // calling test.
    static void Choose(kelDialog& d, int32_t id, int32_t row) {
        kelDropDownControl* list = List(d, id);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(row));
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    // -1 stands for a list with no row selected.
    static int32_t Row(kelDialog& d, int32_t id) {
        int32_t row = -1;
        if (!List(d, id)->GetCurSel(&row, nullptr, 0))
            return -1;
        return row;
    }
    static std::string Item(kelDialog& d, int32_t id, int32_t row) {
        char text[128] = {};
        List(d, id)->GetItemText(row, text, sizeof text);
        return text;
    }
    static void ClickBox(kelDialog& d, int32_t id) {
        QWidget* box = qwin_Widget(d.FindControl(id)->GetHwnd());
        // Aims 8 pixels from the left edge, at the check mark, because the middle of a wide box
        // may lie beyond its label, where a click does nothing. The flush lets the click take
        // effect before the caller checks anything.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        win_FlushInput();
    }
};

TEST_F(WireframeGeometry, TheColourListHoldsAColourOnceAndEndsWithTheChooser) {
    ColorList list;
    for (int i = 0; i < 9; ++i)
        colorlist_AddTableColor(list, i);
    ASSERT_EQ(list.size(), 9u);
    colorlist_Add(list, Color8(255, 0, 0));
    EXPECT_EQ(list.size(), 9u) << "red is a named colour already held";
    colorlist_Add(list, Color8(1, 2, 3));
    ASSERT_EQ(list.size(), 10u);
    // The colour added by value has no table entry and carries -1, while list[2] keeps the table
    // index it was added with.
    EXPECT_EQ(list.back().tableIndex, -1);
    EXPECT_EQ(list[2].tableIndex, 2);
    int32_t at = -7;
    EXPECT_TRUE(colorlist_Find(list, Color8(1, 2, 3), &at));
    EXPECT_EQ(at, 9);
    EXPECT_FALSE(colorlist_Find(list, Color8(9, 9, 9), &at));
    colorlist_AddTableColor(list, 600);
    EXPECT_EQ(list.size(), 10u) << "no colour outside the table";

    kelWireframeGeometrySettingsDlgC d(0, DLG_MODAL);
    kelDropDownControl* drop = List(d, WIREGEOM_COLOR);
    // Ten colours and the chooser make 11 rows. Rows follow the order of the list, so the index
    // found, 9, is also the row selected.
    colorlist_Fill(list, drop, Color8(1, 2, 3), &at);
    ASSERT_EQ(drop->GetCount(), 11);
    EXPECT_EQ(Item(d, WIREGEOM_COLOR, 2), "Red");
    EXPECT_EQ(Item(d, WIREGEOM_COLOR, 9), "1,2,3");
    EXPECT_EQ(Item(d, WIREGEOM_COLOR, 10), IString_Text(2355));
    EXPECT_EQ(at, 9);
    EXPECT_EQ(Row(d, WIREGEOM_COLOR), 9);
    // A colour the list lacks gives index -1 and clears the selection that the fill before had
    // made.
    colorlist_Fill(list, drop, Color8(9, 9, 9), &at);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(Row(d, WIREGEOM_COLOR), -1);
}

TEST_F(WireframeGeometry, GeometryControlsFollowTheirSwitches) {
    WireframeRenderRecord record;
    // The width's own switch is on while the geometry switch is off, so the first loop shows that
    // the geometry switch overrules it.
    record.wireframeOn = 0;
    record.useCommonWeight = 1;
    record.useCommonColour = 0;
    record.edgesOn = 0;
    kelWireframeGeometrySettingsDlgC d(0, DLG_MODAL);
    d.Load(record);
    Start(d);
    for (int32_t id :
         {WIREGEOM_USE_WIDTH, WIREGEOM_WIDTH, WIREGEOM_USE_COLOR, WIREGEOM_COLOR, WIREGEOM_CAST_SHADOWS,
          WIREGEOM_RECEIVE_SHADOWS, WIREGEOM_THICKNESS, WIREGEOM_OUTLINE_COLOR})
        EXPECT_FALSE(Enabled(d, id)) << id;
    ClickBox(d, WIREGEOM_DRAW_GEOMETRY);
    for (int32_t id : {WIREGEOM_USE_WIDTH, WIREGEOM_WIDTH, WIREGEOM_USE_COLOR, WIREGEOM_CAST_SHADOWS,
                       WIREGEOM_RECEIVE_SHADOWS})
        EXPECT_TRUE(Enabled(d, id)) << id;
    EXPECT_FALSE(Enabled(d, WIREGEOM_COLOR)) << "one colour is not asked for";
    ClickBox(d, WIREGEOM_DRAW_OUTLINE);
    EXPECT_TRUE(Enabled(d, WIREGEOM_THICKNESS));
    EXPECT_TRUE(Enabled(d, WIREGEOM_OUTLINE_COLOR));
    WireframeRenderRecord out;
    d.Store(&out);
    EXPECT_EQ(out.wireframeOn, 1);
    EXPECT_EQ(out.edgesOn, 1);
    EXPECT_EQ(out.useCommonWeight, 1);
}

TEST_F(WireframeGeometry, AWidthIsWrittenBackAsChosenOrAsItWas) {
    WireframeRenderRecord record;
    // The rows are whole widths, row n standing for n + 1: row 2 reads "3", and 2.7 is cut to 2
    // and shown in row 1.
    record.commonWeight = 2.7f;
    record.edgesWeight = 25.0f;
    kelWireframeGeometrySettingsDlgC d(0, DLG_MODAL);
    d.Load(record);
    Start(d);
    ASSERT_EQ(List(d, WIREGEOM_WIDTH)->GetCount(), WIREGEOM_WIDTHS);
    EXPECT_EQ(Item(d, WIREGEOM_WIDTH, 2), "3 " + IString_Text(2354));
    EXPECT_EQ(Row(d, WIREGEOM_WIDTH), 1) << "2.7 shows as 2";
    EXPECT_EQ(Row(d, WIREGEOM_THICKNESS), -1) << "25 is beyond the list";
    WireframeRenderRecord out;
    d.Store(&out);
    EXPECT_EQ(out.commonWeight, 2.7f) << "an untouched list keeps the width";
    // Row 1 is already the current one, yet choosing it counts as a choice: 2.7 becomes 2.0.
    Choose(d, WIREGEOM_WIDTH, 1);
    Choose(d, WIREGEOM_THICKNESS, 2);
    d.Store(&out);
    EXPECT_EQ(out.commonWeight, 2.0f);
    EXPECT_EQ(out.edgesWeight, 3.0f);
}

TEST_F(WireframeGeometry, TheChooserItemAddsTheChosenColourOrRestoresTheChoice) {
    WireframeRenderRecord record;
    record.useCommonColour = 1;
    record.commonColour = Color8(255, 0, 0);
    kelWireframeGeometrySettingsDlgC d(0, DLG_MODAL);
    d.Load(record);
    Start(d);
    const int32_t chooser = List(d, WIREGEOM_COLOR)->GetCount() - 1;
    ASSERT_EQ(chooser, 9) << "the nine named colours, red among them once";
    EXPECT_EQ(Row(d, WIREGEOM_COLOR), 2);

    // The answer is arranged before Choose, because the colour dialog opens and closes while
    // Choose is sending its event.
    UseColorDialog([](QColorDialog* c) { c->reject(); });
    Choose(d, WIREGEOM_COLOR, chooser);
    EXPECT_EQ(Row(d, WIREGEOM_COLOR), 2) << "Cancel selects the previous row again";
    EXPECT_EQ(d.GetGeometryColor(), Color8(255, 0, 0));

    UseColorDialog([](QColorDialog* c) {
        c->setCurrentColor(QColor(10, 20, 30));
        c->accept();
    });
    Choose(d, WIREGEOM_COLOR, chooser);
    EXPECT_EQ(d.GetGeometryColor(), Color8(10, 20, 30));
    // The count goes from 10 to 11: the new colour takes row 9, where the chooser was, and the
    // chooser moves to row 10.
    EXPECT_EQ(List(d, WIREGEOM_COLOR)->GetCount(), chooser + 2);
    EXPECT_EQ(Row(d, WIREGEOM_COLOR), chooser) << "the new colour stands before the chooser, selected";
    EXPECT_EQ(Item(d, WIREGEOM_COLOR, chooser), "10,20,30");
    // A row of the list chosen again.
    Choose(d, WIREGEOM_COLOR, 0);
    EXPECT_EQ(d.GetGeometryColor(), Color8(0, 0, 0));
}

TEST_F(WireframeGeometry, CancelLeavesTheRecordAndOkWritesIt) {
    WireframeRenderRecord record;
    record.commonWeight = 4.0f;
    const auto run = [&](int32_t button) {
        // wiregeom_RunOn returns only when the dialog is closed, so the choice and the button
        // press are queued beforehand and run from the dialog's event loop.
        QTimer::singleShot(50, [button] {
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i) {
                kelDialog* d = gDialogList.GetAt(i);
                if (d != nullptr && d->IsOpen() && dynamic_cast<kelWireframeGeometrySettingsDlgC*>(d)) {
                    Choose(*d, WIREGEOM_WIDTH, 2);
                    Push(*d, button);
                    // Stops the walk at once, since the button closes the dialog and the list may
                    // change with it.
                    return;
                }
            }
        });
        return wiregeom_RunOn(&record);
    };
    // Both runs choose row 2, a width of 3, so the button alone decides between 4.0 and 3.0.
    EXPECT_FALSE(run(KEL_ID_CANCEL));
    EXPECT_EQ(record.commonWeight, 4.0f);
    EXPECT_TRUE(run(KEL_ID_OK));
    EXPECT_EQ(record.commonWeight, 3.0f);
}

}  // namespace
}  // namespace torvex::test
