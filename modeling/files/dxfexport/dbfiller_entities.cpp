// The filler's entity converters: one program entity into drawing entities,
// chosen by type code, with the common properties every drawing entity
// takes from its pen and layer.
//
// Arcs and circles off the XY plane are written in the drawing's object
// coordinate system, whose X axis the arbitrary-axis rule of the DXF format
// gives; arc angles are measured from it. Partial ellipses and conics are
// written as exact rational quadratic splines.
#include <cmath>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "modeling/files/dxfexport/dxfout_frame.h"
#include "platform/dwg/dxf_codes.h"
#include "platform/dwg/dxf_colors.h"

namespace {

// The flag-word bit of an entity shown through a drawing view's surface.
constexpr uint32_t kInViewBit = 1u << 27;
// The library version code of R12, which knows neither ELLIPSE nor SPLINE.
constexpr int kVersionR12 = 16;

using dwg::AddNumber;
using dwg::AddPoint;
using dwg::AddText;
using dxfout::AddNormal;
using dxfout::AngleAbout;
using dxfout::kDegrees;
using dxfout::OcsXAxis;
using dxfout::ToOcs;
using dxfout::Wrap360;

}  // namespace

// Converts to hundredths of a millimetre, then scans the table. One point is 1/72 inch, about
// 35.3, which gives 35; -0.01 (inches) is 25.4, which gives 25. A tie keeps the smaller entry, and
// a weight past the table's end gives 211.
int DWGOUT_LineWeight(double weight) {
    static const int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                   53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    const double inches = weight > 0 ? weight / 72.0 : -weight;
    const double value = inches * 25.4 * 100.0;
    int best = kWeights[0];
    for (const int w : kWeights)
        if (std::fabs(w - value) < std::fabs(best - value))
            best = w;
    return best;
}

// layerMap_ holds indices into drawing_.layers, so the layers must keep their positions once
// mapped. A program layer without an entry falls back to the layer "0".
std::string DbFiller::LayerName(int16_t layer) const {
    const auto found = layerMap_.find(layer);
    return found != layerMap_.end() ? drawing_.layers[found->second].name : "0";
}

// Starts the record of a drawing entity; the converters add their own groups after these. It reads
// layer, pattern, colour and weight from the entity itself, so whatever an entity is to be drawn
// with must be set on it before this call. A pattern or colour that cannot be read leaves its
// groups out rather than failing the entity.
dwg::Record DbFiller::DWGOUT_SetEntityProps(const std::string& type, const EntData* entity) {
    dwg::Record record{type, {}};
    record.groups.reserve(14);  // a line's or an arc's groups
    auto* e = const_cast<EntData*>(entity);
    AddText(record, 8, LayerName(entity->GetLayer()));
    char pattern[ENTAPI_PATTERN_NAME_SIZE] = {};
    int32_t status = 0;
    // linetypeMap_ has to be filled before entities are converted; with an empty map every pattern
    // would come out as CONTINUOUS.
    if (entapi_GetPatternName(&status, e, pattern, 1) == 0) {
        // A pen without a line type of the drawing (the solid one) draws continuous.
        const auto found = linetypeMap_.find(pattern);
        AddText(record, 6,
                found != linetypeMap_.end() ? drawing_.linetypes[found->second].name : "CONTINUOUS");
    }
    Color8 color;
    if (entapi_GetColor(&status, e, &color) == 0) {
        // Drawings hold few colours: the last one's number is kept.
        if (lastColorNumber_ < 0 || color != lastColor_) {
            // The starting value -1 of lastColorNumber_ forces the first conversion: black equals
            // the initial lastColor_ and would otherwise be taken as already known.
            lastColor_ = color;
            lastColorNumber_ = DXFOUT_ColorToAci(color);
        }
        AddNumber(record, 62, lastColorNumber_);
        // Group 62 holds only a palette number, so the exact colour goes along as one 24-bit
        // value: red 255, green 128, blue 0 gives 16711680 + 32768 = 16744448.
        AddNumber(record, 420, (color.red << 16) | (color.green << 8) | color.blue);
    }
    const float weight = entity->Pen().GetWeight();
    // A pen without a weight draws at the drawing's default weight.
    if (weight != 0.0f) {
        // Zero weights do not get this far, so the initial pair of 0 and 0 is never mistaken for a
        // stored result.
        if (weight != lastWeight_) {
            lastWeight_ = weight;
            lastLineWeight_ = DWGOUT_LineWeight(weight);
        }
        AddNumber(record, 370, lastLineWeight_);
    }
    return record;
}

