// The fixture of the desktop suite: a desktop of the test's own with the
// program started in a fresh account, and what a user does and sees there:
// the menu bar's titles, opening a menu and its sub-menus, the program's
// windows checked for a painted face and a real title, new windows answered
// by their keys and buttons, and pictures kept as artefacts in the build tree.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop.h"
#include "tests/desktop/program_run.h"
#include "tests/desktop/screen_reading.h"
#include "tests/support/temp_dir.h"

namespace torvex::desktop {

inline constexpr int kScreenWidth = 1600;
inline constexpr int kScreenHeight = 1000;
// The menu bar's Window menu, and its Surfaces and Solids rows (the third
// and the fourth).
inline constexpr size_t kWindowMenu = 9;
inline constexpr size_t kSurfacesRow = 2;
inline constexpr size_t kSolidsRow = 3;

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program (again); fails the test when its frame does not come.
    void StartProgram(const std::vector<std::string>& args = {});

    // The program's frame window.
    WindowInfo Frame();
    // The titles of the frame's menu bar, on the screen.
    std::vector<Rect> Titles();
    // Where the pointer rests between actions: the empty end of the menu bar.
    void Park();
    // Opens the menu under a title and follows rows into sub-menus; the
    // last open menu, or an empty window when a step opened nothing.
    WindowInfo OpenMenu(size_t title, const std::vector<size_t>& rows = {});
    // The rows of an open menu, on the screen.
    std::vector<MenuRow> RowsOf(const WindowInfo& menu);
    // Closes every open menu.
    void CloseMenus();
    // The picture of the Edit menu's first row (Undo), the menu closed again;
    // null when the menu has no rows.
    QImage UndoRowPicture();
    // Edit > Undo: the Edit menu's first row clicked, the pointer parked and
    // the program left 2 s to redraw. Failures are fatal.
    void UndoFromEditMenu();
    // A right click at the screen point, once a menu left from an earlier
    // step is gone; the menu it opens, or an empty window when none came.
    WindowInfo RightClickMenu(int x, int y);
    // The menu that opens within ms, or an empty window when none came.
    WindowInfo WaitForMenu(int ms = 10000);
    // The screen once the pointer is parked and the program has settled.
    QImage Still();
    // Whether a window is one of the program's palettes (a managed utility
    // window), and the names of the palettes on the screen.
    static bool IsPalette(const WindowInfo& w) {
        return !w.overrideRedirect && w.type == "_NET_WM_WINDOW_TYPE_UTILITY";
    }
    std::vector<std::string> PaletteNames();
    // A palette found by its name (or the start of its name) within 15 s and
    // raised: its buttons (palette coordinates) once `fewest` of them show or
    // 5 s passed, and the picture they were read from when asked.
    std::vector<Rect> ButtonsOfPalette(const std::string& name, WindowInfo* palette, size_t fewest = 1,
                                       QImage* picture = nullptr, bool prefix = false);
    // The button `item` of a group palette held until its flyout shows and
    // dragged off to the screen point, where the flyout stays as a palette of
    // its own (tried again on a busy machine); its name, or "" when it did
    // not come off. The group shows `fewest` buttons when it is ready.
    std::string TearOffGroup(WindowInfo* group, size_t item, size_t fewest, int x, int y);
    // The Tools palette's button dragged out to the screen point, where the
    // palette `name` hanging under it tears off and stays; a drag that a busy
    // machine let end over nothing is made again, once. False when the Tools
    // palette shows no such button or no palette came off.
    bool TearOffToolsButton(size_t button, const std::string& name, int x, int y, WindowInfo* palette);
    // A palette button at (x0, y0) held until its flyout shows and dragged
    // to (x1, y1); true once the palette `name` shows, else Escape ends what
    // the drag began.
    bool DragOffPalette(const std::string& name, int x0, int y0, int x1, int y1, WindowInfo* palette);
    // The Select palette dragged off the Tools palette's Select button into
    // the lower left of the drawing (dragged again when a busy machine let
    // the first drag end over nothing), the pointer parked. Failures are fatal.
    void TearOffSelectPalette(WindowInfo* select);
    // The torn-off Select palette raised and its eye dropper (its second
    // button) chosen. Failures are fatal.
    void ChooseEyeDropper(WindowInfo* select);
    // Window > Solids until the Solids palette shows (the row hides a palette
    // already on the screen, so a second click shows it again).
    bool ShowSolids(WindowInfo* solids);
    // The same for the group palette of another row of the Window menu,
    // found by its name (or the start of its name).
    bool ShowGroupPalette(size_t row, const std::string& name, bool prefix, WindowInfo* palette);
    // The strip under the menu bar where the running tool's prompt shows.
    Rect PromptStrip();
    // A palette's button pressed, once its tool's prompt shows: a press a
    // busy program missed, or took only as the end of the tool before (the
    // prompt `idle`, the Select tool's, shows), is given again, as a user
    // presses again. With mayRun, a tool that may run already (a torn-off
    // flyout runs its item) starts again under the prompt it shows.
    void PressUntilPrompt(const std::string& name, size_t button, size_t fewest, const QImage& idle,
                          bool mayRun);
    // A palette of the Window menu shown: the menu's rows tried in turn until
    // the palette of that name is on the screen; false when none showed it.
    bool ShowPaletteNamed(const std::string& name, WindowInfo* palette);
    // A block drawn with real clicks: the Solids palette's Primitives flyout
    // torn off, its Block button, then the corner at (x, y), the opposite
    // corner 160 right and 100 up, and the height 30 above that; Escape
    // leaves the tool. Seen from the top its face spans x to x + 160 and y -
    // 100 to y. Failures are fatal.
    void DrawBlock(int x, int y);
    // The share of a rectangle's pixels that are the paper's white or its
    // grid's light grey: most of it in wireframe, little of it over a shaded
    // face.
    static double PaperShare(const QImage& screen, const Rect& r);
    // A row of a menu of the menu bar clicked; false when the menu did not
    // open or the row is missing or greyed.
    bool ChooseMenuRow(size_t title, size_t row);
    // The View Tools palette's Shaded button: the drawing shows solids shaded,
    // and the Tools palette (which finding View Tools may hide) shows again.
    // Failures are fatal.
    void ShowShaded();
    // Window > Solids and its Profiles button: the Extrude tool chosen.
    // Failures are fatal.
    void ChooseExtrudeTool();
    // The Extrude tool chosen (ChooseExtrudeTool), the profile
    // picked by a click at (pickX, pickY), the pointer rested at (restX,
    // restY) while the length is typed into the drawing window, Enter, and
    // the tool left. Failures are fatal.
    void ExtrudeProfileAt(int pickX, int pickY, int restX, int restY, const std::string& length);
    // The Tools palette's buttons, in palette coordinates, once it shows
    // (raised first); empty when it does not show.
    std::vector<Rect> ToolsButtons(WindowInfo* palette);
    // A circle drawn with the Tools palette's Circle button: a click at the
    // centre (cx, cy), then one `radius` to its right, the pointer rested
    // there first; Escape ends the tool and the program is left `settle` ms.
    // The palette and its buttons in *tools and *cells. Failures are fatal.
    void DrawCircleFromTools(int cx, int cy, int radius, int settle, WindowInfo* tools,
                             std::vector<Rect>* cells);
    // A line drawn with the Tools palette's Line button: clicks at (cx -
    // 100, y) and (cx + 100, y), then Escape ends the tool; the new line
    // stays selected. The palette and its buttons are found (into *tools
    // and *cells when asked), or those found before are used again when
    // *cells holds them. Failures are fatal.
    void DrawLineFromTools(int cx, int y, WindowInfo* tools = nullptr, std::vector<Rect>* cells = nullptr);
    // The Tools palette's first button, Select, clicked (the palette and
    // its buttons as found before): the Select tool is current.
    void ClickSelectButton(const WindowInfo& tools, const std::vector<Rect>& cells);
    // Window > the row: the palette of that name shows and is raised; its
    // buttons (palette coordinates), once `count` of them show or time ran
    // out, and the palette's picture they were read from when asked.
    // Failures are fatal; the count of buttons is the caller's to check.
    void ShowPaletteFromWindowMenu(size_t row, const std::string& name, size_t count, WindowInfo* palette,
                                   std::vector<Rect>* buttons, QImage* picture = nullptr);
    // File > Save As into the path, typed into the box that comes; false when
    // no box came or nothing was saved.
    bool SaveAs(const std::string& path);
    // File > Exit, the last row of the File menu, each question it raises
    // answered; false when the program did not end.
    bool QuitFromTheFileMenu();

