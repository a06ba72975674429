// The tools' option dialogs driven as the user drives them (Qt offscreen):
// the Cylindrical Duplicate dialog's step and total angles, counts, hexagon
// pattern, limits and remembered settings, its record kept in inches under a
// millimetre document; the Advanced Blend Options in both forms; the
// Advanced Skin Options with its Closed rule and draft angles kept as typed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/modeling/duplicate/CylinDup.h"
#include "modeling/dialogs/modeling/options/AdvBlendOpts.h"
#include "modeling/dialogs/modeling/options/AdvSkinOpts.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/dialog_events.h"
#include "tests/dialogs/general_windows_fixture.h"

namespace torvex::test {
namespace {

// Holds the helpers that read a dialog's controls. Those that take an id, apart from Checked, need
// the control to exist, as they use the result of FindControl directly.
class ToolOptionDialogs : public GeneralWindowsTest {
  protected:
    void TearDown() override {
        // The provider set by SetUnit is global and would carry its unit into the next test, so it
        // is removed before the base fixture is torn down.
        TXT_SetDisplayPrefsProvider(nullptr);
        GeneralWindowsTest::TearDown();
    }
    static void SetUnit(int16_t unit) {
        // Starts from the current preferences so that only the unit changes. The lambda keeps its
        // own copy, which stays valid after this function returns.
        TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
        prefs.UnitType = unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
    static bool IsEnabled(kelDialog& d, int32_t id) {
        return IsWindowEnabled(d.FindControl(id)->GetHwnd()) != 0;
    }
    static double Field(kelDialog& d, int32_t id) {
        // NAN equals nothing, itself included. If the field does not read and value stays
        // unwritten, every comparison with an expected number fails.
        double value = NAN;
        d.FindControl(id)->GetDouble(&value);
        return value;
    }
    static bool Checked(kelDialog& d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
        // A missing control, or one that is not a check box, also reads as unchecked.
        return box != nullptr && box->IsChecked();
    }
};

// ---- Cylindrical Duplicate ----

TEST_F(ToolOptionDialogs, CylindricalStepAndTotalAnglesFollowTheCopiesAndTheLimits) {
    // The dialog is never started here; the setters and getters work on the record alone.
    kelCylinDupDlgC d(0, DLG_MODAL, false);
    EXPECT_EQ(d.NumCopies, 10u);
    EXPECT_EQ(d.GetStepAngle(), 36.0) << "the defaults: 360 over 10 copies";
    EXPECT_EQ(d.GetTotalAngle(), 360.0);
    struct Case {
        uint32_t copies;
        double angle;
        bool total;
        double step, span;
    };
    // A partial span has one gap fewer than copies: 90 over 4 copies is 90 / 3 = 30, and step 36
    // with 10 copies spans 36 * 9 = 324. A full turn is divided by all the copies, as the last
    // would otherwise land on the first: -360 / 10 = -36. With 0 or 1 copies there is no gap, and
    // step and total are the same angle.
    for (const Case& c :
         {Case{4, 90, true, 30, 90}, Case{10, -360, true, -36, -360}, Case{10, 36, false, 36, 324},
          Case{1, 90, true, 90, 90}, Case{0, 90, false, 90, 90}}) {
        d.NumCopies = c.copies;
        c.total ? d.SetTotalAngle(c.angle) : d.SetStepAngle(c.angle);
        EXPECT_EQ(d.GetStepAngle(), c.step) << c.copies << " copies, " << c.angle;
        EXPECT_EQ(d.GetTotalAngle(), c.span) << c.copies << " copies, " << c.angle;
    }
    // Angles are limited to a full turn either way, keeping their sign: 500 becomes 360 and -400
    // becomes -360.
    d.SetTotalAngle(500);
    EXPECT_EQ(d.Angle, 360.0);
    d.SetTurnAngle(-400);
    EXPECT_EQ(d.GetTurnAngle(), -360.0);
    d.SetNumRings(0);
    EXPECT_EQ(d.GetNumRings(), 1u);
    // A refused spacing, whether zero, negative or not a number, leaves the old value in place, so
    // the default 2.0 is still there afterwards.
    EXPECT_FALSE(d.SetSpacing(0.0));
    EXPECT_FALSE(d.SetSpacing(-2.0));
    EXPECT_FALSE(d.SetSpacing(NAN));
    EXPECT_EQ(d.GetSpacing(), 2.0);
    EXPECT_TRUE(d.SetSpacing(3.5));
    EXPECT_EQ(d.GetSpacing(), 3.5);
}

TEST_F(ToolOptionDialogs, CylindricalCountsRadiosAndHexagonAsTyped) {
    kelCylinDupDlgC d(0, DLG_MODAL, false);
    Start(d);
    EXPECT_TRUE(IsEnabled(d, KEL_ID_OK));
    struct Count {
        const char* typed;
        uint32_t copies;
        bool ok;
    };
    // The sign is dropped and the fraction cut off, not rounded: "-5" gives 5 and "1.9" gives 1.
    // OK needs at least 2 copies. The last entry puts back 10, which the ring checks below rely
    // on.
    for (const Count& c : {Count{"-5", 5, true}, Count{"2.7", 2, true}, Count{"1.9", 1, false},
                           Count{"0", 0, false}, Count{"x", 0, false}, Count{"10", 10, true}}) {
        Key(d, CYLINDUP_COPIES, c.typed);
        EXPECT_EQ(d.NumCopies, c.copies) << c.typed;
        EXPECT_EQ(IsEnabled(d, KEL_ID_OK), c.ok) << c.typed;
    }
    Key(d, CYLINDUP_RINGS, "0");
    EXPECT_FALSE(IsEnabled(d, KEL_ID_OK)) << "no ring";
    // The limit is on copies times rings: 10 * 10001 = 100,010.
    Key(d, CYLINDUP_RINGS, "10001");
    EXPECT_FALSE(IsEnabled(d, KEL_ID_OK)) << "more than 100,000 copies in all";
    // A valid ring count again, so that each refusal in the loop below comes from its own field.
    Key(d, CYLINDUP_RINGS, "2");
    for (int32_t id : {CYLINDUP_SPACING, CYLINDUP_TURN, CYLINDUP_CENTRE_Y}) {
        // Zero is a valid turn or centre, so those two fields need text that does not read. For
        // the spacing 0 is already refused.
        Key(d, id, id == CYLINDUP_SPACING ? "0" : "x");
        EXPECT_FALSE(IsEnabled(d, KEL_ID_OK)) << "field " << id;
        Key(d, id, "1");
        EXPECT_TRUE(IsEnabled(d, KEL_ID_OK)) << "field " << id;
    }

    // Step 36 of 10 copies is a full turn as a total; 4 copies of 30 span 90, and back.
    ClickBox(d, CYLINDUP_STEP);
    Key(d, CYLINDUP_ANGLE, "36");
    ClickBox(d, CYLINDUP_TOTAL);
    // Switching the mode treats 36 * 10 = 360 as a full turn. The getters differ: for the same
    // step and copies GetTotalAngle gives 324.
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_ANGLE), 360.0);
    Key(d, CYLINDUP_COPIES, "4");
    ClickBox(d, CYLINDUP_STEP);
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_ANGLE), 90.0) << "a full turn over 4 copies";
    // 30 * 4 = 120 is no full turn, so the total counts the three gaps, 30 * 3 = 90, and the way
    // back divides by three again.
    Key(d, CYLINDUP_ANGLE, "30");
    ClickBox(d, CYLINDUP_TOTAL);
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_ANGLE), 90.0);
    ClickBox(d, CYLINDUP_STEP);
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_ANGLE), 30.0);
    // A full turn the other way round is shared by all the copies too, both ways.
    Key(d, CYLINDUP_COPIES, "8");
    Key(d, CYLINDUP_ANGLE, "-45");
    ClickBox(d, CYLINDUP_TOTAL);
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_ANGLE), -360.0);
    ClickBox(d, CYLINDUP_STEP);
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_ANGLE), -45.0);
    // Total mode again, so the 360 typed below is a total and not a step.
    ClickBox(d, CYLINDUP_TOTAL);

    // The hexagon: half a step in the turn field, step mode and the turn greyed.
    Key(d, CYLINDUP_COPIES, "10");
    Key(d, CYLINDUP_ANGLE, "360");
    d.Angle = 360.0;
    ClickBox(d, CYLINDUP_HEXAGON);
    EXPECT_EQ(d.DoGrid, 1);
    EXPECT_EQ(d.AngleAsTotal, 1);
    // 360 over 10 copies is a step of 36, and half of it is 18.
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_TURN), 18.0);
    EXPECT_FALSE(IsEnabled(d, CYLINDUP_STEP));
    EXPECT_FALSE(IsEnabled(d, CYLINDUP_TURN));
    ClickBox(d, CYLINDUP_HEXAGON);
    EXPECT_EQ(d.DoGrid, 0);
    // Unticking sets the turn to 0 and frees both controls.
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_TURN), 0.0);
    EXPECT_TRUE(IsEnabled(d, CYLINDUP_STEP));
    EXPECT_TRUE(IsEnabled(d, CYLINDUP_TURN));
}

