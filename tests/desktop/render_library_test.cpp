// The Render Library window and the render dialogs around it on the desktop,
// as a user meets them: Window > Render Library shows the window with a red
// material of the user's in its grid; the material's cell is dragged with the
// mouse onto a block drawn in the drawing window, and Render > Smooth Shaded
// afterwards shows the block in the material's red; the decals' New item of the
// grid's menu opens the Decal dialog, closed with Cancel. A decal of the user's
// dragged over the block shows its preview on the face before the release,
// also when the program, busy, takes the press after the pointer has moved on.
// View > Ambient Light and Render > Environment Map (its Add to Library prompt
// answered) each open their dialog, closed with OK by clicks; with a block
// selected, Information > Display Modes' first row opens the environment-map
// and zebra dialog, where the Color category's picture reaches the preview
// group on Update and a preview shape is chosen from its drop-down, closed
// with OK by a click.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Menu titles and rows, separators left out.
constexpr size_t kViewMenu = 3;
constexpr size_t kRenderMenu = 10;
constexpr size_t kEnvironmentMapRow = 16;
constexpr size_t kRenderLibraryRow = 12;
constexpr size_t kSmoothShadedRow = 3;
constexpr size_t kRayTracedRow = 2, kSunLightRow = 15;
// The grid's cell pitch.
constexpr int kRenderLibraryCell = 70;
constexpr size_t kEditMenu = 1, kSelectAllRow = 6;
constexpr size_t kInformationMenu = 8, kDisplayModesRow = 14, kEnvironmentZebraRow = 0;

// A pixel of the red material as a render shows it.
bool Red(QRgb p) {
    return qRed(p) > 120 && qGreen(p) < 80 && qBlue(p) < 80;
}
// A pixel of a red material however brightly lit: red well over the others.
bool Reddish(QRgb p) {
    return qRed(p) > 40 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p);
}

class DesktopRenderLibrary : public DesktopTest {
  protected:
    void ClickAt(const WindowInfo& w, double fx, double fy) {
        desktop_->Click(w.rect.x + static_cast<int>(fx * w.rect.w),
                        w.rect.y + static_cast<int>(fy * w.rect.h));
        desktop_->Settle(600);
    }
    // The row at that place (0 the first) of the drop-down list `x` pixels
    // into the window's bottom strip, chosen with the keyboard.
    void ChooseInList(const WindowInfo& library, int x, int place) {
        desktop_->Click(library.rect.x + x, library.rect.y + library.rect.h - 14);
        desktop_->Settle(400);
        desktop_->Key("Home");
        for (int i = 0; i < place; ++i)
            desktop_->Key("Down");
        desktop_->Key("Return");
        desktop_->Settle(800);
    }
    // The library of the window's list at that place (0 the first), in the
    // list below the grid.
    void ChooseLibrary(const WindowInfo& library, int place) { ChooseInList(library, 60, place); }
    // The category of the window's list at that place (0 all items, 1 the
    // program's, 2 the user's, then the library's categories in order), in
    // the list beside the library list.
    void ChooseCategory(const WindowInfo& library, int place) { ChooseInList(library, 160, place); }
    // The program started, a block drawn left of and below the frame's centre
    // (its place in *cx, *cy) and the Render Library opened from the Window
    // menu; the library's window.
    WindowInfo BlockAndLibrary(int* cx, int* cy) {
        WindowInfo library;
        StartProgram();
        if (HasFatalFailure())
            return library;
        const WindowInfo frame = Frame();
        *cx = frame.rect.CentreX() - 50;
        *cy = frame.rect.CentreY() + 50;
        DrawBlock(*cx, *cy);
        if (HasFatalFailure())
            return library;
        if (!ChooseMenuRow(kWindowMenu, kRenderLibraryRow)) {
            ADD_FAILURE() << "Window > Render Library is missing";
            return library;
        }
        if (!WaitUntil([&] { return desktop_->FindWindow("Render Library", false, &library); }, 10000))
            ADD_FAILURE() << "Window > Render Library showed no window";
        desktop_->Settle(800);
        return library;
    }
    // A picture among the user's textures.
    void UserTexture() {
        const std::string folder = home_.path().string() + "/data/torvex/PhotoRender/Textures";
        std::filesystem::create_directories(folder);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(qRgb(40, 90, 200));
        picture.save(QString::fromStdString(folder + "/Desk.bmp"), "BMP");
    }
    // A decal cell dragged over the block drawn, the program busy (stopped)
    // from the press until the pointer is over the block or not.
    void DragDecalOverTheBlock(bool busy);
    // A decal among the user's library decals.
    void UserDecal() {
        const std::string folder = home_.path().string() + "/data/torvex/PhotoRender/Decals";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/TestLabel.tsd") << "[Info]\nCategory=Test\nName=Label\n";
    }
    // A red material among the user's library materials, in its own colour
    // whatever the colour of the entity it goes on.
    void UserMaterial() {
        const std::string folder = home_.path().string() + "/data/torvex/PhotoRender/Materials";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/TestRed.tsm")
            << "[Material]\nCategory=Test\nName=Red\n[Color]\nClass=Color\nType=plain\nUseEntityColor=FALSE\n"
            << "colour=255,0,0\n";
    }
};

