// The solid tool families on the desktop, one case each, as a user meets
// them: Window > Solids and its flyouts torn off into palettes of their own,
// the Tools palette for the curves, the View and Work Plane menus for a side
// view, Window > Assembly for the Mate; every pick a real click in the
// drawing, every value one the user types. Each case ends by saving the
// drawing through File > Save As and reading the document back with the
// suite's reader: the solid the user meant is there, of its kind, with its
// volume, box and the inputs it hid.
//
// Clicks land on the drawing's grid. A fresh installation draws a major line
// every inch and snaps to the grid, so the cases find the major lines in the
// picture and click on their crossings: a block from one crossing to another
// is a whole number of inches. (A block drawn by clicks in the top view is
// as high as its base is long along X.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTight = 1e-6;
// Box sizes are read off kernel boxes, which may stand a tolerance proud.
constexpr double kBoxSlack = 1e-4;

// The Solids palette's groups, and the items of their flyouts used here.
constexpr size_t kPrimitivesGroup = 0, kProfilesGroup = 1, kFeaturesGroup = 2, kUtilsGroup = 3,
                 kFaceOptsGroup = 4;
constexpr size_t kBlockButton = 2, kCylinderButton = 3;
constexpr size_t kLatheButton = 0, kSweepButton = 2;
constexpr size_t kBlendButton = 0, kBossButton = 3;
constexpr size_t kSubtractButton = 1, kThickenButton = 6, kRibButton = 8;
constexpr size_t kOffsetButton = 3, kDeformButton = 7;
// The Tools palette's Line and Circle buttons.
constexpr size_t kLineButton = 1, kCircleButton = 3;
// The Assembly palette's Mate button (after Connection).
constexpr size_t kMateButton = 1;
// The menu bar's File, View and Work Plane menus, and the rows used here.
constexpr size_t kFileMenu = 0, kEditMenu = 1, kViewMenu = 3, kWorkPlaneMenu = 4;
constexpr size_t kSaveAsRow = 4;
constexpr size_t kRightViewRow = 1, kTopViewRow = 3;
constexpr size_t kWorldPlaneRow = 0, kAlignWithViewRow = 4;
// Window > Assembly.
constexpr size_t kAssemblyRow = 8;

// Saved subtypes of the solids the tools make.
constexpr int kCylinderAxis = 141, kBlockBox = 122, kLathe = 1, kSweep = 3, kAssembly = 45, kMate = 1;
constexpr int kDeform = 244;
constexpr int kBoss = 215, kOffsetFace = 239, kThicken = 242, kEdgeBlend = 235, kSubtract = 201, kRib = 227;

// The fresh installation's remembered sizes: a cylinder 2 across, a boss 1
// across and half an inch high, a blend of radius half an inch.
constexpr double kCylinderRadius = 1.0, kBossRadius = 0.5, kBossHeight = 0.5, kBlendRadius = 0.5;

class SolidFamilies : public DesktopTest {
  protected:
    // The program started, the drawing's grid found and the Select tool's
    // prompt, which the program starts with, kept.
    void Begin() {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(FindTheGrid());
        selectPrompt_ = desktop_->Capture(PromptStrip());
    }
    // A palette's button pressed, once its tool's prompt shows (as
    // PressUntilPrompt has it, against the Select tool's prompt).
    void Press(const std::string& name, size_t button, size_t fewest, bool mayRun = false) {
        PressUntilPrompt(name, button, fewest, selectPrompt_, mayRun);
    }
    // Window > Solids until the Solids palette shows.
    void ShowSolidsPalette() {
        ASSERT_TRUE(ShowSolids(&solids_)) << "Window > Solids showed no Solids palette";
    }
    // Where torn-off palettes go: above the rows of the drawing the cases click in.
    int PaletteRow() { return Frame().rect.y + 100; }

    // The grid of the drawing as it shows now.
    Grid FindGrid() { return DrawingGrid(Still(), Frame().rect); }
    void FindTheGrid() {
        grid_ = FindGrid();
        ASSERT_TRUE(grid_.Found()) << "no grid found in the drawing (" << grid_.xs.size() << " columns, "
                                   << grid_.ys.size() << " rows)";
    }

    // A click in the drawing, the pointer brought there first, as a hand does.
    // A click; where it finds more than one entity the pick object chooser
    // asks, and its first row (the face or edge under the pointer) is taken.
    void ClickAt(int x, int y) {
        desktop_->Move(x, y);
        desktop_->Settle(700);
        desktop_->Click(x, y);
        desktop_->Settle(1000);
        WindowInfo chooser;
        if (WaitForChooser(&chooser, 300)) {
            const std::vector<std::pair<int, int>> rows = ChooserRows(desktop_->Capture(chooser.rect));
            ASSERT_FALSE(rows.empty()) << "the chooser shows no row";
            ASSERT_TRUE(DesktopTest::ChooseRow(chooser, rows.front()))
                << "the chooser stayed after its row was clicked";
        }
    }
    void ClickAtGrid(int i, int j, int dx = 0, int dy = 0) { ClickAt(grid_.X(i) + dx, grid_.Y(j) - dy); }
    // A block by its base's corners at two grid crossings (the Block tool
    // running); the height click lies off the base's corner, in the plane.
    void DrawBlock(int i0, int j0, int i1, int j1) {
        ClickAtGrid(i0, j0);
        desktop_->Move((grid_.X(i0) + grid_.X(i1)) / 2, (grid_.Y(j0) + grid_.Y(j1)) / 2);
        desktop_->Settle(700);
        ClickAtGrid(i1, j1);
        ClickAt(grid_.X(i1), grid_.Y(j1) - grid_.Cell() / 2);
    }
    // The Primitives flyout torn off, its Block button pressed.
    void StartBlocks() {
        ASSERT_NO_FATAL_FAILURE(
            PressOnFlyout(kPrimitivesGroup, "Primitives", 150, kBlockButton, 9, true, &primitives_));
    }
    // The flyout of the Solids palette's group (its title for the failure)
    // torn off to `offset` pixels right of the frame's centre, above the
    // drawing, and its button pressed (the flyout holds at least `fewest`;
    // mayRun as Press takes it); the flyout's name in *name when asked.
    // Failures are fatal.
    void PressOnFlyout(size_t group, const std::string& title, int offset, size_t button, size_t fewest,
                       bool mayRun = false, std::string* name = nullptr) {
        const std::string flyout =
            TearOffGroup(&solids_, group, kFaceOptsGroup + 1, Frame().rect.CentreX() + offset, PaletteRow());
        ASSERT_FALSE(flyout.empty()) << "the " << title << " flyout did not come off as a palette";
        if (name)
            *name = flyout;
        ASSERT_NO_FATAL_FAILURE(Press(flyout, button, fewest, mayRun));
    }
    // A 3 x 2 block drawn from the Primitives flyout, then a button of the
    // torn-off flyout of `group` pressed (it holds at least `fewest`), the
    // block's top clicked and `value` typed: what a face tool is given.
    void ValueOnABlocksTop(size_t group, size_t button, size_t fewest, const std::string& value) {
        ASSERT_NO_FATAL_FAILURE(StartBlocks());
        DrawBlock(0, -1, 3, 1);
        ASSERT_NO_FATAL_FAILURE(PressOnFlyout(group, "group " + std::to_string(group), -350, button, fewest));
        ClickAtGrid(1, 0, grid_.Cell() / 3, grid_.Cell() / 3);
        TypeValue(value);
    }
    // Values typed into the drawing window go to the running tool's field;
    // Enter takes them.
    void TypeValue(const std::string& value) {
        desktop_->Move(grid_.X(-2), grid_.Y(-4));
        desktop_->Settle(700);
        desktop_->Type(value);
        desktop_->Settle(700);
        desktop_->Key("Return");
        desktop_->Settle(1500);
    }
    // A menu of the menu bar opened and its row clicked.
    void ChooseRow(size_t title, size_t row) {
        const WindowInfo menu = OpenMenu(title);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "menu " << title << " did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row) << "menu " << title;
        ASSERT_TRUE(rows[row].enabled) << "menu " << title << " row " << row << " is greyed";
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        Park();
        desktop_->Settle(2000);
    }

