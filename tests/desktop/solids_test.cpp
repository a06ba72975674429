// The primitive solid tools on the desktop, as a user meets them: Window >
// Solids shows the Solids palette, its Primitives button's flyout is held
// and dragged off into a palette of its own, its Block button pressed, and
// a block drawn by three clicks in the drawing (two base corners and a
// height) shows in the window, with the box following the pointer between
// the clicks. A face tool the same way: the Face Opts flyout torn off and
// its Stretch tool used on a drawn block, and the Features flyout's Shell and Hole;
// a hole clicked on a block's top face in the Isometric view lands there (the
// saved document read back), and the Pick Object list over the two faces such
// a click meets draws the face of the row under the pointer.
// The Profiles flyout's sweep buttons each start their tool. The Features
// flyout's Blend, Chamfer and Hole tools show a picture on each of their
// option buttons at the left end of the data-entry bar. A drawn block boxed
// by the Select tool is measured from the Information menu: its Volume and
// its surface area, each report saying what it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

// The primitives palette's Block button: the third (after Sphere and Slab).
constexpr size_t kBlockButton = 2;
// The Solids palette's Face Opts group, and its Stretch button (the last of nine).
constexpr size_t kFaceOptsGroup = 4;
constexpr size_t kStretchButton = 8;
// The Features group, and its Shell button (the fifth of seven).
constexpr size_t kFeaturesGroup = 2;
constexpr size_t kShellButton = 4;
// Its Hole button (the third, after Blend and Chamfer).
constexpr size_t kHoleButton = 2;

class SolidTools : public DesktopTest {
  protected:
    std::vector<Rect> ButtonsOf(const std::string& name, bool prefix, WindowInfo* palette) {
        return ButtonsOfPalette(name, palette, 1, nullptr, prefix);
    }
    // A group of the Solids palette torn off to a point relative to the
    // frame's centre; its name, or "".
    std::string TearOff(WindowInfo* solids, size_t group, int dx, int dy) {
        return TearOffGroup(solids, group, group + 1, Frame().rect.CentreX() + dx,
                            Frame().rect.CentreY() + dy);
    }
    // The program started, the Solids palette shown and its Primitives
    // flyout torn off into a palette, with its buttons (palette coordinates).
    void OpenPrimitives(WindowInfo* solids, WindowInfo* primitives, std::vector<Rect>* kinds) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(ShowSolids(solids)) << "Window > Solids showed no Solids palette";
        const std::string name = TearOff(solids, 0, 250, -150);
        ASSERT_FALSE(name.empty()) << "the Primitives flyout did not come off as a palette";
        *kinds = ButtonsOf(name, false, primitives);
        ASSERT_GE(kinds->size(), 9u);
    }
    // A block drawn with the Primitives flyout's Block button as a hand
    // draws it: one corner clicked at (x, y), the opposite corner `across`
    // right and `up` above it, the height `high` above that; Escape ends the
    // tool.
    void DrawBlock(const WindowInfo& primitives, const std::vector<Rect>& kinds, int x, int y, int across,
                   int up, int high) {
        desktop_->Click(primitives.rect.x + kinds[kBlockButton].CentreX(),
                        primitives.rect.y + kinds[kBlockButton].CentreY());
        desktop_->Settle(1500);
        desktop_->Click(x, y);
        desktop_->Settle(700);
        for (const int h : {0, high}) {
            desktop_->Move(x + across, y - up - h);
            desktop_->Settle(700);
            desktop_->Click(x + across, y - up - h);
            desktop_->Settle(h == 0 ? 700 : 1000);
        }
        desktop_->Key("Escape");
    }
    // The Features flyout torn off beside the frame's centre and its button
    // pressed. Failures are fatal.
    void PressFeaturesButton(WindowInfo* solids, size_t button) {
        const std::string featuresName = TearOff(solids, kFeaturesGroup, 250, 50);
        ASSERT_FALSE(featuresName.empty()) << "the Features flyout did not come off as a palette";
        WindowInfo features;
        const std::vector<Rect> tools = ButtonsOf(featuresName, false, &features);
        ASSERT_EQ(tools.size(), 7u) << "the Features palette shows no seven buttons";
        desktop_->Click(features.rect.x + tools[button].CentreX(), features.rect.y + tools[button].CentreY());
        desktop_->Settle(1500);
    }
    // The block drawn by DrawBlock at (x, y), 120 across and 60 up, boxed by
    // the Tools palette's Select tool. Failures are fatal.
    void BoxDrawnBlock(int x, int y) {
        WindowInfo tools;
        const std::vector<Rect> toolButtons = ButtonsOf("Tools", false, &tools);
        ASSERT_FALSE(toolButtons.empty()) << "the Tools palette shows no buttons";
        desktop_->Click(tools.rect.x + toolButtons[0].CentreX(), tools.rect.y + toolButtons[0].CentreY());
        desktop_->Settle(1000);
        desktop_->Drag(x - 40, y - 120, x + 170, y + 40);
    }
    // Escape ends the tool; the program still runs and no window shows a fault.
    void LeaveToolAndCheck() {
        desktop_->Key("Escape");
        desktop_->Settle(700);
        EXPECT_TRUE(program_->Running());
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
    }
};

