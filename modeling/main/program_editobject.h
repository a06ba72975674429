// The Edit Object window's part of the program's wiring: the Edit Object
// port answered by the property dialogs' window (EntEdit_Show, _Refresh,
// _Close, _AddLinePattern), and the unit-change step that reloads it.
// The curve geometry pages (points, lines, circles, arcs, ellipses, conics,
// helices) are registered at their rows of the page table; a row already
// registered when the wiring runs keeps its page.
#pragma once

void program_InstallEditObject();
void program_RemoveEditObject();