    // Waits up to ms for a dialog or box that is not in the set of ids;
    // false when none came.
    bool WaitForDialog(const std::set<xcb_window_t>& before, WindowInfo* box, int ms = 15000);
    // Waits until a window that came takes what is typed: the window manager
    // gave it the keyboard focus and its program is idle (Desktop::WaitIdle).
    // False when it did not get the focus within ms.
    bool WaitForKeys(const WindowInfo& window, int ms = 15000);
    // How long a file a program writes may take to appear on a loaded machine.
    static constexpr int kFileWaitMs = 30000;
    // The dialog that `act` (a click, a key) opens, once it came and was
    // left 800 ms to draw; false when none came.
    bool DialogOpens(const std::function<void()>& act, WindowInfo* dialog);
    // Whether no window of the dialog's title shows within ms.
    bool DialogCloses(const WindowInfo& dialog, int ms = 5000);
    // The pick object chooser once it shows, settled, within ms; false when
    // none came. A pick that asks its own question titles the chooser with it.
    bool WaitForChooser(WindowInfo* chooser, int ms = 10000, const std::string& title = "Pick Object");
    // The text rows of the chooser's list, read from its picture: bands of
    // dark text from the top, as (top, bottom) in chooser coordinates.
    static std::vector<std::pair<int, int>> ChooserRows(const QImage& list);
    // The pointer brought over the chooser's row (its highlight follows),
    // then a click on it; false when the chooser stayed.
    bool ChooseRow(WindowInfo chooser, const std::pair<int, int>& row);
    // A row of a menu of the menu bar chosen by a click, through the sub-menu
    // rows first; false when a menu did not open or the row is missing or greyed.
    bool ChooseRow(size_t title, const std::vector<size_t>& through, size_t row);
    // File > Preferences clicked as a user does, and the dialog left to draw
    // its page; false when the menu or the dialog did not come.
    bool OpenPreferences(WindowInfo* dialog);
    // Opens the document at path as a user does: Ctrl+O, the path typed into
    // the box, Return, and OK to the question whether it takes the place of
    // the empty drawing; false when no box came. The ids are the windows
    // shown before.
    bool OpenByCtrlO(const std::string& path, const std::set<xcb_window_t>& before);
    // Ctrl+O, the path typed into the box and Return; then each box that
    // follows (whether the document takes the empty drawing's place, what the
    // open tells) kept as the picture "<picture>-<n>.png", its title added to
    // *titles and taken with Return, up to three; windows left open answered
    // and reported as failures. False when Ctrl+O showed no box.
    bool OpenTakingBoxes(const std::string& path, const std::string& picture,
                         std::vector<std::string>* titles);
    // A row of the File menu clicked, and the picker it opens waited for;
    // false when the row is missing or greyed or no picker came. File >
    // Import and File > Export open the Import and Export dialog first: its
    // formats row for the extension of `forFile` is chosen by typing its
    // first letters into the list, and OK clicked; `beforeOk`, when given,
    // acts on the dialog (its window) once the row is chosen.
    bool ChooseFileRow(size_t row, WindowInfo* picker, const std::string& forFile = "",
                       const std::function<void(const WindowInfo&)>& beforeOk = {});
    // In the picker a file row opened: the type `typeDowns` rows down its list
    // of types chosen, the picker kept as the picture of that name, and the
    // path typed into its name field and taken with Return.
    void ChooseTypeAndName(const WindowInfo& picker, int typeDowns, const std::string& path,
                           const std::string& picture);
    // The same with the type chosen by chooseType once the list is open.
    void ChooseTypeAndName(const WindowInfo& picker, const std::function<void()>& chooseType,
                           const std::string& path, const std::string& picture);
    // File > Export's picker opened and handed to choose; false when no
    // picker came or no file of the path appeared within 15 s.
    bool ExportThroughPicker(const std::function<void(const WindowInfo&)>& choose, const std::string& path);
    // File > Export by real input: the picker opened, its type and name
    // chosen by ChooseTypeAndName. False when no picker came or no file of
    // the path appeared within 15 s.
    bool ExportThroughPicker(int typeDowns, const std::string& path, const std::string& picture);
    // The same with the type typed into the list of types (its first row
    // that matches taken), as "*.AI".
    bool ExportThroughPicker(const std::string& typeTyped, const std::string& path,
                             const std::string& picture);
    // Answers the Mesh Parameters dialog of an STL export with OK by a click;
    // with pictures, Preview is clicked first and the polygon count captured
    // before and after it. False when no such dialog came within 15 s or OK
    // did not close it.
    bool AnswerMeshParameters(QImage* countBefore = nullptr, QImage* countAfter = nullptr);
    // The facet records of an ASCII STL file (0 when it cannot be read).
    static size_t AsciiStlFacets(const std::string& path);
    // The current drawing closed by Ctrl+F4 and a new one made by Ctrl+N (the
    // screen then kept as "<name>-new.png" in *empty), then File > Import of
    // the path typed into the picker (the screen after it kept as
    // "<name>-imported.png" in *imported). With `boxes`, each box the import
    // shows (up to three) is kept as "<name>-box-<n>.png", its title added to
    // *boxes and taken with Return before that picture; any other box a step
    // left open is a failure. With `boxPictures`, each such box's own picture
    // too. False when File > Import showed no picker.
    bool ImportIntoNewDrawing(const std::string& path, const std::string& name, QImage* empty,
                              QImage* imported, std::vector<std::string>* boxes = nullptr,
                              std::vector<QImage>* boxPictures = nullptr);
    // The pages of the PDF file at the path once it is whole (it ends with
    // "%%EOF" within 15 s and starts with "%PDF-"), or -1 when it is not.
    int WrittenPdfPages(const std::string& path);
    // The near-black pixels of the drawing area of the frame, clear of its
    // edges: what the drawing shows in black (the grid is drawn in greys).
    int DrawingInkPixels(const QImage& screen);
    // The pixels of the drawing area, clear of its edges, that pass the test.
    int DrawingPixels(const QImage& screen, bool (*test)(QRgb));
    // The scene of the suite's document writer written as `file` in the
    // scratch folder, the program started, and the document opened by Ctrl+O
    // and fitted to the drawing by Ctrl+F; *before, when asked, holds the
    // windows shown before the open. Failures are fatal.
    void StartWithWrittenScene(const std::string& scene, const std::string& file,
                               std::set<xcb_window_t>* before = nullptr);
    // Ctrl+O into the document at the path, each window the open leaves
    // answered and counted a failure, then Ctrl+F fitting it to the drawing.
    void OpenAndFit(const std::string& path);
    // Runs the suite's document writer (its path in writer) to write the
    // named scene into path, in a home of its own; false when it failed or
    // wrote no file.
    bool RunDocumentWriter(const std::string& writer, const std::string& scene, const std::string& path);
    // The user's render settings before the program starts: the program's
    // own Render.ini with each line `from` replaced by its `to`, in the
    // account's config and data folders. A line not found fails the test.
    void UserRenderSettings(const std::vector<std::pair<std::string, std::string>>& changes);
    // The user's preferences file before the program starts, holding the
    // text (INI lines), in the account's config and data folders.
    void UserPreferences(const std::string& text);
    // The user's preference that takes the candidate under the pointer
    // without the pick object chooser, for cases that are not about it.
    static constexpr const char* kAmbPopupOff = "[Select]\r\nAmbPopup=FALSE\r\n";

