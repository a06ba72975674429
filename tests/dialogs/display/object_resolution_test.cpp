// The Object Resolution dialog as its user meets it: the merged settings of
// the selected objects (a mixed setting shows as no radio, an empty field or
// a box in its third state and reports itself unchanged), the groups a kind
// of object does not use hidden, clicks and typing reported as changes, U and
// V kept equal on request, isoline counts cut to 500, and ForceUV stored only
// by OK.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/dialogs/display/object_resolution.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Feeds the dialog a selection, works it with clicks and typing, and checks the value and changed
// flag that each getter reports. Objects go in before Start: AddObject gives the resolution, then
// AddSurface or AddCurve gives the settings of that kind, and the dialog merges them all. The
// ForceUV choice is the one thing that passes from one dialog to the next, through this section of
// the ini file, so the order of dialogs matters where it is tested.
constexpr const char* kSection = "Object Resolution";

// The settings of one selected solid, in the order AddSurface takes them after the resolution.
struct Solid {
    uint8_t resolution;
    uint16_t u, v;
    int16_t silhouette, fine;
};

class ObjectResolution : public DialogUserFixture {
  protected:
    static void AddSolids(kelObjectResDlgC& d, std::initializer_list<Solid> solids) {
        for (const Solid& s : solids) {
            d.AddObject(s.resolution);
            d.AddSurface(s.u, s.v, s.silhouette, s.fine);
        }
    }
    // Walks the ids from first to last, so every id in that range must be a radio button; the cast
    // is not checked. The hidden OBJRES_OTHER is included, so an empty list means that it is not
    // checked either.
    static std::vector<int32_t> CheckedRadios(kelDialog& d) {
        std::vector<int32_t> checked;
        for (int32_t id = OBJRES_RES4; id <= OBJRES_OTHER; ++id)
            if (dynamic_cast<kelRadioBtnControl*>(d.FindControl(id))->IsChecked())
                checked.push_back(id);
        return checked;
    }
    static std::string Text(kelDialog& d, int32_t id) {
        char text[32] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    static bool Visible(kelDialog& d, int32_t id) { return IsWindowVisible(d.FindControl(id)->GetHwnd()); }
    static kelCheckBtnControl* Box(kelDialog& d, int32_t id) {
        return dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
    }
    // Null removes the entry, which gives a test a start with no stored choice. The file name
    // comes from the dialog, so one must exist first.
    static void StoreForceUV(kelDialog& d, const char* value) {
        IniFile ini(d.GetIniFileName(nullptr, 0), true);
        if (value != nullptr)
            ini.WriteString(kSection, "ForceUV", value);
        else
            ini.DeleteEntry(kSection, "ForceUV");
    }
    static std::string StoredForceUV(kelDialog& d) {
        IniFile ini(d.GetIniFileName(nullptr, 0), false);
        // The fallback text tells an entry that was never written from one stored with a value.
        return ini.GetText(kSection, "ForceUV", "(none)");
    }
};

TEST_F(ObjectResolution, MixedResolutionShowsNoRadioUntilOneIsClicked) {
    kelObjectResDlgC d(0, DLG_MODAL);
    // One object out of three with another code is enough to make the resolution mixed.
    AddSolids(d, {{3, 4, 4, 1, 0}, {3, 4, 4, 1, 0}, {5, 4, 4, 1, 0}});
    Start(d);
    EXPECT_TRUE(CheckedRadios(d).empty());
    EXPECT_FALSE(Visible(d, OBJRES_OTHER)) << "the free code stays out of sight";
    uint8_t value = 0;
    // Both variables start at values other than the expected ones, so the getter has to write
    // them.
    int16_t changed = -1;
    d.GetResolution(&value, &changed);
    EXPECT_EQ(value, 255);
    EXPECT_EQ(changed, 0);

    Click(d, 104);
    EXPECT_EQ(CheckedRadios(d), std::vector<int32_t>{104});
    d.GetResolution(&value, &changed);
    // Radio 104 stands for code 3. It counts as a change although two of the three objects had
    // that code already.
    EXPECT_EQ(value, 3);
    EXPECT_EQ(changed, 1);
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
}

TEST_F(ObjectResolution, EachCodeChecksItsRadioAndAClickChangesIt) {
    struct Case {
        uint8_t code;
        int32_t radio;
        int32_t clicked;
        uint8_t answer;
    };
    // The radio ids do not follow the codes: 102 to 106 stand for 4, 5, 3, 2 and 1. Each code is
    // once the starting one and once the answer, and the click always lands on a different radio.
    const Case cases[] = {
        {4, 102, 106, 1}, {5, 103, 105, 2}, {3, 104, 102, 4}, {2, 105, 103, 5}, {1, 106, 104, 3}};
    for (const Case& c : cases) {
        kelObjectResDlgC d(0, DLG_MODAL);
        d.AddObject(c.code);
        d.AddCurve(0);
        Start(d);
        EXPECT_EQ(CheckedRadios(d), std::vector<int32_t>{c.radio}) << int{c.code};
        Click(d, c.clicked);
        uint8_t value = 0;
        int16_t changed = 0;
        d.GetResolution(&value, &changed);
        EXPECT_EQ(value, c.answer) << int{c.code};
        EXPECT_EQ(changed, 1) << int{c.code};
    }
}

TEST_F(ObjectResolution, KindsOfObjectsShowOnlyTheirSettings) {
    {
        kelObjectResDlgC curves(0, DLG_MODAL);
        curves.AddObject(2);
        curves.AddCurve(1);
        curves.AddObject(2);
        // Both curves carry the same flag, so the box opens checked rather than mixed, and one
        // click clears it to 0.
        curves.AddCurve(1);
        Start(curves);
        for (int32_t id :
             {OBJRES_ISO_GROUP, OBJRES_ISO_U, OBJRES_ISO_V, OBJRES_FORCE_UV, OBJRES_SILHOUETTE, OBJRES_FINE})
            EXPECT_FALSE(Visible(curves, id)) << id;
        EXPECT_TRUE(Visible(curves, OBJRES_CURVE_FLAG));
        EXPECT_TRUE(Box(curves, OBJRES_CURVE_FLAG)->IsChecked());
        Click(curves, OBJRES_CURVE_FLAG);
        Push(curves, KEL_ID_OK);
        int16_t flag = -1, changed = 0;
        curves.GetCurveFlag(&flag, &changed);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(changed, 1);
        uint16_t u = 0;
        // The changed variable still holds 1 from the curve flag, so reading 0 here shows that
        // GetIsoU wrote it.
        curves.GetIsoU(&u, &changed);
        EXPECT_EQ(changed, 0) << "no solid or surface: isolines unchanged";
        EXPECT_EQ(StoredForceUV(curves), "(none)") << "ForceUV is stored only when isolines were shown";
    }
    kelObjectResDlgC solids(0, DLG_MODAL);
    AddSolids(solids, {{2, 3, 3, 0, 1}});
    Start(solids);
    EXPECT_FALSE(Visible(solids, OBJRES_CURVE_FLAG));
    EXPECT_TRUE(Visible(solids, OBJRES_ISO_U));
    EXPECT_EQ(Text(solids, OBJRES_ISO_U), "3");
    EXPECT_TRUE(Box(solids, OBJRES_FINE)->IsChecked());
    EXPECT_TRUE(Box(solids, OBJRES_SILHOUETTE)->IsUnchecked());
    Push(solids, KEL_ID_OK);
    // Starts at 1 so that the 0 expected below must come from the getter: with no curve selected,
    // the curve flag reports no change.
    int16_t flag = 0, changed = 1;
    solids.GetCurveFlag(&flag, &changed);
    EXPECT_EQ(changed, 0);
}

TEST_F(ObjectResolution, MixedIsolinesOpenEmptyAndTypingSetsThem) {
    struct Case {
        const char* typed;  // null: left alone
        uint16_t u;
        int16_t changed;
    };
    // Text that is not a number counts as 0 and as a change. 65535 is the largest value a uint16_t
    // holds, and typed in it is still an ordinary count that gets cut to the limit.
    const Case cases[] = {{nullptr, OBJRES_MIXED_ISO, 0},
                          {"5", 5, 1},
                          {"9999", OBJRES_MAX_ISOLINES, 1},
                          {"65535", OBJRES_MAX_ISOLINES, 1},
                          {"x", 0, 1}};
    for (const Case& c : cases) {
        kelObjectResDlgC d(0, DLG_MODAL);
        // U differs between the solids, 4 against 6, so its field opens empty. V is 8 in both and
        // is shown.
        AddSolids(d, {{2, 4, 8, 0, 0}, {2, 6, 8, 0, 0}});
        Start(d);
        EXPECT_EQ(Text(d, OBJRES_ISO_U), "");
        EXPECT_EQ(Text(d, OBJRES_ISO_V), "8");
        if (c.typed != nullptr)
            Type(d, OBJRES_ISO_U, c.typed);
        Push(d, KEL_ID_OK);
        uint16_t u = 0, v = 0;
        int16_t changed = -1, vChanged = -1;
        d.GetIsoU(&u, &changed);
        d.GetIsoV(&v, &vChanged);
        EXPECT_EQ(u, c.u) << (c.typed ? c.typed : "(none)");
        EXPECT_EQ(changed, c.changed) << (c.typed ? c.typed : "(none)");
        // Typing into U must neither alter V nor mark it as changed.
        EXPECT_EQ(v, 8);
        EXPECT_EQ(vChanged, 0);
    }
    // Counts that arrive above the limit are cut to it as well.
    kelObjectResDlgC d(0, DLG_MODAL);
    // One count far above the limit and one just past it, neither of them typed.
    AddSolids(d, {{2, 65000, 501, 0, 0}});
    Start(d);
    Push(d, KEL_ID_OK);
    uint16_t u = 0, v = 0;
    d.GetIsoU(&u, nullptr);
    d.GetIsoV(&v, nullptr);
    EXPECT_EQ(u, OBJRES_MAX_ISOLINES);
    EXPECT_EQ(v, OBJRES_MAX_ISOLINES);
}

TEST_F(ObjectResolution, ForceUVFollowsTheLastEditedFieldAndIsStoredByOkOnly) {
    {
        kelObjectResDlgC d(0, DLG_MODAL);
        // Clears the stored choice before Start, so that the box opens unchecked.
        StoreForceUV(d, nullptr);
        AddSolids(d, {{2, 3, 7, 0, 0}});
        Start(d);
        EXPECT_TRUE(Box(d, OBJRES_FORCE_UV)->IsUnchecked());
        // Checking the box copies at once: U is 3 and V is 7, so V becomes 3.
        Click(d, OBJRES_FORCE_UV);
        EXPECT_EQ(Text(d, OBJRES_ISO_V), "3") << "U was the last edited field to begin with";
        Push(d, KEL_ID_CANCEL);
        EXPECT_EQ(d.GetResult(), 0);
        // The box was checked when the dialog was cancelled, yet nothing may reach the ini file.
        EXPECT_EQ(StoredForceUV(d), "(none)");
    }
    {
        kelObjectResDlgC d(0, DLG_MODAL);
        AddSolids(d, {{2, 3, 7, 0, 0}});
        Start(d);
        // Typing makes V the last edited field, so the click below copies 9 into U, the opposite
        // direction from the first dialog.
        Type(d, OBJRES_ISO_V, "9");
        Click(d, OBJRES_FORCE_UV);
        EXPECT_EQ(Text(d, OBJRES_ISO_U), "9");
        // With the box checked, typing into one field is copied to the other straight away,
        // without another click.
        Type(d, OBJRES_ISO_U, "12");
        EXPECT_EQ(Text(d, OBJRES_ISO_V), "12");
        Push(d, KEL_ID_OK);
        uint16_t u = 0, v = 0;
        d.GetIsoU(&u, nullptr);
        d.GetIsoV(&v, nullptr);
        EXPECT_EQ(u, 12);
        EXPECT_EQ(v, 12);
        EXPECT_EQ(StoredForceUV(d), "TRUE");
    }
    // Depends on the block above, whose OK stored the choice that this dialog reads when it opens.
    kelObjectResDlgC next(0, DLG_MODAL);
    AddSolids(next, {{2, 3, 7, 0, 0}});
    Start(next);
    EXPECT_TRUE(Box(next, OBJRES_FORCE_UV)->IsChecked()) << "the stored choice opens checked";
}

TEST_F(ObjectResolution, AMixedBoxClickedOnceIsUncheckedAndChanged) {
    kelObjectResDlgC d(0, DLG_MODAL);
    // The solids disagree on both settings: silhouette 1 against 0, and fine refinement 0 against
    // 5.
    AddSolids(d, {{2, 3, 3, 1, 0}, {2, 3, 3, 0, 5}});
    Start(d);
    EXPECT_TRUE(Box(d, OBJRES_SILHOUETTE)->IsIndeterminate());
    EXPECT_TRUE(Box(d, OBJRES_FINE)->IsIndeterminate());
    Click(d, OBJRES_SILHOUETTE);
    EXPECT_TRUE(Box(d, OBJRES_SILHOUETTE)->IsUnchecked());
    // Two more clicks go to checked and back to unchecked. A box that still cycled through its
    // third state would end up mixed here.
    Click(d, OBJRES_SILHOUETTE);
    Click(d, OBJRES_SILHOUETTE);
    EXPECT_TRUE(Box(d, OBJRES_SILHOUETTE)->IsUnchecked()) << "once touched, the box never goes back to mixed";
    Push(d, KEL_ID_OK);
    // Starts at -2 because -1 is a real answer, the one given for a mixed setting.
    int16_t value = -2, changed = -1;
    d.GetSilhouette(&value, &changed);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(changed, 1);
    // Reuses variables that now hold 0 and 1, so the expected -1 and 0 can only come from this
    // call.
    d.GetFineRefinement(&value, &changed);
    EXPECT_EQ(value, -1) << "the untouched mixed box";
    EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace torvex::test
