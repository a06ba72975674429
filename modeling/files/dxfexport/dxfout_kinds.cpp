// The converters of the kinds the filler's first converters leave: texts,
// splines and kernel curves, polygons and the colour numbers of pens. Bodies
// (dxfout_bodies.cpp), symbols and dimensions (dxfout_blocks.cpp) are
// dispatched from here too.
//
// Splines and kernel curves go out as the exact control data of the curve's
// kernel edge (SPLINE from R13 on); R12 has no SPLINE and gets a spline-fit
// POLYLINE through points of the curve, with the control points as its frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "modeling/acis/curves/control_data.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/files/dxfexport/dbfiller.h"
#include "modeling/files/dxfexport/dxfout_frame.h"
#include "platform/dwg/dxf_colors.h"

namespace {

using dwg::AddNumber;
using dwg::AddPoint;
using dwg::AddText;

// The library version code of R12.
constexpr int kVersionR12 = 16;
// The style byte of an underlined text.
constexpr uint8_t kUnderlined = 4;

}  // namespace

std::string DWGOUT_EncodeText(uint8_t style, const std::string& text) {
    std::string out;
    out.reserve(text.size() + 3);
    if (style == kUnderlined)
        out = "%%u";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // Readers take "%%" for the start of a code: a percent sign beside
        // another goes out as the code of the percent sign, "%%%".
        const bool paired =
            c == '%' && ((i > 0 && text[i - 1] == '%') || (i + 1 < text.size() && text[i + 1] == '%'));
        if (paired) {
            out += "%%%";
        } else if (byte > 127) {
            char code[8];
            std::snprintf(code, sizeof code, "%%%%%03u", static_cast<unsigned>(byte));
            out += code;
        } else if (byte < 32) {
            // A line break or other control byte would end the group's line.
            if (byte != '\n' || out.empty() || out.back() != ' ')
                out += ' ';
        } else
            out += c;
    }
    return out;
}

int16_t DXFOUT_ColorToAci(const Color8& color) {
    static const int16_t kNamed[] = {0, 7, 1, 5, 3, 4, -1, 6, 2};
    const int named = gColorTable != nullptr ? gColorTable->FindRGB(color, -1, 0) : -1;
    if (named >= 0 && named <= 8 && kNamed[named] >= 0)
        return kNamed[named];
    for (int i = 0; i < 256; ++i) {
        const dwg::Rgb p = dwg::AciColor(i);
        if (std::abs(p.red - color.red) <= 2 && std::abs(p.green - color.green) <= 2 &&
            std::abs(p.blue - color.blue) <= 2)
            return static_cast<int16_t>(i);
    }
    return 7;
}

void DbFiller::addText(Block& block, EntData* entity) {
    auto* text = dynamic_cast<TextClass*>(entity);
    if (text == nullptr || !text->HasPoints())
        return;
    const std::string source = text->LongText() ? *text->LongText() : text->Text();
    std::string encoded = DWGOUT_EncodeText(text->Font().GetStyle(), source);
    if (encoded.size() > DXFOUT_TEXT_MAX) {
        // Cut before the limit without splitting a "%%nnn" code.
        size_t cut = DXFOUT_TEXT_MAX;
        for (size_t i = cut >= 4 ? cut - 4 : 0; i < cut; ++i)
            if (encoded.compare(i, 2, "%%") == 0 && i + 5 > cut)
                cut = i;
        encoded.resize(cut);
        ++report.textsCut;
    }
    Pt3D normal = text->Block().normal;
    if (!normal.Normalize())
        normal = Pt3D(0, 0, 1);
    // The writing direction's angle in the object frame, then the text's own angle.
    Pt3D along = text->Block().xAxis;
    double rotation = text->GetAngle();
    if (along.Normalize())
        rotation += dxfout::AngleAbout(dxfout::OcsXAxis(normal), along, normal);
    dwg::Record record = DWGOUT_SetEntityProps("TEXT", entity);
    AddText(record, 100, "AcDbText");
    AddScaledPoint(record, 10, dxfout::ToOcs(text->RefPts(0), normal));
    AddNumber(record, 40, text->Height() * exportScale);
    AddText(record, 1, encoded);
    AddNumber(record, 50, dxfout::Wrap360(rotation));
    dxfout::AddNormal(record, normal);
    AddText(record, 100, "AcDbText");
    dbfill_AppendToBlock(block, std::move(record));
}