// Takes model coordinates that nobody has scaled yet: a value of 2 at a scale of 25.4 is written
// as 50.8. Unit normals must not pass through here, since scaling would change their length.
void DbFiller::AddScaledPoint(dwg::Record& record, int code, const Pt3D& p) const {
    AddPoint(record, code, p.x * exportScale, p.y * exportScale, p.z * exportScale);
}

// Text and binary groups are passed over because their value is not in `number`. A NaN or an
// infinity in any other group rejects the record.
bool DbFiller::AllFinite(const dwg::Record& record) {
    for (const dwg::Group& group : record.groups) {
        const dwg::GroupKind kind = dwg::KindOf(group.code);
        if (kind != dwg::GroupKind::Text && kind != dwg::GroupKind::Binary && !std::isfinite(group.number))
            return false;
    }
    return true;
}

// The test comes before Put, so a rejected entity leaves nothing behind in the block. It is then
// counted in notNumbers and not in written.
bool DbFiller::dbfill_AppendToBlock(Block& block, dwg::Record&& record) {
    if (!AllFinite(record)) {
        ++report.notNumbers;
        return false;
    }
    ++report.written;
    block.Put(record);
    return true;
}

// Every record is tested before the first one is put, so a polyline can't be left in the block
// without its later vertices or its SEQEND. However many records there are, they count as one
// entity, written or rejected.
bool DbFiller::dbfill_AppendToBlock(Block& block, std::vector<dwg::Record>&& records) {
    for (const dwg::Record& record : records)
        if (!AllFinite(record)) {
            ++report.notNumbers;
            return false;
        }
    ++report.written;
    for (dwg::Record& record : records)
        block.Put(record);
    return true;
}

// Groups, drawing views and hatches call this again for their members or pieces, so nothing may be
// scaled on the way in; the converters scale as they write. Delete and hidden states are not
// tested here: that is up to the caller, as ExportGroupMember does for deleted members.
void DbFiller::addEntity(Block& block, EntData* entity) {
    if (entity == nullptr)
        return;
    switch (entity->Flags().typeCode) {
        case ENT_MESH:
            return ExportMesh(block, entity);
        case ENT_POINT:
            return ExportPoint(block, entity);
        case ENT_LINE:
            return ExportLine(block, entity);
        case ENT_CIRCLE:
            return ExportCircle(block, entity);
        case ENT_CONIC:
            return ExportConic(block, entity);
        case ENT_ELLIPSE:
            return ExportEllipse(block, entity);
        case ENT_GROUP:
            return ExportGroup(block, entity);
        case ENT_AUXVIEW:
            return ExportDrawingView(block, entity);
        case ENT_HATCH:
            return ExportHatch(block, entity);
        case ENT_TEXT:
            return addText(block, entity);
        case ENT_SPLINE:
        case ENT_BSPL:
            return addSpline(block, entity);
        case ENT_ACURVE:
            return addModelerCurve(block, entity);
        case ENT_POLY:
            return addPolygon(block, entity);
        case ENT_SOLID:
        case ENT_SURF:
        case ENT_ASURF:
            return addBody(block, entity);
        case ENT_SYMBOL:
            // A definition's members go into its block; an instance is its INSERT.
            if (entity->Flags().subType == 2)
                DXFOUT_WriteInsert(block, entity);
            return;
        case ENT_DIMENSION:
            return addDimension(block, entity);
        default:
            return;
    }
}

// A point without a definition point is passed over and not counted in the report.
void DbFiller::ExportPoint(Block& block, EntData* entity) {
    if (entity->NumDefPts() < 1)
        return;
    dwg::Record point = DWGOUT_SetEntityProps("POINT", entity);
    AddText(point, 100, "AcDbPoint");
    AddScaledPoint(point, 10, entity->RefPts(0));
    dbfill_AppendToBlock(block, std::move(point));
}

