// The splash and about window over a temporary "splash.ini" and factory
// preferences: the about window's size and buttons from the layout, defaults
// for a damaged layout, the paths list, the credit gesture, link areas that
// open only web addresses, the version line, the splash mode's life cycle
// and a hidden instance showing neither mode.
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/dialogs/Splash.h"
#include "modeling/win2d/win2d_system.h"
#include "platform/kernel/bodies/version.h"
#include "tests/dialogs/general_windows_fixture.h"

namespace torvex::test {
namespace {

// Stands in for the shell: a request to open or start something becomes one string in opened and
// is reported as a success, so a test can compare what the window asked for while no browser or
// program runs.
class RecordingLauncher : public ShellLauncher {
  public:
    bool Open(const std::string& verb, const std::string& target) override {
        opened.push_back(verb + " " + target);
        return true;
    }
    // The arguments are dropped, and "start " replaces the verb, so a program start cannot be
    // mistaken for an Open entry.
    bool Start(const std::string& program, const std::vector<std::string>&) override {
        opened.push_back("start " + program);
        return true;
    }
    std::vector<std::string> opened;
};

// Sets up what the splash window reads: the picture files under the test's own share directory,
// and layout and link files that each test writes for itself. The launcher is a member, so
// TearDown must take it out of the window system before the fixture is destroyed.
class SplashWindow : public GeneralWindowsTest {
  protected:
    void SetUp() override {
        GeneralWindowsTest::SetUp();
        win_SetLauncher(&launcher_);
        // The pictures the program ships.
        const std::string bitmaps = dir_.file("share") + "/Bitmaps/";
        // The directory has to exist first, because copy_file does not create missing parent
        // directories and throws when it cannot copy.
        std::filesystem::create_directories(bitmaps);
        for (const char* name : {"4500.bmp", "4600.bmp"})
            std::filesystem::copy_file(std::string(TORVEX_SOURCE_DATA_DIR) + "/Bitmaps/" + name,
                                       bitmaps + name);
    }
    void TearDown() override {
        // The window is closed while the launcher and the base fixture's set-up still stand. The
        // hidden query is reset as well, since one left in place would keep the windows of later
        // tests from showing.
        Splash_Close();
        Splash_SetHiddenQuery(nullptr);
        win_SetLauncher(nullptr);
        GeneralWindowsTest::TearDown();
    }
    static void WriteAt(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
    }
    static void WriteLayout(const std::string& text) { WriteAt(Splash_LayoutPath(), text); }
    // The section header is put in front here, so a caller passes plain "key=address" lines.
    static void WriteLinks(const std::string& text) {
        WriteAt(FILE_GetFilePath(FOLDERID_ENVIRON, 2), "[Splash]\n" + text);
    }
    // A raw mouse-button event at a point of the window, as its window procedure sends it.
    static Step Mouse(int16_t x, int16_t y, uint32_t flags) {
        // The values are captured by copy because the step runs later, after Mouse has returned.
        return [x, y, flags](kelDialog* d) {
            kelEvent event(KEL_RAW_MOUSEBTN, KEL_GROUP_RAW);
            kelPoint point{x, y};
            // The event carries screen coordinates while the tests think in window coordinates, so
            // the point is converted before it is copied into the event.
            d->PointToScreen(&point);
            event.x = point.x;
            event.y = point.y;
            event.flags = flags;
            kelDialog::SendEvent(d, d->GetId(), &event);
        };
    }
    // Integer midpoint: edges 10 and 21 give 15. It lies within the area, which is what a click on
    // a link needs.
    static kelPoint Centre(const kelRect& r) {
        return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    }
    RecordingLauncher launcher_;
};

// Splash_Show runs the scripted steps before it returns, so the steps store what they see in
// locals and the expectations follow once the window has gone.
TEST_F(SplashWindow, TheAboutWindowIsLaidOutFromTheLayoutAndShowPathsToggles) {
    WriteLayout("[Settings]\nSplashPictWdHt=600,400\nShowPaths=true\n");
    RECT client{};
    kelRect ok;
    std::vector<kelRect> links;
    std::vector<bool> listShown;
    std::vector<std::string> captions;
    // Used after the opening and after each press of the button, so the two vectors hold the three
    // states in order. ShowPaths=true in the layout does not open the list: its first state is
    // hidden.
    auto paths = [&](kelDialog* d) {
        listShown.push_back(IsWindowVisible(d->FindControl(SPLASH_PATHS)->GetHwnd()) != 0);
        captions.push_back(Text(d, SPLASH_SHOW_PATHS));
    };
    Script({Look([&](kelDialog* d) {
                GetClientRect(d->GetHwnd(), &client);
                d->GetItemRect(KEL_ID_OK, &ok);
                auto* about = dynamic_cast<kelSplashDlgC*>(d);
                // A window of another class leaves links empty, and the size assertion below then
                // stops the test instead of a null pointer being used.
                for (int i = 0; about != nullptr && i < SPLASH_LINK_COUNT; ++i)
                    links.push_back(about->LinkArea(i));
                paths(d);
            }),
            Press(SPLASH_SHOW_PATHS), Look(paths), Press(SPLASH_SHOW_PATHS), Look(paths), Press(KEL_ID_OK)});
    Splash_Show(SPLASH_MODE_ABOUT);
    EXPECT_EQ(client.right - client.left, 600);
    // The picture's 400 rows and 106 more below it for the about window.
    EXPECT_EQ(client.bottom - client.top, 506);
    // The button is 55 pixels wide and centred: (600 - 55) / 2 is 272 in whole pixels, and 272 +
    // 55 is 327.
    EXPECT_EQ(ok.left, 272);
    EXPECT_EQ(ok.right + 1, 327) << "the right edge is the first pixel past the button";
    ASSERT_EQ(links.size(), static_cast<std::size_t>(SPLASH_LINK_COUNT));
    for (const kelRect& r : links) {
        EXPECT_GE(r.top, 386);
        EXPECT_LE(r.bottom, 423);
    }
    EXPECT_EQ(listShown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Show Paths", "Hide Paths", "Show Paths"}));
    EXPECT_EQ(Splash_Window(), nullptr) << "the about window goes when it ends";
}

// Width and height stand or fall together: "-5,10" and "30000,20" each have one usable half, yet
// both numbers return to 530 and 350. ShowPaths is read without regard to case, and a word such as
// "maybe" counts as false.
TEST_F(SplashWindow, AMissingOrDamagedLayoutReadsAsTheDefaults) {
    struct Case {
        const char* file;
        int16_t width, height;
        bool showPaths;
    };
    const Case cases[] = {
        {nullptr, 530, 350, false},
        {"[Settings]\nSplashPictWdHt=0,abc\nInfoTxtFgColor=x\nposVER=1\n", 530, 350, false},
        {"[Settings]\nSplashPictWdHt=-5,10\nShowPaths=maybe\n", 530, 350, false},
        {"[Settings]\nSplashPictWdHt=30000,20\n", 530, 350, false},
        {"[Settings]\nSplashPictWdHt=640,480\nShowPaths=TRUE\n", 640, 480, true},
        {"not an ini file \x01\x02\n[\n=\n", 530, 350, false},
    };
    for (const Case& c : cases) {
        // Removed for every case, so the null entry really runs without a file and no case sees
        // the text of the one before.
        std::filesystem::remove(Splash_LayoutPath());
        if (c.file != nullptr)
            WriteLayout(c.file);
        // Comes between writing and reading, so that the layout is read from the new text and not
        // from what an earlier case loaded.
        IniFile_FlushAll();
        const SplashLayout layout = Splash_ReadLayout();
        const char* label = c.file != nullptr ? c.file : "(none)";
        EXPECT_EQ(layout.width, c.width) << label;
        EXPECT_EQ(layout.height, c.height) << label;
        EXPECT_EQ(layout.showPaths, c.showPaths) << label;
        // No case gives a usable version colour or position, so these two defaults hold for the
        // whole table, the valid 640,480 layout included.
        EXPECT_EQ(layout.versionColor.blue, 220) << label;
        EXPECT_EQ(layout.versionY, 319) << label;
    }
}

TEST_F(SplashWindow, TheCreditNeedsBothButtonsWithControlAndShiftAndLinksOpenOnlyWebPages) {
    WriteLinks("Qt=/usr/bin/xterm\n");
    constexpr uint32_t kDown = KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN;
    // The accepted gesture stands last: a credit that stayed on after it could not make one of the
    // refused gestures look accepted.
    const struct {
        uint32_t flags;
        bool credit;
    } gestures[] = {
        {kDown | KEL_FLAG_CONTROL, false},
        {KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_CONTROL | KEL_FLAG_SHIFT, false},
        {KEL_FLAG_SECONDARY_DOWN | 0x08 | 0x20, false},
        {kDown | 0x10 | 0x40, true},
    };
    std::vector<bool> credits;
    std::vector<Step> steps;
    for (const auto& g : gestures) {
        steps.push_back(Mouse(300, 200, g.flags));
        steps.push_back(Look(
            [&credits](kelDialog* d) { credits.push_back(dynamic_cast<kelSplashDlgC*>(d)->CreditShown()); }));
    }
    bool openAfterEmptyLink = false;
    steps.push_back(Look([&](kelDialog* d) {
        // Area 0 has an empty address, area 1 keeps its built-in one, and area 2 has the program
        // path written above as its address.
        auto* about = dynamic_cast<kelSplashDlgC*>(d);
        const kelPoint torvex = Centre(about->LinkArea(0));
        const kelPoint occt = Centre(about->LinkArea(1));
        const kelPoint qt = Centre(about->LinkArea(2));
        for (const kelPoint& p : {torvex, occt, qt})
            Mouse(p.x, p.y, KEL_FLAG_PRIMARY_UP)(d);
        // Taken inside the step, because the window no longer exists when Splash_Show returns.
        openAfterEmptyLink = d->IsOpen() && !d->IsFinished();
    }));
    // A release away from every link area ends the window.
    steps.push_back(Mouse(300, 100, KEL_FLAG_PRIMARY_UP));
    Script(steps);
    Splash_Show(SPLASH_MODE_ABOUT);
    // Shows that the script ran to its end. A window that closed on a link would leave later steps
    // undone, and the checks on their results would mean little.
    EXPECT_EQ(step_, steps.size());
    std::vector<bool> expected;
    for (const auto& g : gestures)
        expected.push_back(g.credit);
    EXPECT_EQ(credits, expected);
    EXPECT_TRUE(openAfterEmptyLink) << "a release on a link area never closes the window";
    EXPECT_EQ(launcher_.opened, (std::vector<std::string>{"open https://dev.opencascade.org"}))
        << "the empty address opens nothing, the program path is no web page";
    EXPECT_EQ(Splash_Window(), nullptr);
}

TEST_F(SplashWindow, TheVersionLineNamesTheKernelInUse) {
    const tvk::KernelVersion kernel = tvk::kernelVersion();
    EXPECT_GE(kernel.major, 7);
    // Built from the kernel's own numbers, so another kernel release does not break the expected
    // line.
    const std::string occt = "OCCT " + std::to_string(kernel.major) + "." + std::to_string(kernel.minor) +
                             "." + std::to_string(kernel.maintenance) + " - ";
    EXPECT_EQ(Splash_VersionLine(), "Torvex v8 SP1 Build (841) - " + occt + "Linux x86_64");
    for (const auto& [address, web] : std::vector<std::pair<std::string, bool>>{{"https://www.qt.io", true},
                                                                                {"HTTP://x", true},
                                                                                {"http://", false},
                                                                                {"file:///etc/passwd", false},
                                                                                {"/usr/bin/xterm", false},
                                                                                {"", false},
                                                                                {"ftp://x", false}})
        EXPECT_EQ(Splash_IsWebAddress(address), web) << address;
}

// Unlike the about mode, the splash mode returns with its window still open, so the test examines
// the window directly and needs no script until the last part.
TEST_F(SplashWindow, TheSplashModeIsPaintedKeptAndClosedAndAHiddenInstanceShowsNeither) {
    Splash_Show(SPLASH_MODE_SPLASH);
    kelSplashDlgC* splash = Splash_Window();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->IsModal());
    EXPECT_EQ(splash->FindControl(KEL_ID_OK), nullptr) << "no controls in splash mode";
    RECT client{};
    GetClientRect(splash->GetHwnd(), &client);
    // No layout is written here, so the picture has its default height of 350, with 73 rows below
    // it.
    EXPECT_EQ(client.bottom - client.top, 350 + 73);
    // The redraw is followed by a drain so that waiting paint events are handled before the window
    // is grabbed.
    Splash_Redraw();
    Drain();
    const QImage picture = qwin_Widget(splash->GetHwnd())->grab().toImage();
    // The picture is drawn: its sky is blue.
    const QRgb sky = picture.pixel(265, 40);
    // A blank white or grey window has equal red and blue and fails; the margin of 40 also rules
    // out a faint tint.
    EXPECT_GT(qBlue(sky), qRed(sky) + 40) << std::hex << sky;
    Splash_Show(SPLASH_MODE_ABOUT);
    EXPECT_EQ(Splash_Window(), splash) << "one window at a time";
    Splash_Close();
    EXPECT_EQ(Splash_Window(), nullptr);

    Splash_SetHiddenQuery([] { return true; });
    // The script is a trap: if an about window did appear, its step would press OK and raise step_
    // above 0. The drain before the check gives a late window its chance to do so.
    Script({Press(KEL_ID_OK)});
    Splash_Show(SPLASH_MODE_SPLASH);
    EXPECT_EQ(Splash_Window(), nullptr);
    Splash_Show(SPLASH_MODE_ABOUT);
    Drain();
    EXPECT_EQ(step_, 0u) << "no about window was shown";
}

}  // namespace
}  // namespace torvex::test
