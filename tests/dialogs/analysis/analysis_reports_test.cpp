// The interference report (its message for no lines, its answers, the saved
// file and the page capacity) and the IGES transfer results dialog (its rows,
// shares and the write title), under the program's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/dialogs/analysis/iges_results.h"
#include "modeling/dialogs/analysis/interference.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/ui/controls/checkbox.h"
#include "tests/dialogs/analysis/massprop_fixture.h"

namespace torvex::test {
namespace {

// Sends events straight to the dialogs and compares what the code answers, shows or writes with
// texts looked up by number or spelled out in the test. The fixture's installed language file is
// shared state: DropText rewrites it in mid-test, so a report written later sees a text missing.
// The IGES dialog is steered by a results struct and by the global IGES_LastWasImport. The page
// arithmetic needs no texts and runs without the fixture.
class AnalysisReports : public DocDialogFixture {
  protected:
    // The installation folder the fixture's texts were written to.
    std::string Share() const {
        const std::string m = Installed();
        // Cuts at the last "/Environ": "/a/share/Environ/f" gives "/a/share". A path without it
        // comes back whole, since substr takes npos as its length.
        return m.substr(0, m.rfind("/Environ"));
    }
    // The master texts again, with one of them missing.
    void DropText(uint32_t id) {
        // The loaded texts are let go before the file changes, so that the IString_Init below
        // reads the rewritten one.
        IString_Term();
        std::vector<std::string> texts = MasterTexts(TORVEX_SOURCE_DIR "/data");
        // Text numbers start at 1 and the vector at 0, so 2992 empties texts[2991]. The entry is
        // emptied, not erased, which keeps the numbers of the texts after it.
        texts[id - 1].clear();
        WriteEnglishTexts(Share(), NumberedLanguageFile(texts));
        ASSERT_EQ(IString_Init(), 1);
    }
    static std::string Read(const std::string& path) { return ReadFileBytes(path); }
};

const std::string kLine = "Block 1       Block 2      Interf 1      0.5000    (  1.0000,   0.0000,   0.0000)";

TEST_F(AnalysisReports, NoLinesGiveTheMessageAndNothingToKeep) {
    const std::vector<std::string> none;
    // A null pointer and an empty list must behave alike. The cast gives both elements one type,
    // without which the braced list could not be deduced.
    for (const std::vector<std::string>* lines :
         {static_cast<const std::vector<std::string>*>(nullptr), &none}) {
        boxes().clear();
        EXPECT_EQ(interference_Report(lines), 0);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], IString_Text(2982));
    }
}

TEST_F(AnalysisReports, OkAnswersTheCheckBoxAndClosingAnswersNothing) {
    struct Case {
        bool checked;
        bool close;
        int16_t result;
    };
    // The third case is the telling one: the box is ticked, yet closing still answers 0.
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}}) {
        kelInterferenceDlgDlgC d(0, DLG_MODAL);
        dynamic_cast<kelCheckBtnControl*>(d.FindControl(INTERFERENCE_KEEP))->SetCheck(c.checked ? 1 : 0);
        if (c.close) {
            // The close request goes to the dialog's own id, while a press of OK goes to the
            // button's id.
            kelEventDlg close(KEL_DLG_CLOSE_REQUEST);
            kelDialog::SendEvent(&d, d.GetId(), &close);
        } else {
            kelEventPushBtn pushed(KEL_BTN_PRESSED);
            kelDialog::SendEvent(&d, KEL_ID_OK, &pushed);
        }
        EXPECT_EQ(d.GetResult(), c.result) << c.checked << c.close;
    }
}

