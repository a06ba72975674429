// Keyboard-only commands: menu 166, which belongs to no menu bar. Its items
// are reached only through keyboard shortcuts (and journal playback): snap
// filter toggles, the horizontal and vertical line tools, the page display of
// the current drawing window, shading modes of the views and area-shadow
// render modes. The menu-command dispatcher passes every command of menu 166
// to app_DoKeyCommand.
#pragma once

#include <cstdint>

inline constexpr int16_t KEY_COMMAND_MENU = 166;

// Carries out item n of menu 166: the called operation's result, or the item
// when nothing is done (items 0, 1, 11, 20, 21 to 23 and above 32).
int16_t app_DoKeyCommand(int16_t item);

// Registers app_DoKeyCommand as the dispatcher's handler of menu 166 (and removes it).
void key_RegisterCommands();
void key_UnregisterCommands();
