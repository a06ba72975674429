// The VRML filter's version option in a dialog: VRML 1.0 until a setting says
// otherwise, one section per instance, the "I-DEAS" and "Think3" entries held
// to 2.0 with their 1.0 button off and disabled, and a button click or the
// dialog's OK taking the version.
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/iofilesdlg.h"
#include "modeling/files/vrml/vrml_filter.h"
#include "modeling/ui/controls/buttons.h"
#include "platform/win/winwindow.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Drives the VRML filter's option page inside a real dialog and compares three things: the radio
// buttons shown, the filter's ExportFormat, and the setting stored in the dialog's ini file.
// Button events are handed straight to HandleEvent. ExportFormat is 1 for VRML 1.0 and 0 for 2.0,
// and the ini section is the filter's instance name.
class VrmlDialog : public kelIOFilesDlgC {
  public:
    VrmlDialog()
        : kelIOFilesDlgC(101, "Export", kelRect(120, 120, 620, 520), DLG_NO_OWNER | DLG_VISIBLE, 0,
                         "VrmlTest") {}
    // Adds up the argument instead of counting calls, so the rise of one expected after a click
    // means a single refresh passed as 1.
    void RefreshTextFormat(int16_t which) override { refreshes += which; }
    int refreshes = 0;
};

class VrmlFilterPage : public ControlsFixture {
  protected:
    // A dialog of its own for each filter, so that each filter's buttons are
    // the only ones of their ids.
    std::unique_ptr<VrmlDialog> Open() {
        auto dialog = std::make_unique<VrmlDialog>();
        EXPECT_TRUE(dialog->GetHwnd());
        dialog->DoModal();
        Drain();
        return dialog;
    }
    // Gives null when the id is absent or belongs to another kind of control, so callers assert on
    // it before use.
    static kelRadioBtnControl* Button(VrmlDialog& dialog, int32_t id) {
        return dynamic_cast<kelRadioBtnControl*>(dialog.FindControl(id));
    }
};

TEST_F(VrmlFilterPage, EachInstanceKeepsItsVersionAndTheApplicationEntriesWrite2) {
    kelVRMLFilterC alone(nullptr, 0, nullptr, "*.WRL");
    EXPECT_EQ(alone.ExportFormat, 1) << "a fresh installation writes 1.0";
    EXPECT_EQ(alone.ShowOptions(0), 0) << "no owner, no page";
    EXPECT_EQ(alone.IsTextFormat(), 1);

    // I-DEAS has TRUE stored, yet must show and confirm 2.0: the entry's rule outranks the
    // setting. Fresh has nothing stored and falls back to 1.0, while *.WRL follows its stored
    // FALSE and keeps the 1.0 button enabled.
    struct Case {
        const char* instance;
        const char* stored;  // null: none
        bool shows1, enabled1;
        int16_t confirmed;  // ExportFormat after OK
    } cases[] = {
        {"*.WRL", "FALSE", false, true, 0},
        {"I-DEAS", "TRUE", false, false, 0},
        {"Think3", nullptr, false, false, 0},
        {"Fresh", nullptr, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instance) + (c.stored != nullptr ? c.stored : " none"));
        auto dialog = Open();
        const std::string file = dialog->GetIniFileName(nullptr, 0);
        // Stored before the filter is constructed, so the setting is in place whenever the filter
        // reads it.
        if (c.stored != nullptr)
            IniFile(file, true).WriteString(c.instance, "ExportFormat", c.stored);
        kelVRMLFilterC filter(dialog.get(), 0, nullptr, c.instance);
        const int before = dialog->refreshes;
        ASSERT_EQ(filter.ShowOptions(0), 1);
        EXPECT_GT(dialog->refreshes, before) << "the line-end choice follows";
        kelRadioBtnControl* one = Button(*dialog, VRML_ID_VERSION1);
        kelRadioBtnControl* two = Button(*dialog, VRML_ID_VERSION2);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(one->IsChecked(), c.shows1);
        EXPECT_EQ(two->IsChecked(), !c.shows1);
        EXPECT_EQ(IsWindowEnabled(one->GetHwnd()), c.enabled1);
        kelEventPushBtn push(KEL_BTN_PRESSED);
        filter.HandleEvent(FILTER_ID_OK, &push);
        EXPECT_EQ(filter.ExportFormat, c.confirmed);
        filter.SaveOptions();
        // The default is the opposite of the expected value, so a setting that was never saved
        // fails here: with 0 confirmed, a missing entry would read as true.
        EXPECT_EQ(IniFile(file, false).GetBool(c.instance, "ExportFormat", c.confirmed == 0),
                  c.confirmed == 1);
        EXPECT_EQ(filter.HideOptions(), 1);
        EXPECT_FALSE(one->IsVisible());
    }
    // The application entries' 2.0 stays in their own sections.
    auto dialog = Open();
    // Defaults are again the wrong answers, so all three values must really be in the file, each
    // in its own section.
    IniFile ini(dialog->GetIniFileName(nullptr, 0), false);
    EXPECT_FALSE(ini.GetBool("*.WRL", "ExportFormat", true));
    EXPECT_FALSE(ini.GetBool("I-DEAS", "ExportFormat", true));
    EXPECT_TRUE(ini.GetBool("Fresh", "ExportFormat", false));
}

TEST_F(VrmlFilterPage, AButtonClickTakesTheVersionAtOnce) {
    auto dialog = Open();
    kelVRMLFilterC filter(dialog.get(), 0, nullptr, "*.WRL");
    ASSERT_EQ(filter.ShowOptions(0), 1);
    kelRadioBtnControl* one = Button(*dialog, VRML_ID_VERSION1);
    kelRadioBtnControl* two = Button(*dialog, VRML_ID_VERSION2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // The event goes straight to the filter, past the buttons, so their checks are set by hand to
    // what a click would leave.
    one->SetCheck(false);
    two->SetCheck(true);
    const int before = dialog->refreshes;
    kelEventRadioBtn click(KEL_RADIO_CLICKED);
    filter.HandleEvent(VRML_ID_VERSION2, &click);
    EXPECT_EQ(filter.ExportFormat, 0);
    EXPECT_EQ(dialog->refreshes, before + 1);
    kelEventPushBtn push(KEL_BTN_PRESSED);
    // An id one past OK must change nothing.
    filter.HandleEvent(FILTER_ID_OK + 1, &push);
    EXPECT_EQ(filter.ExportFormat, 0) << "another button";
    EXPECT_EQ(filter.ShowOptions(1), 0) << "nothing to show for an import";
}

}  // namespace
}  // namespace torvex::test