void DbFiller::addSpline(Block& block, EntData* entity) {
    if (dwgVersion == kVersionR12)
        return DXFOUT_WriteSplinePolyline(block, entity);
    if (entity->Flags().typeCode == ENT_BSPL && entity->Flags().subType == BSPL_THROUGH_POINTS)
        return addFitSpline(block, entity);
    addModelerCurve(block, entity);
}

bool DbFiller::SplineControlData(EntData* entity, SplineData* out) {
    int16_t degree = 0, rational = 0;
    std::unique_ptr<kelList> controls, weights, knots;
    if (GEI_EdgeToSplineLists(entity, &degree, &rational, &controls, &weights, &knots) == 0 ||
        controls == nullptr || knots == nullptr || knots->GetCount() == 0)
        return false;
    out->degree = degree;
    out->rational = rational != 0;
    for (int32_t i = 0; i < controls->GetCount(); ++i)
        out->controls.push_back(*static_cast<const Pt3D*>(controls->GetAt(i)));
    // The records keep n + degree - 1 knots; the drawing wants the two ends as well.
    for (int32_t i = 0; i < knots->GetCount(); ++i)
        out->knots.push_back(*static_cast<const double*>(knots->GetAt(i)));
    out->knots.insert(out->knots.begin(), out->knots.front());
    out->knots.push_back(out->knots.back());
    for (int32_t i = 0; out->rational && weights != nullptr && i < weights->GetCount(); ++i)
        out->weights.push_back(*static_cast<const double*>(weights->GetAt(i)));
    return true;
}

void DbFiller::addModelerCurve(Block& block, EntData* entity) {
    if (dwgVersion == kVersionR12)
        return DXFOUT_WriteSplinePolyline(block, entity);
    SplineData data;
    if (!SplineControlData(entity, &data)) {
        ++report.notWritten[entity->Flags().typeCode];
        return;
    }
    DXFOUT_WriteSplineEntity(block, entity, data);
}

void DbFiller::addFitSpline(Block& block, EntData* entity) {
    // The control data is the kernel's cubic through the fit points with the
    // end tangents (the curve's own edge); the SPLINE is written only once it
    // holds both, so a curve without an edge leaves nothing half made.
    const int32_t n = entity->NumDefPts();
    SplineData data;
    if (entity->Flags().typeCode != ENT_BSPL || n < 3 || !SplineControlData(entity, &data)) {
        ++report.notWritten[entity->Flags().typeCode];
        return;
    }
    for (int32_t i = 0; i <= n - 3; ++i)
        data.fitPoints.push_back(entity->RefPts(i));
    data.startTangent = entity->RefPts(n - 2) - entity->RefPts(0);
    data.endTangent = entity->RefPts(n - 1) - entity->RefPts(n - 3);
    // Pt3D::Normalize leaves a vector too short to have a direction at zero.
    data.startTangent.Normalize();
    data.endTangent.Normalize();
    DXFOUT_WriteSplineEntity(block, entity, data);
}

