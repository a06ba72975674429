// The modeling dialogs' part of the program's wiring: the Design Explorer
// port answered by the Design Explorer window and its Layer Manager page,
// and the window registered with the saved window layout (its open state
// kept in "DisplayAtStartup"); the Change Type port answered by the Change
// Type dialog and its conversions; the Blend, Chamfer and skin tools'
// advanced option dialogs; the constraint palette's Animate tool with the
// dimension player; the render library's New decal answered by the Decal
// dialog.
#pragma once

void program_InstallModelingDialogs();
void program_RemoveModelingDialogs();
