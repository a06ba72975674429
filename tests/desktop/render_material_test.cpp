// The render material dialog on the desktop: a red block with a material of
// its own (written by the suite's writer) opened by Ctrl+O. A right click on
// the block opens the entity menu, whose last row, "Edit Material...", opens
// the material face of the dialog on the block's colour shader. Real clicks
// turn the automatic preview and the object colour off and the colour's
// fields are typed to blue; OK,
// then View > Render Now with a photorendered render-now mode: the block's
// centre is blue, no longer the pen's red.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kViewMenu = 3;
constexpr size_t kRenderNowRow = 27;

// Controls of the dialog, client pixels: the object-colour box and the
// colour page's three fields, OK.
struct Spot {
    int x, y;
};
constexpr Spot kObjectColour{200, 16};
constexpr Spot kAutoUpdate{500, 200};
constexpr Spot kRedField{376, 90};
constexpr Spot kGreenField{376, 116};
constexpr Spot kBlueField{376, 142};
constexpr Spot kOk{503, 286};

bool Red(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
}

class DesktopRenderMaterial : public DesktopTest {
  protected:
    void ClickAt(const WindowInfo& w, Spot s) {
        desktop_->Click(w.rect.x + s.x, w.rect.y + s.y);
        desktop_->Settle(600);
    }
    void Retype(const std::string& text) {
        desktop_->Key("ctrl+a");
        desktop_->Type(text);
        desktop_->Settle(800);
    }
    static QRgb Mean(const QImage& screen, int x, int y) {
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QRgb p = screen.pixel(x + dx, y + dy);
                r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
            }
        return qRgb(r / n, g / n, b / n);
    }
};

TEST_F(DesktopRenderMaterial, EditMaterialFromTheBlocksMenuGivesTheRenderedBlockThePickedColour) {
    UserRenderSettings({{"NowMode=Gouraud", "NowMode=Auto Full, Sh Off"}});
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("materialblock", "material.tx"));
    const WindowInfo frame = Frame();
    const QImage opened = Still();
    const Rect drawing{frame.rect.x + 60, frame.rect.y + 80, frame.rect.w - 120, frame.rect.h - 140};
    int edgeX = -1, edgeY = -1;
    ASSERT_TRUE(FirstPixelWhere(opened, drawing, Red, &edgeX, &edgeY)) << "the block is not on the screen";
    // The block's red region: its centre is where the render is probed.
    int minX = edgeX, maxX = edgeX, minY = edgeY, maxY = edgeY;
    for (int y = drawing.y; y < drawing.y + drawing.h; y += 2)
        for (int x = drawing.x; x < drawing.x + drawing.w; x += 2)
            if (Red(opened.pixel(x, y))) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    const int centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;
    desktop_->Click(edgeX, edgeY);
    desktop_->Settle(1000);

    const WindowInfo menu = RightClickMenu(edgeX, edgeY);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the block";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GE(rows.size(), 3u);
    const MenuRow& editRow = rows.back();
    EXPECT_TRUE(editRow.enabled) << "Edit Material... is greyed";
    std::set<xcb_window_t> ids = WindowIds();
    desktop_->Click(editRow.rect.x + 40, editRow.rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "Edit Material... opened no dialog";
    desktop_->Settle(1500);
    EXPECT_NE(dialog.name.find("Render Material Settings"), std::string::npos) << dialog.name;
    KeepPicture(desktop_->Capture(dialog.rect), "render-material-dialog.png");

    // Automatic update off first: no preview renders while the fields are typed.
    ClickAt(dialog, kAutoUpdate);
    desktop_->Settle(1500);
    ClickAt(dialog, kObjectColour);
    ClickAt(dialog, kRedField);
    Retype("0");
    ClickAt(dialog, kGreenField);
    Retype("0");
    ClickAt(dialog, kBlueField);
    Retype("255");
    KeepPicture(desktop_->Capture(dialog.rect), "render-material-blue.png");
    ClickAt(dialog, kOk);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "the dialog stayed";
    desktop_->Settle(1000);

    ASSERT_TRUE(ChooseMenuRow(kViewMenu, kRenderNowRow)) << "View > Render Now is missing or greyed";
    desktop_->Settle(3000);
    const QImage rendered = Still();
    KeepPicture(rendered, "render-material-rendered.png");
    const QRgb centre = Mean(rendered, centreX, centreY);
    EXPECT_GT(qBlue(centre), qRed(centre) + 40) << "the block's centre is not blue: " << qRed(centre) << ","
                                                << qGreen(centre) << "," << qBlue(centre);
    EXPECT_GT(qBlue(centre), qGreen(centre) + 40);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