// The record is in inches before, during and after the run; the fields show
// millimetres. OK limits the angles and remembers the settings; Cancel
// remembers nothing.
TEST_F(ToolOptionDialogs, CylindricalRecordStaysInInchesAndOnlyOkIsRemembered) {
    // Set before the first dialog is made and kept for all three, so each of them works under
    // millimetres.
    SetUnit(UNIT_MM);
    {
        kelCylinDupDlgC d(0, DLG_MODAL, false);
        // The record takes inches: the centre x of 1 shows as 25.4 and the spacing of 0.5 as 12.7.
        d.RotCenter = Pt3D(1, 2, 0);
        ASSERT_TRUE(d.SetSpacing(0.5));
        Start(d);
        EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_CENTRE_X), 25.4);
        EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_SPACING), 12.7);
        EXPECT_EQ(d.RotCenter, Pt3D(1, 2, 0)) << "the shown values never go into the record";
        EXPECT_EQ(d.GetSpacing(), 0.5);
        Key(d, CYLINDUP_COPIES, "6");
        Key(d, CYLINDUP_RINGS, "2");
        // Typed in millimetres: 50.8 / 25.4 gives 2 inches, and the spacing of 25.4 gives 1.
        Key(d, CYLINDUP_CENTRE_X, "50.8");
        Key(d, CYLINDUP_SPACING, "25.4");
        // Both angles are typed beyond a full turn; after OK the record holds 360 and -360.
        Key(d, CYLINDUP_ANGLE, "500");
        Key(d, CYLINDUP_TURN, "-400");
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
        EXPECT_DOUBLE_EQ(d.RotCenter.x, 2.0);
        EXPECT_DOUBLE_EQ(d.GetSpacing(), 1.0);
        EXPECT_EQ(d.Angle, 360.0);
        EXPECT_EQ(d.GetTurnAngle(), -360.0);
    }
    {
        kelCylinDupDlgC again(0, DLG_MODAL, false);
        // Read before Start, so the remembered settings are already loaded when the dialog is
        // constructed.
        EXPECT_EQ(again.NumCopies, 6u);
        EXPECT_EQ(again.GetNumRings(), 2u);
        EXPECT_DOUBLE_EQ(again.RotCenter.x, 2.0);
        EXPECT_DOUBLE_EQ(again.GetSpacing(), 1.0) << "remembered in inches";
        Start(again);
        // The 3 typed here must be lost; the third dialog below still opens with 6.
        Key(again, CYLINDUP_COPIES, "3");
        Push(again, KEL_ID_CANCEL);
        EXPECT_EQ(again.GetResult(), 0);
    }
    kelCylinDupDlgC third(0, DLG_MODAL, false);
    EXPECT_EQ(third.NumCopies, 6u) << "Cancel remembered nothing";
}