TEST_F(SolidTools, ABlockDrawnFromThePrimitivesFlyoutShowsInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Window > Solids; the row shows the palette or, when it was on the
    // screen already, hides it, and a second click shows it again.
    WindowInfo solids;
    for (int click = 0; click < 2; ++click) {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kSolidsRow);
        EXPECT_TRUE(rows[kSolidsRow].enabled) << "Window > Solids is greyed";
        desktop_->Click(rows[kSolidsRow].rect.x + 40, rows[kSolidsRow].rect.CentreY());
        Park();
        desktop_->Settle(2000);
        if (WaitUntil([&] { return desktop_->FindWindow("Solids", true, &solids); }, 5000))
            break;
    }
    ASSERT_TRUE(desktop_->FindWindow("Solids", true, &solids)) << "Window > Solids showed no Solids palette";
    const std::vector<Rect> groups = ButtonsOf(solids.name, false, &solids);
    ASSERT_FALSE(groups.empty()) << "the Solids palette shows no buttons";

    // The Primitives button held until its flyout shows, dragged off into the
    // drawing (again, as a user tries again, when a busy machine showed the
    // flyout too late for the drag).
    const std::vector<std::string> before = PaletteNames();
    const WindowInfo frame = Frame();
    std::string torn;
    for (int attempt = 0; attempt < 3 && torn.empty(); ++attempt) {
        ButtonsOf(solids.name, false, &solids);
        desktop_->HeldDrag(solids.rect.x + groups[0].CentreX(), solids.rect.y + groups[0].CentreY(),
                           frame.rect.CentreX() + 250, frame.rect.CentreY() - 150);
        WaitUntil(
            [&] {
                for (const std::string& name : PaletteNames())
                    if (std::find(before.begin(), before.end(), name) == before.end()) {
                        torn = name;
                        return true;
                    }
                return false;
            },
            8000);
        Park();
    }
    ASSERT_FALSE(torn.empty()) << "the Primitives flyout did not come off as a palette";
    WindowInfo primitives;
    const std::vector<Rect> kinds = ButtonsOf(torn, false, &primitives);
    ASSERT_GE(kinds.size(), 9u) << "the primitives palette shows too few buttons";
    KeepPicture(desktop_->Capture(primitives.rect), "solids-primitives.png");

    // Its Block button; the block tool places a box on a fresh installation:
    // two base corners, then the height.
    desktop_->Click(primitives.rect.x + kinds[kBlockButton].CentreX(),
                    primitives.rect.y + kinds[kBlockButton].CentreY());
    desktop_->Settle(1500);
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    // About the base's edge along the first corner's row (the grid snap
    // may move the corner a few pixels), away from both ends, where the
    // pointer and its snap hint are.
    const Rect baseEdge{cx + 25, cy - 15, 50, 31};
    const QImage empty = Still();
    desktop_->Click(cx, cy);
    desktop_->Settle(700);
    const QImage first = desktop_->Settle(1000);
    desktop_->Move(cx + 120, cy - 60);
    const QImage following = desktop_->Settle(1500);
    EXPECT_GT(DifferingPixels(first, following, baseEdge), 20) << "no box follows the pointer";
    desktop_->Click(cx + 120, cy - 60);
    desktop_->Settle(700);
    desktop_->Move(cx + 120, cy - 90);
    desktop_->Settle(700);
    desktop_->Click(cx + 120, cy - 90);
    const QImage drawn = Still();
    KeepPicture(drawn, "solids-block.png");
    EXPECT_GT(DifferingPixels(empty, drawn, baseEdge), 20) << "the block does not show";
    LeaveToolAndCheck();
}

// A face tool on the desktop: a block drawn from the Primitives flyout, then
// the Face Opts flyout torn off, its Stretch button pressed, the block
// clicked and two points given along it: the stretched block shows longer.
TEST_F(SolidTools, ABlockStretchedFromTheFaceOptsFlyoutShowsLonger) {
    WindowInfo solids, primitives;
    std::vector<Rect> kinds;
    ASSERT_NO_FATAL_FAILURE(OpenPrimitives(&solids, &primitives, &kinds));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    DrawBlock(primitives, kinds, cx, cy, 120, 60, 30);
    const QImage block = Still();

    const std::string faceOptsName = TearOff(&solids, kFaceOptsGroup, 250, 50);
    ASSERT_FALSE(faceOptsName.empty()) << "the Face Opts flyout did not come off as a palette";
    WindowInfo faceOpts;
    const std::vector<Rect> tools = ButtonsOf(faceOptsName, false, &faceOpts);
    ASSERT_EQ(tools.size(), 9u) << "the Face Opts palette shows no nine buttons";
    KeepPicture(desktop_->Capture(faceOpts.rect), "solids-face-opts.png");
    desktop_->Click(faceOpts.rect.x + tools[kStretchButton].CentreX(),
                    faceOpts.rect.y + tools[kStretchButton].CentreY());
    desktop_->Settle(1500);
    const QImage before = Still();
    // The block, then two points inside it along its first side.
    desktop_->Click(cx + 60, cy - 30);
    desktop_->Settle(1000);
    desktop_->Click(cx + 30, cy - 30);
    desktop_->Settle(700);
    desktop_->Click(cx + 90, cy - 30);
    const QImage stretched = Still();
    KeepPicture(stretched, "solids-stretched.png");
    const Rect around{cx - 150, cy - 200, 450, 350};
    EXPECT_GT(DifferingPixels(before, stretched, around), 20) << "the stretched block does not show";
    EXPECT_GT(DifferingPixels(block, stretched, around), 20);
    LeaveToolAndCheck();
}