TEST_F(DesktopRenderLibrary, TheWindowMenuShowsTheLibraryAndItsCellDragsOntoABlock) {
    UserMaterial();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));

    {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        const std::vector<MenuRow> rows = RowsOf(menu);
        KeepPicture(desktop_->Capture(menu.rect), "render-library-window-menu.png");
        ASSERT_GT(rows.size(), kRenderLibraryRow);
        ASSERT_TRUE(rows[kRenderLibraryRow].enabled) << "Window > Render Library is greyed";
        desktop_->Click(rows[kRenderLibraryRow].rect.x + 40, rows[kRenderLibraryRow].rect.CentreY());
    }
    WindowInfo library;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Render Library", false, &library); }, 10000))
        << "Window > Render Library showed no window";
    desktop_->Settle(800);
    EXPECT_EQ(library.name.rfind("Render Library", 0), 0u) << library.name;
    KeepPicture(desktop_->Capture(library.rect), "render-library-window.png");
    // The first cell of the grid holds the library's first item; the
    // materials are the window's fourth library: chosen with the keyboard in
    // the library list below the grid. The user's items alone put the red
    // material before the program's.
    ChooseLibrary(library, 3);
    ChooseCategory(library, 2);
    KeepPicture(desktop_->Capture(library.rect), "render-library-materials.png");

    const int faceX = cx + 80, faceY = cy - 50;
    // The cell dragged onto the block's top face.
    const int cellX = library.rect.x + 45, cellY = library.rect.y + 45;
    desktop_->Press(cellX, cellY);
    desktop_->Move(cellX + 10, cellY + 10);
    desktop_->Move((cellX + faceX) / 2, (cellY + faceY) / 2);
    desktop_->Move(faceX, faceY);
    desktop_->Settle(300);
    desktop_->Release(faceX, faceY);
    desktop_->Settle(1500);

    KeepPicture(Still(), "render-library-dropped.png");
    // The cell showed the library's one material.
    const QImage cells = desktop_->Capture(library.rect);
    EXPECT_EQ(qGray(cells.pixel(45 - 34, 45)), 0) << "the material's cell has no frame";

    // A render afterwards shows the block's top face in the material's red.
    ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kSmoothShadedRow)) << "Render > Smooth Shaded is missing";
    desktop_->Settle(3000);
    const QImage rendered = Still();
    KeepPicture(rendered, "render-library-rendered.png");
    const Rect face{cx + 30, cy - 75, 100, 50};
    int red = 0, all = 0;
    for (int y = face.y; y < face.y + face.h; y += 2)
        for (int x = face.x; x < face.x + face.w; x += 2, ++all)
            red += Red(rendered.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(red, all / 2) << "the block's face is not in the dropped material's colour (" << red << " of "
                            << all << " pixels red)";

    // The decals (the second library): the grid's menu offers New, which
    // opens the Decal dialog; Cancel closes it.
    ChooseLibrary(library, 1);
    KeepPicture(desktop_->Capture(library.rect), "render-library-decals.png");
    const WindowInfo menu = RightClickMenu(library.rect.x + library.rect.w - 60, library.rect.y + 50);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the grid's menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_FALSE(rows.empty());
    WindowInfo decal;
    ASSERT_TRUE(DialogOpens([&] { desktop_->Click(rows[0].rect.x + 30, rows[0].rect.CentreY()); }, &decal))
        << "New in the decals' menu opened no Decal dialog";
    KeepPicture(desktop_->Capture(decal.rect), "render-library-decal-dialog.png");
    ClickAt(decal, 170.0 / 250, 192.0 / 210);
    EXPECT_TRUE(DialogCloses(decal)) << "Cancel did not close the Decal dialog";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// The program's own library on a fresh desktop: Window > Render Library
// lists the starter materials, and the metals' "Painted Red" (the fifth cell
// of the Metal category: Brass, Brushed Aluminium, Chrome, Painted Blue,
// Painted Red) dragged onto the block's top face gives the face its colour.
// Render > Sun Light at noon (OK switches the sun on) and the ray-traced
// render then show the face red under the sun; the picture is kept.
TEST_F(DesktopRenderLibrary, AStarterMaterialDraggedOntoAFaceRendersInItsColourUnderTheSun) {
    int cx = 0, cy = 0;
    const WindowInfo library = BlockAndLibrary(&cx, &cy);
    if (HasFailure())
        return;
    ChooseLibrary(library, 3);
    // All, the program's, the user's, then Glass and Metal.
    ChooseCategory(library, 4);
    const QImage metals = desktop_->Capture(library.rect);
    KeepPicture(metals, "render-library-starter-metals.png");
    const int cellX = library.rect.x + 45 + 4 * kRenderLibraryCell, cellY = library.rect.y + 45;
    {
        // The cell shows the preview of a red sphere.
        int red = 0;
        for (int y = 30; y < 60; ++y)
            for (int x = cellX - library.rect.x - 15; x < cellX - library.rect.x + 15; ++x)
                red += Reddish(metals.pixel(x, y)) ? 1 : 0;
        EXPECT_GT(red, 300) << "the fifth metal's cell shows no red preview";
    }

    const int faceX = cx + 80, faceY = cy - 50;
    desktop_->Press(cellX, cellY);
    desktop_->Move(cellX + 10, cellY + 10);
    desktop_->Move((cellX + faceX) / 2, (cellY + faceY) / 2);
    desktop_->Move(faceX, faceY);
    desktop_->Settle(300);
    desktop_->Release(faceX, faceY);
    desktop_->Settle(1500);
    KeepPicture(Still(), "render-library-starter-dropped.png");

    // The sun at noon, Greenwich time: OK switches it on.
    WindowInfo settings;
    ASSERT_TRUE(DialogOpens(
        [&] { ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kSunLightRow)) << "no enabled Render > Sun Light row"; },
        &settings))
        << "Render > Sun Light opened no dialog";
    const auto retype = [&](int x, int y, const std::string& text) {
        desktop_->Click(settings.rect.x + x, settings.rect.y + y);
        desktop_->Settle(600);
        desktop_->Key("ctrl+a");
        desktop_->Type(text);
        desktop_->Settle(800);
    };
    retype(160, 80, "0");
    retype(77, 244, "12");
    desktop_->Click(settings.rect.x + 393, settings.rect.y + 21);
    EXPECT_TRUE(DialogCloses(settings)) << "OK did not close the Sun Light dialog";

    ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kRayTracedRow)) << "Render > Ray Traced is missing";
    const Rect face{cx + 30, cy - 75, 100, 50};
    const auto redOf = [&](const QImage& picture, int* all) {
        int red = 0;
        *all = 0;
        for (int y = face.y; y < face.y + face.h; y += 2)
            for (int x = face.x; x < face.x + face.w; x += 2, ++*all)
                red += Reddish(picture.pixel(x, y)) ? 1 : 0;
        return red;
    };
    // The picture shows once the render has covered the face.
    int red = 0, all = 0;
    WaitUntil(
        [&] {
            red = redOf(desktop_->Capture(), &all);
            return red > all / 2;
        },
        60000);
    const QImage rendered = Still();
    KeepPicture(rendered, "render-library-starter-sun.png");
    red = redOf(rendered, &all);
    EXPECT_GT(red, all / 2) << "the block's face is not in the starter material's red (" << red << " of "
                            << all << " pixels)";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

