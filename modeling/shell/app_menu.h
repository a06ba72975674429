// The menu-command dispatcher and the shell's own menus.
//
// Every menu command, whether it comes from the menu bar, a keyboard shortcut,
// the mouse wheel, a window procedure or a played journal, reaches
// app_DoMenuCommand as a menu id and an item number. The dispatcher tells the
// running tool (the menu-command hook of the application state, phase 1),
// resets the cursor and snap state, calls the handler that owns the menu,
// tells the tool again (phase 0) and refreshes stale extents.
//
// The shell owns the File (129), Edit (130), Layer (131), View (132), Window
// (138), 139, 183 and Render (202) menus. Every other menu belongs to the
// subsystem that registers its handler here; a command for a menu without a
// handler does nothing, but the hooks and the reset still happen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

inline constexpr int16_t MENU_FILE = 129;
inline constexpr int16_t MENU_EDIT = 130;
inline constexpr int16_t MENU_LAYER = 131;
inline constexpr int16_t MENU_VIEW = 132;
inline constexpr int16_t MENU_WINDOW = 138;
inline constexpr int16_t MENU_139 = 139;
inline constexpr int16_t MENU_183 = 183;
inline constexpr int16_t MENU_RENDER = 202;

// File menu items the program refers to.
inline constexpr int16_t FILE_ITEM_EXIT = 22;
inline constexpr int16_t FILE_ITEM_BATCH = 101;
inline constexpr int16_t FILE_ITEM_FIRST_RECENT = 24;

// Runs a menu command: refused (logged) while the model is in use or while a
// modal dialog holds the frame disabled.
void app_DoMenuCommand(int16_t menu, int16_t item);
// Whether a modal dialog is open with the frame disabled behind it.
bool app_ModalDialogOpen();

// A subsystem's handler of its menu (menu id, item).
using MenuHandler = std::function<void(int16_t menu, int16_t item)>;
// Registers (an empty handler removes) the handler of a menu id. The shell's
// own menus cannot be taken over: false for them.
bool app_SetMenuHandler(int16_t menu, MenuHandler handler);
// Whether a menu id is one of the shell's own.
bool app_IsShellMenu(int16_t menu);
// Whether a command of the menu reaches a handler: the shell's own menus, and
// the menus a subsystem registered.
bool app_HasMenuHandler(int16_t menu);

// The shell's handlers, each taking the item number.
void menu_File(int16_t item);
void menu_Edit(int16_t item);
void menu_Layer(int16_t item);
void menu_View(int16_t item);
void menu_Window(int16_t item);
void menu_139(int16_t item);
void menu_183(int16_t item);
void menu_Render(int16_t item);

// The question about a recent file that no longer exists: string 866, two
// line breaks, the path, string 867.
std::string app_MissingRecentText(const std::string& path);