    // File > Save As into the test's folder, then the document read back.
    std::vector<SavedEntity> SaveAndReadBack(const std::string& name) {
        desktop_->Key("Escape");
        desktop_->Settle(1000);
        KeepPicture(Still(), "families-" + name + ".png");
        const std::string path = Scratch() + "/" + name + ".tx";
        const std::set<xcb_window_t> before = WindowIds();
        std::vector<SavedEntity> saved;
        const WindowInfo menu = OpenMenu(kFileMenu);
        if (menu.id == XCB_WINDOW_NONE) {
            ADD_FAILURE() << "the File menu did not open";
            return saved;
        }
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= kSaveAsRow) {
            ADD_FAILURE() << "the File menu has no Save As row";
            return saved;
        }
        desktop_->Click(rows[kSaveAsRow].rect.x + 40, rows[kSaveAsRow].rect.CentreY());
        const bool shown = WaitUntil(
            [&] {
                for (const WindowInfo& w : desktop_->Windows())
                    if (!before.count(w.id) && IsDialog(w))
                        return true;
                return false;
            },
            15000);
        if (!shown) {
            ADD_FAILURE() << "File > Save As showed no box";
            return saved;
        }
        desktop_->Settle(2000);
        desktop_->Type(path);
        desktop_->Key("Return");
        if (!WaitUntil([&] { return std::filesystem::exists(path); }, 15000)) {
            ADD_FAILURE() << "nothing was saved";
            return saved;
        }
        desktop_->Settle(2000);
        std::string why;
        EXPECT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &why)) << why;
        return saved;
    }
    // The one solid of the subtype in the saved document.
    static bool TheOne(const std::vector<SavedEntity>& saved, int subType, SavedEntity* out) {
        const std::vector<SavedEntity> found = SolidsOf(saved, subType);
        if (found.size() != 1)
            return false;
        *out = found[0];
        return true;
    }
    static void ExpectSize(const SavedEntity& e, double x, double y, double z) {
        EXPECT_NEAR(e.Size(0), x, kBoxSlack) << Describe(e);
        EXPECT_NEAR(e.Size(1), y, kBoxSlack) << Describe(e);
        EXPECT_NEAR(e.Size(2), z, kBoxSlack) << Describe(e);
    }
    void ExpectHealthy() {
        EXPECT_TRUE(program_->Running()) << "the program ended";
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
    }

    WindowInfo solids_;
    std::string primitives_;
    Grid grid_;
    QImage selectPrompt_;
};

// Primitives: the Cylinder button of the torn-off flyout, the centre of the
// base clicked and then the centre of the top three inches along: a
// cylinder of the remembered diameter lying along the two clicks.
TEST_F(SolidFamilies, ACylinderDrawnByItsAxisLiesAlongTheTwoClicks) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(
        PressOnFlyout(kPrimitivesGroup, "Primitives", 150, kCylinderButton, 9, false, &primitives_));
    ClickAtGrid(0, 0);
    desktop_->Move(grid_.X(2), grid_.Y(0));
    desktop_->Settle(700);
    ClickAtGrid(3, 0);

    const std::vector<SavedEntity> saved = SaveAndReadBack("cylinder");
    SavedEntity cylinder;
    ASSERT_TRUE(TheOne(saved, kCylinderAxis, &cylinder)) << Describe(saved);
    EXPECT_NEAR(cylinder.d[0], kCylinderRadius, kTight) << Describe(cylinder);
    EXPECT_NEAR(cylinder.volume, kPi * kCylinderRadius * kCylinderRadius * 3, kTight) << Describe(cylinder);
    ExpectSize(cylinder, 3, 2 * kCylinderRadius, 2 * kCylinderRadius);
    EXPECT_EQ(cylinder.faces, 3);
    ExpectHealthy();
}

// Profiles: a line and a circle drawn with the Tools palette, the Lathe
// button of the torn-off Profiles flyout, the circle clicked as the profile
// and the line as the axis: the circle, three inches from the line, turned
// a full turn about it makes a torus.
TEST_F(SolidFamilies, ACircleTurnedAboutALineByTheLatheIsATorus) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(Press("Tools", kLineButton, kCircleButton + 1));
    ClickAtGrid(-3, 4);
    desktop_->Move(grid_.X(-3), grid_.Y(0));
    desktop_->Settle(700);
    ClickAtGrid(-3, -4);
    desktop_->Key("Escape");
    ASSERT_NO_FATAL_FAILURE(Press("Tools", kCircleButton, kCircleButton + 1));
    ClickAtGrid(0, 0);
    desktop_->Move(grid_.X(0) + grid_.Cell() / 2, grid_.Y(0));
    desktop_->Settle(700);
    ClickAtGrid(1, 0);
    desktop_->Key("Escape");

    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kProfilesGroup, "Profiles", 150, kLatheButton, 8));
    // The circle on its outline, then the line away from the circle.
    ClickAtGrid(-1, 0);
    ClickAtGrid(-3, 2);

    const std::vector<SavedEntity> saved = SaveAndReadBack("lathe");
    SavedEntity torus;
    ASSERT_TRUE(TheOne(saved, kLathe, &torus)) << Describe(saved);
    EXPECT_NEAR(torus.d[0], 360, kTight) << "a full turn";
    EXPECT_NEAR(torus.volume, 2 * kPi * kPi * 3 * 1 * 1, 1e-6) << Describe(torus);
    ExpectSize(torus, 8, 2, 8);
    ExpectHealthy();
}

