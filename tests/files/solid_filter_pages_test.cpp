// The option pages of the solid exchange filters in a dialog and their stored
// options: the repair box of the STEP import, the version lists of the SAT,
// solids-program and Parasolid exports, the Parasolid format buttons and the
// older family format's import boxes; their defaults, values out of range and
// the keys written on OK.
#include <string>

#include "modeling/acis/session/session.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/parafilter.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/filters/trkfilter.h"
#include "modeling/files/filters/tsfilter.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/files/filter_page_fixture.h"

namespace torvex::test {
namespace {

constexpr const char* kStep = "*.STP, *.STEP";
constexpr const char* kSat = "*.SAT";

class SolidFilterPages : public FilterPageTest {
  protected:
    // A dialog of its own for each case: a filter's controls stay with the dialog.
    void FreshDialog() {
        dialog_ = std::make_unique<LogDialog>(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 600, 500));
        ASSERT_TRUE(dialog_->GetHwnd());
        dialog_->DoModal();
        Drain();
    }
    // The list's selected entry; -1 when none is selected.
    int32_t Selection(int32_t id) {
        int32_t index = -1;
        auto* list = Control<kelDropDownControl>(id);
        return list != nullptr && list->GetCurSel(&index, nullptr, 0) ? index : -1;
    }
    bool Enabled(int32_t id) { return IsWindowEnabled(dialog_->FindControl(id)->GetHwnd()); }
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

TEST_F(SolidFilterPages, TheSolidsReleaseListKeepsItsOwnSectionAndIgnoresUnknownReleases) {
    struct Case {
        const char* section;
        int32_t stored;  // -1: no key
        int32_t selection;
    } cases[] = {{"*.TS", -1, 0}, {"Trisk Solids", 3, 3}, {"*.TS", 7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.stored));
        FreshDialog();
        if (c.stored >= 0)
            Store(c.section, "FlavorExport", c.stored);
        kelTSFilterC ts(dialog_.get(), 0, nullptr, c.section);
        EXPECT_EQ(ts.ShowOptions(1), 0) << "no import options";
        ts.HideOptions();
        ASSERT_EQ(ts.ShowOptions(0), 1);
        ASSERT_EQ(Control<kelDropDownControl>(TS_ID_FLAVOR)->GetCount(), TS_FLAVOR_COUNT);
        EXPECT_EQ(Selection(TS_ID_FLAVOR), c.selection);
        Push(ts);  // OK without a selection keeps the stored release
        EXPECT_EQ(ts.FlavorExport, c.stored >= 0 ? c.stored : 0);
    }
    FreshDialog();
    kelTSFilterC ts(dialog_.get(), 0, nullptr, "Trisk Solids");
    ASSERT_EQ(ts.ShowOptions(0), 1);
    Control<kelDropDownControl>(TS_ID_FLAVOR)->SetCurSel(4);  // "TS 98"
    Push(ts);
    ts.SaveOptions();
    EXPECT_EQ(Stored("Trisk Solids", "FlavorExport"), "4");
    EXPECT_EQ(Stored("*.TS", "FlavorExport"), "7") << "the other row keeps its own section";
    EXPECT_STREQ(ts_FlavorText(4), "TS 98");
}

TEST_F(SolidFilterPages, TheHalvardImportBoxesFollowCreateLayersAndFeatureRecognitionStaysOff) {
    FreshDialog();
    Store("Halvard", "AutoFeatRec", 1);
    Store("Halvard", "CreateLayers", 0);
    kelTRKFilterC trk(dialog_.get(), 0, nullptr, "Halvard");
    EXPECT_EQ(trk.ShowOptions(0), 0) << "no export options";
    ASSERT_EQ(trk.ShowOptions(1), 1);
    EXPECT_EQ(trk.AutoFeatRec, 1) << "as stored";
    auto* create = Control<kelCheckBtnControl>(TRK_ID_CREATE_LAYERS);
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->IsChecked());
    EXPECT_FALSE(Enabled(TRK_ID_KEEP_EMPTY_LAYERS));
    EXPECT_FALSE(Enabled(TRK_ID_DISPLAY_ALL_LAYERS));
    EXPECT_TRUE(Control<kelCheckBtnControl>(TRK_ID_AUTO_HEAL)->IsChecked());
    EXPECT_FALSE(Control<kelCheckBtnControl>(TRK_ID_FEATURE_RECOGNITION)->IsVisible());
    for (int16_t on : {1, 0, 1}) {
        create->SetCheck(on);
        kelEventCheckBtn click(KEL_CHECK_CLICKED);
        trk.HandleEvent(TRK_ID_CREATE_LAYERS, &click);
        EXPECT_EQ(Enabled(TRK_ID_KEEP_EMPTY_LAYERS), on != 0);
        EXPECT_EQ(Enabled(TRK_ID_DISPLAY_ALL_LAYERS), on != 0);
    }
    Control<kelCheckBtnControl>(TRK_ID_KEEP_EMPTY_LAYERS)->SetCheck(1);
    Push(trk);
    EXPECT_EQ(trk.AutoFeatRec, 0) << "confirming the page turns recognition off";
    trk.SaveOptions();
    struct Key {
        const char* key;
        const char* value;
    } keys[] = {{"CreateLayers", "1"},
                {"KeepEmptyLayers", "1"},
                {"DisplayAllLayers", "1"},
                {"AutoHeal", "1"},
                {"AutoFeatRec", "0"}};
    for (const Key& k : keys)
        EXPECT_EQ(Stored("Halvard", k.key), k.value) << k.key;
    EXPECT_EQ(Stored("*.TRK, *.TK6", "CreateLayers"), "(none)");
    // The other row's own section: the defaults.
    FreshDialog();
    kelTRKFilterC byPattern(dialog_.get(), 0, nullptr, "*.TRK, *.TK6");
    ASSERT_EQ(byPattern.ShowOptions(1), 1);
    EXPECT_EQ(byPattern.KeepEmptyLayers, 0);
    EXPECT_EQ(byPattern.AutoFeatRec, 1);
}

