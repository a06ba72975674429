// The Model To Sheet dialog over a Layouts folder of two documents and its
// own section of the dialogs' settings file: the defaults without a section,
// the layout found in any letter case, the scale's lower limit (refused with
// a beep, the dialog left open), stored methods given back as read (7 shown
// as the hidden-line item, a shaded code no item carries), a damaged section
// read key by key, Cancel storing nothing but the placement, and OK held back
// while both method lists draw nothing.
#include <QtTest/QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/dialogs/drafting/drawwiz_dialog.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// Runs the Model To Sheet dialog through its controls and checks where its choices end up: in the
// control states, in the DrawingSheetSettings handed to it and in its section of the ini file. A
// test usually writes that section with Store, builds a dialog, calls Start, acts on the controls
// and pushes OK or Cancel. It then reads the settings struct and, through Key, the file. The
// fixture first makes the layouts folder and installs this counting beep port, because the dialogs
// list the folder's documents and refuse a bad scale with a beep.
class Beeps : public BeepPort {
  public:
    void win_Beep() override { ++count; }
    int count = 0;
};

constexpr const char* kSection = "Model To Sheet";
constexpr short kLayoutsFolder = 1;

class DrawWizDialogTest : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // The folder comes from the path of a made-up file name in it, so only the parent is kept;
        // the file "probe" is never created.
        const std::filesystem::path layouts =
            std::filesystem::path(FILE_GetFolderPathEx(kLayoutsFolder, "probe")).parent_path();
        std::filesystem::create_directories(layouts);
        for (const char* name : {"Title Block A.asc", "Wide Sheet.asc"})
            std::ofstream(layouts / name) << "x";
        beep_SetPort(&beeps_);
        // This dialog is never started; it exists only to name the settings file that Store and
        // Key then open directly.
        DrawingSheetSettings probe;
        kelDrawWizDlgC dialog(&probe, 0, DLG_MODAL);
        ini_ = dialog.GetIniFileName(nullptr, 0);
    }
    void TearDown() override {
        // The port points at a member of this fixture, so it is taken out before the fixture is
        // destroyed.
        beep_SetPort(nullptr);
        DialogUserFixture::TearDown();
    }
    // The section holding exactly these keys.
    void Store(const std::vector<std::pair<const char*, const char*>>& keys) {
        IniFile ini(ini_, true);
        // Dropping the old section first keeps keys from an earlier Store or an earlier OK from
        // leaking in; Store({}) therefore leaves no keys at all.
        ini.DeleteSection(kSection);
        for (const auto& [key, value] : keys)
            ini.WriteString(kSection, key, value);
    }
    std::string Key(const char* key) {
        IniFile ini(ini_, false);
        // The marker text tells a key that was never written from one written empty: a cancelled
        // dialog leaves "<absent>", a style naming nothing leaves "".
        return ini.GetText(kSection, key, "<absent>");
    }
    // Gives the selected item's index, or -1 when the list reports no selection, as for a stored
    // code that none of its items carries.
    static int32_t Selected(kelDialog& d, int32_t id) {
        int32_t index = -1;
        if (!dynamic_cast<kelDropDownControl*>(d.FindControl(id))->GetCurSel(&index, nullptr, 0))
            return -1;
        return index;
    }
    static void Choose(kelDialog& d, int32_t id, int32_t item) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        ASSERT_TRUE(list->SetCurSel(item));
        // The test delivers the selection event itself after moving the selection, so the dialog's
        // handler runs as it would for a user's pick.
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }

    Beeps beeps_;
    std::string ini_;
    DrawingSheetSettings settings_;
};