// A feature: a block drawn from the Primitives flyout, the Boss button of
// the torn-off Features flyout, the block's top clicked and then the boss's
// place at its middle: a boss of the remembered size stands on the top, in
// place of the block.
TEST_F(SolidFamilies, ABossPlacedOnABlocksTopStandsOnIt) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -1, 4, 1);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kFeaturesGroup, "Features", -350, kBossButton, 7));
    ClickAtGrid(1, 0, grid_.Cell() / 3, grid_.Cell() / 3);
    ClickAtGrid(2, 0);

    const std::vector<SavedEntity> saved = SaveAndReadBack("boss");
    SavedEntity block, boss;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kBoss, &boss)) << Describe(saved);
    EXPECT_NEAR(block.volume, 32, kTight);
    EXPECT_TRUE(block.hidden) << "the boss stands for the block";
    EXPECT_NEAR(boss.volume, 32 + kPi * kBossRadius * kBossRadius * kBossHeight, 1e-6) << Describe(boss);
    ExpectSize(boss, 4, 2, 4 + kBossHeight);
    EXPECT_NEAR(boss.min[2], 0, kBoxSlack);
    // On the middle of the top: the boss's own centre, taken out of the
    // centre of mass of block and boss, lies over the block's middle to
    // within a pixel. The place is a ray through the clicked pixel onto the
    // face, not a snapped point, so it carries the pixel's rounding.
    const double bossVolume = boss.volume - block.volume;
    const double pixel = 1.0 / grid_.Cell();
    for (int axis = 0; axis < 2; ++axis) {
        const double middle = (block.min[axis] + block.max[axis]) / 2;
        const double bossCentre = (boss.centroid[axis] * boss.volume - middle * block.volume) / bossVolume;
        EXPECT_NEAR(bossCentre, middle, pixel) << "axis " << axis << ": " << Describe(boss);
    }
    ExpectHealthy();
}

// A face option: a block drawn from the Primitives flyout, the Offset button
// of the torn-off Face Opts flyout, the block's top clicked and a distance
// of 1 typed: the top stands an inch higher.
TEST_F(SolidFamilies, AnOffsetTopFaceStandsTheTypedDistanceHigher) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(ValueOnABlocksTop(kFaceOptsGroup, kOffsetButton, 9, "1"));

    const std::vector<SavedEntity> saved = SaveAndReadBack("offset");
    SavedEntity block, offset;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kOffsetFace, &offset)) << Describe(saved);
    EXPECT_NEAR(block.volume, 18, kTight);
    EXPECT_TRUE(block.hidden);
    EXPECT_NEAR(offset.volume, 3 * 2 * 4, 1e-6) << Describe(offset);
    ExpectSize(offset, 3, 2, 4);
    EXPECT_NEAR(offset.min[2], 0, kBoxSlack) << "the bottom stays";
    ExpectHealthy();
}

// A deform: a block drawn from the Primitives flyout, the Deform button of the
// torn-off Face Opts flyout, the bar's first picture (the face pushed about its
// middle), a pressure typed and the block's top clicked: seen from the right
// (View > Right) and shaded, the top bulges over the block's sides; Edit > Undo
// puts the block back, and the same view shows the top flat again.
TEST_F(SolidFamilies, ADeformedTopBulgesAndOneUndoTakesItBack) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -1, 3, 1);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kFaceOptsGroup, "Face Opts", -350, kDeformButton, 9));
    // The bar's first picture button: the push about the face's middle.
    const WindowInfo frame = Frame();
    ClickAt(frame.rect.x + 18, frame.rect.y + 33);
    TypeValue("3000");
    ClickAtGrid(1, 0, grid_.Cell() / 3, grid_.Cell() / 3);
    desktop_->Settle(2500);
    desktop_->Key("Escape");
    desktop_->Settle(1000);

    const std::vector<SavedEntity> saved = SaveAndReadBack("deform");
    SavedEntity block, deform;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kDeform, &deform)) << Describe(saved);
    EXPECT_TRUE(block.hidden);
    EXPECT_GT(deform.volume, block.volume + 1e-3) << Describe(deform);
    EXPECT_GT(deform.max[2], block.max[2] + 0.05) << Describe(deform);

    // From the right, shaded: the bulge stands over the top.
    ASSERT_NO_FATAL_FAILURE(ChooseRow(kViewMenu, kRightViewRow));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const Rect drawing{frame.rect.x + 120, frame.rect.y + 120, frame.rect.w - 300, frame.rect.h - 300};
    const QImage bulged = Still();
    KeepPicture(bulged, "families-deform-bulged.png");

    // Edit > Undo, the menu's first row: the block is back as it was.
    ASSERT_NO_FATAL_FAILURE(UndoFromEditMenu());
    const QImage undone = Still();
    KeepPicture(undone, "families-deform-undone.png");
    EXPECT_GT(DifferingPixels(bulged, undone, drawing), 20) << "the bulge does not show against the flat top";
    const std::vector<SavedEntity> after = SaveAndReadBack("deform-undone");
    EXPECT_TRUE(SolidsOf(after, kDeform).empty()) << Describe(after);
    ExpectHealthy();
}

// A utility: a block drawn from the Primitives flyout, the Thicken button of
// the torn-off Utils flyout, the block's top clicked and a thickness of 0.5
// typed: the top face grown half an inch onto the block.
TEST_F(SolidFamilies, AThickenedTopFaceGrowsTheBlockByTheTypedThickness) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(ValueOnABlocksTop(kUtilsGroup, kThickenButton, 10, "0.5"));

    const std::vector<SavedEntity> saved = SaveAndReadBack("thicken");
    SavedEntity block, thick;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kThicken, &thick)) << Describe(saved);
    EXPECT_TRUE(block.hidden);
    EXPECT_NEAR(thick.d[0], 0.5, kTight) << Describe(thick);
    EXPECT_NEAR(thick.volume, 18 + 3 * 2 * 0.5, 1e-3) << Describe(thick);
    ExpectSize(thick, 3, 2, 3.5);
    ExpectHealthy();
}