void DbFiller::DXFOUT_WriteSplineEntity(Block& block, EntData* entity, const SplineData& data) {
    const int16_t degree = data.degree;
    const bool rational = data.rational;
    const std::vector<Pt3D>& controls = data.controls;
    const std::vector<double>& weights = data.weights;
    const std::vector<double>& knots = data.knots;
    if (controls.size() < 2 || knots.size() != controls.size() + degree + 1 ||
        (rational && weights.size() != controls.size())) {
        ++report.notWritten[entity->Flags().typeCode];
        return;
    }
    // Planar when every control point lies in the plane of the first three that span one.
    Pt3D normal;
    for (size_t i = 2; i < controls.size() && normal.Length() == 0.0; ++i) {
        normal = (controls[1] - controls[0]) ^ (controls[i] - controls[0]);
        if (normal.Length() < 1e-12)
            normal = Pt3D();
    }
    bool planar = normal.Normalize();
    for (size_t i = 0; planar && i < controls.size(); ++i)
        planar = std::fabs((controls[i] - controls[0]) * normal) < 1e-9;
    dwg::Record spline = DWGOUT_SetEntityProps("SPLINE", entity);
    AddText(spline, 100, "AcDbSpline");
    if (planar)
        AddPoint(spline, 210, normal.x, normal.y, normal.z);
    AddNumber(spline, 70, (planar ? 8 : 0) | (rational ? 4 : 0));
    AddNumber(spline, 71, degree);
    AddNumber(spline, 72, static_cast<double>(knots.size()));
    AddNumber(spline, 73, static_cast<double>(controls.size()));
    AddNumber(spline, 74, static_cast<double>(data.fitPoints.size()));
    AddNumber(spline, 42, 1e-6);
    AddNumber(spline, 43, 1e-6);
    if (!data.fitPoints.empty()) {
        AddNumber(spline, 44, 0.0);
        // A tangent without a direction (a handle on its end point) is left out.
        if (data.startTangent.Length() > 0.0)
            AddPoint(spline, 12, data.startTangent.x, data.startTangent.y, data.startTangent.z);
        if (data.endTangent.Length() > 0.0)
            AddPoint(spline, 13, data.endTangent.x, data.endTangent.y, data.endTangent.z);
    }
    for (const double knot : knots)
        AddNumber(spline, 40, knot);
    for (const double weight : weights)
        AddNumber(spline, 41, weight);
    for (const Pt3D& control : controls)
        AddScaledPoint(spline, 10, control);
    for (const Pt3D& fit : data.fitPoints)
        AddScaledPoint(spline, 11, fit);
    dbfill_AppendToBlock(block, std::move(spline));
}

namespace {

// The points of a NURBS curve at parameter u (de Boor's scheme on the
// homogeneous control points); the knots hold n + degree + 1 values.
Pt3D CurvePoint(const DbFiller::SplineData& d, double u) {
    const int p = d.degree;
    const int n = static_cast<int>(d.controls.size());
    int span = p;
    while (span < n - 1 && u >= d.knots[static_cast<size_t>(span + 1)])
        ++span;
    struct H {
        double x, y, z, w;
    };
    std::vector<H> v(static_cast<size_t>(p + 1));
    for (int j = 0; j <= p; ++j) {
        const size_t i = static_cast<size_t>(span - p + j);
        const double w = d.rational && i < d.weights.size() ? d.weights[i] : 1.0;
        v[static_cast<size_t>(j)] = {d.controls[i].x * w, d.controls[i].y * w, d.controls[i].z * w, w};
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const double lo = d.knots[static_cast<size_t>(span - p + j)];
            const double hi = d.knots[static_cast<size_t>(span + 1 + j - r)];
            const double a = hi > lo ? (u - lo) / (hi - lo) : 0.0;
            H& t = v[static_cast<size_t>(j)];
            const H& s = v[static_cast<size_t>(j - 1)];
            t = {(1 - a) * s.x + a * t.x, (1 - a) * s.y + a * t.y, (1 - a) * s.z + a * t.z,
                 (1 - a) * s.w + a * t.w};
        }
    const H& h = v[static_cast<size_t>(p)];
    return h.w != 0.0 ? Pt3D(h.x / h.w, h.y / h.w, h.z / h.w) : Pt3D(h.x, h.y, h.z);
}

}  // namespace

