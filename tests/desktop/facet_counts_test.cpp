// Faceting and object counts as a user meets them: a rounded block exported
// through File > Export as STL asks the Mesh Parameters question, whose
// Preview replaces the "???" of its polygon count, and OK writes the file
// with more than a plain block's twelve triangles; Information > Object
// Counts... shows the one solid in its solids row, drawn dark, while the
// empty rows are greyed. Edit > Object Resolution... over the selected
// rounded block, its code 5 radio clicked and OK, sets the block to code 5,
// as the document saved afterwards reads back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr int kStlTypeDowns = 7;  // "*.STL" in the export picker's list of types
constexpr size_t kInformationMenu = 8;
constexpr size_t kObjectCountsRow = 12;  // separators left out
// The Object Counts dialog's client layout: the count column of category
// row k spans 85..191 across and 29 + 16k .. 42 + 16k down; OK below.
constexpr int kCountLeft = 85, kCountWidth = 106, kRowTop = 29, kRowStep = 16, kRowHeight = 13;
constexpr int kCirclesRow = 0, kSolidsRow = 15;
constexpr int kOkX = 100, kOkY = 451;
// Edit > Select All and Object Resolution..., separators left out.
constexpr size_t kEditMenu = 1, kSelectAllRow = 6, kObjectResolutionRow = 10;
// The Object Resolution dialog's client layout: the radio of code 5 (the
// second of the column 4, 5, 3, 2, 1) and OK.
constexpr int kCode5X = 30, kCode5Y = 46, kResolutionOkX = 313, kResolutionOkY = 22;
constexpr int kRoundedSubType = 235;

int DarkPixels(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += qGray(picture.pixel(x, y)) < 90 ? 1 : 0;
    return n;
}

class DesktopFacetCounts : public DesktopTest {};

TEST_F(DesktopFacetCounts, PreviewShowsTheCountsOkWritesTheFileAndObjectCountsShowTheSolid) {
    const std::string block = Scratch() + "/rounded.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "roundedblock", block))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    const std::string stl = Scratch() + "/rounded.stl";
    QImage before, after;
    bool answered = false;
    ASSERT_TRUE(ExportThroughPicker(
        [&](const WindowInfo& picker) {
            ChooseTypeAndName(picker, kStlTypeDowns, stl, "facets-picker.png");
            answered = AnswerMeshParameters(&before, &after);
        },
        stl))
        << "no STL file written";
    EXPECT_TRUE(answered) << "no Mesh Parameters question, or OK did not close it";
    KeepPicture(before, "facets-count-before.png");
    KeepPicture(after, "facets-count-after.png");
    EXPECT_NE(before, after) << "Preview left the polygon count as it was";
    EXPECT_GT(DarkPixels(after), 0) << "no count shows after Preview";
    desktop_->Settle(2000);
    EXPECT_GT(AsciiStlFacets(stl), 12u) << "a rounded block has more triangles than a plain one";

    const std::set<xcb_window_t> ids = WindowIds();
    const WindowInfo menu = OpenMenu(kInformationMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Information menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kObjectCountsRow);
    ASSERT_TRUE(rows[kObjectCountsRow].enabled) << "Object Counts... is greyed";
    desktop_->Click(rows[kObjectCountsRow].rect.x + 40, rows[kObjectCountsRow].rect.CentreY());
    Park();
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "Object Counts... opened no dialog";
    desktop_->Settle(1500);
    EXPECT_EQ(dialog.name, "Object Counts");
    const Rect& r = dialog.rect;
    KeepPicture(desktop_->Capture(r), "object-counts.png");
    auto countOf = [&](int row) {
        return desktop_->Capture(
            Rect{r.x + kCountLeft, r.y + kRowTop + kRowStep * row, kCountWidth, kRowHeight});
    };
    EXPECT_GT(DarkPixels(countOf(kSolidsRow)), 0) << "the solids row shows no count";
    EXPECT_EQ(DarkPixels(countOf(kCirclesRow)), 0) << "the empty circles row is not greyed";
    desktop_->Click(r.x + kOkX, r.y + kOkY);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Object Counts", false, nullptr); }, 5000))
        << "OK did not close Object Counts";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopFacetCounts, ObjectResolutionFromTheEditMenuSetsTheSelectedSolidToCodeFive) {
    const std::string block = Scratch() + "/rounded.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "roundedblock", block))
        << "the suite's writer made no document";
    std::vector<SavedEntity> saved;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(block, Scratch() + "/before", &saved, &why)) << why;
    std::vector<SavedEntity> rounded = SolidsOf(saved, kRoundedSubType);
    ASSERT_EQ(rounded.size(), 1u) << Describe(saved);
    ASSERT_NE(rounded[0].resolution, 5) << "the block starts at code 5 already";
    ASSERT_NO_FATAL_FAILURE(StartProgram({block}));
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);

    ASSERT_TRUE(ChooseMenuRow(kEditMenu, kSelectAllRow)) << "no enabled Select All row";
    desktop_->Settle(1000);
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(ChooseMenuRow(kEditMenu, kObjectResolutionRow)) << "no enabled Object Resolution row";
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "Edit > Object Resolution... opened no dialog";
    desktop_->Settle(1000);
    EXPECT_EQ(dialog.name, "Object Resolution");
    const Rect& r = dialog.rect;
    KeepPicture(desktop_->Capture(r), "object-resolution.png");
    desktop_->Click(r.x + kCode5X, r.y + kCode5Y);
    desktop_->Settle(700);
    KeepPicture(desktop_->Capture(r), "object-resolution-code5.png");
    desktop_->Click(r.x + kResolutionOkX, r.y + kResolutionOkY);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "OK did not close Object Resolution";
    desktop_->Settle(1500);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    const std::string path = Scratch() + "/resolution.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/after", &saved, &why)) << why;
    rounded = SolidsOf(saved, kRoundedSubType);
    ASSERT_EQ(rounded.size(), 1u) << Describe(saved);
    EXPECT_EQ(rounded[0].resolution, 5) << "the saved block's resolution code";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