// How many pixels of the area differ between two screen pictures, those of
// the rectangles left out.
int ChangedPixels(const QImage& a, const QImage& b, const Rect& area, const std::vector<Rect>& leaveOut) {
    int changed = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            bool inside = false;
            for (const Rect& r : leaveOut)
                inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            if (!inside && x >= 0 && y >= 0 && x < a.width() && y < a.height() &&
                a.pixel(x, y) != b.pixel(x, y))
                ++changed;
        }
    return changed;
}

// The program stopped while the lifetime of the object lasts, as a busy
// program is: the input sent meanwhile waits for it, and it takes it all at
// once when it goes on.
class ProgramHeld {
  public:
    explicit ProgramHeld(pid_t pid) : pid_(pid) {
        if (pid_ > 0)
            kill(pid_, SIGSTOP);
    }
    ~ProgramHeld() {
        if (pid_ > 0)
            kill(pid_, SIGCONT);
    }
    ProgramHeld(const ProgramHeld&) = delete;
    ProgramHeld& operator=(const ProgramHeld&) = delete;

  private:
    pid_t pid_;
};

// The user's decal cell dragged with the mouse over the block's top face:
// while the button is still held the decal's preview shows on the face (its
// pixels change before the drop); the release over the face leaves the
// placed decal there. A program too busy to take the press before the
// pointer has left the cell still takes the press at the cell and drags
// from it.
void DesktopRenderLibrary::DragDecalOverTheBlock(bool busy) {
    UserDecal();
    int cx = 0, cy = 0;
    const WindowInfo library = BlockAndLibrary(&cx, &cy);
    if (HasFailure())
        return;
    // The decals, the window's second library, chosen with the keyboard.
    ChooseLibrary(library, 1);
    KeepPicture(desktop_->Capture(library.rect), "render-library-decal-cell.png");

    const int faceX = cx + 80, faceY = cy - 50;
    const Rect around{cx - 60, cy - 200, 360, 300};
    const int cellX = library.rect.x + 45, cellY = library.rect.y + 45;
    desktop_->Move(cellX, cellY);
    const QImage before = desktop_->Settle(1000);
    {
        const ProgramHeld held(busy ? program_->Pid() : 0);
        desktop_->Press(cellX, cellY);
        desktop_->Move(cellX + 10, cellY + 10);
        desktop_->Move((cellX + faceX) / 2, (cellY + faceY) / 2);
        desktop_->Move(faceX, faceY);
        desktop_->Move(faceX + 2, faceY + 1);
    }
    const QImage dragging = desktop_->Settle(1000);
    KeepPicture(dragging,
                busy ? "render-library-decal-dragging-busy.png" : "render-library-decal-dragging.png");
    // The library window and the snap label the drawing shows beside the
    // pointer once it tracks it again are no part of the decal.
    const std::vector<Rect> leaveOut{library.rect, Rect{faceX - 2, faceY - 24, 90, 26}};
    const int previewed = ChangedPixels(before, dragging, around, leaveOut);
    desktop_->Release(faceX + 2, faceY + 1);
    const QImage dropped = desktop_->Settle(1500);
    KeepPicture(dropped, busy ? "render-library-decal-dropped-busy.png" : "render-library-decal-dropped.png");
    EXPECT_GT(previewed, 20) << "the face shows no preview decal while the cell is dragged over it";
    EXPECT_GT(ChangedPixels(before, dropped, around, leaveOut), 20) << "the dropped decal does not show";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopRenderLibrary, ADecalCellDraggedOverABlockShowsItsPreviewBeforeTheDrop) {
    DragDecalOverTheBlock(false);
}

