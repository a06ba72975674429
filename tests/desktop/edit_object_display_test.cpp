// The Display tab of the Edit Object window on the desktop, as a user meets
// it: a block opened with Ctrl+O in a drawing shaded with transparency on
// (the user's render settings), picked with a click, Window > Edit Object
// opened on it, the Display tab's transparent box clicked and Apply
// clicked; deselected again, the block's face is drawn blended with the
// background, where it was opaque before (the screen probed beside the
// window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Edit Object.
// The Display tab, the second of a block's tabs (after its Object tab).
constexpr int kDisplayTabX = 92, kDisplayTabY = 36;
// The page area starts at 68, 54 of the window; the transparent box lies at
// 32, 4 of the page, Apply below the tabs.
constexpr int kTransparentX = 68 + 40, kTransparentY = 54 + 10;
constexpr int kApplyX = 91, kApplyY = 381;

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The box of the block's red pixels in the area; empty when none.
Rect RedBox(const QImage& now, const Rect& area) {
    int left = area.x + area.w, right = -1, top = area.y + area.h, bottom = -1;
    for (int y = area.y; y < area.y + area.h && y < now.height(); ++y)
        for (int x = area.x; x < area.x + area.w && x < now.width(); ++x) {
            const QRgb p = now.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

// How far the area's pixels lie from the empty drawing's, on average.
double MeanDistance(const QImage& empty, const QImage& now, const Rect& area) {
    double sum = 0;
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            sum += Distance(empty.pixel(x, y), now.pixel(x, y));
            ++n;
        }
    return n > 0 ? sum / n : 0.0;
}

class DesktopEditObjectDisplay : public DesktopTest {
  protected:
    // The user's render settings: shaded, with transparency.
    void ShadedWithTransparency() {
        UserRenderSettings({{"StaticMode=Wireframe", "StaticMode=Gouraud"},
                            {"UseTransparency=FALSE", "UseTransparency=TRUE"}});
    }
};

TEST_F(DesktopEditObjectDisplay, TheTransparentBoxAppliedDrawsTheBlockBlended) {
    const std::string path = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(ShadedWithTransparency());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const QImage empty = Still();
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const QImage opened = Still();
    KeepPicture(opened, "display-opened.png");
    const Rect block = RedBox(opened, frame.rect);
    ASSERT_GT(block.w, 60) << "the block does not show";
    ASSERT_GT(block.h, 60) << "the block does not show";

    // A click inside the block picks it.
    desktop_->Click(block.CentreX(), block.CentreY());
    desktop_->Settle(1500);
    const MenuRow row = [&] {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        const std::vector<MenuRow> rows = RowsOf(menu);
        return rows.size() > kEditObjectRow ? rows[kEditObjectRow] : MenuRow{};
    }();
    ASSERT_TRUE(row.enabled) << "Window > Edit Object is greyed";
    desktop_->Click(row.rect.x + 40, row.rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, &window); }, 10000))
        << "the row opened no window";
    desktop_->Settle(1500);
    // The part of the block's face the window leaves free, away from its edges.
    Rect face{block.x + block.w / 4, block.y + block.h / 4, block.w / 2, block.h / 2};
    const int windowRight = window.rect.x + window.rect.w + 12;
    if (windowRight > face.x && window.rect.x - 12 < face.x + face.w) {
        const int freeLeft = std::max(face.x, windowRight);
        face.w = face.x + face.w - freeLeft;
        face.x = freeLeft;
    }
    ASSERT_GT(face.w, 10) << "the window covers the block";
    // As opened, not yet selected (a selected solid shows its selection colour).
    const double opaque = MeanDistance(empty, opened, face);

    desktop_->Click(window.rect.x + kDisplayTabX, window.rect.y + kDisplayTabY);
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(window.rect), "display-tab.png");
    desktop_->Click(window.rect.x + kTransparentX, window.rect.y + kTransparentY);
    desktop_->Settle(800);
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2500);
    // A click in the empty drawing beside the block deselects it.
    desktop_->Click(block.x - 40, block.CentreY());
    desktop_->Settle(1500);
    // View > Fit All draws the whole picture again.
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage after = Still();
    KeepPicture(after, "display-applied.png");
    const double blended = MeanDistance(empty, after, face);
    EXPECT_GT(opaque, 40.0) << "the block's face did not stand out from the background";
    EXPECT_LT(blended, opaque * 0.9) << "the face was not redrawn blended (from " << opaque << " to "
                                     << blended << ")";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
