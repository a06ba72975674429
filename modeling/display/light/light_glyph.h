// Sizes of the light glyphs, taken from the current view so that a glyph keeps
// its size on the screen.
#pragma once

#include "modeling/math/pt3d.h"

// W: the width of the current view's window in model units (1 without a view).
double light_ViewWidth();
// R = 0.025 W, the glyph unit.
double light_GlyphUnit();
// v scaled to length fraction x W; a zero vector is answered unchanged.
Pt3D light_ViewScaledVector(const Pt3D& v, double fraction);