TEST_F(ToolOptionDialogs, CylindricalGivenCentreIsGreyedAndTheLinkedBoxNeedsASolid) {
    // The third argument is true here, and still the linked box stays hidden without a selected
    // solid.
    kelCylinDupDlgC d(0, DLG_MODAL, true);
    d.RotCenter = Pt3D(3, 4, 5);
    d.SetCenterEditable(false);
    Start(d);
    EXPECT_FALSE(IsEnabled(d, CYLINDUP_CENTRE_X));
    EXPECT_FALSE(IsEnabled(d, CYLINDUP_CENTRE_Z));
    // Greyed fields still show the given centre, and OK hands it back unchanged.
    EXPECT_DOUBLE_EQ(Field(d, CYLINDUP_CENTRE_Y), 4.0);
    EXPECT_FALSE(IsWindowVisible(d.FindControl(CYLINDUP_ASSOC)->GetHwnd()))
        << "nothing selected: no linked instances offered";
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.RotCenter, Pt3D(3, 4, 5));
}

// ---- Advanced Blend Options ----

TEST_F(ToolOptionDialogs, BlendOptionsShowTheToolsValuesAndGiveThemBackOnlyOnOk) {
    for (int16_t mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "blend" : "chamfer");
        {
            kelAdvBlendOptsDlgC d(mode, 0, DLG_MODAL);
            // The extra edge box exists only in mode 0, so FindControl gives null in mode 1.
            EXPECT_EQ(d.FindControl(ADVBLEND_EXTRA_EDGE) != nullptr, mode == 0);
            // The tool fills the record before Start, which puts the values into the boxes.
            d.tangentChain = 0;
            d.remoteInts = 1;
            d.extraEdge = 1;
            Start(d);
            EXPECT_FALSE(Checked(d, ADVBLEND_CHAIN));
            EXPECT_TRUE(Checked(d, ADVBLEND_REMOTE));
            ClickBox(d, ADVBLEND_CHAIN);
            // A click changes only the box. The record is written on OK, so Cancel has nothing to
            // undo.
            EXPECT_EQ(d.tangentChain, 0) << "a click changes nothing before OK";
            Push(d, KEL_ID_CANCEL);
            EXPECT_EQ(d.GetResult(), 0);
            EXPECT_EQ(d.tangentChain, 0);
            EXPECT_EQ(d.remoteInts, 1);
        }
        kelAdvBlendOptsDlgC d(mode, 0, DLG_MODAL);
        // Only the extra edge is set. The other two keep their starting values, 1 for the chain
        // and 0 for the remote option, so one click each turns them round to 0 and 1.
        d.extraEdge = 0;
        Start(d);
        ClickBox(d, ADVBLEND_CHAIN);
        ClickBox(d, ADVBLEND_REMOTE);
        // Mode 1 has no such box to click, and its extraEdge has to come back as the 0 set above.
        if (mode == 0)
            ClickBox(d, ADVBLEND_EXTRA_EDGE);
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.GetResult(), 1);
        EXPECT_EQ(d.tangentChain, 0);
        EXPECT_EQ(d.remoteInts, 1);
        EXPECT_EQ(d.extraEdge, mode == 0 ? 1 : 0) << "the chamfer form has no extra edge";
    }
}