TEST_F(DesktopRenderLibrary, ADecalCellDraggedWhileTheProgramIsBusyStillShowsItsPreviewAndDrops) {
    DragDecalOverTheBlock(true);
}

TEST_F(DesktopRenderLibrary, TheAmbientAndTheEnvironmentMapDialogsCloseWithOk) {
    UserTexture();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // View > Ambient Light, the View menu's last row.
    WindowInfo ambient;
    ASSERT_TRUE(DialogOpens(
        [&] {
            const WindowInfo menu = OpenMenu(kViewMenu);
            const std::vector<MenuRow> rows = RowsOf(menu);
            ASSERT_FALSE(rows.empty());
            ASSERT_TRUE(rows.back().enabled) << "View > Ambient Light is greyed";
            desktop_->Click(rows.back().rect.x + 40, rows.back().rect.CentreY());
        },
        &ambient))
        << "View > Ambient Light opened no dialog";
    KeepPicture(desktop_->Capture(ambient.rect), "render-ambient.png");
    ClickAt(ambient, 350.0 / 394, 19.5 / 157);
    EXPECT_TRUE(DialogCloses(ambient)) << "OK did not close the ambient dialog";

    // Render > Environment Map: a sphere map of one picture, Add to Library
    // answered with a name, then OK.
    WindowInfo settings;
    ASSERT_TRUE(DialogOpens([&] { ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kEnvironmentMapRow)); }, &settings))
        << "Render > Environment Map opened no dialog";
    KeepPicture(desktop_->Capture(settings.rect), "render-envmap-settings.png");
    ClickAt(settings, 197.0 / 400, 26.0 / 333);
    desktop_->Key("Home");
    for (int i = 0; i < 4; ++i)
        desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(600);
    ClickAt(settings, 128.0 / 400, 67.0 / 333);
    desktop_->Key("Home");
    desktop_->Key("Down");
    desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(600);
    KeepPicture(desktop_->Capture(settings.rect), "render-envmap-sphere.png");
    WindowInfo prompt;
    ASSERT_TRUE(DialogOpens([&] { ClickAt(settings, 314.0 / 400, 231.0 / 333); }, &prompt))
        << "Add to Library opened no prompt";
    desktop_->Type("Desk");
    desktop_->Settle(400);
    ClickAt(prompt, 353.0 / 480, 18.5 / 37);
    EXPECT_TRUE(DialogCloses(prompt)) << "OK did not close the Add to Library prompt";
    ClickAt(settings, 274.0 / 400, 313.0 / 333);
    EXPECT_TRUE(DialogCloses(settings)) << "OK did not close the environment-map settings";

    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopRenderLibrary, TheDisplayModesRowOpensTheEnvironmentAndZebraDialogClosedWithOk) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 50, cy = frame.rect.CentreY() + 50;
    ASSERT_NO_FATAL_FAILURE(DrawBlock(cx, cy));
    // The row serves the selected solids: greyed until one is selected, here
    // by Edit > Select All once the block tool is left for the selection
    // tool, the Tools palette's first button.
    WindowInfo tools;
    const std::vector<Rect> buttons = ToolsButtons(&tools);
    ASSERT_FALSE(buttons.empty()) << "the Tools palette does not show";
    desktop_->Move(tools.rect.x + buttons[0].CentreX(), tools.rect.y + buttons[0].CentreY());
    desktop_->Settle(500);
    desktop_->Click(tools.rect.x + buttons[0].CentreX(), tools.rect.y + buttons[0].CentreY());
    desktop_->Settle(1500);
    ASSERT_TRUE(ChooseMenuRow(kEditMenu, kSelectAllRow)) << "no enabled Select All row";
    Park();
    desktop_->Settle(1000);
    KeepPicture(Still(), "render-zebra-selected.png");
    WindowInfo dialog;
    ASSERT_TRUE(DialogOpens(
        [&] {
            const WindowInfo modes = OpenMenu(kInformationMenu, {kDisplayModesRow});
            ASSERT_NE(modes.id, XCB_WINDOW_NONE) << "the Display Modes menu did not open";
            const std::vector<MenuRow> rows = RowsOf(modes);
            ASSERT_GT(rows.size(), kEnvironmentZebraRow);
            KeepPicture(desktop_->Capture(modes.rect), "render-display-modes.png");
            ASSERT_TRUE(rows[kEnvironmentZebraRow].enabled) << "the environment-map row is greyed";
            desktop_->Click(rows[kEnvironmentZebraRow].rect.x + 40,
                            rows[kEnvironmentZebraRow].rect.CentreY());
        },
        &dialog))
        << "the Display Modes row opened no dialog";
    KeepPicture(desktop_->Capture(dialog.rect), "render-envmap-zebra.png");
    // The preview group shows the stripes. The Color category builds a plain
    // picture, shown there once Update is clicked (auto-update is off).
    const auto previewColours = [&] {
        const QImage shown = desktop_->Capture(dialog.rect);
        std::set<QRgb> colours;
        const int x = static_cast<int>(383.0 / 461 * shown.width());
        for (int y = static_cast<int>(30.0 / 252 * shown.height());
             y < static_cast<int>(120.0 / 252 * shown.height()); y += 2)
            colours.insert(shown.pixel(x, y) & 0xFFFFFFu);
        return colours.size();
    };
    EXPECT_GT(previewColours(), 1u) << "the preview group shows no stripes";
    ClickAt(dialog, 34.0 / 806, 85.0 / 409);
    EXPECT_GT(previewColours(), 1u) << "the preview changed before Update";
    ClickAt(dialog, 383.0 / 461, 196.0 / 252);
    KeepPicture(desktop_->Capture(dialog.rect), "render-envmap-colour.png");
    EXPECT_EQ(previewColours(), 1u) << "Update did not show the plain colour";
    // The preview shape chosen with the keyboard from its drop-down.
    const Rect shapeBox{dialog.rect.x + static_cast<int>(316.0 / 461 * dialog.rect.w),
                        dialog.rect.y + static_cast<int>(142.0 / 252 * dialog.rect.h),
                        static_cast<int>(134.0 / 461 * dialog.rect.w),
                        static_cast<int>(14.0 / 252 * dialog.rect.h)};
    const QImage shapeBefore = desktop_->Capture(shapeBox);
    ClickAt(dialog, 383.0 / 461, 151.0 / 252);
    desktop_->Key("Down");
    desktop_->Key("Return");
    desktop_->Settle(600);
    EXPECT_NE(desktop_->Capture(shapeBox), shapeBefore) << "the preview shape did not change";
    ClickAt(dialog, 345.0 / 461, 234.0 / 252);
    EXPECT_TRUE(DialogCloses(dialog)) << "OK did not close the environment-map and zebra dialog";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