TEST_F(SolidFilterPages, TheParasolidPageChoosesTheVersionAndTheFormatAndItsType) {
    kelPARAFilterC fresh(nullptr, 0, nullptr, "*.X_T, *.X_B");
    EXPECT_EQ(fresh.FlavorExport, PARA_INITIAL_VERSION_INDEX);
    EXPECT_EQ(fresh.GetType(), PARA_FILTER_TYPE_TEXT);
    struct Case {
        const char* what;
        int32_t stored;  // -1: no key
        int32_t selection;
        int32_t choose;  // the button clicked before OK
        int16_t type;
    } cases[] = {
        {"no key, binary chosen", -1, PARA_STORED_VERSION_DEFAULT, PARA_ID_BINARY, PARA_FILTER_TYPE_BINARY},
        {"a stored 12, text chosen", 12, -1, PARA_ID_TEXT, PARA_FILTER_TYPE_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDialog();
        if (c.stored >= 0)
            Store("*.X_T, *.X_B", "FlavorExport", c.stored);
        kelPARAFilterC para(dialog_.get(), 0, nullptr, "*.X_T, *.X_B");
        EXPECT_EQ(para.ShowOptions(1), 0) << "no import options";
        ASSERT_EQ(para.ShowOptions(0), 1);
        EXPECT_EQ(Control<kelDropDownControl>(PARA_ID_VERSION)->GetCount(), PARA_VERSION_COUNT);
        EXPECT_EQ(Selection(PARA_ID_VERSION), c.selection);
        // Text when nothing is stored; then as the case before stored it.
        EXPECT_EQ(Control<kelRadioBtnControl>(PARA_ID_TEXT)->IsChecked(), c.stored < 0);
        EXPECT_EQ(Control<kelRadioBtnControl>(PARA_ID_BINARY)->IsChecked(), c.stored >= 0);
        Control<kelRadioBtnControl>(PARA_ID_TEXT)->SetCheck(c.choose == PARA_ID_TEXT);
        Control<kelRadioBtnControl>(PARA_ID_BINARY)->SetCheck(c.choose == PARA_ID_BINARY);
        kelEventRadioBtn click(KEL_RADIO_CLICKED);
        para.HandleEvent(c.choose, &click);
        Push(para);
        EXPECT_EQ(para.GetType(), c.type);
        para.SaveOptions();
        EXPECT_EQ(Stored("*.X_T, *.X_B", "ExportFormat"), c.type == PARA_FILTER_TYPE_TEXT ? "TRUE" : "FALSE");
        EXPECT_EQ(para_VersionText(para.FlavorExport),
                  c.stored >= 0 ? nullptr : para_VersionText(PARA_STORED_VERSION_DEFAULT));
        para.HideOptions();
        EXPECT_FALSE(Control<kelDropDownControl>(PARA_ID_VERSION)->IsVisible());
    }
}

}  // namespace
}  // namespace torvex::test