void DbFiller::ExportLine(Block& block, EntData* entity) {
    if (entity->NumDefPts() < 2)
        return;
    // A polyline of more than two points is a 3D polyline of all of them, a
    // line of separate segments one LINE each: none of its points is lost.
    const uint8_t kind = entity->Flags().subType;
    // The point count and the kind together choose the form. Two points always end as the single
    // LINE at the bottom, the only form here that can carry a thickness.
    const int32_t n = entity->NumDefPts();
    if (n > 2 && kind == LINE_PLAIN) {
        std::vector<Pt3D> points;
        for (int32_t i = 0; i < n; ++i)
            points.push_back(entity->RefPts(i));
        AddPolyline3d(block, entity, points);
        return;
    }
    if (n > 3 && kind == LINE_SEGMENTS) {
        // Points pair up without sharing: six points give the segments 0-1, 2-3 and 4-5. Each is
        // appended by itself, so a coordinate that is not finite drops only its own segment.
        for (int32_t i = 0; i + 1 < n; i += 2) {
            dwg::Record segment = DWGOUT_SetEntityProps("LINE", entity);
            AddText(segment, 100, "AcDbLine");
            AddScaledPoint(segment, 10, entity->RefPts(i));
            AddScaledPoint(segment, 11, entity->RefPts(i + 1));
            dbfill_AppendToBlock(block, std::move(segment));
        }
        return;
    }
    dwg::Record line = DWGOUT_SetEntityProps("LINE", entity);
    AddText(line, 100, "AcDbLine");
    AddScaledPoint(line, 10, entity->RefPts(0));
    AddScaledPoint(line, 11, entity->RefPts(1));
    Pt3D direction;
    // The thickness is a model length and is scaled, while the direction stays a unit vector. An
    // extrusion of (0, 0, 2) at a scale of 25.4 gives thickness 50.8 along (0, 0, 1).
    if (const double thickness = DXFOUT_ExtrusionFromMesh(entity, &direction); thickness > 0.0) {
        AddNumber(line, 39, thickness * exportScale);
        AddNormal(line, direction);
    }
    dbfill_AppendToBlock(block, std::move(line));
}

// A return of 0 means no extrusion: no linked child, a child that is not a mesh, a deleted mesh,
// or an extrusion vector that cannot be normalized. Callers should use `direction` only when the
// result is positive, since the early returns leave it untouched.
double DbFiller::DXFOUT_ExtrusionFromMesh(EntData* entity, Pt3D* direction) const {
    EntData* child = nullptr;
    if (!link_FindChild(entity->LinkHead(), LINK_EXTRUDE_MESH, 1, &child))
        return 0.0;
    const auto* mesh = dynamic_cast<const MeshClass*>(child);
    if (mesh == nullptr || mesh->Flags().deleteState != ENT_LIVE)
        return 0.0;
    *direction = mesh->Fields().extrusion;
    // The length has to be taken before Normalize, which turns the vector into a unit one.
    const double length = direction->Length();
    return direction->Normalize() ? length : 0.0;
}