// A shell the kernel cannot make leaves the solid and says so: a 3 x 2 block
// drawn from the Primitives flyout, the Shell button of the torn-off Features
// flyout, a wall of 1.5 typed (thicker than half the block's width), the block
// clicked and then its top. A box tells the user, who answers it; the saved
// document holds the block, shown and whole, and no shell. No "Shell Solid"
// step was recorded: one Edit > Undo takes the block itself away.
TEST_F(SolidFamilies, AShellTheKernelCannotMakeLeavesTheSolidAndSaysSo) {
    constexpr size_t kShellButton = 4;
    constexpr int kShell = 230;
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -1, 3, 1);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kFeaturesGroup, "Features", -350, kShellButton, 7));
    TypeValue("1.5");
    const std::set<xcb_window_t> before = WindowIds();
    ClickAtGrid(1, 0, grid_.Cell() / 3, grid_.Cell() / 3);
    desktop_->Settle(1500);
    ClickAtGrid(1, 0, grid_.Cell() / 3, grid_.Cell() / 3);
    WindowInfo box;
    ASSERT_TRUE(WaitForDialog(before, &box)) << "no box said that the shell could not be made";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(box.rect), "families-shell-box.png");
    EXPECT_FALSE(HasBareStringId(box.name)) << box.name;
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    desktop_->Key("Escape");
    desktop_->Settle(1000);

    const std::vector<SavedEntity> saved = SaveAndReadBack("shell-refused");
    SavedEntity block;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    EXPECT_FALSE(block.hidden) << "the block stays shown";
    EXPECT_NEAR(block.volume, 3 * 2 * 3, kTight) << Describe(block);
    EXPECT_EQ(block.faces, 6) << Describe(block);
    EXPECT_TRUE(SolidsOf(saved, kShell).empty()) << Describe(saved);

    // Edit > Undo, the menu's first row: the step it takes back is the block's.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(rows[0].enabled) << "Edit > Undo is greyed";
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    Park();
    desktop_->Settle(2000);
    const std::vector<SavedEntity> after = SaveAndReadBack("shell-refused-undone");
    EXPECT_TRUE(SolidsOf(after, kBlockBox).empty()) << "Undo took back another step: " << Describe(after);
    EXPECT_TRUE(SolidsOf(after, kShell).empty()) << Describe(after);
    ExpectHealthy();
}

// A rib: a 3 x 2 block drawn from the Primitives flyout and a line two inches in
// front of it with the Tools palette; the Rib button of the torn-off Utils flyout,
// the block clicked, then the line, then the rib's direction from the line towards
// the block by its two ends: the wall's sides show between the line and the block, and the
// saved rib holds the block and the wall. Edit > Undo takes the rib away: the block
// is shown again and no rib is saved.
TEST_F(SolidFamilies, ARibFromALineReachesTheBlockAndUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -1, 3, 1);
    desktop_->Key("Escape");
    ASSERT_NO_FATAL_FAILURE(Press("Tools", kLineButton, kCircleButton + 1));
    ClickAtGrid(0, -3);
    desktop_->Move(grid_.X(2), grid_.Y(-3));
    desktop_->Settle(700);
    ClickAtGrid(3, -3);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kUtilsGroup, "Utils", -350, kRibButton, 10));
    // The drawing is wireframe: the wall's sides run along x = 0 and x = 3 from the
    // line to the block, where only grid lines were.
    const Rect between{grid_.X(0) - 3, grid_.Y(-1) + 4, grid_.X(3) - grid_.X(0) + 6,
                       grid_.Y(-3) - grid_.Y(-1) - 8};
    const QImage before = Still();
    ClickAtGrid(1, 0, grid_.Cell() / 3, grid_.Cell() / 3);
    ClickAtGrid(2, -3, grid_.Cell() / 3, 0);
    ClickAtGrid(1, -3);
    desktop_->Move(grid_.X(1), grid_.Y(-2));
    desktop_->Settle(700);
    ClickAtGrid(1, -2);
    desktop_->Settle(2000);
    const QImage after = Still();
    KeepPicture(after, "families-rib-shown.png");
    EXPECT_GT(DifferingPixels(before, after, between), 0)
        << "the wall does not show between the line and the block";

    const std::vector<SavedEntity> saved = SaveAndReadBack("rib");
    SavedEntity block, rib;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kRib, &rib)) << Describe(saved);
    EXPECT_TRUE(block.hidden) << "the rib stands for the block";
    EXPECT_NEAR(block.volume, 18, kTight);
    EXPECT_GT(rib.volume, 18 + 1e-3) << Describe(rib);
    EXPECT_LT(rib.min[1], block.min[1] - 1.5) << "the wall reaches back to the line: " << Describe(rib);

    // Edit > Undo, the menu's first row.
    ASSERT_NO_FATAL_FAILURE(UndoFromEditMenu());
    KeepPicture(Still(), "families-rib-undone.png");
    const std::vector<SavedEntity> undone = SaveAndReadBack("rib-undone");
    ASSERT_TRUE(TheOne(undone, kBlockBox, &block)) << Describe(undone);
    EXPECT_FALSE(block.hidden) << "the block is shown again";
    EXPECT_TRUE(SolidsOf(undone, kRib).empty()) << Describe(undone);
    ExpectHealthy();
}

// A blend: a block drawn from the Primitives flyout, the Blend button of the
// torn-off Features flyout, and the block's right side clicked: the edge
// nearest the eye there, the top one along Y, is rounded to the remembered
// radius.
TEST_F(SolidFamilies, ABlendRoundsTheClickedEdgeOfABlock) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -2, 2, 1);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kFeaturesGroup, "Features", -350, kBlendButton, 7, true));
    ClickAt(grid_.X(2), (grid_.Y(0) + grid_.Y(-1)) / 2);

    const std::vector<SavedEntity> saved = SaveAndReadBack("blend");
    SavedEntity block, round;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kEdgeBlend, &round)) << Describe(saved);
    EXPECT_TRUE(block.hidden);
    EXPECT_NEAR(block.volume, 12, kTight);
    EXPECT_NEAR(round.d[0], kBlendRadius, kTight) << Describe(round);
    // The block less the corner strip of one 3-inch edge.
    EXPECT_NEAR(round.volume, 12 - (1 - kPi / 4) * kBlendRadius * kBlendRadius * 3, 1e-6) << Describe(round);
    ExpectSize(round, 2, 3, 2);
    // Matter taken off the top right: the centre of mass moves left and down.
    EXPECT_LT(round.centroid[0], (block.min[0] + block.max[0]) / 2 - 1e-3) << Describe(round);
    EXPECT_LT(round.centroid[2], 1 - 1e-3) << Describe(round);
    EXPECT_NEAR(round.centroid[1], (block.min[1] + block.max[1]) / 2, 1e-6) << Describe(round);
    ExpectHealthy();
}

