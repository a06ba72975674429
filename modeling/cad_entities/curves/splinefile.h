// Spline point files ("spl", file type 15): the plain-text import of point lists
// and law curves and surfaces.
//
// The file is read line by line (a line ends at CR, LF or CR LF). Keyword lines
// group the points that follow into records; every group becomes one entity, a
// through-points B-spline (the initial kind), a control-point B-spline
// ("VECTORSPLINE", four points or more) or a polyline ("POLYLINE"), scaled from
// the document's unit to inches, added to the model and drawn. In the order
// tested, a line is:
//   - shorter than two characters, or holding "//": skipped;
//   - "LAWSPLINE" / "LAWSURFACE": the pending points are made into an entity,
//     then a law record follows (start, end and formula lines for a curve;
//     u start, u end, v start, v end and formula for a surface);
//   - "NEWSPLINE", "THROUGHSPLINE", "VECTORSPLINE", "POLYLINE": the pending
//     points are made into an entity and the next group starts (with its kind);
//   - "THROUGHTOLERANCE": the next line holds the fit tolerance of the
//     through-points B-splines that follow (0.001 until then);
//   - two or three numbers: a point (z = 0 with two); anything else ends the
//     reading.
// Point and keyword lines count up to 127 characters and law lines up to 254; a
// longer line is skipped whole, with a message. Numbers are read in the C locale
// whatever the user's locale. There is no writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
class FileSpec;

// The kinds of point group.
inline constexpr int SPLINEFILE_THROUGH = 1;
inline constexpr int SPLINEFILE_VECTOR = 2;
inline constexpr int SPLINEFILE_POLYLINE = 3;
// The fit tolerance until a THROUGHTOLERANCE record changes it.
inline constexpr double SPLINEFILE_TOLERANCE = 0.001;
// The file-type code of spline point files.
inline constexpr short SPLINEFILE_TYPE = 15;

// Reads the file named by the given folder and name into the model.
// 1 when the file could be opened, 0 otherwise; the progress is shown in the
// status line.
int16_t splinefile_Read(const FileSpec& spec);
// Turns a point group into an entity of its kind (nothing for fewer than two
// points, or a vector spline of three or fewer), scales it to the document,
// appends it to the model list and draws it. The entity made, or null.
EntData* splinefile_Flush(const std::vector<Pt3D>& points, int kind, double tolerance);
// The law records: they read their lines from the file (the keyword line has
// been read) and make the entity through the kernel interface; 1 when one was
// made and added to the model.
int16_t splinefile_ReadLawCurve(FILE* file);
int16_t splinefile_ReadLawSurface(FILE* file);
// Scales a new entity from the document's length unit to inches, about the origin.
void splinefile_ScaleToDocument(EntData* entity);

// Registers the reader with the generic import for file type 15, and removes it.
void splinefile_Register();
void splinefile_Unregister();