// The sweep angle decides between ARC and CIRCLE. Both are written with the centre in the object
// coordinate system of the same normal that goes out with the record, so the two must change
// together.
void DbFiller::ExportCircle(Block& block, EntData* entity) {
    auto* circle = dynamic_cast<CircleClass*>(entity);
    if (circle == nullptr)
        return;
    Pt3D center;
    double radius = 0;
    Pt3D normal = circle->GetNormal();
    if (!normal.Normalize())
        normal = Pt3D(0, 0, 1);
    int32_t status = 0;
    // A sweep within 0.001 degrees of a full turn counts as a circle, which keeps rounding from
    // producing an ARC whose ends coincide.
    if (std::fabs(circle->GetSweepAngle() - 360.0) > 0.001) {
        double start = 0, end = 0;
        if (entapi_GetArc(&status, &center, &radius, &start, &end, entity) != 0)
            return;
        // The angles turn from the circle's own X axis to the object X axis
        // of its normal, which the arbitrary-axis rule gives for every normal.
        // An arc about the world's downward axis is written as the same arc
        // about the upward one (its ends exchanged), as drawings mostly hold it.
        double d = AngleAbout(circle->GetXAxis(), OcsXAxis(normal), normal);
        // The comparison is exact on purpose of the case: a normal tilted even slightly from
        // straight down keeps its own object coordinate system and takes the general path.
        if (normal.x == 0.0 && normal.y == 0.0 && normal.z < 0.0) {
            const Pt3D up(0, 0, 1);
            const Pt3D x = circle->GetXAxis(), y = normal ^ x;
            // Rebuilds the direction that an angle has in the circle's own axes and measures it
            // again about the upward axis. With x = (1, 0, 0) and the normal down, y is (0, -1,
            // 0), so 0 stays 0 and 90 becomes 270.
            auto upAngle = [&](double degrees) {
                const double a = degrees / kDegrees;
                return AngleAbout(OcsXAxis(up), x * std::cos(a) + y * std::sin(a), up);
            };
            // An ARC runs counterclockwise about its normal, so turning the normal over reverses
            // the run and the ends must change places. The arc from 0 to 90 about the downward
            // axis becomes 270 to 0 about the upward one; without the exchange the other three
            // quarters would be drawn.
            const double s = upAngle(start), e = upAngle(end);
            // This has to precede the building of the record, because the centre's conversion and
            // the written normal both use it. The new angles are already measured from the object
            // X axis, hence the zero offset below.
            normal = up;
            start = e;
            end = s;
            d = 0.0;
        }
        dwg::Record arc = DWGOUT_SetEntityProps("ARC", entity);
        AddText(arc, 100, "AcDbCircle");
        AddScaledPoint(arc, 10, ToOcs(center, normal));
        AddNumber(arc, 40, radius * exportScale);
        AddNormal(arc, normal);
        // The second subclass marker must stand between the radius and the angles: centre, radius
        // and normal belong to AcDbCircle, the two angles to AcDbArc.
        AddText(arc, 100, "AcDbArc");
        // Subtracting d moves the zero direction from the circle's X axis to the object X axis. A
        // start of 30 with that axis 90 degrees further on is -60, which Wrap360 brings back into
        // one turn.
        AddNumber(arc, 50, Wrap360(start - d));
        AddNumber(arc, 51, Wrap360(end - d));
        dbfill_AppendToBlock(block, std::move(arc));
        return;
    }
    if (entapi_GetCircle(&status, &center, &radius, entity) != 0)
        return;
    dwg::Record record = DWGOUT_SetEntityProps("CIRCLE", entity);
    AddText(record, 100, "AcDbCircle");
    AddScaledPoint(record, 10, ToOcs(center, normal));
    AddNumber(record, 40, radius * exportScale);
    AddNormal(record, normal);
    dbfill_AppendToBlock(block, std::move(record));
}

// A full ellipse goes out as an ELLIPSE; a partial one, or any ellipse for R12, becomes a
// quadratic spline. Start and end are in degrees of the ellipse's parameter, not angles seen from
// the centre. An ellipse without a usable normal is not written.
void DbFiller::ExportEllipse(Block& block, EntData* entity) {
    auto* ellipse = dynamic_cast<EllipseClass*>(entity);
    if (ellipse == nullptr)
        return;
    Pt3D center, majorEnd;
    double ratio = 0, start = 0, end = 0;
    int32_t status = 0;
    if (entapi_GetEllipse(&status, &center, &majorEnd, &ratio, &start, &end, entity) != 0)
        return;
    Pt3D normal = ellipse->GetNormal();
    if (!normal.Normalize())
        return;
    const Pt3D major = majorEnd - center;
    // Ends that are a full turn apart, within 0.0001 degrees, make a whole ellipse. In the R12
    // path its end is then set to exactly start + 360, so that the curve closes.
    const bool partial = std::fabs(start - end) < 359.9999;
    if (partial || dwgVersion == kVersionR12) {
        // The arc as rational quadratic pieces of at most 90 degrees each: the
        // affine image of circular arcs, exact for the ellipse.
        if (!partial)
            end = start + 360.0;
        if (end < start)
            end += 360.0;
        // The unit normal crossed with the major half axis has that axis's length, so the ratio
        // alone brings it to the minor half axis. This relies on the normalization above.
        const Pt3D minor = (normal ^ major) * ratio;
        // The small subtraction keeps a span that rounding pushed just past a multiple of 90 from
        // gaining an extra piece, and max keeps an empty span at one piece. A span of 200 degrees
        // gives 3 pieces with a half angle of 33.3; a full turn gives 4 with 45.
        const int pieces = std::max(1, static_cast<int>(std::ceil((end - start) / 90.0 - 1e-9)));
        const double half = (end - start) / (2.0 * pieces) / kDegrees;
        // Gives the point of the ellipse at parameter u, in radians, moved away from the centre by
        // `stretch`. A stretch of 1/cos(half) at the middle of a piece lands where the tangents at
        // its two ends meet, which is the middle control point.
        auto at = [&](double u, double stretch) {
            return center + (major * std::cos(u) + minor * std::sin(u)) * stretch;
        };
        std::vector<Pt3D> controls{at(start / kDegrees, 1.0)};
        std::vector<double> weights{1.0};
        std::vector<double> knots{0, 0, 0};
        // Neighbouring pieces share an end point, so each adds two controls, two weights and a
        // double knot. A full turn ends with 9 controls and the 12 knots 0 0 0 1 1 2 2 3 3 4 4 4,
        // which is controls + degree + 1.
        for (int k = 0; k < pieces; ++k) {
            const double u0 = start / kDegrees + 2.0 * half * k;
            controls.push_back(at(u0 + half, 1.0 / std::cos(half)));
            controls.push_back(at(u0 + 2.0 * half, 1.0));
            weights.push_back(std::cos(half));
            weights.push_back(1.0);
            knots.push_back(k + 1);
            knots.push_back(k + 1);
        }
        knots.push_back(pieces);
        WriteQuadraticSpline(block, entity, controls, weights, knots);
        return;
    }
    dwg::Record record = DWGOUT_SetEntityProps("ELLIPSE", entity);
    AddText(record, 100, "AcDbEllipse");
    AddScaledPoint(record, 10, center);
    // The major axis is a vector from the centre, not a position; scaling it like a point is right
    // because the scale has no offset. The ratio below is a pure number and stays unscaled.
    AddScaledPoint(record, 11, major);
    AddNormal(record, normal);
    AddNumber(record, 40, ratio);
    // The parameters are written in radians, so the degrees are converted here.
    AddNumber(record, 41, start / kDegrees);
    AddNumber(record, 42, end / kDegrees);
    dbfill_AppendToBlock(block, std::move(record));
}

