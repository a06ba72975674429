// The selection set's part of the program's wiring: the selection set answers
// the selection port, with the select tool's Select Connected and drag pick;
// the select tool and its "Select:" palette are registered with the tool
// dispatcher and the palette build; the selection's hooks are answered by the
// drawing windows (the current one, activated for drawing), the shell's
// leave-current-tool flag, the named-colour table, the cursor and snap state,
// the input cursor and the pen menus and palettes (refreshed at the end of a
// selection update). The pick restart the shell raises when the model
// changes under a running pick (a drawing window closed) is the selection
// set's restart flag, which the pick loop reads.
//
// The select tool's passes (the Select tool, its face variant and the eye
// dropper) are installed with the Select tool (program_selecttool.cpp); the
// selection answer opens the selection-mask window and the Select
// preferences are read through the preferences port (program_preferences.cpp).
// Group members and locks, the active drawing view's entities and the edge
// entities of solids are answered by the selection model (program_solids.h).
// At the end of an update the Edit and Information menus, the Design
// Explorer's Feature Tree (and the Edit Object window through its port), the
// bill of materials, the equations window and the Cross Hatch window follow
// the selection, and a line or circle the Select tool selected alone shows
// its values in the edit bar.
#pragma once

void program_InstallSelection();
void program_RemoveSelection();
