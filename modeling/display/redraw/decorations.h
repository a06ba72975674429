// The pictures drawn over a view that are not entities of the model: the
// corner triad (world X, Y and Z arms lettered near the top-left corner, with
// a triangle of the work plane's orientation and a round marker), the world
// axes from the origin, the compass of the model's sun settings near the
// bottom-left corner, and the sheet outline with its printer pages and paper.
//
// Each is drawn through the drawing primitives and the 2D window layer:
// through OpenGL while a frame is being drawn (globals->InGLFrame), through
// the 2D port otherwise. Nothing is drawn during an output pass (printing).
// Mode 1 draws; the toggling commands erase with mode 0, which draws the
// same lines in the background colour; the sheet placement tool passes -2 to
// draw the outline with the inverting pen.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class ViewClass;
struct RedrawSun;

// Default anchors and the triad's marker box (pixels).
inline constexpr int16_t DECOR_ANCHOR_X = 45;
inline constexpr int16_t DECOR_TRIAD_ANCHOR_Y = 70;
inline constexpr int16_t DECOR_COMPASS_MARGIN_Y = 70;
inline constexpr int16_t DECOR_MARKER_LEFT = 42;
inline constexpr int16_t DECOR_MARKER_TOP = 67;
inline constexpr int16_t DECOR_MARKER_RIGHT = 48;
inline constexpr int16_t DECOR_MARKER_BOTTOM = 73;

// The corner triad at an anchor pixel (-1 in either coordinate takes that
// coordinate's default).
void view_DrawCornerTriad(ViewClass* view, int16_t mode, int16_t x, int16_t y);
// The triad's origin and the ends of its X, Y and Z arms (out[0..3]); answers
// the arm length: the world distance between the view-plane points under
// pixels (0, 0) and (x - 5, 0).
double view_TriadGeometry(const ViewClass& view, int16_t x, int16_t y, Pt3D out[4]);

// The world axes from the origin, lettered at their ends.
void view_DrawWorldAxes(ViewClass* view, int16_t mode);
// 0.2 x the smaller side of gCurView's view window; 0 without a current view.
double view_AxisLength();

// The sun compass at an anchor pixel (-1 for the default), when the model
// has sun settings.
void view_DrawSunIndicator(ViewClass* view, int16_t mode, int16_t x, int16_t y);
// The compass's ten star points for the sun's north and up directions;
// answers the arm length: the world distance between the view-plane points
// under pixels (0, 0) and (x - 10, 0).
double view_CompassGeometry(const ViewClass& view, int16_t x, int16_t y, const RedrawSun& sun, Pt3D out[10]);

// The sheet outline of the current page setup: pages, sheet and paper.
void view_DrawPageOutline(ViewClass* view, int16_t mode);

// One letter glyph with its anchor at pixel (a, b) (y downwards); nothing
// when the anchor lies outside the view's screen rectangle.
void view_DrawLetterX(const ViewClass& view, int16_t a, int16_t b);
void view_DrawLetterY(const ViewClass& view, int16_t a, int16_t b);
void view_DrawLetterZ(const ViewClass& view, int16_t a, int16_t b);
void view_DrawLetterN(const ViewClass& view, int16_t a, int16_t b);
void view_DrawLetterE(const ViewClass& view, int16_t a, int16_t b);
void view_DrawLetterS(const ViewClass& view, int16_t a, int16_t b);
void view_DrawLetterW(const ViewClass& view, int16_t a, int16_t b);
