// What a user meets in the menus and palettes, over the real wiring (under
// xvfb-run): every palette that exists is reached from the Window menu and
// its tools run; the Point tool is reached from the Tools palette's Line
// button; every standard-view row of the View menu shows its view and names
// the window; with no document open, Ctrl+N, Ctrl+O and Ctrl+Q work and the
// palettes the Window menu shows ticked come back with the new window; a row
// whose subsystem has not landed is greyed and stays greyed; Help > About
// shows the About box; the windows carry the program's icon. Menu rows are
// picked, palette items pressed and keys typed as a user does: journal
// records through the real getter, or keys sent to the frame's window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QWidget>
#include <QtTest/QTest>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/Splash.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_text.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/filedialogs/filedlg_requests.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_icon.h"
#include "modeling/main/program_photorender.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/mesh/meshtools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/show/visibility.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/keluserobj.h"
#include "pickerapp/picker_protocol.h"
#include "tests/main/program_session_fixture.h"
#include "tests/support/folder_roots.h"

namespace torvex::test {
namespace {

class ProgramReach : public ProgramSessionFixture {
  protected:
    void TearDown() override {
        globals->SetMenuCommandHook(nullptr);
        ProgramSessionFixture::TearDown();
    }

    static kelMenuItem* Row(int16_t menu, int16_t item) {
        return gMainMenuBar->GetMenu()->FindItem(kel_CommandId(menu, item));
    }

    // Picks a menu row as a click on it does: one recorded menu command.
    bool PickRow(int16_t menu, int16_t item, int32_t at) {
        JournalBuilder pick(window_);
        pick.At(at).MenuCommand(menu, item).Empty();
        return Play(pick);
    }

    static bool PaletteVisible(int16_t id) {
        PopUpClass* palette = nullptr;
        if (!popup_FindById(id, &palette))
            return false;
        QWidget* outer = qwin_OuterWidget(win_TableWindow(palette->GetWindowId()));
        return palette->IsShown() && outer != nullptr && outer->isVisible();
    }

    // A press and release on the palette's item, then (for a tool that waits
    // for them) a click in the drawing window and Escape.
    bool PressItem(int16_t paletteId, int16_t item, int32_t at, bool clickInWindow) {
        PopUpClass* palette = nullptr;
        if (!popup_FindById(paletteId, &palette))
            return false;
        popup_ManageWindows(paletteId, -1, -1, POPUP_OP_SHOW);
        int x = 0, y = 0;
        if (!ItemPoint(palette, item, &x, &y))
            return false;
        JournalBuilder press(palette->GetWindowId());
        press.At(at).Press(x, y).Release(x, y).Empty();
        if (clickInWindow)
            press.Window(window_).Wait(300).Click(200, 150).Wait(300).Escape().Empty();
        return Play(press);
    }

    // Runs the getter without waiting until nothing has been queued for a
    // while (a loaded display may queue many paints before the keys).
    static void DrainGetter() {
        constexpr UINT kAll = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_PAINT;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int idle = 0; idle < 20 && std::chrono::steady_clock::now() < limit;) {
            int16_t x = 0, y = 0, buttons = 0, window = -1;
            uint8_t key = 0;
            QCoreApplication::processEvents();
            idle = (GetQueueStatus(kAll) & 0xFFFF) == 0 ? idle + 1 : 0;
            win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_IDLE);
        }
    }

    // A key typed into the frame's window, as the window manager gives it the
    // keys when no drawing window is open.
    void TypeToFrame(Qt::Key key) {
        QWidget* outer = qwin_OuterWidget(frame_);
        ASSERT_NE(outer, nullptr);
        QTest::keyClick(outer, key, Qt::ControlModifier);
        DrainGetter();
    }

    static int CountOf(int type) {
        int n = 0;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Type() == type)
                ++n;
        return n;
    }
};

