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
// Defaults that stay, and why: the select tool's passes (the model-list select tool,
// the deep select and the eye dropper are not built: one pick loop, and a
// wait for a click); the selection-mask window
// (a dialog not built); the Select preferences (the preferences are not built:
// the preferences port's stand-in answers them); groups and drawing views
// (their entities are not built: nothing is a group member, and the entities'
// owning view decides; the edge entities of solids are answered with the
// solids, program_solids.h); the menus' check marks, the
// Design Explorer, the Edit Object window and the bill of materials (not
// built: their refreshes do nothing); the equations window follows the selection.
#pragma once

void program_InstallSelection();
void program_RemoveSelection();
