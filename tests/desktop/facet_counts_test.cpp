// Faceting and object counts as a user meets them: a rounded block exported
// through File > Export as STL asks the Mesh Parameters question, whose
// Preview replaces the "???" of its polygon count, and OK writes the file
// with more than a plain block's twelve triangles; Information > Object
// Counts... shows the one solid in its solids row, drawn dark, while the
// empty rows are greyed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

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

}  // namespace
}  // namespace torvex::desktop