// Window menu rows of the palettes that exist, and the palettes they show and hide.
TEST_F(ProgramReach, TheWindowMenuShowsAndHidesEveryPaletteThatExists) {
    struct Case {
        int16_t item;
        int16_t palette;
        const char* name;
    };
    const Case cases[] = {
        {1, TOOL_MAIN, "Tools"},         {2, MESH_PALETTE_ID, "Mesh:"},  {5, TOOL_VIEW, "view tools"},
        {6, LIGHT_PALETTE_ID, "Light:"}, {13, SHOW_PALETTE_ID, "Show:"},
    };
    int32_t at = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelMenuItem* row = Row(MENUID_WINDOW, c.item);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->IsEnabled());
        EXPECT_GT(globals->GetPaletteId(c.item), 0) << "the palette registered its window in its slot";
        const bool before = PaletteVisible(c.palette);
        ASSERT_TRUE(PickRow(MENUID_WINDOW, c.item, at += 1000));
        EXPECT_EQ(PaletteVisible(c.palette), !before);
        EXPECT_EQ(row->IsChecked(), !before);
        ASSERT_TRUE(PickRow(MENUID_WINDOW, c.item, at += 1000));
        EXPECT_EQ(PaletteVisible(c.palette), before);
        EXPECT_EQ(row->IsChecked(), before);
    }
}