// A Boolean: a block and a cylinder lying across it drawn from the
// Primitives flyout, the Subtract button of the torn-off Utils flyout, the
// block clicked and then the cylinder: the block keeps a half-round groove
// along its bottom, and both inputs are hidden.
TEST_F(SolidFamilies, ACylinderSubtractedFromABlockLeavesAGroove) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -1, 4, 1);
    ASSERT_NO_FATAL_FAILURE(Press(primitives_, kCylinderButton, 9));
    ClickAtGrid(2, -2);
    desktop_->Move(grid_.X(2), grid_.Y(0));
    desktop_->Settle(700);
    ClickAtGrid(2, 2);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kUtilsGroup, "Utils", -350, kSubtractButton, 10));
    // The block away from the cylinder, then the cylinder beyond the block.
    ClickAtGrid(0, 0, grid_.Cell() / 2, grid_.Cell() / 3);
    ClickAtGrid(2, -1, grid_.Cell() / 4, -grid_.Cell() / 2);

    const std::vector<SavedEntity> saved = SaveAndReadBack("subtract");
    SavedEntity block, cylinder, result;
    ASSERT_TRUE(TheOne(saved, kBlockBox, &block)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kCylinderAxis, &cylinder)) << Describe(saved);
    ASSERT_TRUE(TheOne(saved, kSubtract, &result)) << Describe(saved);
    EXPECT_TRUE(block.hidden);
    EXPECT_TRUE(cylinder.hidden);
    EXPECT_FALSE(result.hidden);
    // Half of the cylinder's 2 inches across the block are taken off.
    EXPECT_NEAR(result.volume, 32 - kPi * 1 * 1 * 2 / 2, 1e-6) << Describe(result);
    ExpectSize(result, 4, 2, 4);
    EXPECT_GT(result.centroid[2], 2 + 1e-3) << "the groove is in the bottom";
    ExpectHealthy();
}

// The sweep cases' scene on the desktop: View > Right and Work Plane > Align with
// View, a circle drawn there with the Tools palette; View > Top and Work Plane >
// World Plane, a line of 4 inches from the circle's centre; the Sweep button of the
// torn-off Profiles flyout, the circle (seen edge on) clicked as the profile and the
// line as the path.
class SweptSolids : public SolidFamilies {
  protected:
    void SweepCircleAlongLine() {
        ASSERT_NO_FATAL_FAILURE(Begin());
        const WindowInfo frame = Frame();
        const Rect drawing{frame.rect.x + 120, frame.rect.y + 120, frame.rect.w - 300, frame.rect.h - 300};
        const QImage emptyTop = Still();
        ASSERT_NO_FATAL_FAILURE(ChooseRow(kViewMenu, kRightViewRow));
        ASSERT_NO_FATAL_FAILURE(ChooseRow(kWorkPlaneMenu, kAlignWithViewRow));
        ASSERT_NO_FATAL_FAILURE(FindTheGrid());
        ASSERT_NO_FATAL_FAILURE(Press("Tools", kCircleButton, kCircleButton + 1));
        ClickAtGrid(0, 0);
        desktop_->Move(grid_.X(0) + grid_.Cell() / 2, grid_.Y(0));
        desktop_->Settle(700);
        ClickAtGrid(1, 0);
        desktop_->Key("Escape");
        KeepPicture(Still(), "families-sweep-profile.png");

        ASSERT_NO_FATAL_FAILURE(ChooseRow(kViewMenu, kTopViewRow));
        ASSERT_NO_FATAL_FAILURE(ChooseRow(kWorkPlaneMenu, kWorldPlaneRow));
        ASSERT_NO_FATAL_FAILURE(FindTheGrid());
        // The circle seen edge on from above: the column of the drawing that
        // changed most, its middle the circle's centre.
        const QImage withCircle = Still();
        int column = -1, most = 0;
        for (int x = drawing.x; x < drawing.x + drawing.w; ++x) {
            int changed = 0;
            for (int y = drawing.y; y < drawing.y + drawing.h; ++y)
                changed += emptyTop.pixel(x, y) != withCircle.pixel(x, y) ? 1 : 0;
            if (changed > most)
                most = changed, column = x;
        }
        ASSERT_GT(most, grid_.Cell()) << "the circle does not show in the top view";
        int top = drawing.y + drawing.h, bottom = drawing.y;
        for (int y = drawing.y; y < drawing.y + drawing.h; ++y)
            if (emptyTop.pixel(column, y) != withCircle.pixel(column, y))
                top = std::min(top, y), bottom = std::max(bottom, y);
        const int ci = static_cast<int>(Nearest(grid_.xs, column)) - static_cast<int>(grid_.column);
        const int cj = static_cast<int>(grid_.row) - static_cast<int>(Nearest(grid_.ys, (top + bottom) / 2));
        EXPECT_NEAR(bottom - top, 2 * grid_.Cell(), 4) << "the circle seen edge on is 2 inches across";

        ASSERT_NO_FATAL_FAILURE(Press("Tools", kLineButton, kCircleButton + 1));
        ClickAtGrid(ci, cj);
        desktop_->Move(grid_.X(ci + 2), grid_.Y(cj));
        desktop_->Settle(700);
        ClickAtGrid(ci + 4, cj);
        desktop_->Key("Escape");

        ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
        ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kProfilesGroup, "Profiles", 150, kSweepButton, 8));
        // The circle away from the line's start, then the line.
        ClickAtGrid(ci, cj, 0, grid_.Cell() / 2);
        ClickAtGrid(ci + 2, cj);
    }
    // The white edit boxes of the bar near the frame's bottom, left to right: the
    // lowest row holding at least `fewest` boxes 50 to 120 pixels wide.
    std::vector<Rect> BarBoxes(const QImage& screen, size_t fewest) {
        const WindowInfo frame = Frame();
        const int bottom = frame.rect.y + frame.rect.h;
        for (int y = bottom - 15; y > bottom - 90 && y > 0; --y) {
            std::vector<Rect> boxes;
            int start = -1;
            for (int x = 0; x <= screen.width(); ++x) {
                const bool white = x < screen.width() && screen.pixel(x, y) == qRgb(255, 255, 255);
                if (white && start < 0)
                    start = x;
                if (!white && start >= 0) {
                    if (x - start >= 50 && x - start <= 120)
                        boxes.push_back({start, y - 4, x - start, 9});
                    start = -1;
                }
            }
            if (boxes.size() >= fewest)
                return boxes;
        }
        return {};
    }
};

