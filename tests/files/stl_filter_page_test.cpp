// The STL filter's options in a dialog: ASCII and inches until options are
// loaded, "ExportFormat" read as the settings file gives it, one section per
// instance, and the format buttons changing the text-format flag at once with
// the owner's line-end choice following.
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/iofilesdlg.h"
#include "modeling/files/stl/stl_filter.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/files/filter_dialog_fixture.h"

namespace torvex::test {
namespace {

// Every filter in these tests is given this dialog as its owner. It overrides a single callback so
// that a test can see a filter ask for a refresh of the line-end choice.
class IODialog : public kelIOFilesDlgC {
  public:
    IODialog()
        : kelIOFilesDlgC(101, "Export", kelRect(120, 120, 620, 520), DLG_NO_OWNER | DLG_VISIBLE, 0,
                         "StlTest") {}
    // Adds the argument, not one per call, so a call with 0 would go unseen. The exact step of 1
    // checked further down fits one call with 1.
    void RefreshTextFormat(int16_t which) override { refreshes += which; }
    int refreshes = 0;
};

class StlFilterPage : public FilterDialogTest<IODialog> {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        io_ = std::make_unique<IODialog>();
        Open();
    }
};

TEST_F(StlFilterPage, ExportFormatIsReadAsTheSettingsFileGivesIt) {
    kelSTLFilterC alone(nullptr, 0, nullptr, "*.STL");
    EXPECT_EQ(alone.ExportAscii(), 1);
    EXPECT_EQ(alone.IsTextFormat(), 1);
    EXPECT_EQ(alone.ImportUnitIndex(), 0);
    EXPECT_EQ(alone.ShowOptions(0), 0) << "no owner, no page";

    struct Case {
        const char* stored;  // null: absent
        // Only "FALSE", in whatever letter case, gives 0; an absent key and an unknown word such
        // as "maybe" both give 1.
        int16_t ascii;
    } cases[] = {{nullptr, 1}, {"FALSE", 0}, {"false", 0}, {"False", 0}, {"TRUE", 1}, {"maybe", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
        // The section name is built from the value, as in "Smaybe", so the absent case looks in
        // "Snone", where nothing was stored.
        const std::string section = std::string("S") + (c.stored != nullptr ? c.stored : "none");
        if (c.stored != nullptr)
            Store(section.c_str(), "ExportFormat", c.stored);
        kelSTLFilterC filter(io_.get(), 0, nullptr, section.c_str());
        // The dialog outlives each filter and its counter keeps growing, so every case compares
        // with its own starting value.
        const int before = io_->refreshes;
        ASSERT_EQ(filter.ShowOptions(0), 1);
        EXPECT_EQ(filter.ExportAscii(), c.ascii);
        EXPECT_EQ(filter.IsTextFormat(), c.ascii);
        EXPECT_GT(io_->refreshes, before) << "the line-end choice follows";
        EXPECT_EQ(Control<kelRadioBtnControl>(STL_ID_ASCII)->IsChecked(), c.ascii == 1);
        EXPECT_EQ(Control<kelRadioBtnControl>(STL_ID_BINARY)->IsChecked(), c.ascii == 0);
        EXPECT_EQ(filter.HideOptions(), 1);
        EXPECT_EQ(VisibleControls(), 0) << "every option control is hidden, the frame's title too";
    }
}

TEST_F(StlFilterPage, TheFormatButtonsChangeTheTextFormatAtOnceAndOkRereadsThem) {
    kelSTLFilterC filter(io_.get(), 0, nullptr, "*.STL");
    ASSERT_EQ(filter.ShowOptions(0), 1);
    auto* binary = Control<kelRadioBtnControl>(STL_ID_BINARY);
    auto* ascii = Control<kelRadioBtnControl>(STL_ID_ASCII);
    ASSERT_NE(binary, nullptr);
    ASSERT_NE(ascii, nullptr);
    const int before = io_->refreshes;
    // The event goes straight to the filter, so the test sets both buttons itself first, leaving
    // them as a real click would.
    ascii->SetCheck(false);
    binary->SetCheck(true);
    kelEventRadioBtn click(KEL_RADIO_CLICKED);
    filter.HandleEvent(STL_ID_BINARY, &click);
    EXPECT_EQ(filter.IsTextFormat(), 0);
    EXPECT_EQ(io_->refreshes, before + 1);
    filter.SaveOptions();
    // The default passed here is true, so a key that was never written would fail the check.
    EXPECT_FALSE(IniFile(file_, false).GetBool("*.STL", "ExportFormat", true));

    binary->SetCheck(false);
    ascii->SetCheck(true);
    // The buttons are swapped back without a click event. The flag therefore stays 0 until the OK
    // button's handler reads them again.
    kelEventPushBtn push(KEL_BTN_PRESSED);
    filter.HandleEvent(FILTER_ID_OK + 1, &push);
    EXPECT_EQ(filter.IsTextFormat(), 0) << "another button";
    filter.HandleEvent(FILTER_ID_OK, &push);
    EXPECT_EQ(filter.IsTextFormat(), 1);
    EXPECT_EQ(filter.ExportAscii(), 1);
}

TEST_F(StlFilterPage, EachInstanceKeepsItsUnitInItsOwnSection) {
    Store("*.STL", "Units", "2");
    Store("3dMAX", "Units", "4");
    const char* names[] = {"*.STL", "3dMAX", "CATIA v5"};
    // The third section has nothing stored and falls back to index 0.
    const int16_t stored[] = {2, 4, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        kelSTLFilterC filter(io_.get(), 0, nullptr, names[i]);
        ASSERT_EQ(filter.ShowOptions(1), 1);
        EXPECT_EQ(filter.ImportUnitIndex(), stored[i]);
        auto* list = Control<kelDropDownControl>(STL_ID_UNITS);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 5);
        // Selects 3, 2 and 1 in turn, each different from the stored 2, 4 and 0, so an unchanged
        // value cannot pass.
        list->SetCurSel(3 - i);
        kelEventPushBtn push(KEL_BTN_PRESSED);
        filter.HandleEvent(FILTER_ID_OK, &push);
        EXPECT_EQ(filter.ImportUnitIndex(), 3 - i);
        filter.SaveOptions();
        filter.HideOptions();
    }
    // Read only after all three saves, so a filter writing to another's section would show. The
    // default 9 lies outside the five list entries and exposes a missing key.
    IniFile ini(file_, false);
    EXPECT_EQ(ini.GetUShort("*.STL", "Units", 9), 3);
    EXPECT_EQ(ini.GetUShort("3dMAX", "Units", 9), 2);
    EXPECT_EQ(ini.GetUShort("CATIA v5", "Units", 9), 1);
}

}  // namespace
}  // namespace torvex::test