void DbFiller::ExportConic(Block& block, EntData* entity) {
    auto* conic = dynamic_cast<ConicClass*>(entity);
    if (conic == nullptr || entity->NumDefPts() < 2)
        return;
    // The conic is the rational quadratic Bezier P0, A, P1 with weights 1, w, 1.
    const std::vector<Pt3D> controls{entity->RefPts(0), conic->GetSlopeControl(), entity->RefPts(1)};
    // The triple knots at both ends make this a single Bezier piece that starts and ends on the
    // entity's two points.
    WriteQuadraticSpline(block, entity, controls, {1.0, conic_WeightOfRho(conic->GetRho()), 1.0},
                         {0, 0, 0, 1, 1, 1});
}

// Expects at least three controls, an odd number of them, with one weight each and double knots
// between pieces. Controls 0-1-2, 2-3-4 and so on are then independent Bezier pieces, which the
// R12 branch relies on when it ignores the knots.
void DbFiller::WriteQuadraticSpline(Block& block, EntData* entity, const std::vector<Pt3D>& controls,
                                    const std::vector<double>& weights, const std::vector<double>& knots) {
    if (dwgVersion == kVersionR12) {
        // R12 has no splines: each quadratic piece as 16 chords of a polyline.
        constexpr int kSteps = 16;
        std::vector<Pt3D> points{controls[0]};
        for (size_t k = 0; k + 2 < controls.size(); k += 2)
            for (int i = 1; i <= kSteps; ++i) {
                // Starting at step 1 avoids writing the shared end of two pieces twice. A full
                // ellipse of 4 pieces gives 1 + 4 * 16 = 65 points.
                const double t = static_cast<double>(i) / kSteps;
                const double b0 = (1 - t) * (1 - t) * weights[k], b1 = 2 * t * (1 - t) * weights[k + 1],
                             b2 = t * t * weights[k + 2];
                // The division by the summed weights makes the curve rational. With weights 1,
                // 0.7071, 1 at t = 0.5 the factors are 0.25, 0.3536 and 0.25, and their sum 0.8536
                // has to be divided out for the point to lie on the curve.
                points.push_back((controls[k] * b0 + controls[k + 1] * b1 + controls[k + 2] * b2) *
                                 (1.0 / (b0 + b1 + b2)));
            }
        return AddPolyline3d(block, entity, points);
    }
    // For a closed curve the last control equals the first and this product is zero, so longer
    // curves take the plane of their first piece instead. Controls in a straight line have no
    // plane: Normalize fails and the curve goes out without a normal.
    Pt3D normal = (controls[1] - controls[0]) ^ (controls.back() - controls[0]);
    if (controls.size() > 3)
        normal = (controls[1] - controls[0]) ^ (controls[2] - controls[0]);
    const bool planar = normal.Normalize();
    dwg::Record spline = DWGOUT_SetEntityProps("SPLINE", entity);
    AddText(spline, 100, "AcDbSpline");
    if (planar)
        AddPoint(spline, 210, normal.x, normal.y, normal.z);
    AddNumber(spline, 70, planar ? 12 : 4);  // rational, planar when it has a plane
    AddNumber(spline, 71, 2);
    // The counts must agree with the groups that follow: 72 with the knots, 73 with the controls,
    // and 74 is zero because no fit points are written.
    AddNumber(spline, 72, static_cast<double>(knots.size()));
    AddNumber(spline, 73, static_cast<double>(controls.size()));
    AddNumber(spline, 74, 0);
    AddNumber(spline, 42, 1e-10);
    AddNumber(spline, 43, 1e-10);
    for (const double knot : knots)
        AddNumber(spline, 40, knot);
    for (const double weight : weights)
        AddNumber(spline, 41, weight);
    for (const Pt3D& control : controls)
        AddScaledPoint(spline, 10, control);
    dbfill_AppendToBlock(block, std::move(spline));
}

