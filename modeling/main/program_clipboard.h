// Wires Delete, Cut, Copy and Paste and the Edit menu's states: the
// clipboard commands' services (the input layer's rectangle and point input,
// the current view and work plane, the status line's prompt, the menu bar),
// the selection's Delete (the Edit menu's and the Delete key's), the
// selection's menu refresh at the outermost end of an update, the Select
// tool's menu refresh, and the shell's Edit menu commands.
//
// Defaults that stay: no dimension, constraint, drawing view or picture
// entity exists yet, so nothing is attached to a deleted entity, no paste
// goes into a drawing view and no clipboard bitmap is pasted as a picture;
// "AutoRegen" waits for the preferences.
#pragma once

void program_InstallClipboard();
void program_RemoveClipboard();