TEST_F(DrawWizDialogTest, WithoutASectionTheListsShowTheDefaults) {
    Store({});
    kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
    Start(d);
    ASSERT_EQ(d.Layouts().size(), 2u);
    EXPECT_EQ(Selected(d, DRAWWIZ_LAYOUT), 0);
    EXPECT_EQ(Selected(d, DRAWWIZ_VIEW_METHOD), 0) << "the hidden-line item";
    EXPECT_EQ(Selected(d, DRAWWIZ_SHADED), 3) << "the code-5 item";
    EXPECT_EQ(Selected(d, DRAWWIZ_WIREFRAME), 1) << "the hidden-line item";
    double scale = 0;
    ASSERT_EQ(d.GetItemDouble(DRAWWIZ_SCALE, &scale), 1);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    EXPECT_FALSE(dynamic_cast<kelCheckBtnControl*>(d.FindControl(DRAWWIZ_USE_LAYOUT))->IsChecked());
    EXPECT_FALSE(dynamic_cast<kelCheckBtnControl*>(d.FindControl(DRAWWIZ_ZOOM_EXTENTS))->IsChecked());
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
}

TEST_F(DrawWizDialogTest, StoredChoicesComeBackAsReadAndADamagedKeyFallsBack) {
    // Each key tries another way of reading: a name in the wrong letter case, two codes that must
    // survive although their lists show something else or nothing, an ordinary code, and text that
    // is no number.
    Store({{"Layout", "wide SHEET.ASC"},
           {"Method", "7"},
           {"ShadedMode", "4"},
           {"WireframeMode", "20"},
           {"Scale", "not a number"}});
    kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
    Start(d);
    ASSERT_EQ(d.Layouts().size(), 2u);
    EXPECT_EQ(d.Layouts()[static_cast<size_t>(d.LayoutIndex())], "Wide Sheet.asc") << "the case-blind match";
    EXPECT_EQ(d.Method(DRAWWIZ_VIEW_METHOD), DRAWWIZ_HIDDEN_LINE_SHOWN);
    EXPECT_EQ(Selected(d, DRAWWIZ_SHADED), -1) << "no item carries code 4";
    EXPECT_EQ(Selected(d, DRAWWIZ_WIREFRAME), 2);
    EXPECT_DOUBLE_EQ(d.Scale(), 1.0) << "a damaged scale reads as its default";
    Push(d, KEL_ID_OK);
    ASSERT_EQ(d.GetResult(), 1);
    // The settings fields do not match the key names: Method goes to viewDrawMode, ShadedMode to
    // viewHiddenLineMode and WireframeMode to viewShadeMode. Here 7, 4 and 20 must arrive in that
    // order.
    EXPECT_EQ(settings_.viewDrawMode, 7);
    EXPECT_EQ(settings_.viewHiddenLineMode, 4);
    EXPECT_EQ(settings_.viewShadeMode, 20);
    EXPECT_EQ(std::filesystem::path(settings_.templatePath).filename(), "Wide Sheet.asc");
    EXPECT_EQ(Key("Method"), "7");
    EXPECT_EQ(Key("ShadedMode"), "4");
    // The name goes back to the file in the document's own spelling, not in the spelling it was
    // stored with.
    EXPECT_EQ(Key("Layout"), "Wide Sheet.asc");
}

TEST_F(DrawWizDialogTest, AScaleBelowTheLimitBeepsAndKeepsTheDialogOpen) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"0.000001", true}, {"0.00000099", false}, {"0", false}, {"-2", false}, {"two", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DrawingSheetSettings settings;
        // The counter runs on through all the cases, so each one measures its own difference: no
        // beep when accepted, exactly one when refused.
        const int beepsBefore = beeps_.count;
        kelDrawWizDlgC d(&settings, 0, DLG_MODAL);
        Start(d);
        Type(d, DRAWWIZ_SCALE, c.text);
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.GetResult() == 1, c.accepted);
        EXPECT_EQ(beeps_.count - beepsBefore, c.accepted ? 0 : 1);
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(settings.viewScale, 1e-6);
            EXPECT_EQ(settings.fitSheet, 0) << "the typed scale must hold for the views";
        } else {
            // 1.0 is the value a new settings struct starts with, so finding it here shows that
            // nothing was written.
            EXPECT_DOUBLE_EQ(settings.viewScale, 1.0) << "a refused scale reached the settings";
            EXPECT_TRUE(d.FindControl(DRAWWIZ_SCALE)->HasFocus());
        }
    }
}

