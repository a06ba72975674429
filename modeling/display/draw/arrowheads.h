// Arrowheads: eleven styles drawn at the tip of a line, their names (the
// dimension standards store a style by name under "ArrowType"), their point
// sets, and the outline polygons the PDF and EPS exports fill or stroke.
//
// Every style is built from the tip T, a second point S behind it on the line,
// a plane normal N (the view's "View Norm" for pens and vectors), the head
// length L and width W: u = T − S made unit, n = N × u made unit, and the base
// B = T − L·u. A zero direction leaves u and n zero, so every point collapses
// onto T.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/pt3d.h"

enum ArrowStyle : int {
    ARROW_FILLED_CHEVRON = 1,
    ARROW_FILLED_TRIANGLE = 2,
    ARROW_FRAME_CHEVRON = 3,
    ARROW_NONE = 4,
    ARROW_SLASH_RIGHT = 5,
    ARROW_SLASH_LEFT = 6,
    ARROW_FILLED_CIRCLE = 7,
    ARROW_FRAME_CIRCLE = 8,
    ARROW_FILLED_REVERSE = 9,
    ARROW_FRAME_REVERSE = 10,
    ARROW_CROSS = 11,
    // The open triangle of direction vectors; it has no code of its own.
    ARROW_OPEN_TRIANGLE = 100,
};

// The points of a style, in drawing order, into out (room for 6); answers
// their number (0 for the circles, "{none}" and unknown codes). The triangle
// (2 and the open triangle) is S, T, B + (W/2)·n, B − (W/2)·n, T.
int draw_ArrowheadPoints(int style, const Pt3D& tip, const Pt3D& second, const Pt3D& normal, double length,
                         double width, Pt3D out[6]);

// Draws the head in the draw mode through the current view.
void draw_Arrowhead(const Pt3D& tip, const Pt3D& second, const Pt3D& normal, double length, double width,
                    int16_t style, int16_t mode);

// The name of a code (1 … 8); null for codes without a name. With a buffer of
// size ≥ 1 the name is copied (at most size − 1 characters) and the buffer
// returned; otherwise the built-in name.
const char* dim_GetArrowTypeName(int16_t code, char* buffer, int size);
// The code whose name equals the text ignoring case, trying 1 … 8; 4 ("{none}")
// when none matches.
int16_t dim_GetArrowTypeCode(const char* name);

// The outline polygon of the pen's arrowhead for the exports: the caller's
// count points (at least 2, room for 6) are replaced by the polygon of the
// start arrow, then by that of the end arrow when the pen shows both; count 0
// when the shown style has none. Slashes set *fill to 0. Needs a current view.
void draw_ArrowPolygon(int* count, Pt3D* points, const LineFont& pen, int16_t* fill);