// Tries the polyface form first and writes single faces only when AddPolyfaceMesh returns false,
// so the two forms never both appear for one mesh.
void DbFiller::ExportMesh(Block& block, EntData* entity) {
    auto* mesh = dynamic_cast<MeshClass*>(entity);
    if (mesh == nullptr || entity->Flags().subType != MESH_PLAIN || mesh->FacetCount() == 0)
        return;
    // One mesh is one polyface mesh (several only past the 16-bit counts of
    // one), so that it reads back as one mesh, not one per face.
    if (AddPolyfaceMesh(block, entity, *mesh))
        return;
    const std::vector<DPt3D>& vertices = mesh->Vertices();
    // Guards against facet indices outside the vertex list. A facet with such an index is skipped
    // whole and the others are still written.
    auto vertex = [&](int32_t index, Pt3D* out) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            return false;
        *out = Pt3D(vertices[index].x, vertices[index].y, vertices[index].z);
        return true;
    };
    for (const MeshFacet& facet : mesh->Facets()) {
        Pt3D corners[4];
        // An index of -1 for the fourth point marks a triangle: the facet 5, 6, 7, -1 gets the
        // corners 5, 6, 7, 5, since a 3DFACE holds four.
        if (!vertex(facet.point0, &corners[0]) || !vertex(facet.point1, &corners[1]) ||
            !vertex(facet.point2, &corners[2]) ||
            !vertex(facet.point3 == -1 ? facet.point0 : facet.point3, &corners[3]))
            continue;
        AddFace3d(block, entity, corners, facet.point3 == -1);
    }
}

void DbFiller::AddFace3d(Block& block, EntData* entity, const Pt3D (&corners)[4], bool triangle) {
    dwg::Record face = DWGOUT_SetEntityProps("3DFACE", entity);
    AddText(face, 100, "AcDbFace");
    for (int i = 0; i < 4; ++i)
        AddScaledPoint(face, 10 + i, corners[i]);
    // A triangle's fourth edge (back to its first corner) is not drawn.
    if (triangle)
        AddNumber(face, 70, 8);
    dbfill_AppendToBlock(block, std::move(face));
}

// openGroups_ holds the groups on the current path of nesting. A group met again inside itself
// fails the insert and is left out, which ends the recursion; the erase at the end lets the same
// group be written again from elsewhere.
void DbFiller::ExportGroup(Block& block, EntData* entity) {
    if (!openGroups_.insert(entity).second)
        return;
    // The list also holds links of other types and roles, so only group links to children are
    // followed. Its next pointer is read after the member is converted, so a converter must not
    // change the group's links.
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_GROUP && r->role == LINK_ROLE_CHILD && r->other != entity)
            ExportGroupMember(block, r->other);
    openGroups_.erase(entity);
}

bool DbFiller::ExportGroupMember(Block& block, EntData* entity) {
    // A null or deleted member is passed over and still reported as true, so it does not count as
    // a failure.
    if (entity == nullptr || entity->Flags().deleteState != ENT_LIVE)
        return true;
    // The member is written as shown, and keeps its own hidden byte afterwards.
    struct HiddenScope {
        // A reference, so that the destructor writes back to the member itself, on whichever way
        // the function is left.
        FlagData& flags;
        uint8_t kept;
        ~HiddenScope() { flags.hiddenState = kept; }
    } scope{entity->Flags(), entity->Flags().hiddenState};
    // Must follow the construction of `scope`, which reads the old value; the other way round, the
    // member would stay shown after the export.
    entity->Flags().hiddenState = 0;
    addEntity(block, entity);
    return true;
}

