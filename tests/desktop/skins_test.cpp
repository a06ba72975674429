// Skins as a user meets them: File > Preferences opens on the Skins page
// (the page shown last), the wheel over the skin drop-down takes the next
// skin after "None", OK: the Tools palette's Line button is drawn again in
// the skin's colours; the same steps back to "None" bring its plain picture
// back, without a restart. The choice is saved in the account's settings.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::desktop {
namespace {

// The dialog's client area in dialog units, the Skins page's skin drop-down
// (the page area starts at 139, 19; the drop-down's box at 122..236, 0..12
// in it) and the OK button.
constexpr int kDialogWidth = 490, kDialogHeight = 330;
constexpr int kSkinListX = 139 + 180, kSkinListY = 19 + 6;
constexpr int kOkX = 436, kOkY = 22;
// Wheel buttons of the X server.
constexpr int kWheelUp = 4, kWheelDown = 5;

class DesktopSkins : public DesktopTest {
  protected:
    // The Skins page is the page shown last; no skin is in use.
    void WriteAccount() {
        const std::filesystem::path environ = home_.path() / "config" / "torvex" / "Environ";
        std::filesystem::create_directories(environ);
        test::WriteFileBytes((environ / "txPrefs.ini").string(), "[Skins]\nSkinName=None\n");
        test::WriteFileBytes((environ / "txDialogs.ini").string(), "[Preferences]\nLastPrefsGroup=Skins\n");
    }
    static int At(const Rect& r, int units, int across, bool x) {
        return x ? r.x + units * r.w / across : r.y + units * r.h / across;
    }
    // File > Preferences, one wheel step over the skin drop-down, OK.
    void ChooseSkin(int wheel, const std::string& picture) {
        const std::set<xcb_window_t> ids = WindowIds();
        WindowInfo dialog;
        ASSERT_TRUE(OpenPreferences(&dialog)) << "File > Preferences opened no dialog";
        ASSERT_EQ(dialog.name, "Preferences");
        const Rect& d = dialog.rect;
        const int x = At(d, kSkinListX, kDialogWidth, true), y = At(d, kSkinListY, kDialogHeight, false);
        desktop_->Move(x, y);
        desktop_->Settle(300);
        desktop_->Click(x, y, wheel);
        desktop_->Settle(600);
        KeepPicture(desktop_->Capture(dialog.rect), picture);
        ASSERT_TRUE(desktop_->FindWindow("Preferences", false, nullptr)) << "the dialog closed";
        desktop_->Click(At(d, kOkX, kDialogWidth, true), At(d, kOkY, kDialogHeight, false));
        ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Preferences", false, nullptr); }, 5000))
            << "OK did not close the dialog";
        Park();
        desktop_->Settle(1500);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
    }
    // The Tools palette's Line button as the screen shows it (the Select
    // button before it shows the running tool, pressed or not).
    QImage LineButton(const std::string& picture) {
        WindowInfo tools;
        const std::vector<Rect> buttons = ToolsButtons(&tools);
        if (buttons.size() < 2)
            return QImage();
        const Rect& b = buttons[1];
        const QImage shown = desktop_->Capture(Rect{tools.rect.x + b.x, tools.rect.y + b.y, b.w, b.h});
        KeepPicture(shown, picture);
        return shown;
    }
    // Pixels whose colour differs by more than a little in some channel.
    static int Changed(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height() + 1;
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                n += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                             std::abs(qBlue(p) - qBlue(q)) > 8
                         ? 1
                         : 0;
            }
        return n;
    }
    std::string SavedPrefs() const {
        return test::ReadFileBytes((home_.path() / "config" / "torvex" / "Environ" / "txPrefs.ini").string());
    }
};

TEST_F(DesktopSkins, AnotherSkinRedrawsThePaletteButtonsAndNoneBringsThePlainPicturesBack) {
    WriteAccount();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Park();
    desktop_->Settle(1000);
    const QImage plain = LineButton("skins-plain.png");
    ASSERT_FALSE(plain.isNull()) << "the Tools palette did not show";

    ASSERT_NO_FATAL_FAILURE(ChooseSkin(kWheelDown, "skins-page-skin.png"));
    EXPECT_NE(SavedPrefs().find("SkinName=Default"), std::string::npos) << SavedPrefs();
    const QImage skinned = LineButton("skins-skinned.png");
    ASSERT_EQ(skinned.size(), plain.size());
    EXPECT_GT(Changed(plain, skinned), plain.width() * plain.height() / 20)
        << "the button looks as it did without a skin";

    ASSERT_NO_FATAL_FAILURE(ChooseSkin(kWheelUp, "skins-page-none.png"));
    EXPECT_NE(SavedPrefs().find("SkinName=None"), std::string::npos) << SavedPrefs();
    const QImage again = LineButton("skins-plain-again.png");
    EXPECT_LE(Changed(plain, again), plain.width() * plain.height() / 100)
        << "\"None\" did not bring the plain picture back";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
