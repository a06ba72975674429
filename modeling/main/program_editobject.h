// The Edit Object window's part of the program's wiring: the Edit Object
// port answered by the property dialogs' window (EntEdit_Show, _Refresh,
// _Close, _AddLinePattern), and the unit-change step that reloads it.
// Which pages the window holds is the page table's registrations; no page
// is wired here.
#pragma once

void program_InstallEditObject();
void program_RemoveEditObject();
