// Balloons and lengths on the desktop, as a user meets them: the "Dimen:"
// palette torn off the Tools palette's Dimension button, its Balloon, Length
// and GDT Callout buttons showing their pictures and taking real clicks; a
// line and a circle drawn with the Tools palette, a balloon pointing at the
// line and a length along the circle placed by real clicks, each seen on the
// screen; Edit > Undo by real clicks takes the length away; the document
// saved and read back.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/dimen_desktop.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kLineButton = 1;
constexpr size_t kCircleButton = 3;
constexpr size_t kEditMenu = 1;
constexpr size_t kBalloon = 11;
constexpr size_t kLength = 12;
constexpr size_t kGdtCallout = 13;
constexpr int kSavedDimension = 33;

class DesktopAnnotations : public DimenDesktopTest {
  protected:
    std::string SavedKinds(const std::string& name) {
        const std::string path = Scratch() + "/" + name;
        if (!SaveAs(path))
            return "(not saved)";
        std::string error;
        std::vector<SavedEntity> saved;
        if (!ReadSavedDocument(path, Scratch() + "/reader", &saved, &error))
            return "(unreadable: " + error + ")";
        std::string kinds;
        for (const SavedEntity& e : saved)
            if (e.type == kSavedDimension)
                kinds += static_cast<char>(e.subType);
        return kinds;
    }
};

TEST_F(DesktopAnnotations, ABalloonOnALineAndALengthOnACircleByRealClicks) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffDimenPalette(&palette)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage picture;
    const std::vector<Rect> cells = ButtonsOf(&palette, &picture);
    KeepPicture(picture, "annotations-palette.png");
    ASSERT_EQ(cells.size(), kDimenItems);
    for (const size_t item : {kBalloon, kLength, kGdtCallout})
        EXPECT_TRUE(CellHasPicture(picture, cells[item])) << "button " << item << " shows no picture";
    auto clickTool = [&](size_t item) {
        ASSERT_TRUE(desktop_->FindWindow("Dimension", false, &palette));
        ClickAt(palette.rect.x + cells[item].CentreX(), palette.rect.y + cells[item].CentreY(), 1000);
    };
    // GDT Callout takes its click; Escape leaves it having made nothing.
    clickTool(kGdtCallout);
    desktop_->Key("Escape");
    desktop_->Settle(800);

    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 100, cy = frame.rect.CentreY() + 80;
    // A line and a circle with the Tools palette.
    ClickToolsButton(kLineButton);
    const int ly = cy + 120;
    ClickAt(cx - 300, ly);
    ClickAt(cx - 20, ly, 800);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    ClickToolsButton(kCircleButton);
    const int ccx = cx + 200, ccy = cy - 60, r = 90;
    ClickAt(ccx, ccy);
    ClickAt(ccx + r, ccy, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage drawing = Away();

    // A balloon: its tip on the line, its elbow up and to the right.
    clickTool(kBalloon);
    const int tipX = cx - 200, elbowX = cx - 120, elbowY = ly - 110;
    ClickAt(tipX, ly);
    ClickAt(elbowX, elbowY, 1200);
    const QImage balloon = Away();
    KeepPicture(balloon, "annotations-balloon.png");
    EXPECT_GT(Changed(drawing, balloon, tipX, ly - 4, elbowX, elbowY), 20) << "no leader";
    EXPECT_GT(Changed(drawing, balloon, elbowX - 20, elbowY - 60, elbowX + 160, elbowY + 60), 40)
        << "no balloon";

    // A length along the circle between two clicks on its rim: at its left
    // and top quadrant points, which the snap locks onto the circle (a click
    // elsewhere on the rim would snap to the grid).
    clickTool(kLength);
    ClickAt(ccx - r, ccy);
    ClickAt(ccx, ccy - r, 1500);
    const QImage length = Away();
    KeepPicture(length, "annotations-length.png");
    const int lengthInk = Changed(balloon, length, ccx - r - 80, ccy - r - 80, ccx + r + 80, ccy + 20);
    EXPECT_GT(lengthInk, 40) << "the length does not show";
    EXPECT_EQ(SavedKinds("annotations.tx"), "Ti");

    // Edit > Undo: the length goes, the balloon stays.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    desktop_->Settle(1500);
    const QImage undone = Away();
    KeepPicture(undone, "annotations-undone.png");
    EXPECT_LT(Changed(balloon, undone, ccx - r - 80, ccy - r - 80, ccx + r + 80, ccy + 20), lengthInk / 4)
        << "the length is still shown";
    EXPECT_EQ(SavedKinds("undone.tx"), "T");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
