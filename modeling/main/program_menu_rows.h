// Which menu rows have something behind them in this build of the program.
//
// A row whose command would do nothing and say nothing is built greyed for
// good (kelMenuItem::SetUnavailable) until its subsystem lands: a row of a
// menu that no handler serves, a row of the shell's own menus whose service
// is still the shell's do-nothing default, and a direct row whose function
// has no dialog or engine yet. The table of the shell's rows lives in
// program_menu_rows.cpp beside the subsystem each row waits for: the change
// that lands a subsystem takes its rows out.
#pragma once

#include <cstdint>

#include "modeling/menus/menu_services.h"

// Whether an ordinary row (menu, item) has a command behind it.
bool program_MenuRowAvailable(int16_t menu, int16_t item);
// Whether a direct row's function, with the row's first value, has something
// behind it.
bool program_MenuDirectAvailable(MenuDirect function, int32_t value1);
