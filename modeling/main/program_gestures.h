// The mouse gestures' part of the program's wiring: one GestureServices
// answering each call from the subsystem it belongs to (construction lines
// from the drawing tools, a solid's edge curves from the solid entities, the
// cursor tracker from the snap state, the fit of the active drawing view from
// the drawing views).
#pragma once

void program_InstallGestures();
void program_RemoveGestures();
