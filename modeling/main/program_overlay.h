// The 2D overlay of OpenGL drawing windows behind the entity services'
// overlay switch: while it is on, the 2D drawing layer draws into the marks
// image of the drawing window's OpenGL surface (see gl_surface.h), which the
// window shows over its rendered frame.
#pragma once

#include <cstdint>

// Turns the overlay on or off; calls nest, and only the outermost pair
// switches. The overlay is taken while an OpenGL frame renders (its window's
// surface) and, outside a frame, when the current drawing window's surface
// shows itself over the window. Otherwise the drawing stays on the current
// port, which is what the window shows.
void program_SetGLOverlay(bool on);
// Whether the drawing goes to an overlay now. Its background is black:
// filling with the background clears a mark, inverting sets or clears it.
bool program_GLOverlayOn();
// While the overlay is on, the count of the times its marks were emptied
// (GLSurface::MarksGeneration); else, for a drawing window whose frames are
// copied into its image, the count of its frames; 0 otherwise. A mark drawn
// before the count changed is no longer shown.
uint64_t program_GLOverlayGeneration();
