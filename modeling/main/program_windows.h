// Wires the drawing-window table and the render settings into the program:
// the window table answers the view model, the documents, the entity model,
// the undo history, the layer commands, the 2D drawing layer, the window
// layer and the render commands; the document keeps the window's PDF options,
// analysis display and page setup.
#pragma once

void program_InstallWindows();
void program_RemoveWindows();
