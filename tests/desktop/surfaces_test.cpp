// A kernel surface on the desktop, as a user meets it: a document holding a
// B-spline sheet (made by the suite's own writer with the program's writer)
// opened by File > Open (in place of the empty drawing) and fitted into the
// window by View > Fit All (Control+F) shows the sheet's wire; the View Tools palette's Shaded button fills
// it in its colour; a real click on it selects it, which its highlight shows.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The sheet's blue (0, 90, 255), lit or not: blue well above red and green.
bool SheetBlue(QRgb p) {
    return qBlue(p) > qRed(p) + 90 && qBlue(p) > qGreen(p) + 40;
}

class Surfaces : public DesktopTest {};

TEST_F(Surfaces, ASheetOpenedByFileOpenIsDrawnShadedAndAClickSelectsIt) {
    const std::string path = Scratch() + "/sheet.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sheet", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    // View > Fit All (Control+F) brings the whole sheet into the window.
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage wire = Still();
    KeepPicture(wire, "surface-opened.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    desktop_->Settle(1000);
    const QImage shaded = Still();
    KeepPicture(shaded, "surface-shaded.png");

    // The pixels the shading turned the sheet's blue: the sheet's inside.
    int filled = 0, wireBlue = 0;
    int x0 = shaded.width(), y0 = shaded.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < shaded.height(); ++y)
        for (int x = 0; x < shaded.width(); ++x) {
            const bool before = SheetBlue(wire.pixel(x, y));
            wireBlue += before ? 1 : 0;
            if (SheetBlue(shaded.pixel(x, y)) && !before) {
                ++filled;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    ASSERT_GT(filled, 2000) << "the sheet is not drawn shaded";
    EXPECT_GT(filled, 3 * wireBlue) << "the wire alone showed as much blue";

    // A real click on the middle of the sheet selects it: its highlight changes the picture.
    const Rect sheet{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    desktop_->Click(x0 + sheet.w / 2, y0 + sheet.h / 2);
    desktop_->Settle(2000);
    const QImage selected = Still();
    KeepPicture(selected, "surface-selected.png");
    EXPECT_GT(DifferingPixels(shaded, selected, sheet), 50) << "the click did not select the sheet";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
