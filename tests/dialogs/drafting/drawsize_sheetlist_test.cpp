// The print layout's sheet list: the item of a sheet's size chosen among the
// current unit's sheets, item 0 otherwise.
#include <cstdio>
#include <string>

#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/dialogs/drafting/drawsize_sheetlist.h"
#include "modeling/printing/pagelayout/drawsize.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

class SheetListTest : public ControlsFixture {
  protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        const std::string path = dir_.file("DrawSize.ini");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "[_EnglishDrawingSizes]\nLetter=1\nTabloid=3\nLedger=4\n"
            "[_MetricDrawingSizes]\nA4=9\n"
            "[Letter]\nWidth=8.5\nHeight=11\n[Tabloid]\nWidth=11\nHeight=17\n"
            "[Ledger]\nWidth=17\nHeight=11\n[A4]\nWidth=210\nHeight=297\n",
            f);
        std::fclose(f);
        drawsize_SetIniPath(path);
    }
    void TearDown() override {
        drawsize_SetIniPath("");
        TXT_SetDisplayPrefsProvider({});
        ControlsFixture::TearDown();
    }
    static void Metric(bool on) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = on ? UNIT_MM : UNIT_INCH;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    }
};

TEST_F(SheetListTest, SelectsTheNamedSheetOrItemZero) {
    // The list as the dialog fills it: the free size first, then the sheets
    // (Ledger is in the file but not in this list).
    auto* list = Add<kelDropDownControl>(40, 0, kelRect(10, 10, 160, 120));
    for (const char* text : {"Custom", "Letter", "tabloid", "A4"})
        list->AddString(text);
    struct Case {
        const char* name;
        bool metric;
        double width, height;
        int32_t selected;
    };
    const Case cases[] = {
        {"a named sheet, text matched regardless of case", false, 11.0, 17.0, 2},
        {"within 0.001 inch", false, 8.5004, 11.0, 1},
        {"no sheet of that size", false, 9.0, 12.0, 0},
        {"a sheet the list does not hold", false, 17.0, 11.0, 0},
        {"a metric sheet in the metric unit", true, 210.0 / 25.4, 297.0 / 25.4, 3},
        {"an inch sheet is not looked up in the metric unit", true, 11.0, 17.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Metric(c.metric);
        list->SetCurSel(3 - c.selected);  // something else selected before
        DrawSize_SelectSheetInList(list, c.width, c.height);
        int32_t index = -1;
        ASSERT_TRUE(list->GetCurSel(&index, nullptr, 0));
        EXPECT_EQ(index, c.selected);
    }
    DrawSize_SelectSheetInList(nullptr, 11.0, 17.0);  // no list: nothing happens
}

}  // namespace
}  // namespace torvex::test
