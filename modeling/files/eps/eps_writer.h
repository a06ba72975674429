// The Encapsulated PostScript export of the active drawing window.
//
// The export redraws the window's view with the application state's
// PostScript flag set; while it is set the drawing code hands its pieces
// (polylines, whole circles, shaded facets, polygon fills, system-font texts)
// to the primitives below, which append PostScript path and paint operators
// to the page being written. The page opens with a DSC header and a prologue
// defining 40 pattern fills and ends with "showpage".
//
// One page mapping serves every primitive: view space (and screen pixels,
// through the view) to page points, x = (view x - box min x) * XScale and
// y = (view y - box min y) * YScale, where the box is the shown entities'
// view-space box widened by 10 % on each side. The drawing is upright and
// lies inside the written bounding box, whose lower-left corner is (0, 0).
//
// The page is gathered in memory and written beside the target, then renamed
// over it: a failed write leaves no partial file and is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "modeling/appstate/pen.h"
#include "modeling/math/pt3d.h"

class FileSpec;

inline constexpr int EPS_PATTERN_COUNT = 40;

// The shown entities' view-space box before widening.
struct EpsViewBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

// One whole circle handed by the circle drawing: world centre, radius and the
// angles in degrees as the caller gives them.
struct EpsArcRecord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// Writes the active window's view as an EPS file: the shown entities' box,
// the header and prologue, the window redrawn in its display mode with the
// PostScript flag set. 1 when the file was written; 0 after one message
// naming the file (no drawing window, a failed write), the target untouched.
int16_t EPS_ExportFile(const FileSpec& spec);

// The export with the box and the redraw given: what EPS_ExportFile does once
// it has found them. The current drawing view (draw_CurrentView) maps the
// pieces; the redraw runs with the PostScript flag set and hands its pieces to
// the primitives. Same answer and messages as EPS_ExportFile.
int16_t EPS_ExportWith(const FileSpec& spec, const EpsViewBox& box, const std::function<void()>& redraw);

// Appends the pattern-fill procedures, the 40 pattern definitions and an empty
// line.
void EPS_WritePrologue(std::string* out);

// Whether a page is open: the primitives write nothing otherwise.
bool EPS_Capturing();

// The primitives. Each writes only while a page is open; the path primitives
// then set AppSettings::DrawHandled.
void EPS_PolyLine(int count, const Pt3D* worldPoints);
void EPS_Arc(const EpsArcRecord& arc);
void EPS_FillTriangle(const Color8& color, float x1, float y1, float x2, float y2, float x3, float y3);
void EPS_FillTriangleD(const Color8& color, double x1, double y1, double x2, double y2, double x3, double y3);
// Nothing for fewer than three points; pattern 1 fills with the colour, any
// other index with that pattern.
void EPS_FillPolygon(const Color8& color, int pattern, int count, const Pt3D* worldPoints);
void EPS_SetFont(const std::string& fontName, int16_t pointSize, uint8_t style);
// One line of text at a screen point (pixels of the current view).
void EPS_Text(const Color8& color, int16_t x, int16_t y, const std::string& text);

// The PostScript font for a font name and style (bit 0 bold, bit 1 italic):
// the Times, Helvetica (also Arial and any other name), Courier or Symbol family.
std::string EPS_FontName(const std::string& fontName, uint8_t style);

// A text as a PostScript string with its parentheses: "(", ")" and backslash
// escaped, control bytes written as octal escapes.
std::string EPS_String(const std::string& text);