// The circle swept along the line: a cylinder 4 inches long.
TEST_F(SweptSolids, ACircleSweptAlongALineIsACylinder) {
    ASSERT_NO_FATAL_FAILURE(SweepCircleAlongLine());
    const std::vector<SavedEntity> saved = SaveAndReadBack("sweep");
    SavedEntity sweep;
    ASSERT_TRUE(TheOne(saved, kSweep, &sweep)) << Describe(saved);
    EXPECT_NEAR(sweep.volume, kPi * 1 * 1 * 4, 1e-6) << Describe(sweep);
    ExpectSize(sweep, 4, 2, 2);
    ExpectHealthy();
}

// The same sweep, then a twist of 90 degrees typed into the edit bar's first field
// (the twist) and Return: the sweep is rebuilt twisted and stays shown, the circle
// turning about the line keeps the cylinder's volume.
TEST_F(SweptSolids, ATypedTwistRebuildsTheSweep) {
    ASSERT_NO_FATAL_FAILURE(SweepCircleAlongLine());
    const QImage swept = Still();
    const std::vector<Rect> boxes = BarBoxes(swept, 2);
    ASSERT_GE(boxes.size(), 2u) << "the bar shows no twist and draft fields";
    const Rect& twist = boxes[0];
    desktop_->MultiClick(twist.x + twist.w / 2, twist.CentreY(), 3);
    desktop_->Settle(700);
    desktop_->Type("90");
    desktop_->Key("Return");
    const QImage twisted = Still();
    KeepPicture(twisted, "families-sweep-twisted.png");
    desktop_->Key("Escape");

    const std::vector<SavedEntity> saved = SaveAndReadBack("twist");
    SavedEntity sweep;
    ASSERT_TRUE(TheOne(saved, kSweep, &sweep)) << Describe(saved);
    EXPECT_NEAR(sweep.d[0], 90, 1e-9) << "the typed twist reached the sweep: " << Describe(sweep);
    EXPECT_FALSE(sweep.hidden);
    EXPECT_NEAR(sweep.volume, kPi * 1 * 1 * 4, 1e-3) << Describe(sweep);
    ExpectSize(sweep, 4, 2, 2);
    ExpectHealthy();
}

// The assembly tools: two blocks drawn from the Primitives flyout, Window >
// Assembly and its Mate button, the small block's top clicked and then the
// big block's top: a copy of the small block lies face to face on the big
// one, in place of the small block.
TEST_F(SolidFamilies, AMateLaysOneBlockOnTheTopOfAnother) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(-4, 0, -2, 2);
    DrawBlock(1, -2, 5, 2);
    desktop_->Key("Escape");
    WindowInfo assembly;
    for (int click = 0; click < 2 && !desktop_->FindWindow("Assembly", false, &assembly); ++click)
        ASSERT_NO_FATAL_FAILURE(ChooseRow(kWindowMenu, kAssemblyRow));
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Assembly", false, &assembly); }, 5000))
        << "Window > Assembly showed no Assembly palette";
    ASSERT_NO_FATAL_FAILURE(Press("Assembly", kMateButton, 4));
    ClickAtGrid(-3, 1, grid_.Cell() / 3, grid_.Cell() / 3);
    ClickAtGrid(3, 0, grid_.Cell() / 3, grid_.Cell() / 3);

    const std::vector<SavedEntity> saved = SaveAndReadBack("mate");
    const std::vector<SavedEntity> blocks = SolidsOf(saved, kBlockBox);
    ASSERT_EQ(blocks.size(), 2u) << Describe(saved);
    const SavedEntity& small = blocks[0].volume < blocks[1].volume ? blocks[0] : blocks[1];
    const SavedEntity& big = blocks[0].volume < blocks[1].volume ? blocks[1] : blocks[0];
    EXPECT_NEAR(small.volume, 8, kTight);
    EXPECT_NEAR(big.volume, 64, kTight);
    SavedEntity mate;
    ASSERT_TRUE(TheOne(saved, kAssembly, &mate)) << Describe(saved);
    EXPECT_EQ(mate.assemblyKind, kMate);
    EXPECT_TRUE(small.hidden) << "the mated copy stands for the small block";
    EXPECT_FALSE(big.hidden);
    EXPECT_NEAR(mate.volume, 8, 1e-6) << Describe(mate);
    // Turned over onto the big block's top, over the small block's place.
    EXPECT_NEAR(mate.min[2], big.max[2], kBoxSlack) << Describe(mate);
    EXPECT_NEAR(mate.max[2], big.max[2] + 2, kBoxSlack) << Describe(mate);
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(mate.min[axis], small.min[axis], kBoxSlack) << Describe(mate);
        EXPECT_NEAR(mate.max[axis], small.max[axis], kBoxSlack) << Describe(mate);
    }
    ExpectHealthy();
}

}  // namespace
}  // namespace torvex::desktop