void DbFiller::DXFOUT_WriteSplinePolyline(Block& block, EntData* entity) {
    // The curve comes from the entity's own control data, not from what a
    // display made of it (a document just opened has drawn nothing yet). A
    // non-rational quadratic or cubic keeps its control points as the
    // polyline's frame, which readers take for the curve: it reads back as
    // the same curve and a second round trip changes nothing (R12 keeps no
    // knots: a frame stands for evenly spaced ones, which a spline of other
    // knots takes on at its first round). The vertices the polyline draws are
    // points of the curve; a rational curve has those alone.
    SplineData data;
    std::vector<Pt3D> drawn;
    bool frame = false;
    if (SplineControlData(entity, &data) && data.controls.size() >= 2 &&
        data.knots.size() == data.controls.size() + static_cast<size_t>(data.degree) + 1 &&
        data.degree >= 1 && (!data.rational || data.weights.size() == data.controls.size())) {
        frame = !data.rational && (data.degree == 2 || data.degree == 3);
        const size_t spans = data.controls.size() - static_cast<size_t>(data.degree);
        const size_t count = std::min<size_t>(std::max<size_t>(8 * spans, 16), 4000);
        const double lo = data.knots[static_cast<size_t>(data.degree)];
        const double hi = data.knots[data.controls.size()];
        for (size_t i = 0; i <= count; ++i)
            drawn.push_back(
                CurvePoint(data, lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(count)));
    } else {
        if (entity->NumDPoints() == 0)
            entity->Tessellate(2, 0, 0);
        const DPt3D* points = entity->DPoints();
        for (int32_t i = 0; points != nullptr && i < entity->NumDPoints(); ++i)
            drawn.emplace_back(points[i].x, points[i].y, points[i].z);
    }
    if (drawn.size() < 2) {
        ++report.notWritten[entity->Flags().typeCode];
        return;
    }
    std::vector<dwg::Record> records;
    dwg::Record polyline = DWGOUT_SetEntityProps("POLYLINE", entity);
    AddText(polyline, 100, "AcDb3dPolyline");
    AddNumber(polyline, 66, 1);
    AddPoint(polyline, 10, 0, 0, 0);
    AddNumber(polyline, 70, 4 | 8);                     // spline-fit, 3D
    AddNumber(polyline, 75, data.degree == 2 ? 5 : 6);  // quadratic or cubic B-spline
    records.push_back(std::move(polyline));
    const std::string layer = LayerName(entity->GetLayer());
    auto vertex = [&](const Pt3D& at, int flags) {
        dwg::Record v{"VERTEX", {}};
        AddText(v, 8, layer);
        AddText(v, 100, "AcDbVertex");
        AddText(v, 100, "AcDb3dPolylineVertex");
        AddScaledPoint(v, 10, at);
        AddNumber(v, 70, flags);
        records.push_back(std::move(v));
    };
    for (const Pt3D& at : drawn)
        vertex(at, 8 | 32);  // made by spline fitting, 3D
    if (frame)
        for (const Pt3D& at : data.controls)
            vertex(at, 16 | 32);  // the spline's frame, 3D
    dwg::Record end{"SEQEND", {}};
    AddText(end, 8, layer);
    records.push_back(std::move(end));
    dbfill_AppendToBlock(block, std::move(records));
}

void DbFiller::addPolygon(Block& block, EntData* entity) {
    const uint8_t kind = entity->Flags().subType;
    if (kind == POLY_FREE && entity->NumDefPts() == 4) {
        // The drawing's corner order: first, second, fourth, third (the
        // reader exchanges the last two again, so the outline comes back).
        dwg::Record solid = DWGOUT_SetEntityProps("SOLID", entity);
        AddText(solid, 100, "AcDbTrace");
        const int order[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; ++i)
            AddScaledPoint(solid, 10 + i, entity->RefPts(order[i]));
        dbfill_AppendToBlock(block, std::move(solid));
    } else if (kind >= POLY_FREE && kind <= 13)
        dbfill_AddPolyline3d(block, entity);
}
