// The program's two menu bars: the main bar, shown while a drawing window is
// open, and the empty bar, shown while none is. Both are built once at
// start-up from the builders below, one per menu, which append the rows of
// each menu in order with their command ids (menu x 256 + item), accelerator
// keys and initial states. An ordinary row runs menu_CommandHandler, which
// hands (menu, item) to the menu-command dispatcher; a direct row calls its
// function through the menu services; a placeholder sub-menu is filled at run
// time by the subsystem that owns its list.
//
// Item numbers are the rows' stable numbers within their menu; positions
// (1-based, separators and sub-menus counted) mostly equal them, but not
// everywhere (File item 101 between items 10 and 11, Pen positions 7 to 9 =
// items 6 to 8, Window positions 17 and 18 = items 18 and 17, ...).
#pragma once

#include <cstdint>
#include <string>

class IniFile;
class kelMenu;
class kelMenuBar;

// Menu ids.
inline constexpr int16_t MENUID_FILE = 129;
inline constexpr int16_t MENUID_EDIT = 130;
inline constexpr int16_t MENUID_LAYOUT = 131;
inline constexpr int16_t MENUID_VIEW = 132;
inline constexpr int16_t MENUID_WORKPLANE = 133;
inline constexpr int16_t MENUID_PEN = 134;
inline constexpr int16_t MENUID_TEXT = 135;
inline constexpr int16_t MENUID_DIMENSION = 136;
inline constexpr int16_t MENUID_INFO = 137;
inline constexpr int16_t MENUID_WINDOW = 138;
inline constexpr int16_t MENUID_RENDERING = 139;
inline constexpr int16_t MENUID_HELP = 142;
inline constexpr int16_t MENUID_MOVIE = 202;
inline constexpr int16_t MENUID_PRECISION = 176;
inline constexpr int16_t MENUID_TUTORIALS = 209;
inline constexpr int16_t MENUID_FIRST_TUTORIAL = 210;
inline constexpr int16_t MENUID_TUTORIAL_COUNT = 40;  // menus 210 to 249
// The Movie menu's title, and the message of its row without a movie library.
inline constexpr uint32_t MENUID_TEXT_MOVIE = 2099;
inline constexpr uint32_t MENUID_TEXT_NO_MOVIE_LIBRARY = 4440;
// Help item 128: the about box.
inline constexpr int16_t MENUID_HELP_ABOUT = 128;

// Builds both bars into gMainMenuBar (bar 1) and gEmptyMenuBar (bar 2);
// nothing when either already exists.
void menu_BuildMenuBars();
// Fill a bar's top menu with the menus of that bar, in order.
void menu_BuildMainMenuBar(kelMenuBar* bar);
void menu_BuildEmptyMenuBar(kelMenuBar* bar);
// The handler of every ordinary row: app_DoMenuCommand(menu, item); answers 1.
int16_t menu_CommandHandler(int32_t menu, int32_t item);

// ---- the builders, one per menu (each returns the new menu; the caller appends it) ----
kelMenu* menu_BuildFileMenu();
kelMenu* menu_BuildEmptyFileMenu();
kelMenu* menu_BuildEditMenu();
kelMenu* menu_BuildLayoutMenu();
kelMenu* menu_BuildGroupMenu();
kelMenu* menu_BuildOrderMenu();
// The Align submenu (182) at the end of the Layout menu: the nine align and
// distribute commands of the transform tools.
kelMenu* menu_BuildAlignMenu();
kelMenu* menu_BuildViewMenu();
kelMenu* menu_BuildWorkPlaneMenu();
kelMenu* menu_BuildPenMenu();
kelMenu* menu_BuildPenStyleMenu();
kelMenu* menu_BuildPenColorMenu();
kelMenu* menu_BuildPenWeightMenu();
kelMenu* menu_BuildPatternMenu();
kelMenu* menu_BuildArrowMenu();
kelMenu* menu_BuildFillPatternMenu();
kelMenu* menu_BuildFillColorMenu();
kelMenu* menu_BuildTextMenu();
// The empty font menu (144 of the Text menu, 178 of the Dimension menu).
kelMenu* menu_BuildFontMenu(int16_t menu);
kelMenu* menu_BuildTextSizeMenu();
kelMenu* menu_BuildTextStyleMenu();
kelMenu* menu_BuildDimensionMenu();
kelMenu* menu_BuildLinearPrecisionMenu();
kelMenu* menu_BuildTolPrecisionMenu();
kelMenu* menu_BuildAngularMenu();
kelMenu* menu_BuildTextPlacementMenu();
kelMenu* menu_BuildDimHeightMenu();
kelMenu* menu_BuildDimStyleMenu();
kelMenu* menu_BuildStandardMenu();
kelMenu* menu_BuildDimColorMenu();
kelMenu* menu_BuildDimWeightMenu();
kelMenu* menu_BuildDimOptionMenu();
kelMenu* menu_BuildDimArrowMenu();
kelMenu* menu_BuildWitnessMenu();
kelMenu* menu_BuildInfoMenu();
kelMenu* menu_BuildDisplayModeMenu();
kelMenu* menu_BuildWindowMenu();
kelMenu* menu_BuildRenderMenu();
kelMenu* menu_BuildMovieMenu();
kelMenu* menu_BuildHelpMenu();
// Null when the Tutorials folder holds no ".ini" file.
kelMenu* menu_BuildTutorialsMenu();

// Fills an empty precision menu 176: fractional rows ("1-2" to "1-64",
// shown as "1/2" to "1/64" in gMainMenuBar when it exists) or decimal rows,
// then a separator and the tolerance-display rows 9 to 16. The dimension
// tools call it again after emptying the menu whenever the unit mode changes.
void menu_FillPrecisionMenu(kelMenu* menu, int16_t fractional);
// Fills the tolerance precision menu 177.
void menu_FillTolPrecisionMenu(kelMenu* menu);

// The entry of "help.ini" behind Help item n (1, 2, ...): the n-th entry of
// "MenuText" that is neither "Tutorials", a separator nor the "UseThese"
// switch, as the Help menu numbers its rows; empty when there is none.
std::string help_MenuEntry(int16_t item);

// The title of a tutorial file without [Settings] "title": its file name
// without the extension ("/data/Tutorials.v2/Intro.ini" gives "Intro").
std::string menu_TutorialDefaultTitle(const std::string& path);

// A Help row's text: the entry of "help.ini" when "UseThese" of "MenuText"
// reads true and the entry is not empty, else the default; at most length - 1
// characters, always terminated.
void help_ReadMenuString(IniFile& ini, const char* section, const char* key, const char* defaultText,
                         char* buffer, size_t length);
