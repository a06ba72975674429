// What the output drivers share with the render pipeline and the program's
// wiring: the kit journal's marker lines, the movie frame image, the current
// drawing window and the window present of the kit's window driver.
#pragma once

#include <cstdint>

#include "platform/render/kit_ops.h"

class RenImage;

// Writes a line into the kit journal when one is open.
void ren_TraceLine(const char* line);
// The image the movie render's frames are duplicated into (0: none yet).
LiHandle& ren_MovieFrameImage();
// The id of the current drawing window, -1 when there is none.
int16_t ren_CurrentDrawingWindow();
// The kit window driver's present: draws the pixels into the drawing window
// whose native window is given, at (x, y); false for any other window.
bool ren_PresentInWindow(void* window, const RenImage& pixels, int32_t x, int32_t y);