// The sweep tools on the desktop: the Profiles flyout torn off, its Sweep,
// Sweep 2 Rail and Pipe buttons pressed in turn; each shows its first prompt
// (the status line changes), takes a click in the empty drawing and ends
// with Escape, and the program answers after each.
TEST_F(SolidTools, TheSweepButtonsOfTheProfilesFlyoutRunTheirTools) {
    constexpr size_t kProfilesGroup = 1;
    constexpr size_t kSweepButtons[] = {2, 3, 7};  // Sweep, Sweep 2 Rail, Pipe
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    const std::string profilesName = TearOff(&solids, kProfilesGroup, 250, -150);
    ASSERT_FALSE(profilesName.empty()) << "the Profiles flyout did not come off as a palette";
    const WindowInfo frame = Frame();
    const Rect statusStrip{frame.rect.x, frame.rect.y + frame.rect.h - 40, frame.rect.w, 40};
    for (size_t button : kSweepButtons) {
        SCOPED_TRACE("Profiles button " + std::to_string(button));
        WindowInfo profiles;
        const std::vector<Rect> tools = ButtonsOf(profilesName, false, &profiles);
        ASSERT_EQ(tools.size(), 8u) << "the Profiles palette shows no eight buttons";
        const QImage before = Still();
        desktop_->Click(profiles.rect.x + tools[button].CentreX(), profiles.rect.y + tools[button].CentreY());
        const QImage pressed = Still();
        EXPECT_GT(DifferingPixels(before, pressed, statusStrip), 0) << "the tool showed no prompt";
        desktop_->Click(frame.rect.CentreX() + 200, frame.rect.CentreY());
        desktop_->Settle(1000);
        desktop_->Key("Escape");
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        ASSERT_TRUE(program_->Running()) << "the program ended";
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        if (HasFailure())
            KeepPicture(pressed, "profiles-button-" + std::to_string(button) + ".png");
    }
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

// A feature tool on the desktop: a block drawn from the Primitives flyout,
// the Features flyout torn off, its Shell button pressed, the block clicked
// and then its face there: the block, hollowed with that face open, shows
// changed.
TEST_F(SolidTools, AShellFromTheFeaturesFlyoutHollowsADrawnBlock) {
    WindowInfo solids, primitives;
    std::vector<Rect> kinds;
    ASSERT_NO_FATAL_FAILURE(OpenPrimitives(&solids, &primitives, &kinds));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    DrawBlock(primitives, kinds, cx, cy, 120, 60, 30);

    ASSERT_NO_FATAL_FAILURE(PressFeaturesButton(&solids, kShellButton));
    const QImage before = Still();
    // The block, then the face under the same place.
    desktop_->Click(cx + 60, cy - 30);
    desktop_->Settle(1500);
    desktop_->Click(cx + 60, cy - 30);
    const QImage shelled = Still();
    KeepPicture(shelled, "solids-shelled.png");
    const Rect around{cx - 150, cy - 200, 450, 350};
    EXPECT_GT(DifferingPixels(before, shelled, around), 20) << "the shelled block does not show";
    LeaveToolAndCheck();
}

// The data-entry bar lies under the menu bar, its picture buttons 30 pixels
// apart from its left end: the Blend and Chamfer tools show two (constant and
// variable), the Hole tool three (plain, counterbored, countersunk). Each
// shows its picture, which is read in the buttons' upper half (the Tools
// palette lies over the lower half of the first ones).
TEST_F(SolidTools, TheFeaturesToolsShowAPictureOnEachOptionButtonOfTheBar) {
    struct Tool {
        const char* name;
        size_t button;
        int pictures;
    };
    constexpr Tool kTools[] = {{"Blend", 0, 2}, {"Chamfer", 1, 2}, {"Hole", kHoleButton, 3}};
    constexpr int kSlots = 5;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo solids;
    ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
    const std::string featuresName = TearOff(&solids, kFeaturesGroup, 250, 50);
    ASSERT_FALSE(featuresName.empty()) << "the Features flyout did not come off as a palette";
    const WindowInfo frame = Frame();
    // The band of the bar's buttons' upper half, below the menu bar.
    auto drawnIn = [&](const QImage& screen, int slot) {
        int drawn = 0;
        for (int y = frame.rect.y + 26; y < frame.rect.y + 40; ++y)
            for (int x = frame.rect.x + 8 + 30 * slot; x < frame.rect.x + 28 + 30 * slot; ++x) {
                const QRgb p = screen.pixel(x, y);
                const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
                const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
                // Ink, and the blue and red of the drawings; not the bar's greys.
                if (hi < 0x60 || hi - lo > 0x30)
                    ++drawn;
            }
        return drawn;
    };
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        WindowInfo features;
        const std::vector<Rect> tools = ButtonsOf(featuresName, false, &features);
        ASSERT_EQ(tools.size(), 7u) << "the Features palette shows no seven buttons";
        desktop_->Click(features.rect.x + tools[tool.button].CentreX(),
                        features.rect.y + tools[tool.button].CentreY());
        const QImage shown = Still();
        int pictures = 0;
        for (int slot = 0; slot < kSlots; ++slot)
            if (drawnIn(shown, slot) >= 15)
                ++pictures;
            else
                break;
        EXPECT_EQ(pictures, tool.pictures) << "option buttons with a picture, from the bar's left end";
        if (HasFailure())
            KeepPicture(shown.copy(frame.rect.x, frame.rect.y, 400, 80),
                        std::string("bar-of-") + tool.name + ".png");
        desktop_->Key("Escape");
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        ASSERT_TRUE(program_->Running()) << "the program ended";
    }
}

