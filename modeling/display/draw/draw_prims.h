// The 3D drawing primitives through which entities and tools draw into the
// current view: point marks, square and diamond marks, the symbol mark, a
// direction arrow, wire boxes and, above all, the polyline with its pen
// (dash pattern, line weight, arrowheads at its ends).
//
// Each primitive picks its path per call: OpenGL when `globals->InGLFrame` is
// 1 and `globals->Printing` is 0, else the 2D path, which clips in double
// precision against the view window before anything becomes a 16-bit pixel
// and draws through the 2D port (draw_port.h) with the colour, pen and raster
// operation the caller set up. Without a current view nothing is drawn.
//
// Screen marks on the 2D path are drawn only when their centre is strictly
// inside the view's screen rectangle. The primitives write the application
// state's DrewSomething (set to 1 when a polyline or symbol mark reached the
// output) and SegmentCount (each polyline adds n − 1), nothing else: the
// caller's points are never changed.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/math/dpt3d.h"
#include "modeling/math/pt3d.h"

class DrawView;

// ---- marks ----
void draw_Point3D(const Pt3D& point);
// A small square in a draw mode; mode 10 (highlight) is 2 × SelectSize + 4 pixels wide.
void draw_Marker3D(const Pt3D& point, int16_t mode);
// A diamond, larger for highlight; scaled by the print scale while printing.
void draw_Diamond3D(const Pt3D& point, int16_t mode);
// The insertion mark of a symbol instance (2D path only).
void draw_SymbolMark3D(int16_t mode, const Pt3D& point);

// ---- arrow and boxes ----
// An arrow of the length from the origin along the direction, with an open
// triangle head of 0.2 × length by 0.1 × length.
void draw_Vector3D(Pt3D origin, const Pt3D& direction, double length, int16_t mode);
// The twelve edges of a hexahedron; an edge whose projected ends repeat an
// earlier edge's (in the same order) is drawn once.
void draw_BoxEdges3D(const Pt3D corners[8]);
// The wire box of the axis-aligned box spanned by two points.
void draw_Box3D(const Pt3D& a, const Pt3D& b);
// The view-coordinate extents of that box; draws nothing. False without a view.
bool draw_BoxViewExtents(const Pt3D& a, const Pt3D& b, Pt3D* minimum, Pt3D* maximum);

// ---- polylines ----
// n points with the pen (or none). kind 2: world points; any other kind:
// points already in view coordinates.
void draw_PolyLine3D(int n, const Pt3D* points, const LineFont* pen, int16_t kind);
// The 2D plain polyline on view points: every segment clipped, then drawn
// through the port (or handed to the plotter writer while it captures).
// Answers n − 1.
int draw_PolyLineWin(int n, const Pt3D* viewPoints);
// Clips the segment p q (view coordinates, changed in place) to the view
// window: true when some part of it lies inside; *changed tells whether a
// point moved. A segment not settled in eight moves is dropped with status
// message 555.
bool draw_ClipSegment(Pt3D* p, Pt3D* q, bool* changed);
// A line of 3-pixel dashes and gaps at line width 1.
void draw_DashedLine3D(Pt3D a, Pt3D b);
// The ends of a guide line between two world points, in view coordinates,
// lengthened on both sides by the larger extent of the view window when
// asked, and the dotted line type its direction on screen takes (1000
// vertical, 1001 horizontal, 1002 flatter than 45 degrees, 1003 steeper).
// False, nothing set, when the two points lie within 1e-6 of each other in
// the view.
bool draw_GuideLineEnds(const DrawView& view, const Pt3D& a, const Pt3D& b, bool extend, Pt3D ends[2],
                        int16_t* lineType);

// ---- polyline lists ----
// A list of polylines in single precision: cell 0 holds the number of
// polylines in x; each polyline is a header cell (its point count in x) and
// its points. The owner creates cell 0.
struct DrawPolyLineList {
    int16_t kind = 5;
    std::vector<DPt3D> cells;
};
// Appends a polyline; answers the cells, or null when the list has no cell 0,
// m is negative, or growing failed (the list is then kept as it was).
const DPt3D* draw_AppendPolyLineList(DrawPolyLineList* list, const Pt3D* points, int m);
// Draws every polyline of a list of kind 5; other kinds draw nothing.
void draw_PolyLineList(int16_t kind, const DrawPolyLineList& list);

// ---- etched separator lines (2D port) ----
void draw_EtchedLineH(int16_t h1, int16_t v, int16_t h2, int16_t raised);
void draw_EtchedLineV(int16_t h, int16_t va, int16_t vb, int16_t raised);

// Whether the primitives take the OpenGL path now.
bool draw_UsesGL();