TEST_F(DrawWizDialogTest, CancelStoresNothingAndDrawingNothingCannotBeConfirmed) {
    // Both values differ from what is chosen and typed below, so a Cancel that stored anything
    // would show up in the file.
    Store({{"Method", "20"}, {"Scale", "3"}});
    {
        kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
        Start(d);
        // Item 0 draws nothing in either list. OK stays available while one list still draws and
        // goes away once both stand on item 0.
        Choose(d, DRAWWIZ_SHADED, 0);
        EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << "the wireframe list still draws";
        Choose(d, DRAWWIZ_WIREFRAME, 0);
        EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "a sheet that draws nothing could be confirmed";
        Type(d, DRAWWIZ_SCALE, "2");
        // A valid scale must not bring OK back by itself, since the rule about the methods still
        // fails.
        EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "typing a scale skipped the method rule";
        Click(d, DRAWWIZ_ZOOM_EXTENTS);
        EXPECT_FALSE(Enabled(d, DRAWWIZ_SCALE));
        Push(d, KEL_ID_CANCEL);
        EXPECT_EQ(d.GetResult(), 0);
    }
    // A new struct supplies the starting values; settings_ was given only to the cancelled dialog,
    // so the two must still agree.
    const DrawingSheetSettings untouched;
    EXPECT_EQ(settings_.viewShadeMode, untouched.viewShadeMode);
    EXPECT_DOUBLE_EQ(settings_.viewScale, untouched.viewScale);
    EXPECT_EQ(settings_.fitViews, untouched.fitViews);
    EXPECT_EQ(Key("Method"), "20");
    EXPECT_EQ(Key("Scale"), "3");
    EXPECT_EQ(Key("ShadedMode"), "<absent>");
}

TEST_F(DrawWizDialogTest, TheWireframeItemAndUseLayoutSettingsRuleTheStyleLists) {
    Store({});
    kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
    Start(d);
    // The order ends on item 1, the only one that leaves the use-layout box enabled, because the
    // click after the loop needs that box.
    for (const auto& [item, on] : {std::pair{0, false}, {2, false}, {1, true}}) {
        Choose(d, DRAWWIZ_WIREFRAME, item);
        // The five style lists and their labels have consecutive ids, so one offset reaches both
        // members of a pair.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Enabled(d, DRAWWIZ_STYLE_FIRST + i), on) << "item " << item << " list " << i;
            EXPECT_EQ(Enabled(d, DRAWWIZ_STYLE_LABEL_FIRST + i), on);
        }
        EXPECT_EQ(Enabled(d, DRAWWIZ_USE_LAYOUT), on);
    }
    Click(d, DRAWWIZ_USE_LAYOUT);
    EXPECT_FALSE(Enabled(d, DRAWWIZ_SCALE));
    EXPECT_FALSE(Enabled(d, DRAWWIZ_STYLE_FIRST));
    Push(d, KEL_ID_OK);
    ASSERT_EQ(d.GetResult(), 1);
    // Using the layout's settings turns the pens off and sets scaleOne, while the pen choices
    // themselves keep their starting values.
    EXPECT_EQ(settings_.applyPens, 0) << "the layout's line styles were overridden";
    EXPECT_EQ(settings_.scaleOne, 1);
    EXPECT_EQ(settings_.edgePenChoice, DrawingSheetSettings().edgePenChoice) << "untouched styles changed";
    EXPECT_EQ(Key("UseLayoutSettings"), "TRUE");
}