// The Information menu's rows, separators left out: Length, Measure (the
// area) and Volume.
constexpr size_t kInformationMenu = 8;
constexpr size_t kMeasureRow = 5;
constexpr size_t kVolumeRow = 6;

TEST_F(SolidTools, TheInformationMenuMeasuresTheVolumeAndSurfaceAreaOfASelectedBlock) {
    WindowInfo solids, primitives;
    std::vector<Rect> kinds;
    ASSERT_NO_FATAL_FAILURE(OpenPrimitives(&solids, &primitives, &kinds));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    DrawBlock(primitives, kinds, cx, cy, 120, 60, 30);
    // The Tools palette's Select button, and a box dragged around the block.
    ASSERT_NO_FATAL_FAILURE(BoxDrawnBlock(cx, cy));
    Still();

    // Each row opens its report, titled by what it measures; OK closes it.
    struct Report {
        size_t row;
        const char* what;
    };
    // The surface area shows in the "Verify Area" window (titled "Area"), its
    // caption and three values in the window's frame.
    for (const Report& report : {Report{kVolumeRow, "Volume"}, Report{kMeasureRow, "Area"}}) {
        SCOPED_TRACE(report.what);
        const WindowInfo menu = OpenMenu(kInformationMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Information menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kVolumeRow);
        EXPECT_TRUE(rows[report.row].enabled) << "the row is greyed with a block selected";
        const std::set<xcb_window_t> before = WindowIds();
        desktop_->Click(rows[report.row].rect.x + 40, rows[report.row].rect.CentreY());
        WindowInfo shown;
        const bool opened = WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && IsDialog(w)) {
                        shown = w;
                        return true;
                    }
                return false;
            },
            5000);
        EXPECT_TRUE(opened) << "no report showed";
        if (opened) {
            EXPECT_EQ(shown.name.rfind(report.what, 0), 0u)
                << "the report is titled \"" << shown.name << "\"";
        }
        KeepPicture(desktop_->Capture(),
                    std::string("information-") + (report.row == kVolumeRow ? "volume" : "area") + ".png");
        if (opened && report.row == kMeasureRow) {
            // Dark text on at least three rows of the frame: the caption and the values.
            desktop_->Settle(800);
            const QImage window = desktop_->Capture(shown.rect);
            int inkRows = 0;
            for (int y = 4; y < window.height() * 3 / 4; ++y) {
                int ink = 0;
                for (int x = 10; x < window.width() - 10; ++x)
                    ink += qGray(window.pixel(x, y)) < 90 ? 1 : 0;
                inkRows += ink > 4 ? 1 : 0;
            }
            EXPECT_GE(inkRows, 12) << "the area window shows no values";
        }
        for (const std::string& stuck : AnswerNewWindows(before))
            ADD_FAILURE() << stuck;
        ASSERT_TRUE(program_->Running()) << "the program ended";
    }
}

// Information > Mass Properties... with the block selected opens the dialog;
// its volume field shows a value; OK with the centroid box checked puts one
// point in the drawing, and Edit > Undo takes it away.
constexpr size_t kMassPropertiesRow = 7;
constexpr size_t kEditMenu = 1;

