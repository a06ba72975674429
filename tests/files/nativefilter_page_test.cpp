// The native filter's option page in a dialog: the export version list, the
// stored "FlavorExport" of each list's filter in its own section of the
// dialog settings file, and no page in the import direction.
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/nativefilter.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

using NativeFilterPage = ControlsFixture;

uint32_t Stored(const std::string& file, const char* section) {
    IniFile ini(file, false);
    return ini.GetUINT32(section, "FlavorExport", 77);
}

TEST_F(NativeFilterPage, EachListsFilterKeepsItsOwnExportVersion) {
    const std::string file = dialog_->GetIniFileName(nullptr, 0);
    {
        IniFile ini(file, true);
        ini.WriteUINT32("*.TX", "FlavorExport", 9);
        ini.WriteUINT32("Torvex", "FlavorExport", 3);
    }
    kelTorvexFilterC byPattern(dialog_.get(), 0, nullptr, "*.TX");
    // The import direction has no page and stores nothing.
    EXPECT_EQ(byPattern.ShowOptions(1), 0);
    EXPECT_EQ(byPattern.HideOptions(), 0);
    byPattern.SaveOptions();
    EXPECT_EQ(Stored(file, "*.TX"), 9u);

    ASSERT_EQ(byPattern.ShowOptions(0), 1);
    auto* list = dynamic_cast<kelDropDownControl*>(dialog_->FindControl(NATIVE_FILTER_LIST_ID));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), NATIVE_FILTER_VERSIONS);
    char text[64] = {};
    ASSERT_TRUE(list->GetItemText(3, text, sizeof text));
    EXPECT_STREQ(text, "v6");
    EXPECT_EQ(byPattern.ExportVersion(), 9);
    int32_t index = -1;
    EXPECT_FALSE(list->GetCurSel(&index, nullptr, 0))
        << "a stored version outside the table selects no entry";

    // OK takes the list's entry; without one the version stays.
    kelEventPushBtn push(KEL_BTN_PRESSED);
    byPattern.HandleEvent(FILTER_ID_OK, &push);
    EXPECT_EQ(byPattern.ExportVersion(), 9);
    list->SetCurSel(4);
    byPattern.HandleEvent(FILTER_ID_OK + 1, &push);
    EXPECT_EQ(byPattern.ExportVersion(), 9) << "another button's push";
    byPattern.HandleEvent(FILTER_ID_OK, &push);
    EXPECT_EQ(byPattern.ExportVersion(), 4);
    byPattern.SaveOptions();
    EXPECT_EQ(byPattern.HideOptions(), 1);

    kelTorvexFilterC byProgram(dialog_.get(), 0, nullptr, "Torvex");
    ASSERT_EQ(byProgram.ShowOptions(0), 1);
    EXPECT_EQ(byProgram.ExportVersion(), 3);
    EXPECT_EQ(Stored(file, "*.TX"), 4u);
    EXPECT_EQ(Stored(file, "Torvex"), 3u);
}

}  // namespace
}  // namespace torvex::test