TEST_F(AnalysisReports, TheSavedReportHasItsFiveLinesAndDropsAMissingTitle) {
    TempDir dir;
    const std::string path = dir.file("interference.log");
    ASSERT_TRUE(interference_WriteReport(path, {kLine}));
    const std::string heading =
        "Solid 1       Solid 2      Interference Solid  Volume     Centroid                    ";
    const std::string rule(110, '-');
    EXPECT_EQ(Read(path), "Interference Check Report\n \n" + heading + "\n" + rule + "\n" + kLine + "\n");
    DropText(2992);
    // The same path is written again, and the exact comparison shows that the second report
    // replaces the first. The empty title takes its whole line with it, while the line holding one
    // space stays.
    ASSERT_TRUE(interference_WriteReport(path, {kLine}));
    EXPECT_EQ(Read(path), " \n" + heading + "\n" + rule + "\n" + kLine + "\n");
    EXPECT_FALSE(interference_WriteReport(dir.file("missing/folder/x.log"), {kLine}));
}

TEST(InterferencePages, CapacityLeavesRoomForTheHeaderAndCountsThePages) {
    struct Case {
        int32_t height, h, perPage, lines, pages;
    };
    // With 120 lines at 95 a page, 25 spill onto a second page; 95 fill one exactly, and 0 lines
    // still count as one page. A page of 10 with lines of 20 has no room, and a line height of 0
    // cannot divide, yet both give one line a page.
    const Case cases[] = {
        {1000, 10, 95, 120, 2},                     // (1000 - 50) / 10
        {1000, 10, 95, 95, 1},  {60, 10, 1, 3, 3},  // only the header fits: one line a page still
        {10, 20, 1, 0, 1},      {100, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(interference_LinesPerPage(c.height, c.h), c.perPage) << c.height << " " << c.h;
        EXPECT_EQ(interference_PageCount(c.lines, c.perPage), c.pages) << c.lines;
    }
}

TEST_F(AnalysisReports, IgesRowsShowTheirCountsAndTruncatedShares) {
    // Shares are cut, not rounded: 2 of 3 is 66.67 and shows 66%. They are not capped either, so 5
    // of 2 shows 250%. Nothing read gives 0% without a division by zero and greys the row, while 7
    // read and 0 converted shows 0% but stays enabled.
    IgesResults results;
    results.rows[0] = {3, 2};
    results.rows[1] = {3, 3};
    results.rows[2] = {0, 0};
    results.rows[3] = {2, 5};
    results.rows[4] = {7, 0};
    struct Row {
        const char* read;
        const char* converted;
        const char* share;
        bool enabled;
    };
    const Row rows[5] = {{"3", "2", "66%", true},
                         {"3", "3", "100%", true},
                         {"0", "0", "0%", false},
                         {"2", "5", "250%", true},
                         {"7", "0", "0%", true}};
    for (int16_t mode : {int16_t{1}, int16_t{0}}) {
        // Set before the dialog is built, because its title and note depend on it.
        IGES_LastWasImport = mode;
        kelIGESResultsDlgC d(0, DLG_MODAL, &results);
        kelEventDlg start(KEL_DLG_INIT);
        kelDialog::SendEvent(&d, d.GetId(), &start);
        for (int k = 0; k < 5; ++k) {
            // A row owns four consecutive ids, so row 2 starts at the first id plus 8. Offsets 1
            // to 3 hold the read count, the converted count and the share; all four controls are
            // enabled or disabled together.
            const int32_t id = IGES_RESULTS_FIRST_ROW + 4 * k;
            char text[32] = {};
            d.GetItemText(id + 1, text, sizeof text);
            EXPECT_STREQ(text, rows[k].read) << k;
            d.GetItemText(id + 2, text, sizeof text);
            EXPECT_STREQ(text, rows[k].converted) << k;
            d.GetItemText(id + 3, text, sizeof text);
            EXPECT_STREQ(text, rows[k].share) << k;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(IsWindowEnabled(d.FindControl(id + i)->GetHwnd()) != 0, rows[k].enabled) << k;
        }
        char title[64] = {};
        d.GetText(title, sizeof title);
        char note[128] = {};
        d.GetItemText(IGES_RESULTS_NOTE, note, sizeof note);
        EXPECT_EQ(std::string(title), IString_Text(mode == 1 ? 2712 : 2980));
        EXPECT_EQ(std::string(note), IString_Text(mode == 1 ? 2722 : 2979));
    }
    IGES_LastWasImport = 0;
}

}  // namespace
}  // namespace torvex::test