TEST_F(SolidTools, TheMassPropertiesDialogMarksTheCentroidOfASelectedBlock) {
    WindowInfo solids, primitives;
    std::vector<Rect> kinds;
    ASSERT_NO_FATAL_FAILURE(OpenPrimitives(&solids, &primitives, &kinds));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    DrawBlock(primitives, kinds, cx, cy, 120, 60, 30);
    ASSERT_NO_FATAL_FAILURE(BoxDrawnBlock(cx, cy));
    const QImage selected = Still();
    const Rect around{cx - 120, cy - 160, 360, 260};

    const WindowInfo menu = OpenMenu(kInformationMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Information menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kMassPropertiesRow);
    EXPECT_TRUE(rows[kMassPropertiesRow].enabled) << "the row is greyed with a block selected";
    const std::set<xcb_window_t> before = WindowIds();
    desktop_->Click(rows[kMassPropertiesRow].rect.x + 40, rows[kMassPropertiesRow].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "the row opened no window";
    EXPECT_EQ(dialog.name, "Mass Properties");
    desktop_->Settle(1000);
    const QImage shown = desktop_->Capture(dialog.rect);
    KeepPicture(shown, "mass-properties.png");
    // Dark digits in the volume field (the first value, left of the middle).
    int ink = 0;
    for (int y = shown.height() * 21 / 100; y < shown.height() * 29 / 100; ++y)
        for (int x = shown.width() * 14 / 100; x < shown.width() * 28 / 100; ++x)
            ink += qGray(shown.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(ink, 10) << "the volume field shows no value";
    const auto at = [&](double fx, double fy) {
        desktop_->Click(dialog.rect.x + static_cast<int>(fx * dialog.rect.w),
                        dialog.rect.y + static_cast<int>(fy * dialog.rect.h));
        desktop_->Settle(500);
    };
    at(0.81, 0.745);  // the centroid points box
    at(0.89, 0.09);   // OK
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "OK did not end the dialog";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    desktop_->Settle(1000);
    const QImage marked = Still();
    KeepPicture(marked, "mass-properties-point.png");
    const int pointInk = DifferingPixels(selected, marked, around);
    EXPECT_GT(pointInk, 0) << "no centroid point shows";

    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(1500);
    const QImage undone = Still();
    KeepPicture(undone, "mass-properties-undone.png");
    EXPECT_LT(DifferingPixels(selected, undone, around), pointInk) << "the point is still shown";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace

// A feature tool on the desktop: a block drawn from the Primitives flyout,
// the Features flyout torn off, its Hole button pressed, the block's top
// clicked and the hole's place clicked on it: the hole shows in the block.
TEST_F(SolidTools, AHoleDrilledFromTheFeaturesFlyoutShowsInTheBlock) {
    // The face click meets the faces behind it; the chooser is not tested here.
    UserPreferences(kAmbPopupOff);
    WindowInfo solids, primitives;
    std::vector<Rect> kinds;
    ASSERT_NO_FATAL_FAILURE(OpenPrimitives(&solids, &primitives, &kinds));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    DrawBlock(primitives, kinds, cx, cy, 160, 100, 30);
    Still();

    ASSERT_NO_FATAL_FAILURE(PressFeaturesButton(&solids, kHoleButton));
    const QImage before = Still();
    // The block's top, then the hole's place on it.
    desktop_->Click(cx + 80, cy - 50);
    desktop_->Settle(1000);
    desktop_->Click(cx + 80, cy - 50);
    const QImage drilled = Still();
    KeepPicture(drilled, "solids-hole.png");
    const Rect around{cx + 40, cy - 90, 80, 80};
    EXPECT_GT(DifferingPixels(before, drilled, around), 20) << "the hole does not show";
    LeaveToolAndCheck();
}

namespace {

// The View menu's Isometric row.
constexpr size_t kViewMenu = 3;
constexpr size_t kIsometricRow = 7;
// Hole subtypes: plain, counterbored, countersunk.
constexpr int kFirstHoleSubtype = 212, kLastHoleSubtype = 214;

// The drawn edges of a wireframe solid are black; the grid is grey.
bool Edge(const QImage& picture, int x, int y) {
    return qGray(picture.pixel(x, y)) < 60;
}

// A point of a block's top face as the Isometric view shows it in wireframe:
// down the middle column of its black edges, between the first edge met (the
// top face's far side) and the next (its near side). False when the column
// does not show two edges.
bool TopFacePoint(const QImage& picture, const Rect& within, int* x, int* y) {
    int left = INT32_MAX, right = -1, top = INT32_MAX;
    for (int py = within.y; py < within.y + within.h; ++py)
        for (int px = within.x; px < within.x + within.w; ++px)
            if (Edge(picture, px, py)) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
            }
    if (right < 0)
        return false;
    const int column = (left + right) / 2;
    int py = top;
    while (py < within.y + within.h && !Edge(picture, column, py))
        ++py;
    while (py < within.y + within.h && Edge(picture, column, py))
        ++py;
    const int farSide = py;
    while (py < within.y + within.h && !Edge(picture, column, py))
        ++py;
    if (py >= within.y + within.h)
        return false;
    *x = column;
    *y = (farSide + py) / 2;
    return true;
}

// The solid tools where the user's clicks land, a group of its own.
class SolidPicks : public SolidTools {
  protected:
    // The program started, the Primitives and Features flyouts torn off, a
    // block drawn in the Top view (two base corners and a height) and the
    // view turned by View > Isometric: the Features palette's name, the
    // drawing left of the palettes and a point of the block's top face.
    // Failures are fatal.
    void BlockInTheIsometricView(std::string* featuresName, Rect* drawing, int* hx, int* hy) {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        WindowInfo solids;
        ASSERT_TRUE(ShowSolids(&solids)) << "Window > Solids showed no Solids palette";
        const std::string primitivesName = TearOff(&solids, 0, 300, -300);
        ASSERT_FALSE(primitivesName.empty()) << "the Primitives flyout did not come off as a palette";
        *featuresName = TearOff(&solids, kFeaturesGroup, 300, -250);
        ASSERT_FALSE(featuresName->empty()) << "the Features flyout did not come off as a palette";
        WindowInfo primitives;
        const std::vector<Rect> kinds = ButtonsOf(primitivesName, false, &primitives);
        ASSERT_GE(kinds.size(), 9u);
        desktop_->Click(primitives.rect.x + kinds[kBlockButton].CentreX(),
                        primitives.rect.y + kinds[kBlockButton].CentreY());
        desktop_->Settle(1500);
        const WindowInfo frame = Frame();
        const int cx = frame.rect.CentreX() - 150, cy = frame.rect.CentreY() + 100;
        for (const auto& [x, y] :
             {std::pair{cx, cy}, std::pair{cx + 240, cy - 160}, std::pair{cx + 240, cy - 190}}) {
            desktop_->Move(x, y);
            desktop_->Settle(700);
            desktop_->Click(x, y);
            desktop_->Settle(700);
        }
        desktop_->Key("Escape");
        ASSERT_NO_FATAL_FAILURE(ChooseView(kIsometricRow));
        const QImage block = Still();
        KeepPicture(block, "picks-isometric-block.png");
        *drawing = Rect{frame.rect.x + 100, frame.rect.y + 120, 900, frame.rect.h - 250};
        ASSERT_TRUE(TopFacePoint(block, *drawing, hx, hy))
            << "no block's top face shows in the Isometric view";
    }
    // The Features palette's button pressed.
    void PressFeature(const std::string& featuresName, size_t button) {
        WindowInfo features;
        const std::vector<Rect> tools = ButtonsOf(featuresName, false, &features);
        ASSERT_EQ(tools.size(), 7u) << "the Features palette shows no seven buttons";
        desktop_->Click(features.rect.x + tools[button].CentreX(), features.rect.y + tools[button].CentreY());
        desktop_->Settle(1500);
    }
    void ChooseView(size_t row) {
        const WindowInfo menu = OpenMenu(kViewMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row);
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        Park();
        desktop_->Settle(2000);
    }
};

}  // namespace

// A hole clicked in the Isometric view: a block drawn in the Top view, the
// view turned by View > Isometric, the Hole tool started from the torn-off
// Features flyout, the block's visible top face clicked and the hole's place
// clicked on it. The hole's opening shows about the place clicked, and the
// saved document, read back, holds the hole with its location on the top face.
TEST_F(SolidPicks, AHoleClickedOnTheTopFaceInTheIsometricViewLandsThere) {
    // The click on the wireframe top also meets the bottom face behind it:
    // with "AmbPopup" off the program takes the face without asking, as the
    // user who set it expects; the choice among candidates is not tested here.
    UserPreferences(kAmbPopupOff);
    std::string featuresName;
    Rect drawing;
    int hx = 0, hy = 0;
    ASSERT_NO_FATAL_FAILURE(BlockInTheIsometricView(&featuresName, &drawing, &hx, &hy));

    ASSERT_NO_FATAL_FAILURE(PressFeature(featuresName, kHoleButton));
    const QImage before = Still();
    // The top face, then the hole's place on it.
    desktop_->Move(hx, hy);
    desktop_->Settle(500);
    desktop_->Click(hx, hy);
    desktop_->Settle(1000);
    desktop_->Click(hx, hy);
    const QImage drilled = Still();
    KeepPicture(drilled, "picks-isometric-hole.png");
    desktop_->Key("Escape");
    desktop_->Settle(700);

    // The opening: a circle on the top face shows as an ellipse, its height
    // 0.577 of its width in the Isometric view, about the point clicked; the
    // hole's edges below it keep within its width.
    const Rect opening = ChangedBox(before, drilled, {hx - 120, hy - 120, 240, 240});
    ASSERT_FALSE(opening.Empty()) << "the hole does not show";
    const double halfWidth = opening.w / 2.0;
    EXPECT_NEAR(opening.x + halfWidth, hx, 4) << "the opening is beside the click";
    EXPECT_NEAR(opening.y + 0.577 * halfWidth, hy, 5) << "the opening is above or below the click";

    const std::string path = Scratch() + "/isometric-hole.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    const SavedEntity* hole = nullptr;
    for (const SavedEntity& e : saved)
        if (e.subType >= kFirstHoleSubtype && e.subType <= kLastHoleSubtype)
            hole = &e;
    ASSERT_NE(hole, nullptr) << "the document holds no hole";
    ASSERT_EQ(hole->points.size(), 1u);
    ASSERT_TRUE(hole->HasBody());
    const SavedPoint at = hole->points[0];
    EXPECT_NEAR(at.z, hole->max[2], 1e-6) << "the location is not on the top face";
    EXPECT_GT(at.x, hole->min[0] + 0.1);
    EXPECT_LT(at.x, hole->max[0] - 0.1);
    EXPECT_GT(at.y, hole->min[1] + 0.1);
    EXPECT_LT(at.y, hole->max[1] - 0.1);
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The Pick Object list over a click that meets two faces: the Hole tool
// started in the Isometric view and the block's top face clicked, which in
// wireframe also meets the bottom face behind it. The pointer rested on each
// row in turn, without a click, draws that row's face in the selection
// colour: the top face's highlight lies higher on the screen than the bottom
// face's. Escape closes the list and the tool takes nothing.
TEST_F(SolidPicks, ThePickObjectRowUnderThePointerHighlightsItsFace) {
    std::string featuresName;
    Rect drawing;
    int hx = 0, hy = 0;
    ASSERT_NO_FATAL_FAILURE(BlockInTheIsometricView(&featuresName, &drawing, &hx, &hy));
    ASSERT_NO_FATAL_FAILURE(PressFeature(featuresName, kHoleButton));
    desktop_->Move(hx, hy);
    desktop_->Settle(500);
    desktop_->Click(hx, hy);
    desktop_->Settle(1000);
    WindowInfo chooser;
    ASSERT_TRUE(WaitForChooser(&chooser)) << "the click on the top face opened no Pick Object list";
    const std::vector<std::pair<int, int>> rows = ChooserRows(desktop_->Capture(chooser.rect));
    ASSERT_GE(rows.size(), 2u) << "the list does not show the two faces";
    // The red of the selection colour in the drawing, away from the list.
    auto redInk = [&](const QImage& screen, double* centreY) {
        int count = 0;
        double sum = 0;
        for (int y = drawing.y; y < drawing.y + drawing.h; ++y)
            for (int x = drawing.x; x < drawing.x + drawing.w; ++x) {
                if (x >= chooser.rect.x - 10 && x < chooser.rect.x + chooser.rect.w + 10 &&
                    y >= chooser.rect.y - 30 && y < chooser.rect.y + chooser.rect.h + 10)
                    continue;
                const QRgb p = screen.pixel(x, y);
                if (qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90) {
                    ++count;
                    sum += y;
                }
            }
        *centreY = count > 0 ? sum / count : 0.0;
        return count;
    };
    double centre[2] = {0, 0};
    int ink[2] = {0, 0};
    for (int r : {1, 0}) {
        desktop_->Move(chooser.rect.x + 30, chooser.rect.y + (rows[r].first + rows[r].second) / 2);
        desktop_->Settle(1000);
        const QImage shown = desktop_->Capture();
        KeepPicture(shown, "picks-chooser-row" + std::to_string(r) + ".png");
        ink[r] = redInk(shown, &centre[r]);
    }
    EXPECT_GT(ink[0], 20) << "the first row's face is not drawn in the selection colour";
    EXPECT_GT(ink[1], 20) << "the second row's face is not drawn in the selection colour";
    EXPECT_GT(std::fabs(centre[0] - centre[1]), 8.0) << "both rows highlight the same place";
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(chooser.name, false, &chooser); }, 5000))
        << "Escape left the list open";
    LeaveToolAndCheck();
}