namespace torvex::desktop {
namespace {

// The Profiles flyout's Sweep 2 Rail button, and the solid it saves.
constexpr size_t kTwoRailButton = 3;
constexpr int kTwoRail = 245;

// Two rails and a profile: two lines drawn two inches apart with the Tools
// palette and a circle between them touching both at their starts; the Sweep 2
// Rail button of the torn-off Profiles flyout, the circle clicked as the profile
// and the lines as the rails. The tube shows (its far end circle, seen edge on,
// is drawn across the rails' ends) and is saved with the volume of the cylinder;
// one Edit > Undo takes it away again.
TEST_F(SolidFamilies, ACircleSweptBetweenTwoLinesShowsAndOneUndoTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    for (int j : {1, -1}) {
        ASSERT_NO_FATAL_FAILURE(Press("Tools", kLineButton, kCircleButton + 1));
        ClickAtGrid(-3, j);
        desktop_->Move(grid_.X(0), grid_.Y(j));
        desktop_->Settle(700);
        ClickAtGrid(3, j);
        desktop_->Key("Escape");
    }
    ASSERT_NO_FATAL_FAILURE(Press("Tools", kCircleButton, kCircleButton + 1));
    ClickAtGrid(-3, 0);
    desktop_->Move(grid_.X(-3) + grid_.Cell() / 2, grid_.Y(0));
    desktop_->Settle(700);
    ClickAtGrid(-2, 0);
    desktop_->Key("Escape");
    desktop_->Settle(1000);
    // Across the rails' far ends, inside them.
    const Rect farEnd{grid_.X(3) - 3, grid_.Y(1) + 6, 7, grid_.Y(-1) - grid_.Y(1) - 12};
    const QImage before = Still();
    KeepPicture(before, "families-two-rail-inputs.png");

    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kProfilesGroup, "Profiles", 150, kTwoRailButton, 8));
    ClickAtGrid(-2, 0);
    ClickAtGrid(1, 1);
    ClickAtGrid(1, -1);
    desktop_->Settle(1500);
    const QImage swept = Still();
    KeepPicture(swept, "families-two-rail-swept.png");
    EXPECT_GT(DifferingPixels(before, swept, farEnd), farEnd.h / 2) << "the tube's far end does not show";

    const std::vector<SavedEntity> saved = SaveAndReadBack("two-rail");
    SavedEntity tube;
    ASSERT_TRUE(TheOne(saved, kTwoRail, &tube)) << Describe(saved);
    EXPECT_NEAR(tube.volume, kPi * 1 * 1 * 6, 1e-3 * kPi * 6) << Describe(tube);
    ExpectSize(tube, 6, 2, 2);

    // Edit > Undo, the menu's first row: the tube goes, the inputs stay.
    ASSERT_NO_FATAL_FAILURE(UndoFromEditMenu());
    const QImage undone = Still();
    KeepPicture(undone, "families-two-rail-undone.png");
    EXPECT_LT(DifferingPixels(before, undone, farEnd), 3) << "the tube's far end still shows";
    const std::vector<SavedEntity> after = SaveAndReadBack("two-rail-undone");
    EXPECT_TRUE(SolidsOf(after, kTwoRail).empty()) << Describe(after);
    ExpectHealthy();
}

// A kernel surface bent as a user bends a solid: a document holding a flat
// blue sheet 40 across (made by the suite's writer) opened by Ctrl+O, fitted
// by Ctrl+F and shaded from the View Tools palette; the Bend button of the torn-off
// Features flyout, a click on the sheet and an axis drawn along its middle:
// the sheet beyond the axis's start curls up out of the plane, so from above
// only the part short of it shows. The saved document holds the bent surface in
// place of the hidden sheet; Edit > Undo lays the sheet flat again.
TEST_F(SolidFamilies, ASheetBentFromTheFeaturesFlyoutCurlsUpBeyondTheAxisStart) {
    constexpr size_t kBendButton = 5;
    constexpr int kSavedSurface = 15, kBentSurface = 70, kSheet = 225;
    const std::string path = Scratch() + "/sheet.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "trim", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    selectPrompt_ = desktop_->Capture(PromptStrip());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());

    auto isBlue = [](QRgb p) { return qBlue(p) > qRed(p) + 90 && qBlue(p) > qGreen(p) + 40; };
    auto blue = [&](const QImage& picture, const Rect& r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += isBlue(picture.pixel(x, y)) ? 1 : 0;
        return static_cast<double>(n) / static_cast<double>(std::max(1, r.w * r.h));
    };
    // The shaded sheet on the screen: its blue rows and columns in the drawing.
    const QImage flat = Still();
    KeepPicture(flat, "families-sheet-flat.png");
    const WindowInfo frame = Frame();
    const Rect sheet = InkBox(
        flat, Rect{frame.rect.x + 40, frame.rect.y + 60, frame.rect.w - 60, frame.rect.h - 100}, isBlue);
    const int x0 = sheet.x, x1 = sheet.x + sheet.w - 1, y0 = sheet.y, y1 = sheet.y + sheet.h - 1;
    ASSERT_GT(x1 - x0, 200) << "the shaded sheet does not show";
    ASSERT_GT(y1 - y0, 200) << "the shaded sheet does not show";
    // A unit of the sheet on the screen; the middle of the sheet.
    const double unit = (y1 - y0) / 40.0;
    const int xc = (x0 + x1) / 2, yc = (y0 + y1) / 2;
    auto at = [&](double u, double v) {
        return std::pair<int, int>{xc + static_cast<int>(u * unit), yc - static_cast<int>(v * unit)};
    };
    // Two patches of the sheet four units square, left of the axis (the
    // sheet's middle line along Y from v = -10 to 10) and clear of the line
    // lying on the sheet: one short of the axis's start, where the sheet
    // stays flat, one beyond its middle, which the bend lifts off the plane.
    auto patch = [&](double u, double v) {
        const auto [px, py] = at(u, v);
        return Rect{px, py, static_cast<int>(4 * unit), static_cast<int>(4 * unit)};
    };
    const Rect before = patch(-16, -14), beyond = patch(-16, 10);
    ASSERT_GT(blue(flat, before), 0.8) << "the shaded sheet does not show";
    ASSERT_GT(blue(flat, beyond), 0.8) << "the shaded sheet does not show";

    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kFeaturesGroup, "Features", -350, kBendButton, 7));
    const std::set<xcb_window_t> beforeBend = WindowIds();
    for (const auto& [u, v] : {std::pair{5.0, -5.0}, std::pair{0.0, -10.0}, std::pair{0.0, 10.0}}) {
        const auto [px, py] = at(u, v);
        ClickAt(px, py);
    }
    // The bend of the fitted sheet takes the kernel a while: the picture is
    // read until one side has gone, or a minute has passed.
    QImage bent;
    WaitUntil(
        [&] {
            bent = Still();
            return blue(bent, beyond) < 0.2;
        },
        60000);
    desktop_->Settle(1500);
    for (const std::string& stuck : AnswerNewWindows(beforeBend))
        ADD_FAILURE() << "the bend showed a message: " << stuck;
    bent = Still();
    KeepPicture(bent, "families-sheet-bent.png");
    EXPECT_LT(blue(bent, beyond), 0.2) << "the sheet beyond the axis's start did not curl up";
    EXPECT_GT(blue(bent, before), 0.8) << "the sheet short of the axis's start moved";

    const std::vector<SavedEntity> saved = SaveAndReadBack("bend-sheet");
    int bends = 0, sheets = 0;
    for (const SavedEntity& e : saved) {
        if (e.type != kSavedSurface)
            continue;
        bends += e.subType == kBentSurface ? 1 : 0;
        if (e.subType == kSheet) {
            ++sheets;
            EXPECT_TRUE(e.hidden) << "the bent surface stands for the sheet";
        }
    }
    EXPECT_EQ(bends, 1) << Describe(saved);
    EXPECT_EQ(sheets, 1) << Describe(saved);

    ASSERT_NO_FATAL_FAILURE(ChooseRow(kEditMenu, 0));
    const QImage undone = Still();
    KeepPicture(undone, "families-sheet-undone.png");
    EXPECT_GT(blue(undone, before), 0.8) << "Undo did not lay the sheet flat";
    EXPECT_GT(blue(undone, beyond), 0.8) << "Undo did not lay the sheet flat";
    ExpectHealthy();
}