TEST_F(DrawWizDialogTest, RememberedEdgeStylesReachTheSettingsByName) {
    // The style list has to exist before the dialog is built, because the remembered names are
    // looked up in it.
    penstyle_InitFrom(dir_.file("PenStyles.ini"));
    ASSERT_NE(penstyle_List(), nullptr);
    ASSERT_TRUE(penstyle_List()->AddStyle("Bold Edge", Color8{}, 0.5f, 0, 1.0f));
    const int bold = penstyle_List()->FindByName("Bold Edge");
    const int thin = penstyle_List()->FindByName(IString_Text(4782).c_str());
    Store({{"HiddenStyle", "bold edge"}, {"OutlineStyle", "no such style"}});
    {
        kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
        Start(d);
        // Index 1 is the hidden-edge style; index 0 is the visible one and index 2 the hole style,
        // as the checks after OK use them.
        EXPECT_EQ(d.Style(1), bold);
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
    }
    penstyle_ExitTo(dir_.file("PenStyles.ini"));
    EXPECT_EQ(settings_.edgePenChoice[1], bold) << "the remembered hidden-edge style was dropped";
    // If the lookup of the default style gave 0, style 1 is expected in its place.
    EXPECT_EQ(settings_.edgePenChoice[0], thin != 0 ? thin : 1) << "the default visible style";
    EXPECT_EQ(settings_.edgePenChoice[2], 0) << "an untouched hole style changed";
    EXPECT_EQ(Key("HiddenStyle"), "Bold Edge");
    EXPECT_EQ(Key("OutlineStyle"), "") << "a name naming no style reads as none";
}

// The scale field opens with the scale proposed for the selection on the layout shown,
// not the one remembered from another part, and follows the layout chosen until the
// user types a scale; that typed scale stays and reaches the settings. Without a
// proposal the remembered scale comes back.
TEST_F(DrawWizDialogTest, TheScaleFieldProposesTheScaleTheViewsFitTheChosenLayoutAt) {
    Store({{"Layout", "Title Block A.asc"}, {"Scale", "3"}});
    std::vector<std::string> asked;
    settings_.proposeScale = [&](const std::string& path, const std::array<int16_t, 4>& views) {
        asked.push_back(std::filesystem::path(path).filename().string());
        EXPECT_EQ(views, settings_.views);
        // Each layout gets its own scale, so the number in the field tells which layout was asked
        // about: 5.0 for the wide sheet, 2.5 for the other.
        return asked.back() == "Wide Sheet.asc" ? 5.0 : 2.5;
    };
    auto field = [](kelDialog& d) {
        double scale = 0;
        EXPECT_EQ(d.GetItemDouble(DRAWWIZ_SCALE, &scale), 1);
        return scale;
    };
    {
        kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
        Start(d);
        EXPECT_DOUBLE_EQ(field(d), 2.5) << "the remembered scale, not the proposed one";
        Choose(d, DRAWWIZ_LAYOUT, 1);
        EXPECT_DOUBLE_EQ(field(d), 5.0) << "the proposal did not follow the layout";
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
    }
    EXPECT_DOUBLE_EQ(settings_.viewScale, 5.0);
    EXPECT_EQ(settings_.fitSheet, 0);
    {
        kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
        Start(d);
        Type(d, DRAWWIZ_SCALE, "4");
        // The first dialog's OK stored the wide sheet, so this is a real change of layout. Its
        // proposal would be 2.5, but the typed 4 must stay.
        Choose(d, DRAWWIZ_LAYOUT, 0);
        EXPECT_DOUBLE_EQ(field(d), 4.0) << "a typed scale was replaced";
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
    }
    EXPECT_DOUBLE_EQ(settings_.viewScale, 4.0);
    EXPECT_FALSE(asked.empty());
    // Nothing to propose: the remembered scale.
    settings_.proposeScale = [](const std::string&, const std::array<int16_t, 4>&) { return 0.0; };
    // A proposal of 0.0 counts as none, so the field falls back to the 3 stored here instead of
    // the 4 typed before.
    Store({{"Scale", "3"}});
    kelDrawWizDlgC d(&settings_, 0, DLG_MODAL);
    Start(d);
    EXPECT_DOUBLE_EQ(field(d), 3.0);
}

}  // namespace
}  // namespace torvex::test
