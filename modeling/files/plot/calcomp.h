// The CalComp-style pen-plotter writer: the polylines the drawing layer draws
// through the current view, turned into pen codes in the view's pixel raster
// and kept in the plot file "plot.calcomp".
//
// A plot opens the file with its opening codes (0x02 0x6F, a pen up); while
// the plot flag of the application state (PlotterOutput) is set, the drawing
// layer hands each polyline to CalComp_WritePolyline instead of drawing it.
// A polyline is a pen up, then per segment that survives the view's clipper a
// pen-up move to its start, a pen down and a move to its end; moves are
// relative, 0x40 followed by dx and dy as big-endian 16-bit values, and the
// first move of every polyline is measured from the plot origin. The codes
// are gathered while the plot is open and written beside the target on close,
// so the file named is only ever replaced by a whole plot.
//
// Nothing in the program starts a plot: CalComp_BeginPlot sets the plot flag
// and clears it again without a redraw in between.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/math/pt3d.h"

inline constexpr const char* CALCOMP_FILE_NAME = "plot.calcomp";

// Mode 1: makes "plot.calcomp" in the current folder holding the opening
// codes, with the plot flag set and cleared again in between. 1 when the
// file was written; 0 when it could not be (logged), or for any other mode,
// which does nothing.
int16_t CalComp_BeginPlot(int16_t mode);

// Opens a plot into the file at path (replacing one left open) and writes the
// opening codes; nothing reaches the file before CalComp_Close.
void CalComp_OpenPlot(const std::string& path);
// Whether the drawing layer hands its polylines to the writer now: a plot is
// open and the plot flag is set.
bool CalComp_Capturing();
// Writes one polyline of view points (x and y are used) through the current
// view. 1 when written; 0 while not capturing or without a current view.
int16_t CalComp_WritePolyline(int32_t count, const Pt3D* points);
// Mode 1 ends the open plot: its codes written beside the file and renamed
// over it. 1 when the file was written, 0 otherwise (nothing open, a failed
// write, another mode).
int16_t CalComp_Close(int16_t mode);

// The plotter coordinates of a view point in the current view's raster:
// X = SMinX + trunc((x - ViewMin.x) * X-Scale + 0.5),
// Y = SMaxY - trunc((y - ViewMin.y) * Y-Scale + 0.5), held to 16 bits.
void CalComp_PlotterPoint(const Pt3D& point, int16_t* x, int16_t* y);
