// The option pages of the STEP and SAT filters in a dialog and their stored
// options: the repair box of the STEP import and the version list of the SAT
// export, their defaults, values out of range and the keys written on OK.
#include <string>

#include "modeling/acis/session/session.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

constexpr const char* kStep = "*.STP, *.STEP";
constexpr const char* kSat = "*.SAT";

class SolidFilterPages : public ControlsFixture {
  protected:
    std::string File() { return dialog_->GetIniFileName(nullptr, 0); }
    void Store(const char* section, const char* key, int32_t value) {
        IniFile ini(File(), true);
        ini.WriteINT32(section, key, value);
    }
    std::string Stored(const char* section, const char* key) {
        IniFile ini(File(), false);
        return ini.GetText(section, key, "(none)");
    }
    template <class T>
    T* Control(int32_t id) {
        return dynamic_cast<T*>(dialog_->FindControl(id));
    }
    // A dialog of its own for each case: a filter's controls stay with the dialog.
    void FreshDialog() {
        dialog_ = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 600, 500));
        ASSERT_TRUE(dialog_->GetHwnd());
        dialog_->DoModal();
        Drain();
    }
    void Push(kelFileFilterC& filter) {
        kelEventPushBtn push(KEL_BTN_PRESSED);
        filter.HandleEvent(FILTER_ID_OK, &push);
    }
};

TEST_F(SolidFilterPages, TheStepRepairBoxLoadsItsDefaultAndStoresTheChoice) {
    struct Case {
        const char* what;
        int32_t stored;  // -1: no key
        int16_t loaded;
    } cases[] = {{"no key", -1, 1}, {"a stored 0", 0, 0}, {"a stored 5", 5, 1}};
    for (const Case& c : cases) {
        FreshDialog();
        if (c.stored >= 0)
            Store(kStep, "AutoRepair", c.stored);
        kelSTEPFilterC step(dialog_.get(), 0, nullptr, kStep);
        EXPECT_EQ(step.AutoRepair, 0) << "before loading";
        EXPECT_EQ(step.ShowOptions(0), 0) << "no export options";
        ASSERT_EQ(step.ShowOptions(1), 1) << c.what;
        EXPECT_EQ(step.AutoRepair, c.loaded) << c.what;
        auto* box = Control<kelCheckBtnControl>(STEP_ID_AUTO_REPAIR);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsChecked(), c.loaded == 1) << c.what;
        EXPECT_TRUE(box->IsVisible());
        step.HideOptions();
        EXPECT_FALSE(box->IsVisible());
    }
    FreshDialog();
    kelSTEPFilterC step(dialog_.get(), 0, nullptr, kStep);
    ASSERT_EQ(step.ShowOptions(1), 1);
    Control<kelCheckBtnControl>(STEP_ID_AUTO_REPAIR)->SetCheck(1);
    Push(step);
    step.SaveOptions();
    EXPECT_EQ(Stored(kStep, "AutoRepair"), "1");
}

TEST_F(SolidFilterPages, TheSatVersionListShowsTheStoredIndexAndStoresTheChoice) {
    int32_t defaultMajor = 0, defaultMinor = 0;
    GEI_GetKernelSaveVersion(&defaultMajor, &defaultMinor);
    struct Case {
        const char* what;
        int32_t stored;  // -1: no key
        int32_t selection;
        int32_t major, minor;
    } cases[] = {
        {"a fresh file", -1, 14, 16, 0},
        {"a stored 9", 9, 9, 7, 0},
        {"a stored 20", 20, -1, defaultMajor, defaultMinor},
    };
    for (const Case& c : cases) {
        FreshDialog();
        if (c.stored >= 0)
            Store(kSat, "FlavorExport", c.stored);
        kelSATFilterC sat(dialog_.get(), nullptr, kSat);
        EXPECT_EQ(sat.ShowOptions(1), 0) << "no import options";
        ASSERT_EQ(sat.ShowOptions(0), 1) << c.what;
        auto* list = Control<kelDropDownControl>(SAT_ID_VERSION);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), SAT_VERSION_COUNT);
        int32_t index = -1;
        if (c.selection >= 0) {
            ASSERT_TRUE(list->GetCurSel(&index, nullptr, 0)) << c.what;
            EXPECT_EQ(index, c.selection) << c.what;
        } else {
            EXPECT_FALSE(list->GetCurSel(&index, nullptr, 0)) << c.what;
        }
        Push(sat);  // OK without a selection keeps the stored index
        int32_t major = -1, minor = -1;
        sat_VersionOfIndex(sat.FlavorExport, &major, &minor);
        EXPECT_EQ(major, c.major) << c.what;
        EXPECT_EQ(minor, c.minor) << c.what;
        sat.HideOptions();
        EXPECT_FALSE(list->IsVisible());
    }
    FreshDialog();
    kelSATFilterC sat(dialog_.get(), nullptr, kSat);
    ASSERT_EQ(sat.ShowOptions(0), 1);
    Control<kelDropDownControl>(SAT_ID_VERSION)->SetCurSel(6);  // "4.0"
    Push(sat);
    sat.SaveOptions();
    EXPECT_EQ(Stored(kSat, "FlavorExport"), "6");
    EXPECT_EQ(Stored("*.SAT", "AutoRepair"), "(none)");
}

}  // namespace
}  // namespace torvex::test