    // A click on the picture's first pixel inside the rectangle that passes
    // the test (row by row from the top), the program left a second to
    // answer; false when no pixel passes.
    bool ClickFirstPixelWhere(const QImage& picture, const Rect& within, bool (*test)(QRgb));
    // The pointer parked in the frame's lower left corner; the settled screen.
    QImage ParkInFrame(const WindowInfo& frame);
    // A click at the point, the pointer come there and rested `rest` ms first
    // as a hand does; then `settle` ms for the program.
    void ClickAfterRest(int x, int y, int rest, int settle);
    // The Sheet Tools palette's Section button clicked (its bar must show in
    // the frame's top left, changed from `before`), the view picked by a click
    // at (pickX, y), the vertical cutting line by a click at (cutX, y), and
    // the new view dragged to (placeX, y) and placed; Escape leaves the tool.
    // A window the pick or the cut opens is a failure.
    // Where a tool's bar (its pictures and its label) shows: the band under the menus
    // across the frame's left half, up to the palette when the palette lies in that band
    // (pressing its button changes the palette's own face).
    static Rect ToolBarArea(const WindowInfo& frame, const WindowInfo& palette);
    void CutVerticalSection(const WindowInfo& frame, const WindowInfo& palette,
                            const std::vector<Rect>& cells, const QImage& before, int pickX, int cutX,
                            int placeX, int y);
    // "Sheet Tools" is the eighth row of the Window menu; its Section button.
    static constexpr size_t kSheetToolsRow = 7;
    static constexpr size_t kSectionButton = 3;
    // A click on the close box of a tool window's title bar, the last of its
    // buttons, drawn in grey just inside the frame's right end above the
    // window. Failures are fatal.
    void ClickCloseBox(const WindowInfo& window);
    // "Edit Object" is the fifteenth row of the Window menu.
    static constexpr size_t kEditObjectRow = 14;
    // Window > Edit Object clicked, its window waited for and left 1.5 s to
    // draw its page. Failures are fatal.
    void OpenEditObject(WindowInfo* window);

    // A menu open on the screen (the window manager does not frame it).
    static bool IsMenu(const WindowInfo& w);
    // The program's windows that a user deals with (dialogs, boxes, other
    // programs' windows it started), not palettes or menus.
    static bool IsDialog(const WindowInfo& w);
    // Checks every window on the screen: no bare string id in its title and
    // no uniform black area where it shows. Returns the faults found.
    std::vector<std::string> WindowFaults();
    // Answers the windows that are not in the set of ids: Escape, then
    // Return, then a click on the last button of its bottom row. Returns
    // the windows that would not go.
    std::vector<std::string> AnswerNewWindows(const std::set<xcb_window_t>& before);
    std::set<xcb_window_t> WindowIds();

    // Keeps a picture in the build tree's artefacts folder.
    static void KeepPicture(const QImage& picture, const std::string& name);
    // The folder of the test's own for files it makes.
    std::string Scratch() const { return scratch_.path().string(); }

    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<ProgramRun> program_;
    test::TempDir home_;
    test::TempDir scratch_;
};

}  // namespace torvex::desktop