namespace {

// The sphere page of the Edit Object window on the desktop: a sphere drawn
// from the torn-off Primitives palette with one click, Window > Edit Object
// opened on it, a diameter three times its own typed into the sphere tab's
// diameter field (its fourth, below the centre) and Apply clicked: the
// sphere's silhouette grows on the screen; Edit > Undo brings it back.
class DesktopEditSolid : public SolidTools {
  protected:
    // The width of what darkened since `before` on the rows through the
    // point, within reach and outside the box: the silhouette's width.
    static int DarkenedWidth(const QImage& before, const QImage& after, int x, int y, int reach,
                             const Rect& skip, int* rightmost = nullptr) {
        int left = -1, right = -1;
        for (int py = std::max(0, y - 2); py <= y + 2 && py < after.height(); ++py)
            for (int px = std::max(0, x - reach); px < std::min(after.width(), x + reach); ++px) {
                if (skip.Contains(px, py) || qGray(before.pixel(px, py)) - qGray(after.pixel(px, py)) <= 40)
                    continue;
                left = left < 0 ? px : std::min(left, px);
                right = std::max(right, px);
            }
        if (rightmost != nullptr)
            *rightmost = right;
        return left < 0 ? 0 : right - left;
    }
    // The top rows of the white fields on the window's page, from the top: the
    // fields end about 200 pixels into the window, their texts start at the left.
    static std::vector<int> FieldRows(const QImage& screen, const Rect& window) {
        return WhiteFieldRows(screen, window);
    }
};

TEST_F(DesktopEditSolid, ADiameterTypedOnTheSphereTabGrowsTheSphereIsSavedAndUndoShrinksIt) {
    constexpr size_t kSphereButton = 0;
    constexpr size_t kEditMenu = 1;
    constexpr int kApplyX = 91, kApplyY = 381;
    WindowInfo solids, primitives;
    std::vector<Rect> kinds;
    ASSERT_NO_FATAL_FAILURE(OpenPrimitives(&solids, &primitives, &kinds));
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 350, cy = frame.rect.CentreY() + 60;
    const QImage empty = Still();
    desktop_->Click(primitives.rect.x + kinds[kSphereButton].CentreX(),
                    primitives.rect.y + kinds[kSphereButton].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx, cy);
    desktop_->Settle(1500);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    const QImage drawn = Still();
    KeepPicture(drawn, "edit-solid-sphere-drawn.png");
    int edge = -1;
    const int drawnWidth = DarkenedWidth(empty, drawn, cx, cy, 300, Rect{}, &edge);
    ASSERT_GT(drawnWidth, 6) << "the sphere does not show where it was clicked";

    // The Tools palette's arrow, then a click on the sphere's outline selects it.
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_FALSE(cells.empty()) << "the Tools palette shows no buttons";
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(1000);
    desktop_->Click(edge, cy);
    desktop_->Settle(1500);

    // Window > Edit Object on the selected sphere.
    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE(OpenEditObject(&window));
    const QImage open = desktop_->Capture();
    KeepPicture(open, "edit-solid-sphere-tab.png");
    const std::vector<int> fields = FieldRows(open, window.rect);
    ASSERT_GE(fields.size(), 4u) << "the sphere tab shows no centre and diameter fields";

    // Three times the tool's first diameter (1), typed over the lowest field's text, then Apply.
    desktop_->Click(window.rect.x + 150, fields.back() + 8);
    desktop_->Settle(500);
    desktop_->Key("End");
    desktop_->Key("shift+Home");
    desktop_->Type("3");
    desktop_->Settle(500);
    KeepPicture(desktop_->Capture(window.rect), "edit-solid-sphere-typed.png");
    desktop_->Click(window.rect.x + kApplyX, window.rect.y + kApplyY);
    desktop_->Settle(2000);
    const QImage applied = Still();
    KeepPicture(applied, "edit-solid-sphere-applied.png");
    const Rect covered{window.rect.x - 8, window.rect.y - 30, window.rect.w + 16, window.rect.h + 38};
    EXPECT_GT(DarkenedWidth(empty, applied, cx, cy, 400, covered), 2 * drawnWidth)
        << "the sphere was not redrawn at the typed diameter";

    // File > Save As: the saved sphere has the typed diameter, and the File
    // menu lists the document as its newest recent file.
    constexpr size_t kFileMenu = 0;
    const WindowInfo fileBefore = OpenMenu(kFileMenu);
    ASSERT_NE(fileBefore.id, XCB_WINDOW_NONE) << "the File menu did not open";
    const size_t fixedRows = RowsOf(fileBefore).size();
    CloseMenus();
    const std::string path = Scratch() + "/edited-sphere.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    const SavedEntity* sphere = nullptr;
    for (const SavedEntity& e : saved)
        if (e.type == kSavedSolid && e.HasBody())
            sphere = &e;
    ASSERT_NE(sphere, nullptr) << "the document holds no solid: " << Describe(saved);
    const double radius = 1.5;
    EXPECT_NEAR(sphere->volume, 4.0 / 3.0 * 3.14159265358979 * radius * radius * radius, 1e-3)
        << Describe(*sphere);
    EXPECT_NEAR(sphere->Size(0), 2 * radius, 1e-3) << Describe(*sphere);
    const WindowInfo fileAfter = OpenMenu(kFileMenu);
    ASSERT_NE(fileAfter.id, XCB_WINDOW_NONE) << "the File menu did not open";
    EXPECT_EQ(RowsOf(fileAfter).size(), fixedRows + 1) << "the saved document is not on the File menu";
    KeepPicture(desktop_->Capture(fileAfter.rect), "edit-solid-sphere-recent.png");
    CloseMenus();

    // Edit > Undo, the menu's first row: the sphere as drawn.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "edit-solid-sphere-undone.png");
    EXPECT_NEAR(DarkenedWidth(empty, undone, cx, cy, 400, covered), drawnWidth, 6)
        << "Undo did not bring the sphere back to its size";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace

}  // namespace torvex::desktop