void DbFiller::ExportDrawingView(Block& block, EntData* entity) {
    auto* view = dynamic_cast<AuxViewClass*>(entity);
    if (view == nullptr)
        return;
    kelList pieces;
    // The pieces are separate entities made for this call. `owned` takes them over before any is
    // converted and deletes them on return.
    view->FlattenToList(&pieces, false);
    std::vector<std::unique_ptr<EntData>> owned;
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
        owned.emplace_back(static_cast<EntData*>(pieces.GetAt(i)));
    for (const auto& piece : owned) {
        // Every piece is detached from its view before the first is converted, so that it goes
        // through addEntity as an ordinary entity.
        piece->Flags().ownerViewId = 0;
        piece->Flags().ClearBits(kInViewBit);
    }
    for (const auto& piece : owned)
        addEntity(block, piece.get());
}

void DbFiller::ExportHatch(Block& block, EntData* entity) {
    auto* hatch = dynamic_cast<HatchClass*>(entity);
    if (hatch == nullptr)
        return;
    std::vector<EntData*> lines;
    hatch->Explode(&lines);
    // Takes ownership of the exploded lines at once, so they are deleted when the function ends.
    std::vector<std::unique_ptr<EntData>> owned(lines.begin(), lines.end());
    Color8 color;
    hatch->GetColor(&color);
    for (const auto& line : owned) {
        // Layer and colour are copied from the hatch before the conversion, because
        // DWGOUT_SetEntityProps reads them from the line and not from the hatch it came from.
        line->Flags().layer = hatch->Flags().layer;
        line->SetColor(color);
        addEntity(block, line.get());
    }
}

void DbFiller::dbfill_AddPolyline3d(Block& block, EntData* entity) {
    // A document just opened has drawn nothing yet: the outline is made from
    // the entity, as the other vector writers make it.
    if (entity->NumDPoints() == 0)
        entity->Tessellate(2, 0, 0);
    // Fetched only after the possible Tessellate call, which may have just created the points. If
    // there still are none, the list stays empty and AddPolyline3d writes nothing.
    const DPt3D* points = entity->DPoints();
    std::vector<Pt3D> widened;
    for (int32_t i = 0; points != nullptr && i < entity->NumDPoints(); ++i)
        widened.emplace_back(points[i].x, points[i].y, points[i].z);
    AddPolyline3d(block, entity, widened);
}

// Builds the POLYLINE, a VERTEX per point and the closing SEQEND as one list, so that one bad
// coordinate drops the whole polyline and not just a vertex. The points come in unscaled, and
// fewer than two write nothing.
void DbFiller::AddPolyline3d(Block& block, EntData* entity, const std::vector<Pt3D>& points) {
    if (points.size() < 2)
        return;
    std::vector<dwg::Record> records;
    dwg::Record polyline = DWGOUT_SetEntityProps("POLYLINE", entity);
    AddText(polyline, 100, "AcDb3dPolyline");
    // Group 66 announces that vertices follow. The point at group 10 is only a placeholder, and
    // flag 8 marks the polyline as 3D, matched by flag 32 on each vertex.
    AddNumber(polyline, 66, 1);
    AddPoint(polyline, 10, 0, 0, 0);
    AddNumber(polyline, 70, 8);
    records.push_back(std::move(polyline));
    // The vertices and the SEQEND carry the polyline's layer but none of its other properties, so
    // the name is looked up once for all of them.
    const std::string layer = LayerName(entity->GetLayer());
    for (const Pt3D& point : points) {
        dwg::Record vertex{"VERTEX", {}};
        AddText(vertex, 8, layer);
        AddText(vertex, 100, "AcDbVertex");
        AddText(vertex, 100, "AcDb3dPolylineVertex");
        AddScaledPoint(vertex, 10, point);
        AddNumber(vertex, 70, 32);
        records.push_back(std::move(vertex));
    }
    dwg::Record end{"SEQEND", {}};
    AddText(end, 8, layer);
    records.push_back(std::move(end));
    dbfill_AppendToBlock(block, std::move(records));
}