// A press on a palette's item makes its tool current, and the Point tool,
// reached through the line palette that hangs under the Tools palette's Line
// button, places a point where the user clicks; the Line button runs the line
// palette's item chosen last.
TEST_F(ProgramReach, PaletteItemsRunTheirToolsAndTheLineButtonReachesThePointTool) {
    // "Show ALL" brings a hidden line back, and the tool returns to selection.
    const Pt3D a(-10, 0, 0), b(10, 0, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    line->Flags().shown = 0;
    ASSERT_EQ(show_CountHidden(), 1);
    ASSERT_TRUE(PressItem(SHOW_PALETTE_ID, SHOW_ITEM_SHOW_ALL, 1000, false));
    EXPECT_EQ(show_CountHidden(), 0);
    EXPECT_NE(line->Flags().shown, 0);
    // A light tool waits for its points.
    ASSERT_TRUE(PressItem(LIGHT_PALETTE_ID, LIGHT_ITEM_DISTANT, 20000, false));
    EXPECT_EQ(globals->CurrentTool, TOOL_LIGHT);

    PopUpClass* tools = nullptr;
    ASSERT_TRUE(popup_FindById(TOOL_MAIN, &tools));
    EXPECT_EQ(tools->GetFlyout(POINT_TOOLS_LINE_ITEM), LINE_PALETTE_ID);
    EXPECT_FALSE(point_PaletteUnderTools()) << "the line palette hangs there";
    const int before = CountOf(ENT_POINT);
    // The line palette's Point item runs the Point tool with single points.
    point_LastSelect = POINT_OPTION_SINGLE;
    ASSERT_TRUE(PressItem(LINE_PALETTE_ID, LINE_ITEM_POINT, 40000, true));
    EXPECT_EQ(CountOf(ENT_POINT), before + 1) << "the click placed one point";
    // The Line button itself runs the item chosen last.
    ASSERT_TRUE(PressItem(TOOL_MAIN, POINT_TOOLS_LINE_ITEM, 60000, true));
    EXPECT_EQ(CountOf(ENT_POINT), before + 2);
}

// Each standard-view row shows the document's standard view and names the
// window after it, also after a turn has put the window on the user view.
TEST_F(ProgramReach, EveryStandardViewRowShowsItsViewAndNamesTheWindow) {
    int32_t at = 1000;
    // Isometric, then Turn Around: the window shows the rotatable user view.
    ASSERT_TRUE(PickRow(MENUID_VIEW, 9, at += 1000));
    ASSERT_TRUE(PickRow(MENUID_VIEW, 15, at += 1000));
    ASSERT_NE(gWindowView, nullptr);
    EXPECT_EQ(std::string(gWindowView->GetViewName()), view_Text(VIEW_STR_USER_VIEW));
    for (int16_t item = 3; item <= 10; ++item) {
        const auto subType = static_cast<uint8_t>(item - 2);
        const std::string name = view_Text(view_StandardViewNameId(subType));
        SCOPED_TRACE(name);
        ASSERT_TRUE(PickRow(MENUID_VIEW, item, at += 1000));
        ASSERT_NE(gWindowView, nullptr);
        EXPECT_EQ(gWindowView->SubType(), subType);
        EXPECT_EQ(std::string(gWindowView->GetViewName()), name);
        EXPECT_TRUE(Row(MENUID_VIEW, item)->IsChecked());
        // The row says what it shows.
        EXPECT_EQ(std::string(Row(MENUID_VIEW, item)->GetText()).substr(0, name.size()), name);
        const std::string title = win_WindowTitle(*Current());
        EXPECT_EQ(title.substr(title.size() - name.size() - 2), "--" + name) << title;
    }
}

// Rows whose command has nothing behind it yet are greyed, stay greyed when a
// window opens or the bare mode ends, and their keys do nothing; rows that
// work stay enabled.
TEST_F(ProgramReach, RowsWithNothingBehindThemAreGreyedForGood) {
    struct RowCase {
        int16_t menu;
        int16_t item;
    };
    const RowCase greyed[] = {
        {MENUID_MOVIE, 4},
        {MENUID_MOVIE, 5},
    };
    const RowCase working[] = {
        {MENUID_VIEW, 34},       // Render Now
        {MENUID_VIEW, 60},       // Ambient Light
        {MENUID_WINDOW, 15},     // Render Library
        {MENUID_RENDERING, 20},  // Environment Map
        {MENUID_FILE, 1},
        {MENUID_FILE, 18},
        {MENUID_VIEW, 1},
        {MENUID_VIEW, 3},
        {MENUID_VIEW, 12},
        {MENUID_VIEW, 14},
        {MENUID_VIEW, 15},
        {MENUID_VIEW, 22},
        {MENUID_VIEW, 25},
        {MENUID_WINDOW, 1},
        {MENUID_WINDOW, 2},
        {MENUID_WINDOW, 3},
        {MENUID_WINDOW, 6},
        {MENUID_WINDOW, 12},
        {MENUID_WINDOW, 13},
        {MENUID_WINDOW, 16},
        {MENUID_HELP, MENUID_HELP_ABOUT},
        {MENUID_VIEW, 13},
        {MENUID_WORKPLANE, 1},
        {MENUID_WORKPLANE, 18},
        {MENUID_WORKPLANE, 19},
        {MENUID_WORKPLANE, 30},
        {MENUID_RENDERING, 4},
        {MENUID_RENDERING, 5},
        {MENUID_RENDERING, 7},
        {MENUID_RENDERING, 21},  // Wireframe Settings...
        {MENUID_RENDERING, 22},  // Render Settings...
        {MENUID_VIEW, 35},       // Render Options...
        {MENUID_RENDERING, 9},   // the photorealistic render
        {MENUID_RENDERING, 26},  // the user's render mode
        {MENUID_RENDERING, 10},  // Render to File...
        {MENUID_RENDERING, 11},  // the last render again
        {MENUID_RENDERING, 14},  // the sun
        {MENUID_RENDERING, 17},  // the foreground
        {MENUID_MOVIE, 1},       // the camera-path movies
        {MENUID_MOVIE, 14},
        {187, 1},  // Pen Styles...
        {MENUID_VIEW, 17},
        {MENUID_VIEW, 20},
        {MENUID_WINDOW, 8},
        {MENUID_VIEW, 32},
        {MENUID_FILE, 14},  // Preferences...
        {MENUID_FILE, 15},  // Keyboard Shortcuts...
        {MENUID_FILE, 17},  // Drawing Size...
        {MENUID_INFO, 3},   // Distance Deltas...
        {MENUID_INFO, 16},  // Object Counts...
        // Arrowhead Size..., Standards..., Arrow Size..., Snap Filters, Construction Line...
        {MENUID_PEN, 8},
        {MENUID_DIMENSION, 1},
        {MENUID_DIMENSION, 17},
        {MENUID_WINDOW, 14},
        {MENUID_LAYOUT, 10},
    };
    // (The Information menu's measures follow the selection: with nothing
    // selected the Edit menu's refresh greys them, so none is listed here.)
    auto check = [&](const char* when) {
        for (const RowCase& r : greyed) {
            kelMenuItem* row = Row(r.menu, r.item);
            ASSERT_NE(row, nullptr) << when << " " << r.menu << " " << r.item;
            EXPECT_FALSE(row->IsEnabled())
                << when << ": " << row->GetText() << " (" << r.menu << " " << r.item << ")";
        }
        for (const RowCase& r : working) {
            kelMenuItem* row = Row(r.menu, r.item);
            ASSERT_NE(row, nullptr) << when << " " << r.menu << " " << r.item;
            EXPECT_TRUE(row->IsEnabled()) << when << ": " << row->GetText();
        }
    };
    check("at start-up");
    // A second window enables the Window menu's rows; the bare mode disables and enables them.
    ASSERT_GE(shell_Services().CreateDrawingWindow(0), 0);
    check("after a new window");
    ASSERT_TRUE(PickRow(MENUID_WINDOW, 24, 1000));
    ASSERT_TRUE(PickRow(MENUID_WINDOW, 24, 2000));
    check("after the bare mode");

    // Ctrl+T (Render Current View) renders the view now; Ctrl+R redraws it.
    static std::vector<std::string> heard;
    heard.clear();
    globals->SetMenuCommandHook([](int16_t menu, int16_t item, int16_t flag) -> int16_t {
        if (flag == 1)
            heard.push_back(std::to_string(menu) + " " + std::to_string(item));
        return 0;
    });
    QWidget* drawing = qwin_Widget(win_TableWindow(globals->CurDrawWindow));
    ASSERT_NE(drawing, nullptr);
    QTest::keyClick(drawing, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(drawing, Qt::Key_R, Qt::ControlModifier);
    DrainGetter();
    EXPECT_EQ(heard, (std::vector<std::string>{"132 34", "132 1"})) << "Ctrl+T renders now; Ctrl+R redraws";
}

// The Render menu's mode rows photorender the window: each row is enabled,
// a render makes its mode the window's display mode (the photorender mode
// the View Tools palette shows as shaded), so later redraws render again,
// and keeps its picture for the Redisplay and Save Last Image rows. The View Tools
// palette's mode items choose the interactive mode, which is saved with the
// document and comes back when it is opened again.
TEST_F(ProgramReach, TheRenderMenusModeRowsRenderAndTheDocumentKeepsThePalettesMode) {
    ASSERT_NE(gRenderOptions, nullptr);
    // The main render world, as the program's start makes it.
    const bool started = REN2_pRenderWorld == nullptr;
    if (started)
        program_StartPhotorender(true);
    ASSERT_NE(REN2_pRenderWorld, nullptr);
    const Pt3D c0(0, 0, 0), c1(10, 10, 0);
    ASSERT_TRUE(ModelList->Append(new LineClass(&c0, &c1)));
    int32_t at = 1000;
    for (int16_t item : {4, 5, 6, 7, 8, 9, 26})
        EXPECT_TRUE(Row(MENUID_RENDERING, item)->IsEnabled()) << Row(MENUID_RENDERING, item)->GetText();
    ASSERT_TRUE(PickRow(MENUID_RENDERING, 4, at += 1000));
    EXPECT_EQ(gRenderOptions->staticMode, RENDER_PHOTO_FIRST) << "the row's mode stays the window's";
    EXPECT_EQ(viewtool_ItemValue(VIEWTOOL_SHADED), 1.0) << "the View Tools palette shows the mode shaded";
    EXPECT_NE(REN2_pRenderWorld->LastPicture(), nullptr) << "the render keeps its picture";
    EXPECT_TRUE(Row(MENUID_RENDERING, 12)->IsEnabled());

    struct Case {
        uint8_t mode;
        int16_t paletteItem;
    };
    for (const Case& c : {Case{RENDER_HIDDEN, VIEWTOOL_HIDDEN}, Case{RENDER_WIREFRAME, VIEWTOOL_WIREFRAME}}) {
        viewtool_ChooseDisplayMode(c.mode);
        EXPECT_EQ(gRenderOptions->staticMode, c.mode);
        EXPECT_EQ(viewtool_ItemValue(c.paletteItem), 1.0) << "the View Tools palette shows the mode";
    }

    // Hidden lines, saved through the real save request; wireframe chosen;
    // the document opened again with File > Open (Ctrl+O).
    const std::string runtime = dir_.file("run");
    ASSERT_EQ(std::system(("mkdir -p -m 700 '" + runtime + "'").c_str()), 0);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    win_SetFilePickerPath(TORVEX_FILPICK_PATH);
    const std::string saved = dir_.file("hidden.tx");
    setenv(kPickerAnswerVariable, saved.c_str(), 1);
    viewtool_ChooseDisplayMode(RENDER_HIDDEN);
    ASSERT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    viewtool_ChooseDisplayMode(RENDER_WIREFRAME);
    ASSERT_EQ(gRenderOptions->staticMode, RENDER_WIREFRAME);
    shell_Services().CloseCurrentDrawingWindow();
    ASSERT_EQ(win_CountDrawingWindows(), 0);
    TypeToFrame(Qt::Key_O);
    ASSERT_EQ(win_CountDrawingWindows(), 1);
    ASSERT_NE(DOC_CurrentDocument(), nullptr);
    EXPECT_EQ(DOC_CurrentDocument()->spec.FullPath(), saved);
    EXPECT_EQ(gRenderOptions->staticMode, RENDER_HIDDEN) << "the document opens in the mode it was saved in";
    EXPECT_EQ(viewtool_ItemValue(VIEWTOOL_HIDDEN), 1.0) << "the View Tools palette shows it";
    win_SetFilePickerPath("");
    unsetenv(kPickerAnswerVariable);
    unsetenv("XDG_RUNTIME_DIR");
    if (started)
        program_StartPhotorender(false);
}

// With no document open: Ctrl+N opens a drawing window with the palettes the
// Window menu shows ticked, File > Open (Ctrl+O) opens the chosen document in a
// window of its own, and Ctrl+Q asks the program to quit.
TEST_F(ProgramReach, WithNoDocumentTheFileKeysWorkAndThePalettesComeBack) {
    // A document to open later, saved through the real save request.
    const std::string runtime = dir_.file("run");
    ASSERT_EQ(std::system(("mkdir -p -m 700 '" + runtime + "'").c_str()), 0);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    win_SetFilePickerPath(TORVEX_FILPICK_PATH);
    const std::string saved = dir_.file("bracket.tx");
    setenv(kPickerAnswerVariable, saved.c_str(), 1);
    const Pt3D a(0, 0, 0), b(30, 40, 0);
    ASSERT_TRUE(ModelList->Append(new LineClass(&a, &b)));
    ASSERT_EQ(DOC_SaveCommand(FILETYPE_NATIVE, DOC_SAVE_AS), 1);

    ASSERT_TRUE(PickRow(MENUID_WINDOW, 6, 1000));  // the light palette shown, and ticked
    ASSERT_TRUE(PaletteVisible(LIGHT_PALETTE_ID));
    ASSERT_TRUE(PaletteVisible(TOOL_MAIN));
    JournalBuilder close(window_);
    close.At(5000).MenuCommand(MENUID_FILE, 4).Empty().Empty();
    ASSERT_TRUE(Play(close));
    ASSERT_EQ(win_CountDrawingWindows(), 0);
    ASSERT_TRUE(gEmptyMenuBar->IsActive());
    EXPECT_FALSE(PaletteVisible(LIGHT_PALETTE_ID)) << "the palettes hide with the last window";

    TypeToFrame(Qt::Key_N);
    ASSERT_EQ(win_CountDrawingWindows(), 1) << "Ctrl+N with no document";
    EXPECT_TRUE(gMainMenuBar->IsActive());
    EXPECT_TRUE(PaletteVisible(TOOL_MAIN)) << "ticked palettes show with the new window";
    EXPECT_TRUE(PaletteVisible(LIGHT_PALETTE_ID));
    EXPECT_TRUE(Row(MENUID_WINDOW, 6)->IsChecked());

    shell_Services().CloseCurrentDrawingWindow();
    ASSERT_EQ(win_CountDrawingWindows(), 0);
    TypeToFrame(Qt::Key_O);
    ASSERT_EQ(win_CountDrawingWindows(), 1) << "File > Open with no document opens a window for the file";
    ASSERT_NE(DOC_CurrentDocument(), nullptr);
    EXPECT_EQ(DOC_CurrentDocument()->spec.FullPath(), saved);
    EXPECT_EQ(CountOf(ENT_LINE), 1);

    shell_Services().CloseCurrentDrawingWindow();
    ASSERT_EQ(win_CountDrawingWindows(), 0);
    globals->WindowRequest = APP_REQUEST_NONE;
    TypeToFrame(Qt::Key_Q);
    EXPECT_EQ(globals->WindowRequest, APP_REQUEST_QUIT) << "Ctrl+Q with no document";
    globals->WindowRequest = APP_REQUEST_NONE;

    win_SetFilePickerPath("");
    unsetenv(kPickerAnswerVariable);
    unsetenv("XDG_RUNTIME_DIR");
}

// Help > About runs the about window: the picture's window with the version
// line, whose OK (Enter) closes it.
TEST_F(ProgramReach, HelpAboutShowsTheAboutWindow) {
    bool shown = false;
    script_.observe = [&shown] {
        auto* about = dynamic_cast<kelSplashDlgC*>(win_DialogUserObj(win_ModalTop()));
        if (about != nullptr && about->IsOpen() && about->Mode() == SPLASH_MODE_ABOUT)
            shown = true;
    };
    JournalBuilder about(window_);
    about.At(1000).MenuCommand(MENUID_HELP, MENUID_HELP_ABOUT).Wait(400).Enter().Empty();
    ASSERT_TRUE(Play(about));
    script_.observe = nullptr;
    EXPECT_TRUE(shown) << "no about window was shown";
    EXPECT_EQ(win_ModalDepth(), 0u) << "Return closed the window";
    EXPECT_EQ(Splash_Window(), nullptr);
}

// The frame, the drawing windows and the dialogs carry the program's icon,
// with its corners transparent.
TEST_F(ProgramReach, TheWindowsCarryTheProgramsIcon) {
    FolderRoots roots(std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", TORVEX_SOURCE_DATA_DIR}});
    const QImage image = program_IconImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is transparent";
    EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255);
    ASSERT_TRUE(program_InstallIcon());
    for (HWND window : {frame_, win_TableWindow(window_)}) {
        QWidget* outer = qwin_OuterWidget(window);
        ASSERT_NE(outer, nullptr);
        const QImage shown = outer->windowIcon().pixmap(48, 48).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(24, 24), image.pixel(24, 24));
    }
}

}  // namespace
}  // namespace torvex::test