// The tools' option dialogs, each reached as a user reaches it, shown with
// their controls and closed by OK.
class ToolOptions : public SolidFamilies {
  protected:
    // A dialog of the name opened by what `open` does, closed by OK: Return,
    // or with `okAt` (OK's centre as shares of the dialog's width and height)
    // a click there. Failures are fatal.
    void ThroughDialog(const std::function<void()>& open, const std::string& name,
                       std::pair<double, double> okAt = {0, 0}) {
        const std::set<xcb_window_t> ids = WindowIds();
        open();
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "no " << name << " dialog came";
        EXPECT_EQ(dialog.name, name);
        desktop_->Settle(1000);
        const QImage picture = desktop_->Capture(dialog.rect);
        KeepPicture(picture, "tool-options-" + name + ".png");
        // Its boxes and labels drawn: dark text on the dialog's face.
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
        EXPECT_GT(dark, 200) << "the " << name << " dialog shows no controls";
        if (okAt.first > 0)
            desktop_->Click(dialog.rect.x + static_cast<int>(dialog.rect.w * okAt.first),
                            dialog.rect.y + static_cast<int>(dialog.rect.h * okAt.second));
        else
            desktop_->Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(name, false, nullptr); }, 8000))
            << "OK did not close the " << name << " dialog";
        desktop_->Settle(1000);
    }
};

// The Blend tool waiting for its edges: a lone press and release of the
// Control key opens Advanced Blend Options; after OK the tool goes on and
// rounds the edge clicked.
TEST_F(ToolOptions, ALoneControlKeyInTheBlendToolOpensTheAdvancedBlendOptions) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(0, -2, 2, 1);
    ASSERT_NO_FATAL_FAILURE(PressOnFlyout(kFeaturesGroup, "Features", -350, kBlendButton, 7, true));
    desktop_->Move(grid_.X(-2), grid_.Y(-4));
    desktop_->Settle(700);
    ASSERT_NO_FATAL_FAILURE(ThroughDialog([&] { desktop_->Key("Control_L"); }, "Advanced Blend Options"));
    ClickAt(grid_.X(2), (grid_.Y(0) + grid_.Y(-1)) / 2);

    const std::vector<SavedEntity> saved = SaveAndReadBack("blend-options");
    SavedEntity round;
    ASSERT_TRUE(TheOne(saved, kEdgeBlend, &round)) << Describe(saved);
    EXPECT_NEAR(round.d[0], kBlendRadius, kTight) << Describe(round);
    ExpectHealthy();
}

// A block, the Cylindrical button of the Tools palette's XForm flyout and a
// click on the block: the Cylindrical Duplicate dialog asks, and OK with its
// first settings (ten copies over a full turn, one ring) leaves ten blocks.
TEST_F(ToolOptions, TheCylindricalDuplicateDialogRepeatsTheSelectedBlock) {
    constexpr size_t kXFormItems = 10, kCylindricalItem = 8;
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NO_FATAL_FAILURE(ShowSolidsPalette());
    ASSERT_NO_FATAL_FAILURE(StartBlocks());
    DrawBlock(1, 0, 2, 1);
    desktop_->Key("Escape");
    desktop_->Settle(1000);

    ASSERT_NO_FATAL_FAILURE(ThroughDialog(
        [&] {
            // A held press on the Tools palette's XForm button (its last)
            // opens the flyout right of it; let go on the Cylindrical button.
            WindowInfo tools;
            QImage toolsPicture;
            const std::vector<Rect> buttons = ButtonsOfPalette("Tools", &tools, 2, &toolsPicture);
            ASSERT_FALSE(buttons.empty()) << "the Tools palette shows no buttons";
            const int pressX = tools.rect.x + buttons.back().CentreX();
            const int pressY = tools.rect.y + buttons.back().CentreY();
            desktop_->Press(pressX, pressY);
            const Rect beside{tools.rect.x + tools.rect.w - 2, pressY - 40, 420, 80};
            QImage flyout;
            std::vector<Rect> cells;
            WaitUntil(
                [&] {
                    flyout = desktop_->Capture(beside);
                    cells = PaletteCells(flyout);
                    return cells.size() >= kXFormItems;
                },
                4000);
            if (cells.size() < kXFormItems) {
                desktop_->Release(pressX, pressY);
                FAIL() << "the XForm flyout did not open";
            }
            const int toX = beside.x + cells[kCylindricalItem].CentreX();
            const int toY = beside.y + cells[kCylindricalItem].CentreY();
            desktop_->Move(toX, pressY);
            desktop_->Move(toX, toY);
            WaitUntil([&] { return DifferingPixels(desktop_->Capture(beside), flyout) > 0; }, 3000);
            desktop_->Release(toX, toY);
            Park();
            desktop_->Settle(1500);
            // The tool asks for what to repeat: the block, by a click on its edge.
            ClickAt(grid_.X(1), (grid_.Y(0) + grid_.Y(1)) / 2);
        },
        // The typing focus sits in the Copies field: OK is clicked.
        "Cylindrical Duplicate", {0.34, 0.94}));
    desktop_->Settle(2000);

    const std::vector<SavedEntity> saved = SaveAndReadBack("cylindrical");
    const std::vector<SavedEntity> blocks = SolidsOf(saved, kBlockBox);
    EXPECT_EQ(blocks.size(), 10u) << Describe(saved);
    for (const SavedEntity& b : blocks)
        EXPECT_NEAR(b.volume, 1.0, 1e-6) << Describe(b);
    ExpectHealthy();
}

}  // namespace
}  // namespace torvex::desktop
