// Dash patterns and wide lines: the two pen paths of patterned polylines and
// of device-width lines while printing, and the pixel width of a pen weight.
//
// A dash pattern, as pattern_Scale expands it (draw_services.h), is element 0
// the entry count m (at most 9) and entries 1 … m already scaled: a dash (> 0),
// a gap (< 0, its absolute length) or a dot (exactly 0). P, the period, is the
// sum of the absolute entries; L the 3D length of the polyline; arc lengths s
// run from the polyline's first point.
//
// The 2D walk lays the pattern from the first point on; the OpenGL walk
// shifts its phase so that the line starts and ends symmetrically. Both stop
// at 100,001 passes and refuse patterns that would need more than 100,000
// periods. The walks allocate nothing.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/display/draw/draw_services.h"
#include "modeling/math/pt3d.h"

// Where a walk puts its marks, in arc lengths along the polyline.
class DashSink {
  public:
    virtual ~DashSink() = default;
    // A dash from arc length a to b (either may lie beyond the end).
    virtual void Piece(double a, double b) = 0;
    // A dot at arc length s.
    virtual void Dot(double s) = 0;
    // The dot walk's short-line case: dots at the polyline's first and second point.
    virtual void EndDots() {}
};

// The expanded pattern of a pen: the count held to 0 … 9; answers the period P.
double draw_ExpandPattern(const LineFont& pen, double pattern[DRAW_PATTERN_SIZE]);

// The 2D walk: from s = 0, entry after entry, dashes and dots until the line's
// length is passed.
void draw_DashLayoutWin(double length, const double pattern[DRAW_PATTERN_SIZE], DashSink& sink);
// The OpenGL walk with symmetric ends (patterns without a dash go to the dot walk).
void draw_DashLayoutGL(double length, const double pattern[DRAW_PATTERN_SIZE], DashSink& sink);
void draw_DotLayoutGL(double length, const double pattern[DRAW_PATTERN_SIZE], DashSink& sink);

// The point at arc length s (out) and the index of its segment: s below 1e-5
// gives the first point, s beyond the end the last point (segment n − 2).
int draw_PointAtLength(const Pt3D* points, int n, double s, Pt3D* out);
// The sum of the 3D lengths of the segments.
double draw_PolyLineLength(const Pt3D* points, int n);

// The weight in whole device pixels, held to 1 … 400 (0 without a current
// view): |weight| inches × the drawing window's pixels per inch, rounded;
// while printing times the print scale and the page's drawing scale.
int16_t draw_PenWidthPixels(double weight);
// The pen's width in view units: a positive weight unchanged; a device width
// as minus its view length (the 2D pen is set to 1 pixel meanwhile).
double draw_PenWidthView(const LineFont& pen);

// The 2D pen polyline on view points: dashes (plain with a world weight, bands
// with a device weight), bands for device widths while printing, else plain.
void draw_PenPolyLineWin(const LineFont& pen, const Pt3D* viewPoints, int n);
// The OpenGL pen polyline on world points: the OpenGL dash walk.
void draw_PenPolyLineGL(const LineFont& pen, const Pt3D* worldPoints, int n);
// A polyline of width w (view units) as filled quadrilaterals with mitred
// joins; a mitre longer than twice the width becomes a bevel. Narrower than
// 2 pixels: a plain polyline.
void draw_BandWin(int n, const Pt3D* viewPoints, double w);
