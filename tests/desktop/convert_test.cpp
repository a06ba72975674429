// File > Batch Convert as a user reaches it: a real click on the File menu's
// row opens the "Convert" window with its two tab sets and lists drawn; the
// output's by-program tab shows its own list, a click on its STL row shows
// the STL options, and a click on Cancel closes the window. OK converts: the
// file typed into the open picker is written as STL under the name typed
// into the save picker, its drawing window closed and the count said.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The File menu's rows without separators: New, Open, Close, Save, Save As,
// Revert, Import, Export, then Batch Convert.
constexpr size_t kFileMenu = 0, kConvertRow = 8;
// The window's size and its Cancel button's centre in dialog units.
constexpr double kUnitsWide = 419, kUnitsHigh = 505;
constexpr double kCancelX = 361.5, kCancelY = 52.5;
constexpr double kOkX = 361.5, kOkY = 22.5;
// As fractions of the window's size: the output tab set's second tab, and
// "3dMAX", the third row of the output list by program, which is STL.
constexpr double kOutputByProgramX = 0.18, kOutputByProgramY = 0.518;
constexpr double kStlRowX = 0.06, kStlRowY = 0.61;

int InkRows(const QImage& shown) {
    int rows = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
        rows += ink > 6 ? 1 : 0;
    }
    return rows;
}

class DesktopConvert : public DesktopTest {
  protected:
    // File > Batch Convert clicked on the menu bar: the "Convert" window drawn.
    void OpenConvert(WindowInfo* dialog) {
        const std::set<xcb_window_t> before = WindowIds();
        const WindowInfo menu = OpenMenu(kFileMenu);
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kConvertRow);
        EXPECT_TRUE(rows[kConvertRow].enabled) << "File > Batch Convert is greyed";
        desktop_->Click(rows[kConvertRow].rect.x + 40, rows[kConvertRow].rect.CentreY());
        ASSERT_TRUE(WaitForDialog(before, dialog)) << "File > Batch Convert opened no window";
        desktop_->Settle(1500);
        EXPECT_EQ(dialog->name, "Convert");
    }
    // A click at a place in the window given as fractions of its size; the
    // window's picture once the program has answered.
    QImage ClickAt(const WindowInfo& dialog, double fx, double fy) {
        const Rect& r = dialog.rect;
        desktop_->Click(r.x + static_cast<int>(fx * r.w), r.y + static_cast<int>(fy * r.h));
        desktop_->Settle(1200);
        return desktop_->Capture(dialog.rect);
    }
    // A click on a button given by its centre in dialog units.
    void ClickButton(const WindowInfo& dialog, double x, double y) {
        const Rect& r = dialog.rect;
        desktop_->Click(r.x + static_cast<int>(x * r.w / kUnitsWide),
                        r.y + static_cast<int>(y * r.h / kUnitsHigh));
    }
};

TEST_F(DesktopConvert, BatchConvertOpensTheConvertWindowAndCancelClosesIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(OpenConvert(&dialog));
    const QImage shown = desktop_->Capture(dialog.rect);
    KeepPicture(shown, "convert-window.png");
    EXPECT_GT(InkRows(shown), 40) << "the window shows no lists, frames or buttons";

    // Places in the window as fractions of its size: the output list and the
    // output option area.
    const Rect& r = dialog.rect;
    auto part = [&](const QImage& image, double x0, double y0, double x1, double y1) {
        return image.copy(static_cast<int>(x0 * r.w), static_cast<int>(y0 * r.h),
                          static_cast<int>((x1 - x0) * r.w), static_cast<int>((y1 - y0) * r.h));
    };
    const QImage byProgram = ClickAt(dialog, kOutputByProgramX, kOutputByProgramY);
    KeepPicture(byProgram, "convert-by-program.png");
    EXPECT_NE(part(byProgram, 0.04, 0.57, 0.33, 0.94), part(shown, 0.04, 0.57, 0.33, 0.94))
        << "the by-program tab shows the same list";
    const QImage stl = ClickAt(dialog, kStlRowX, kStlRowY);
    KeepPicture(stl, "convert-stl-output.png");
    EXPECT_NE(part(stl, 0.38, 0.56, 0.69, 0.96), part(byProgram, 0.38, 0.56, 0.69, 0.96))
        << "choosing STL changed nothing in the option area";

    // Cancel: the button's place scaled from the window's size in dialog units.
    ClickButton(dialog, kCancelX, kCancelY);
    const bool closed = WaitUntil(
        [&] {
            for (xcb_window_t id : WindowIds())
                if (id == dialog.id)
                    return false;
            return true;
        },
        10000);
    KeepPicture(Still(), "convert-cancelled.png");
    EXPECT_TRUE(closed) << "Cancel left the window open";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// OK converts: the native block chosen in the open picker (the input list's
// first row) is written as STL under the name typed into the save picker,
// and the count of converted files is said in a box.
TEST_F(DesktopConvert, OkConvertsTheChosenFileIntoTheChosenFormat) {
    const std::string block = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", block))
        << "the suite's writer made no document";
    const std::string stl = Scratch() + "/converted.stl";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> start = WindowIds();
    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(OpenConvert(&dialog));
    ClickAt(dialog, kOutputByProgramX, kOutputByProgramY);
    KeepPicture(ClickAt(dialog, kStlRowX, kStlRowY), "convert-ok-chosen.png");

    std::set<xcb_window_t> before = WindowIds();
    ClickButton(dialog, kOkX, kOkY);
    WindowInfo picker;
    ASSERT_TRUE(WaitForDialog(before, &picker)) << "OK asked for no file to convert";
    desktop_->Settle(1000);
    desktop_->Type(block);
    desktop_->Key("Return");
    before = WindowIds();
    ASSERT_TRUE(WaitForDialog(before, &picker)) << "no question where to write the STL file";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(picker.rect), "convert-ok-save.png");
    const Rect& p = picker.rect;
    desktop_->Click(p.x + p.w / 2, p.y + p.h - 54);
    desktop_->Key("ctrl+a");
    desktop_->Type(stl);
    before = WindowIds();
    desktop_->Key("Return");
    EXPECT_TRUE(AnswerMeshParameters()) << "the block's conversion asked no faceting question";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(stl); }, 15000)) << "no STL file written";
    // The box saying the count comes as soon as the file is written.
    WindowInfo report;
    EXPECT_TRUE(WaitForDialog(before, &report)) << "the count of converted files was not said";
    EXPECT_EQ(report.name, "Convert");
    desktop_->Settle(1000);
    KeepPicture(Still(), "convert-ok-report.png");
    for (const std::string& stuck : AnswerNewWindows(start))
        ADD_FAILURE() << stuck << " after the conversion";

    std::ifstream in(stl, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t facets = 0;
    for (size_t at = text.find("facet normal"); at != std::string::npos;
         at = text.find("facet normal", at + 1))
        ++facets;
    EXPECT_EQ(facets, 12u) << "a block has twelve triangles";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
