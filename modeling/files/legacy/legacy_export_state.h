// The state of one legacy export, shared by the writers of its files: the
// mode, the form, the member nesting depth, the layer map and the log; and
// the record writers each conversion calls. Every writer answers the number
// of object records it wrote at the level it was called on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "modeling/files/legacy/legacy_records.h"
#include "modeling/files/legacy/legacy_stream.h"
#include "modeling/math/pt3d.h"

class EntData;
class CurveClass;
namespace tvk {
class Body;
}

// The export's numbered texts.
inline constexpr uint32_t LEGACY_TEXT_EXPORT_TITLE = 9810;
inline constexpr uint32_t LEGACY_TEXT_NOT_WRITTEN = 9811;

// The longest text of a counted string the format's readers keep.
inline constexpr size_t LEGACY_TEXT_FIELD = 255;

struct LegacyExportContext {
    int16_t mode = 2;
    int16_t drafting = 0;
    int32_t depth = 0;                                // the member nesting depth
    std::unordered_map<int16_t, int16_t> layerIndex;  // program layer id -> layer-table position
    // Drafting form: the view's direction and its frame (origin, X, Y).
    Pt3D viewDirection{0, 0, -1};
    Pt3D viewOrigin;
    Pt3D viewX{1, 0, 0};
    Pt3D viewY{0, 1, 0};
    std::vector<std::string>* log = nullptr;
    // The drawing's units are millimetres (the pen weights compared in mm).
    bool metric = false;
    // The header's line-pattern index of each pen pattern met so far.
    mutable std::unordered_map<int, int16_t> patternIndex;

    void Note(const std::string& text) const;
};

// The common object header of an entity.
LegacyHeaderRec LegacyExport_FillHeader(const LegacyExportContext& context, const EntData& entity);

// Writes the records of one entity; with bypass the selection test is not
// made (group members).
int32_t LegacyExport_WriteEntity(LegacyExportContext& context, LegacyStream& stream, EntData& entity,
                                 bool bypass);
// Writes what body writes into a side buffer that shares the stream's class
// dictionary and record-length table, then the count of records it wrote
// ("i" or "l" as code gives) and its bytes. Answers the count.
int32_t LegacyExport_WriteCounted(LegacyStream& stream, const char* code,
                                  const std::function<int32_t(LegacyStream&)>& body);

// The curve conversions (legacy_export_curves.cpp).
int32_t LegacyExport_WriteLine(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                               const Pt3D& a, const Pt3D& b);
int32_t LegacyExport_WriteCurve(LegacyExportContext& context, LegacyStream& stream, EntData& curve);
// A curve of a face's trim loop: one of degree 1 as the line records of its
// control polygon (the readers take a spline record in the breakpoint form
// back only when it is rational), any other as the record of its kind.
int32_t LegacyExport_WriteTrimCurve(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                                    EntData& curve);
// Drafting form: the curves projected onto the plane through the origin
// across the view, carried into the view's coordinates and written; a curve
// seen edge-on is skipped with a log line.
int32_t LegacyExport_WriteProjected(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                                    const std::vector<EntData*>& curves);
// A copy of the entity carried into view coordinates, its def points on the
// view plane (the caller owns it; null when none could be made).
EntData* LegacyExport_CloneInView(const LegacyExportContext& context, const EntData& entity);
// The copy carried into view coordinates and written by its type.
int32_t LegacyExport_WriteInView(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                                 EntData& copy);

// A spline in the Bezier breakpoint form of the spline record: control
// points as coordinate arrays (times the weights when rational), the
// breakpoints 0 .. 1 in the first segments + 1 knots (the rest 1).
struct LegacySplineData {
    int16_t order = 0;
    bool rational = false;
    std::vector<double> x, y, z, w;
    std::vector<double> knots;
    int16_t segments = 0;
};
// The Bezier form of a B-spline of the degree, its control points, weights
// (null: not rational) and full knot vector (n + degree + 1 knots): both ends
// clamped at the ends of its domain, the knots normalised to 0 .. 1 and every
// interior knot raised to the multiplicity of the degree. False for data that
// is not a B-spline.
bool LegacyExport_BezierForm(int degree, const std::vector<Pt3D>& points, const std::vector<double>* weights,
                             const std::vector<double>& fullKnots, LegacySplineData* out);

// A B-spline net (u-major: the point of u index i and v index j at
// i * countV + j, one weight each) with both ends of each direction clamped
// at the ends of its domain, the surface kept: the counts, points, weights
// and full knot vectors change in place. False for data that is not a net.
bool LegacyExport_ClampNet(int degreeU, int degreeV, int32_t* countU, int32_t* countV,
                           std::vector<Pt3D>* poles, std::vector<double>* weights,
                           std::vector<double>* knotsU, std::vector<double>* knotsV);

// The spline record of a curve: its NURBS data in the Bezier breakpoint form.
// 0 when the curve gives none.
int32_t LegacyExport_WriteSpline(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                                 CurveClass& curve);

// The conversions of legacy_export_objects.cpp.
int32_t LegacyExport_WriteText(LegacyExportContext& context, LegacyStream& stream, EntData& text);
// A clump record of the members; with bypass (temporary members) the
// selection test is not made, otherwise a member is written when it passes
// the test at the raised depth. The member count is that of the records written.
int32_t LegacyExport_WriteGroup(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                                const std::vector<EntData*>& members, bool bypass);
int32_t LegacyExport_WriteHatch(LegacyExportContext& context, LegacyStream& stream, EntData& hatch);
// A solid as a volume record: its edge curves, then its faces as NURBS
// surface records with their trim blocks.
int32_t LegacyExport_WriteVolume(LegacyExportContext& context, LegacyStream& stream, EntData& solid);
// The face at position face of the body as a NURBS surface record: the net
// and knots of its surface, then, when its loops can be had, the trim block
// with the loops in fractions of the surface's knots (the outer loop last).
// 0, with a log line, for a face without spline data.
int32_t LegacyExport_WriteFace(LegacyExportContext& context, LegacyStream& stream, const EntData& source,
                               const tvk::Body& body, int face, int16_t isoU, int16_t isoV);
int32_t LegacyExport_WriteDimension(LegacyExportContext& context, LegacyStream& stream, EntData& dimension);
// A style reference 0 followed by the style record of the kind: 0 a text
// style (height, font name and id, style byte), 1 four widths, 2 a paragraph
// style.
void Legacy_WriteStyleRef(LegacyStream& stream, int16_t kind, double value, const std::string& font = {},
                          int16_t fontId = 0, uint8_t styleByte = 0);

// Whether a plane normal faces the current view (within 1e-9 of -1).
bool LegacyExport_Faces(const LegacyExportContext& context, const Pt3D& normal);