// ---- Advanced Skin Options ----

TEST_F(ToolOptionDialogs, SkinOptionsKeepArcLengthUnderClosedAndTheDraftAnglesAsTyped) {
    {
        kelAdvSkinOptsDlgC d(0, 0, DLG_MODAL);
        d.startAngle = 2.5;
        d.endAngle = -7.25;
        d.draft = 0;
        d.arcLength = 1;
        d.noTwist = 0;
        Start(d);
        EXPECT_FALSE(IsEnabled(d, ADVSKIN_START_ANGLE)) << "the angles wait for Draft";
        // Closed greys arc length and no twist and shows them off; OK keeps their states.
        ClickBox(d, ADVSKIN_CLOSED);
        // Shown as off although arcLength is 1. The box no longer mirrors the setting, so OK must
        // take the kept state and not what is shown.
        EXPECT_FALSE(Checked(d, ADVSKIN_ARC_LENGTH));
        EXPECT_FALSE(IsEnabled(d, ADVSKIN_ARC_LENGTH));
        EXPECT_FALSE(IsEnabled(d, ADVSKIN_NO_TWIST));
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
        EXPECT_EQ(d.closed, 1);
        EXPECT_EQ(d.arcLength, 1);
        EXPECT_EQ(d.noTwist, 0);
        EXPECT_EQ(d.startAngle, 2.5) << "Draft off: the angles come back as handed in";
        EXPECT_EQ(d.endAngle, -7.25);
    }
    {
        kelAdvSkinOptsDlgC d(0, 0, DLG_MODAL);
        d.startAngle = 2.5;
        d.endAngle = -7.25;
        d.draft = 1;
        d.closed = 1;
        Start(d);
        // Draft is on from the start, so the angle fields are enabled without a click.
        EXPECT_TRUE(IsEnabled(d, ADVSKIN_END_ANGLE));
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.startAngle, 2.5) << "Draft on: the fields showed the angles, so OK keeps them";
        EXPECT_EQ(d.endAngle, -7.25);
    }
    // Unticking Closed shows the kept states again.
    {
        kelAdvSkinOptsDlgC d(0, 0, DLG_MODAL);
        d.arcLength = 0;
        d.noTwist = 1;
        Start(d);
        // The first click ticks Closed and the second unticks it. No twist was 1, so it has to
        // come back ticked after having been shown as off.
        ClickBox(d, ADVSKIN_CLOSED);
        ClickBox(d, ADVSKIN_CLOSED);
        EXPECT_FALSE(Checked(d, ADVSKIN_ARC_LENGTH));
        EXPECT_TRUE(Checked(d, ADVSKIN_NO_TWIST));
        EXPECT_TRUE(IsEnabled(d, ADVSKIN_NO_TWIST));
        // Draft comes first, as the angle fields are greyed without it.
        ClickBox(d, ADVSKIN_DRAFT);
        Key(d, ADVSKIN_START_ANGLE, "x");
        Key(d, ADVSKIN_END_ANGLE, "4.75");
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.draft, 1);
        // The angle was never set here, so 0.0 is the dialog's own starting value. The field that
        // does read, 4.75, is still taken.
        EXPECT_EQ(d.startAngle, 0.0) << "a field that does not read keeps its angle";
        EXPECT_EQ(d.endAngle, 4.75);
    }
    // The second method's form: no Closed box, closed given back as 0, and Cancel keeps everything.
    kelAdvSkinOptsDlgC guided(1, 0, DLG_MODAL);
    EXPECT_EQ(guided.FindControl(ADVSKIN_CLOSED), nullptr);
    guided.simplify = 1;
    Start(guided);
    // The click unticks the box, but Cancel leaves the record at 1.
    ClickBox(guided, ADVSKIN_SIMPLIFY);
    Push(guided, KEL_ID_CANCEL);
    EXPECT_EQ(guided.GetResult(), 0);
    EXPECT_EQ(guided.simplify, 1);
}

}  // namespace
}  // namespace torvex::test
