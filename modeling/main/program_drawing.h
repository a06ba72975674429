// The drawing layer's part of the program's wiring: the current view it draws
// through (the view model's gCurView), the 2D port of its non-OpenGL path
// (the 2D drawing layer's current port), and the OpenGL colour that the 2D
// drawing layer hands on while a frame is open.
#pragma once

void program_InstallDrawing();
void program_RemoveDrawing();
