// The clipper of the 2D path with its window fetched once, for the callers
// that clip many segments of one view in a row.
#pragma once

#include "modeling/math/pt3d.h"

class DrawView;

// The view window the clipper tests against (z in order, and whether the
// display settings ask for depth clipping).
struct ClipWindow {
    Pt3D min;
    Pt3D max;
    bool depth = false;
};

ClipWindow draw_ClipWindowOf(const DrawView& view);
// draw_ClipSegment against a window already fetched.
bool draw_ClipSegmentIn(const ClipWindow& window, Pt3D* p, Pt3D* q, bool* changed);
// draw_PolyLineWin against a view and window already fetched.
int draw_PolyLineWinIn(const DrawView& view, const ClipWindow& window, int n, const Pt3D* viewPoints);
