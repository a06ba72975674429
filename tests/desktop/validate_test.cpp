// Checking models on the desktop, as a user meets them. A block and an open
// shell selected with Edit > Select All: Information > Validation Log... by
// real clicks opens the log with a group of lines per solid; Repair on the
// block heals nothing and asks nothing, Next and Repair on the open shell
// answer with its box. Two overlapping blocks: Information > Interference
// Check by real clicks opens the report with one line, and its Save button
// writes the report file. File > Import of an IGES file of ten loose faces
// tells that they healed into no closed body and ends with the IGES results
// dialog showing ten faces read and converted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"
#include "tests/desktop/screen_reading.h"
#include "tests/platform/kernel/io/outside_readers.h"

namespace torvex::desktop {
namespace {

// Rows of the menus, separators left out.
constexpr size_t kEditMenu = 1;
constexpr size_t kSelectAllRow = 6;
constexpr size_t kInformationMenu = 8;
constexpr size_t kInterferenceRow = 8;
constexpr size_t kValidationLogRow = 13;

// The interference report's client layout: its list, Save and OK.
constexpr Rect kReportList{6, 20, 469, 128};
constexpr int kReportButtonX = 522, kReportSaveY = 83, kReportOkY = 28;

// The IGES results dialog's client layout: the faces row (the third) and the
// cells of its read count, converted count and share.
constexpr int kFacesRowTop = 76, kRowHeight = 13;
constexpr Rect kReadCell{157, kFacesRowTop, 32, kRowHeight};
constexpr Rect kConvertedCell{219, kFacesRowTop, 33, kRowHeight};
constexpr Rect kShareCell{291, kFacesRowTop, 31, kRowHeight};

class ValidateDesktop : public DesktopTest {
  protected:
    void OpenSelected(const std::string& scene) {
        const std::string path = Scratch() + "/" + scene + ".tx";
        ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, scene, path))
            << "the suite's writer made no document";
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(OpenByCtrlO(path, WindowIds())) << "Ctrl+O showed no box";
        desktop_->Key("ctrl+f");
        desktop_->Settle(2000);
        ASSERT_TRUE(ChooseRow(kEditMenu, {}, kSelectAllRow)) << "no enabled Select All row";
        desktop_->Settle(1000);
    }
    // The window that the Information menu's row opens (any new dialog,
    // whatever its title, so that a wrong box is named in the failure).
    bool OpenReport(size_t row, WindowInfo* window) {
        const std::set<xcb_window_t> before = WindowIds();
        if (!ChooseRow(kInformationMenu, {}, row))
            return false;
        const bool shown = WaitForDialog(before, window);
        desktop_->Settle(2000);
        return shown;
    }
    // A new window that is not in the set, within the time.
    bool NewBox(const std::set<xcb_window_t>& before, WindowInfo* box, int ms) {
        return WaitForDialog(before, box, ms);
    }
    void CloseByBox(const WindowInfo& window) {
        desktop_->Click(window.rect.x + window.rect.w - 10, window.rect.y - 10);
        desktop_->Settle(1500);
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(window.name, false, nullptr); }, 5000))
            << "the window \"" << window.name << "\" stays";
    }
};

// The log's buttons, laid out along its bottom edge: Save, Repair, Next, Done.
struct LogButtons {
    explicit LogButtons(const Rect& log) {
        const int d = (log.w - 50) / 4;
        y = log.y + log.h - 16;
        for (int i = 0; i < 4; ++i)
            x[i] = log.x + 10 + i * (d + 9) + d / 2;
    }
    int x[4] = {0, 0, 0, 0};
    int y = 0;
};
constexpr int kRepairButton = 1, kNextButton = 2;

