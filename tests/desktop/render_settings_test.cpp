// Render > Render Settings and View > Render Options on the desktop, as a
// user meets them: the Render menu's row opens the render settings; Save
// opens the preset name dialog, a name typed and OK list the preset and
// write it to the user's presets file. On a transparent block shaded in the
// window, the Shade Options' transparency slider dragged changes the block's
// pixels while the dialog is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The menu bar's menus and their rows, separators left out.
constexpr size_t kViewMenu = 3;
constexpr size_t kRenderOptionsRow = 28;
constexpr size_t kRenderMenu = 10;
constexpr size_t kRenderSettingsRow = 18;

class RenderSettings : public DesktopTest {
  protected:
    void ClickAt(const WindowInfo& w, int x, int y) {
        desktop_->Click(w.rect.x + x, w.rect.y + y);
        desktop_->Settle(600);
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
    static int Distance(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
};

// Where the controls stand, in the dialogs' client pixels.
struct Spot {
    int x, y;
};
constexpr Spot kPresetsList{218, 18};
constexpr Spot kSave{400, 20};
constexpr Spot kSettingsOk{660, 58};
constexpr Spot kSliderLeft{411, 191};
constexpr Spot kSliderRight{658, 191};
constexpr Spot kShadeOk{598, 19};
// The preset name dialog's OK, as a fraction of its size.
constexpr double kNameOkX = 0.91, kNameOkY = 0.27;

TEST_F(RenderSettings, APresetSavedByNameIsListedAndWritten) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo settings;
    ASSERT_TRUE(DialogOpens(
        [&] {
            ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kRenderSettingsRow))
                << "no enabled Render > Render Settings row";
        },
        &settings))
        << "Render > Render Settings opened no window";
    const Rect list{settings.rect.x + kPresetsList.x - 100, settings.rect.y + kPresetsList.y - 6, 180, 12};
    const QImage before = desktop_->Capture(list);
    KeepPicture(desktop_->Capture(settings.rect), "render-settings.png");

    WindowInfo name;
    ASSERT_TRUE(DialogOpens([&] { ClickAt(settings, kSave.x, kSave.y); }, &name))
        << "Save... opened no name dialog";
    desktop_->Type("Evening");
    desktop_->Settle(600);
    KeepPicture(desktop_->Capture(name.rect), "render-preset-name.png");
    desktop_->Click(name.rect.x + static_cast<int>(kNameOkX * name.rect.w),
                    name.rect.y + static_cast<int>(kNameOkY * name.rect.h));
    desktop_->Settle(800);
    EXPECT_TRUE(DialogCloses(name)) << "OK did not close the name dialog";
    const QImage after = desktop_->Capture(list);
    KeepPicture(desktop_->Capture(settings.rect), "render-settings-saved.png");
    EXPECT_NE(before, after) << "the presets list does not show the new preset";

    ClickAt(settings, kSettingsOk.x, kSettingsOk.y);
    EXPECT_TRUE(DialogCloses(settings)) << "OK did not close the render settings";
    std::ifstream in(program_->Folder() + "/config/torvex/Environ/RenderPresets.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Evening]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Default]"), std::string::npos) << "the shipped presets are gone";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(RenderSettings, TheTransparencySliderChangesTheShadedBlockWhileItMoves) {
    UserRenderSettings({{"UseTransparency=FALSE", "UseTransparency=TRUE"}});
    UserPreferences("[Display]\nSolid_TransparentByDefault=TRUE\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    // Low on the left, where the centred dialog leaves it in sight.
    const int cx = frame.rect.x + 200, cy = frame.rect.y + frame.rect.h - 120;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    // The View Tools palette's Shaded mode: the display the transparency
    // options shade (a Render menu row keeps its ray-traced mode instead).
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const int faceX = cx + 80, faceY = cy - 50;
    const QImage shaded = Still();
    KeepPicture(shaded, "shade-options-before.png");

    WindowInfo shade;
    ASSERT_TRUE(DialogOpens([&] { ASSERT_TRUE(ChooseMenuRow(kViewMenu, kRenderOptionsRow)); }, &shade))
        << "View > Render Options opened no dialog";
    ASSERT_FALSE(faceX >= shade.rect.x && faceX < shade.rect.x + shade.rect.w && faceY >= shade.rect.y &&
                 faceY < shade.rect.y + shade.rect.h)
        << "the dialog covers the block";
    const QImage opened = desktop_->Capture();
    desktop_->Drag(shade.rect.x + kSliderLeft.x + 50, shade.rect.y + kSliderLeft.y,
                   shade.rect.x + kSliderRight.x, shade.rect.y + kSliderRight.y);
    desktop_->Settle(1500);
    const QImage dragged = desktop_->Capture();
    KeepPicture(dragged, "shade-options-dragged.png");
    EXPECT_GT(Distance(Mean(dragged, faceX, faceY), Mean(opened, faceX, faceY)), 20)
        << "the block looks as it did before the slider moved";
    ClickAt(shade, kShadeOk.x, kShadeOk.y);
    EXPECT_TRUE(DialogCloses(shade)) << "OK did not close the Shade Options";

    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
