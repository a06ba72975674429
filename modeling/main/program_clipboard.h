// Wires Delete, Cut, Copy and Paste and the Edit menu's states: the
// clipboard commands' services (the input layer's rectangle and point input,
// the current view and work plane, the status line's prompt, the menu bar),
// the selection's Delete (the Edit menu's and the Delete key's), the
// selection's menu refresh at the outermost end of an update, the Select
// tool's menu refresh, and the shell's Edit menu commands.
//
// A deleted entity's constraints, dimensions, sketch members and equation
// follow it (the constraint driver's delete state); with a drawing view
// active a paste goes into that view, and a clipboard bitmap is pasted as a
// picture; "AutoRegen" is the General preferences'. The orphaned features'
// demotion after a delete and the refresh of the solid tools' and drafting
// menus keep the interface's do-nothing defaults: no subsystem answers them.
#pragma once

void program_InstallClipboard();
void program_RemoveClipboard();