TEST_F(ValidateDesktop, TheLogListsBothSolidsAndRepairTouchesOnlyTheFailingOne) {
    ASSERT_NO_FATAL_FAILURE(OpenSelected("blockshell"));
    WindowInfo log;
    ASSERT_TRUE(OpenReport(kValidationLogRow, &log)) << "Validation Log... opened no window";
    ASSERT_EQ(log.name, "Check Object") << "Validation Log... opened another window";
    const QImage shown = desktop_->Capture(log.rect);
    KeepPicture(shown, "validate-log.png");
    // The clean block: separators, its name and seven topology counts; the
    // open shell: separators, its name with the fault mark and its findings.
    const Rect list{8, 8, shown.width() - 24, shown.height() - 50};
    EXPECT_GE(TextBands(shown, list), 12) << "the log shows too few lines for two groups";

    const LogButtons buttons(log.rect);
    // The block's name line is selected at first: Repair on a block that
    // passes heals nothing and asks nothing.
    std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(buttons.x[kRepairButton], buttons.y);
    desktop_->Settle(1500);
    WindowInfo box;
    EXPECT_FALSE(NewBox(before, &box, 3000)) << "Repair on the clean block showed \"" << box.name << "\"";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck << " after Repair on the block";

    // Next steps on to the open shell; Repair there answers with its box.
    desktop_->Click(buttons.x[kNextButton], buttons.y);
    desktop_->Settle(1000);
    before = WindowIds();
    desktop_->Click(buttons.x[kRepairButton], buttons.y);
    ASSERT_TRUE(NewBox(before, &box, 15000)) << "Repair on the open shell showed no box";
    KeepPicture(desktop_->Capture(box.rect), "validate-repair-box.png");
    EXPECT_EQ(box.name, "Repair");
    desktop_->Key("Return");
    desktop_->Settle(2000);
    EXPECT_TRUE(desktop_->FindWindow(log.name, false, nullptr)) << "the log closed with the box";
    CloseByBox(log);

    // The saved document: the block as it was, the open shell still a body.
    const std::string saved = Scratch() + "/checked.tx";
    ASSERT_TRUE(SaveAs(saved)) << "File > Save As saved nothing";
    std::vector<SavedEntity> entities;
    std::string error;
    ASSERT_TRUE(ReadSavedDocument(saved, Scratch() + "/reader", &entities, &error)) << error;
    std::vector<SavedEntity> solids;
    for (const SavedEntity& e : entities)
        if (e.type == kSavedSolid)
            solids.push_back(e);
    ASSERT_EQ(solids.size(), 2u) << Describe(entities);
    EXPECT_NEAR(solids[0].volume, 400.0, 1e-6) << Describe(solids[0]);
    EXPECT_EQ(solids[0].faces, 6);
    EXPECT_TRUE(solids[1].HasBody()) << Describe(solids[1]);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(ValidateDesktop, TwoOverlappingBlocksGiveAReportLineThatSaveWrites) {
    ASSERT_NO_FATAL_FAILURE(OpenSelected("twoblocks"));
    WindowInfo report;
    ASSERT_TRUE(OpenReport(kInterferenceRow, &report)) << "Interference Check opened no window";
    const QImage shown = desktop_->Capture(report.rect);
    KeepPicture(shown, "interference-report.png");
    ASSERT_EQ(report.name, "Interference Check Results") << "the check found no interference";
    EXPECT_EQ(TextBands(shown, kReportList), 1) << "the report does not show one line";

    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(report.rect.x + kReportButtonX, report.rect.y + kReportSaveY);
    WindowInfo picker;
    ASSERT_TRUE(WaitForDialog(before, &picker)) << "Save showed no picker";
    desktop_->Settle(2000);
    const std::string path = Scratch() + "/interference.log";
    desktop_->Type(path);
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(path); }, 10000)) << "Save wrote no file";
    desktop_->Settle(1500);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Title, a line of one space, the heading, the rule and the one pair.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Interference Check Report");
    EXPECT_EQ(lines[3], std::string(110, '-'));
    EXPECT_NE(lines[4].find("(  3.7500,   0.0000,   0.0000)"), std::string::npos) << lines[4];

    desktop_->Click(report.rect.x + kReportButtonX, report.rect.y + kReportOkY);
    desktop_->Settle(1500);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(report.name, false, nullptr); }, 5000))
        << "OK left the report open";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(ValidateDesktop, AnIgesImportShowsItsFaceCountInTheResultsDialog) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::string model = Scratch() + "/squares.igs";
    ASSERT_TRUE(outside::WriteIgesSquares(model, 10));
    QImage empty, imported;
    std::vector<std::string> boxes;
    std::vector<QImage> pictures;
    ASSERT_TRUE(ImportIntoNewDrawing(model, "iges-results", &empty, &imported, &boxes, &pictures))
        << "File > Import showed no picker";
    // Loose faces heal into no closed body: the note says so, then the counts.
    ASSERT_EQ(boxes, (std::vector<std::string>{"IGES", "IGES Import Results"}));
    ASSERT_EQ(pictures.size(), 2u);
    const QImage& dialog = pictures[1];
    KeepPicture(dialog, "iges-results.png");
    // Ten faces read and ten converted: a "1" (one stroke, no hole) and a "0"
    // (two strokes round a hole) in each count cell, read as the same glyphs
    // of the row's share, "100%", are read.
    const GlyphShape one{1, 0}, zero{2, 1};
    const std::vector<GlyphShape> share = Glyphs(dialog, kShareCell);
    ASSERT_EQ(share.size(), 4u) << "the faces row's share is not \"100%\"";
    EXPECT_EQ(std::vector<GlyphShape>(share.begin(), share.begin() + 3),
              (std::vector<GlyphShape>{one, zero, zero}))
        << "the faces row's share does not read 100";
    for (const Rect& cell : {kReadCell, kConvertedCell})
        EXPECT_EQ(Glyphs(dialog, cell), (std::vector<GlyphShape>{one, zero})) << "a faces count is not 10";
    EXPECT_GT(DrawingInkPixels(imported), DrawingInkPixels(empty) + 100) << "the faces do not show";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
