// The drawing layer's part of the program's wiring: the current view it draws
// through (the view model's gCurView), the 2D port of its non-OpenGL path
// (the 2D drawing layer's current port), and the OpenGL colour that the 2D
// drawing layer hands on while a frame is open.
#pragma once

#include "platform/win/wintypes.h"

void program_InstallDrawing();
void program_RemoveDrawing();

// The drawing windows' OpenGL contexts, for the window layer: the surface of
// a new window (while OpenGL is on; its frames are shown in the window's
// backing image, and its first OpenGL frame makes its context), its release,
// and the window whose context the next frame uses.
void program_Init3D(HWND hwnd);
void program_Release3D(HWND hwnd);
void program_SetGLWindow(HWND hwnd);
// Turns OpenGL on for the drawing layer, and gives every drawing window made
// while it was off (the first window of the start-up is made before the
// drawing layer starts) the surface a window made later gets at once. No
// context is made here: each window makes its own with its first OpenGL frame.
int16_t program_StartGL();
