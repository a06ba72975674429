// The software scanline renderer: shaded views (and the zebra analysis)
// rendered pixel by pixel into the current 2D port, the drawing window's
// backing image, without OpenGL.
//
// The renderer walks the screen rows of the model box; for each row it
// intersects the facets of the shown solids, analytic surfaces and meshes with
// the row, keeps one row of depths, shades every covered pixel with
// render_ShadePoint and sets it through the 2D layer. Facets are visited in
// model order, so that of two facets at the same depth the later one wins.
// The facets are projected once and only those spanning a row are visited;
// render_SoftwareRenderEveryFacet gives the same pixels by testing every facet
// on every row (kept to prove the two agree).
#pragma once

#include <cstdint>

// The redraw dispatcher's software pass: while an output pass or an EPS
// export runs, the shaded vector output (the hidden-line modes 7 and 8 have
// their own pass); otherwise modes 2 to 6 render shaded (mode 5) and the zebra
// modes 33 and 34 in their own mode.
void render_SoftwareDispatch(int16_t mode);
// Renders the model in mode 5 (shaded) or 33, 34 (zebra). Nothing for an
// empty model. Escape (checked every fourth row) stops it, leaving the rows
// drawn so far; the leave-current-tool flag stops it at once.
void render_SoftwareRender(int16_t mode);
void render_SoftwareRenderEveryFacet(int16_t mode);
// Whether the last render was stopped by Escape.
bool render_LastRenderAborted();
